/*
 * Flies a unit as a bouncing sphere, one frame per OnUpdate, until enough still frames have
 * gathered for it to rest. Each frame applies drag and gravity to the speed and direction, and
 * Move then sweeps the sphere and calls itself again for what is left after a bounce. Y points
 * down throughout, so gravity adds to Y and a floor's normal has a negative Y. While OnUpdate
 * runs, m_vPosition holds the sphere's centre instead of the unit's position. Move and OnUpdate
 * share m_iRestCount, and a speed of 0 tells OnUpdate that Move has already dealt with the stop.
 */
#include "UnitMovement/Steering/ABallSteer2.h"

#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

// Ball steers take the small slots of the steer pool.
static_assert(sizeof(ABallSteer2) < ASteerPool::LARGE_STEER_SIZE);

TDEFINE_CLASS(ABallSteer2, ASteer, 1, 0)

namespace {

// Moves shorter than this are not made.
constexpr TFLOAT kMinMove = 0.01f;
// Slower than this on its way down, the ball settles.
constexpr TFLOAT kSettleSpeed = 0.3f;
constexpr TFLOAT kLoudSpeed = 1.0f;
constexpr TFLOAT kSoundPause = 1.0f;
// A placed ball starts partway to rest: three counted frames take it from 3 to 6, which is above
// REST_FRAMES (5).
constexpr TINT32 kPlacedRestCount = 3;

// Sets Y to 0 and normalises, keeping the vector when nothing is left.
void Flatten(TVector4& a_rVector)
{
  TVector4 vFlat(a_rVector.x, 0.0f, a_rVector.z, a_rVector.w);
  if (vFlat.MagnitudeSq() > 0.0f) vFlat.Normalise();
  // A vertical vector is stored with no length, not kept as it was. For m_vDirection that lasts
  // until gravity gives SetMotion a velocity again.
  a_rVector = vFlat;
}

}  // namespace

// The rest count starts past REST_FRAMES, so a new ball is at rest until TakeOver, Initialise or
// SetVelocity lowers it.
ABallSteer2::ABallSteer2()
    : m_vPosition(TVector4::VEC_ZERO),
      m_vDirection(TVector4::VEC_POSX),
      m_vFacing(TVector4::VEC_POSX),
      m_vCentreShift(0.0f, 0.0f, 0.0f, 0.0f),
      m_fGravity(9.8f),
      m_uiCollisionMask(ACollisionObject::Flags_Probe),
      m_fSpeed(0.0f),
      m_iRestCount(REST_FRAMES + 1),
      m_fDrag(2.2f),
      m_fBounceTravel(0.01f),
      m_fSoundTimer(0.0f),
      m_bAlignToGround(TFALSE),
      m_pRestSteerClass(TNULL)
{
}

// Life cycle

TBOOL ABallSteer2::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  a_pPrevious->GetPosition(m_vPosition);
  m_vDirection = m_vFacing;
  m_iRestCount = kPlacedRestCount;
  return TTRUE;
}

TBOOL ABallSteer2::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vPosition = a_rPosition;
  m_vDirection = a_rDirection;
  m_iRestCount = kPlacedRestCount;
  return TTRUE;
}

TFLOAT ABallSteer2::GetBallRadius() const
{
  return m_pTraits ? m_pTraits->m_fRadius : 0.0f;
}

void ABallSteer2::SetMotion(const TVector4& a_rVelocity)
{
  const TFLOAT fSpeed = a_rVelocity.Magnitude();
  m_fSpeed = fSpeed;
  if (fSpeed > 0.0f) m_vDirection.Set(a_rVelocity.x / fSpeed, a_rVelocity.y / fSpeed, a_rVelocity.z / fSpeed, m_vDirection.w);
}

// The simulation

TBOOL ABallSteer2::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (IsAtRest())
  {
    AUnit* pUnit = GetUnit();
    // The unit's steer is replaced: this one is gone once that succeeds.
    if (m_pRestSteerClass && pUnit) pUnit->SetSteerType(m_pRestSteerClass);
    // No member may be touched after the steer has been replaced, so only a constant is returned.
    return TFALSE;
  }

  // The sphere's centre is simulated.
  m_vPosition -= m_vCentreShift;
  const TVector4 vStart = m_vPosition;

  // Drag acts before gravity: at 2.2 and a frame of 0.1 s, a speed of 10 drops to 7.8.
  TVector4 vVelocity = m_vDirection * (m_fSpeed * (1.0f - a_fDeltaTime * m_fDrag));
  vVelocity.y += a_fDeltaTime * m_fGravity;
  SetMotion(vVelocity);
  const TFLOAT fLift = a_fDeltaTime * m_fGravity;
  const TBOOL bResult = Move(m_fSpeed * a_fDeltaTime, fLift, TTRUE, 0);

  m_fSoundTimer = TMath::Max(m_fSoundTimer - a_fDeltaTime, 0.0f);

  // Exact comparison works because Move leaves the position untouched for a travel of kMinMove or
  // less.
  const TBOOL bStill = m_vPosition.x == vStart.x && m_vPosition.y == vStart.y && m_vPosition.z == vStart.z;
  if (bStill && m_fSpeed != 0.0f)
  {
    // Stuck: resting when the ground is near below.
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    const TFLOAT fRadius = GetBallRadius();
    TVector4 vGround = m_vPosition;
    if (pTerrain) pTerrain->SetToGroundHeightTop(vGround, 0);
    // Near means the ground is less than 1.5 radii below the centre, such as 0.3 for a radius of
    // 0.2. Otherwise the speed is kept, so gravity can build it up until a move is long enough to
    // be made.
    if (pTerrain && vGround.y < m_vPosition.y + 1.5f * fRadius)
    {
      m_iRestCount++;
      // Without this, gravity would add up over the still frames and in time push the ball past
      // kMinMove.
      m_fSpeed = 0.0f;
      Flatten(m_vDirection);
      if (m_bAlignToGround)
      {
        TVector4 vOut, vNormal(0.0f, -1.0f, 0.0f, 1.0f);
        TVector3 vAngles;
        TINT32 iAlpha = 0;
        pTerrain->GetGroundShadowInfo(m_vPosition, 0.0f, vOut, iAlpha, vAngles, vNormal, fRadius, 2.0f * fRadius, 0);
        if (vNormal.MagnitudeSq() > 0.0f) vNormal.Normalise();
        // This turns only m_vFacing; the direction of travel stays flat.
        SetDirection(vNormal);
      }
    }
  }
  else if (m_fSpeed != 0.0f)
  {
    m_iRestCount = 0;
  }

  // Undoes the shift made at the start, so no path between the two may return early.
  m_vPosition += m_vCentreShift;
  return bResult;
}

TUINT32 ABallSteer2::Sweep(TFLOAT& a_rfDistance, TVector4& a_rNormal, ACollisionObject*& a_rpObject, TUINT32 a_uiObjectMask)
{
  a_rpObject = TNULL;
  TFLOAT fStepGap = 0.0f, fPlaneDistance = 0.0f;
  if (ACollisionManager* pCollision = ACollisionManager::GetSingleton())
  {
    // The unit's own body is the mover, which the sweep passes over.
    AUnit* pUnit = GetUnit();
    return pCollision->CollideSweptSphere(m_vPosition, GetBallRadius(), pUnit ? pUnit->GetCollisionObject() : TNULL, m_vDirection, a_rfDistance,
                                          a_rNormal, 0.0f, fStepGap, fPlaneDistance, TNULL, a_uiObjectMask, &a_rpObject, 0);
  }
  // Without the collision objects, the terrain alone.
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The mask names what to pass over, so a set terrain bit means there is nothing left to hit.
  if (!pTerrain || (a_uiObjectMask & ACollisionManager::MASK_TERRAIN)) return 0;
  return pTerrain->CollideSweptSphere(m_vPosition, GetBallRadius(), m_vDirection, a_rfDistance, a_rNormal, 0.0f, fStepGap, fPlaneDistance, 0)
             ? ACollisionManager::HIT_TERRAIN
             : 0;
}

TBOOL ABallSteer2::Move(TFLOAT a_fDistance, TFLOAT a_fLift, TBOOL a_bAllowRest, TINT32 a_iBounces)
{
  // This also ends the chain of bounces once little travel is left, and keeps a_fDistance above 0
  // for the division further down.
  if (a_fDistance <= kMinMove) return TTRUE;

  TFLOAT fTravel = a_fDistance;
  TVector4 vNormal(0.0f, -1.0f, 0.0f, 1.0f);
  ACollisionObject* pObject = TNULL;
  const TUINT32 uiHit = Sweep(fTravel, vNormal, pObject, m_uiCollisionMask);
  if (uiHit == 0)
  {
    m_vPosition += m_vDirection * fTravel;
    return TTRUE;
  }

  if (pObject)
  {
    if ((uiHit & MOVABLE_FLAG) && (pObject->GetFlags() & MOVABLE_FLAG))
    {
      // Knocked off sideways rather than bouncing: away from the object, or
      // along its unit's facing when it fell on it from above or below.
      vNormal = m_vPosition - pObject->GetPositionPoint();
      vNormal.Normalise();
      if (TMath::Abs(vNormal.x) < 0.1f && TMath::Abs(vNormal.z) < 0.1f)
      {
        AUnit* pOwner = pObject->GetUnit();
        if (pOwner && pOwner->GetSteer()) vNormal = pOwner->GetSteer()->GetFacingRef();
      }
      // A slight downward tilt: the ball leaves almost level, with its speed unchanged.
      vNormal.y = 0.01f;
      vNormal.Normalise();
      m_vDirection.Set(vNormal.x, vNormal.y, vNormal.z, m_vDirection.w);
      m_iRestCount = 0;
      // The first sweep shortened fTravel and the ball has not moved yet, so the full distance is
      // tried again. Passing over movable objects lets it get clear of the one it touches.
      fTravel = a_fDistance;
      Sweep(fTravel, vNormal, pObject, MOVABLE_FLAG);
      m_vPosition += m_vDirection * fTravel;
      return TTRUE;
    }
    // The underside of an object stops the ball dead. With the speed at 0 OnUpdate leaves the rest
    // count alone, and gravity pulls the ball down from the next frame.
    if (vNormal.y == 1.0f)
    {
      m_fSpeed = 0.0f;
      return TTRUE;
    }
    // Other object faces that lean downwards act as upright walls, so they cannot drive the ball
    // down.
    if (vNormal.y > 0.0f) Flatten(vNormal);
  }

  m_vPosition += m_vDirection * fTravel;

  // True only for the frame's first call, so later bounces in the same frame neither count towards
  // rest nor play the cue.
  if (a_bAllowRest)
  {
    if (m_vDirection.y > 0.0f && m_fSpeed < kSettleSpeed)
    {
      // Counted here because the zeroed speed makes OnUpdate skip both of its own changes to the
      // count.
      m_iRestCount++;
      m_fSpeed = 0.0f;
      Flatten(m_vDirection);
      return TTRUE;
    }
    if (m_fSpeed > kLoudSpeed && m_fSoundTimer <= 0.0f)
    {
      ASoundService::Get().PlayCueAtPosition(CUE_BOUNCE, m_vPosition);
      m_fSoundTimer = kSoundPause;
    }
  }

  const TFLOAT fBounce = m_pTraits ? m_pTraits->m_fBounce : 1.0f;
  const TFLOAT fInto = TVector4::DotProduct3(m_vDirection, vNormal);
  // A bounce of 1 mirrors the direction and 0.5 just removes the part into the surface. Falling
  // along (0.6, 0.8, 0) onto a floor with normal (0, -1, 0), fInto is -0.8 and Y becomes -0.8 or
  // 0.
  m_vDirection.x -= 2.0f * fBounce * fInto * vNormal.x;
  m_vDirection.y -= 2.0f * fBounce * fInto * vNormal.y;
  m_vDirection.z -= 2.0f * fBounce * fInto * vNormal.z;

  // The rest of the travel, cut down, goes on from the bounce; the bounces
  // of one move are counted.
  if (a_iBounces + 1 >= MAX_BOUNCES) return TTRUE;
  // With a share of 0.01, a travel of 0.5 that hits after 0.2 leaves 0.003, too short for another
  // move. The new direction then takes effect next frame.
  const TFLOAT fLeft = (a_fDistance - fTravel) * m_fBounceTravel;
  const TFLOAT fLift = fLeft / a_fDistance * a_fLift;
  m_vDirection.y += fLift;
  if (m_vDirection.MagnitudeSq() > 0.0f) m_vDirection.Normalise();
  return Move(fLeft, fLift, TFALSE, a_iBounces + 1);
}

// Placement and motion

TBOOL ABallSteer2::SetPosition(const TVector4& a_rPosition)
{
  // Speed, direction and rest count are kept, so a resting ball stays at rest where it is put.
  m_vPosition = a_rPosition;
  return TTRUE;
}

TBOOL ABallSteer2::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void ABallSteer2::GetPositionVector3(TVector3& a_rOut)
{
  a_rOut.Set(m_vPosition.x, m_vPosition.y, m_vPosition.z);
}

void ABallSteer2::SetVelocity(const TVector4& a_rVelocity)
{
  SetMotion(a_rVelocity);
  // Wakes a resting ball; it must run before the next OnUpdate, which could otherwise hand the
  // unit to the rest steer class.
  m_iRestCount = 0;
}
