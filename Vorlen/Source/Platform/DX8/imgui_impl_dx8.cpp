/*
 * Draws ImGui's output through the Direct3D 8 fixed-function pipeline. Init stores a state record
 * in the current ImGui context, and the other functions fetch it from there, so that context must
 * be current on each call. NewFrame makes the font texture and stencil surface when they are
 * missing, while RenderDrawData makes the vertex and index buffers on demand. RenderDrawData then
 * captures the device state, copies the draw lists into one vertex and one index buffer, draws the
 * commands in order through a stencil mask and puts the state back. Before a device reset,
 * InvalidateDeviceObjects must drop these objects.
 */
#include "Platform/DX8/imgui_impl_dx8.h"

#include <cstring>

#include "Vorlen/TDebug.h"

namespace {

// Takes the pointer by reference so that it is null afterwards; a second call then does nothing,
// and the null tests elsewhere see that the object must be made again.
template <class T>
void SafeRelease(T*& a_rpObject)
{
  if (a_rpObject)
  {
    a_rpObject->Release();
    a_rpObject = nullptr;
  }
}

void SetRenderState(IDirect3DDevice8* a_pDevice, D3DRENDERSTATETYPE a_eState, DWORD a_uiValue)
{
  a_pDevice->SetRenderState(a_eState, a_uiValue);
}

// Sets what holds for the whole frame: viewport, depth-stencil surface, blending, texture stages
// and matrices. RenderDrawData calls it once before the first command and again when a command
// asks for ImDrawCallback_ResetRenderState. Stencil and colour-write states are left out, because
// each drawn command sets them itself.
void ApplyRenderState(ImDrawData* draw_data)
{
  ImGui_ImplDX8_BackendData* bd = ImGui_ImplDX8_GetData();
  IDirect3DDevice8* pDevice = bd->Device;

  // The viewport covers the whole render target.
  D3DSURFACE_DESC oTargetDesc;
  memset(&oTargetDesc, 0, sizeof(oTargetDesc));
  IDirect3DSurface8* pTarget = nullptr;
  if (pDevice->GetRenderTarget(&pTarget) == D3D_OK && pTarget)
  {
    if (pTarget->GetDesc(&oTargetDesc) == D3D_OK)
    {
      D3DVIEWPORT8 oViewport = {0, 0, oTargetDesc.Width, oTargetDesc.Height, 0.0f, 1.0f};
      pDevice->SetViewport(&oViewport);
    }
    pTarget->Release();
  }

  // The device's depth-stencil surface is kept once a frame: a second set-up
  // (the reset callback) would find the back end's own.
  if (!bd->DepthStencilSaved)
  {
    pDevice->GetDepthStencilSurface(&bd->SavedDepthStencil);
    bd->DepthStencilSaved = true;
  }
  // A null first argument keeps the current render target and swaps only the depth-stencil
  // surface, so the clip masks leave the game's depth and stencil values alone.
  pDevice->SetRenderTarget(nullptr, bd->StencilSurface);

  pDevice->SetPixelShader(0);
  pDevice->SetVertexShader(ImGui_ImplDX8_FVF);

  SetRenderState(pDevice, D3DRS_FILLMODE, D3DFILL_SOLID);
  SetRenderState(pDevice, D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  SetRenderState(pDevice, D3DRS_ZWRITEENABLE, FALSE);
  SetRenderState(pDevice, D3DRS_ALPHATESTENABLE, FALSE);
  SetRenderState(pDevice, D3DRS_CULLMODE, D3DCULL_NONE);
  SetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
  SetRenderState(pDevice, D3DRS_ALPHABLENDENABLE, TRUE);
  SetRenderState(pDevice, D3DRS_BLENDOP, D3DBLENDOP_ADD);
  SetRenderState(pDevice, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  SetRenderState(pDevice, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  SetRenderState(pDevice, D3DRS_FOGENABLE, FALSE);
  SetRenderState(pDevice, D3DRS_RANGEFOGENABLE, FALSE);
  SetRenderState(pDevice, D3DRS_SPECULARENABLE, FALSE);
  SetRenderState(pDevice, D3DRS_CLIPPING, TRUE);
  SetRenderState(pDevice, D3DRS_LIGHTING, FALSE);

  // Texture times vertex colour, for colour and alpha alike. A white font texel leaves the vertex
  // colour as it is, and its alpha shapes the glyph.
  pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);

  // Pixel centres sit half a pixel in; the size is the render target's.
  const float fL = draw_data->DisplayPos.x + 0.5f;
  const float fR = float(oTargetDesc.Width) + draw_data->DisplayPos.x + 0.5f;
  const float fT = draw_data->DisplayPos.y + 0.5f;
  const float fB = float(oTargetDesc.Height) + draw_data->DisplayPos.y + 0.5f;
  D3DMATRIX oProjection;
  memset(&oProjection, 0, sizeof(oProjection));
  // An orthographic projection with y pointing down, as fT - fB is negative. For a target 640 wide
  // and DisplayPos.x 0, fL is 0.5 and fR 640.5, so _11 is 0.003125 and _41 is -1.0015625: x 0.5
  // maps to -1 and x 640.5 to 1.
  oProjection._11 = 2.0f / (fR - fL);
  oProjection._22 = 2.0f / (fT - fB);
  oProjection._33 = 0.5f;
  oProjection._41 = (fL + fR) / (fL - fR);
  oProjection._42 = (fT + fB) / (fB - fT);
  oProjection._43 = 0.5f;
  oProjection._44 = 1.0f;

  D3DMATRIX oIdentity;
  memset(&oIdentity, 0, sizeof(oIdentity));
  oIdentity._11 = oIdentity._22 = oIdentity._33 = oIdentity._44 = 1.0f;
  pDevice->SetTransform(D3DTS_WORLD, &oIdentity);
  pDevice->SetTransform(D3DTS_VIEW, &oIdentity);
  pDevice->SetTransform(D3DTS_PROJECTION, &oProjection);
}

// Two triangles covering the rectangle.
void WriteClipMask(const RECT& a_rRect)
{
  ImGui_ImplDX8_BackendData* bd = ImGui_ImplDX8_GetData();
  BYTE* pData = nullptr;
  // Locked without discard or no-overwrite flags, so the runtime keeps this write from disturbing
  // a mask draw still waiting to run from the same buffer.
  if (bd->MaskVertexBuffer->Lock(0, 6 * sizeof(ImGui_ImplDX8_Vertex), &pData, 0) != D3D_OK || !pData) return;

  const float fLeft = float(a_rRect.left);
  const float fTop = float(a_rRect.top);
  const float fRight = float(a_rRect.right);
  const float fBottom = float(a_rRect.bottom);
  const float afCorners[6][2] = {{fLeft, fBottom}, {fLeft, fTop}, {fRight, fTop}, {fLeft, fBottom}, {fRight, fTop}, {fRight, fBottom}};
  ImGui_ImplDX8_Vertex aVertices[6];
  for (int i = 0; i < 6; i++) aVertices[i] = {afCorners[i][0], afCorners[i][1], 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
  memcpy(pData, aVertices, sizeof(aVertices));
  bd->MaskVertexBuffer->Unlock();
}

bool CreateFontTexture()
{
  ImGui_ImplDX8_BackendData* bd = ImGui_ImplDX8_GetData();
  ImGuiIO& io = ImGui::GetIO();

  unsigned char* pPixels = nullptr;
  int iWidth = 0, iHeight = 0, iBytesPerPixel = 0;
  io.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight, &iBytesPerPixel);

  // Coloured pixels are R, G, B, A in memory; the texture wants B, G, R, A.
  unsigned char* pConverted = nullptr;
  // Without colours in the atlas the texels are white with varying alpha, so red and blue are
  // equal and the swap can be skipped.
  if (io.Fonts->TexPixelsUseColors)
  {
    pConverted = static_cast<unsigned char*>(ImGui::MemAlloc(size_t(iWidth) * iHeight * iBytesPerPixel));
    if (!pConverted) return false;
    const ImU32* pSource = reinterpret_cast<const ImU32*>(pPixels);
    ImU32* pDest = reinterpret_cast<ImU32*>(pConverted);
    for (int i = 0; i < iWidth * iHeight; i++) pDest[i] = ImGui_ImplDX8_ConvertColour(pSource[i]);
    pPixels = pConverted;
  }

  // A texture made before is released here, not lost.
  SafeRelease(bd->FontAtlasTexture);
  bool bResult = false;
  if (bd->Device->CreateTexture(UINT(iWidth), UINT(iHeight), 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                &bd->FontAtlasTexture) >= 0 &&
      bd->FontAtlasTexture)
  {
    D3DLOCKED_RECT oLocked;
    if (bd->FontAtlasTexture->LockRect(0, &oLocked, nullptr, 0) == D3D_OK)
    {
      const size_t uiRowBytes = size_t(iWidth) * iBytesPerPixel;
      // Copied row by row, because the locked texture's Pitch may be larger than uiRowBytes.
      for (int y = 0; y < iHeight; y++)
        memcpy(static_cast<unsigned char*>(oLocked.pBits) + size_t(y) * oLocked.Pitch, pPixels + size_t(y) * uiRowBytes, uiRowBytes);
      bd->FontAtlasTexture->UnlockRect(0);
      // Draw commands that use the font carry this ID, and RenderDrawData casts it back to a
      // texture pointer. It is set only once the pixels are in.
      io.Fonts->SetTexID(static_cast<ImTextureID>(bd->FontAtlasTexture));
      bResult = true;
    }
    else
    {
      // Without its pixels the texture is of no use: the next frame tries again.
      SafeRelease(bd->FontAtlasTexture);
    }
  }
  else
  {
    bd->FontAtlasTexture = nullptr;
  }

  if (pConverted) ImGui::MemFree(pConverted);
  return bResult;
}

bool CreateStencilSurface()
{
  ImGui_ImplDX8_BackendData* bd = ImGui_ImplDX8_GetData();
  if (!bd->Device) return false;
  if (bd->StencilSurface) return true;

  // The size of the device's depth buffer; without one, of its render target.
  D3DSURFACE_DESC oDesc;
  memset(&oDesc, 0, sizeof(oDesc));
  IDirect3DSurface8* pSurface = nullptr;
  HRESULT hResult = bd->Device->GetDepthStencilSurface(&pSurface);
  if (hResult != D3D_OK || !pSurface)
  {
    pSurface = nullptr;
    hResult = bd->Device->GetRenderTarget(&pSurface);
  }
  if (hResult != D3D_OK || !pSurface) return false;
  hResult = pSurface->GetDesc(&oDesc);
  pSurface->Release();
  if (hResult != D3D_OK) return false;

  return bd->Device->CreateDepthStencilSurface(oDesc.Width, oDesc.Height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &bd->StencilSurface) ==
         D3D_OK;
}

}  // namespace

ImGui_ImplDX8_BackendData* ImGui_ImplDX8_GetData()
{
  return ImGui::GetCurrentContext() ? static_cast<ImGui_ImplDX8_BackendData*>(ImGui::GetIO().BackendRendererUserData) : nullptr;
}

bool ImGui_ImplDX8_Init(IDirect3DDevice8* device)
{
  ImGuiIO& io = ImGui::GetIO();
  // A second back end would lose the first one's record and device reference.
  if (!TVERIFY_MSG(io.BackendRendererUserData == nullptr, "Already initialized a renderer backend!")) return false;

  ImGui_ImplDX8_BackendData* bd = static_cast<ImGui_ImplDX8_BackendData*>(ImGui::MemAlloc(sizeof(ImGui_ImplDX8_BackendData)));
  if (!bd) return false;
  // Null pointers and a false DepthStencilSaved are what the later tests for missing objects rely
  // on.
  memset(static_cast<void*>(bd), 0, sizeof(*bd));
  bd->VertexCapacity = ImGui_ImplDX8_VertexHeadroom;
  bd->IndexCapacity = ImGui_ImplDX8_IndexHeadroom;

  io.BackendRendererUserData = bd;
  io.BackendRendererName = "imgui_impl_dx8";
  // Tells ImGui that commands may carry a VtxOffset, so one list can hold more vertices than
  // 16-bit indices reach. RenderDrawData honours it in SetIndices.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

  bd->Device = device;
  // This reference lasts until Shutdown releases it. A null device is accepted too; creating
  // objects and drawing then return early.
  if (bd->Device) bd->Device->AddRef();
  return true;
}

void ImGui_ImplDX8_Shutdown()
{
  ImGui_ImplDX8_BackendData* bd = ImGui_ImplDX8_GetData();
  if (!TVERIFY_MSG(bd != nullptr, "No renderer backend to shutdown, or already shutdown?")) return;
  ImGuiIO& io = ImGui::GetIO();

  // Comes first, because it needs both bd->Device and the record still registered in the IO.
  ImGui_ImplDX8_InvalidateDeviceObjects();
  SafeRelease(bd->Device);
  io.BackendRendererName = nullptr;
  io.BackendRendererUserData = nullptr;
  io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
  ImGui::MemFree(bd);
}

void ImGui_ImplDX8_NewFrame()
{
  ImGui_ImplDX8_BackendData* bd = ImGui_ImplDX8_GetData();
  if (!TVERIFY_MSG(bd != nullptr, "Did you call ImGui_ImplDX8_Init()?")) return;
  // True on the first frame, after InvalidateDeviceObjects and after a failed attempt, each of
  // which leaves at least one of the two null. The font texture is rebuilt even when just the
  // stencil surface is missing.
  if (!bd->FontAtlasTexture || !bd->StencilSurface) ImGui_ImplDX8_CreateDeviceObjects();
}

// Stops at the first failure and keeps what was made before it; the vertex, index and mask buffers
// are left to RenderDrawData.
bool ImGui_ImplDX8_CreateDeviceObjects()
{
  ImGui_ImplDX8_BackendData* bd = ImGui_ImplDX8_GetData();
  if (!bd || !bd->Device) return false;
  if (!CreateFontTexture()) return false;
  if (!CreateStencilSurface()) return false;
  return true;
}

void ImGui_ImplDX8_InvalidateDeviceObjects()
{
  ImGui_ImplDX8_BackendData* bd = ImGui_ImplDX8_GetData();
  if (!bd || !bd->Device) return;

  SafeRelease(bd->VertexBuffer);
  SafeRelease(bd->IndexBuffer);
  SafeRelease(bd->MaskVertexBuffer);
  SafeRelease(bd->StencilSurface);
  if (bd->FontAtlasTexture)
  {
    SafeRelease(bd->FontAtlasTexture);
    ImGui::GetIO().Fonts->SetTexID(nullptr);
  }
  // Held only while a frame is drawn; a frame cut short leaves none behind.
  SafeRelease(bd->SavedDepthStencil);
  bd->DepthStencilSaved = false;
}

// Each early return comes before ApplyRenderState, so the device's depth-stencil surface has not
// been swapped yet and at most a lock and the state block need undoing.
void ImGui_ImplDX8_RenderDrawData(ImDrawData* draw_data)
{
  // A minimised window draws nothing.
  if (!draw_data || draw_data->DisplaySize.x <= 0.0f || draw_data->DisplaySize.y <= 0.0f) return;

  ImGui_ImplDX8_BackendData* bd = ImGui_ImplDX8_GetData();
  if (!bd || !bd->Device) return;
  IDirect3DDevice8* pDevice = bd->Device;

  // Buffers grow with headroom and never shrink.
  if (!bd->VertexBuffer || bd->VertexCapacity < draw_data->TotalVtxCount)
  {
    SafeRelease(bd->VertexBuffer);
    // 6000 vertices with a capacity of 5000 lead to a buffer for 11000. If creation fails, the
    // null pointer and not the raised capacity makes the next frame try again.
    bd->VertexCapacity = draw_data->TotalVtxCount + ImGui_ImplDX8_VertexHeadroom;
    if (pDevice->CreateVertexBuffer(UINT(bd->VertexCapacity) * sizeof(ImGui_ImplDX8_Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                    ImGui_ImplDX8_FVF, D3DPOOL_DEFAULT, &bd->VertexBuffer) < 0)
    {
      bd->VertexBuffer = nullptr;
      return;
    }
  }
  if (!bd->IndexBuffer || bd->IndexCapacity < draw_data->TotalIdxCount)
  {
    SafeRelease(bd->IndexBuffer);
    bd->IndexCapacity = draw_data->TotalIdxCount + ImGui_ImplDX8_IndexHeadroom;
    if (pDevice->CreateIndexBuffer(UINT(bd->IndexCapacity) * sizeof(ImDrawIdx), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                   D3DFMT_INDEX16, D3DPOOL_DEFAULT, &bd->IndexBuffer) < 0)
    {
      bd->IndexBuffer = nullptr;
      return;
    }
  }
  if (!bd->MaskVertexBuffer)
  {
    if (pDevice->CreateVertexBuffer(6 * sizeof(ImGui_ImplDX8_Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, ImGui_ImplDX8_FVF,
                                    D3DPOOL_DEFAULT, &bd->MaskVertexBuffer) < 0)
    {
      bd->MaskVertexBuffer = nullptr;
      return;
    }
  }

  // The device's state comes back at the end of the frame.
  DWORD uiStateBlock = 0;
  if (pDevice->CreateStateBlock(D3DSBT_ALL, &uiStateBlock) < 0) return;
  if (pDevice->CaptureStateBlock(uiStateBlock) < 0)
  {
    pDevice->DeleteStateBlock(uiStateBlock);
    return;
  }
  D3DMATRIX oLastWorld, oLastView, oLastProjection;
  pDevice->GetTransform(D3DTS_WORLD, &oLastWorld);
  pDevice->GetTransform(D3DTS_VIEW, &oLastView);
  pDevice->GetTransform(D3DTS_PROJECTION, &oLastProjection);

  BYTE* pVertexData = nullptr;
  BYTE* pIndexData = nullptr;
  // Discard gives fresh memory, so the GPU can go on reading last frame's vertices. With no
  // vertices the size is 0, which Direct3D 8 takes as the whole buffer.
  if (bd->VertexBuffer->Lock(0, UINT(draw_data->TotalVtxCount) * sizeof(ImGui_ImplDX8_Vertex), &pVertexData, D3DLOCK_DISCARD) < 0)
  {
    pDevice->DeleteStateBlock(uiStateBlock);
    return;
  }
  if (bd->IndexBuffer->Lock(0, UINT(draw_data->TotalIdxCount) * sizeof(ImDrawIdx), &pIndexData, D3DLOCK_DISCARD) < 0)
  {
    bd->VertexBuffer->Unlock();
    pDevice->DeleteStateBlock(uiStateBlock);
    return;
  }

  ImGui_ImplDX8_Vertex* pVertex = reinterpret_cast<ImGui_ImplDX8_Vertex*>(pVertexData);
  ImDrawIdx* pIndex = reinterpret_cast<ImDrawIdx*>(pIndexData);
  for (int n = 0; n < draw_data->CmdListsCount; n++)
  {
    const ImDrawList* pList = draw_data->CmdLists[n];
    const ImDrawVert* pSource = pList->VtxBuffer.Data;
    for (int i = 0; i < pList->VtxBuffer.Size; i++, pVertex++, pSource++)
      *pVertex = {pSource->pos.x, pSource->pos.y, 0.0f, ImGui_ImplDX8_ConvertColour(pSource->col), pSource->uv.x, pSource->uv.y};
    // Indices are copied unchanged and still count from their own list; the base vertex in
    // SetIndices makes up for it.
    memcpy(pIndex, pList->IdxBuffer.Data, size_t(pList->IdxBuffer.Size) * sizeof(ImDrawIdx));
    pIndex += pList->IdxBuffer.Size;
  }
  bd->VertexBuffer->Unlock();
  bd->IndexBuffer->Unlock();

  pDevice->SetStreamSource(0, bd->VertexBuffer, sizeof(ImGui_ImplDX8_Vertex));
  pDevice->SetIndices(bd->IndexBuffer, 0);
  pDevice->SetVertexShader(ImGui_ImplDX8_FVF);
  ApplyRenderState(draw_data);

  // Where the current list starts in the shared buffers. If the first list has 100 vertices and
  // 150 indices, the second draws with base vertex 100 and start index 150, plus the command's own
  // offsets.
  int iGlobalVtxOffset = 0;
  int iGlobalIdxOffset = 0;
  const ImVec2 oClipOffset = draw_data->DisplayPos;
  for (int n = 0; n < draw_data->CmdListsCount; n++)
  {
    const ImDrawList* pList = draw_data->CmdLists[n];
    for (int c = 0; c < pList->CmdBuffer.Size; c++)
    {
      const ImDrawCmd* pCmd = &pList->CmdBuffer[c];
      if (pCmd->UserCallback != nullptr)
      {
        if (pCmd->UserCallback == ImDrawCallback_ResetRenderState)
          ApplyRenderState(draw_data);
        else
          pCmd->UserCallback(pList, pCmd);
        continue;
      }

      const ImVec2 oClipMin(pCmd->ClipRect.x - oClipOffset.x, pCmd->ClipRect.y - oClipOffset.y);
      const ImVec2 oClipMax(pCmd->ClipRect.z - oClipOffset.x, pCmd->ClipRect.w - oClipOffset.y);
      if (oClipMax.x <= oClipMin.x || oClipMax.y <= oClipMin.y) continue;
      // A command's indices count from its VtxOffset inside the list.
      if (int(pCmd->VtxOffset) >= pList->VtxBuffer.Size) continue;
      const RECT oRect = {LONG(oClipMin.x), LONG(oClipMin.y), LONG(oClipMax.x), LONG(oClipMax.y)};

      // The ID is an untyped pointer, so it must go back through IDirect3DTexture8, the type it
      // was stored as, before the step to the base class. Other textures must be given to ImGui as
      // that type too.
      pDevice->SetTexture(0, static_cast<IDirect3DBaseTexture8*>(static_cast<IDirect3DTexture8*>(pCmd->GetTexID())));

      // The rectangle becomes 0xFF in the stencil, everything else 0.
      WriteClipMask(oRect);
      SetRenderState(pDevice, D3DRS_COLORWRITEENABLE, 0);
      SetRenderState(pDevice, D3DRS_ZENABLE, TRUE);
      SetRenderState(pDevice, D3DRS_STENCILENABLE, TRUE);
      // The command before left this mask at 0; without setting it back the rectangle would not
      // reach the stencil.
      SetRenderState(pDevice, D3DRS_STENCILWRITEMASK, 0xFF);
      SetRenderState(pDevice, D3DRS_STENCILMASK, 0xFF);
      SetRenderState(pDevice, D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
      SetRenderState(pDevice, D3DRS_ZFUNC, D3DCMP_ALWAYS);
      SetRenderState(pDevice, D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
      SetRenderState(pDevice, D3DRS_STENCILREF, 0xFF);
      // Wipes the previous command's rectangle, which would otherwise still let pixels through.
      pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0);
      pDevice->SetStreamSource(0, bd->MaskVertexBuffer, sizeof(ImGui_ImplDX8_Vertex));
      pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);

      // The command's triangles where the stencil holds the rectangle.
      pDevice->SetStreamSource(0, bd->VertexBuffer, sizeof(ImGui_ImplDX8_Vertex));
      // Direct3D 8 adds this base to each index. With a list starting at vertex 100 and a
      // VtxOffset of 65000, index 3 reads vertex 65103.
      pDevice->SetIndices(bd->IndexBuffer, UINT(iGlobalVtxOffset) + pCmd->VtxOffset);
      SetRenderState(pDevice, D3DRS_COLORWRITEENABLE, 0xF);
      SetRenderState(pDevice, D3DRS_ZENABLE, FALSE);
      SetRenderState(pDevice, D3DRS_STENCILENABLE, TRUE);
      // Drawing must not alter the mask while overlapping triangles are still being tested against
      // it.
      SetRenderState(pDevice, D3DRS_STENCILWRITEMASK, 0);
      SetRenderState(pDevice, D3DRS_STENCILMASK, 0xFF);
      SetRenderState(pDevice, D3DRS_STENCILFUNC, D3DCMP_EQUAL);
      SetRenderState(pDevice, D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
      SetRenderState(pDevice, D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
      SetRenderState(pDevice, D3DRS_STENCILREF, 0xFF);
      // The vertex count runs from VtxOffset to the end of the list: 70000 vertices and an offset
      // of 65000 give 5000. The test above keeps this unsigned difference from wrapping.
      pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, UINT(pList->VtxBuffer.Size) - pCmd->VtxOffset,
                                    pCmd->IdxOffset + UINT(iGlobalIdxOffset), pCmd->ElemCount / 3);
    }
    iGlobalIdxOffset += pList->IdxBuffer.Size;
    iGlobalVtxOffset += pList->VtxBuffer.Size;
  }

  pDevice->SetTransform(D3DTS_WORLD, &oLastWorld);
  pDevice->SetTransform(D3DTS_VIEW, &oLastView);
  pDevice->SetTransform(D3DTS_PROJECTION, &oLastProjection);
  // Puts the game's surface back, or none if there was none. The device holds its own reference
  // afterwards, so the saved one can go.
  pDevice->SetRenderTarget(nullptr, bd->SavedDepthStencil);
  SafeRelease(bd->SavedDepthStencil);
  bd->DepthStencilSaved = false;
  // Applied last, so that the captured values win over whatever the steps above changed.
  pDevice->ApplyStateBlock(uiStateBlock);
  pDevice->DeleteStateBlock(uiStateBlock);
}
