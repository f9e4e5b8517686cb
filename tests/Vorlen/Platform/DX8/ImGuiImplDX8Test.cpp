/*
 * Drives the ImGui back end for Direct3D 8 against a device whose calls are logged, whose draws
 * are recorded and whose methods can be made to fail on request. The fixture creates device,
 * context and back end, and the tests mostly feed it hand-made draw lists, gathered by
 * MakeDrawData, before reading back calls, draws and back-end data. ImGui_ImplDX8_NewFrame has to
 * come before rendering, since it makes the font texture and stencil surface. A drawn command
 * shows up as two records: a stencil mask for its clip rectangle, then the indexed draw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "D3D8/D3D8Layer.h"
#include "Platform/DX8/imgui_impl_dx8.h"
#include "support/TAssertCounter.h"

namespace {

// Gives sixteen consecutive values, such as 1 to 16 for base 1, so that a swapped or partly
// restored matrix is noticed.
D3DMATRIX Matrix(float a_fBase)
{
  D3DMATRIX oMatrix;
  for (int i = 0; i < 16; i++) (&oMatrix._11)[i] = a_fBase + float(i);
  return oMatrix;
}

bool SameMatrix(const D3DMATRIX& a_rA, const D3DMATRIX& a_rB)
{
  // Compares bits, which suits a matrix that should come back untouched rather than recomputed.
  return memcmp(&a_rA, &a_rB, sizeof(D3DMATRIX)) == 0;
}

// COM offers no way to read a count, so a reference is added and dropped again; Release returns
// what remains. The caller's own reference is included.
ULONG RefCount(IDirect3DSurface8* a_pSurface)
{
  a_pSurface->AddRef();
  return a_pSurface->Release();
}

// A windowed 320 x 240 device with a depth-stencil buffer, an ImGui context
// and the back end on the device.
class ImGuiDX8 : public ::testing::Test
{
protected:
  // A failed ASSERT leaves SetUp at once, but TearDown still runs, which is why the device and
  // Direct3D pointers start as null and are tested there.
  void SetUp() override
  {
    D3D8Layer::ResetLayer();
    m_pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(m_pDirect3D, nullptr);
    D3DPRESENT_PARAMETERS oParameters = {};
    oParameters.BackBufferWidth = 320;
    oParameters.BackBufferHeight = 240;
    oParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    oParameters.BackBufferCount = 1;
    oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    oParameters.Windowed = TRUE;
    // Gives the device a depth-stencil surface of its own, which the back end has to put back
    // after using another one.
    oParameters.EnableAutoDepthStencil = TRUE;
    oParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &m_pDevice),
              D3D_OK);

    m_pContext = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui::NewFrame needs a valid display size and a positive time step; there is no platform
    // back end here to supply them.
    io.DisplaySize = ImVec2(320.0f, 240.0f);
    io.DeltaTime = 1.0f / 60.0f;
    // Keeps ImGui from reading or writing a settings file, which would carry window state from one
    // run to the next.
    io.IniFilename = nullptr;
    ASSERT_TRUE(ImGui_ImplDX8_Init(m_pDevice));
    ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
    // Comes last so that the calls made during set-up do not enter a test's counts.
    D3D8Layer::ClearCalls();
  }

  void TearDown() override
  {
    // The lists point at the context's shared draw data, so they are freed before the context.
    m_oLists.clear();
    // A test may have shut the back end down itself, so this is done only if its data still
    // exists. It must precede DestroyContext, because the data hangs on the context.
    if (ImGui_ImplDX8_GetData()) ImGui_ImplDX8_Shutdown();
    ImGui::DestroyContext(m_pContext);
    if (m_pDevice)
    {
      m_pDevice->EndScene();
      // A leak check for every test using the fixture: the back end must have released its
      // resources, and the next check requires that it also gave up its device reference.
      EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 0u);
      EXPECT_EQ(m_pDevice->Release(), 0u);
    }
    if (m_pDirect3D)
    {
      EXPECT_EQ(m_pDirect3D->Release(), 0u);
    }
    D3D8Layer::ResetLayer();
  }

  ImGui_ImplDX8_BackendData* Data() { return ImGui_ImplDX8_GetData(); }

  // A hand-made draw list: a_iVertices vertices (vertex i at (i, i)), a_iIndices indices.
  ImDrawList* AddList(int a_iVertices, int a_iIndices)
  {
    // m_oLists owns the list. The returned pointer stays valid when the vector grows, since only
    // the unique_ptr moves.
    m_oLists.emplace_back(new ImDrawList(ImGui::GetDrawListSharedData()));
    ImDrawList* pList = m_oLists.back().get();
    // ImVector::resize does not initialise new elements, hence the loop that fills in every field.
    pList->VtxBuffer.resize(a_iVertices);
    for (int i = 0; i < a_iVertices; i++)
    {
      // Position equals index, so a recorded vertex tells which one it was.
      pList->VtxBuffer[i].pos = ImVec2(float(i), float(i));
      pList->VtxBuffer[i].uv = ImVec2(0.25f, 0.75f);
      pList->VtxBuffer[i].col = 0x80112233u;  // A 0x80, B 0x11, G 0x22, R 0x33
    }
    pList->IdxBuffer.resize(a_iIndices);
    // Indices wrap at the vertex count. A list without vertices uses 1 as divisor to avoid a
    // division by zero.
    for (int i = 0; i < a_iIndices; i++) pList->IdxBuffer[i] = ImDrawIdx(i % (a_iVertices ? a_iVertices : 1));
    return pList;
  }

  // Offsets count from the start of the list, not of the merged buffers. The command is copied
  // into the list, and the clip rectangle is given as left, top, right, bottom.
  static void AddCommand(ImDrawList* a_pList, ImVec4 a_oClip, unsigned a_uiIdxOffset, unsigned a_uiElemCount, void* a_pTexture = nullptr,
                         unsigned a_uiVtxOffset = 0)
  {
    ImDrawCmd oCmd;
    oCmd.ClipRect = a_oClip;
    oCmd.TextureId = a_pTexture;
    oCmd.VtxOffset = a_uiVtxOffset;
    oCmd.IdxOffset = a_uiIdxOffset;
    oCmd.ElemCount = a_uiElemCount;
    a_pList->CmdBuffer.push_back(oCmd);
  }

  static void AddCallback(ImDrawList* a_pList, ImDrawCallback a_pfnCallback, void* a_pUser)
  {
    ImDrawCmd oCmd;
    oCmd.UserCallback = a_pfnCallback;
    oCmd.UserCallbackData = a_pUser;
    a_pList->CmdBuffer.push_back(oCmd);
  }

  // Collects all lists added so far and recounts the totals, so it has to be called again after a
  // list has been resized. The result refers to a member that the next call overwrites.
  ImDrawData& MakeDrawData(ImVec2 a_oSize = ImVec2(320.0f, 240.0f), ImVec2 a_oPos = ImVec2(0.0f, 0.0f))
  {
    m_apLists.clear();
    m_oDrawData.Clear();
    m_oDrawData.Valid = true;
    m_oDrawData.TotalVtxCount = m_oDrawData.TotalIdxCount = 0;
    for (auto& rpList : m_oLists)
    {
      m_apLists.push_back(rpList.get());
      m_oDrawData.TotalVtxCount += rpList->VtxBuffer.Size;
      m_oDrawData.TotalIdxCount += rpList->IdxBuffer.Size;
    }
    // Taken after the loop, because push_back may move the array. m_apLists must stay unchanged
    // until rendering is done.
    m_oDrawData.CmdLists = m_apLists.data();
    m_oDrawData.CmdListsCount = int(m_apLists.size());
    m_oDrawData.DisplayPos = a_oPos;
    m_oDrawData.DisplaySize = a_oSize;
    m_oDrawData.FramebufferScale = ImVec2(1.0f, 1.0f);
    return m_oDrawData;
  }

  // Uses EXPECT because gtest's ASSERT macros only work in functions that return void.
  UINT BufferSize(IDirect3DVertexBuffer8* a_pBuffer)
  {
    D3DVERTEXBUFFER_DESC oDesc;
    EXPECT_EQ(a_pBuffer->GetDesc(&oDesc), D3D_OK);
    return oDesc.Size;
  }

  UINT BufferSize(IDirect3DIndexBuffer8* a_pBuffer)
  {
    D3DINDEXBUFFER_DESC oDesc;
    EXPECT_EQ(a_pBuffer->GetDesc(&oDesc), D3D_OK);
    return oDesc.Size;
  }

  IDirect3D8* m_pDirect3D = nullptr;
  IDirect3DDevice8* m_pDevice = nullptr;
  ImGuiContext* m_pContext = nullptr;
  // Owns the lists; m_apLists holds only plain pointers to them, in the order they were added.
  std::vector<std::unique_ptr<ImDrawList>> m_oLists;
  std::vector<ImDrawList*> m_apLists;
  ImDrawData m_oDrawData;
};

}  // namespace

TEST_F(ImGuiDX8, InitNamesTheBackEndAndHoldsTheDevice)
{
  ImGuiIO& io = ImGui::GetIO();
  EXPECT_STREQ(io.BackendRendererName, "imgui_impl_dx8");
  // This flag tells ImGui that commands may carry a vertex offset, which lets lists with 16-bit
  // indices go beyond 65536 vertices.
  EXPECT_EQ(io.BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset, ImGuiBackendFlags_RendererHasVtxOffset);
  ASSERT_NE(Data(), nullptr);
  EXPECT_EQ(Data()->Device, m_pDevice);
  // The capacities have their starting values before any buffer exists.
  EXPECT_EQ(Data()->VertexCapacity, 5000);
  EXPECT_EQ(Data()->IndexCapacity, 10000);
  EXPECT_EQ(Data()->FontAtlasTexture, nullptr);

  // A second back end is refused and the first one kept.
  testsupport::TAssertCounter oCounter;
  EXPECT_FALSE(ImGui_ImplDX8_Init(m_pDevice));
  EXPECT_TRUE(oCounter.Saw("Already initialized a renderer backend!"));
  EXPECT_EQ(Data()->Device, m_pDevice);

  ImGui_ImplDX8_Shutdown();
  EXPECT_EQ(io.BackendRendererUserData, nullptr);
  EXPECT_EQ(io.BackendRendererName, nullptr);
  EXPECT_EQ(io.BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset, 0);
  // The device reference is gone: the fixture's release is the last.
  m_pDevice->AddRef();
  // The count goes to 2 and back to 1, the fixture's own reference.
  EXPECT_EQ(m_pDevice->Release(), 1u);

  // With the back end gone, a second shutdown and a new frame must each report through the assert,
  // and the test then carries on.
  ImGui_ImplDX8_Shutdown();
  EXPECT_TRUE(oCounter.Saw("No renderer backend to shutdown, or already shutdown?"));
  ImGui_ImplDX8_NewFrame();
  EXPECT_TRUE(oCounter.Saw("Did you call ImGui_ImplDX8_Init()?"));
}

TEST_F(ImGuiDX8, DeviceObjectsAreMadeReleasedAndMadeAgain)
{
  // Init makes no device objects; the first frame does.
  ImGui_ImplDX8_NewFrame();
  ASSERT_NE(Data()->FontAtlasTexture, nullptr);
  ASSERT_NE(Data()->StencilSurface, nullptr);
  ImGuiIO& io = ImGui::GetIO();
  EXPECT_EQ(io.Fonts->TexID, static_cast<ImTextureID>(Data()->FontAtlasTexture));

  // The atlas is white with coverage in alpha: the texture holds it as is.
  unsigned char* pPixels = nullptr;
  int iWidth = 0, iHeight = 0;
  io.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight);
  D3DSURFACE_DESC oDesc;
  ASSERT_EQ(Data()->FontAtlasTexture->GetLevelDesc(0, &oDesc), D3D_OK);
  EXPECT_EQ(int(oDesc.Width), iWidth);
  // This format stores blue first in memory while ImGui's data has red first. With white pixels
  // the order makes no difference, so the rows below can be compared byte by byte.
  EXPECT_EQ(oDesc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(oDesc.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(oDesc.Usage, DWORD(D3DUSAGE_DYNAMIC));
  D3DLOCKED_RECT oLocked;
  ASSERT_EQ(Data()->FontAtlasTexture->LockRect(0, &oLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Samples every seventh row. Rows are found through Pitch, which may be larger than the width
  // times 4.
  for (int y = 0; y < iHeight; y += 7)
    EXPECT_EQ(memcmp(static_cast<BYTE*>(oLocked.pBits) + y * oLocked.Pitch, pPixels + y * iWidth * 4, size_t(iWidth) * 4), 0) << y;
  Data()->FontAtlasTexture->UnlockRect(0);

  ASSERT_EQ(Data()->StencilSurface->GetDesc(&oDesc), D3D_OK);
  EXPECT_EQ(oDesc.Format, D3DFMT_D24S8);
  EXPECT_EQ(oDesc.Width, 320u);
  EXPECT_EQ(oDesc.Height, 240u);

  // A second frame makes nothing new.
  D3D8Layer::ClearCalls();
  ImGui_ImplDX8_NewFrame();
  EXPECT_EQ(D3D8Layer::GetCalls().size(), 0u);

  // Device lost: everything goes, the atlas forgets its id; the next frame makes them again.
  AddCommand(AddList(3, 3), ImVec4(0, 0, 10, 10), 0, 3);
  ImGui_ImplDX8_RenderDrawData(&MakeDrawData());
  EXPECT_NE(Data()->VertexBuffer, nullptr);
  ImGui_ImplDX8_InvalidateDeviceObjects();
  EXPECT_EQ(io.Fonts->TexID, nullptr);
  EXPECT_EQ(Data()->VertexBuffer, nullptr);
  EXPECT_EQ(Data()->IndexBuffer, nullptr);
  EXPECT_EQ(Data()->MaskVertexBuffer, nullptr);
  EXPECT_EQ(Data()->StencilSurface, nullptr);
  // Capacity survives although the buffer is gone: 3 vertices plus 5000 of headroom. A missing
  // buffer must therefore itself cause creation, not only a count above the capacity.
  EXPECT_EQ(Data()->VertexCapacity, 5003);
  // Direct3D 8 cannot reset a device while default-pool resources are alive, so none may remain.
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 0u);

  ImGui_ImplDX8_NewFrame();
  ASSERT_NE(Data()->FontAtlasTexture, nullptr);
  EXPECT_EQ(io.Fonts->TexID, static_cast<ImTextureID>(Data()->FontAtlasTexture));
}

TEST_F(ImGuiDX8, FailedDeviceObjectsAreTriedAgainWithoutLeaks)
{
  // The stencil surface fails: the font texture stays, the next frame makes only the surface.
  D3D8Layer::FailNext("CreateDepthStencilSurface", D3DERR_OUTOFVIDEOMEMORY);
  ImGui_ImplDX8_NewFrame();
  EXPECT_NE(Data()->FontAtlasTexture, nullptr);
  EXPECT_EQ(Data()->StencilSurface, nullptr);
  ImGui_ImplDX8_NewFrame();
  EXPECT_NE(Data()->StencilSurface, nullptr);
  // One font texture and one surface: the first texture was not left behind.
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 2u);

  // A font texture whose lock fails is not kept.
  ImGui_ImplDX8_InvalidateDeviceObjects();
  // The texture has already been created when its lock fails, so it must be released again; the
  // count of 0 below shows that it was.
  D3D8Layer::FailNext("LockRect", D3DERR_INVALIDCALL);
  EXPECT_FALSE(ImGui_ImplDX8_CreateDeviceObjects());
  EXPECT_EQ(Data()->FontAtlasTexture, nullptr);
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 0u);
  // The injected failure was used up by one call, so the same request now succeeds.
  EXPECT_TRUE(ImGui_ImplDX8_CreateDeviceObjects());
}

TEST_F(ImGuiDX8, AZeroSizeDisplayMakesNoDeviceCall)
{
  ImGui_ImplDX8_NewFrame();
  AddCommand(AddList(3, 3), ImVec4(0, 0, 10, 10), 0, 3);
  // No width, no height, and negative sizes. The list has a drawable command, so only the size can
  // be what stops the frame.
  for (ImVec2 oSize : {ImVec2(0.0f, 240.0f), ImVec2(320.0f, 0.0f), ImVec2(-1.0f, -1.0f)})
  {
    D3D8Layer::ClearCalls();
    ImGui_ImplDX8_RenderDrawData(&MakeDrawData(oSize));
    EXPECT_EQ(D3D8Layer::GetCalls().size(), 0u) << oSize.x << " x " << oSize.y;
  }
  EXPECT_EQ(Data()->VertexBuffer, nullptr);
}

TEST_F(ImGuiDX8, BuffersGrowWithHeadroomAndAreReused)
{
  ImGui_ImplDX8_NewFrame();
  ImDrawList* pList = AddList(100, 300);
  AddCommand(pList, ImVec4(0, 0, 320, 240), 0, 300);
  ImGui_ImplDX8_RenderDrawData(&MakeDrawData());
  ASSERT_NE(Data()->VertexBuffer, nullptr);
  // (100 + 5000) vertices * 24 bytes = 122400.
  EXPECT_EQ(BufferSize(Data()->VertexBuffer), 122400u);
  // (300 + 10000) indices * 2 bytes = 20600.
  EXPECT_EQ(BufferSize(Data()->IndexBuffer), 20600u);
  // Six vertices of 24 bytes: the two triangles of one clip rectangle.
  EXPECT_EQ(BufferSize(Data()->MaskVertexBuffer), 144u);
  D3DVERTEXBUFFER_DESC oDesc;
  Data()->VertexBuffer->GetDesc(&oDesc);
  EXPECT_EQ(oDesc.Usage, DWORD(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY));
  EXPECT_EQ(oDesc.FVF, DWORD(0x142));
  EXPECT_EQ(oDesc.Pool, D3DPOOL_DEFAULT);

  // Up to 5100 vertices fit.
  IDirect3DVertexBuffer8* pFirst = Data()->VertexBuffer;
  // Exactly the capacity, so the same buffer must be used again. Growing starts only above it.
  pList->VtxBuffer.resize(5100);
  D3D8Layer::ClearCalls();
  ImGui_ImplDX8_RenderDrawData(&MakeDrawData());
  EXPECT_EQ(Data()->VertexBuffer, pFirst);
  EXPECT_EQ(D3D8Layer::CountCalls("CreateVertexBuffer"), 0u);

  pList->VtxBuffer.resize(5101);
  ImGui_ImplDX8_RenderDrawData(&MakeDrawData());
  // One vertex too many: the new capacity is the count needed plus headroom, 5101 + 5000 = 10101.
  // The 300 indices still fit, so that capacity stays at 10300.
  EXPECT_EQ(Data()->VertexCapacity, 10101);
  EXPECT_EQ(BufferSize(Data()->VertexBuffer), 10101u * 24u);
  EXPECT_EQ(Data()->IndexCapacity, 10300);
}

TEST_F(ImGuiDX8, FailuresEndTheFrameBeforeAnyStateIsTouched)
{
  ImGui_ImplDX8_NewFrame();
  AddCommand(AddList(3, 3), ImVec4(0, 0, 10, 10), 0, 3);
  // The names with an interface in front tell apart methods that share a name, such as the two
  // Lock methods.
  for (const char* szMethod : {"IDirect3DDevice8::CreateVertexBuffer", "IDirect3DDevice8::CreateIndexBuffer", "CreateStateBlock",
                               "CaptureStateBlock", "IDirect3DVertexBuffer8::Lock", "IDirect3DIndexBuffer8::Lock"})
  {
    // Drops the buffers so that each round has to create them again and reaches the chosen call.
    // NewFrame then restores texture and surface before the failure is armed, so it cannot hit
    // them instead.
    ImGui_ImplDX8_InvalidateDeviceObjects();
    ImGui_ImplDX8_NewFrame();
    D3D8Layer::ClearCalls();
    D3D8Layer::FailNext(szMethod, D3DERR_OUTOFVIDEOMEMORY);
    ImGui_ImplDX8_RenderDrawData(&MakeDrawData());
    EXPECT_EQ(D3D8Layer::CountCalls("SetRenderState"), 0u) << szMethod;
    EXPECT_EQ(D3D8Layer::CountCalls("SetRenderTarget"), 0u) << szMethod;
    EXPECT_EQ(D3D8Layer::CountCalls("DrawIndexedPrimitive"), 0u) << szMethod;
    // Whatever was begun is undone.
    EXPECT_EQ(D3D8Layer::CountCalls("CreateStateBlock"), D3D8Layer::CountCalls("DeleteStateBlock") +
                                                             (strcmp(szMethod, "CreateStateBlock") == 0 ? 1u : 0u))
        << szMethod;
    // A failed vertex lock needs no Unlock, so it is taken off. When the index lock fails, the
    // vertex buffer is already locked and must still be unlocked.
    EXPECT_EQ(D3D8Layer::CountCalls("IDirect3DVertexBuffer8::Lock") - (strstr(szMethod, "IDirect3DVertexBuffer8") ? 1u : 0u),
              D3D8Layer::CountCalls("IDirect3DVertexBuffer8::Unlock"))
        << szMethod;
  }
  // A failed buffer creation is tried again next frame.
  ImGui_ImplDX8_InvalidateDeviceObjects();
  ImGui_ImplDX8_NewFrame();
  D3D8Layer::FailNext("IDirect3DDevice8::CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  ImGui_ImplDX8_RenderDrawData(&MakeDrawData());
  EXPECT_EQ(Data()->VertexBuffer, nullptr);
  D3D8Layer::ClearDraws(m_pDevice);
  // No new frame is started in between: rendering itself makes the missing buffers. The two draws
  // are the mask and the command.
  ImGui_ImplDX8_RenderDrawData(&MakeDrawData());
  EXPECT_NE(Data()->VertexBuffer, nullptr);
  EXPECT_EQ(D3D8Layer::GetDraws(m_pDevice).size(), 2u);
}

TEST_F(ImGuiDX8, ClipRectanglesGoToTheStencilAndEmptyOnesAreSkipped)
{
  ImGui_ImplDX8_NewFrame();
  void* pFont = ImGui::GetIO().Fonts->TexID;
  ImDrawList* pFirst = AddList(6, 6);
  // The rectangle is moved by the display offset and cut to whole pixels: 12.7 - 2 = 10.7 gives
  // 10, 20.2 - 10 gives 10, 110.9 - 2 gives 108 and 70.5 - 10 gives 60.
  AddCommand(pFirst, ImVec4(12.7f, 20.2f, 110.9f, 70.5f), 0, 3, pFont);  // drawn, display offset (2, 10)
  AddCommand(pFirst, ImVec4(50, 20, 50, 70), 3, 3, pFont);              // no width
  AddCommand(pFirst, ImVec4(50, 70, 60, 20), 3, 3, pFont);              // inverted
  ImDrawList* pSecond = AddList(4, 6);
  AddCommand(pSecond, ImVec4(2, 10, 42, 50), 3, 3, nullptr);  // drawn, second list

  ImGui_ImplDX8_RenderDrawData(&MakeDrawData(ImVec2(320.0f, 240.0f), ImVec2(2.0f, 10.0f)));
  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(m_pDevice);
  // Two commands are drawn, with two records each; the empty and the inverted rectangle leave
  // neither a mask nor a draw.
  ASSERT_EQ(rDraws.size(), 4u);

  // The mask: two triangles over (10, 10) - (108, 60), stencil written to 0xFF everywhere it covers.
  const D3D8DrawRecord& rMask = rDraws[0];
  EXPECT_EQ(rMask.eKind, D3D8DrawRecord::DRAW_PRIMITIVE);
  EXPECT_EQ(rMask.uiPrimitiveCount, 2u);
  EXPECT_EQ(rMask.aStreams[0].pBuffer, Data()->MaskVertexBuffer);
  // Bottom left, top left, top right, then bottom left, top right, bottom right.
  const float afCorners[6][2] = {{10, 60}, {10, 10}, {108, 10}, {10, 60}, {108, 10}, {108, 60}};
  for (UINT i = 0; i < 6; i++)
  {
    ImGui_ImplDX8_Vertex oVertex;
    ASSERT_NE(rMask.Vertex(0, i), nullptr);
    memcpy(&oVertex, rMask.Vertex(0, i), sizeof(oVertex));
    EXPECT_EQ(oVertex.x, afCorners[i][0]) << i;
    EXPECT_EQ(oVertex.y, afCorners[i][1]) << i;
    EXPECT_EQ(oVertex.colour, 0xFFFFFFFFu);
  }
  // The mask changes the stencil only; no colour reaches the screen.
  EXPECT_EQ(rMask.RenderState(D3DRS_COLORWRITEENABLE), 0u);
  EXPECT_EQ(rMask.RenderState(D3DRS_STENCILFUNC), DWORD(D3DCMP_ALWAYS));
  EXPECT_EQ(rMask.RenderState(D3DRS_STENCILPASS), DWORD(D3DSTENCILOP_REPLACE));
  EXPECT_EQ(rMask.RenderState(D3DRS_STENCILREF), 0xFFu);
  EXPECT_EQ(rMask.pDepthStencil, Data()->StencilSurface);

  // The command: drawn where the stencil holds the rectangle.
  const D3D8DrawRecord& rCommand = rDraws[1];
  EXPECT_EQ(rCommand.eKind, D3D8DrawRecord::DRAW_INDEXED_PRIMITIVE);
  EXPECT_EQ(rCommand.uiStartIndex, 0u);
  EXPECT_EQ(rCommand.uiPrimitiveCount, 1u);
  EXPECT_EQ(rCommand.uiNumVertices, 6u);
  EXPECT_EQ(rCommand.uiBaseVertexIndex, 0u);
  EXPECT_EQ(rCommand.RenderState(D3DRS_STENCILENABLE), 1u);
  // Only pixels that the mask marked pass the test, and the zero write mask leaves the marks as
  // they are while the command is drawn.
  EXPECT_EQ(rCommand.RenderState(D3DRS_STENCILFUNC), DWORD(D3DCMP_EQUAL));
  EXPECT_EQ(rCommand.RenderState(D3DRS_STENCILWRITEMASK), 0u);
  EXPECT_EQ(rCommand.RenderState(D3DRS_COLORWRITEENABLE), 0xFu);
  EXPECT_EQ(rCommand.RenderState(D3DRS_ZENABLE), 0u);
  EXPECT_EQ(rCommand.RenderState(D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(rCommand.apTextures[0], static_cast<IDirect3DBaseTexture8*>(Data()->FontAtlasTexture));
  // The vertices went through with their colour's red and blue swapped.
  ImGui_ImplDX8_Vertex oVertex;
  // ImGui keeps red in the lowest byte, a Direct3D colour keeps blue there: 0x80112233 becomes
  // 0x80332211, with alpha unchanged.
  memcpy(&oVertex, rCommand.Vertex(0, 2), sizeof(oVertex));
  EXPECT_EQ(oVertex.x, 2.0f);
  EXPECT_EQ(oVertex.z, 0.0f);
  EXPECT_EQ(oVertex.colour, 0x80332211u);
  EXPECT_EQ(oVertex.u, 0.25f);
  EXPECT_EQ(oVertex.v, 0.75f);
  // Mask and command must use the same surface, otherwise the test would read a stencil that the
  // mask never wrote.
  EXPECT_EQ(rCommand.pDepthStencil, rMask.pDepthStencil);
  EXPECT_NE(rCommand.pDepthStencil, nullptr);

  // The second list's command counts from the list's first vertex and index.
  const D3D8DrawRecord& rSecond = rDraws[3];
  // The lists share one pair of buffers, so the first list's 6 indices are added to the command's
  // own offset of 3. The base vertex moves by 6 in the same way.
  EXPECT_EQ(rSecond.uiStartIndex, 6u + 3u);
  EXPECT_EQ(rSecond.uiBaseVertexIndex, 6u);
  EXPECT_EQ(rSecond.uiNumVertices, 4u);
  EXPECT_EQ(rSecond.apTextures[0], nullptr);
  ImGui_ImplDX8_Vertex oMaskVertex;
  // Corner 1 is the top left: (2, 10) less the display offset (2, 10) is (0, 0).
  memcpy(&oMaskVertex, rDraws[2].Vertex(0, 1), sizeof(oMaskVertex));
  EXPECT_EQ(oMaskVertex.x, 0.0f);
  EXPECT_EQ(oMaskVertex.y, 0.0f);

  // One stencil clear per drawn command.
  const std::vector<D3D8Layer::Call> aClears = D3D8Layer::FindCalls("Clear");
  ASSERT_EQ(aClears.size(), 2u);
  // The last argument resets the stencil to 0, so marks from the previous command's rectangle
  // cannot let the next one draw there.
  EXPECT_EQ(aClears[0].oArguments, "0, 0x4, 0x00000000, 1, 0");
}

TEST_F(ImGuiDX8, RenderStateAndProjection)
{
  ImGui_ImplDX8_NewFrame();
  AddCommand(AddList(3, 3), ImVec4(0, 0, 320, 240), 0, 3);
  ImGui_ImplDX8_RenderDrawData(&MakeDrawData());
  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(m_pDevice);
  ASSERT_EQ(rDraws.size(), 2u);
  const D3D8DrawRecord& rDraw = rDraws[1];

  EXPECT_EQ(rDraw.oViewport.Width, 320u);
  EXPECT_EQ(rDraw.oViewport.Height, 240u);
  // In Direct3D 8 a vertex format code passed as the vertex shader selects the fixed pipeline, as
  // does 0 for the pixel shader.
  EXPECT_EQ(rDraw.uiVertexShader, DWORD(0x142));
  EXPECT_EQ(rDraw.uiPixelShader, 0u);
  EXPECT_EQ(rDraw.RenderState(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
  EXPECT_EQ(rDraw.RenderState(D3DRS_LIGHTING), 0u);
  EXPECT_EQ(rDraw.RenderState(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
  EXPECT_EQ(rDraw.RenderState(D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(rDraw.TextureStageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
  EXPECT_EQ(rDraw.TextureStageState(1, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
  EXPECT_EQ(rDraw.TextureStageState(0, D3DTSS_MINFILTER), DWORD(D3DTEXF_LINEAR));

  // L = 0.5, R = 320.5, T = 0.5, B = 240.5.
  const D3DMATRIX& rProj = rDraw.oProjection;
  // The edges map to -1 and 1: x = 0.5 gives 1/320 - 321/320 = -1, and y = 0.5 gives -1/240 +
  // 241/240 = 1, the top. The half pixel is there because Direct3D 8 puts pixel centres on whole
  // coordinates.
  EXPECT_FLOAT_EQ(rProj._11, 2.0f / 320.0f);
  EXPECT_FLOAT_EQ(rProj._22, -2.0f / 240.0f);
  EXPECT_EQ(rProj._33, 0.5f);
  EXPECT_FLOAT_EQ(rProj._41, -321.0f / 320.0f);
  EXPECT_FLOAT_EQ(rProj._42, 241.0f / 240.0f);
  // A vertex with z = 0 lands at depth 0.5, in the middle of the range.
  EXPECT_EQ(rProj._43, 0.5f);
  EXPECT_EQ(rProj._44, 1.0f);
  EXPECT_EQ(rDraw.oView._11, 1.0f);
  EXPECT_EQ(rDraw.aWorld[0]._41, 0.0f);
}

TEST_F(ImGuiDX8, DeviceStateIsRestoredAfterTheFrame)
{
  ImGui_ImplDX8_NewFrame();
  IDirect3DSurface8* pDepth = nullptr;
  ASSERT_EQ(m_pDevice->GetDepthStencilSurface(&pDepth), D3D_OK);
  // The baseline includes the reference that GetDepthStencilSurface has just handed to the test.
  const ULONG uiDepthRefs = RefCount(pDepth);

  const D3DMATRIX oWorld = Matrix(1.0f), oView = Matrix(20.0f), oProj = Matrix(40.0f);
  m_pDevice->SetTransform(D3DTS_WORLD, &oWorld);
  m_pDevice->SetTransform(D3DTS_VIEW, &oView);
  m_pDevice->SetTransform(D3DTS_PROJECTION, &oProj);
  // These values differ from what the back end sets for drawing (no culling, depth off, stencil
  // on, all colour channels), so a state that is not restored shows up.
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  m_pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 7);
  m_pDevice->SetVertexShader(D3DFVF_XYZ);
  D3DVIEWPORT8 oViewport = {5, 6, 100, 50, 0.25f, 0.75f};
  m_pDevice->SetViewport(&oViewport);

  // A reset callback in the middle, and a user callback.
  struct Seen
  {
    const ImDrawList* pList = nullptr;
    const ImDrawCmd* pCmd = nullptr;
    int iCalls = 0;
  };
  // Static, because a lambda that becomes a plain function pointer cannot capture. It is cleared
  // on the next line since it would outlive a repeated run of the test.
  static Seen s_oSeen;
  s_oSeen = Seen();
  ImDrawList* pList = AddList(6, 6);
  AddCommand(pList, ImVec4(0, 0, 100, 100), 0, 3);
  // This is a marker value and not a real function; the back end has to recognise it and set up
  // its state again instead of calling it.
  AddCallback(pList, ImDrawCallback_ResetRenderState, nullptr);
  AddCallback(
      pList,
      [](const ImDrawList* a_pList, const ImDrawCmd* a_pCmd) {
        s_oSeen.pList = a_pList;
        s_oSeen.pCmd = a_pCmd;
        s_oSeen.iCalls++;
      },
      nullptr);
  AddCommand(pList, ImVec4(0, 0, 100, 100), 3, 3);

  D3D8Layer::ClearCalls();
  ImGui_ImplDX8_RenderDrawData(&MakeDrawData());

  EXPECT_EQ(s_oSeen.iCalls, 1);
  EXPECT_EQ(s_oSeen.pList, pList);
  // The callback gets the list's own command, at index 2 after the draw and the marker, not a
  // copy.
  EXPECT_EQ(s_oSeen.pCmd, &pList->CmdBuffer[2]);
  // The set-up ran twice: at the start and for the reset callback.
  EXPECT_EQ(D3D8Layer::CountCalls("SetPixelShader"), 2u);
  // Two draw commands with a mask each; the callbacks draw nothing.
  EXPECT_EQ(D3D8Layer::GetDraws(m_pDevice).size(), 4u);

  D3DMATRIX oMatrix;
  m_pDevice->GetTransform(D3DTS_WORLD, &oMatrix);
  EXPECT_TRUE(SameMatrix(oMatrix, oWorld));
  m_pDevice->GetTransform(D3DTS_VIEW, &oMatrix);
  EXPECT_TRUE(SameMatrix(oMatrix, oView));
  m_pDevice->GetTransform(D3DTS_PROJECTION, &oMatrix);
  EXPECT_TRUE(SameMatrix(oMatrix, oProj));
  DWORD uiValue = 0;
  m_pDevice->GetRenderState(D3DRS_CULLMODE, &uiValue);
  EXPECT_EQ(uiValue, DWORD(D3DCULL_CW));
  m_pDevice->GetRenderState(D3DRS_ZENABLE, &uiValue);
  EXPECT_EQ(uiValue, 1u);
  m_pDevice->GetRenderState(D3DRS_STENCILENABLE, &uiValue);
  EXPECT_EQ(uiValue, 0u);
  m_pDevice->GetRenderState(D3DRS_COLORWRITEENABLE, &uiValue);
  EXPECT_EQ(uiValue, 7u);
  m_pDevice->GetVertexShader(&uiValue);
  EXPECT_EQ(uiValue, DWORD(D3DFVF_XYZ));
  D3DVIEWPORT8 oAfter;
  m_pDevice->GetViewport(&oAfter);
  EXPECT_EQ(oAfter.X, 5u);
  EXPECT_EQ(oAfter.Width, 100u);

  // The device's own depth-stencil surface is back, and no reference is left over.
  IDirect3DSurface8* pAfter = nullptr;
  ASSERT_EQ(m_pDevice->GetDepthStencilSurface(&pAfter), D3D_OK);
  EXPECT_EQ(pAfter, pDepth);
  // Gives back the reference just obtained, so that the count compares with the one taken before
  // the frame.
  pAfter->Release();
  EXPECT_EQ(RefCount(pDepth), uiDepthRefs);
  // The surface saved during the frame must not be held beyond it.
  EXPECT_EQ(Data()->SavedDepthStencil, nullptr);
  pDepth->Release();
}

TEST_F(ImGuiDX8, LargeListsDrawFromTheirVertexOffset)
{
  ImGui_ImplDX8_NewFrame();
  // A small list in front makes the start of the second list differ from the start of the buffers.
  AddCommand(AddList(10, 3), ImVec4(0, 0, 100, 100), 0, 3);
  ImDrawList* pList = AddList(70000, 6);
  AddCommand(pList, ImVec4(0, 0, 100, 100), 0, 3, nullptr, 0);
  AddCommand(pList, ImVec4(0, 0, 100, 100), 3, 3, nullptr, 65536);
  ImGui_ImplDX8_RenderDrawData(&MakeDrawData());
  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(m_pDevice);
  ASSERT_EQ(rDraws.size(), 6u);
  EXPECT_EQ(rDraws[3].uiBaseVertexIndex, 10u);
  EXPECT_EQ(rDraws[3].uiNumVertices, 70000u);
  // The base vertex is the sum of the preceding list's 10 vertices and the command's own offset.
  EXPECT_EQ(rDraws[5].uiBaseVertexIndex, 10u + 65536u);
  // Only the 4464 vertices from the offset to the end of the list remain in range.
  EXPECT_EQ(rDraws[5].uiNumVertices, 70000u - 65536u);
  EXPECT_EQ(rDraws[5].uiStartIndex, 3u + 3u);
  // Vertex 65536 + 1 of the list is the second command's index 1.
  ImGui_ImplDX8_Vertex oVertex;
  const UINT uiIndex = rDraws[5].Index(1);
  ASSERT_NE(rDraws[5].Vertex(0, uiIndex), nullptr);
  memcpy(&oVertex, rDraws[5].Vertex(0, uiIndex), sizeof(oVertex));
  // Positions equal list indices, so the expected x follows from the index read: 4 would give
  // 65540. A float holds such whole numbers exactly.
  EXPECT_EQ(oVertex.x, float(65536 + uiIndex));
}

TEST_F(ImGuiDX8, DrawsAFrameOfARealContext)
{
  ImGuiIO& io = ImGui::GetIO();
  ImDrawData* pDrawData = nullptr;
  int iFirstVertices = -1;
  for (int iFrame = 0; iFrame < 3; iFrame++)
  {
    // Must precede ImGui::NewFrame, which expects the font atlas to be built already.
    ImGui_ImplDX8_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10));
    ImGui::SetNextWindowSize(ImVec2(200, 120));
    ImGui::Begin("Mods");
    ImGui::Text("Hello %d", iFrame);
    ImGui::Button("Press");
    ImGui::End();
    ImGui::Render();
    pDrawData = ImGui::GetDrawData();
    // Keeps only the current frame's records, so after the loop they belong to the last frame.
    D3D8Layer::ClearDraws(m_pDevice);
    ImGui_ImplDX8_RenderDrawData(pDrawData);
    // Remembers the first frame's vertex count, from which the buffer size was worked out; -1
    // means not yet set.
    if (iFirstVertices < 0) iFirstVertices = pDrawData->TotalVtxCount;
  }
  ASSERT_NE(pDrawData, nullptr);
  ASSERT_GT(pDrawData->TotalVtxCount, 0);
  // Made at the first frame with headroom, kept since.
  EXPECT_EQ(Data()->VertexCapacity, iFirstVertices + 5000);
  EXPECT_EQ(BufferSize(Data()->VertexBuffer), UINT(iFirstVertices + 5000) * 24u);

  int iCommands = 0;
  for (int n = 0; n < pDrawData->CmdListsCount; n++) iCommands += pDrawData->CmdLists[n]->CmdBuffer.Size;
  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(m_pDevice);
  // Holds because this window yields no callbacks and no empty clip rectangles; either would add a
  // command without its two draws.
  ASSERT_EQ(int(rDraws.size()), 2 * iCommands);
  UINT uiIndices = 0;
  // Odd entries are the indexed draws, even ones the masks.
  for (size_t i = 1; i < rDraws.size(); i += 2)
  {
    EXPECT_EQ(rDraws[i].apTextures[0], static_cast<IDirect3DBaseTexture8*>(Data()->FontAtlasTexture));
    uiIndices += rDraws[i].uiIndexCount;
  }
  // The index counts of the draws add up to the frame's total, so no command was cut short or left
  // out.
  EXPECT_EQ(int(uiIndices), pDrawData->TotalIdxCount);
  EXPECT_EQ(io.Fonts->TexID, static_cast<ImTextureID>(Data()->FontAtlasTexture));
}
