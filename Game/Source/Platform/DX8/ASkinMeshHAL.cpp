/*
 * Turns one skin mesh into queued work: it reads the current render context, picks the material,
 * asks that material for a packet and fills the packet with the state the later draw needs.
 * Nothing is drawn here, and having no context, skeleton or material is not an error, so those
 * exits answer TTRUE as well.
 */
#include "Platform/DX8/ASkinMeshHAL.h"

#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TRenderPacket.h"

using namespace Vorlen;

TDEFINE_CLASS(ASkinMeshHAL, ASkinMesh, 0, 1)

TBOOL ASkinMeshHAL::Render()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!pContext || !pContext->GetSkeletonInstance()) return TTRUE;
  ASkinMaterialHAL* pMaterial = static_cast<ASkinMaterialHAL*>(GetMaterial());
  if (!pMaterial) return TTRUE;

  ASkinShader* pShader = static_cast<ASkinShader*>(GetOwnerShader());
  // The main material stays in use when it has no alpha-blend copy, however low the alpha.
  if (pShader && pShader->IsAlphaBlendMaterial() && pContext->GetAlphaBlend() < 1.0f && pMaterial->GetAlphaBlendMaterial())
    pMaterial = pMaterial->GetAlphaBlendMaterial();

  if (TRenderPacket* pPacket = pMaterial->AddRenderPacket(this))
  {
    // The packet is drawn with the material it was queued under.
    pPacket->SetMaterial(pMaterial);
    pPacket->SetModelViewMatrix(pContext->GetModelViewMatrix());
    pPacket->SetSkeletonInstance(pContext->GetSkeletonInstance());
    const TVector4& rAmbient = pContext->GetAmbientColour();
    pPacket->SetAmbientColour(TVector3(rAmbient.x, rAmbient.y, rAmbient.z));
    pPacket->SetLightColour(pRenderer->GetLightColour().AsBasisVector3(0));
    pPacket->SetLightDirection(pRenderer->GetLightDirection().AsBasisVector3(0));
    pPacket->SetAlpha(pContext->GetAlphaBlend());
    // Truncated; a coefficient outside [0, 1] is held to the byte's range.
    TFLOAT fShade = pContext->GetShadeCoeff() * 255.0f;
    // A coefficient of 0.5 gives 127.5 and is stored as 127.
    fShade = fShade > 0.0f ? (fShade < 255.0f ? fShade : 255.0f) : 0.0f;
    pPacket->SetShadeCoeff(TUINT8(fShade));
  }
  // These are static and set even when no packet was made, so they hold the matrices of the last
  // mesh to get this far.
  ASkinShaderHAL::sm_oWorldViewMatrix = pContext->GetWorldViewMatrix();
  ASkinShaderHAL::sm_oViewModelMatrix = pContext->GetViewModelMatrix();
  return TTRUE;
}
