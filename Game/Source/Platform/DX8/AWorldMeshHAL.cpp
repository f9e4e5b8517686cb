/*
 * Queues a world mesh under its material or that material's alpha-blend copy, with the current
 * model-view matrix stored in the packet.
 */
#include "Platform/DX8/AWorldMeshHAL.h"

#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Render/AWorldShader.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TRenderPacket.h"

using namespace Vorlen;

TDEFINE_CLASS(AWorldMeshHAL, AWorldMesh, 0, 1)

TBOOL AWorldMeshHAL::Render()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  // The cast is unchecked, so a world mesh must be given an AWorldMaterialHAL.
  AWorldMaterialHAL* pMaterial = static_cast<AWorldMaterialHAL*>(GetMaterial());
  if (!pContext || !pMaterial) return TTRUE;

  AWorldShader* pShader = static_cast<AWorldShader*>(GetOwnerShader());
  // At a context alpha of 0.5 the copy is used, at 1 the material itself. A material without a
  // copy is queued as it is.
  if (pShader && pShader->IsAlphaBlendMaterial() && pContext->GetAlphaBlend() < 1.0f && pMaterial->GetAlphaBlendMaterial())
    pMaterial = pMaterial->GetAlphaBlendMaterial();

  if (TRenderPacket* pPacket = pMaterial->AddRenderPacket(this))
  {
    // The packet is drawn with the material it was queued under.
    pPacket->SetMaterial(pMaterial);
    pPacket->SetModelViewMatrix(pContext->GetModelViewMatrix());
    pPacket->SetAlpha(1.0f);
  }
  return TTRUE;
}
