/*
 * Advances a car over the ground step by step, with y growing downwards, so a smaller y is higher.
 * OnUpdate turns the pedal and steer commands into m_fSpeed and m_fSteerAngle, then Move carries
 * the position along a line or an arc, sweeps a sphere through that path for collisions and hands
 * the result to PlaceAndFit. FitToGround rebuilds the heading, wheel points, axes and body matrix
 * that the queries return. Initialise and TakeOver call SetUpWheels first, because each fit reads
 * the wheel layout taken from the model's skeleton.
 */
#include "UnitMovement/Steering/ACarSteer.h"

#include <algorithm>
#include <cmath>

#include "Assets/AModelInstance.h"
#include "Math/TMath.h"
#include "Render/TSkeletonInstance.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ACarSteer::ms_oFunctionTable(&TGetClass(ACarSteer), &ASteer::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(ACarSteer)
TDEFINE_CLASS_RECORD(ACarSteer, ASteer, 3, 0)

void ACarSteer::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
}

void ACarSteer::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

namespace {

const TVector4 kCarSteerUp(0.0f, -1.0f, 0.0f, 1.0f);
// Radians in one degree: 25 degrees times this is about 0.436.
constexpr TFLOAT kCarSteerDegrees = 0.017453292f;
// Wheels 0 to 3.
const char* const kWheelBones[4] = {"wheel01", "wheel02", "wheel04", "wheel03"};

TVector4 CarSteerCross(const TVector4& a_rA, const TVector4& a_rB)
{
  TVector4 vOut;
  vOut.CrossProduct(a_rA, a_rB);
  vOut.w = 1.0f;
  return vOut;
}

TVector4 CarSteerNormalised(TVector4 a_vVector)
{
  a_vVector.Normalise();
  a_vVector.w = 1.0f;
  return a_vVector;
}

TVector4 Midpoint(const TVector4& a_rA, const TVector4& a_rB)
{
  return TVector4((a_rA.x + a_rB.x) * 0.5f, (a_rA.y + a_rB.y) * 0.5f, (a_rA.z + a_rB.z) * 0.5f, 1.0f);
}

}  // namespace

// The shape values (wheelbase 1, radius 2, no model offset) stay in force when SetUpWheels finds
// no skeleton. A new car is inactive with the brake on, so it needs both SetActive and a pedal
// command before it drives.
ACarSteer::ACarSteer()
    : m_fRollingFriction(0.9f),
      m_fRideHeight(0.0f),
      m_fSpeed(0.0f),
      m_fMaxSpeed(45.0f),
      m_fMinSpeed(-10.0f),
      m_fAcceleration(14.0f),
      m_fCoastDeceleration(9.0f),
      m_fBrakeDeceleration(50.0f),
      m_fSteerRate(15.0f),
      m_fSteerReturnFactor(10.0f),
      m_fSteerAngle(0.0f),
      m_fMaxSteerAngle(25.0f),
      m_fSlideAngle(87.0f),
      m_fDriftFactor(1.0f),
      m_fDriftSpeed(30.0f),
      m_fDriftSteerAngle(5.0f),
      m_fBumpTurnRate(2.0f),
      m_fBumpSpeedFactor(0.9f),
      m_fTurnRadius(0.0f),
      m_fWheelbase(1.0f),
      m_fRadius(2.0f),
      m_fGravityFactor(1.0f),
      m_fGravity(9.8f),
      m_fSteerRemaining(0.0f),
      m_fBumpTime(2.0f),
      m_fBumpTimer(0.0f),
      m_vPosition(0.0f, 0.0f, 0.0f, 0.0f),
      m_vModelPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vVelocity(0.0f, 0.0f, 0.0f, 0.0f),
      m_vForward(0.0f, 0.0f, 1.0f, 1.0f),
      m_vMotionDirection(0.0f, 0.0f, 1.0f, 1.0f),
      m_vUp(kCarSteerUp),
      m_vRight(1.0f, 0.0f, 0.0f, 1.0f),
      m_vModelOffset(0.0f, 0.0f, 0.0f, 0.0f),
      m_vAxleFirst(0.0f, 0.0f, 0.0f, 1.0f),
      m_vAxleSecond(0.0f, 0.0f, 0.0f, 1.0f),
      m_iPedalCommand(PEDAL_BRAKE),
      m_iSteerCommand(STEER_STRAIGHT),
      m_bTurning(TFALSE),
      m_iNumObstacles(0),
      m_fObstacleRadius(0.0f),
      m_mBody(TMatrix44::IDENTITY),
      m_bActive(TFALSE),
      m_bBumped(TFALSE)
{
  for (TINT32 i = 0; i < 4; i++) m_avWheelWorld[i] = m_avWheelLocal[i] = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
}

// Life cycle

TBOOL ACarSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  // The base class goes first; if it refuses, none of this car's own state has been touched.
  if (!a_pPrevious || !ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  SetUpWheels();
  a_pPrevious->GetPosition(m_vPosition);
  a_pPrevious->GetFacing(m_vForward);
  a_pPrevious->GetVelocityPoint(m_vVelocity);
  return TTRUE;
}

TBOOL ACarSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  SetUpWheels();
  m_vPosition = a_rPosition;
  m_vForward = a_rDirection;
  m_vVelocity.Set(0.0f, 0.0f, 0.0f, 0.0f);
  return TTRUE;
}

void ACarSteer::SetUpWheels()
{
  AUnit* pUnit = GetUnit();
  AModelInstance* pInstance = (pUnit && pUnit->IsA(&TGetClass(AVisibleUnit))) ? static_cast<AVisibleUnit*>(pUnit)->GetModelInstance() : TNULL;
  TSkeletonInstance* pSkeleton = pInstance ? pInstance->GetSkeletonInstance() : TNULL;
  if (!pSkeleton) return;
  for (TINT32 i = 0; i < 4; i++)
  {
    const TINT32 iBone = pSkeleton->GetBoneID(kWheelBones[i]);
    // A model without its wheel bones keeps the default shape.
    if (iBone < 0) return;
    m_avWheelLocal[i] = pSkeleton->GetBoneTransformCurrent(iBone).GetTranslation();
    m_avWheelLocal[i].w = 1.0f;
  }
  // Minus wheel 0's local place: a wheel at (-1, -1.5, 0.2) gives (1, 1.5, -0.2). FitToGround
  // starts at wheel 0 on the ground and adds this offset along the body axes to find the model's
  // origin.
  m_vModelOffset = m_avWheelLocal[0];
  m_vModelOffset.Negate();
  m_vAxleFirst = Midpoint(m_avWheelLocal[0], m_avWheelLocal[1]);
  m_vAxleSecond = Midpoint(m_avWheelLocal[2], m_avWheelLocal[3]);
  // Both axle points are still in model space here; FitToGround later overwrites them with world
  // points, so the wheelbase has to be measured now.
  m_fWheelbase = TVector4::Distance(m_vAxleFirst, m_vAxleSecond);
  // The collision sphere is sized from the gap between wheels 0 and 2: a gap of 2.5 gives a radius
  // of 1.5. The radius also sets how high m_vPosition rides, two radii above the ground.
  m_fRadius = 0.6f * TVector4::Distance(m_avWheelLocal[0], m_avWheelLocal[2]);
}

TBOOL ACarSteer::SetObstacles(AUnit* const* a_ppUnits, TINT32 a_iCount, TFLOAT a_fRadius)
{
  // All slots are cleared, not just the ones about to be filled, so a shorter list leaves no
  // reference to an earlier obstacle behind.
  for (TRef<AUnitProxy>& rObstacle : m_aoObstacles) rObstacle = TNULL;
  m_iNumObstacles = 0;
  m_fObstacleRadius = a_fRadius;
  if (!a_ppUnits) return a_iCount <= 0;
  const TINT32 iCount = std::clamp(a_iCount, 0, TINT32(MAX_OBSTACLES));
  for (TINT32 i = 0; i < iCount; i++)
    if (a_ppUnits[i]) a_ppUnits[i]->GetProxyRef(m_aoObstacles[m_iNumObstacles++]);
  return iCount == a_iCount;
}

// Queries

void ACarSteer::GetPositionVector3(TVector3& a_rOut)
{
  const TVector4& rPosition = GetPositionRef();
  a_rOut = TVector3(rPosition.x, rPosition.y, rPosition.z);
}

void ACarSteer::GetFacing(TVector4& a_rOut)
{
  a_rOut = GetFacingRef();
}

void ACarSteer::GetFacingVector3(TVector3& a_rOut)
{
  const TVector4& rFacing = GetFacingRef();
  a_rOut = TVector3(rFacing.x, rFacing.y, rFacing.z);
}

void ACarSteer::GetVelocityPoint(TVector4& a_rOut)
{
  // Speed is signed, so a reversing car's velocity points against its heading.
  a_rOut = m_vForward * m_fSpeed;
}

TVector4& ACarSteer::GetVelocity(TVector4& a_rOut)
{
  a_rOut = m_vForward * m_fSpeed;
  return a_rOut;
}

void ACarSteer::GetBodyMatrix(TMatrix44& a_rOut)
{
  a_rOut = m_mBody;
}

// Placement

TBOOL ACarSteer::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  // Placing by position alone turns the car to face +z. Use PlaceAndFit to choose the heading as
  // well.
  FitToGround(TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  return TTRUE;
}

TBOOL ACarSteer::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void ACarSteer::SetDirection(const TVector4&)
{
  const TVector4 vHeading = m_vForward;
  FitToGround(vHeading);
}

void ACarSteer::PlaceAndFit(const TVector4& a_rPosition, const TVector4& a_rHeading)
{
  m_vPosition = a_rPosition;
  FitToGround(a_rHeading);
}

// Gives the terrain height with nothing taken off; callers subtract the ride height or two radii
// themselves. FitToGround asks for a terrain before subtracting, since with the point's own y
// returned each fit would otherwise lift the car further.
TFLOAT ACarSteer::GroundHeight(const TVector4& a_rPoint)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain ? pTerrain->GetGroundHeightTop(a_rPoint.x, a_rPoint.z, 0) : a_rPoint.y;
}

void ACarSteer::FitToGround(const TVector4& a_rHeading)
{
  // The heading is flattened before use, so its y component has no effect and m_vForward stays
  // level even on a slope. The tilt goes into m_vUp, m_vRight and m_mBody instead.
  const TVector4 vHeading = CarSteerNormalised(TVector4(a_rHeading.x, 0.0f, a_rHeading.z, 1.0f));
  m_vForward = vHeading;
  if (ATerrainInterface::GetSingleton()) m_vPosition.y = GroundHeight(m_vPosition) - 2.0f * m_fRadius;
  TVector4 vRight = CarSteerCross(vHeading, kCarSteerUp);
  for (TINT32 i = 3; i >= 0; i--)
  {
    const TVector4& rLocal = m_avWheelLocal[i];
    // A wheel's local x runs along the right, y along the heading and z along up. With a terrain
    // the height found this way is replaced by the ground under that wheel, which is what tilts
    // the body.
    TVector4 vPoint = m_vPosition + vRight * rLocal.x + vHeading * rLocal.y + kCarSteerUp * rLocal.z;
    vPoint.w = 1.0f;
    if (ATerrainInterface::GetSingleton()) vPoint.y = GroundHeight(vPoint) - m_fRideHeight;
    m_avWheelWorld[i] = vPoint;
  }
  m_vAxleFirst = Midpoint(m_avWheelWorld[0], m_avWheelWorld[1]);
  m_vAxleSecond = Midpoint(m_avWheelWorld[2], m_avWheelWorld[3]);
  TVector4 vAxle = m_vAxleSecond - m_vAxleFirst;
  // Wheels at one point (no bones): the heading.
  if (vAxle.MagnitudeSq() == 0.0f) vAxle = vHeading;
  // The body's forward axis runs from the first axle to the second, so it follows the slope under
  // the wheels.
  const TVector4 d = CarSteerNormalised(vAxle);
  TVector4 vSide = m_avWheelWorld[3] - m_vAxleFirst;
  // Up comes from the forward axis and the line to wheel 3. With forward (0, 0, 1) and wheel 3 on
  // the -x side the product points to -y, which is up. If that line gives no product, the level
  // right vector is used instead.
  TVector4 vUp = CarSteerCross(d, vSide);
  if (vUp.MagnitudeSq() == 0.0f) vUp = CarSteerCross(vRight, d);
  vUp = CarSteerNormalised(vUp);
  // Right is worked out again from the tilted axes, so the three basis vectors of the matrix are
  // at right angles to each other.
  vRight = CarSteerNormalised(CarSteerCross(d, vUp));
  m_vUp = vUp;
  m_vRight = vRight;
  m_mBody = TMatrix44::IDENTITY;
  m_mBody.SetBasisVector4(0, TVector4(vRight.x, vRight.y, vRight.z, 0.0f));
  m_mBody.SetBasisVector4(1, TVector4(d.x, d.y, d.z, 0.0f));
  m_mBody.SetBasisVector4(2, TVector4(vUp.x, vUp.y, vUp.z, 0.0f));
  TVector4 vOrigin = m_avWheelWorld[0] + vRight * m_vModelOffset.x + d * m_vModelOffset.y + vUp * m_vModelOffset.z;
  vOrigin.w = 1.0f;
  m_mBody.SetTranslation(vOrigin);
  m_vModelPosition = vOrigin;
}

// Commands

void ACarSteer::SetPedalCommand(TINT32 a_iCommand)
{
  m_iPedalCommand = a_iCommand;
}

void ACarSteer::SetSteerCommand(TINT32 a_iCommand, TFLOAT a_fAmount)
{
  m_iSteerCommand = a_iCommand;
  m_fSteerRemaining = a_fAmount;
}

void ACarSteer::ChangeSpeed(TFLOAT a_fDelta)
{
  m_fSpeed = std::clamp(m_fSpeed + a_fDelta, m_fMinSpeed, m_fMaxSpeed);
}

void ACarSteer::SetSteerAngle(TFLOAT a_fAngle)
{
  m_fSteerAngle = std::clamp(a_fAngle, -m_fMaxSteerAngle, m_fMaxSteerAngle);
  if (m_fSteerAngle != 0.0f)
  {
    // Radius of the circle for this wheel angle, with the angle's sign: wheelbase 2.5 at 25
    // degrees gives about 5.4, at -25 about -5.4. Tiny angles would give huge circles, so 0.1
    // degrees (about 1432) is held to 300. At angle zero the old radius stays, so check m_bTurning
    // before using it.
    m_fTurnRadius = std::clamp(m_fWheelbase / std::tan(m_fSteerAngle * kCarSteerDegrees), -MAX_TURN_RADIUS, MAX_TURN_RADIUS);
    m_bTurning = TTRUE;
  }
  else
    m_bTurning = TFALSE;
}

TVector4 ACarSteer::RotateAboutVertical(const TVector4& a_rVector, TFLOAT a_fRadians)
{
  const TFLOAT fSin = TMath::Sin(a_fRadians), fCos = TMath::Cos(a_fRadians);
  return TVector4(a_rVector.x * fCos + a_rVector.z * fSin, a_rVector.y, a_rVector.z * fCos - a_rVector.x * fSin, a_rVector.w);
}

// The step

TBOOL ACarSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (!m_bActive) return TTRUE;

  m_fSpeed = std::clamp(m_fSpeed + m_vForward.y * m_fGravity * m_fGravityFactor * a_fDeltaTime, m_fMinSpeed, m_fMaxSpeed);
  const TFLOAT fFriction = a_fDeltaTime * m_fRollingFriction;
  m_fSpeed = std::clamp(m_fSpeed > 0.0f ? m_fSpeed - fFriction : m_fSpeed + fFriction, m_fMinSpeed, m_fMaxSpeed);

  // Stops at zero from either side, so slowing never changes the direction of travel: speed 0.5
  // under a brake step of 1 becomes 0, not -0.5.
  const auto Slow = [this](TFLOAT a_fBy) {
    if (m_fSpeed > 0.0f)
      m_fSpeed = TMath::Max(m_fSpeed - a_fBy, 0.0f);
    else if (m_fSpeed < 0.0f)
      m_fSpeed = TMath::Min(m_fSpeed + a_fBy, 0.0f);
  };
  switch (m_iPedalCommand)
  {
    case PEDAL_COAST: Slow(a_fDeltaTime * m_fCoastDeceleration); break;
    case PEDAL_ACCELERATE:
      ChangeSpeed(a_fDeltaTime * m_fAcceleration);
      // Accelerating lasts one update and then falls back to coasting, so the driver has to give
      // the command again before each step. Reverse works the same way, while brake and coast hold
      // until replaced.
      m_iPedalCommand = PEDAL_COAST;
      break;
    case PEDAL_REVERSE:
      ChangeSpeed(-a_fDeltaTime * m_fAcceleration);
      m_iPedalCommand = PEDAL_COAST;
      break;
    case PEDAL_BRAKE: Slow(a_fDeltaTime * m_fBrakeDeceleration); break;
    default: break;
  }

  const TFLOAT fSteer = a_fDeltaTime * m_fSteerRate;
  if (m_iSteerCommand == STEER_NEGATIVE || m_iSteerCommand == STEER_POSITIVE)
  {
    const TFLOAT fSign = m_iSteerCommand == STEER_NEGATIVE ? -1.0f : 1.0f;
    // The last part of the amount is applied exactly, then the wheel is released. For 10 degrees
    // at 15 per second and steps of 0.1 seconds, six steps use 1.5 each, the seventh adds the
    // remaining 1 and sets STEER_STRAIGHT, after which the angle runs back to zero.
    if (m_fSteerRemaining - fSteer < 0.0f)
    {
      SetSteerAngle(m_fSteerAngle + fSign * m_fSteerRemaining);
      m_fSteerRemaining = 0.0f;
      m_iSteerCommand = STEER_STRAIGHT;
    }
    else
    {
      m_fSteerRemaining -= fSteer;
      SetSteerAngle(m_fSteerAngle + fSign * fSteer);
    }
  }
  else if (m_iSteerCommand == STEER_STRAIGHT && m_fSteerAngle != 0.0f)
  {
    const TFLOAT fReturn = m_fSteerReturnFactor * m_fSteerRate * a_fDeltaTime;
    const TFLOAT fAngle = m_fSteerAngle > 0.0f ? m_fSteerAngle - fReturn : m_fSteerAngle + fReturn;
    // A change of sign means the return overshot the centre, so the angle snaps to zero instead of
    // swinging about it. With the default rates a 0.1 second step is 15 degrees: 20 becomes 5,
    // then 0.
    if ((fAngle > 0.0f) != (m_fSteerAngle > 0.0f) || fAngle == 0.0f)
    {
      m_fSteerAngle = 0.0f;
      m_bTurning = TFALSE;
    }
    else
      SetSteerAngle(fAngle);
  }

  m_fBumpTimer = TMath::Max(m_fBumpTimer - a_fDeltaTime, 0.0f);
  Move(a_fDeltaTime);
  return TTRUE;
}

void ACarSteer::Move(TFLOAT a_fDeltaTime)
{
  const TFLOAT fStep = a_fDeltaTime * m_fSpeed;
  TVector4 vStart = m_vPosition;
  // Where the car would go if it kept its old direction of motion. While drifting,
  // m_vMotionDirection is not refreshed, so this still points the way the car was heading before
  // the drift began.
  TVector4 vAim = vStart + m_vMotionDirection * fStep;
  vAim.w = 1.0f;
  vAim.y = GroundHeight(vAim) - m_fRideHeight;

  TVector4 vPosition = m_vPosition;
  TVector4 vHeading = m_vForward;
  if (m_bTurning && m_fTurnRadius != 0.0f)
  {
    // Arc length over radius gives the angle travelled: a step of 1 on a radius of 10 turns 0.1
    // radians. A positive radius puts the centre on the right. When reversing, the step and so the
    // angle change sign, and the car backs along the same circle.
    const TFLOAT fAngle = fStep / m_fTurnRadius;
    TVector4 vCentre = vPosition + m_vRight * m_fTurnRadius;
    vCentre.y = vPosition.y;
    vPosition = vCentre + RotateAboutVertical(vPosition - vCentre, fAngle);
    vPosition.w = 1.0f;
    TVector4 vRadial = vPosition - vCentre;
    vRadial.y = 0.0f;
    // The heading is the tangent, a quarter turn from the line between centre and car. The side
    // depends on the radius's sign, not the speed's, so the nose keeps facing forwards in reverse.
    vHeading = CarSteerNormalised(RotateAboutVertical(vRadial, m_fTurnRadius < 0.0f ? -TMath::PI * 0.5f : TMath::PI * 0.5f));
  }
  else
  {
    vPosition += m_vForward * fStep;
    vPosition.w = 1.0f;
  }

  if (m_fSpeed > m_fDriftSpeed && TMath::Abs(m_fSteerAngle) > m_fDriftSteerAngle)
  {
    // Pulls the car off its arc towards the old line of motion: at a steer angle of 10 with the
    // limit at 25 and a factor of 1, it goes 0.4 of the way.
    vPosition += (vAim - vPosition) * (m_fDriftFactor * (m_fSteerAngle / m_fMaxSteerAngle));
    vPosition.w = 1.0f;
    // Drifting costs 1.5 times the acceleration, 21 a second by default against the 14 the pedal
    // gives, so speed falls even under full acceleration.
    if (m_fSpeed > 0.0f) ChangeSpeed(-1.5f * a_fDeltaTime * m_fAcceleration);
  }
  else
    m_vMotionDirection = vHeading;

  const TBOOL bTerrain = ATerrainInterface::GetSingleton() != TNULL;
  // The sphere's centre travels two radii above the ground, which leaves a gap of one radius below
  // it, so level ground does not count as a hit.
  if (bTerrain) vPosition.y = GroundHeight(vPosition) - 2.0f * m_fRadius;
  TVector4 vMove = vPosition - vStart;
  TFLOAT fLength = vMove.Magnitude();
  if (fLength > 0.0f) vMove.Multiply(1.0f / fLength);
  vMove.w = 1.0f;

  TINT32 iHits = 0;
  // Each pass moves to the nearest hit and spends the remaining length in a new direction. The
  // three tests share fDistance and vNormal, so a later hit replaces the normal of an earlier one.
  // Hits 1 to 5 slide, 6 to 9 push straight out along the normal, and the tenth drops what is
  // left, which bounds the loop.
  while (fLength > 0.0f)
  {
    TFLOAT fDistance = fLength;
    TVector4 vNormal = kCarSteerUp;
    TBOOL bHit = TFALSE;
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
    {
      TFLOAT fStepGap = 0.0f, fPlaneDistance = 0.0f;
      bHit = pTerrain->CollideSweptSphere(vStart, m_fRadius, vMove, fDistance, vNormal, 0.0f, fStepGap, fPlaneDistance, 0);
    }
    if (CollideCars(vStart, vMove, fDistance, vNormal)) bHit = TTRUE;
    if (CollideObstacles(vStart, vMove, fDistance, vNormal)) bHit = TTRUE;
    fDistance = std::clamp(fDistance, 0.0f, fLength);
    vStart += vMove * fDistance;
    vStart.w = 1.0f;
    fLength -= fDistance;
    if (!bHit) break;
    iHits++;
    vNormal.w = 1.0f;
    if (iHits >= 10)
    {
      vMove = vNormal;
      break;
    }
    if (iHits > 5)
    {
      vMove = vNormal;
      continue;
    }
    // A little less than a right angle from the normal, so the slide leads slightly away from the
    // surface: 86 degrees after the first hit, 85 after the second. Of the two sides, the one that
    // agrees with the current motion is taken.
    const TFLOAT fSlide = (m_fSlideAngle - TFLOAT(iHits)) * kCarSteerDegrees;
    TVector4 vAlong = RotateAboutVertical(vNormal, fSlide);
    if (TVector4::DotProduct3(vAlong, vMove) < 0.0f) vAlong = RotateAboutVertical(vNormal, -fSlide);
    TVector4 vNext = vStart + vAlong * fLength;
    vNext.w = 1.0f;
    if (bTerrain) vNext.y = GroundHeight(vNext) - 2.0f * m_fRadius;
    vMove = CarSteerNormalised(vNext - vStart);
  }

  if (iHits > 0)
  {
    // The timer limits how often m_bBumped is raised while the car scrapes along, by default once
    // in 2 seconds. The flag stays up until ClearBumped. The speed loss below applies on every
    // step with a hit.
    if (m_fBumpTimer < 0.001f)
    {
      m_fBumpTimer = m_fBumpTime;
      m_bBumped = TTRUE;
    }
    m_fSpeed = std::clamp(m_fSpeed * m_fBumpSpeedFactor, m_fMinSpeed, m_fMaxSpeed);
    const TFLOAT fMaxTurn = a_fDeltaTime * m_fBumpTurnRate;
    TFLOAT fTurn = 0.0f;
    if (m_iSteerCommand == STEER_NEGATIVE)
      fTurn = -fMaxTurn;
    else if (m_iSteerCommand == STEER_POSITIVE)
      fTurn = fMaxTurn;
    else
    {
      TVector4 vFlatMove(vMove.x, 0.0f, vMove.z, 1.0f);
      if (vFlatMove.MagnitudeSq() > 0.0f)
      {
        vFlatMove = CarSteerNormalised(vFlatMove);
        const TFLOAT fCos = std::clamp(TVector4::DotProduct3(vHeading, vFlatMove), -1.0f, 1.0f);
        // Without a steer command the nose turns towards the slide direction, by no more than the
        // angle between them and at most fMaxTurn, which is 0.04 radians for a 0.02 second step.
        fTurn = TMath::Min(fMaxTurn, TMath::ACos(fCos));
        if (CarSteerCross(vHeading, vFlatMove).y < 0.0f) fTurn = -fTurn;
        if (m_fSpeed < 0.0f) fTurn = -fTurn;
      }
    }
    vHeading = CarSteerNormalised(RotateAboutVertical(vHeading, fTurn));
  }
  PlaceAndFit(vStart, vHeading);
}

TBOOL ACarSteer::CollideCars(const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfDistance, TVector4& a_rNormal)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnit* pSelf = GetUnit();
  if (!pUnits) return TFALSE;
  TBOOL bHit = TFALSE;
  AUnitManager::UnitList& rList = pUnits->GetUnitList();
  for (AUnit* pUnit = rList.Begin(); pUnit != rList.End(); pUnit = pUnit->Next())
  {
    if (pUnit == pSelf || pUnit->IsMarkedForDeletion()) continue;
    ASteer* pSteer = pUnit->GetSteer();
    if (!pSteer || !pSteer->IsA(&TGetClass(ACarSteer))) continue;
    TVector4 vOther = pSteer->GetPositionRef();
    // The other car is brought to this car's height, so the test is flat and cars on uneven ground
    // still meet.
    vOther.y = a_rStart.y;
    vOther.w = 1.0f;
    const TFLOAT fReach = m_fRadius + pSteer->GetRadius();
    TBOOL bThisHit = TFALSE;
    if (TVector4::DistanceSq(a_rStart, vOther) < fReach * fReach)
    {
      bThisHit = TTRUE;
      // Overlapping cars are stopped only when closing in; one moving away keeps its distance, so
      // the two can separate. The overlap still counts as a hit.
      if (TVector4::DotProduct3(a_rDirection, vOther - a_rStart) > 0.0f) a_rfDistance = 0.0f;
    }
    else
    {
      TVector4 vNormal;
      TFLOAT fDistance = a_rfDistance;
      if (TMath::SweptSphereSphere(a_rStart, m_fRadius, a_rDirection, vOther, pSteer->GetRadius(), fDistance, vNormal, 0.001f))
      {
        bThisHit = TTRUE;
        a_rfDistance = TMath::Max(fDistance, 0.0f);
      }
    }
    if (bThisHit)
    {
      bHit = TTRUE;
      // The normal runs from the other car's centre to this sweep's start, not from the point of
      // contact.
      a_rNormal = CarSteerNormalised(a_rStart - vOther);
    }
  }
  return bHit;
}

TBOOL ACarSteer::CollideObstacles(const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfDistance, TVector4& a_rNormal)
{
  TBOOL bHit = TFALSE;
  for (TINT32 i = m_iNumObstacles - 1; i >= 0; i--)
  {
    AUnitProxy* pProxy = m_aoObstacles[i].Get();
    AUnit* pUnit = pProxy ? pProxy->GetUnit() : TNULL;
    ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
    if (!pSteer) continue;
    const TVector4 vCentre = pSteer->GetPositionRef();
    const TVector4 vFacing = pSteer->GetFacingRef();
    TFLOAT fDistance = a_rfDistance;
    // The obstacle acts as a plane through its position, with its facing as the normal. The plane
    // has no edges, so the check below accepts a contact only near the position: with radii 2 and
    // 3, up to 5 units from it.
    if (!TMath::SweptSpherePlane(a_rStart, a_rDirection, m_fRadius, fDistance, vCentre, vFacing)) continue;
    TVector4 vAt = a_rStart + a_rDirection * fDistance;
    vAt.w = 1.0f;
    const TFLOAT fReach = m_fRadius + m_fObstacleRadius;
    if (TVector4::DistanceSq(vAt, vCentre) > fReach * fReach) continue;
    a_rfDistance = TMath::Max(fDistance, 0.0f);
    a_rNormal = vFacing;
    bHit = TTRUE;
  }
  return bHit;
}
