/*
 * Queues a Sys mesh on its material as a render packet carrying the current model-view matrix. The
 * depth bias is not copied into the packet here: the shader reads it from the mesh when it draws.
 */
#include "Platform/DX8/ASysMeshHAL.h"

#include "Render/TMaterial.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TRenderPacket.h"

using namespace Vorlen;

TDEFINE_CLASS(ASysMeshHAL, ASysMesh, 0, 1)

TINT32 ASysMeshHAL::ms_bStopRendering = 0;

ASysMeshHAL::ASysMeshHAL() : m_iZBias(0) {}

void ASysMeshHAL::SetZBias(TINT32 a_iZBias)
{
  m_iZBias = a_iZBias;
}

TBOOL ASysMeshHAL::Render()
{
  // This static switch stops queuing for all Sys meshes at once, yet still reports success.
  if (ms_bStopRendering) return TTRUE;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  TMaterial* pMaterial = GetMaterial();
  if (!pContext || !pMaterial) return TTRUE;
  if (TRenderPacket* pPacket = pMaterial->AddRenderPacket(this)) pPacket->SetModelViewMatrix(pContext->GetModelViewMatrix());
  return TTRUE;
}
