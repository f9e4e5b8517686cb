/*
 * Turns a splash type into a named particle effect, which the particle-effect manager creates and
 * this code then scales.
 */
#include "FX/ASplashManager.h"

#include "FX/AParticleEffectManager.h"

using namespace Vorlen;

namespace {

// Indexed by SplashType, so both must keep the same order.
const char* const s_aszSplashManagerEffects[ASplashManager::NUM_SPLASH_TYPES] = {"splash_milk", "splash_water"};

}  // namespace

const char* ASplashManager::GetEffectName(TINT32 a_iType)
{
  return a_iType >= 0 && a_iType < NUM_SPLASH_TYPES ? s_aszSplashManagerEffects[a_iType] : TNULL;
}

AParticleEffect* ASplashManager::CreateSplash(const TVector4& a_rPosition, const TVector4& a_rDirection, TFLOAT a_fSize, TINT32 a_iType)
{
  AParticleEffectManager* pEffects = AParticleEffectManager::GetSingleton();
  const char* szEffect = GetEffectName(a_iType);
  if (!pEffects || !szEffect) return TNULL;
  AParticleEffect* pEffect = pEffects->CreateEffect(pEffects->FindEffectType(szEffect), a_rPosition, a_rDirection);
  // A size of 0 or less leaves the effect at its own scale.
  if (pEffect && a_fSize > 0.0f) pEffect->GetModelInstance()->GetMatrix().Scale(a_fSize);
  return pEffect;
}
