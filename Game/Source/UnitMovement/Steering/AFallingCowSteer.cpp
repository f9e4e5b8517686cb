/*
 * Drops a unit as a rigid sphere until it settles or enters water. TakeOver and Initialise clear
 * the fall's state and the body; OnUpdate then advances the fall in fixed sub-steps, each applying
 * gravity, resolving collisions, and testing for water and for rest. Once m_bAtRest is set the
 * updates do nothing until SetVelocity, SetFallState or a reset clears it. Outside callers see a
 * position shifted from the body's by m_vBodyShift.
 */
#include "UnitMovement/Steering/AFallingCowSteer.h"

#include "Math/TMath.h"
#include "Math/TMatrix44.h"
#include "Physics/ACollisionObject.h"
#include "Physics/AVehicleManager.h"
#include "Player/APlayerProfileManager.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/Steering/ASteerTerrain.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AFallingCowSteer, ASteer, 0, 1)

namespace {

const TVector4 kFallingCowSteerDown(0.0f, -1.0f, 0.0f, 1.0f);
const TVector4 kFallingCowSteerZero(0.0f, 0.0f, 0.0f, 0.0f);
constexpr TUINT32 kFallingCowSteerProbeIgnoreFlag = 0x800;
const char* const kSplashNames[3] = {"watersplash2a", "watersplash2b", "waterripple"};

}  // namespace

AFallingCowSteer::AFallingCowSteer()
    : m_vFacing(TVector4::VEC_POSX),
      m_bAtRest(TFALSE),
      m_bHitGround(TFALSE),
      m_bInWater(TFALSE),
      m_fWaterTime(0.0f),
      m_fAirTime(0.0f),
      m_vBodyShift(kFallingCowSteerZero),
      m_iImpactCue(-1),
      m_vReportedPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_iNumSubSteps(0)
{
  // Effect types are looked up by name once here, so a splash needs no search.
  for (TINT32 i = 0; i < 3; i++) m_iSplashEffects[i] = AEffectService::Get().FindEffectType(kSplashNames[i]);
}

AFallingCowSteer::~AFallingCowSteer()
{
  m_oBody.Reset();
}

void AFallingCowSteer::Reset()
{
  m_bAtRest = m_bHitGround = m_bInWater = TFALSE;
  m_fAirTime = 0.0f;
  m_fWaterTime = 0.0f;
  const TFLOAT fRadius = m_pTraits ? m_pTraits->m_fRadius : 0.0f;
  // The body's centre differs from the reported position by the radius. Without traits the radius
  // is 0 and the two coincide.
  m_vBodyShift.Set(0.0f, -fRadius, 0.0f, 0.0f);
  m_iImpactCue = -1;
}

TBOOL AFallingCowSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!a_pPrevious || !ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  a_pPrevious->GetFacing(m_vFacing);
  Reset();
  // ResetBody also zeroes the velocity, so motion from the previous steer has to be given again
  // with SetVelocity afterwards.
  ResetBody(a_pPrevious->GetPositionRef(), TQuaternion::IDENTITY);
  return TTRUE;
}

TBOOL AFallingCowSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vFacing = a_rDirection;
  Reset();
  ResetBody(a_rPosition, TQuaternion::IDENTITY);
  return TTRUE;
}

void AFallingCowSteer::ResetBody(const TVector4& a_rPosition, const TQuaternion& a_rOrientation)
{
  m_oBody.SetSphereMass(1000.0f, 0.35f);
  // Force, torque, velocities and old contacts are cleared so that a reused body brings nothing
  // over from an earlier fall.
  m_oBody.SetForce(kFallingCowSteerZero);
  m_oBody.SetTorque(kFallingCowSteerZero);
  m_oBody.SetVelocity(kFallingCowSteerZero);
  m_oBody.SetAngularVelocity(kFallingCowSteerZero);
  m_oBody.SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TTRUE);
  m_oBody.SetOrientation(TQuaternion::IDENTITY, TTRUE);
  m_oBody.SetAngularDamping(0.5f);
  m_oBody.SetLinearDamping(0.4f);
  m_oBody.SetContactOffsetScale(0.6f);
  TVector4 vPosition = a_rPosition;
  vPosition.w = 1.0f;
  m_oBody.SetPosition(vPosition, TTRUE);
  m_oBody.SetOrientation(a_rOrientation, TTRUE);
  ARigidBodyMaterial& rMaterial = m_oBody.GetMaterial();
  rMaterial.m_fFriction = 1.2f;
  rMaterial.m_fRestitution = 0.1f;
  rMaterial.m_uiSweepMask = 0x75F;
  rMaterial.m_uiResponseMask = 0x75F;
  rMaterial.m_uiQueryFlags = 0x30000;
  rMaterial.m_iKind = -1;
  m_oBody.ClearContacts();
}

// Placement and queries

TBOOL AFallingCowSteer::SetPosition(const TVector4& a_rPosition)
{
  // Besides the shift, 0.5 is taken off y, so reading the position back does not return the same
  // value: with radius 1, y 10 puts the body at 8.5 and is reported as 9.5.
  TVector4 vPosition = a_rPosition + m_vBodyShift + TVector4(0.0f, -0.5f, 0.0f, 0.0f);
  vPosition.w = a_rPosition.w;
  m_oBody.SetPosition(vPosition, TTRUE);
  return TTRUE;
}

void AFallingCowSteer::SetDirection(const TVector4& a_rDirection)
{
  // The facing is kept apart from the body's orientation, so tumbling during the fall does not
  // change it.
  m_vFacing = a_rDirection;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.LookAtDirection(TVector4(a_rDirection.x, a_rDirection.y, a_rDirection.z, 1.0f), kFallingCowSteerDown);
  TQuaternion oOrientation;
  TMatrix44::MatToQuat(oOrientation, oMatrix);
  m_oBody.SetOrientation(oOrientation, TTRUE);
}

const TVector4& AFallingCowSteer::GetPositionRef()
{
  // The result is written to a member and returned by reference, so the next call overwrites it.
  // Copy it to compare two positions, as OnUpdate does with vStart.
  m_vReportedPosition = m_oBody.GetPosition() - m_vBodyShift;
  m_vReportedPosition.w = m_oBody.GetPosition().w;
  return m_vReportedPosition;
}

void AFallingCowSteer::GetPositionVector3(TVector3& a_rOut)
{
  const TVector4& rPosition = GetPositionRef();
  a_rOut = TVector3(rPosition.x, rPosition.y, rPosition.z);
}

void AFallingCowSteer::SetVelocity(const TVector4& a_rVelocity)
{
  // Without this a resting unit would keep its new velocity unused, since OnUpdate returns early
  // at rest.
  m_bAtRest = TFALSE;
  m_oBody.SetVelocity(a_rVelocity);
}

void AFallingCowSteer::SetFallState(TBOOL a_bHitGround, TBOOL a_bAtRest, TFLOAT a_fAirTime)
{
  m_bHitGround = a_bHitGround;
  m_bAtRest = a_bAtRest;
  m_fAirTime = a_fAirTime;
}

// The fall

TBOOL AFallingCowSteer::IsFemale() const
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // With no profile manager the answer is false, which selects the default cues.
  return pProfiles && pProfiles->GetMainGender() == 1;
}

void AFallingCowSteer::Rumble()
{
  AEffectService::Get().RumbleMainPad(0.8f, 0.4f);
}

TBOOL AFallingCowSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_iNumSubSteps = 0;
  if (m_bAtRest) return TTRUE;
  // The frame's own start: the time in water counts in the sub-steps.
  CheckWaterEntry(m_oBody.GetPreviousMatrix().GetTranslation(), 0.0f);

  // Whole fiftieths of a second in the frame, at least one: 0.05 seconds gives 2, 0.01 gives 1.
  // The fraction left over is dropped, not carried to the next frame.
  const TINT32 iSteps = TMath::Max(TINT32(TMath::Floor(a_fDeltaTime * 50.0f)), 1);
  const TFLOAT fRadius = m_pTraits ? m_pTraits->m_fRadius : 0.0f;
  AUnit* pUnit = GetUnit();
  ACollisionObject* pObject = pUnit ? pUnit->GetCollisionObject() : TNULL;
  ASoundService& rSound = ASoundService::Get();
  for (TINT32 i = 0; i < iSteps; i++)
  {
    m_iNumSubSteps++;
    const TVector4 vStart = GetPositionRef();
    m_oBody.AddForce(TVector4(0.0f, GRAVITY * m_oBody.GetMass(), 0.0f, 0.0f));
    m_oBody.Integrate(SUB_STEP);

    m_oBody.ClearContacts();
    const TUINT32 uiFlags = pObject ? pObject->GetFlags() : 0;
    // The flag is raised on the unit's own collision object just for this test, and the saved
    // flags are put back right after it.
    if (pObject) pObject->SetFlags(uiFlags | kFallingCowSteerProbeIgnoreFlag);
    TINT32 iCount = 0;
    TVector4 vImpulse(0.0f, 0.0f, 0.0f, 0.0f);
    AVehicleManager::CollideSphereAndResolve(&m_oBody, TVector4(0.0f, 0.0f, 0.0f, fRadius), SUB_STEP, iCount, vImpulse);
    if (pObject) pObject->SetFlags(uiFlags);

    if (m_oBody.GetNumContacts() > 0)
    {
      // Any contact, a wall included, starts the impact cue if none has been started since the
      // reset.
      if (m_iImpactCue == -1) m_iImpactCue = rSound.PlayCueAtUnit(IsFemale() ? CUE_IMPACT_FEMALE : CUE_IMPACT, pUnit);
      const ARigidBodyContact* pContact = m_oBody.GetContact(0);
      // Ground means a normal within 60 degrees of the vertical axis, as cos 60 is 0.5: (0, -0.8,
      // 0.6) scores 0.8 and counts, a wall's (1, 0, 0) scores 0 and does not. The rumble comes
      // once per fall, and the cue is played again only if the first is no longer in use.
      if (!m_bHitGround && pContact && TVector4::DotProduct3(kFallingCowSteerDown, pContact->m_vNormal) > 0.5f)
      {
        m_bHitGround = TTRUE;
        Rumble();
        if (!(m_iImpactCue != -1 && rSound.IsCueUsed(m_iImpactCue))) m_iImpactCue = rSound.PlayCueAtUnit(IsFemale() ? CUE_IMPACT_FEMALE : CUE_IMPACT, pUnit);
      }
      m_fAirTime = 0.0f;
    }
    else
      m_fAirTime += SUB_STEP;

    CheckWaterEntry(vStart, SUB_STEP);
    // A fall that touches nothing for longer than MAX_AIR_TIME is treated as being in water,
    // without splash or sound. This also keeps it from being marked at rest.
    if (m_fAirTime > MAX_AIR_TIME)
    {
      m_bInWater = TTRUE;
      m_fWaterTime = 1.01f;
      m_fAirTime = 0.0f;
    }
    // Rest needs an earlier ground hit and hardly any movement over a whole sub-step, so the slow
    // start of a fall does not count. The remaining sub-steps are skipped.
    if (TVector4::DistanceSq(vStart, GetPositionRef()) < REST_DISTANCE_SQ && m_bHitGround && !m_bInWater)
    {
      m_bAtRest = TTRUE;
      break;
    }
  }
  return TTRUE;
}

void AFallingCowSteer::CheckWaterEntry(const TVector4& a_rStart, TFLOAT a_fStep)
{
  if (m_bInWater)
  {
    // Once in water only the time advances, so the splash below happens on entry alone.
    m_fWaterTime += a_fStep;
    return;
  }
  TVector4 vDirection = m_oBody.GetPosition() - a_rStart;
  const TFLOAT fLength = vDirection.Magnitude();
  // Too short a move has no usable direction, and dividing by its length would fail at zero.
  if (fLength < 0.0001f) return;
  vDirection.Multiply(1.0f / fLength);
  vDirection.w = 1.0f;
  TFLOAT fDistance = 0.0f;
  if (!ASteerTerrain::CastRayForType(a_rStart, vDirection, fLength, 0, SURFACE_WATER, fDistance)) return;
  TVector4 vWater = a_rStart + vDirection * fDistance;
  vWater.w = 1.0f;
  m_bInWater = TTRUE;
  m_fWaterTime = 0.0f;
  ASoundService::Get().PlayCueAtPosition(IsFemale() ? CUE_SPLASH_FEMALE : CUE_SPLASH, vWater);
  AEffectService& rEffects = AEffectService::Get();
  for (TINT32 iEffect : m_iSplashEffects) rEffects.CreateEffect(iEffect, vWater, kFallingCowSteerDown);
  rEffects.CreateSplash(vWater, kFallingCowSteerDown, 1.0f, 1);
  Rumble();
}
