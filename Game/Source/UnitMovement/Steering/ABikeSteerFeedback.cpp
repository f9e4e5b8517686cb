// The bike steer's feedback: sounds, rumble, wheel effects, skid marks,
// lights and reactions to what the bike touches.
#include <algorithm>
#include <cmath>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Helpers/AGameTimeManager.h"
#include "Physics/ACollisionObjectUnit.h"
#include "Physics/AVehicleSkidManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Render/TSkeletonInstance.h"
#include "Services/AEffectService.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionManager.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kWalkingSpeed = 0.5555556f;
constexpr TFLOAT kSkidSpacingSq = 0.09f;
// In radians, about 5 degrees. UpdateSounds multiplies by its reciprocal, 11.45916, so the two
// have to change together.
constexpr TFLOAT kSkidFadeAngle = 0.08726646f;
constexpr TFLOAT kContactStrength = 10.0f;
constexpr TFLOAT kBushStrength = 15.0f;
constexpr TUINT32 kBushFlag = 0x100;
// Surface kinds under the wheels.
constexpr TINT32 kSurfaceGrass = 0;
constexpr TINT32 kSurfaceDirt = 1;
constexpr TINT32 kSurfaceRock = 3;
constexpr TINT32 kSurfaceSand = 6;
constexpr TINT32 kSurfaceMud = 7;
constexpr TINT32 kSurfaceDust = 8;

const TVector4 kBikeSteerFeedbackDown(0.0f, -1.0f, 0.0f, 1.0f);

}  // namespace

// A handle of -1 means no cue. A stored handle can outlive its cue, so the service has to be asked
// as well.
TBOOL ABikeSteer::IsCuePlaying(TINT32 a_iHandle) const
{
  return a_iHandle != -1 && ASoundService::Get().IsCueUsed(a_iHandle);
}

// Without the check on pUnit, a steer that has no unit would match a null result from
// GetPlayerUnit.
TBOOL ABikeSteer::IsFirstPlayersBike()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pUnit = GetUnit();
  return pPlayers && pUnit && pPlayers->GetPlayerUnit(0) == pUnit;
}

void ABikeSteer::Rumble()
{
  if (IsFirstPlayersBike()) AEffectService::Get().RumbleMainPad(0.8f, 0.4f);
}

// The early return also skips the rumble, so a contact that lasts gives one shake per cue instead
// of one per update. UpdateSounds can call this twice in a pass, and the second call then finds
// the cue from the first.
void ABikeSteer::PlayContactCue()
{
  if (IsCuePlaying(m_iContactCue)) return;
  m_iContactCue = ASoundService::Get().PlayCueAtUnit(CUE_CONTACT, GetUnit());
  Rumble();
}

void ABikeSteer::PlayImpactCue()
{
  if (IsCuePlaying(m_iImpactCue)) return;
  m_iImpactCue = ASoundService::Get().PlayCueAtUnit(CUE_IMPACT, GetUnit());
  Rumble();
}

void ABikeSteer::PlayCrashFeedback()
{
  m_iNumCrashFeedbacks++;
  PlayImpactCue();
}

// Sounds

void ABikeSteer::UpdateSounds()
{
  ASoundService* pSound = &ASoundService::Get();
  AUnit* pUnit = GetUnit();
  APhysicsWheel& rFront = m_pBike->GetWheel(0);
  APhysicsWheel& rRear = m_pBike->GetWheel(1);

  pSound->SetCuePositionToUnit(m_iRollCue, pUnit);
  if (m_pBike->GetGear() != APhysicsEngine2::GEAR_NEUTRAL && m_pBike->GetNumWheelsOnGround() > 0)
  {
    // Pitch runs from 0.2 at standstill to 1.5 at the boost top speed, with 0.85 at half of it;
    // the absolute value makes reversing sound the same.
    const TFLOAT fPitch = TMath::Abs(GetSpeed()) / m_pBike->GetBikeSetup().m_fBoostTopSpeed * 1.3f + 0.2f;
    if (!IsCuePlaying(m_iRollCue)) m_iRollCue = pSound->PlayCueAtUnit(CUE_ROLL, pUnit);
    pSound->SetCueFrequency(m_iRollCue, fPitch);
    // The front wheel alone sets the volume. Kind 0 mutes the loop without stopping it, kinds 2 to
    // 5 halve it, and the rest play it in full.
    const TINT32 iSurface = rFront.GetSurfaceKind();
    TFLOAT fVolume = 1.0f;
    if (iSurface == 0)
      fVolume = 0.0f;
    else if (iSurface >= 2 && iSurface <= 5)
      fVolume = 0.5f;
    pSound->SetCueVolume(m_iRollCue, fVolume);
  }
  else
    pSound->StopCue(m_iRollCue);

  pSound->SetCuePositionToUnit(m_iSkidCue, pUnit);
  if (m_bSkidding && rRear.IsOnGround())
  {
    if (!IsCuePlaying(m_iSkidCue)) m_iSkidCue = pSound->PlayCueAtUnit(CUE_SKID, pUnit);
    if (IsCuePlaying(m_iSkidCue))
    {
      const TFLOAT fDrift = TMath::Abs(rRear.GetDriftAngle());
      // Below kSkidFadeAngle the volume grows in line with the drift, so 0.0436 gives about 0.5.
      // It reaches 1 at the limit, which avoids a jump there.
      pSound->SetCueVolume(m_iSkidCue, fDrift < kSkidFadeAngle ? fDrift * 11.45916f : 1.0f);
      pSound->SetCueFrequency(m_iSkidCue, 0.8f);
    }
  }
  else
    pSound->StopCue(m_iSkidCue);

  // The hard knocks of the step, and the contacts.
  const APhysicsBottomOut& rImpact = m_pBike->GetBottomOut();
  if (rImpact.m_iCount >= 1)
  {
    const TFLOAT fThreshold = (m_pBike->IsWheelie() || m_pBike->IsStoppie()) ? 50.0f : 25.0f;
    if (rImpact.m_vImpulse.Magnitude() > fThreshold) PlayImpactCue();
  }
  // The pushes are summed as vectors before they are measured: two contacts of 8 in the same
  // direction make 16 and pass the limit of 10, while two opposed ones cancel. Kind 0 is kept
  // apart because its limit is 400.
  TVector4 vGround(0.0f, 0.0f, 0.0f, 0.0f), vOther(0.0f, 0.0f, 0.0f, 0.0f);
  for (TINT32 i = 0; i < m_pBike->GetNumContacts(); i++)
  {
    const APhysicsVehicle::Contact* pContact = m_pBike->GetContact(i);
    const TVector4 vPush = pContact->vNormal * pContact->fMagnitude;
    if (pContact->iSurfaceKind == 0)
      vGround += vPush;
    else
      vOther += vPush;
  }
  if (vGround.Magnitude() > 400.0f) PlayContactCue();
  if (vOther.Magnitude() > 10.0f) PlayContactCue();

  // Tested against -1 and not with IsCuePlaying, so the voice is not repeated after it ends while
  // the rider state stays 2. It can play again only once the handle is back at -1.
  if (m_iRiderState == 2 && m_iTrickVoiceCue == -1)
  {
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    const TBOOL bFemale = pProfiles && pProfiles->GetMainGender() == 1;
    m_iTrickVoiceCue = pSound->PlayCueAtUnit(bFemale ? CUE_TRICK_FEMALE : CUE_TRICK, pUnit);
  }
}

// The sound comes from the steer's position and the effects from the given point. No cue handle is
// kept, so calls close together can overlap.
void ABikeSteer::PlayWaterSplash(const TVector4& a_rPoint)
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const TBOOL bFemale = pProfiles && pProfiles->GetMainGender() == 1;
  ASoundService::Get().PlayCueAtPosition(bFemale ? CUE_SPLASH_FEMALE : CUE_SPLASH, GetPositionRef());
  AEffectService& rEffects = AEffectService::Get();
  rEffects.CreateEffect(m_aiEffectType[EFFECT_WATERSPLASH_A], a_rPoint, kBikeSteerFeedbackDown);
  rEffects.CreateEffect(m_aiEffectType[EFFECT_WATERSPLASH_B], a_rPoint, kBikeSteerFeedbackDown);
  rEffects.CreateEffect(m_aiEffectType[EFFECT_WATERRIPPLE], a_rPoint, kBikeSteerFeedbackDown);
  rEffects.CreateSplash(a_rPoint, kBikeSteerFeedbackDown, 1.0f, 1);
  if (!m_pBike->IsCrashed()) Rumble();
}

// Wheel effects, skid marks and lights

void ABikeSteer::UpdateEffects(TFLOAT a_fDeltaTime)
{
  // A crash freezes everything below: cooldowns stop counting, surfaces and skid strips keep their
  // last state, and the lights are neither made nor released here.
  if (m_pBike->IsCrashed()) return;
  for (TFLOAT& rfCooldown : m_afEffectCooldown) rfCooldown = TMath::Max(rfCooldown - a_fDeltaTime, 0.0f);

  const ARigidBody& rBody = m_pBike->GetRigidBody();
  AEffectService* pEffects = &AEffectService::Get();
  if (rBody.GetVelocity().Magnitude() > kWalkingSpeed)
  {
    for (TINT32 iWheel = 0; iWheel < 2; iWheel++)
    {
      APhysicsWheel& rWheel = m_pBike->GetWheel(iWheel);
      if (!rWheel.IsOnGround()) continue;
      const TINT32 iSurface = rWheel.GetSurfaceKind();
      // The point is moved 0.2 along negative y and back by one step of travel, which is 0.2 units
      // at speed 10 and a step of 0.02.
      TVector4 vPoint = rWheel.GetContactPoint() + TVector4(0.0f, -0.2f, 0.0f, 0.0f) - rBody.GetVelocity() * a_fDeltaTime;
      vPoint.w = 1.0f;
      if (iSurface == kSurfaceMud)
      {
        // Each wheel has its own slot, the base index plus 0 or 1, so the cooldown bases must lie
        // at least two apart.
        if (m_afEffectCooldown[COOLDOWN_MUD + iWheel] <= 0.0f)
        {
          pEffects->CreateEffect(m_aiEffectType[EFFECT_MUDRIPPLES], vPoint, kBikeSteerFeedbackDown);
          m_afEffectCooldown[COOLDOWN_MUD + iWheel] = 0.1f;
        }
      }
      else if (iSurface == kSurfaceDirt || iSurface == kSurfaceDust)
      {
        if (m_afEffectCooldown[COOLDOWN_DUST + iWheel] <= 0.0f)
        {
          pEffects->CreateEffect(m_aiEffectType[EFFECT_DUSTPUFF], vPoint, kBikeSteerFeedbackDown);
          m_afEffectCooldown[COOLDOWN_DUST + iWheel] = 0.05f;
        }
      }
      else if (iSurface == kSurfaceGrass)
      {
        if (m_afEffectCooldown[COOLDOWN_GRASS + iWheel] <= 0.0f)
        {
          pEffects->CreateEffect(m_aiEffectType[EFFECT_GRASSWALK], vPoint, kBikeSteerFeedbackDown);
          m_afEffectCooldown[COOLDOWN_GRASS + iWheel] = 0.1f;
        }
      }
      // Marks entry into mud, so it needs the surface stored by the previous update. Landing
      // counts too, as a wheel in the air was stored as -1.
      if (iSurface == kSurfaceMud && m_aiLastSurface[iWheel] != kSurfaceMud) pEffects->CreateEffect(m_aiEffectType[EFFECT_MUDSPLASH], vPoint, kBikeSteerFeedbackDown);
    }
  }
  // Runs after the effects, which compare with the old values, and at any speed: a wheel that
  // creeps into mud is recorded and makes no splash when the bike speeds up there.
  for (TINT32 iWheel = 0; iWheel < 2; iWheel++)
  {
    APhysicsWheel& rWheel = m_pBike->GetWheel(iWheel);
    m_aiLastSurface[iWheel] = rWheel.IsOnGround() ? rWheel.GetSurfaceKind() : -1;
  }
  UpdateSkidMarks();
  UpdateLights();
}

void ABikeSteer::UpdateSkidMarks()
{
  AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton();
  if (!pSkids) return;
  for (TINT32 iWheel = 0; iWheel < 2; iWheel++)
  {
    APhysicsWheel& rWheel = m_pBike->GetWheel(iWheel);
    TFLOAT fR = 0.0f, fG = 0.0f, fB = 0.0f, fAlpha = 1.0f;
    TBOOL bMark = TFALSE;
    if (rWheel.IsOnGround())
    {
      const TINT32 iSurface = rWheel.GetSurfaceKind();
      // Dirt and sand are marked by both wheels without sliding. Elsewhere, except on rock and
      // mud, only the rear wheel leaves marks, and only in a slide.
      if (iSurface == kSurfaceDirt || iSurface == kSurfaceSand)
      {
        fR = 0.71f;
        fG = 0.64f;
        fB = 0.39f;
        fAlpha = 0.5f;
        bMark = TTRUE;
      }
      else if (iSurface != kSurfaceRock && iSurface != kSurfaceMud)
        bMark = iWheel == 1 && m_pBike->IsSliding();
    }
    if (!bMark)
    {
      // Zero stands for no strip begun, so the next mark starts afresh instead of bridging the
      // gap.
      m_avSkidLast[iWheel] = TVector4::VEC_ZERO;
      m_afSkidCoord[iWheel] = 0.0f;
      continue;
    }
    const TVector4& rContact = rWheel.GetContactPoint();
    TVector4 vBack = m_avSkidLast[iWheel] - rContact;
    // The last point stays put here, so short steps add up until they exceed 0.3. The test also
    // keeps the length used as a divisor above zero.
    if (vBack.MagnitudeSq() <= kSkidSpacingSq) continue;
    if (!m_avSkidLast[iWheel].IsEqual(TVector4::VEC_ZERO))
      if (AVehicleSkidManager::Segment* pSegment = pSkids->NewSegment())
      {
        const TFLOAT fLength = vBack.Magnitude();
        vBack.Multiply(1.0f / fLength);
        pSegment->m_vPosition = rContact;
        pSegment->m_vUp = rWheel.GetGroundNormal();
        pSegment->m_vForward = vBack;
        pSegment->m_fWidth = m_afSkidWidth[iWheel];
        pSegment->m_fLength = fLength;
        // Full strength comes at a speed of 5; on dirt and sand the cap of 0.5 is reached at 2.5.
        const TFLOAT fIntensity = std::clamp(rWheel.GetPointVelocity().Magnitude() * 0.2f, 0.0f, fAlpha);
        pSegment->m_uiColour = AVehicleSkidManager::PackColour(fR, fG, fB, fIntensity);
        // Stored before it is advanced, so the texture continues where the previous segment ended.
        pSegment->m_fTexOffset = m_afSkidCoord[iWheel];
        m_afSkidCoord[iWheel] = AVehicleSkidManager::AdvanceTexOffset(m_afSkidCoord[iWheel], fLength, m_afSkidWidth[iWheel]);
      }
    m_avSkidLast[iWheel] = rContact;
  }
}

// Takes the pointer by reference and nulls it: a second call does nothing, and UpdateLights sees
// that it may make the light again. The materials go first, while the effect still exists.
void ABikeSteer::ReleaseLight(AParticleEffect*& a_rpLight)
{
  if (!a_rpLight) return;
  AEffectService::Get().ReleaseEffectMaterials(a_rpLight);
  AEffectService::Get().DestroyEffect(a_rpLight);
  a_rpLight = TNULL;
}

void ABikeSteer::ReleaseLights()
{
  ReleaseLight(m_pTailLight);
  ReleaseLight(m_pHeadLight);
}

// The light hangs on a bone of the bike model, which is found through the rider's "body_loc" bone.
// Any missing link gives null, and UpdateLights then tries again on its next pass at night.
AParticleEffect* ABikeSteer::MakeLight(TINT32 a_iEffect, const char* a_szBone)
{
  AUnit* pUnit = GetUnit();
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pUnit || !pObjects || !pUnit->IsA(&TGetClass(AAnimatedUnit))) return TNULL;
  AAnimatableObject* pRider = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject();
  if (!pRider) return TNULL;
  AAnimatableObject* pBikeModel = pObjects->FindAttachedObjectAtBone(pRider, TPString8("body_loc"), 0);
  if (!pBikeModel) return TNULL;
  AModelInstance* pInstance = pBikeModel->GetModelInstance();
  TSkeletonInstance* pSkeleton = pInstance ? pInstance->GetSkeletonInstance() : TNULL;
  if (!pSkeleton) return TNULL;
  const TINT32 iBone = pSkeleton->GetBoneID(a_szBone);
  if (iBone < 0) return TNULL;
  AEffectService& rEffects = AEffectService::Get();
  AParticleEffect* pLight = rEffects.CreateEffect(m_aiEffectType[a_iEffect], TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 1.0f));
  if (!pLight) return TNULL;
  rEffects.GetEffectMatrix(pLight) = TMatrix44::IDENTITY;
  rEffects.AttachEffect(pLight, pInstance, iBone, 1, 0);
  return pLight;
}

void ABikeSteer::UpdateLights()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TBOOL bNight = pTime && pTime->IsItNight();
  // With no time manager it counts as day, so the lights are released.
  if (!bNight || m_bSunk || AGameMode::IsSequenceActive())
  {
    ReleaseLights();
    return;
  }
  if (!m_pTailLight) m_pTailLight = MakeLight(EFFECT_TAILLIGHT, "breaklight_loc");
  if (!m_pHeadLight) m_pHeadLight = MakeLight(EFFECT_HEADLIGHT, "headlight_loc");
}

// Contacts

void ABikeSteer::UpdateContacts()
{
  for (TINT32 i = 0; i < m_pBike->GetNumContacts(); i++)
  {
    const APhysicsVehicle::Contact* pContact = m_pBike->GetContact(i);
    ACollisionObject* pObject = pContact->pObject;
    if (!pObject) continue;
    if (pObject->IsA(&TGetClass(ACollisionObjectUnit)))
    {
      if (pContact->fMagnitude <= kContactStrength) continue;
      AUnit* pOther = pObject->GetUnit();
      if (!pOther || !AGameMode::IsMainGameLoaded()) continue;
      // A character stays in this branch even without a type name or steer, and then no line is
      // played.
      if (pOther->IsA(&TGetClass(ACharacterUnit)))
      {
        AUnitType* pType = pOther->GetUnitType();
        if (pType && !pType->GetName().IsEmpty() && pOther->GetSteer())
          ASoundService::Get().PlayVoiceOverLine(pType->GetName().GetString(), "angry", pOther->GetSteer()->GetPositionRef());
      }
      else if (pOther->IsA(&TGetClass(AAnimatedUnit)) && pOther->CanInteract())
      {
        AAnimatableObject* pAnimatable = static_cast<AAnimatedUnit*>(pOther)->GetAnimatableObject();
        AInteractionManager* pInteractions = AInteractionManager::GetSingleton();
        if (!pAnimatable || !pInteractions) continue;
        // "bikeimpact" wins when both animations exist; with neither, nothing is triggered.
        if (pAnimatable->HasNamedAnimation(TPString8("bikeimpact")))
          pInteractions->AssignInteractionForced(pOther, TPString8("trigger_onbikehit_impact"));
        else if (pAnimatable->HasNamedAnimation(TPString8("yuk")))
          pInteractions->AssignInteractionForced(pOther, TPString8("trigger_onbikehit"));
      }
    }
    else if ((pObject->GetFlags() & kBushFlag) && pContact->fMagnitude > kBushStrength)
    {
      // The effect is created for each such contact on each call; only the sound waits for the
      // last one to end.
      AEffectService::Get().CreateEffect(m_aiEffectType[EFFECT_BUSHHIT], pContact->vPoint, pContact->vNormal);
      if (!IsCuePlaying(m_iBushCue)) m_iBushCue = ASoundService::Get().PlayCueAtPosition(CUE_BUSH, GetPositionRef());
    }
  }
}
