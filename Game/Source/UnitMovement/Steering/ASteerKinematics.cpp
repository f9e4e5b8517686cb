/*
 * Supplies the neutral base of a unit's motion state and the maths that the moving classes build
 * on. The default queries write the zero point into the caller's vector, while the helpers cut
 * frame time into sub-steps, find a heading along a segment and step a turn rate against the
 * traits. One static set of obstruction lists serves every object: it is filled before a
 * kinematics update, read during it and cleared afterwards. The set keeps pointers only, so the
 * lists must outlive that use.
 */
#include "UnitMovement/Steering/ASteerKinematics.h"

#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASteerKinematics, TObject, 0, 1)

AKinematicsObstructionListSet ASteerKinematics::ms_oObstructionLists;

TBOOL AKinematicsObstructionListSet::Add(const AKinematicsObstructionList* a_pList)
{
  // A full set refuses the list and stays as it was, so callers can treat the entries below
  // m_iNumLists as valid.
  if (!TVERIFY(m_iNumLists < MAX_NUM_LISTS)) return TFALSE;
  m_apLists[m_iNumLists++] = a_pList;
  return TTRUE;
}

void AKinematicsObstructionListSet::Clear()
{
  for (TINT32 i = 0; i < m_iNumLists; i++) m_apLists[i] = TNULL;
  m_iNumLists = 0;
}

TBOOL ASteerKinematics::Initialise(const TVector4&, const TVector4&, ASteerTraits* a_pTraits, TFLOAT)
{
  m_pSteer = TNULL;
  m_pTraits = a_pTraits;
  return TTRUE;
}

TBOOL ASteerKinematics::InitialiseFromSteer(ASteer* a_pSourceSteer)
{
  // Null is accepted here and leaves both pointers null; the helpers below then answer 0, null or
  // false.
  m_pSteer = a_pSourceSteer;
  m_pTraits = a_pSourceSteer ? a_pSourceSteer->GetTraits() : TNULL;
  return TTRUE;
}

TVector4& ASteerKinematics::GetMoveVelocity(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TVector4& ASteerKinematics::GetVelocity(TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TVector4& ASteerKinematics::PredictPosition(TFLOAT, TVector4& a_rOut)
{
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TFLOAT ASteerKinematics::GetNHolonomicRate()
{
  return m_pTraits ? m_pTraits->m_fNHolonomicRate : 0.0f;
}

TFLOAT ASteerKinematics::GetSpeedFraction()
{
  if (!m_pTraits || m_pTraits->m_fMaxSpeed <= 0.0f) return 0.0f;
  // GetSpeed is virtual, so this divides the speed of the concrete class.
  return GetSpeed() / m_pTraits->m_fMaxSpeed;
}

TFLOAT ASteerKinematics::ScaleByMaxSpeed(TFLOAT a_fValue) const
{
  return m_pTraits ? a_fValue * m_pTraits->m_fMaxSpeed : 0.0f;
}

AKinematicsObstructionListSet* ASteerKinematics::FillObstructionLists(const AKinematicsObstructionList* a_pNetworkUnits)
{
  // Emptying the set first leaves room for both lists, so neither Add below can be refused.
  ms_oObstructionLists.Clear();
  if (a_pNetworkUnits && a_pNetworkUnits->Size() > 0) ms_oObstructionLists.Add(a_pNetworkUnits);
  if (AKinematicsObstructionManager* pManager = AKinematicsObstructionManager::GetSingleton())
    if (pManager->GetObstructionList().Size() > 0) ms_oObstructionLists.Add(&pManager->GetObstructionList());
  return &ms_oObstructionLists;
}

void ASteerKinematics::ClearObstructionLists()
{
  ms_oObstructionLists.Clear();
}

TBOOL ASteerKinematics::AdvanceSubStep(TFLOAT& a_rfUnsimulated, TFLOAT& a_rfStep)
{
  // Halving avoids a tiny last step: 0.035 s becomes 0.0175 twice instead of 0.0333 and 0.0017. A
  // longer 0.07 s first gives a whole step of 0.0333, then two halves of 0.0183.
  if (a_rfUnsimulated > SUB_STEP && a_rfUnsimulated < SPLIT_WINDOW)
  {
    a_rfStep = a_rfUnsimulated * 0.5f;
    a_rfUnsimulated -= a_rfStep;
    return TTRUE;
  }
  if (a_rfUnsimulated >= SUB_STEP)
  {
    a_rfStep = SUB_STEP;
    a_rfUnsimulated -= a_rfStep;
    return TTRUE;
  }
  if (a_rfUnsimulated >= MIN_SUB_STEP)
  {
    a_rfStep = a_rfUnsimulated;
    a_rfUnsimulated = 0.0f;
    return TTRUE;
  }
  // Dropping the rest here is what ends a caller's loop with no time carried over.
  a_rfUnsimulated = 0.0f;
  a_rfStep = 0.0f;
  return TFALSE;
}

TVector4 ASteerKinematics::ComputeSegmentHeading(const TVector4& a_rStart, const TVector4& a_rEnd, const TVector4& a_rPoint, const TVector4& a_rFacing,
                                                 TFLOAT& a_rfLateral, TBOOL& a_rbPassed, TBOOL a_bStraightToEnd)
{
  TVector4 vAlong = a_rEnd - a_rStart;
  const TFLOAT fLength = vAlong.Magnitude();
  if (fLength <= 0.0f)
  {
    // A segment without length has been passed already.
    a_rfLateral = 0.0f;
    a_rbPassed = TTRUE;
    return TVector4::VEC_ZERO;
  }
  vAlong.Divide(fLength);
  // Projects the point onto the line. From (0,0,0) to (10,0,0), the point (4,0,3) gives fAlong 4
  // and a lateral distance of 3, and is not passed; at x = 10 it would be. Heights count too, so
  // callers level the points first.
  const TVector4 vFromStart = a_rPoint - a_rStart;
  const TFLOAT fAlong = TVector4::DotProduct3(vFromStart, vAlong);
  a_rbPassed = fAlong >= fLength;
  const TVector4 vOffset = vFromStart - vAlong * fAlong;
  a_rfLateral = vOffset.Magnitude();

  // On the line, a facing less than a right angle off its direction needs no correction, and the
  // zero point tells the caller so.
  if (a_rfLateral > 0.0f || TVector4::DotProduct3(a_rFacing, vAlong) <= 0.0f)
  {
    TVector4 vHeading;
    if (a_bStraightToEnd)
    {
      vHeading.Set(a_rEnd.x - a_rPoint.x, 0.0f, a_rEnd.z - a_rPoint.z, 1.0f);
    }
    else
    {
      // Back to the line, blended with the way along it.
      const TVector4 vBack = vAlong * fAlong - vFromStart;
      vHeading.Lerp4(vBack, vAlong, 0.9f);
    }
    vHeading.Normalise();
    return vHeading;
  }
  return TVector4::VEC_ZERO;
}

TFLOAT ASteerKinematics::StepTurnRate(TFLOAT a_fRate, TFLOAT a_fAngle, TFLOAT a_fStep) const
{
  // Inside the dead angle the rate drops to 0 at once, which keeps the facing from swinging around
  // its target.
  if (!m_pTraits || TMath::Abs(a_fAngle) <= DEAD_ANGLE) return 0.0f;
  const TFLOAT fAcc = m_pTraits->m_fTurningAcc;
  const TFLOAT fDec = m_pTraits->m_fTurningDec;
  const TFLOAT fMaxRate = m_pTraits->m_fNHolonomicRate;
  // The fastest rate from which the turn can still stop at the facing.
  const TFLOAT fStopping = 2.0f * fDec * TMath::Abs(a_fAngle);
  // With fDec 2 and an angle of 1 radian, fStopping is 4 and the limit 2, unless fMaxRate is
  // lower. The Max keeps a negative product out of the square root.
  const TFLOAT fLimit = fMaxRate * fMaxRate < fStopping ? fMaxRate : TMath::Sqrt(TMath::Max(fStopping, 0.0f));

  TFLOAT fRate = a_fRate;
  if (a_fAngle > 0.0f)
  {
    if (fRate <= fLimit)
    {
      // A rate that still turns the wrong way is braked with fDec before fAcc builds it up the
      // right way.
      fRate += a_fStep * (fRate >= 0.0f ? fAcc : fDec);
      if (fRate > fLimit) fRate = fLimit;
    }
    else
    {
      // Too fast to stop in time, so the rate falls, but not below the limit.
      fRate -= a_fStep * fDec;
      if (fRate < fLimit) fRate = fLimit;
    }
  }
  else
  {
    if (fRate >= -fLimit)
    {
      fRate -= a_fStep * (fRate <= 0.0f ? fAcc : fDec);
      if (fRate < -fLimit) fRate = -fLimit;
    }
    else
    {
      fRate += a_fStep * fDec;
      if (fRate > -fLimit) fRate = -fLimit;
    }
  }
  return fRate;
}

TBOOL ASteerKinematics::IsIgnored(const AKinematicsObstruction* a_pObstruction, AKinematicsObstruction** a_ppIgnore, TINT32 a_iIgnoreCount)
{
  // Entries are compared by pointer; a null array ignores nothing, whatever the count.
  for (TINT32 i = 0; a_ppIgnore && i < a_iIgnoreCount; i++)
    if (a_ppIgnore[i] == a_pObstruction) return TTRUE;
  return TFALSE;
}

AUnit* ASteerKinematics::GetOwnerUnit() const
{
  return m_pSteer ? m_pSteer->GetUnit() : TNULL;
}

TBOOL ASteerKinematics::IsOwnerBusy() const
{
  AUnit* pUnit = GetOwnerUnit();
  return pUnit && pUnit->IsInteracting();
}
