/*
 * Keeps the state a driven vehicle needs between and during steps, and supplies the forces that
 * its derived classes combine. Update opens a step by clearing the contact and bottom-out records
 * and taking the velocity into body axes; the force methods then add to the rigid body, and
 * PostUpdate keeps pose and velocity for the next step. Most of the forces depend on the number of
 * wheels on the ground, which UpdateWheels recounts. Inputs are clamped as they are set, so the
 * force code can rely on their ranges.
 */
#include "Physics/APhysicsVehicle.h"

#include "Math/TMath.h"
#include "Physics/AVehicleManager.h"

using namespace Vorlen;

namespace {

const TVector4 kPhysicsVehicleZero(0.0f, 0.0f, 0.0f, 0.0f);

TFLOAT PhysicsVehicleDot(const TVector4& a_rA, const TVector4& a_rB)
{
  return TVector4::DotProduct3(a_rA, a_rB);
}

TFLOAT PhysicsVehicleClamp(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
}

}  // namespace

// The step time starts above zero because the airborne damping divides by it, even if no Update
// has run yet.
APhysicsVehicle::APhysicsVehicle()
    : m_fGearTimer(0.0f),
      m_bReverseAllowed(TTRUE),
      m_bAutomaticFirstGear(TTRUE),
      m_iNumContacts(0),
      m_fSteering(0.0f),
      m_fThrottle(0.0f),
      m_fBrake(0.0f),
      m_fHandbrake(0.0f),
      m_fSteeringAngle(0.0f),
      m_fStepTime(1.0f / 30.0f),
      m_fStopTimer(0.0f),
      m_bAsleep(TFALSE),
      m_bAutoRecover(TTRUE),
      m_bSlideEnabled(TFALSE),
      m_iWheelsOnGround(2),
      m_bAirborneDampingDone(TFALSE),
      m_vLocalVelocity(kPhysicsVehicleZero),
      m_vPreviousLocalVelocity(kPhysicsVehicleZero),
      m_vPreviousPosition(kPhysicsVehicleZero),
      m_oPreviousOrientation(TQuaternion::IDENTITY),
      m_vPreviousVelocity(kPhysicsVehicleZero),
      m_vDynamicsCentre(kPhysicsVehicleZero),
      m_vCollisionCentre(kPhysicsVehicleZero),
      m_bActive(TTRUE),
      m_oSetup(),
      m_bBoosted(TFALSE),
      m_fMaxThrottle(1.0f),
      m_fLean(0.0f),
      m_fMinSpeed(0.0f),
      m_fMaxSpeed(1.0f),
      m_bPlayerDriven(TFALSE),
      m_bGo(TTRUE),
      m_auiFlagWords{}
{
  m_oSetup.m_vSize = kPhysicsVehicleZero;
}

APhysicsVehicle::~APhysicsVehicle()
{
  m_oBody.SetActive(TFALSE);
  // Never stepped once gone.
  AVehicleManager::RemoveVehicle(this);
}

void APhysicsVehicle::SetSetup(const APhysicsVehicleSetup& a_rSetup)
{
  m_oSetup = a_rSetup;
  // This count bounds the loops over m_aWheels, so it must never exceed the array.
  m_oSetup.m_iNumWheels = TMath::Max(0, TMath::Min(m_oSetup.m_iNumWheels, MAX_WHEELS));
}

TINT32 APhysicsVehicle::NumWheels() const
{
  return m_oSetup.m_iNumWheels;
}

void APhysicsVehicle::SetupBody()
{
  const TVector4& rSize = m_oSetup.m_vSize;
  // The first argument is mass over volume: 1200 in a box of 2 x 1.5 x 4 gives 100. SetSetup must
  // have run, with no side of the size zero.
  m_oBody.SetBoxMass(m_oSetup.m_fMass / (rSize.x * rSize.y * rSize.z), rSize);
  m_oBody.SetMass(m_oSetup.m_fMass);
  m_oBody.SetLinearVelocity(kPhysicsVehicleZero);
  m_oBody.SetAngularVelocity(kPhysicsVehicleZero);
  m_oBody.SetForce(kPhysicsVehicleZero);
  m_oBody.SetTorque(kPhysicsVehicleZero);
  m_oBody.SetPosition(TVector4::VEC_ZERO, TTRUE);
  m_oBody.SetOrientation(TQuaternion::IDENTITY, TTRUE);
}

// The step

void APhysicsVehicle::Update(TFLOAT a_fDeltaTime)
{
  m_fStepTime = a_fDeltaTime;
  m_oBottomOut.Clear();
  m_iNumContacts = 0;
  const TVector4& rVelocity = m_oBody.GetVelocity();
  // The z part is the forward speed that the gearbox shifts by, so this has to come before the
  // engine's step.
  m_vLocalVelocity.Set(PhysicsVehicleDot(AxisX(), rVelocity), PhysicsVehicleDot(AxisY(), rVelocity), PhysicsVehicleDot(AxisZ(), rVelocity), 0.0f);
}

void APhysicsVehicle::PostUpdate(TFLOAT)
{
  m_vPreviousPosition = m_oBody.GetPosition();
  m_oPreviousOrientation = m_oBody.GetOrientation();
  m_vPreviousVelocity = m_oBody.GetVelocity();
  // Copies the velocity taken at the start of this step. The engine derives acceleration from the
  // pair, so running this before ApplyTorque would make the change zero.
  m_vPreviousLocalVelocity = m_vLocalVelocity;
}

void APhysicsVehicle::ApplySuspension()
{
  for (TINT32 i = 0; i < NumWheels(); i++)
  {
    const TVector4 vForce = m_aWheels[i].ComputeSuspensionForce(m_oBottomOut);
    m_oBody.AddForceAtPoint(vForce, m_aWheels[i].GetPosition());
  }
  // Left until the loop is done because the correction averages over the final count of wheels.
  if (m_oBottomOut.m_iCount > 0) ApplyBottomOut();
}

// Placement and rest

void APhysicsVehicle::Place(const TVector4& a_rPosition, const TQuaternion& a_rOrientation)
{
  m_oBody.SetPosition(a_rPosition, TTRUE);
  m_oBody.SetOrientation(a_rOrientation, TTRUE);
  m_oBody.SetLinearVelocity(kPhysicsVehicleZero);
  m_oBody.SetAngularVelocity(kPhysicsVehicleZero);
  m_oBody.SetForce(kPhysicsVehicleZero);
  m_oBody.SetTorque(kPhysicsVehicleZero);
  // The previous pose is set to the new one so that the jump does not look like movement.
  m_vPreviousPosition = m_oBody.GetPosition();
  m_oPreviousOrientation = a_rOrientation;
  m_vPreviousVelocity = kPhysicsVehicleZero;
  m_bAsleep = TFALSE;
  // Comes last because the wheels have to follow the new pose.
  UpdateWheels();
}

// Keeps the pose, unlike Place, and leaves the vehicle awake, unlike PutToSleep.
void APhysicsVehicle::Stop()
{
  m_oBody.SetLinearVelocity(kPhysicsVehicleZero);
  m_oBody.SetAngularVelocity(kPhysicsVehicleZero);
  m_oBody.SetForce(kPhysicsVehicleZero);
  m_oBody.SetTorque(kPhysicsVehicleZero);
  m_vPreviousPosition = m_oBody.GetPosition();
  m_oPreviousOrientation = m_oBody.GetOrientation();
  m_vPreviousVelocity = kPhysicsVehicleZero;
  m_bAsleep = TFALSE;
  UpdateWheels();
}

void APhysicsVehicle::PutToSleep()
{
  // Repeated calls change nothing, so forces added since falling asleep are kept.
  if (m_bAsleep) return;
  m_oBody.SetLinearVelocity(kPhysicsVehicleZero);
  m_oBody.SetAngularVelocity(kPhysicsVehicleZero);
  m_oBody.SetTorque(kPhysicsVehicleZero);
  m_oBody.SetForce(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  m_bAsleep = TTRUE;
}

// Sets the sleep state directly and restarts the stop timer either way. Falling asleep here stops
// the wheels but leaves the body's velocity alone, the reverse of PutToSleep.
void APhysicsVehicle::SetControlFlag(TBOOL a_bAsleep)
{
  m_bAsleep = a_bAsleep;
  m_fStopTimer = 0.0f;
  if (!a_bAsleep) return;
  for (TINT32 i = 0; i < NumWheels(); i++) m_aWheels[i].SetSpin(0.0f);
}

// Inputs

void APhysicsVehicle::SetSteering(TFLOAT a_fSteering)
{
  constexpr TFLOAT kKnee = 0.8f;
  constexpr TFLOAT kKneeValue = 0.2f;
  const TFLOAT fSteering = PhysicsVehicleClamp(a_fSteering, -1.0f, 1.0f);
  const TFLOAT a = TMath::Abs(fSteering);
  // Two straight lines meeting at 0.2 for an input of 0.8, gentle near the centre and steep at the
  // end: 0.4 gives 0.1, 0.9 gives 4 * 0.1 + 0.2 = 0.6, and 1 gives 1.
  TFLOAT fResponse = a < kKnee ? kKneeValue * a / kKnee : (1.0f - kKneeValue) / (1.0f - kKnee) * (a - kKnee) + kKneeValue;
  if (fSteering < 0.0f) fResponse = -fResponse;
  m_fSteering = PhysicsVehicleClamp(fResponse, -1.0f, 1.0f);
}

void APhysicsVehicle::SetThrottle(TFLOAT a_fThrottle)
{
  m_fThrottle = PhysicsVehicleClamp(a_fThrottle, 0.0f, m_fMaxThrottle);
}

void APhysicsVehicle::SetBrake(TFLOAT a_fBrake)
{
  m_fBrake = PhysicsVehicleClamp(a_fBrake, 0.0f, 1.0f);
}

void APhysicsVehicle::SetHandbrake(TFLOAT a_fHandbrake)
{
  m_fHandbrake = PhysicsVehicleClamp(a_fHandbrake, 0.0f, 1.0f);
}

void APhysicsVehicle::SetGear(TINT32 a_iGear)
{
  // Kept within the ratio table. The previous gear is not recorded here, and the engine's cached
  // ratio changes only with UpdateRatio.
  m_oGear.m_iGear = TMath::Max(0, TMath::Min(a_iGear, APhysicsEngine2::NUM_GEARS - 1));
}

APhysicsVehicle::Contact* APhysicsVehicle::AddContact()
{
  // Callers must expect null once the list is full; Update empties it for each step.
  if (m_iNumContacts >= MAX_CONTACTS) return TNULL;
  m_aContacts[m_iNumContacts] = Contact();
  return &m_aContacts[m_iNumContacts++];
}

void APhysicsVehicle::UpdateWheels()
{
  TINT32 iOnGround = 0;
  for (TINT32 i = 0; i < NumWheels(); i++)
  {
    m_aWheels[i].UpdateGeometry();
    if (m_aWheels[i].IsOnGround()) iOnGround++;
  }
  m_iWheelsOnGround = iOnGround;
}

// Common forces

void APhysicsVehicle::UpdateSteeringAngle()
{
  // The limit shrinks with the square of the speed: a maximum of 0.6 with factor 0.01 is halved to
  // 0.3 at speed 10. Positive steering gives a negative angle.
  const TFLOAT fLimit = m_oSetup.m_fMaxSteeringAngle / (m_oSetup.m_fSteeringSpeedFactor * m_oBody.GetVelocity().MagnitudeSq() + 1.0f);
  m_fSteeringAngle = PhysicsVehicleClamp(-fLimit * m_fSteering, -fLimit, fLimit);
}

void APhysicsVehicle::ApplyGravity()
{
  // Added as it stands, so GRAVITY itself must carry the downward sign.
  m_oBody.AddForce(TVector4(0.0f, GRAVITY * m_oBody.GetMass(), 0.0f, 0.0f));
}

void APhysicsVehicle::ApplyRollingDrag()
{
  if (m_iWheelsOnGround <= 0) return;
  const TVector4& rZ = AxisZ();
  // Acts along the body's z axis alone, so sideways sliding is not slowed here.
  TVector4 vDrag = rZ * (PhysicsVehicleDot(rZ, m_oBody.GetVelocity()) * m_oSetup.m_fRollingDrag);
  vDrag.Negate();
  m_oBody.AddForce(vDrag);
}

void APhysicsVehicle::ApplySurfaceDrag()
{
  if (m_iWheelsOnGround <= 0) return;
  const TVector4& rVelocity = m_oBody.GetVelocity();
  const TFLOAT fSpeedSq = rVelocity.MagnitudeSq();
  // Standing still there is no direction to drag against.
  if (fSpeedSq == 0.0f) return;
  const TFLOAT fSpeed = TMath::Sqrt(fSpeedSq);
  // Comes to mass times speed squared against the motion. Each grounded wheel adds its own share:
  // at speed 10 with a coefficient of 0.001, four wheels slow the vehicle by 0.4.
  const TVector4 vDrag = rVelocity * (-1.0f / fSpeed) * fSpeedSq * m_oBody.GetMass();
  for (TINT32 i = 0; i < NumWheels(); i++)
  {
    if (!m_aWheels[i].IsOnGround()) continue;
    TFLOAT c;
    switch (m_aWheels[i].GetSurfaceKind())
    {
    case 0:
      c = m_oSetup.m_fSurfaceDragKind0;
      break;
    case 1:
      c = m_oSetup.m_fSurfaceDragKind1;
      break;
    case 7:
      c = m_oSetup.m_fSurfaceDragKind7;
      break;
    default:
      c = m_oSetup.m_fSurfaceDragOther;
      break;
    }
    if (c > 0.0f) m_oBody.AddForce(vDrag * c);
  }
}

void APhysicsVehicle::ApplyTyreForces()
{
  for (TINT32 i = 0; i < NumWheels(); i++)
  {
    // Uses the step time stored by Update, which must have run first.
    const TVector4 vForce = m_aWheels[i].ComputeTyreForce(m_fStepTime);
    m_oBody.AddForceAtPoint(vForce, m_aWheels[i].GetPosition());
  }
}

void APhysicsVehicle::DampPitchRate()
{
  if (m_iWheelsOnGround <= 0) return;
  const TVector4& rX = AxisX();
  // The torque grows with the square of the rate, and its sign opposes the turn. The clamp caps it
  // at 2.25 times the inertia, however fast the pitch.
  const TFLOAT r = PhysicsVehicleClamp(PhysicsVehicleDot(rX, m_oBody.GetAngularVelocity()), -1.5f, 1.5f);
  m_oBody.AddTorque(rX * (-TMath::Abs(r) * r * m_oBody.GetInertia().x));
}

void APhysicsVehicle::DampAirbornePitch()
{
  if (m_iWheelsOnGround > 0)
  {
    m_bAirborneDampingDone = TFALSE;
    return;
  }
  // Acts at most once per flight, in the first step without wheel or body contact; landing on a
  // wheel arms it again.
  if (m_bAirborneDampingDone || m_oBody.GetNumContacts() > 0) return;
  if (PhysicsVehicleDot(m_oBody.GetVelocity(), TVector4::VEC_NEGY) >= 0.0f)
  {
    const TVector4& rX = AxisX();
    // Dividing by the step time makes this cancel half the pitch rate within one step: rate 2 at
    // 1/30 s gives 30 times the inertia, which takes off 1.
    m_oBody.AddTorque(rX * (-PhysicsVehicleDot(rX, m_oBody.GetAngularVelocity()) * m_oBody.GetInertia().x * 0.5f / m_fStepTime));
  }
  // Set even when the vehicle was still rising and no torque was added, so that flight stays
  // undamped.
  m_bAirborneDampingDone = TTRUE;
}

void APhysicsVehicle::DampAirborneRoll()
{
  if (m_iWheelsOnGround > 0)
  {
    m_bAirborneDampingDone = TFALSE;
    return;
  }
  // The flag is shared with DampAirbornePitch, so whichever of the two is called first in a flight
  // uses it up.
  if (m_bAirborneDampingDone || m_oBody.GetNumContacts() > 0) return;
  if (PhysicsVehicleDot(m_oBody.GetVelocity(), TVector4::VEC_NEGY) >= 0.0f)
  {
    const TVector4& rZ = AxisZ();
    m_oBody.AddTorque(rZ * (-PhysicsVehicleDot(rZ, m_oBody.GetAngularVelocity()) * m_oBody.GetInertia().z * 0.8f / m_fStepTime));
  }
  m_bAirborneDampingDone = TTRUE;
}

void APhysicsVehicle::ApplyBottomOut()
{
  if (m_oBottomOut.m_iCount < 1) return;
  // The step's forces are set aside so that ApplyImpulses works on the correction alone, and put
  // back afterwards for the normal step.
  const TVector4 vForce = m_oBody.GetForce();
  const TVector4 vTorque = m_oBody.GetTorque();
  m_oBody.SetForce(kPhysicsVehicleZero);
  m_oBody.SetTorque(kPhysicsVehicleZero);

  TVector4 vUp = AxisY();
  vUp.Negate();
  m_oBody.MoveBy(vUp * m_oBottomOut.m_fMaxOvershoot);

  // Averages over the wheels that bottomed out, so four at once do not push four times as hard.
  const TFLOAT fShare = 1.0f / TFLOAT(m_oBottomOut.m_iCount);
  // A quarter of the weight on each axis: 2940 for a mass of 1200.
  const TFLOAT fForceLimit = 0.25f * m_oBody.GetMass() * 9.8f;
  TVector4 vImpulse = m_oBottomOut.m_vImpulse * fShare;
  for (TINT32 i = 0; i < 3; i++) vImpulse.AsArray()[i] = PhysicsVehicleClamp(vImpulse.AsArray()[i], -fForceLimit, fForceLimit);
  m_oBody.AddForce(vImpulse);

  TVector4 vAngular = m_oBottomOut.m_vAngularImpulse * fShare * m_oBody.GetContactOffsetScale();
  for (TINT32 i = 0; i < 3; i++)
  {
    // Works out at 0.392 times the inertia about that axis, which keeps a hard landing from
    // spinning the body.
    const TFLOAT fLimit = m_oBody.GetInertia().AsArray()[i] * 19.6f * 0.5f * 0.04f;
    vAngular.AsArray()[i] = PhysicsVehicleClamp(vAngular.AsArray()[i], -fLimit, fLimit);
  }
  m_oBody.AddTorque(vAngular);

  m_oBody.ApplyImpulses(1.0f);
  m_oBody.SetForce(vForce);
  m_oBody.SetTorque(vTorque);
}

// Switches

void APhysicsVehicle::SetObjectCollisionEnabled(TBOOL a_bEnabled)
{
  // The switch belongs to the manager, so it holds for all vehicles at once.
  AVehicleManager::ms_bObjectCollision = a_bEnabled;
}

void APhysicsVehicle::SetUsePlaneNormals(TBOOL a_bEnabled)
{
  AVehicleManager::ms_bUsePlaneNormals = a_bEnabled;
}
