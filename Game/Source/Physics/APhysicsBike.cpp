/*
 * Drives a two-wheeled rigid body by adding forces and torques in a fixed order, then judges the
 * outcome in a second pass. Update settles gear, steering and jump first because the later forces
 * depend on them. PostUpdate uses the contacts recorded by CollideOwnShape to detect a crash,
 * stand the bike up or wake it, and saves the pitch that the next step's wheelie and stoppie
 * controllers need. World Y points down, so an upright bike has AxisY().y near 1. A detected crash
 * is only published; outside code sets and clears it through SetCrashed and ClearCrash.
 */
#include "Physics/APhysicsBike.h"

#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/AVehicleManager.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

const TFLOAT APhysicsBike::COS_85 = 0.08715575f;
const TFLOAT APhysicsBike::COS_60 = 0.5f;

namespace {

const TVector4 kPhysicsBikeZero(0.0f, 0.0f, 0.0f, 0.0f);
constexpr TFLOAT kPhysicsBikeCos45 = 0.70710677f;
// 1050 squared: a larger sum of impulses knocks the rider off.
constexpr TFLOAT kCrashImpulseSq = 1102500.0f;
constexpr TFLOAT kPhysicsBikeDegrees = 0.017453292f;
// The gears of the bike.
constexpr TINT32 kPhysicsBikeReverse = 0;
constexpr TINT32 kStopped = 1;
constexpr TINT32 kForward = 2;

TFLOAT PhysicsBikeDot(const TVector4& a_rA, const TVector4& a_rB)
{
  return TVector4::DotProduct3(a_rA, a_rB);
}

TFLOAT PhysicsBikeClamp(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
}

TVector4 Flat(TVector4 a_vDirection)
{
  a_vDirection.y = 0.0f;
  a_vDirection.w = 1.0f;
  a_vDirection.Normalise();
  return a_vDirection;
}

}  // namespace

APhysicsBike::APhysicsBike()
    : m_fPitchInput(0.0f),
      m_bJumpRequest(TFALSE),
      m_bJumping(TFALSE),
      m_fPitch(0.0f),
      m_fPreviousPitch(0.0f),
      m_bCrashed(TFALSE),
      m_bCrashRequest(TFALSE),
      m_bWheelie(TFALSE),
      m_bStoppie(TFALSE),
      m_vCrashVelocity(kPhysicsBikeZero),
      m_vCrashDirection(TVector4::VEC_POSZ),
      m_bCrashing(TFALSE),
      m_iCrashKind(CrashKind_None),
      m_bPowerSlide(TFALSE),
      m_oBikeSetup()
{
}

APhysicsBike::~APhysicsBike()
{
  // The handler is a member and the manager was given the address of m_oBody, so both links must
  // go before this object's memory does.
  m_oBody.SetEventHandler(TNULL);
  AVehicleManager::RemoveBody(&m_oBody);
}

void APhysicsBike::Init(const APhysicsBikeSetup& a_rBike, const APhysicsVehicleSetup& a_rVehicle, const APhysicsWheelSetup& a_rFront,
                        const APhysicsWheelSetup& a_rRear)
{
  SetSetup(a_rVehicle);
  m_oBikeSetup = a_rBike;

  SetupBody();
  m_oBody.SetAngularDamping(0.2f);
  m_oBody.SetLinearDamping(0.1f);
  m_oBody.SetContactOffsetScale(0.2f);

  m_aWheels[0].Init(this, a_rFront);
  m_aWheels[1].Init(this, a_rRear);

  ARigidBodyMaterial& rMaterial = m_oBody.GetMaterial();
  rMaterial.m_fFriction = 0.0f;
  rMaterial.m_fRestitution = 0.1f;
  rMaterial.m_uiSweepMask = 1887;
  rMaterial.m_uiResponseMask = 1887;
  rMaterial.m_uiQueryFlags = 0x70000;
  rMaterial.m_iKind = 5;
  m_oBody.GetShape() = a_rBike.m_oRidingShape;

  AVehicleManager::RemoveBody(&m_oBody);
  AVehicleManager::AddBody(&m_oBody);
  m_oEventHandler.SetOwner(this);
  m_oBody.SetEventHandler(&m_oEventHandler);

  const ARigidBodyShape& rShape = a_rBike.m_oRidingShape;
  if (rShape.GetKind() == ARigidBodyShape::Kind_Box)
    m_vCollisionCentre = rShape.GetBox().GetPosition();
  else
    m_vCollisionCentre.Set(0.0f, rShape.GetPoint(0).y, 0.0f, 1.0f);

  m_bJumpRequest = TFALSE;
  m_bJumping = TFALSE;
  m_bPowerSlide = TFALSE;
  m_fMaxThrottle = 2.0f;
  SetSpeedRange(a_rBike.m_fNormalTopSpeed, a_rBike.m_fBoostTopSpeed);
}

void APhysicsBike::SetPitchInput(TFLOAT a_fInput)
{
  m_fPitchInput = PhysicsBikeClamp(a_fInput, -1.0f, 1.0f);
}

void APhysicsBike::ClearCrash()
{
  m_bCrashing = TFALSE;
  m_iCrashKind = CrashKind_None;
}

// The step

void APhysicsBike::Update(TFLOAT a_fDeltaTime)
{
  APhysicsVehicle::Update(a_fDeltaTime);
  TVector4 vUp = AxisY();
  vUp.Negate();
  // Both vectors point up on a standing bike, so a dot product under 0.5 means it leans over 60
  // degrees from the ground at the front wheel.
  const TBOOL bSteep = PhysicsBikeDot(m_aWheels[0].GetGroundNormal(), vUp) < COS_60;

  UpdateDriveState();
  UpdateSteeringAngle();
  UpdateJump();
  if (!m_bAsleep)
  {
    // A crashed bike this far over gets no tyre or suspension forces, so its wheels can't prop it
    // up; gravity and drag still act.
    const TBOOL bLying = m_bCrashed && bSteep;
    ApplyDrive();
    ApplyBrakes();
    if (!bLying) ApplyTyreForces();
    ApplyGravity();
    if (!bLying) ApplySuspension();
    ApplyWheelie();
    ApplyStoppie();
    ApplyAirControl();
    ApplyRollingDrag();
    ApplySurfaceDrag();
    if (!m_bCrashed)
    {
      DampAirbornePitch();
      DampPitchRate();
    }
    ApplySlideTorque();
  }
  // The slide state changes after the forces, so a slide that starts here first alters braking and
  // yaw in the next step.
  UpdateSlide();
  if (!m_bCrashed) ApplyLean();
  UpdateRest();
}

void APhysicsBike::PostUpdate(TFLOAT a_fDeltaTime)
{
  if (!m_bCrashed)
  {
    // Detection has to read velocity and tilt before Recover zeroes the one and resets the other.
    DetectCrash();
    Recover();
  }
  UpdateCrashedRest();
  UpdateWheels();
  // The stunt controllers divide the difference of these two pitches by the step time to get a
  // pitch rate. Nose up is positive, and the clamp keeps rounding from pushing ASin out of its
  // domain.
  m_fPreviousPitch = m_fPitch;
  m_fPitch = TMath::ASin(PhysicsBikeClamp(-AxisZ().y, -1.0f, 1.0f));
  if (m_bAsleep && !m_bCrashed && HadContacts()) m_bAsleep = TFALSE;
  APhysicsVehicle::PostUpdate(a_fDeltaTime);
}

void APhysicsBike::UpdateDriveState()
{
  const TFLOAT v = ForwardSpeed();
  TINT32& rGear = m_oGear.m_iGear;
  if (m_iWheelsOnGround > 0)
  {
    // With a wheel down the gear follows the rolling direction without any pedal. A sliding bike
    // may swing round until its speed along Z is negative, so it is kept in forward.
    if (rGear == kPhysicsBikeReverse && v > 0.0f)
    {
      m_oGear.m_iPrevious = rGear;
      rGear = kForward;
      m_fGearTimer = 0.0f;
    }
    else if (rGear == kForward && v < 0.0f && !IsSliding())
    {
      m_oGear.m_iPrevious = rGear;
      rGear = kPhysicsBikeReverse;
      m_fGearTimer = 0.0f;
    }
  }
  // From the stopped gear, throttle starts the bike at once, while the brake must be held longer
  // than m_fReverseDelay. With a delay of 0.5, letting go after 0.4 resets the timer and the wait
  // begins again.
  if (rGear != kStopped) return;
  if (m_fThrottle > 0.0f)
  {
    m_oGear.m_iPrevious = kStopped;
    rGear = kForward;
    m_bAsleep = TFALSE;
    m_fGearTimer = 0.0f;
  }
  else if (m_bReverseAllowed && m_fBrake > 0.0f && !IsSliding())
  {
    m_fGearTimer += m_fStepTime;
    if (m_fGearTimer > m_oSetup.m_fReverseDelay)
    {
      m_oGear.m_iPrevious = kStopped;
      rGear = kPhysicsBikeReverse;
      m_bAsleep = TFALSE;
      m_fGearTimer = 0.0f;
    }
  }
  else
  {
    m_fGearTimer = 0.0f;
  }
}

void APhysicsBike::UpdateJump()
{
  // A request lasts for this step only, so a jump asked for in the air is dropped and not kept for
  // the landing. Grip stays off until m_bJumping is cleared from outside, and the spin is zeroed
  // so the bike doesn't tumble as it leaves the ground.
  if (m_bJumpRequest && m_iWheelsOnGround > 0)
  {
    m_bAsleep = TFALSE;
    m_oBody.AddForce(TVector4::VEC_NEGY * m_oBikeSetup.m_fJumpForce);
    m_oBody.SetAngularVelocity(kPhysicsBikeZero);
    for (TINT32 i = 0; i < 2; i++)
    {
      m_aWheels[i].SetLateralForce(0.0f);
      m_aWheels[i].SetGripEnabled(TFALSE);
    }
    m_bJumping = TTRUE;
  }
  m_bJumpRequest = TFALSE;
  if (!m_bJumping)
    for (TINT32 i = 0; i < 2; i++) m_aWheels[i].SetGripEnabled(TTRUE);
}

void APhysicsBike::ApplyDrive()
{
  APhysicsWheel& rRear = m_aWheels[1];
  const TINT32 iGear = m_oGear.m_iGear;
  if (iGear == kStopped || m_iWheelsOnGround <= 0 || m_bStoppie)
  {
    rRear.SetDriveForce(0.0f);
    return;
  }
  const TFLOAT v = ForwardSpeed();
  TFLOAT fLimit = m_oBikeSetup.m_fNormalTopSpeed;
  if (m_bWheelie)
    fLimit = m_oBikeSetup.m_fWheelieTopSpeed;
  else if (m_fThrottle > 1.0f)
    fLimit = m_oBikeSetup.m_fBoostTopSpeed;

  TFLOAT p = 0.0f;
  // p is the signed pedal share. Throttle is cut to 1 because boost works through a larger force
  // and limit instead, and in reverse the brake pedal drives. At the limit p becomes 0 and the
  // bike coasts.
  if (iGear == kForward)
    p = v < fLimit ? TMath::Min(m_fThrottle, 1.0f) : 0.0f;
  else if (iGear == kPhysicsBikeReverse)
    p = v > -m_oBikeSetup.m_fReverseTopSpeed ? -m_fBrake : 0.0f;

  TFLOAT fForce;
  if (m_bWheelie)
    fForce = m_oBikeSetup.m_fDriveForce / 4.0f;
  else if (m_fThrottle <= 1.0f)
    fForce = m_oBikeSetup.m_fDriveForce;
  else
    fForce = m_oBikeSetup.m_fBoostDriveForce;
  // The force falls linearly from twice fForce at rest to fForce at the boost top speed. With a
  // boost top speed of 40, a speed of 20 gives 2 - 0.5 = 1.5 times fForce.
  const TFLOAT fCurve = TMath::Max(0.0f, 2.0f - TMath::Abs(PhysicsBikeDot(AxisZ(), m_oBody.GetVelocity())) / m_oBikeSetup.m_fBoostTopSpeed) * fForce;
  rRear.SetDriveForce(fCurve * p);
}

void APhysicsBike::ApplyBrakes()
{
  if (m_iWheelsOnGround <= 0) return;
  const TBOOL bReverse = m_oGear.m_iGear == kPhysicsBikeReverse;
  const TFLOAT fPedal = bReverse ? m_fThrottle : m_fBrake;
  const TFLOAT v = ForwardSpeed();
  TFLOAT B = 0.0f;
  // Below 0.5 with the pedal down, the forward part of the velocity is removed outright, since a
  // braking force could overshoot and rock the bike. Otherwise B opposes the motion: negative when
  // rolling forward, positive in reverse.
  if (fPedal == 0.0f || TMath::Abs(v) >= 0.5f)
  {
    B = -m_oBikeSetup.m_fBrakeForce * fPedal;
    if (bReverse || v < 0.0f) B = -B;
  }
  else
  {
    // Slow enough to hold still.
    m_oBody.SetLinearVelocity(m_oBody.GetVelocity() - AxisZ() * v);
  }
  TFLOAT f = 1.0f, r = 1.0f;
  // A power slide frees the rear wheel so it can swing out. A B of -1000 then gives -175 in front
  // and 0 behind, against -500 each normally.
  if (m_bSlideEnabled && m_bPowerSlide)
  {
    f = 0.35f;
    r = 0.0f;
  }
  m_aWheels[0].SetBrakeForce(f * B * 0.5f);
  m_aWheels[1].SetBrakeForce(r * B * 0.5f);
}

// Starting takes an almost full backward lean and ending a nearly released one, so the state
// doesn't flicker. It ends only with both wheels down: when the rider lets go, the target angle
// falls towards 0 and the same controller lowers the front wheel first.
void APhysicsBike::ApplyWheelie()
{
  if (m_bStoppie) return;
  const TFLOAT v = ForwardSpeed();
  if (!m_bWheelie)
  {
    if (BothWheelsDown() && m_oGear.m_iGear == kForward && m_fThrottle > 0.0f && m_fPitchInput < -0.99f && v > m_oBikeSetup.m_fStuntMinSpeed)
      m_bWheelie = TTRUE;
  }
  else if (BothWheelsDown() && (m_fPitchInput > -0.1f || v < m_oBikeSetup.m_fStuntMinSpeed))
  {
    m_bWheelie = TFALSE;
    return;
  }
  if (!m_bWheelie) return;
  const TFLOAT s = PhysicsBikeClamp(v / m_oBikeSetup.m_fStuntFullSpeed, 0.0f, 1.0f);
  const TFLOAT u = PhysicsBikeClamp(2.0f * m_fPitchInput, -1.0f, 1.0f);
  // K is the critical damping for a stiffness of 5000, so the bike settles without swinging past
  // the angle. The spring part is zero at a pitch of -u * maximum * s: input -0.3 makes u -0.6,
  // and at half the full speed with a maximum of 0.8 the target is 0.24 radians nose up.
  const TFLOAT K = TMath::Sqrt(5000.0f * m_oBody.GetInertia().x * 4.0f);
  const TFLOAT fTorque = (-m_fPitch - u * m_oBikeSetup.m_fMaxWheelieAngle * s) * 5000.0f - (m_fPitch - m_fPreviousPitch) / m_fStepTime * K;
  m_oBody.AddTorque(AxisX() * fTorque);
}

void APhysicsBike::ApplyStoppie()
{
  // Mirrors ApplyWheelie with the nose down; the two states exclude each other so that one
  // controller at a time sets the pitch. The input isn't doubled here, so 0.5 asks for half the
  // angle.
  if (m_bWheelie) return;
  const TFLOAT v = ForwardSpeed();
  if (!m_bStoppie)
  {
    if (BothWheelsDown() && m_oGear.m_iGear == kForward && m_fBrake > 0.0f && m_fPitchInput > 0.99f && v > m_oBikeSetup.m_fStuntMinSpeed)
      m_bStoppie = TTRUE;
  }
  else if (BothWheelsDown() && (m_fPitchInput < 0.1f || v < m_oBikeSetup.m_fStuntMinSpeed))
  {
    m_bStoppie = TFALSE;
    return;
  }
  if (!m_bStoppie) return;
  const TFLOAT s = PhysicsBikeClamp(v / m_oBikeSetup.m_fStuntFullSpeed, 0.0f, 1.0f);
  const TFLOAT K = TMath::Sqrt(5000.0f * m_oBody.GetInertia().x * 4.0f);
  const TFLOAT fTorque = (-m_fPitch - s * m_oBikeSetup.m_fMaxStoppieAngle * m_fPitchInput) * 5000.0f - (m_fPitch - m_fPreviousPitch) / m_fStepTime * K;
  m_oBody.AddTorque(AxisX() * fTorque);
}

void APhysicsBike::ApplyAirControl()
{
  if (m_iWheelsOnGround > 0) return;
  if (TMath::Abs(m_fPitchInput) > 0.9f) m_oBody.AddTorque(AxisX() * (-TMath::Sign(m_fPitchInput) * 2.0f * m_oBody.GetInertia().x));
  if (TMath::Abs(m_fSteering) > 0.9f) m_oBody.AddTorque(AxisY() * (TMath::Sign(m_fSteering) * 2.0f * m_oBody.GetInertia().y));
}

void APhysicsBike::ApplyLean()
{
  const TFLOAT fUpright = AxisY().y;
  // Lying on its side.
  if (TMath::Abs(fUpright) < COS_85) return;
  const TFLOAT K = TMath::Sqrt(1000.0f * m_oBody.GetInertia().z * 4.0f);
  // The target lean follows the rear wheel's sideways force and is full at 1.96 times the mass.
  // For a mass of 200, m is 392, and a force of 196 with full steering gives minus half the
  // maximum angle.
  const TFLOAT m = m_oBody.GetMass() * 1.96f;
  const TFLOAT F = PhysicsBikeClamp(m_aWheels[1].GetLateralForce(), -m, m);

  TFLOAT fTarget = 0.0f;
  if (!(m_oBody.GetVelocity().Magnitude() < 1.0f || m_oGear.m_iGear == kStopped || m_iWheelsOnGround < 2))
    fTarget = TMath::Abs(m_fSteering) * m_oBikeSetup.m_fMaxLeanAngle * (-1.0f / m) * F;

  TFLOAT s = -AxisX().y;
  if (fUpright < 0.0f) s = -s;
  s = PhysicsBikeClamp(s, -1.0f, 1.0f);
  const TFLOAT fLean = TMath::ASin(s);

  TFLOAT fTorque = (fLean - m_fLean) / m_fStepTime * K - (fTarget - fLean) * 1000.0f;
  // Only torque that tips the bike further to the side it already leans to is capped; torque that
  // rights it has no limit.
  if (fTorque > 2000.0f && s < 0.0f) fTorque = 2000.0f;
  if (fTorque < -2000.0f && s > 0.0f) fTorque = -2000.0f;
  m_oBody.AddTorque(AxisZ() * fTorque);
  m_fLean = fLean;
}

void APhysicsBike::UpdateSlide()
{
  if (!m_bSlideEnabled) return;
  const TFLOAT fSpeed = m_oBody.GetVelocity().Magnitude();
  if (m_bPowerSlide)
  {
    const TFLOAT fMinDrift = (fSpeed < 1.388889f ? 1.0f : 2.0f) * kPhysicsBikeDegrees;
    if (fSpeed < 0.5f || TMath::Abs(m_aWheels[1].GetDriftAngle()) < fMinDrift) m_bPowerSlide = TFALSE;
    return;
  }
  if (BothWheelsDown() && m_oGear.m_iGear == kForward && m_fBrake >= 0.99f && TMath::Abs(m_fSteering) >= 0.99f && fSpeed > 5.555556f)
    m_bPowerSlide = TTRUE;
}

void APhysicsBike::ApplySlideTorque()
{
  if (!m_bPowerSlide || m_iWheelsOnGround <= 0) return;
  const TVector4& rY = AxisY();
  // Torque is added only while the bike yaws against the steering. With a step of 0.02 and full
  // steering the turn acceleration is 0.02 * 80 = 1.6, so it depends on the step length.
  if (PhysicsBikeDot(rY, m_oBody.GetAngularVelocity()) * m_fSteering < 0.0f)
    m_oBody.AddTorque(rY * (m_oBody.GetInertia().y * m_fStepTime * 80.0f * m_fSteering));
}

void APhysicsBike::UpdateRest()
{
  if (m_bAsleep)
  {
    PutToSleep();
    m_fStopTimer = 0.0f;
    return;
  }
  if (m_bCrashed) return;
  TINT32& rGear = m_oGear.m_iGear;
  if (m_vLocalVelocity.Magnitude() < 1.0f && BothWheelsDown() && AxisY().y > COS_60)
  {
    // The pedal that brakes in the current gear brings rest at once; with no driving pedal it
    // takes over a second. A pressed driving pedal matches neither test and reaches the reset
    // below, so a slow start isn't put to sleep.
    if ((rGear == kForward && m_fBrake > 0.0f) || (rGear == kPhysicsBikeReverse && m_fThrottle > 0.0f))
    {
      PutToSleep();
      rGear = kStopped;
      m_fStopTimer = 0.0f;
      return;
    }
    if ((rGear == kForward && m_fThrottle == 0.0f) || (rGear == kPhysicsBikeReverse && m_fBrake == 0.0f) || rGear == kStopped)
    {
      m_fStopTimer += m_fStepTime;
      if (m_fStopTimer > 1.0f)
      {
        PutToSleep();
        rGear = kStopped;
        m_fStopTimer = 0.0f;
      }
      return;
    }
  }
  m_fStopTimer = 0.0f;
}

// After the step

TFLOAT APhysicsBike::GetTilt() const
{
  const TVector4& rY = AxisY();
  // The size runs from 0 upright to pi upside down. The cross product is the axis the bike has
  // tilted about, and its direction along AxisX gives the sign, so pitching one way or the other
  // counts oppositely.
  TFLOAT fTilt = TMath::ACos(PhysicsBikeClamp(rY.y, -1.0f, 1.0f));
  TVector4 vSide;
  vSide.CrossProduct(rY, TVector4::VEC_POSY);
  if (PhysicsBikeDot(vSide, AxisX()) < 0.0f) fTilt = -fTilt;
  return fTilt;
}

void APhysicsBike::DetectCrash()
{
  if (m_bCrashing) return;
  const TVector4& rVelocity = m_oBody.GetVelocity();
  // A forced crash waits for a contact or a wheel on the ground. It reports the previous velocity
  // because the impact may already have slowed the body.
  if (m_bCrashRequest && (HadContacts() || m_iWheelsOnGround > 0))
  {
    m_bCrashing = TTRUE;
    m_iCrashKind = CrashKind_Forward;
    m_vCrashVelocity = m_vPreviousVelocity;
    m_vCrashDirection = Flat(AxisZ());
    return;
  }

  if (HadContacts())
  {
    TVector4 vImpulse = kPhysicsBikeZero;
    for (TINT32 i = 0; i < m_iNumContacts; i++) vImpulse.Add(m_aContacts[i].vNormal * m_aContacts[i].fMagnitude);

    // An impact from below the wheels is a landing.
    TBOOL bGrounded = TFALSE;
    if (m_iWheelsOnGround > 0)
    {
      TVector4 vMean = kPhysicsBikeZero;
      for (TINT32 i = 0; i < NumWheels(); i++)
        if (m_aWheels[i].IsOnGround()) vMean.Add(m_aWheels[i].GetGroundNormal());
      vMean.Normalise();
      TVector4 vDirection = vImpulse;
      vDirection.Normalise();
      // A hit within 45 degrees of the mean normal under the touching wheels is excused, however
      // hard, so a big drop onto the wheels doesn't throw the rider.
      bGrounded = PhysicsBikeDot(vMean, vDirection) > kPhysicsBikeCos45;
    }

    const TFLOAT a = GetTilt();
    TINT32 iSide;
    if (a >= 0.0f)
      iSide = a < TMath::HALF_PI ? 0 : 2;
    else
      iSide = a > -TMath::HALF_PI ? 1 : 3;

    if (vImpulse.MagnitudeSq() > kCrashImpulseSq && !bGrounded)
    {
      m_bCrashing = TTRUE;
      m_iCrashKind = iSide <= 1 ? CrashKind_Forward : CrashKind_Backward;
      m_vCrashVelocity = m_vPreviousVelocity;
      // With a wheel down the rider is also thrown upwards at half the former speed: 20 along the
      // road adds 10 up.
      if (m_iWheelsOnGround > 0) m_vCrashVelocity.Add(TVector4::VEC_NEGY * (0.5f * m_vPreviousVelocity.Magnitude()));
      m_vCrashDirection = Flat(m_vCrashVelocity);
    }
    else if (a > 60.0f * kPhysicsBikeDegrees || a < -75.0f * kPhysicsBikeDegrees)
    {
      const TBOOL bForward = a > 60.0f * kPhysicsBikeDegrees;
      m_bCrashing = TTRUE;
      m_iCrashKind = bForward ? CrashKind_Forward : CrashKind_Backward;
      m_vCrashVelocity = rVelocity;
      // Y points down, so this drops upward speed and keeps the fall.
      m_vCrashVelocity.y = TMath::Max(m_vCrashVelocity.y, 0.0f);
      TVector4 vDirection = AxisZ();
      if (a < -TMath::HALF_PI) vDirection.Negate();
      m_vCrashDirection = Flat(vDirection);
      if (!m_bCrashed)
      {
        const TFLOAT fTorque = 30.0f * m_oBody.GetMass();
        m_oBody.AddTorque(AxisZ() * fTorque);
        m_oBody.AddTorque(AxisX() * (bForward ? -fTorque : fTorque));
      }
    }
  }

  // The rider's head against the world while upside down.
  const ARigidBodyMaterial& rMaterial = m_oBody.GetMaterial();
  TVector4 vHead;
  TMatrix44::TransformVector(vHead, m_oBody.GetMatrix(), TVector4(0.0f, -1.5f, 0.0f, 1.0f));
  ACollisionObjectSimpleDummy oHead;
  oHead.Setup(vHead, 0.3f, 0.0f, 0.0f, 0, TNULL);
  TFLOAT fDistance = 0.3f;
  TVector4 vNormal = TVector4::VEC_NEGY;
  if (ACollisionManager::CollideSphereWithWorld(vHead, &oHead, fDistance, vNormal, ~rMaterial.m_uiResponseMask, rMaterial.m_uiQueryFlags) &&
      AxisY().y < 0.0f)
  {
    // This test needs no contact of the body and runs last, so it replaces a crash kind found
    // above in the same step.
    m_bCrashing = TTRUE;
    m_iCrashKind = CrashKind_Backward;
    m_vCrashVelocity = m_vPreviousVelocity;
    TVector4 vBack = AxisZ();
    vBack.Negate();
    m_vCrashDirection = Flat(vBack);
  }
}

void APhysicsBike::Recover()
{
  if (!m_bAutoRecover || !HadContacts() || !(AxisY().y < COS_85)) return;
  const ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  // fDistance goes in as the ray's length and comes back as the distance to the hit, which is then
  // how far the body is lowered. Ground 0.6 below the centre of mass moves the position down by
  // 0.6.
  TFLOAT fDistance = 10.0f;
  if (!pTerrain->CollideRay(m_oBody.GetCentreOfMass(), TVector4::VEC_POSY, fDistance, m_oBody.GetMaterial().m_uiQueryFlags, TFALSE) || !(fDistance < 1.5f))
    return;

  // Upright on the ground below, facing as before.
  TVector4 vBack = AxisZ();
  vBack.Negate();
  TVector4 vX, vZ;
  vX.CrossProduct(TVector4::VEC_POSY, vBack);
  vX.Normalise();
  vZ.CrossProduct(vX, TVector4::VEC_POSY);
  TMatrix44 oRotation = TMatrix44::IDENTITY;
  oRotation.AsBasisVector4(0).Set(vX.x, vX.y, vX.z, 0.0f);
  oRotation.AsBasisVector4(1).Set(0.0f, 1.0f, 0.0f, 0.0f);
  oRotation.AsBasisVector4(2).Set(vZ.x, vZ.y, vZ.z, 0.0f);
  TQuaternion oOrientation;
  TMatrix44::MatToQuat(oOrientation, oRotation);

  const TVector4 vPosition = m_oBody.GetPosition() + TVector4(0.0f, fDistance, 0.0f, 0.0f);
  m_oBody.SetLinearVelocity(kPhysicsBikeZero);
  m_oBody.SetAngularVelocity(kPhysicsBikeZero);
  m_oBody.SetPosition(vPosition, TTRUE);
  m_oBody.SetOrientation(oOrientation, TTRUE);
}

void APhysicsBike::UpdateCrashedRest()
{
  if (!m_bCrashed || m_bAsleep) return;
  if (m_oBody.GetVelocity().Magnitude() < 0.7777778f && m_oBody.GetAngularVelocity().Magnitude() < TMath::PI / 10.0f && HadContacts())
  {
    m_fStopTimer += m_fStepTime;
    if (m_fStopTimer > 1.0f)
    {
      PutToSleep();
      m_oGear.m_iGear = kStopped;
      m_fStopTimer = 0.0f;
    }
  }
}

void APhysicsBike::CollideOwnShape(TFLOAT a_fDeltaTime)
{
  const ARigidBodyShape& rShape = m_oBody.GetShape();
  // The centre of mass and the iteration count are borrowed for the collision and put back at the
  // end, so a return added in between would leak both into the driving physics.
  const TVector4 vCentre = m_oBody.GetCentreOfMassOffset();
  if (!m_bCrashed)
  {
    if (rShape.GetKind() == ARigidBodyShape::Kind_Box)
      m_oBody.SetCentreOfMass(rShape.GetBox().GetPosition());
    else
      m_oBody.SetCentreOfMass(TVector4(0.0f, rShape.GetPoint(0).y, 0.0f, 1.0f));
  }
  const TINT32 iIterations = AVehicleManager::GetIterationCount();
  AVehicleManager::SetIterationCount(2);
  TINT32 iCount = 0;
  TVector4 vImpulse = kPhysicsBikeZero;
  if (rShape.GetKind() == ARigidBodyShape::Kind_Box)
    AVehicleManager::CollideBoxAndResolve(&m_oBody, rShape.GetBox(), a_fDeltaTime, TTRUE, iCount, vImpulse);
  else
    AVehicleManager::CollidePointsAndResolve(&m_oBody, &rShape.GetPoint(0), rShape.GetNumPoints(), a_fDeltaTime, iCount, vImpulse);
  if (iCount > 0)
  {
    TVector4 vNormal = vImpulse;
    const TFLOAT fLength = vNormal.NormaliseMag();
    // The summed impulse is stored as equal contacts: 1200 over 4 points becomes 300 each, which
    // DetectCrash adds up to 1200 again, above its limit of 1050. Once AddContact gives none, the
    // remaining share is dropped.
    for (TINT32 i = 0; i < iCount; i++)
    {
      Contact* pContact = AddContact();
      if (!pContact) break;
      pContact->vNormal = vNormal;
      pContact->fMagnitude = fLength / TFLOAT(iCount);
    }
  }
  AVehicleManager::SetIterationCount(iIterations);
  m_oBody.SetCentreOfMass(vCentre);
}
