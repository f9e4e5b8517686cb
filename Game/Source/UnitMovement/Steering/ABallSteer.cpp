#include "UnitMovement/Steering/ABallSteer.h"

#include "Math/TMath.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "UnitMovement/Steering/ASteerTerrain.h"
#include "UnitMovement/Steering/ASteerTraits.h"

using namespace Vorlen;

// Ball steers take the small slots of the steer pool.
static_assert(sizeof(ABallSteer) < ASteerPool::LARGE_STEER_SIZE);

TDEFINE_CLASS(ABallSteer, ASteer, 3, 0)

namespace {

// The share of MAX_STEP a gathered time may pass it by and still be one step.
constexpr TFLOAT kStepSlack = 0.001f;
// A step that moves no further than this does not land.
constexpr TFLOAT kLandingTravel = 0.0001f;
constexpr TFLOAT kLandingSpeed = 0.05f;
constexpr TFLOAT kGroundProbe = 0.05f;
// A landing is heard when this share of the speed into the surface is above
// the same value.
constexpr TFLOAT kBallImpactShare = 0.2f;
// How far past the contact the landing's surface is looked for.
constexpr TFLOAT kBallSurfaceProbe = 0.1f;

// The part of a_rVector along the normal.
TVector4 Along(const TVector4& a_rVector, const TVector4& a_rNormal)
{
  const TFLOAT fNormalSq = a_rNormal.MagnitudeSq();
  if (fNormalSq <= 0.0f) return TVector4(0.0f, 0.0f, 0.0f, a_rVector.w);
  return a_rNormal * (TVector4::DotProduct3(a_rVector, a_rNormal) / fNormalSq);
}

}  // namespace

ABallSteer::ABallSteer()
    : m_vPosition(TVector4::VEC_ZERO),
      m_vDirection(TVector4::VEC_POSY),
      m_vFacing(TVector4::VEC_POSX),
      m_vContactNormal(TVector4::VEC_ZERO),
      m_fSpeed(0.0f),
      m_fStepTime(0.0f),
      m_iState(STATE_RESTING),
      m_iPassesLeft(0),
      m_fRestitution(RESTITUTION),
      m_fImpactFriction(0.0f),
      m_fRollThreshold(0.0f),
      m_fRollingFriction(0.0f),
      m_fGravity(GRAVITY),
      m_iBounceCue(-1),
      m_bImpactSounds(TFALSE),
      m_bCarefulPlacement(TFALSE),
      m_bImpactHeard(TFALSE)
{
}

// Life cycle

TBOOL ABallSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  a_pPrevious->GetPosition(m_vPosition);
  Settle();
  a_pPrevious->GetFacing(m_vFacing);
  TVector4 vVelocity;
  a_pPrevious->GetVelocityPoint(vVelocity);
  SetMotion(vVelocity);
  m_iState = STATE_RESTING;
  return TTRUE;
}

TBOOL ABallSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vPosition = a_rPosition;
  if (!a_rPosition.IsEqual(TVector4::VEC_ZERO)) Settle();
  m_vFacing = a_rDirection;
  m_vDirection = TVector4::VEC_POSY;
  m_fSpeed = 0.0f;
  m_iState = STATE_RESTING;
  return TTRUE;
}

TFLOAT ABallSteer::GetBallRadius() const
{
  return m_pTraits ? m_pTraits->m_fRadius : 0.0f;
}

void ABallSteer::SetMotion(const TVector4& a_rVelocity)
{
  const TFLOAT fSpeed = a_rVelocity.Magnitude();
  m_fSpeed = fSpeed;
  if (fSpeed > 0.0f) m_vDirection.Set(a_rVelocity.x / fSpeed, a_rVelocity.y / fSpeed, a_rVelocity.z / fSpeed, m_vDirection.w);
}

void ABallSteer::Settle()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain || !pTerrain->IsLoaded()) return;
  // A careful placement pushes again while a push still moves the ball.
  const TINT32 iPushes = m_bCarefulPlacement ? CAREFUL_PUSHES : 1;
  for (TINT32 i = 0; i < iPushes; i++)
  {
    TVector4 vOut;
    if (!pTerrain->PushOutSphere(TVector4(m_vPosition.x, m_vPosition.y, m_vPosition.z, GetBallRadius()), vOut, -1, TERRAIN_MASK)) return;
    if (vOut.x == m_vPosition.x && vOut.y == m_vPosition.y && vOut.z == m_vPosition.z) return;
    m_vPosition.Set(vOut.x, vOut.y, vOut.z, m_vPosition.w);
  }
}

TBOOL ABallSteer::Sweep(const TVector4& a_rDirection, TFLOAT& a_rfDistance, TVector4& a_rNormal) const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return TFALSE;
  TFLOAT fStepGap = 0.0f, fPlaneDistance = 0.0f;
  return pTerrain->CollideSweptSphere(m_vPosition, GetBallRadius(), a_rDirection, a_rfDistance, a_rNormal, 0.0f, fStepGap, fPlaneDistance,
                                      TERRAIN_MASK);
}

// The simulation

TBOOL ABallSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_fStepTime += a_fDeltaTime;
  if (m_fStepTime < MIN_STEP) return TTRUE;
  // A frame of 1/30 s (give or take a rounding) is still one step.
  const TINT32 iSteps = TMath::Max(TINT32(1), TINT32(TMath::Ceil(m_fStepTime / MAX_STEP - kStepSlack)));
  const TFLOAT fStep = m_fStepTime / TFLOAT(iSteps);
  for (TINT32 i = 0; i < iSteps && (m_iState == STATE_ROLLING || m_iState == STATE_FLYING); i++) Step(fStep);
  m_fStepTime = 0.0f;
  return TTRUE;
}

void ABallSteer::Step(TFLOAT a_fTime)
{
  m_iPassesLeft = MAX_PASSES;
  if (m_iState == STATE_ROLLING)
  {
    Roll(a_fTime);
    return;
  }
  TVector4 vVelocity = m_vDirection * m_fSpeed;
  vVelocity.y += m_fGravity * a_fTime;
  SetMotion(vVelocity);
  Fly(a_fTime);
}

void ABallSteer::Fly(TFLOAT a_fTime)
{
  TFLOAT fTime = a_fTime;
  // A pass that hardly moves and does not land would repeat with almost the
  // same time: the passes are counted.
  while (m_iPassesLeft-- > 0)
  {
    TFLOAT fDistance = fTime * m_fSpeed;
    TVector4 vNormal;
    const TBOOL bHit = Sweep(m_vDirection, fDistance, vNormal);
    m_vPosition += m_vDirection * fDistance;
    if (!bHit) return;
    const TFLOAT fLeft = m_fSpeed > 0.0f ? fTime - fDistance / m_fSpeed : fTime;
    const TFLOAT fImpactSpeed = m_fSpeed;

    TVector4 vInto;
    SetMotion(Bounce(vNormal, vInto));
    const TFLOAT fRebound = m_fRestitution * vInto.Magnitude();
    if (fDistance > kLandingTravel && (fRebound < kLandingSpeed || (fImpactSpeed > 0.0f && m_fRollThreshold > fRebound / fImpactSpeed)))
    {
      // Landed: the part into the surface is dropped.
      SetMotion(m_vDirection * m_fSpeed + vInto * m_fRestitution);
      m_vContactNormal = vNormal;
      m_iState = STATE_ROLLING;
      Roll(fLeft);
      return;
    }
    fTime = fLeft;
  }
}

TVector4 ABallSteer::Bounce(const TVector4& a_rNormal, TVector4& a_rvInto)
{
  TVector4 vVelocity = m_vDirection * m_fSpeed;
  a_rvInto = Along(vVelocity, a_rNormal);
  PlayImpact(a_rNormal, a_rvInto.Magnitude());
  vVelocity -= a_rvInto;
  if (m_fImpactFriction > 0.0f) vVelocity = vVelocity * m_fImpactFriction;
  if (a_rvInto.MagnitudeSq() > 1.0f || m_fSpeed > 2.0f)
    vVelocity -= a_rvInto * m_fRestitution;
  else
    a_rvInto.Set(0.0f, 0.0f, 0.0f, a_rvInto.w);
  return vVelocity;
}

void ABallSteer::PlayImpact(const TVector4& a_rNormal, TFLOAT a_fImpactSpeed)
{
  if (!m_bImpactSounds || m_bImpactHeard || kBallImpactShare * a_fImpactSpeed <= kBallImpactShare) return;
  m_bImpactHeard = TTRUE;
  // The surface met: a ray from the centre through the contact.
  TFLOAT fDistance = 0.0f;
  TINT32 iSurface = -1;
  TVector4 vInto = a_rNormal * -1.0f;
  vInto.w = 1.0f;
  ASteerTerrain::CastRay(m_vPosition, vInto, GetBallRadius() + kBallSurfaceProbe, TERRAIN_MASK, fDistance, iSurface);
  const TINT32 iCue = iSurface == SMOOTH_SURFACE ? CUE_SMOOTH_LANDING : m_iBounceCue;
  if (iCue >= 0) ASoundService::Get().PlayCueAtPosition(iCue, m_vPosition);
}

void ABallSteer::Roll(TFLOAT a_fTime)
{
  TFLOAT fProbe = kGroundProbe;
  TVector4 vNormal;
  if (!Sweep(TVector4::VEC_POSY, fProbe, vNormal))
  {
    // The ground fell away.
    m_iState = STATE_FLYING;
    TVector4 vVelocity = m_vDirection * m_fSpeed;
    vVelocity.y += m_fGravity * a_fTime;
    SetMotion(vVelocity);
    Fly(a_fTime);
    return;
  }

  // The slope's pull; against the motion it can at most stop the ball.
  TVector4 vPull(0.0f, m_fGravity, 0.0f, 1.0f);
  vPull -= Along(vPull, m_vContactNormal);
  TFLOAT fAgainst = TVector4::DotProduct3(vPull, m_vDirection) + (a_fTime > 0.0f ? m_fSpeed / a_fTime : 0.0f);
  if (fAgainst >= 0.0f) fAgainst = 0.0f;
  vPull -= m_vDirection * fAgainst;
  SetMotion(m_vDirection * m_fSpeed + vPull * a_fTime);
  if (m_fRollingFriction > 0.0f)
  {
    // Friction slows the ball to a stop, never past it.
    const TFLOAT fSlowed = m_fSpeed - m_fRollingFriction * m_fGravity * a_fTime;
    m_fSpeed = fSlowed > 0.0f ? fSlowed : 0.0f;
    if (m_fSpeed < REST_SPEED)
    {
      m_fSpeed = 0.0f;
      m_iState = STATE_RESTING;
      return;
    }
  }

  TFLOAT fDistance = m_fSpeed * a_fTime;
  if (!Sweep(m_vDirection, fDistance, vNormal))
  {
    m_vPosition += m_vDirection * fDistance;
    return;
  }
  m_iState = STATE_FLYING;
  Fly(a_fTime);
}

// Placement and motion

TBOOL ABallSteer::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  Settle();
  m_vDirection = TVector4::VEC_POSY;
  m_fSpeed = 0.0f;
  m_iState = STATE_RESTING;
  m_bImpactHeard = TFALSE;
  return TTRUE;
}

TBOOL ABallSteer::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void ABallSteer::GetPositionVector3(TVector3& a_rOut)
{
  a_rOut.Set(m_vPosition.x, m_vPosition.y, m_vPosition.z);
}

void ABallSteer::GetFacingVector3(TVector3& a_rOut)
{
  a_rOut.Set(m_vFacing.x, m_vFacing.y, m_vFacing.z);
}

void ABallSteer::GetVelocityPoint(TVector4& a_rOut)
{
  a_rOut = m_vDirection * m_fSpeed;
  a_rOut.w = 1.0f;
}

TVector4& ABallSteer::GetVelocity(TVector4& a_rOut)
{
  a_rOut = m_vDirection * m_fSpeed;
  return a_rOut;
}

void ABallSteer::SetVelocity(const TVector4& a_rVelocity)
{
  SetMotion(a_rVelocity);
  m_iState = STATE_FLYING;
  m_bImpactHeard = TFALSE;
}
