/*
 * Turns a grass mesh into a packet queued on its material; drawing happens later in
 * AGrassShaderHAL::Render, which reads the stored sphere to choose the number of shells.
 */
#include "Platform/DX8/AGrassMeshHAL.h"

#include "Render/TMaterial.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TRenderPacket.h"

using namespace Vorlen;

TDEFINE_CLASS(AGrassMeshHAL, AGrassMesh, 0, 1)

AGrassMeshHAL::AGrassMeshHAL() : m_pUnknown(TNULL), m_pCellMeshSphere(TNULL) {}

void AGrassMeshHAL::SetUnknown(void* a_pUnknown)
{
  m_pUnknown = a_pUnknown;
}

TBOOL AGrassMeshHAL::CreateHAL(TUINT32 a_uiFlags, TUINT16 a_uiMaxVertices, const CellMeshSphere* a_pCellMeshSphere)
{
  // Only the pointer is kept, so the sphere must outlive the mesh's use of it.
  m_pCellMeshSphere = a_pCellMeshSphere;
  return AGrassMesh::Create(a_uiFlags, a_uiMaxVertices);
}

TBOOL AGrassMeshHAL::Render()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  TMaterial* pMaterial = GetMaterial();
  // Nothing can be queued without a context or material, yet the result is still true.
  if (!pContext || !pMaterial) return TTRUE;
  if (TRenderPacket* pPacket = pMaterial->AddRenderPacket(this)) pPacket->SetModelViewMatrix(pContext->GetModelViewMatrix());
  return TTRUE;
}
