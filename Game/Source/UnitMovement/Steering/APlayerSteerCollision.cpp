// The player steer against the world: the two resolve passes of each
// movement step, sliding, grounding and landing, stepping up, the recovery of
// a unit that fell out of the world, the ground probe, the detector's turn
// away from walls and the network agent.
#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Math/TMath.h"
#include "Math/TVector3.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/APhysics.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kSweepParameter = 0.4f;
constexpr TFLOAT kSlideFriction = 1.0f;
constexpr TFLOAT kSlidePush = 0.1f;
constexpr TFLOAT kSlideBias = 0.004f;
// These two limits matter only in CollideAndSlide, where they bound the slide of a move that heads
// almost straight down.
constexpr TFLOAT kSlopeLower = -0.5f;
constexpr TFLOAT kSlopeUpper = 0.55f;
// Counted in radii of the swept sphere. At less than 2 the two spheres overlap, so nothing fits
// between them: with a radius of 0.5 the second centre lies 0.9 above the first.
constexpr TFLOAT kUpperSphere = 1.8f;
constexpr TFLOAT kPlayerSteerCollisionQuarterTurn = 1.5707964f;

// Nested settling of a snap that happens inside an update is not run again.
TINT32 s_iSnapDepth = 0;

// Y points down, so raising subtracts. A negative height lowers the point: a height of -0.2 gives
// a point 0.2 below.
TVector4 Raised(const TVector4& a_rPoint, TFLOAT a_fHeight)
{
  return TVector4(a_rPoint.x, a_rPoint.y - a_fHeight, a_rPoint.z, a_rPoint.w);
}

// One sphere swept against the objects (passing over the ignored one) and,
// unless the flags leave it out, the terrain: the collision manager's
// answer, the hit object's flag word with bit 0x1 for the terrain.
TUINT32 SweepSphere(const TVector4& a_rCentre, TFLOAT a_fRadius, ACollisionObject* a_pIgnored, const TVector4& a_rDirection, TFLOAT& a_rfDistance,
                    TVector4& a_rNormal, TUINT32 a_uiFlags, ACollisionObject*& a_rpObject, TUINT32 a_uiMask)
{
  ACollisionManager* pManager = ACollisionManager::GetSingleton();
  TFLOAT fGap = -1.0f, fPlane = 0.0f;
  a_rpObject = TNULL;
  if (pManager && a_pIgnored)
    return pManager->CollideSweptSphere(a_rCentre, a_fRadius, a_pIgnored, a_rDirection, a_rfDistance, a_rNormal, kSweepParameter, fGap, fPlane, TNULL,
                                        a_uiFlags, &a_rpObject, a_uiMask);
  // Without an own object the sphere is a stand-in of that radius.
  TUINT32 uiWord = 0;
  if (pManager)
  {
    ACollisionObjectSimpleDummy oMover;
    oMover.Setup(a_rCentre, a_fRadius, a_rfDistance, 0.0f, 0, TNULL);
    uiWord = pManager->CollideSweptSphere(a_rCentre, a_fRadius, &oMover, a_rDirection, a_rfDistance, a_rNormal, kSweepParameter, fGap, fPlane, TNULL,
                                          a_uiFlags, &a_rpObject, a_uiMask);
  }
  else if (!(a_uiFlags & ACollisionManager::MASK_TERRAIN) && a_rfDistance > 0.0f)
  {
    // With no collision manager only the terrain can stop the sphere. A hit then returns just the
    // terrain bit and leaves the object null.
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    if (pTerrain && pTerrain->CollideSweptSphere(a_rCentre, a_fRadius, a_rDirection, a_rfDistance, a_rNormal, kSweepParameter, fGap, fPlane, a_uiMask))
      uiWord = ACollisionManager::HIT_TERRAIN;
  }
  return uiWord;
}

TBOOL CollideRay(AUnit* a_pUnit, const APhysics::ARay& a_rRay, TFLOAT& a_rfDistance, TUINT32 a_uiTerrainMask, TUINT32 a_uiObjectMask)
{
  ACollisionManager* pManager = ACollisionManager::GetSingleton();
  if (pManager) return pManager->CollideRay(a_pUnit, a_rRay, a_rfDistance, a_uiTerrainMask, a_uiObjectMask);
  // The terrain fallback starts from the ray's own length, whatever distance the caller passed in,
  // and tests no objects.
  a_rfDistance = a_rRay.m_fLength;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->CollideRay(a_rRay.m_vOrigin, a_rRay.m_vDirection, a_rfDistance, a_uiTerrainMask, TFALSE);
}

TVector4 PlayerSteerCollisionTurnedAboutY(const TVector4& a_rVector, TFLOAT a_fAngle)
{
  TVector3 v(a_rVector.x, a_rVector.y, a_rVector.z);
  v.RotateY(a_fAngle);
  return TVector4(v.x, v.y, v.z, a_rVector.w);
}

}  // namespace

// The shared ground record

APlayerSteer::GroundRecord& APlayerSteer::GetGroundRecord()
{
  static GroundRecord s_oRecord = {TVector4(0.0f, 0.0f, 0.0f, 1.0f), 0, TNULL};
  return s_oRecord;
}

void APlayerSteer::ResetGroundRecord()
{
  GroundRecord& rRecord = GetGroundRecord();
  rRecord.m_vLastGroundPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  rRecord.m_iOutOfWorldCount = 0;
  // Dropping the owner matters as much as the count: RecoverFromOutOfWorld asserts that no other
  // steer holds a run.
  rRecord.m_pRecoveringSteer = TNULL;
}

// Resolving a move

TBOOL APlayerSteer::ResolveMove(TFLOAT a_fDeltaTime, const TVector4& a_rFrom, TBOOL a_bLimitSlopeSlide, TBOOL a_bUpdateGrounding, TBOOL a_bAllowStepUp)
{
  // The kinematics has already moved when this is called. The method sweeps from the old position
  // to the new one and writes back the place where the unit may really stand.
  if (!m_pKinematics) return TFALSE;
  AUnit* pUnit = GetUnit();
  TVector4 vPosition = m_pKinematics->GetPosition();
  const TVector4 vFacing = m_pKinematics->GetFacing();
  // Straight up is the default normal. If the sweep meets nothing but the ray below lifts the
  // unit, UpdateGrounding still sees a floor and counts it as a landing.
  TVector4 vNormal = TVector4::VEC_NEGY;
  TBOOL bCollided = TFALSE;

  if (!vPosition.IsEqual(a_rFrom))
  {
    const TFLOAT fRadius = GetRadius();
    // Positions are at the feet, so the sphere's centre starts one radius higher. The radius is
    // added back to the hit position further down.
    const TVector4 vStart = Raised(a_rFrom, fRadius);
    TVector4 vDirection(vPosition.x - a_rFrom.x, vPosition.y - a_rFrom.y, vPosition.z - a_rFrom.z, 1.0f);
    TFLOAT fLength = vDirection.NormaliseMag();
    // A very long step is cut short before the sweep: a move of 25 units ends 10 units from its
    // start, in the same direction.
    if (fLength > MAX_RESOLVE_TRAVEL)
    {
      fLength = MAX_RESOLVE_TRAVEL;
      vPosition = a_rFrom + vDirection * MAX_RESOLVE_TRAVEL;
      m_pKinematics->SetPosition(vPosition);
    }
    TVector4 vHit;
    ACollisionObject* pObject = TNULL;
    // SweepMove answers true for a clear path, hence the negation.
    bCollided = !SweepMove(vStart, vDirection, fLength, vHit, vNormal, a_bLimitSlopeSlide, pObject);
    if (bCollided)
    {
      vPosition = TVector4(vHit.x, vHit.y + fRadius, vHit.z, a_rFrom.w);
      m_pKinematics->SetPosition(vPosition);
      if (!IsDirectControl()) m_pKinematics->SetFacing(vFacing);
    }

    // Brushing a bush shakes it, not again while its rustle plays.
    if (bCollided && pObject && (pObject->GetFlags() & BUSH_FLAG) && m_iBushHitEffect != -1 &&
        (m_pKinematics->GetSpeed() > 1.0f || m_pKinematics->GetVerticalSpeed() > 8.0f))
    {
      ASoundService& rSound = ASoundService::Get();
      // The effect and the cue share this test, so neither repeats while the cue still plays. A
      // handle of -1 means no cue has been started yet.
      if (m_iBushHitCue == -1 || !rSound.IsCueUsed(m_iBushHitCue))
      {
        AEffectService::Get().CreateEffect(m_iBushHitEffect, vPosition, vFacing);
        m_iBushHitCue = rSound.PlayCueAtPosition(CUE_BUSH_HIT, vPosition);
      }
    }
  }

  // A surface just above the feet lifts the unit onto it.
  vPosition = m_pKinematics->GetPosition();
  // The ray runs from 1.3 above the feet to 0.2 below them. With the feet at y = 0 it starts at
  // -1.3: a hit after 1.0 puts the ground at -0.3, which lifts the unit, while a hit after 1.4
  // puts it at 0.1, below the feet, and changes nothing.
  const APhysics::ARay oRay(Raised(vPosition, 1.3f), Raised(vPosition, -0.2f));
  TFLOAT fDistance = oRay.m_fLength;
  if (CollideRay(pUnit, oRay, fDistance, m_uiCollisionMask, SWEEP_FLAGS))
  {
    const TFLOAT fGround = oRay.m_vOrigin.y + fDistance;
    if (fGround < vPosition.y)
    {
      vPosition.y = fGround;
      m_pKinematics->SetPosition(vPosition);
      bCollided = TTRUE;
    }
  }

  // Grounding is judged before any step up, so a step begun further down in this call cannot count
  // as ground until a later call.
  if (a_bUpdateGrounding) UpdateGrounding(a_rFrom, vPosition, vNormal, bCollided, a_fDeltaTime);

  // A level floor has a normal y of -1 and a vertical wall 0, so floors and gentle slopes up to
  // about 37 degrees never trigger a step up.
  if (a_bAllowStepUp && bCollided && vNormal.y > -0.8f)
  {
    TVector4 vWall(vNormal.x, 0.0f, vNormal.z, 1.0f);
    vWall.Normalise();
    // Only a wall that faces the unit counts. Facing (0, 0, 1) against a wall normal of (0, 0, -1)
    // gives -1 and tries the step; a wall behind the unit gives a positive product and is left
    // alone.
    if (TVector4::DotProduct3(vWall, m_pKinematics->GetFacing()) < 0.0f) TryStepUp(a_fDeltaTime, a_bLimitSlopeSlide);
  }
  return bCollided;
}

TBOOL APlayerSteer::SweepMove(const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfLength, TVector4& a_rOutPosition, TVector4& a_rOutNormal,
                              TBOOL a_bLimitSlopeSlide, ACollisionObject*& a_rpOutObject)
{
  AUnit* pUnit = GetUnit();
  ACollisionObject* pOwn = pUnit ? pUnit->GetCollisionObject() : TNULL;
  // The unit's own object gets its flags again before each sweep and is then passed along as the
  // one to ignore, so the unit does not collide with itself.
  if (pOwn) pOwn->SetFlags(OWN_OBJECT_FLAGS);
  // CollideAndSlide writes the normal only when the lower sphere hits, so this value stands for a
  // clear path and for a contact of the upper sphere alone.
  a_rOutNormal = TVector4::VEC_NEGY;
  const TFLOAT fRadius = pOwn ? pOwn->GetRadius() : GetRadius();
  return !CollideAndSlide(a_rStart, fRadius, pOwn, a_rDirection, a_rfLength, kSweepParameter, kSlideFriction, a_rOutPosition, a_rOutNormal,
                          a_rpOutObject, SWEEP_FLAGS, m_uiCollisionMask, a_bLimitSlopeSlide, kSlopeLower, kSlopeUpper);
}

TBOOL APlayerSteer::CollideAndSlide(const TVector4& a_rStart, TFLOAT a_fRadius, ACollisionObject* a_pIgnored, const TVector4& a_rDirection, TFLOAT& a_rfLength,
                                    TFLOAT, TFLOAT a_fFriction, TVector4& a_rOutPosition, TVector4& a_rOutNormal, ACollisionObject*& a_rpOutObject,
                                    TUINT32 a_uiFlags, TUINT32 a_uiMask, TBOOL a_bLimitSlopeSlide, TFLOAT a_fLowerLimit, TFLOAT a_fUpperLimit)
{
  // Starting inside the terrain changes only the answer: with no contact in any pass the position
  // is still the full move, but the result is true.
  const TBOOL bInside = ACollisionManager::StartsInside(a_rStart, a_fRadius, a_rDirection, a_uiFlags, a_uiMask);
  TVector4 vTarget = a_rStart + a_rDirection * a_rfLength;
  TVector4 vCurrent = a_rStart;
  // A first pass without contact returns at once and relies on this value.
  a_rOutPosition = vTarget;
  TVector4 vDirection = a_rDirection;
  TFLOAT fRest = a_rfLength;
  TBOOL bMoved = TFALSE;
  TBOOL bNormalRecorded = TFALSE;
  ACollisionObject* pReported = TNULL;
  a_rpOutObject = TNULL;

  for (TINT32 iPass = 0; iPass < MAX_SLIDE_PASSES; iPass++)
  {
    const TFLOAT fRestBefore = fRest;
    // Each sweep takes the remaining length in and gives its contact distance back, so both
    // spheres need their own fresh copy.
    TFLOAT fDistanceA = fRest, fDistanceB = fRest;
    TVector4 vNormalA = TVector4::VEC_NEGY, vNormalB = TVector4::VEC_NEGY;
    ACollisionObject* pObjectA = TNULL;
    ACollisionObject* pObjectB = TNULL;
    const TBOOL bHitA = SweepSphere(vCurrent, a_fRadius, a_pIgnored, vDirection, fDistanceA, vNormalA, a_uiFlags, pObjectA, a_uiMask) != 0;
    if (pObjectA) pReported = pObjectA;
    const TBOOL bHitB = SweepSphere(Raised(vCurrent, kUpperSphere * a_fRadius), a_fRadius, a_pIgnored, vDirection, fDistanceB, vNormalB, a_uiFlags, pObjectB,
                                    a_uiMask) != 0;
    if (pObjectB) pReported = pObjectB;

    if (bHitA)
    {
      // Only the first contact of the lower sphere gives the normal. Later passes slide along
      // other surfaces and must not replace the one that grounding and stepping up are judged by.
      if (!bNormalRecorded)
      {
        a_rOutNormal = vNormalA;
        bNormalRecorded = TTRUE;
      }
      // The reported object is the last one either sphere met, so it can come from the upper
      // sphere, but it is handed out only once the lower sphere has hit something.
      a_rpOutObject = pReported;
    }
    if (!bHitA && !bHitB)
    {
      // After at least one slide a clear pass means the rest of the path is free, so the unit gets
      // all the way to the current target.
      if (bMoved) a_rOutPosition = vTarget;
      return bInside || bMoved;
    }
    bMoved = TTRUE;

    // The lower sphere's contact wins ties.
    const TBOOL bUseA = bHitA && (!bHitB || fDistanceA <= fDistanceB);
    TFLOAT fContact = bUseA ? fDistanceA : fDistanceB;
    const TVector4& rContactNormal = bUseA ? vNormalA : vNormalB;
    if (fContact >= 0.0f)
      a_rOutPosition = vCurrent + vDirection * fContact;
    else
    {
      // A negative distance moves nothing: the sphere stays where it is and slides from there with
      // a contact distance of zero.
      a_rOutPosition = vCurrent;
      fContact = 0.0f;
    }

    TVector4 vSlide = vDirection;
    TFLOAT fSlide = 0.0f;
    TMath::SlideAlongSurface(vDirection, rContactNormal, a_fFriction, fRestBefore, fContact, fSlide, vSlide, kSlidePush, kSlideBias, 1.0f);
    // The test uses the direction of the original move, not of the current slide. Above 0.9 means
    // within about 26 degrees of straight down, so walking moves are never limited here.
    if (a_bLimitSlopeSlide && a_rDirection.y > 0.9f) ACollisionManager::SlopeLimitSlide(fSlide, vSlide, a_fLowerLimit, a_fUpperLimit);

    vCurrent = a_rOutPosition;
    if (fSlide > 0.0f) vTarget = a_rOutPosition + vSlide * fSlide;
    // The next pass heads from the contact to the target, so direction and remaining length are
    // worked out again from those two points.
    vDirection = TVector4(vTarget.x - vCurrent.x, vTarget.y - vCurrent.y, vTarget.z - vCurrent.z, 1.0f);
    fRest = vDirection.Magnitude();
    // A zero vector cannot be normalised, so a move that has reached its target gets a fixed
    // direction and the loop ends just below.
    if (fRest != 0.0f)
      vDirection.Normalise();
    else
      vDirection = TVector4::VEC_NEGY;
    if (!(fRest > 0.0f)) break;
  }
  // Reached when no length is left or the passes run out, as between walls that keep sending the
  // sphere back. The position is then the last contact, not the target behind it.
  return TTRUE;
}

// Grounding

void APlayerSteer::UpdateGrounding(const TVector4& a_rFrom, const TVector4& a_rTo, const TVector4& a_rNormal, TBOOL a_bCollided, TFLOAT)
{
  GroundRecord& rRecord = GetGroundRecord();
  // With Y pointing down, a negative normal y belongs to a surface that faces up. Vertical walls
  // and ceilings do not count as landing.
  const TBOOL bLanded = a_bCollided && a_rNormal.y < 0.0f;
  if (m_bSteppedUp || bLanded)
  {
    rRecord.m_vLastGroundPosition = a_rTo;
    rRecord.m_iOutOfWorldCount = 0;
    // The count is cleared by any steer that finds ground, but a recovery run is released only by
    // the steer that owns it.
    if (rRecord.m_pRecoveringSteer == this) rRecord.m_pRecoveringSteer = TNULL;
    // At the start of a jump the feet still touch the ground. Clearing the air time here would
    // treat the take-off as a landing.
    if (m_eJumpState != JUMPSTATE_START)
    {
      m_pKinematics->SetAirTime(0.0f);
      m_bGrounded = TTRUE;
    }
  }
  else
  {
    // Leaving the ground without a jump drops the unit at once.
    if (m_eState != STATE_JUMPING && m_pKinematics->GetVerticalSpeed() < 12.0f) m_pKinematics->SetVerticalSpeed(12.0f);
    // A short drop, as on stairs or over a bump, keeps the unit grounded: 0.3 of air time is
    // ignored, while 0.6 on a downward move starts the fall.
    if (a_rTo.y - a_rFrom.y > 0.0f && m_pKinematics->GetAirTime() > 0.5f)
    {
      m_bGrounded = TFALSE;
      if (m_eState != STATE_JUMPING) SetMoveState(STATE_FALLING);
      // Y grows downwards, so this is a unit more than 100 below zero. The state is set to falling
      // before the recovery, which puts it back to walking.
      if (a_rTo.y > 100.0f) RecoverFromOutOfWorld(a_rTo);
      return;
    }
    m_bGrounded = TTRUE;
  }

  // This relies on the order of JumpState: the apex and both down phases come last, while the end,
  // fall, start and up phases lie below.
  if (m_eJumpState >= JUMPSTATE_APEX)
  {
    AAnimatableObject* pObject = GetAnimatableObject();
    if (!pObject) return;
    pObject->KillAllAnimations();
    const TINT32 iSpeedClass = UpdateSpeedClass();
    const TBOOL bRunning = iSpeedClass == SPEED_RUN || iSpeedClass == SPEED_SPRINT;
    // The jump state moves on only if the animation was queued. Otherwise it stays, and a later
    // grounding call tries again.
    if (pObject->QueueAnimation(TPString8(bRunning ? "jump_run_land" : "jump_stat_land")))
    {
      m_pKinematics->SetModelTiltTarget(0.0f, 0.0f, TFALSE);
      m_eJumpState = JUMPSTATE_END;
    }
  }
}

void APlayerSteer::RecoverFromOutOfWorld(const TVector4& a_rTo)
{
  GroundRecord& rRecord = GetGroundRecord();
  // One recovery run at a time: the record holds one count.
  TASSERT(rRecord.m_pRecoveringSteer == TNULL || rRecord.m_pRecoveringSteer == this);
  rRecord.m_pRecoveringSteer = this;
  // The count rises with each recovery until a steer touches ground, so every failed attempt moves
  // on to the next case: 0 is the same spot from above, 1 the last ground, 2 a named goal, and
  // from 3 on a random point.
  const TINT32 n = rRecord.m_iOutOfWorldCount++;
  switch (n)
  {
    case 0:
      SetPosition(TVector4(a_rTo.x, -100.0f, a_rTo.z, 1.0f));
      break;
    case 1:
    {
      TVector4 vGround = rRecord.m_vLastGroundPosition;
      // Only x and z of the last ground are used. The unit is dropped from 150 above zero, so it
      // lands on whatever is there.
      vGround.y = -150.0f;
      SetPosition(vGround);
      break;
    }
    case 2:
      // Without a network there is no goal to go to; the next recovery
      // takes a random point.
      if (GetNetwork()) WarpToGoalNamed(TPString8("pastrel_centre"), TFALSE, TTRUE);
      break;
    default:
    {
      ARandom* pRandom = ARandom::GetSingleton();
      const TFLOAT x = pRandom ? pRandom->m_oRandom.GetFloatMinMax(-1000.0f, 1000.0f) : 0.0f;
      const TFLOAT z = pRandom ? pRandom->m_oRandom.GetFloatMinMax(-1000.0f, 1000.0f) : 0.0f;
      SetPosition(TVector4(x, -150.0f, z, 1.0f));
      break;
    }
  }
  SetMoveState(STATE_WALKING);
}

void APlayerSteer::TryStepUp(TFLOAT a_fDeltaTime, TBOOL a_bLimitSlopeSlide)
{
  // The scale is written on every path out of this method: 3 presses the unit down unless the
  // probe finds room, and -1 turns gravity round so that the unit rises over the step.
  TFLOAT fScale = 3.0f;
  if (m_pKinematics->GetDesiredSpeed() > 0.0f && m_eState == STATE_WALKING)
  {
    AUnit* pUnit = GetUnit();
    ACollisionObject* pOwn = pUnit ? pUnit->GetCollisionObject() : TNULL;
    const TFLOAT fRadius = pOwn ? pOwn->GetRadius() : GetRadius();
    // The probe stands half a unit above the unit's normal place, which makes that the height of a
    // step it can climb.
    const TVector4 vUp = Raised(m_pKinematics->GetPosition(), GetRadius() + 0.5f);
    TVector4 vClear;
    if (!ACollisionManager::IsSphereInTerrain(vUp, fRadius, vClear, m_uiCollisionMask))
    {
      TVector4 vDirection = m_pKinematics->GetDesiredFacing() * (m_pKinematics->GetDesiredSpeed() * a_fDeltaTime);
      vDirection.w = 1.0f;
      // Normalising removes speed and time again, so only the desired facing remains. The probe
      // length is always 0.3.
      vDirection.Normalise();
      TFLOAT fLength = 0.3f;
      TVector4 vHit, vNormal;
      ACollisionObject* pObject = TNULL;
      if (SweepMove(vUp, vDirection, fLength, vHit, vNormal, a_bLimitSlopeSlide, pObject))
      {
        fScale = -1.0f;
        // UpdateGrounding takes this flag as ground contact, so the rising unit does not go into
        // falling.
        m_bSteppedUp = TTRUE;
      }
    }
  }
  m_pKinematics->SetGravityScale(fScale);
}

// Ground height and placement

TFLOAT APlayerSteer::GetGroundHeightAt(const TVector4& a_rPosition)
{
  const TVector4 vFacing = m_pKinematics ? m_pKinematics->GetFacing() : TVector4::VEC_POSZ;
  // A quarter turn makes the facing a sideways offset of half a radius, one foot on each side.
  const TVector4 vOffset = PlayerSteerCollisionTurnedAboutY(vFacing * (GetRadius() * 0.5f), kPlayerSteerCollisionQuarterTurn);
  AUnit* pUnit = GetUnit();
  TFLOAT afHeights[2];
  for (TINT32 i = 0; i < 2; i++)
  {
    const TFLOAT fSide = i == 0 ? 1.0f : -1.0f;
    // The ray starts 1 above the given point, so ground higher than that is not found.
    const TVector4 vStart(a_rPosition.x + vOffset.x * fSide, a_rPosition.y - 1.0f, a_rPosition.z + vOffset.z * fSide, 1.0f);
    const APhysics::ARay oRay(vStart, TVector4::VEC_POSY, 40.0f);
    TFLOAT fDistance = 40.0f;
    afHeights[i] = CollideRay(pUnit, oRay, fDistance, 0, 0x880) ? vStart.y + fDistance : 0.0f;
  }
  // The smaller y is the higher ground: feet at -2.0 and -1.5 give -2.0, so neither foot sinks in.
  return TMath::Min(afHeights[0], afHeights[1]);
}

void APlayerSteer::SnapToGround()
{
  if (!m_pKinematics) return;
  TVector4 vPosition = m_pKinematics->GetPosition();
  // Without terrain the current height is kept. Either way the unit is then placed 0.2 higher, to
  // settle from above.
  if (ATerrainInterface::GetSingleton()) vPosition.y = GetGroundHeightAt(vPosition);
  vPosition.y -= 0.2f;
  m_pKinematics->SetPosition(vPosition);
  AUnit* pUnit = GetUnit();
  // The depth is shared by all steers and stops the update below from starting another one through
  // a nested snap. While a goal is pending the unit is only placed, not updated.
  if (pUnit && pUnit->GetCollisionObject() && !m_pPendingGoal && s_iSnapDepth == 0)
  {
    // One whole update lets the unit settle onto the ground.
    s_iSnapDepth++;
    OnUpdate(1.0f);
    s_iSnapDepth--;
  }
}

// The detector

TVector4 APlayerSteer::GetDetectorProbePoint()
{
  return GetPositionRef() + GetFacingRef() * 2.0f;
}

void APlayerSteer::AvoidObstaclesWithDetector()
{
  if (!m_pKinematics) return;
  AObjectTraits* pTraits = GetCarriedObjectTraits();
  if (!pTraits || !pTraits->IsDetector()) return;
  AUnit* pUnit = GetUnit();
  ACollisionObject* pOwn = pUnit ? pUnit->GetCollisionObject() : TNULL;

  const TVector4 c = GetPositionRef();
  const TVector4 q = GetDetectorProbePoint();
  // Both ends take the unit's own height less 1.8, so the first test looks level ahead, above the
  // ground.
  const TVector4 e(q.x, c.y - 1.8f, q.z, 1.0f);
  const TVector4 s(c.x, c.y - 1.8f, c.z, 1.0f);
  const APhysics::ARay g(s, e);
  const TFLOAT fLength = g.m_fLength;
  APhysics::ARay aRays[3] = {g, g, g};
  aRays[1].m_vDirection = PlayerSteerCollisionTurnedAboutY(g.m_vDirection, 0.3f);
  aRays[2].m_vDirection = PlayerSteerCollisionTurnedAboutY(g.m_vDirection, -0.3f);

  // The rays are captured by reference, so each call tests the directions that fnApply set last.
  // One blocked ray out of three is enough.
  auto fnHits = [&]() {
    for (const APhysics::ARay& rRay : aRays)
    {
      TFLOAT fDistance = rRay.m_fLength;
      if (CollideRay(pUnit, rRay, fDistance, m_uiCollisionMask, 0x800)) return TTRUE;
    }
    return TFALSE;
  };

  const TFLOAT fSavedRadius = pOwn ? pOwn->GetRadius() : 0.0f;
  if (pOwn) pOwn->SetRadius(1.1f);
  const TBOOL bHit = fnHits();
  // The radius is put back before the early return, so the wider 1.1 never outlasts this test.
  if (pOwn) pOwn->SetRadius(fSavedRadius);
  if (!bHit) return;

  // The starting facing is kept as a copy because fnApply changes the kinematics. Each angle is
  // measured from this start and does not add to the one before.
  const TVector4 f0 = GetFacingRef();
  TVector4 E(e.x - c.x, e.y - c.y, e.z - c.z, 1.0f);
  auto fnApply = [&](TFLOAT a_fAngle) {
    const TVector4 vFacing = PlayerSteerCollisionTurnedAboutY(f0, a_fAngle);
    m_pKinematics->SetFacing(vFacing);
    // The desired facing is set as well, or the unit would go on turning back towards the wall.
    m_pKinematics->SetDesiredFacing(vFacing);
    TVector4 vDirection = PlayerSteerCollisionTurnedAboutY(E, a_fAngle);
    vDirection.Normalise();
    aRays[0].m_vDirection = vDirection;
    aRays[1].m_vDirection = PlayerSteerCollisionTurnedAboutY(vDirection, 0.3f);
    aRays[2].m_vDirection = PlayerSteerCollisionTurnedAboutY(vDirection, -0.3f);
    for (APhysics::ARay& rRay : aRays)
    {
      rRay.m_vOrigin = s;
      rRay.m_fLength = fLength;
    }
  };

  // +0.1, then -0.1, +0.2, -0.2, ... -1.5; the last applied stays.
  fnApply(0.1f);
  for (TINT32 i = 1; i < 30 && fnHits(); i++)
  {
    // Whole-number division makes the pairs: i = 1 gives 1 and so -0.1, i = 2 gives 2 and +0.2, i
    // = 3 gives 2 and -0.2, and i = 29 gives 15 and -1.5, about 86 degrees.
    const TFLOAT fStep = TFLOAT(i / 2 + 1) * 0.1f;
    fnApply((i % 2 == 0) ? fStep : -fStep);
  }
}

// The network agent

void APlayerSteer::SyncNetworkAgent(TFLOAT)
{
  AInteriorNetwork* pNetwork = GetNetwork();
  if (!pNetwork || !m_pKinematics) return;
  const TVector4& rPosition = m_pKinematics->GetPosition();
  // The agent's present area goes in with the position. If no area is found, the agent keeps its
  // old area and place.
  const TINT32 iArea = pNetwork->GetAreaIndexAt(rPosition, m_oAgent.m_iArea);
  if (iArea == -1) return;
  TVector4 vCopy = rPosition;
  pNetwork->SetAgentArea(m_oAgent, iArea, vCopy);
  // A fresh copy is taken for the move, so nothing the area change did to the first one carries
  // over. The area is set before the agent moves.
  TVector4 vTarget = rPosition;
  pNetwork->MoveAgent(m_oAgent, vTarget, TNULL, TFALSE);
}
