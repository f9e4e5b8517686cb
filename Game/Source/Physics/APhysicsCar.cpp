/*
 * Simulates a four-wheeled car as one rigid body to which engine, brakes, tyres, springs and air
 * add forces in a set order. Update runs gearbox, steering and engine torque first, then the other
 * forces if the car is awake, and settles slide, material and rest last, so a new slide first acts
 * in the next step. PostUpdate wakes a pushed car, rights an overturned one and refreshes the
 * wheels. The gear is shared between the engines and this code, and in reverse the throttle pedal
 * brakes.
 */
#include "Physics/APhysicsCar.h"

#include "Math/TMath.h"
#include "Physics/AVehicleManager.h"
#include "Physics/AVehicleRayCast.h"

using namespace Vorlen;

const TFLOAT APhysicsCar::COS_60 = 0.5f;

namespace {

const TVector4 kPhysicsCarZero(0.0f, 0.0f, 0.0f, 0.0f);
constexpr TFLOAT kPhysicsCarDegrees = 0.017453292f;
// Below this the car may come to rest (0.5 km/h).
constexpr TFLOAT kRestSpeed = 0.1388889f;
constexpr TINT32 kPhysicsCarReverse = APhysicsEngine2::GEAR_REVERSE;
constexpr TINT32 kNeutral = APhysicsEngine2::GEAR_NEUTRAL;
constexpr TINT32 kFirst = APhysicsEngine2::GEAR_FIRST;

TFLOAT PhysicsCarDot(const TVector4& a_rA, const TVector4& a_rB)
{
  return TVector4::DotProduct3(a_rA, a_rB);
}

TFLOAT PhysicsCarClamp(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
}

}  // namespace

APhysicsCar::APhysicsCar() : m_fFlipTimer(0.0f), m_bHandbrakeSlide(TFALSE), m_oCarSetup() {}

APhysicsCar::~APhysicsCar()
{
  m_oBody.SetEventHandler(TNULL);
  AVehicleManager::RemoveBody(&m_oBody);
}

void APhysicsCar::Init(const APhysicsCarSetup& a_rCar, const APhysicsVehicleSetup& a_rVehicle, const APhysicsEngineSetup& a_rEngine,
                       const APhysicsWheelSetup& a_rFrontLeft, const APhysicsWheelSetup& a_rFrontRight, const APhysicsWheelSetup& a_rRearLeft,
                       const APhysicsWheelSetup& a_rRearRight)
{
  SetSetup(a_rVehicle);
  m_oCarSetup = a_rCar;
  // Outside 0 to 1 one axle would push instead of brake: a bias of 1.2 would give the front a
  // share of -0.2.
  m_oCarSetup.m_fBrakeBias = PhysicsCarClamp(a_rCar.m_fBrakeBias, 0.0f, 1.0f);

  SetupBody();
  m_oBody.SetAngularDamping(0.2f);
  m_oBody.SetContactOffsetScale(0.2f);
  m_oBody.SetLinearDamping(0.05f);

  const APhysicsWheelSetup* apWheels[4] = {&a_rFrontLeft, &a_rFrontRight, &a_rRearLeft, &a_rRearRight};
  for (TINT32 i = 0; i < 4; i++) m_aWheels[i].Init(this, *apWheels[i]);

  // Both engines are bound to the same gear and the same rear wheels, but the step drives the car
  // through m_oGearboxEngine alone.
  m_oEngine.Init(this, &m_oGear, a_rEngine);
  m_oGearboxEngine.Init(this, &m_oGear, a_rEngine);
  m_oEngine.SetDrivenWheels(&m_aWheels[2], &m_aWheels[3]);
  m_oGearboxEngine.SetDrivenWheels(&m_aWheels[2], &m_aWheels[3]);

  ARigidBodyMaterial& rMaterial = m_oBody.GetMaterial();
  rMaterial.m_fFriction = m_oCarSetup.m_fUprightFriction;
  rMaterial.m_fRestitution = m_oCarSetup.m_fUprightRestitution;
  rMaterial.m_uiSweepMask = 603;
  rMaterial.m_uiResponseMask = 603;
  rMaterial.m_uiQueryFlags = 0;
  rMaterial.m_iKind = 5;
  ARigidBodyShape& rShape = m_oBody.GetShape();
  TMatrix44 oBoxMatrix = TMatrix44::IDENTITY;
  oBoxMatrix.SetTranslation(TVector4(m_oCarSetup.m_vBoxCentre.x, m_oCarSetup.m_vBoxCentre.y, m_oCarSetup.m_vBoxCentre.z, 1.0f));
  rShape.SetKind(ARigidBodyShape::Kind_Box);
  rShape.SetBox(TOBBox(oBoxMatrix, m_oCarSetup.m_vBoxExtents));

  AVehicleManager::RemoveBody(&m_oBody);
  AVehicleManager::AddBody(&m_oBody);
  m_oBody.SetEventHandler(&m_oEventHandler);
  m_oEventHandler.SetOwner(this);

  m_vCollisionCentre.Set(0.0f, m_oCarSetup.m_vBoxCentre.y, 0.0f, 1.0f);
  m_fFlipTimer = 0.0f;
}

// The step

void APhysicsCar::Update(TFLOAT a_fDeltaTime)
{
  APhysicsVehicle::Update(a_fDeltaTime);
  m_oGearboxEngine.UpdateGearbox(a_fDeltaTime);
  UpdateSteeringAngle();
  m_oGearboxEngine.ApplyTorque(a_fDeltaTime);
  if (!m_bAsleep)
  {
    ApplyBrakes();
    ApplyTyreForces();
    ApplyGravity();
    ApplySuspension();
    ApplyRollingDrag();
    ApplySurfaceDrag();
    ApplyDownforce();
    DampAirborneRoll();
    DampAirbornePitch();
    DampPitchRate();
    ApplySlideTorque();
  }
  UpdateSlide();
  UpdateMaterial();
  m_oGearboxEngine.UpdateSpeed(a_fDeltaTime);
  UpdateRest();
}

void APhysicsCar::PostUpdate(TFLOAT a_fDeltaTime)
{
  // Pushed while resting.
  if (m_bAsleep && (m_oBody.GetPosition() - m_vPreviousPosition).MagnitudeSq() > 0.001f) m_bAsleep = TFALSE;
  // Recover may move the body, so the wheels are updated after it and not before.
  Recover();
  UpdateWheels();
  APhysicsVehicle::PostUpdate(a_fDeltaTime);
}

void APhysicsCar::ApplyBrakes()
{
  if (m_iWheelsOnGround <= 0) return;
  const TBOOL bReverse = m_oGear.m_iGear == kPhysicsCarReverse;
  const TFLOAT fPedal = bReverse ? m_fThrottle : m_fBrake;
  const TFLOAT v = m_vLocalVelocity.z;
  TFLOAT F = 0.0f;
  if (fPedal == 0.0f || TMath::Abs(v) >= 0.5f)
  {
    F = bReverse ? m_oCarSetup.m_fBrakeForce * m_fThrottle : -m_oCarSetup.m_fBrakeForce * m_fBrake;
  }
  else
  {
    // Slow enough to hold still.
    m_oBody.SetLinearVelocity(m_oBody.GetVelocity() - AxisZ() * v);
  }
  TFLOAT f = 1.0f, r = 1.0f;
  if (m_bSlideEnabled && m_bHandbrakeSlide)
  {
    f = 0.35f;
    r = 0.0f;
  }
  // The bias is the rear axle's share, split over its two wheels. With a bias of 0.4 and F of
  // -1000, each front wheel gets -300 and each rear wheel -200; in a slide that becomes -105 and
  // 0.
  const TFLOAT fBias = m_oCarSetup.m_fBrakeBias;
  for (TINT32 i = 0; i < 2; i++) m_aWheels[i].SetBrakeForce((1.0f - fBias) * f * F * 0.5f);
  for (TINT32 i = 2; i < 4; i++) m_aWheels[i].SetBrakeForce(fBias * r * F * 0.5f);
}

void APhysicsCar::ApplySuspension()
{
  // The forces go to the body in a second loop because the anti-roll step needs both wheels of an
  // axle computed and then shifts load between them.
  TBOOL bBottomedOut = TFALSE;
  for (TINT32 i = 0; i < NumWheels(); i++)
  {
    m_aWheels[i].ComputeSuspensionForce(m_oBottomOut);
    bBottomedOut = bBottomedOut || m_aWheels[i].IsBottomedOut();
  }
  if (bBottomedOut) ApplyBottomOut();
  ApplyAntiRoll();
  for (TINT32 i = 0; i < NumWheels(); i++)
    m_oBody.AddForceAtPoint(m_aWheels[i].GetGroundNormal() * m_aWheels[i].GetSuspensionForce(), m_aWheels[i].GetPosition());
}

void APhysicsCar::ApplyAntiRoll()
{
  if (NumWheels() < 4) return;
  ApplyAntiRoll(m_aWheels[0], m_aWheels[1], m_oCarSetup.m_fFrontAntiRoll);
  ApplyAntiRoll(m_aWheels[2], m_aWheels[3], m_oCarSetup.m_fRearAntiRoll);
}

void APhysicsCar::ApplyAntiRoll(APhysicsWheel& a_rA, APhysicsWheel& a_rB, TFLOAT a_fStiffness)
{
  const TFLOAT xa = a_rA.GetPreviousCompression(), xb = a_rB.GetPreviousCompression();
  const TFLOAT Fa = a_rA.GetSuspensionForce(), Fb = a_rB.GetSuspensionForce();
  // Load moves to the more compressed wheel, by at most a fifth of the axle's mean force. With
  // compressions of 0.1 and 0.05, a stiffness of 20000 and forces of 3000 and 2000, the spring
  // part is 1000 but the cap is 500, so r is -500 and the forces become 3500 and 1500.
  TFLOAT r = TMath::Min(TMath::Abs(xa - xb) * a_fStiffness, 0.2f * (Fa + Fb) / 2.0f);
  if (xa > xb) r = -r;
  a_rA.SetSuspensionForce(TMath::Max(Fa - r, 0.0f));
  a_rB.SetSuspensionForce(TMath::Max(Fb + r, 0.0f));
  // Half of r also acts on the body as an equal and opposite pair, which rolls it back towards
  // level without adding net force.
  const TVector4 c = AxisY() * (r * 0.5f);
  m_oBody.AddForceAtPoint(c, a_rA.GetPosition());
  TVector4 vOpposite = c;
  vOpposite.Negate();
  m_oBody.AddForceAtPoint(vOpposite, a_rB.GetPosition());
}

void APhysicsCar::ApplyDownforce()
{
  const TVector4& l = m_vLocalVelocity;
  if (l.z * l.z == 0.0f || l.x * l.x == 0.0f) return;
  const TVector4& rVelocity = m_oBody.GetVelocity();
  const TFLOAT fSpeed = rVelocity.Magnitude();
  if (fSpeed == 0.0f) return;
  const TVector4 d = rVelocity * (-1.0f / fSpeed);
  TVector4 p;
  // The two cross products leave q as the part of the car's Y axis at right angles to the travel,
  // so the force presses the car down without speeding it up or slowing it. Travel straight along
  // Y leaves no such direction, hence the zero checks.
  p.CrossProduct(d, AxisY());
  p.Negate();
  if (p.MagnitudeSq() == 0.0f) return;
  p.Normalise();
  TVector4 q;
  q.CrossProduct(d, p);
  if (q.MagnitudeSq() == 0.0f) return;
  q.Normalise();
  const TFLOAT fReference = m_oCarSetup.m_fDownforceSpeed;
  // Downforce grows with the square of the forward speed and stops growing at the reference: half
  // of m_fDownforceSpeed gives a quarter of the full force.
  const TFLOAT s = PhysicsCarClamp(l.z * l.z / (fReference * fReference), 0.0f, 1.0f);
  const TFLOAT D = m_oCarSetup.m_fDownforceFactor * m_oBody.GetMass() * s * GRAVITY;
  for (TINT32 i = 0; i < NumWheels(); i++) m_aWheels[i].SetExtraLoad(D * 0.25f);
  m_oBody.AddForce(q * D);
}

void APhysicsCar::UpdateSlide()
{
  if (!m_bSlideEnabled) return;
  const TFLOAT fSpeed = m_oBody.GetVelocity().Magnitude();
  if (m_bHandbrakeSlide)
  {
    // A slide starts above 5.56 but lasts down to 4, so it doesn't flicker around one speed. It
    // also ends once the rear wheel drifts by less than half a degree.
    if (fSpeed < 4.0f || TMath::Abs(m_aWheels[2].GetDriftAngle()) < 0.5f * kPhysicsCarDegrees) m_bHandbrakeSlide = TFALSE;
    return;
  }
  if (m_iWheelsOnGround >= 4 && m_oGear.m_iGear > kNeutral && m_fBrake >= 0.99f && TMath::Abs(m_fSteering) >= 0.9f && fSpeed > 5.555556f)
    m_bHandbrakeSlide = TTRUE;
}

void APhysicsCar::ApplySlideTorque()
{
  if (!m_bHandbrakeSlide || m_iWheelsOnGround <= 0) return;
  const TVector4& rY = AxisY();
  // Helps only while the car yaws against the steering, and stops once the two agree.
  if (PhysicsCarDot(rY, m_oBody.GetAngularVelocity()) * m_fSteering < 0.0f)
    m_oBody.AddTorque(rY * (m_oBody.GetInertia().y * m_fStepTime * 240.0f * m_fSteering));
}

void APhysicsCar::UpdateMaterial()
{
  ARigidBodyMaterial& rMaterial = m_oBody.GetMaterial();
  // Past 90 degrees of tilt the roof values apply, so a car sliding upside down can grip and
  // bounce differently.
  const TBOOL bUpright = AxisY().y > 0.0f;
  rMaterial.m_fFriction = bUpright ? m_oCarSetup.m_fUprightFriction : m_oCarSetup.m_fUpsideDownFriction;
  rMaterial.m_fRestitution = bUpright ? m_oCarSetup.m_fUprightRestitution : m_oCarSetup.m_fUpsideDownRestitution;
}

void APhysicsCar::Rest()
{
  PutToSleep();
  m_oGear.m_iPrevious = m_oGear.m_iGear;
  m_oGear.m_iGear = kNeutral;
  m_fStopTimer = 0.0f;
}

void APhysicsCar::UpdateRest()
{
  const TINT32 iGear = m_oGear.m_iGear;
  if (m_bAsleep)
  {
    // A gear other than neutral means the gearbox wants to drive, so the car wakes; otherwise
    // sleep is applied again each step.
    if (iGear != kNeutral)
    {
      m_bAsleep = TFALSE;
    }
    else
    {
      PutToSleep();
      m_fStopTimer = 0.0f;
    }
    return;
  }
  if (m_vLocalVelocity.Magnitude() >= kRestSpeed || m_iWheelsOnGround < 4 || AxisY().y <= COS_60)
  {
    m_fStopTimer = 0.0f;
    return;
  }
  // The braking pedal, or neutral, brings rest at once, while rolling with no driving pedal must
  // last over a second. Gears above first match no case, so the car can't rest until it has
  // shifted down.
  if ((iGear == kFirst && m_fBrake > 0.0f) || (iGear == kPhysicsCarReverse && m_fThrottle > 0.0f) || iGear == kNeutral)
  {
    Rest();
  }
  else if ((iGear == kFirst && m_fThrottle == 0.0f) || (iGear == kPhysicsCarReverse && m_fBrake == 0.0f))
  {
    m_fStopTimer += m_fStepTime;
    if (m_fStopTimer > 1.0f) Rest();
  }
}

void APhysicsCar::Recover()
{
  // A contact is needed only to start the timer. After that it runs on by itself, even if the car
  // bounces clear, until the car is within about 80 degrees of upright.
  if (!m_bAutoRecover || !(m_fFlipTimer > 0.0f || HadContacts())) return;
  if (AxisY().y >= 0.17f)
  {
    m_fFlipTimer = 0.0f;
    return;
  }
  m_fFlipTimer += m_fStepTime;
  if (!(m_fFlipTimer > FLIP_TIME)) return;

  const TVector4& rCentre = m_oBody.GetCentreOfMass();
  const ARigidBodyMaterial& rMaterial = m_oBody.GetMaterial();
  AVehicleRayCast oHit;
  // Nothing below: tried again next step.
  if (!ProbeGround(rCentre, rCentre + TVector4(0.0f, 10.0f, 0.0f, 0.0f), &oHit, ~rMaterial.m_uiResponseMask, rMaterial.m_uiQueryFlags)) return;
  // The timer restarts even when the ground turns out to be 5 or more away, so such a car waits
  // the full FLIP_TIME before the next probe.
  m_fFlipTimer = 0.0f;
  if (!((oHit.m_vPoint - rCentre).Magnitude() < 5.0f)) return;

  // On its wheels on the ground, facing as before.
  TVector4 vY = oHit.m_vNormal;
  // The normal points up and the car's Y axis down, so the normal is turned to set the car level
  // with a slope.
  vY.Negate();
  TVector4 vX, vZ;
  vX.CrossProduct(vY, AxisZ());
  vX.Normalise();
  vZ.CrossProduct(vX, vY);
  TMatrix44 oRotation = TMatrix44::IDENTITY;
  oRotation.AsBasisVector4(0).Set(vX.x, vX.y, vX.z, 0.0f);
  oRotation.AsBasisVector4(1).Set(vY.x, vY.y, vY.z, 0.0f);
  oRotation.AsBasisVector4(2).Set(vZ.x, vZ.y, vZ.z, 0.0f);
  TQuaternion oOrientation;
  TMatrix44::MatToQuat(oOrientation, oRotation);

  m_oBody.SetLinearVelocity(kPhysicsCarZero);
  m_oBody.SetAngularVelocity(kPhysicsCarZero);
  m_oBody.SetPosition(oHit.m_vPoint, TTRUE);
  m_oBody.SetOrientation(oOrientation, TTRUE);
  // The stored previous state moves along with the body, so the jump to the new place isn't taken
  // for motion, such as the push test in PostUpdate.
  m_vPreviousPosition = m_oBody.GetPosition();
  m_oPreviousOrientation = oOrientation;
  m_vPreviousVelocity = kPhysicsCarZero;
  UpdateWheels();
}

void APhysicsCar::CollideOwnShape(TFLOAT a_fDeltaTime)
{
  const TVector4 vCentre = m_oBody.GetCentreOfMassOffset();
  // Impacts turn the car about the height of its box, not the driving centre of mass, which is
  // restored below together with the iteration count.
  m_oBody.SetCentreOfMass(TVector4(0.0f, m_oBody.GetShape().GetBox().GetPosition().y, 0.0f, 1.0f));
  const TINT32 iIterations = AVehicleManager::GetIterationCount();
  AVehicleManager::SetIterationCount(1);
  TINT32 iCount = 0;
  TVector4 vImpulse = kPhysicsCarZero;
  AVehicleManager::CollideBoxAndResolve(&m_oBody, m_oBody.GetShape().GetBox(), a_fDeltaTime, TTRUE, iCount, vImpulse);
  if (iCount > 0)
  {
    TVector4 vNormal = vImpulse;
    const TFLOAT fLength = vNormal.NormaliseMag();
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
