#include "Game/UnitMovement/SteerTestClasses.h"

#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ATestKinematics, ASteerKinematics, 0, 1)
TDEFINE_CLASS(ATestKinematicSteer, ACommonSteer, 0, 1)
TDEFINE_CLASS(ATestBareSteer, ASteer, 0, 1)
TDEFINE_CLASS(ATestObstruction, AKinematicsObstruction, 0, 1)

// Registered sizes on either side of the split; the objects themselves fit both.
static_assert(sizeof(ATestLargeSteer) < ASteerPool::LARGE_STEER_SIZE - 1);
// These two registrations are written out by hand so that the size given to TClass can differ from
// sizeof.
TDEFINE_CLASS_CREATE(ATestLargeSteer)
TDEFINE_CLASS_NOINIT(ATestLargeSteer)
TClass ATestLargeSteer::ms_oClass("ATestLargeSteer", &TGetClass(AStationarySteer), &ATestLargeSteer::CreateTObject,
                                  &ATestLargeSteer::CreateTObjectInPlace, &ATestLargeSteer::InitialiseClass,
                                  &ATestLargeSteer::DeinitialiseClass, 0, 1, ASteerPool::LARGE_STEER_SIZE, alignof(ATestLargeSteer));
// One byte below the limit, where the class above sits exactly on it.
TDEFINE_CLASS_CREATE(ATestSmallSteer)
TDEFINE_CLASS_NOINIT(ATestSmallSteer)
TClass ATestSmallSteer::ms_oClass("ATestSmallSteer", &TGetClass(AStationarySteer), &ATestSmallSteer::CreateTObject,
                                  &ATestSmallSteer::CreateTObjectInPlace, &ATestSmallSteer::InitialiseClass,
                                  &ATestSmallSteer::DeinitialiseClass, 0, 1, ASteerPool::LARGE_STEER_SIZE - 1, alignof(ATestSmallSteer));

// Shared by all steers of the class and not restored here, so a test that turns it off has to turn
// it on again.
TBOOL ATestKinematicSteer::ms_bAccept = TTRUE;

ATestKinematics::ATestKinematics()
    : m_vPosition(TVector4::VEC_ZERO), m_vFacing(TVector4::VEC_POSX), m_vDesiredFacing(TVector4::VEC_POSX), m_vGoal(TVector4::VEC_ZERO)
{
}

TVector4& ATestKinematics::GetVelocity(TVector4& a_rOut)
{
  // Facing (1, 0, 0) at speed 2 gives (2, 0, 0). The scaled w is then cleared, since a velocity is
  // a direction and not a point.
  a_rOut = m_vFacing * m_fSpeed;
  a_rOut.w = 0.0f;
  return a_rOut;
}

TBOOL ATestKinematics::IsFacingDesired(TFLOAT a_fThreshold)
{
  // The threshold is a cosine when both facings have unit length. The comparison is strict, so
  // equal facings, with a product of 1, still fail a threshold of 1.
  return TVector4::DotProduct3(m_vFacing, m_vDesiredFacing) > a_fThreshold;
}

TBOOL ATestKinematics::SetPosition(const TVector4& a_rPosition)
{
  m_oCalls.push_back("SetPosition");
  m_vPosition = a_rPosition;
  return TTRUE;
}

void ATestKinematics::SetFacing(const TVector4& a_rFacing)
{
  m_oCalls.push_back("SetFacing");
  m_vFacing = a_rFacing;
  // Setting the facing outright also moves the target, so no turn is left pending. SetSpeed does
  // the same for the speed.
  m_vDesiredFacing = a_rFacing;
}

void ATestKinematics::SetDesiredFacing(const TVector4& a_rFacing)
{
  m_oCalls.push_back("SetDesiredFacing");
  m_vDesiredFacing = a_rFacing;
}

void ATestKinematics::SetSpeed(TFLOAT a_fSpeed)
{
  m_oCalls.push_back("SetSpeed");
  m_fSpeed = a_fSpeed;
  m_fDesiredSpeed = a_fSpeed;
}

void ATestKinematics::SetDesiredSpeed(TFLOAT a_fSpeed)
{
  m_oCalls.push_back("SetDesiredSpeed");
  // The current speed stays as it was, since nothing here accelerates towards the target.
  m_fDesiredSpeed = a_fSpeed;
}

TBOOL ATestKinematics::SeekPoint(const TVector4& a_rTo)
{
  m_oCalls.push_back("SeekPoint");
  m_vGoal = a_rTo;
  m_bSeeking = TTRUE;
  return TTRUE;
}

TBOOL ATestKinematics::SeekPointFacing(const TVector4& a_rTo, const TVector4& a_rFacing, TFLOAT)
{
  m_oCalls.push_back("SeekPointFacing");
  m_vGoal = a_rTo;
  m_vDesiredFacing = a_rFacing;
  m_bSeeking = TTRUE;
  return TTRUE;
}

void ATestKinematics::StopSeeking()
{
  m_oCalls.push_back("StopSeeking");
  // The goal is kept, so a test can still read the last point sought.
  m_bSeeking = TFALSE;
}

void ATestKinematics::SetArrivalToleranceSq(TFLOAT a_fToleranceSq)
{
  m_oCalls.push_back("SetArrivalToleranceSq");
  m_fToleranceSq = a_fToleranceSq;
}

void ATestKinematics::SetSlowOnApproach(TBOOL a_bOn)
{
  m_oCalls.push_back("SetSlowOnApproach");
  m_bSlowOnApproach = a_bOn;
}

TBOOL ATestKinematicSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  // With the switch off the base class is not called at all, so a refusal leaves its state
  // untouched. Initialise below works the same way.
  return ms_bAccept && ACommonSteer::TakeOver(a_pPrevious, a_iLevel);
}

TBOOL ATestKinematicSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  return ms_bAccept && ACommonSteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel);
}
