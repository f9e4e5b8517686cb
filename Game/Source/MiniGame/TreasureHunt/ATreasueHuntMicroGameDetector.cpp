// The detector's feedback: beeps, rings over the ground, rumble, the dig
// prompt and the clods of earth a dig throws up.
#include "MiniGame/TreasureHunt/ATreasueHuntMicroGame.h"

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Helpers/APickupDrops.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Services/AEffectService.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;
namespace HuntDetectorRules = ATreasureHuntRules;

namespace {

// StartRing picks from this list by index: 0 for a plain signal, 1 close to a leak, 2 close to a
// treasure. The order must stay in step with the values it gives iKind.
constexpr const char* kDetectorRingTypes[3] = {"pulsegreen", "pulseblue", "pulsered"};
constexpr TINT32 kDetectorDigPrompt = 198;
// Clamped texture addressing.
constexpr TUINT32 kDetectorRingAddressing = 2;
// The clod rises while more than 3 seconds remain, rests, and sinks from half a second before the
// end.
constexpr TFLOAT kClodLifetime = 3.5f;
// Used both as units per second of movement and as opacity lost per second. The rise of half a
// second thus covers 0.16 units, and a full fade takes about 3.1 seconds.
constexpr TFLOAT kClodSpeed = 0.32f;

// The scale is applied to a fresh copy of the unscaled base on each call, so successive ring sizes
// replace each other instead of multiplying up.
void DetectorScaled(TMatrix44& a_rOut, const TMatrix44& a_rBase, TFLOAT a_fScale)
{
  a_rOut = a_rBase;
  a_rOut.Scale(a_fScale);
}

}  // namespace

// The output is written only on success. A missing player, a player that is not an animated unit,
// a missing model or a missing bone gives false and leaves it untouched.
TBOOL ATreasueHuntMicroGame::GetDetectorHead(TVector4& a_rOut) const
{
  AUnit* pPlayer = GetPlayer();
  if (!pPlayer || !pPlayer->IsA(&TGetClass(AAnimatedUnit))) return TFALSE;
  AUnit* pDetector = static_cast<AAnimatedUnit*>(pPlayer)->GetAttachedUnit(TPString8("cb_rlocator"), -1);
  AModelInstance* pModel = AMiniGamePlayerUnit::ModelOf(pDetector);
  const TINT32 iBone = pModel ? pModel->FindBoneID(TPString8("sensor")) : -1;
  if (iBone < 0) return TFALSE;
  TMatrix44 mBone;
  pModel->GetBoneWorldMatrix(iBone, mBone);
  a_rOut = mBone.GetTranslation();
  a_rOut.w = 1.0f;
  return TTRUE;
}

// StepBeep needs this for its feedback: while the detector is hidden the beat goes on, but no cue,
// rumble or new ring request comes from it.
TBOOL ATreasueHuntMicroGame::IsDetectorVisible() const
{
  AUnit* pPlayer = GetPlayer();
  AUnit* pDetector =
      pPlayer && pPlayer->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pPlayer)->GetAttachedUnit(TPString8("cb_rlocator"), -1) : TNULL;
  return AMiniGamePlayerUnit::IsVisible(pDetector);
}

void ATreasueHuntMicroGame::StepBeep(TFLOAT a_fDeltaTime, TFLOAT a_fStrength, TFLOAT a_fDistance, TBOOL a_bLeak)
{
  // The free-slot test is taken before UpdateRings runs, so a slot released in this step can only
  // serve a ring from the next step on.
  const HuntDetectorRules::BeepResult oBeep =
      HuntDetectorRules::StepBeep(m_oBeep, a_fDeltaTime, a_fStrength, a_fDistance, a_bLeak, IsDetectorVisible(), m_oRingPool.HasFree());
  // Existing rings age before a new one starts, so a new ring is shown at its starting size and
  // does not lose lifetime in its first step.
  UpdateRings(oBeep.fRingAmount);
  if (oBeep.bPlayCue)
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) m_iBeepCue = pSound->PlayCueEx(BEEP_CUE, oBeep.fVolume, TFALSE, 0.0f, -1);
  if (oBeep.bRumble) AEffectService::Get().RumbleMainPad(oBeep.fRumbleStrength, 0.5f);
  // The ring gets the cadence distance, not the measured one, so within close range its size and
  // speed stay constant.
  if (oBeep.bStartRing) StartRing(m_vHead, oBeep.fCadenceDistance, a_bLeak);
}

// The beep rules have already cleared their ring request when this runs. If no ground is found or
// the effect cannot be created, that ring is dropped, and the next one waits for another heard
// beep.
void ATreasueHuntMicroGame::StartRing(const TVector4& a_rHead, TFLOAT a_fDistance, TBOOL a_bLeak)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  TVector4 vGround, vNormal;
  TINT32 iAlpha = 0;
  TVector3 vAngles;
  if (!pTerrain || !pTerrain->FindGroundPlacement(a_rHead, -0.4f, vGround, iAlpha, vAngles, vNormal, 2.0f, 10.0f)) return;
  // The prompt is cleared for each ring and set again only close to a treasure, so it changes at
  // the pace of the rings. A failed ground search returns earlier and leaves it as it was.
  ShowPrompt(TNULL, TFALSE);
  TINT32 iKind = 0;
  if (a_fDistance < HuntDetectorRules::SIGNAL_RANGE)
  {
    if (a_bLeak && a_fDistance <= HuntDetectorRules::CLOSE_LEAK)
      iKind = 1;
    else if (!a_bLeak && a_fDistance <= HuntDetectorRules::CLOSE_TREASURE)
    {
      iKind = 2;
      ShowPrompt(ALocaleManager::FindString(kDetectorDigPrompt), TTRUE);
    }
  }
  AEffectService& rEffects = AEffectService::Get();
  Ring* pRing;
  if (m_oRingPool.HasFree())
  {
    // The effect is created before a slot is taken, so a failure here leaves the pool unchanged.
    AParticleEffect* pEffect = rEffects.CreateEffect(m_aiRingTypes[iKind], TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, -1.0f, 0.0f, 0.0f));
    if (!pEffect) return;
    // The ring's texture is drawn once across the ground, not tiled.
    rEffects.SetEffectTextureAddressing(pEffect, kDetectorRingAddressing);
    TBOOL bReused;
    pRing = &m_aRings[m_oRingPool.Acquire(bReused)];
    pRing->pEffect = pEffect;
  }
  else
  {
    TBOOL bReused;
    // The effect already held by this slot is kept, with its ring type; only its timing, size and
    // placement start again.
    pRing = &m_aRings[m_oRingPool.Acquire(bReused)];
  }
  pRing->fScale = 0.001f;
  pRing->fLifetime = HuntDetectorRules::RingLifetime(a_fDistance);
  pRing->fGrowth = HuntDetectorRules::RingGrowth(a_fDistance);
  pRing->mBase.Identity();
  pRing->mBase.Rotate(-vNormal.x, vNormal.y, vNormal.z);
  pRing->mBase.SetTranslation(TVector4(vGround.x, vGround.y, vGround.z, 1.0f));
  if (pRing->pEffect) DetectorScaled(rEffects.GetEffectMatrix(pRing->pEffect), pRing->mBase, pRing->fScale);
}

// The amount is not plain time: the beep rules enlarge it with signal strength, so strong signals
// make rings both spread and expire faster.
void ATreasueHuntMicroGame::UpdateRings(TFLOAT a_fAmount)
{
  AEffectService& rEffects = AEffectService::Get();
  // Walking from the end keeps the indices still to be visited valid when ReleaseAt takes an entry
  // out of the active list.
  for (TINT32 i = m_oRingPool.GetNumActive() - 1; i >= 0; i--)
  {
    Ring& rRing = m_aRings[m_oRingPool.GetActive(i)];
    rRing.fLifetime -= a_fAmount;
    if (rRing.fLifetime >= 0.0f)
    {
      rRing.fScale += a_fAmount * rRing.fGrowth;
      if (rRing.pEffect) DetectorScaled(rEffects.GetEffectMatrix(rRing.pEffect), rRing.mBase, rRing.fScale);
      continue;
    }
    // The effect goes with the ring, so a released slot holds none and StartRing can store a new
    // one without losing an old one.
    if (rRing.pEffect) rEffects.DestroyEffect(rRing.pEffect);
    rRing.pEffect = TNULL;
    m_oRingPool.ReleaseAt(i);
  }
}

void ATreasueHuntMicroGame::ReleaseRings()
{
  AEffectService& rEffects = AEffectService::Get();
  // This covers the whole array and not just the active entries; clearing the pointers lets it run
  // again without destroying an effect twice.
  for (Ring& rRing : m_aRings)
  {
    if (rRing.pEffect) rEffects.DestroyEffect(rRing.pEffect);
    rRing.pEffect = TNULL;
  }
  m_oRingPool.Reset();
}

// Must run before the first ring or clod, since StartRing and SpawnClod use the effect types
// looked up here. Models that already exist are kept, so a repeated call only hides them and
// empties the pool.
void ATreasueHuntMicroGame::BuildClods()
{
  AEffectService& rEffects = AEffectService::Get();
  for (TINT32 i = 0; i < 3; i++) m_aiRingTypes[i] = rEffects.FindEffectType(kDetectorRingTypes[i]);
  m_iDustType = rEffects.FindEffectType("dustpuff");
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  for (Clod& rClod : m_aClods)
  {
    if (!rClod.pModel && pRepos) rClod.pModel = pRepos->InstantiateNewModel(TPString8("data\\models\\smallround_sod"), TNULL);
    if (rClod.pModel) rClod.pModel->SetVisible(TFALSE);
  }
  m_oClodPool.Reset();
}

// Y grows downwards: the sweep starts 0.5 above the head and looks up to 5 units down. Without
// ground in that range neither dust nor clod appears.
void ATreasueHuntMicroGame::SpawnClod(const TVector4& a_rHead, TBOOL a_bMoney)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const TVector4 vStart(a_rHead.x, a_rHead.y - 0.5f, a_rHead.z, 1.0f);
  TFLOAT fDistance = 5.0f, fGap = 0.0f, fPlane = 0.0f;
  TVector4 vNormal;
  if (!pTerrain || !pTerrain->CollideSweptSphere(vStart, 0.25f, TVector4(0.0f, 1.0f, 0.0f, 0.0f), fDistance, vNormal, 0.0f, fGap, fPlane, 0xFFFFFFFFu))
    return;
  // The sweep distance is that of the sphere's centre, which stops 0.25 above flat ground. Adding
  // 0.4 puts the clod 0.15 below the surface, from where UpdateClods raises it by 0.16.
  const TVector4 vPosition(vStart.x, vStart.y + fDistance + 0.4f, vStart.z, 1.0f);
  AEffectService::Get().CreateEffect(m_iDustType, TVector4(vPosition.x, vPosition.y - 0.18f, vPosition.z, 1.0f), TVector4(0.0f, -1.0f, 0.0f, 0.0f));
  TBOOL bReused;
  Clod& rClod = m_aClods[m_oClodPool.Acquire(bReused)];
  rClod.fOpacity = 1.0f;
  rClod.vPosition = vPosition;
  rClod.fLifetime = kClodLifetime;
  // A clod without a model still holds its slot and ages normally; only the drawing is skipped.
  if (!rClod.pModel) return;
  rClod.pModel->SetOpacity(1.0f);
  TMatrix44 mFacing;
  mFacing.Identity();
  mFacing.RotateX(TMath::PI * 0.5f);
  TVector4 vFacing;
  // The ground normal is given a quarter turn about X to get the facing, so the clod tilts with
  // the slope.
  TMatrix44::RotateVector(vFacing, mFacing, vNormal);
  rClod.pModel->SetPosition(vPosition);
  rClod.pModel->SetDirection(vFacing);
  TMatrix44 mLocal;
  // The matrix is read back after position and direction are set, so the scale is added to the
  // finished placement.
  rClod.pModel->GetLocalMatrix(mLocal);
  mLocal.Scale(a_bMoney ? 4.0f : 1.0f);
  rClod.pModel->SetTransform(mLocal);
  rClod.pModel->SetVisible(TTRUE);
}

void ATreasueHuntMicroGame::UpdateClods(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = m_oClodPool.GetNumActive() - 1; i >= 0; i--)
  {
    Clod& rClod = m_aClods[m_oClodPool.GetActive(i)];
    rClod.fLifetime -= a_fDeltaTime;
    const TFLOAT fStep = kClodSpeed * a_fDeltaTime;
    if (rClod.fLifetime > 3.0f) rClod.vPosition.y -= fStep;
    if (rClod.fLifetime < 0.5f) rClod.vPosition.y += fStep;
    // The end of the lifetime starts the fade and does not free the slot. The clod goes on sinking
    // meanwhile, because the test for less than 0.5 still holds.
    if (rClod.fLifetime < 0.0f)
    {
      // The slot is freed in the update after opacity has dropped below zero, so the model has
      // already been set fully transparent when it is hidden.
      if (rClod.fOpacity < 0.0f)
      {
        if (rClod.pModel) rClod.pModel->SetVisible(TFALSE);
        m_oClodPool.ReleaseAt(i);
        continue;
      }
      rClod.fOpacity -= fStep;
      if (rClod.pModel) rClod.pModel->SetOpacity(rClod.fOpacity > 0.0f ? rClod.fOpacity : 0.0f);
    }
    if (rClod.pModel) rClod.pModel->SetPosition(rClod.vPosition);
  }
}

// The cleared pointers make a later BuildClods create new models, and the clod code skips drawing
// until then.
void ATreasueHuntMicroGame::ReleaseClods()
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  for (Clod& rClod : m_aClods)
  {
    if (rClod.pModel && pRepos) pRepos->DestroyModelInstance(rClod.pModel);
    rClod.pModel = TNULL;
  }
  m_oClodPool.Reset();
}

void ATreasueHuntMicroGame::ThrowItem(const char* a_szType, const TVector4& a_rFrom)
{
  SpawnPickup(TPString8(a_szType), a_rFrom);
}
