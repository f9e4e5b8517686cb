/*
 * Supplies the effect service used until an effects manager is set. Lookups find nothing, creation
 * gives null and commands do nothing, while the two functions that return references hand out
 * members of the silent service itself. Callers can thus run their usual sequence, provided they
 * accept a null effect or fade.
 */
#include "Services/AEffectService.h"

using namespace Vorlen;

AEffectService* AEffectService::ms_pService = TNULL;

namespace services {

class ASilentEffects : public AEffectService
{
public:
  void LoadParticleLibrary(const char*) override {}
  void DestroyParticleLibrary() override {}
  // -1 is the id for no type; passing it on to CreateEffect gives null, so a lookup followed by a
  // creation ends quietly.
  TINT32 FindEffectType(const char*) const override { return -1; }
  AParticleEffect* CreateEffect(TINT32, const TVector4&, const TVector4&) override { return TNULL; }
  void DestroyEffect(AParticleEffect*) override {}
  // No effect is ever made here: a matrix to write into all the same.
  TMatrix44& GetEffectMatrix(AParticleEffect*) override { return m_oScratch; }
  void SetEffectEndCallback(AParticleEffect*, t_EffectEnded, void*) override {}
  void AttachEffect(AParticleEffect*, AModelInstance*, TINT32, TINT32, TINT32) override {}
  void ReleaseEffectMaterials(AParticleEffect*) override {}
  // Neither the plane pointer nor the count is written, so both are meaningful only after a true
  // result.
  TBOOL GetEffectCullPlanes(const TPlane*&, TINT32&) const override { return TFALSE; }
  void LoadEffectLocators(const char*) override {}
  void UpdateEffects(TFLOAT) override {}
  void CreateSplash(const TVector4&, const TVector4&, TFLOAT, TINT32) override {}
  TBOOL HasAniEffects() const override { return TFALSE; }
  // False even for a count of 0, since there are no animated effects to make room in.
  TBOOL CanCreateAniEffects(TINT32) const override { return TFALSE; }
  void RemoveAniEffectsOfUnit(AUnit*) override {}
  void ScheduleUnitRemoval(AUnit*, TFLOAT, TFLOAT) override {}
  void FlyPickupToScreen(AUnit*, AUnit*, const TVector2&) override {}
  void FlyTakeOutToReceiver(AUnit*, AUnit*, const TakeOutFlight&) override {}
  AFade* StartScreenFade(TUINT32, TUINT32, TFLOAT) override { return TNULL; }
  // No fade is ever made here: an emitter that nothing throws.
  TGenericEmitter& GetFadeOverEmitter(AFade*) override { return m_oNoFade; }
  void RumbleMainPad(TFLOAT, TFLOAT) override {}

private:
  // One matrix for every caller: it starts as identity but keeps whatever was last written, so its
  // contents mean nothing.
  TMatrix44 m_oScratch = TMatrix44::IDENTITY;
  TGenericEmitter m_oNoFade{this};
};

}  // namespace services

AEffectService::~AEffectService()
{
  // Guards against an old service, destroyed after Set installed another, switching the new one
  // off.
  if (ms_pService == this) ms_pService = TNULL;
}

AEffectService& AEffectService::Silent()
{
  static services::ASilentEffects s_oSilent;
  return s_oSilent;
}
