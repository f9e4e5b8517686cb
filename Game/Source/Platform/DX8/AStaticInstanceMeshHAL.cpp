/*
 * Turns a static-instance mesh into a render packet queued on its material, stamped with the
 * model-view matrix of the moment, so later changes to the context do not move it.
 */
#include "Platform/DX8/AStaticInstanceMeshHAL.h"

#include "Render/TMaterial.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TRenderPacket.h"

using namespace Vorlen;

TDEFINE_CLASS(AStaticInstanceMeshHAL, AStaticInstanceMesh, 0, 1)

AStaticInstanceMeshHAL::AStaticInstanceMeshHAL() : m_pUnknown(TNULL) {}

void AStaticInstanceMeshHAL::SetUnknown(void* a_pUnknown)
{
  m_pUnknown = a_pUnknown;
}

TBOOL AStaticInstanceMeshHAL::Render()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  TMaterial* pMaterial = GetMaterial();
  // A missing context or material still counts as success; nothing is queued.
  if (!pContext || !pMaterial) return TTRUE;
  if (TRenderPacket* pPacket = pMaterial->AddRenderPacket(this)) pPacket->SetModelViewMatrix(pContext->GetModelViewMatrix());
  return TTRUE;
}
