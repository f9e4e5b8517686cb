/*
 * Creates Sys materials and meshes, owns the order tables the materials are sorted into, and draws
 * the queued packets. Create must run before materials are made, since it ties each table to this
 * shader and a priority. StartFlush and EndFlush bracket drawing with the fixed-function setup and
 * the state reset, and Flush does the same around table 0. Render then draws one packet from the
 * mesh's vertex and index pools.
 */
#include "Platform/DX8/ASysShaderHAL.h"

#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/ASysMaterialHAL.h"
#include "Platform/DX8/ASysMeshHAL.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "Render/TRenderPacket.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(ASysShaderHAL, ASysShader, 0, 1)

TBOOL ASysShaderHAL::ms_bRenderEnabled = TTRUE;

namespace {

// Indexed by table, so the order must match GetOrderTableIndex. Table 2 at -6000 comes first and
// table 1 at 2000 last, which puts modes such as 1, 2 and 3 after the mode 0 materials of table 0.
const TINT32 s_aiSysShaderHALPriorities[ASysShaderHAL::NUM_ORDER_TABLES] = {-1000, 2000, -6000, -5990};

}  // namespace

ASysShaderHAL::ASysShaderHAL() = default;

ASysShaderHAL::~ASysShaderHAL() = default;

TBOOL ASysShaderHAL::Create()
{
  TASSERT(TFALSE == IsCreated());
  for (TUINT32 i = 0; i < NUM_ORDER_TABLES; i++) m_aOrderTables[i].Create(this, s_aiSysShaderHALPriorities[i]);
  TShader::Create();
  return Validate();
}

TBOOL ASysShaderHAL::Validate()
{
  return TShader::Validate();
}

void ASysShaderHAL::Invalidate()
{
  TShader::Invalidate();
}

TBOOL ASysShaderHAL::TryInvalidate()
{
  Invalidate();
  return TTRUE;
}

TBOOL ASysShaderHAL::TryValidate()
{
  Validate();
  return TTRUE;
}

TOrderTable* ASysShaderHAL::GetOrderTable(TUINT32 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < NUM_ORDER_TABLES)) return TNULL;
  return &m_aOrderTables[a_uiIndex];
}

TUINT32 ASysShaderHAL::GetOrderTableIndex(TINT32 a_iBlendMode)
{
  switch (a_iBlendMode)
  {
  case 0: return 0;
  case 8: return 2;
  case 5:
  case 6:
  case 9: return 3;
  default: return 1;
  }
}

ASysMaterial* ASysShaderHAL::CreateMaterial(const char*)
{
  Validate();
  ASysMaterialHAL* pMaterial = new (std::nothrow) ASysMaterialHAL;
  if (!pMaterial) return TNULL;
  // SetBlendMode finds its tables through the shader, so this must be set before the caller picks
  // a mode.
  pMaterial->SetShader(this);
  // Table 0 is also the table of blend mode 0.
  pMaterial->SetOrderTable(&m_aOrderTables[0]);
  return pMaterial;
}

ASysMesh* ASysShaderHAL::CreateMesh(const char*)
{
  Validate();
  ASysMeshHAL* pMesh = new ASysMeshHAL;
  pMesh->SetOwnerShader(this);
  return pMesh;
}

void ASysShaderHAL::SetupRenderStates()
{
  Validate();
  SetFixedFunctionState(TTRUE);
}

void ASysShaderHAL::StartFlush()
{
  SetupRenderStates();
}

void ASysShaderHAL::EndFlush()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

void ASysShaderHAL::Flush()
{
  SetupRenderStates();
  m_aOrderTables[0].Render();
  EndFlush();
}

void ASysShaderHAL::Render(TRenderPacket* a_pPacket)
{
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  // The match must be exact: even a class derived from ASysMeshHAL is turned away before the cast
  // below.
  if (!TVERIFY(a_pPacket->GetMesh()->IsExactly( &TGetClass( ASysMeshHAL ) ))) return;
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  ASysMeshHAL* pMesh = static_cast<ASysMeshHAL*>(a_pPacket->GetMesh());

  SetTransform(pDevice, D3DTS_WORLD, a_pPacket->GetModelViewMatrix());
  // The bias is device state, so it is set back to 0 at the end, also when the buffers are
  // unavailable and nothing is drawn.
  pDevice->SetRenderState(D3DRS_ZBIAS, DWORD(pMesh->GetZBias()));

  TVertexPoolResourceInterface* pVertexPool = pMesh->GetVertexPool();
  TIndexPoolResourceInterface* pIndexPool = pMesh->GetIndexPool();
  TVertexPoolResource::HALBuffer oVertices;
  TIndexPoolResource::HALBuffer oIndices;
  if (pVertexPool && pIndexPool && static_cast<TVertexPoolResource*>(pVertexPool)->GetHALBuffer(&oVertices) &&
      static_cast<TIndexPoolResource*>(pIndexPool)->GetHALBuffer(&oIndices))
  {
    pDevice->SetStreamSource(0, oVertices.apVertexBuffers[0], VERTEX_STRIDE);
    // The vertex offset is added to each index by the device, so the indices can count from the
    // pool's own first vertex.
    pDevice->SetIndices(oIndices.pIndexBuffer, oVertices.uiVertexOffset);
    // Fewer than three indices make no triangle.
    const TUINT32 uiNumIndices = pIndexPool->GetNumIndices();
    if (ms_bRenderEnabled && uiNumIndices >= 3)
    {
      // A strip of n indices makes n - 2 triangles and a list n / 3, rounded down. Twelve indices
      // give 10 triangles as a strip and 4 as a list; a list of 8 gives 2 and ignores the last
      // two.
      if (pIndexPool->GetFlags() & ASysMesh::INDEXPOOL_STRIP)
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, pVertexPool->GetNumVertices(), oIndices.uiIndexOffset, uiNumIndices - 2);
      else
        pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, pVertexPool->GetNumVertices(), oIndices.uiIndexOffset, uiNumIndices / 3);
    }
  }
  pDevice->SetRenderState(D3DRS_ZBIAS, 0);
}
