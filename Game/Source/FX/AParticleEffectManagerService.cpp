#include "FX/AParticleEffectManager.h"

#include "FX/AAniEffectManager.h"
#include "FX/AMilkParticleManager.h"
#include "FX/AParticleEffectLocatorManager.h"
#include "FX/AParticleLibrary.h"
#include "FX/ARotateAniEffect.h"
#include "FX/ASplashManager.h"
#include "FX/ATrackBoneAniEffect.h"
#include "GUI/AFade.h"
#include "GUI/AFadeManager.h"
#include "Input/AInputHandler.h"
#include "Render/AFXMaterial.h"
#include "Render/TTexture.h"

using namespace Vorlen;

// The effects service: what is not the particles' own goes to its owner,
// when there is one.

void AParticleEffectManager::SetEffectTextureAddressing(AParticleEffect* a_pEffect, TUINT32 a_uiMode)
{
  if (!a_pEffect || a_uiMode > ADDRESSINGMODE_BORDER) return;
  const ADDRESSINGMODE eMode = ADDRESSINGMODE(a_uiMode);
  const TINT32 iMaterial = a_pEffect->GetEffectType().iMaterial;
  const AParticleLibrary::Material* pMaterial = g_pParticleLibrary ? g_pParticleLibrary->GetMaterial(iMaterial) : TNULL;
  if (pMaterial && pMaterial->pTexture) pMaterial->pTexture->SetAddressing(eMode);
  AFXMaterial* pFX = iMaterial >= 0 && iMaterial < AParticleLibrary::MAX_MATERIALS ? m_apMaterials[iMaterial] : TNULL;
  for (TUINT32 i = 0; pFX && i < AFXMaterial::MAX_TEXTURES; i++)
    if (TTexture* pTexture = pFX->GetTexture(i)) pTexture->SetAddressing(eMode);
}

TBOOL AParticleEffectManager::GetEffectCullPlanes(const TPlane*& a_rpPlanes, TINT32& a_riCount) const
{
  if (!g_pParticleLibrary) return TFALSE;
  a_rpPlanes = g_pParticleLibrary->GetCullPlanes();
  a_riCount = g_pParticleLibrary->GetNumCullPlanes();
  return TTRUE;
}

void AParticleEffectManager::LoadEffectLocators(const char* a_szName)
{
  if (AParticleEffectLocatorManager* pLocators = AParticleEffectLocatorManager::GetSingleton()) pLocators->LoadLocators(a_szName);
}

void AParticleEffectManager::ClearLocatorList()
{
  if (AParticleEffectLocatorManager* pLocators = AParticleEffectLocatorManager::GetSingleton()) pLocators->ClearLocators();
}

void AParticleEffectManager::CreateSplash(const TVector4& a_rPosition, const TVector4& a_rDirection, TFLOAT a_fSize, TINT32 a_iType)
{
  if (ASplashManager* pSplashes = ASplashManager::GetSingleton()) pSplashes->CreateSplash(a_rPosition, a_rDirection, a_fSize, a_iType);
}

TBOOL AParticleEffectManager::HasAniEffects() const
{
  return AAniEffectManager::IsSingletonCreated();
}

TBOOL AParticleEffectManager::CanCreateAniEffects(TINT32 a_iCount) const
{
  // Room may be made by freeing released effects.
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  return pEffects && pEffects->CanCreateEffects(a_iCount);
}

void AParticleEffectManager::RemoveAniEffectsOfUnit(AUnit* a_pUnit)
{
  if (AAniEffectManager* pEffects = AAniEffectManager::GetSingleton()) pEffects->RemoveEffectsOfUnit(a_pUnit);
}

void AParticleEffectManager::ScheduleUnitRemoval(AUnit* a_pUnit, TFLOAT a_fWait, TFLOAT a_fFade)
{
  if (AAniEffectManager* pEffects = AAniEffectManager::GetSingleton()) pEffects->ScheduleRemoval(a_pUnit, a_fWait, a_fFade);
}

void AParticleEffectManager::SpinUnit(AUnit* a_pUnit, const TVector4& a_rAngularVelocity)
{
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  ARotateAniEffect* pRotate = pEffects ? pEffects->CreateEffect<ARotateAniEffect>() : TNULL;
  if (!pRotate) return;
  pRotate->SetUnit(a_pUnit);
  pRotate->SetAngularVelocity(a_rAngularVelocity);
}

void AParticleEffectManager::FlyPickupToScreen(AUnit* a_pUnit, AUnit* a_pReceiver, const TVector2& a_rTarget)
{
  if (AAniEffectManager* pEffects = AAniEffectManager::GetSingleton()) pEffects->FlyPickupToScreen(a_pUnit, a_pReceiver, a_rTarget);
}

void AParticleEffectManager::FlyTakeOutToReceiver(AUnit* a_pUnit, AUnit* a_pReceiver, const TakeOutFlight& a_rFlight)
{
  if (AAniEffectManager* pEffects = AAniEffectManager::GetSingleton()) pEffects->FlyTakeOutToReceiver(a_pUnit, a_pReceiver, a_rFlight);
}

AFade* AParticleEffectManager::StartScreenFade(TUINT32 a_uiFrom, TUINT32 a_uiTo, TFLOAT a_fSeconds)
{
  AFadeManager* pFades = AFadeManager::GetSingleton();
  return pFades ? pFades->StartFade(a_uiFrom, a_uiTo, a_fSeconds) : TNULL;
}

TGenericEmitter& AParticleEffectManager::GetFadeOverEmitter(AFade* a_pFade)
{
  return a_pFade->GetFadeOverEmitter();
}

void AParticleEffectManager::RumbleMainPad(TFLOAT a_fStrength, TFLOAT a_fDuration)
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  if (!pInput) return;
  const AInputHandler::RumbleParams oParams = {a_fStrength, 0.0f, 0.0f, a_fDuration, 0.0f, 1.0f, 1.0f, 1};
  pInput->SetRumble(pInput->GetMainController(), oParams);
}

void AParticleEffectManager::FlyItemToBone(AUnit* a_pUnit, AUnit* a_pReceiver, const TPString8& a_rBone, TFLOAT a_fSpeed, TFLOAT a_fValue)
{
  if (AAniEffectManager* pEffects = AAniEffectManager::GetSingleton()) pEffects->FlyItemToBone(a_pUnit, a_pReceiver, a_rBone, a_fSpeed, a_fValue);
}

TBOOL AParticleEffectManager::HasMilkParticles() const
{
  return AMilkParticleManager::IsSingletonCreated();
}

namespace {

// The held effect of that number while the animated effects have it.
AAniEffect* ParticleEffectsHeldEffect(AEffectService::AniEffectHandle a_uiEffect)
{
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  return pEffects ? pEffects->FindEffect(a_uiEffect) : TNULL;
}

}  // namespace

AEffectService::AniEffectHandle AParticleEffectManager::CreateTrackBoneEffect(AUnit* a_pTracked, const TrackBone& a_rTrack)
{
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  if (!pEffects || !pEffects->CanCreateEffects(1)) return 0;
  ATrackBoneAniEffect* pEffect = pEffects->CreateTrackBoneEffect();
  if (!pEffect) return 0;
  pEffect->SetTrackedUnit(a_pTracked);
  pEffect->SetMaxSpeed(a_rTrack.fMaxSpeed);
  pEffect->SetAcceleration(a_rTrack.fAcceleration);
  pEffect->SetArrivalDistance(a_rTrack.fArrivalDistance);
  pEffect->SetFadeDistance(a_rTrack.fFadeDistance);
  pEffect->SetActive(TFALSE);
  return pEffect->GetHandle();
}

void AParticleEffectManager::SetTrackBoneTarget(AniEffectHandle a_uiEffect, AUnit* a_pTarget, const char* a_szBone)
{
  AAniEffect* pEffect = ParticleEffectsHeldEffect(a_uiEffect);
  if (!pEffect || !pEffect->IsA(&TGetClass(ATrackBoneAniEffect))) return;
  ATrackBoneAniEffect* pTrack = static_cast<ATrackBoneAniEffect*>(pEffect);
  pTrack->SetTargetUnit(a_pTarget);
  if (a_szBone) pTrack->SetTargetBone(TPString8(a_szBone));
}

void AParticleEffectManager::SetAniEffectActive(AniEffectHandle a_uiEffect, TBOOL a_bActive)
{
  if (AAniEffect* pEffect = ParticleEffectsHeldEffect(a_uiEffect)) pEffect->SetActive(a_bActive);
}

TBOOL AParticleEffectManager::IsAniEffectActive(AniEffectHandle a_uiEffect) const
{
  const AAniEffect* pEffect = ParticleEffectsHeldEffect(a_uiEffect);
  return pEffect && pEffect->IsActive();
}

void AParticleEffectManager::ReleaseAniEffect(AniEffectHandle a_uiEffect)
{
  AAniEffectManager* pEffects = AAniEffectManager::GetSingleton();
  AAniEffect* pEffect = ParticleEffectsHeldEffect(a_uiEffect);
  if (!pEffect) return;
  pEffects->RemoveEffect(pEffect);
  pEffects->ReleaseEffect(pEffect);
}

TBOOL AParticleEffectManager::GetMilkParticleData(MilkParticleData& a_rOut) const
{
  AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton();
  if (!pMilk) return TFALSE;
  pMilk->GetParticleData(a_rOut.fEmissionRate, a_rOut.fSpeedVariance, a_rOut.fSideSpread, a_rOut.fVerticalSpread);
  return TTRUE;
}

TINT32 AParticleEffectManager::SpawnMilkParticle(const TVector4& a_rPosition, const TVector4& a_rVelocity)
{
  AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton();
  return pMilk ? pMilk->SpawnParticle(a_rPosition, a_rVelocity) : -1;
}

void AParticleEffectManager::AdvanceMilkParticle(TINT32 a_iIndex, TFLOAT a_fSeconds)
{
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->AdvanceParticle(a_iIndex, a_fSeconds);
}

TBOOL AParticleEffectManager::GetMilkParticlePosition(TINT32 a_iIndex, TVector4& a_rOut) const
{
  AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton();
  return pMilk && pMilk->GetParticlePosition(a_iIndex, a_rOut);
}

void AParticleEffectManager::ReleaseMilkParticles(TINT32 a_iCount, const TINT32* a_piIndices)
{
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->ReleaseParticles(a_iCount, a_piIndices);
}
