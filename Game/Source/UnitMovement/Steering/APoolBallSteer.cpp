/*
 * Moves a pool ball as a sphere over a flat table. While it rolls, each update applies friction
 * and sweeps the ball against terrain, other balls and pockets, stopping at the nearest and
 * answering that hit before going on with the distance left. m_iState decides what an update does:
 * SetVelocity starts a roll, SetPosition ends one, and a pocket turns it into sinking, which
 * finishes at the parking position. A strike writes the velocity of both balls, so one ball's
 * update can wake another. The hit flags add up over updates until ClearHits.
 */
#include "UnitMovement/Steering/APoolBallSteer.h"

#include "Math/TMath.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

// Pool balls take the small slots of the steer pool.
static_assert(sizeof(APoolBallSteer) < ASteerPool::LARGE_STEER_SIZE);

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable APoolBallSteer::ms_oFunctionTable(&TGetClass(APoolBallSteer), &ASteer::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(APoolBallSteer)
TDEFINE_CLASS_RECORD(APoolBallSteer, ASteer, 3, 0)

void APoolBallSteer::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
}

void APoolBallSteer::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

namespace {

constexpr TFLOAT kTableSkin = 0.01f;
constexpr TFLOAT kSweepSkin = 0.001f;
const TVector4 kPoolBallSteerZero(0.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

// The state starts as rolling with no velocity, so the first update sets the ball to table height
// and the next check in Roll puts it to rest.
APoolBallSteer::APoolBallSteer()
    : m_fMinSpeed(0.05f),
      m_fFriction(-0.85f),
      m_fRadius(0.045f),
      m_vPosition(kPoolBallSteerZero),
      m_vVelocity(kPoolBallSteerZero),
      m_vFacing(TVector4::VEC_POSX),
      m_vParkingPosition(kPoolBallSteerZero),
      m_vTablePoint(kPoolBallSteerZero),
      m_iState(STATE_ROLLING),
      m_pPockets(TNULL),
      m_iNumPockets(0),
      m_iPocket(0),
      m_fPocketRadius(0.0f),
      m_pFirstBallHit(TNULL),
      m_bHitBall(TFALSE),
      m_bHitCushion(TFALSE),
      m_bPocketed(TFALSE)
{
}

TBOOL APoolBallSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  // On a refusal by the base class the ball's own position, facing and velocity stay untouched.
  if (!a_pPrevious || !ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  a_pPrevious->GetPosition(m_vPosition);
  a_pPrevious->GetFacing(m_vFacing);
  a_pPrevious->GetVelocityPoint(m_vVelocity);
  m_iState = STATE_ROLLING;
  return TTRUE;
}

TBOOL APoolBallSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vPosition = a_rPosition;
  m_vFacing = a_rDirection;
  m_vVelocity = kPoolBallSteerZero;
  m_iState = STATE_ROLLING;
  return TTRUE;
}

void APoolBallSteer::SetPockets(TINT32 a_iCount, const TVector4* a_pCentres, TFLOAT a_fRadius)
{
  // Only the pointer is kept, so the array must outlive its use here. A null array or a negative
  // count leaves no pockets.
  m_pPockets = a_pCentres;
  m_iNumPockets = a_pCentres ? TMath::Max(a_iCount, 0) : 0;
  m_fPocketRadius = a_fRadius;
}

void APoolBallSteer::ClearHits()
{
  // Clearing m_bPocketed does not stop a ball that is sinking; that depends on m_iState alone.
  m_pFirstBallHit = TNULL;
  m_bHitBall = m_bHitCushion = m_bPocketed = TFALSE;
}

TBOOL APoolBallSteer::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  m_vVelocity = kPoolBallSteerZero;
  m_iState = STATE_RESTING;
  return TTRUE;
}

TBOOL APoolBallSteer::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void APoolBallSteer::GetPositionVector3(TVector3& a_rOut)
{
  a_rOut = TVector3(m_vPosition.x, m_vPosition.y, m_vPosition.z);
}

void APoolBallSteer::GetFacingVector3(TVector3& a_rOut)
{
  a_rOut = TVector3(m_vFacing.x, m_vFacing.y, m_vFacing.z);
}

void APoolBallSteer::GetVelocityPoint(TVector4& a_rOut)
{
  a_rOut.Set(m_vVelocity.x, m_vVelocity.y, m_vVelocity.z, 1.0f);
}

TVector4& APoolBallSteer::GetVelocity(TVector4& a_rOut)
{
  a_rOut = m_vVelocity;
  return a_rOut;
}

void APoolBallSteer::SetVelocity(const TVector4& a_rVelocity)
{
  m_vVelocity = a_rVelocity;
  // Motion stays in the table plane. The state is set whatever it was before, which is how a
  // resting ball starts to roll when struck.
  m_vVelocity.y = 0.0f;
  m_iState = STATE_ROLLING;
}

TBOOL APoolBallSteer::IsOverlappingAnotherBall()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return TFALSE;
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
  {
    ASteer* pSteer = pUnit->GetSteer();
    if (!pSteer || pSteer == this || !pSteer->IsA(&TGetClass(APoolBallSteer))) continue;
    // Squares are compared to spare a root. Two balls of radius 0.045 overlap below 0.09; exactly
    // touching does not count. Balls in every state are tested, pocketed ones too.
    const TFLOAT fReach = m_fRadius + pSteer->GetRadius();
    if (TVector4::DistanceSq(m_vPosition, pSteer->GetPositionRef()) < fReach * fReach) return TTRUE;
  }
  return TFALSE;
}

TBOOL APoolBallSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_iState == STATE_ROLLING)
  {
    m_vPosition.y = m_vTablePoint.y;
    Roll(a_fDeltaTime);
  }
  else if (m_iState == STATE_SINKING)
    Sink(a_fDeltaTime);
  return TTRUE;
}

// a_rfDistance comes in as the free path so far and goes out cut to the hit. Each sweep gets the
// shortened value, so the last ball recorded is the nearest, provided SweptSphereSphere reports
// only hits within the distance it is given.
APoolBallSteer* APoolBallSteer::SweepBalls(const TVector4& a_rDirection, TFLOAT& a_rfDistance)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return TNULL;
  APoolBallSteer* pHit = TNULL;
  AUnit* pSelf = GetUnit();
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
  {
    if (pUnit == pSelf) continue;
    ASteer* pSteer = pUnit->GetSteer();
    if (!pSteer || pSteer == this || !pSteer->IsA(&TGetClass(APoolBallSteer))) continue;
    APoolBallSteer* pBall = static_cast<APoolBallSteer*>(pSteer);
    // Sinking and pocketed balls are off the table and must not be struck.
    if (pBall->m_iState != STATE_RESTING && pBall->m_iState != STATE_ROLLING) continue;
    TFLOAT fDistance = a_rfDistance;
    TVector4 vNormal;
    if (TMath::SweptSphereSphere(m_vPosition, m_fRadius, a_rDirection, pBall->m_vPosition, m_fRadius, fDistance, vNormal, kSweepSkin))
    {
      // A negative distance would move the ball backwards.
      a_rfDistance = TMath::Max(fDistance, 0.0f);
      pHit = pBall;
    }
  }
  return pHit;
}

TINT32 APoolBallSteer::SweepPockets(const TVector4& a_rDirection, TFLOAT& a_rfDistance)
{
  TINT32 iHit = -1;
  const TFLOAT fReach = m_fRadius + m_fPocketRadius;
  for (TINT32 i = m_iNumPockets - 1; i >= 0; i--)
  {
    const TVector4& rCentre = m_pPockets[i];
    // Already within reach of the pocket, so there is no path left to travel. The loop runs
    // downwards, so of several such pockets the lowest index wins.
    if (TVector4::DistanceSq(m_vPosition, rCentre) < fReach * fReach)
    {
      a_rfDistance = 0.0f;
      iHit = i;
      continue;
    }
    TFLOAT fDistance = a_rfDistance;
    TVector4 vNormal;
    if (TMath::SweptSphereSphere(m_vPosition, m_fRadius, a_rDirection, rCentre, m_fPocketRadius, fDistance, vNormal, kSweepSkin))
    {
      a_rfDistance = TMath::Max(fDistance, 0.0f);
      iHit = i;
    }
  }
  return iHit;
}

void APoolBallSteer::Roll(TFLOAT a_fDeltaTime)
{
  if (m_vVelocity.x == 0.0f && m_vVelocity.y == 0.0f && m_vVelocity.z == 0.0f)
  {
    m_iState = STATE_RESTING;
    m_vVelocity = kPoolBallSteerZero;
    return;
  }
  // The friction factor is negative, so this addition slows the ball: at -0.85 and a step of 0.05,
  // a speed of 2 drops to 1.915.
  m_vVelocity += m_vVelocity * (m_fFriction * a_fDeltaTime);
  TVector4 vDirection = m_vVelocity;
  TFLOAT fSpeed = vDirection.NormaliseMag();
  TFLOAT fRemaining = fSpeed * a_fDeltaTime;

  // The pass limit bounds the number of hits handled in one update; distance still left after the
  // last pass is dropped.
  for (TINT32 iPass = 0; iPass < MAX_PASSES && fRemaining > 0.0f; iPass++)
  {
    TFLOAT fDistance = fRemaining;
    TVector4 vNormal(0.0f, -1.0f, 0.0f, 0.0f);
    TBOOL bTable = TFALSE;
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
    {
      TFLOAT fStepGap = 0.0f, fPlaneDistance = 0.0f;
      bTable = pTerrain->CollideSweptSphere(m_vPosition, m_fRadius, vDirection, fDistance, vNormal, kTableSkin, fStepGap, fPlaneDistance, 0);
    }
    // The order matters. Each sweep can only shorten what the one before left, so a pocket found
    // is at least as near as the ball, and the ball as the cushion. The hits are answered in the
    // reverse order for that reason.
    APoolBallSteer* pBall = SweepBalls(vDirection, fDistance);
    const TINT32 iPocket = SweepPockets(vDirection, fDistance);
    m_vPosition += vDirection * fDistance;
    m_vPosition.w = 1.0f;
    fRemaining -= fDistance;

    if (iPocket >= 0)
    {
      m_bPocketed = TTRUE;
      m_vVelocity = kPoolBallSteerZero;
      m_iPocket = iPocket;
      m_iState = STATE_SINKING;
      return;
    }
    if (pBall)
    {
      const TVector4 u = vDirection * fSpeed;
      TVector4 w;
      pBall->GetVelocity(w);
      TVector4 h = pBall->m_vPosition - m_vPosition;
      h.Normalise();
      const TFLOAT a = TVector4::DotProduct3(u, h), b = TVector4::DotProduct3(w, h);
      // Skipped when neither ball moves towards the other. Otherwise they swap their speeds along
      // the line of centres h and keep the rest: u = (2, 0, 0) against a resting ball with h =
      // (0.6, 0, 0.8) leaves (1.28, 0, -0.96) and gives the other (0.72, 0, 0.96).
      if (a > 0.0f || b < 0.0f)
      {
        m_bHitBall = TTRUE;
        if (!m_pFirstBallHit) m_pFirstBallHit = pBall->GetUnit();
        SetVelocity(u - h * (a - b));
        pBall->SetVelocity(w + h * (a - b));
      }
      vDirection = m_vVelocity;
      fSpeed = vDirection.NormaliseMag();
      if (fSpeed < m_fMinSpeed)
      {
        m_iState = STATE_RESTING;
        m_vVelocity = kPoolBallSteerZero;
        return;
      }
    }
    else if (bTable)
    {
      m_bHitCushion = TTRUE;
      // The bounce is kept flat, then mirrored without loss of speed: direction (0.6, 0, 0.8) on
      // normal (-1, 0, 0) becomes (-0.6, 0, 0.8).
      vNormal.y = 0.0f;
      vNormal.Normalise();
      vDirection -= vNormal * (2.0f * TVector4::DotProduct3(vNormal, vDirection));
      vDirection.y = 0.0f;
      vDirection.Normalise();
    }
  }
  // Direction and speed are carried apart through the passes and joined again here, so a cushion
  // bounce reaches the stored velocity only now.
  if (fSpeed >= m_fMinSpeed)
  {
    m_vVelocity = vDirection * fSpeed;
    m_vVelocity.w = 0.0f;
  }
  else
  {
    m_iState = STATE_RESTING;
    m_vVelocity = kPoolBallSteerZero;
  }
}

void APoolBallSteer::Sink(TFLOAT a_fDeltaTime)
{
  // The pockets can be replaced while a ball sinks; with an index that no longer fits, the ball
  // stays where it is.
  if (!m_pPockets || m_iPocket < 0 || m_iPocket >= m_iNumPockets) return;
  TVector4 vTarget = m_pPockets[m_iPocket];
  vTarget.y += 2.0f * m_fRadius;
  vTarget.w = 1.0f;
  // Exact comparison works because the last step below assigns the target itself. Parking follows
  // one update later, and Normalise is not given a zero vector.
  if (m_vPosition.x == vTarget.x && m_vPosition.y == vTarget.y && m_vPosition.z == vTarget.z)
  {
    SetPosition(m_vParkingPosition);
    // Must come after SetPosition, which sets the state to resting.
    m_iState = STATE_POCKETED;
    return;
  }
  TVector4 vLeft = vTarget - m_vPosition;
  const TFLOAT fLeftSq = vLeft.MagnitudeSq();
  TVector4 vStep = vLeft;
  vStep.Normalise();
  vStep.Multiply(SINK_SPEED * a_fDeltaTime);
  // A step longer than what is left would overshoot and swing about the target, so it lands on it
  // instead.
  if (vStep.MagnitudeSq() > fLeftSq)
    m_vPosition = vTarget;
  else
  {
    m_vPosition += vStep;
    m_vPosition.w = 1.0f;
  }
}
