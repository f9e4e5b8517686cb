/*
 * Turns a request to draw an effects mesh into a render packet that the material queues for the
 * shader to draw later, copying the context's current values because they may have changed by
 * then.
 */
#include "Platform/DX8/AFXMeshHAL.h"

#include "Platform/DX8/AFXMaterialHAL.h"
#include "Platform/DX8/AFXShaderHAL.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TRenderPacket.h"

using namespace Vorlen;

TDEFINE_CLASS(AFXMeshHAL, AFXMesh, 0, 1)

TBOOL AFXMeshHAL::Render()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!pContext || !pContext->GetSkeletonInstance()) return TTRUE;
  AFXMaterialHAL* pMaterial = static_cast<AFXMaterialHAL*>(GetMaterial());
  if (!pMaterial) return TTRUE;

  AFXShader* pShader = static_cast<AFXShader*>(GetOwnerShader());
  // At alpha 0.4, for example, the packet goes under the blending copy; at 1 it stays with the
  // material itself.
  if (pShader && pShader->IsAlphaBlendMaterial() && pContext->GetAlphaBlend() < 1.0f && pMaterial->GetAlphaBlendMaterial())
    pMaterial = pMaterial->GetAlphaBlendMaterial();

  if (TRenderPacket* pPacket = pMaterial->AddRenderPacket(this))
  {
    pPacket->SetMaterial(pMaterial);
    pPacket->SetModelViewMatrix(pContext->GetModelViewMatrix());
    pPacket->SetSkeletonInstance(pContext->GetSkeletonInstance());
    const TVector4& rAmbient = pContext->GetAmbientColour();
    pPacket->SetAmbientColour(TVector3(rAmbient.x, rAmbient.y, rAmbient.z));
    pPacket->SetLightColour(pRenderer->GetLightColour().AsBasisVector3(0));
    pPacket->SetLightDirection(pRenderer->GetLightDirection().AsBasisVector3(0));
    pPacket->SetAlpha(pContext->GetAlphaBlend());
  }
  // The packet does not carry this matrix. The shader reads the one shared value when it draws, so
  // the last mesh rendered before that decides it.
  AFXShaderHAL::sm_oWorldViewMatrix = pContext->GetWorldViewMatrix();
  return TTRUE;
}
