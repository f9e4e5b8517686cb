/*
 * Collects lines and triangles in two arrays inside the object and draws them together when
 * FlushLines runs, lines first. Adding normally just appends vertices; FlushLines makes sure the
 * buffers exist, sets fixed-function states, then copies, draws and empties each batch that holds
 * something. Validate and Invalidate make and release the vertex buffers but leave the arrays and
 * their counts alone, so waiting vertices survive the loss of the buffers.
 */
#include "Platform/DX8/ALineShaderHAL.h"

#include <cstring>

#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/TRenderContextD3D.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(ALineShaderHAL, ALineShader, 0, 1)

static_assert(sizeof(ALineShaderHAL::Vertex) == ALineShaderHAL::VERTEX_SIZE);

ALineShaderHAL::ALineShaderHAL() : m_pLineBuffer(TNULL), m_pTriangleBuffer(TNULL), m_uiNumLineVertices(0), m_uiNumTriangleVertices(0) {}

ALineShaderHAL::~ALineShaderHAL()
{
  ReleaseBuffers();
}

void ALineShaderHAL::ReleaseBuffers()
{
  if (m_pLineBuffer) m_pLineBuffer->Release();
  m_pLineBuffer = TNULL;
  if (m_pTriangleBuffer) m_pTriangleBuffer->Release();
  m_pTriangleBuffer = TNULL;
}

void ALineShaderHAL::OnDestroy()
{
  ReleaseBuffers();
  ALineShader::OnDestroy();
}

void ALineShaderHAL::Flush() {}

void ALineShaderHAL::StartFlush() {}

void ALineShaderHAL::EndFlush() {}

void ALineShaderHAL::Render(TRenderPacket*) {}

TBOOL ALineShaderHAL::Validate()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return TFALSE;
  const UINT uiBytes = MAX_NUM_VERTICES * VERTEX_SIZE;
  if (!m_pLineBuffer)
  {
    // Default-pool buffers must be released before a device reset, which is why Invalidate drops
    // them and this makes them anew. Each takes 40000 x 16 = 640000 bytes.
    if (FAILED(pDevice->CreateVertexBuffer(uiBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, VERTEX_FORMAT, D3DPOOL_DEFAULT, &m_pLineBuffer)))
    {
      // Null lets the next Validate try again.
      m_pLineBuffer = TNULL;
      return TFALSE;
    }
  }
  if (!m_pTriangleBuffer)
  {
    if (FAILED(pDevice->CreateVertexBuffer(uiBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, VERTEX_FORMAT, D3DPOOL_DEFAULT, &m_pTriangleBuffer)))
    {
      m_pTriangleBuffer = TNULL;
      return TFALSE;
    }
  }
  return ALineShader::Validate();
}

void ALineShaderHAL::Invalidate()
{
  ReleaseBuffers();
  ALineShader::Invalidate();
}

TBOOL ALineShaderHAL::TryInvalidate()
{
  Invalidate();
  return TTRUE;
}

TBOOL ALineShaderHAL::TryValidate()
{
  Validate();
  return TTRUE;
}

ALineMaterial* ALineShaderHAL::CreateMaterial(const char*)
{
  return TNULL;
}

ALineMesh* ALineShaderHAL::CreateMesh(const char*)
{
  return TNULL;
}

void ALineShaderHAL::AddLineDirect(const TVector3& a_rFrom, const TVector3& a_rTo, TUINT32 a_uiFromColour, TUINT32 a_uiToColour)
{
  // Takes both ends or neither, so the batch holds whole pairs: 39998 + 2 still fits.
  if (m_uiNumLineVertices + 2 > MAX_NUM_VERTICES) return;
  m_aLineVertices[m_uiNumLineVertices++] = {a_rFrom, a_uiFromColour};
  m_aLineVertices[m_uiNumLineVertices++] = {a_rTo, a_uiToColour};
}

void ALineShaderHAL::AddTriangle(const TVector3* a_pCorners, TUINT32 a_uiColour)
{
  // 13333 triangles fill 39999 vertices; the next would need 40002 and so flushes. Waiting lines
  // are drawn by that flush too.
  if (m_uiNumTriangleVertices + 3 > MAX_NUM_VERTICES) FlushLines();
  // Without a device or a triangle buffer, the flush leaves the batch full.
  if (m_uiNumTriangleVertices + 3 > MAX_NUM_VERTICES) return;
  for (TINT32 i = 0; i < 3; i++) m_aTriangleVertices[m_uiNumTriangleVertices++] = {a_pCorners[i], a_uiColour};
}

void ALineShaderHAL::CopyToBuffer(IDirect3DVertexBuffer8* a_pBuffer, const Vertex* a_pVertices, TUINT32 a_uiCount)
{
  BYTE* pData = TNULL;
  // Discard lets the driver hand out fresh memory while the device may still be reading the last
  // batch.
  if (FAILED(a_pBuffer->Lock(0, a_uiCount * VERTEX_SIZE, &pData, D3DLOCK_DISCARD)) || !pData) return;
  memcpy(pData, a_pVertices, a_uiCount * VERTEX_SIZE);
  a_pBuffer->Unlock();
}

void ALineShaderHAL::FlushLines()
{
  Validate();
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  const TBOOL bLines = m_pLineBuffer && m_uiNumLineVertices != 0;
  const TBOOL bTriangles = m_pTriangleBuffer && m_uiNumTriangleVertices != 0;
  if (!bLines && !bTriangles) return;

  // The model-view matrix goes in as the world transform, so the view must be identity or its part
  // would be applied twice.
  SetIdentity(pDevice, D3DTS_VIEW);
  if (TRenderContextD3D* pContext = CurrentContext())
  {
    SetTransform(pDevice, D3DTS_PROJECTION, pContext->GetProjectionMatrix());
    SetTransform(pDevice, D3DTS_WORLD, pContext->GetModelViewMatrix());
  }
  pDevice->SetPixelShader(0);
  for (DWORD i = 0; i < 5; i++) pDevice->SetTexture(i, TNULL);
  for (DWORD i = 0; i < 3; i++) pDevice->SetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  // In stage 0 the current colour is the vertex diffuse.
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // A vertex format in place of a shader handle selects the fixed-function pipeline.
  pDevice->SetVertexShader(VERTEX_FORMAT);
  pDevice->SetIndices(TNULL, 0);

  if (bLines)
  {
    CopyToBuffer(m_pLineBuffer, m_aLineVertices, m_uiNumLineVertices);
    pDevice->SetStreamSource(0, m_pLineBuffer, VERTEX_SIZE);
    pDevice->DrawPrimitive(D3DPT_LINELIST, 0, m_uiNumLineVertices / 2);
    m_uiNumLineVertices = 0;
  }

  if (bTriangles)
  {
    // Set for triangles only; lines are drawn with the blend state already in force.
    pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Kept for restoring after the draw, as the triangles show both sides; clockwise stands in if
    // the query writes nothing.
    DWORD uiCullMode = D3DCULL_CW;
    pDevice->GetRenderState(D3DRS_CULLMODE, &uiCullMode);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    CopyToBuffer(m_pTriangleBuffer, m_aTriangleVertices, m_uiNumTriangleVertices);
    pDevice->SetStreamSource(0, m_pTriangleBuffer, VERTEX_SIZE);
    pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, m_uiNumTriangleVertices / 3);
    m_uiNumTriangleVertices = 0;
    pDevice->SetRenderState(D3DRS_CULLMODE, uiCullMode);
  }
}
