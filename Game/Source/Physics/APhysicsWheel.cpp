/*
 * Turns a wheel's mount point, the body's motion and a ground probe into suspension and tyre
 * forces. The geometry update comes first, because both force calls read the normal, point
 * velocity and ground state it leaves. The suspension call then turns the stored ground distance
 * into a compression, so it belongs once after each geometry update. The tyre call finds the
 * sideways force itself and adds the brake and drive forces, which must already be set on the
 * wheel. Forces are returned and bottoming-out impulses go to an accumulator; nothing here pushes
 * the body directly.
 */
#include "Physics/APhysicsWheel.h"

#include "Math/TMath.h"
#include "Physics/APhysicsVehicle.h"
#include "Physics/AVehicleRayCast.h"

using namespace Vorlen;

namespace {

const TVector4 kPhysicsWheelZero(0.0f, 0.0f, 0.0f, 0.0f);
// cos 45 degrees: ground steeper than this gives no grip.
constexpr TFLOAT kPhysicsWheelCos45 = 0.70710677f;
// The drift angle in units of 5 degrees.
constexpr TFLOAT kDriftUnits = 11.459156f;

TFLOAT PhysicsWheelDot(const TVector4& a_rA, const TVector4& a_rB)
{
  return TVector4::DotProduct3(a_rA, a_rB);
}

TFLOAT PhysicsWheelClamp(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
}

}  // namespace

// Until Init gives it an owner, UpdateGeometry does nothing and ComputeTyreForce gives zero, but
// ComputeSuspensionForce uses the owner unchecked.
APhysicsWheel::APhysicsWheel()
    : m_pVehicle(TNULL),
      m_vRollingDirection(TVector4::VEC_POSZ),
      m_vLateralDirection(TVector4::VEC_NEGX),
      m_vGroundNormal(TVector4::VEC_NEGY),
      m_vContactPoint(kPhysicsWheelZero),
      m_vPosition(kPhysicsWheelZero),
      m_vPointVelocity(kPhysicsWheelZero),
      m_fDriftAngle(0.0f),
      m_fSpin(0.0f),
      m_fRotation(0.0f),
      m_bOnGround(TTRUE),
      m_fGroundDistance(0.0f),
      m_fPreviousCompression(0.0f),
      m_fSuspensionForce(0.0f),
      m_bBottomedOut(TFALSE),
      m_fLateralForce(0.0f),
      m_fBrakeForce(0.0f),
      m_fDriveForce(0.0f),
      m_fExtraLoad(0.0f),
      m_iSurfaceKind(-1),
      m_bGripEnabled(TTRUE),
      m_oSetup()
{
}

// Replaces only the owner and the set-up. Spin, rotation, drift and the smoothed normal carry over
// when a wheel is initialised again.
void APhysicsWheel::Init(APhysicsVehicle* a_pVehicle, const APhysicsWheelSetup& a_rSetup)
{
  m_pVehicle = a_pVehicle;
  m_oSetup = a_rSetup;
}

void APhysicsWheel::UpdateGeometry()
{
  if (!m_pVehicle) return;
  const ARigidBody& rBody = m_pVehicle->GetRigidBody();
  const TMatrix44& rMatrix = rBody.GetMatrix();
  const TVector4& rX = rMatrix.AsBasisVector4(0);
  const TVector4& rY = rMatrix.AsBasisVector4(1);
  const TVector4& rZ = rMatrix.AsBasisVector4(2);
  const TVector4& rMount = m_oSetup.m_vMountPoint;
  // The mount point gets w = 1 so that the body's translation applies as well as its rotation.
  TMatrix44::TransformVector(m_vPosition, rMatrix, TVector4(rMount.x, rMount.y, rMount.z, 1.0f));

  // From two radii above the wheel to four below that.
  const TVector4 vFrom = m_vPosition - rY * (2.0f * m_oSetup.m_fRadius);
  const TVector4 vTo = vFrom + rY * 4.0f;
  AVehicleRayCast oHit;
  const ARigidBodyMaterial& rMaterial = rBody.GetMaterial();
  // The inverted response mask becomes the skip flags, so the probe passes over objects the body
  // does not respond to.
  if (APhysicsVehicle::ProbeGround(vFrom, vTo, &oHit, ~rMaterial.m_uiResponseMask, rMaterial.m_uiQueryFlags))
  {
    // Four parts old normal to one part new, so a bump or an edge between faces turns the tyre
    // directions and forces gradually.
    TVector4 vNormal = (m_vGroundNormal * 4.0f + oHit.m_vNormal) / 5.0f;
    vNormal.Normalise();
    m_vGroundNormal = vNormal;
    m_vContactPoint = oHit.m_vPoint;
    // Measured along the body's down axis, so it goes negative when the ground is above the mount
    // point. With a rest length of 0.3, a distance of 0.25 counts as on the ground and 0.3 does
    // not.
    m_fGroundDistance = PhysicsWheelDot(m_vContactPoint - m_vPosition, rY);
    m_bOnGround = m_oSetup.m_fRestLength > m_fGroundDistance;
    m_iSurfaceKind = oHit.m_iSurfaceKind;
  }
  else
  {
    m_vContactPoint = kPhysicsWheelZero;
    m_vGroundNormal = TVector4::VEC_NEGY;
    m_bOnGround = TFALSE;
    // A miss stores exactly the rest length, which sends the next suspension call into its hanging
    // branch.
    m_fGroundDistance = m_oSetup.m_fRestLength;
    m_iSurfaceKind = -1;
  }

  // The ground-plane directions, turned by the steering.
  TVector4 b, c;
  // On level ground with X = (1, 0, 0) and the normal (0, -1, 0), b is (0, 0, -1), backwards, and
  // c is (1, 0, 0). Turning both by the same angle keeps the two directions at right angles.
  b.CrossProduct(rX, m_vGroundNormal);
  b.Normalise();
  c.CrossProduct(m_vGroundNormal, b);
  const TFLOAT fAngle = m_oSetup.m_bSteered ? m_pVehicle->GetSteeringAngle() : 0.0f;
  TFLOAT fSin, fCos;
  TMath::SinCos(fAngle, fSin, fCos);
  m_vRollingDirection = c * fSin + b * fCos;
  m_vLateralDirection = c * fCos - b * fSin;

  m_vPointVelocity = rBody.GetPointVelocity(m_vPosition);

  // The drift: how far the wheel's motion over the ground turns from its
  // rolling direction.
  TFLOAT fDrift = 0.0f;
  const TVector4& u = m_vPointVelocity;
  const TFLOAT fSpeedSq = u.MagnitudeSq();
  const TFLOAT fAlongNormal = PhysicsWheelDot(u, m_vGroundNormal);
  // Drift means nothing when the wheel barely moves or moves almost straight along the normal, so
  // it then eases towards zero.
  if (fSpeedSq > 0.1f && fAlongNormal * fAlongNormal / fSpeedSq < 0.99f)
  {
    const TVector4 t = u * (1.0f / TMath::Sqrt(fSpeedSq)) * 1000.0f;
    const TFLOAT l = PhysicsWheelDot(t, m_vLateralDirection);
    const TFLOAT r = PhysicsWheelDot(t, m_vRollingDirection);
    // Against the slip whichever way the wheel rolls: the rolling direction
    // points back along the vehicle, so flipping the sign with it would
    // push a wheel rolling forward further sideways.
    if (TMath::Abs(r) >= 0.0001f)
      fDrift = -TMath::ATan2F(l, TMath::Abs(r));
    else
      fDrift = l > 0.0f ? -TMath::HALF_PI : TMath::HALF_PI;
  }
  // The new angle weighs five sixths and the old one sixth: from 0, a measured 0.12 gives 0.1.
  m_fDriftAngle = (0.2f * m_fDriftAngle + fDrift) / 1.2f;

  // Rolling without slip: a forward speed of 10 on a radius of 0.5 gives 20 radians per second.
  // Off the ground the last spin is kept.
  if (m_bOnGround) m_fSpin = PhysicsWheelDot(rZ, rBody.GetVelocity()) / m_oSetup.m_fRadius;
  m_fRotation += m_pVehicle->GetStepTime() * m_fSpin;
  if (m_fRotation > TMath::TWO_PI)
    m_fRotation -= TMath::TWO_PI;
  else if (m_fRotation < -TMath::TWO_PI)
    m_fRotation += TMath::TWO_PI;
  // Cleared on each update, so an extra load has to be set after this and before the tyre force.
  m_fExtraLoad = 0.0f;
}

// Suspension

TVector4 APhysicsWheel::ComputeSuspensionForce(APhysicsBottomOut& a_rBottomOut)
{
  const ARigidBody& rBody = m_pVehicle->GetRigidBody();
  const TFLOAT fMaxForce = 1.0f * rBody.GetMass() * APhysicsVehicle::GRAVITY;
  const TFLOAT fStatic = m_oSetup.m_fStaticLoad * 17.64f;
  m_bBottomedOut = TFALSE;
  const TFLOAT x = -m_fGroundDistance;
  m_fGroundDistance = x;

  TFLOAT fForce;
  if (x > m_oSetup.m_fMaxCompression)
  {
    m_bBottomedOut = TTRUE;
    // A hard stop against the ground's approach.
    if (PhysicsWheelDot(m_vPointVelocity, m_vGroundNormal) <= 0.0f)
    {
      const TFLOAT j = rBody.ComputeImpulse(m_vPosition, m_vGroundNormal);
      const TVector4 vImpulse = m_vGroundNormal * (j * 1.01f);
      TVector4 vAngular;
      vAngular.CrossProduct(m_vPosition - rBody.GetCentreOfMass(), vImpulse);
      a_rBottomOut.m_vImpulse.Add(vImpulse);
      a_rBottomOut.m_vAngularImpulse.Add(vAngular);
      a_rBottomOut.m_iCount++;
      a_rBottomOut.m_fMaxOvershoot = TMath::Max(a_rBottomOut.m_fMaxOvershoot, x - m_oSetup.m_fMaxCompression);
    }
    // The static part is added after the solver's clamp, so the total can exceed the vehicle's
    // weight.
    fForce = SolveSuspension(m_oSetup.m_fMaxCompression, fMaxForce) + fStatic;
  }
  else if (x <= -m_oSetup.m_fRestLength)
  {
    // Hanging free: the force dies away (g / (g + 1) with g = 2).
    const TBOOL bDownwards = PhysicsWheelDot(rBody.GetMatrix().AsBasisVector4(1), TVector4::VEC_POSY) > 0.0f;
    // Sets where the solver will start from on landing: full extension when upright, a tenth of it
    // when overturned.
    m_fPreviousCompression = bDownwards ? -m_oSetup.m_fRestLength : -0.1f * m_oSetup.m_fRestLength;
    fForce = 2.0f / 3.0f * m_fSuspensionForce;
  }
  else
  {
    fForce = SolveSuspension(x, fMaxForce) + fStatic;
  }
  m_fSuspensionForce = fForce;
  return m_vGroundNormal * fForce;
}

// Starts at the previous compression with the speed that would reach the target in one step, then
// returns the mean force of the sub-steps. From 0 to 0.01 in 1/60 s, that speed is 0.6. The step
// time must not be zero.
TFLOAT APhysicsWheel::SolveSuspension(TFLOAT a_fTarget, TFLOAT a_fMaxForce)
{
  const TFLOAT fStepTime = m_pVehicle->GetStepTime();
  const TFLOAT h = 0.1f * fStepTime;
  const TFLOAT fHalfMass = 0.5f * m_pVehicle->GetRigidBody().GetMass();
  TFLOAT q = m_fPreviousCompression;
  TFLOAT r = (a_fTarget - q) / fStepTime;
  TFLOAT s = 0.0f;
  for (TINT32 i = 0; i < 10; i++)
  {
    const TFLOAT fDamping = r > 0.0f ? m_oSetup.m_fCompressionDamping : m_oSetup.m_fReboundDamping;
    const TFLOAT F = -fDamping * r - m_oSetup.m_fSpringRate * q;
    // The speed is updated before the position, which keeps a stiff spring steadier than the
    // reverse order.
    r += F * h / fHalfMass;
    q += r * h;
    q = PhysicsWheelClamp(q, -m_oSetup.m_fRestLength, m_oSetup.m_fMaxCompression);
    s -= F;
  }
  // Keeps the measured compression, not where the sub-steps ended, so their error does not build
  // up. The lower clamp stops the spring pulling the wheel to the ground.
  m_fPreviousCompression = a_fTarget;
  return PhysicsWheelClamp(0.1f * s, 0.0f, a_fMaxForce);
}

// Tyres

TFLOAT APhysicsWheel::SlideGripFactor() const
{
  if (m_pVehicle->GetBrake() <= 0.0f) return m_oSetup.m_fSlideGrip;
  if (!m_oSetup.m_bDriven) return m_oSetup.m_fBrakingSlideGrip;
  // The blend runs from 0 at a speed of 11.11 to 1 at about 13.89; at 12.5 it is 0.5.
  const TFLOAT t = PhysicsWheelClamp((m_pVehicle->GetRigidBody().GetVelocity().Magnitude() - 11.111112f) * 0.36f, 0.0f, 1.0f);
  return TMath::Lerp(m_oSetup.m_fBrakingSlideGrip, m_oSetup.m_fSlideGrip, t);
}

TVector4 APhysicsWheel::ComputeTyreForce(TFLOAT a_fDeltaTime)
{
  if (!m_pVehicle || PhysicsWheelDot(m_vGroundNormal, TVector4::VEC_NEGY) < kPhysicsWheelCos45) return kPhysicsWheelZero;
  switch (m_oSetup.m_iTyreModel)
  {
  case TyreModel_Bike:
    return ComputeTyreForceBike(a_fDeltaTime);
  case TyreModel_Car:
    return ComputeTyreForceCar(a_fDeltaTime);
  default:
    return kPhysicsWheelZero;
  }
}

TVector4 APhysicsWheel::ComputeTyreForceBike(TFLOAT a_fDeltaTime)
{
  APhysicsVehicle& rVehicle = *m_pVehicle;
  const ARigidBody& rBody = rVehicle.GetRigidBody();
  const TINT32 iGear = rVehicle.GetGear();
  TFLOAT g = m_oSetup.m_fGrip;
  if (rVehicle.IsSlideEnabled())
  {
    if (rVehicle.IsSliding() && iGear == 2) g *= SlideGripFactor();
  }
  else if (m_oSetup.m_bDriven && iGear == 2 && rVehicle.GetHandbrake() > 0.0f)
  {
    g *= 0.5f;
  }
  const TFLOAT fWheels = TFLOAT(rVehicle.GetNumWheels());
  // The wheel's even share of the weight times its grip: mass 200 on two wheels with grip 1 gives
  // 1960.
  const TFLOAT fLimit = rBody.GetMass() * APhysicsVehicle::GRAVITY / fWheels * g;

  const TBOOL bStunt = rVehicle.IsWheelie() || rVehicle.IsStoppie();
  if (rVehicle.GetNumWheelsOnGround() > 0 || bStunt)
  {
    TFLOAT F;
    // At crawling speed the drift fades to zero and would give no sideways hold, so the force
    // comes from the body's grip calculation instead.
    if (m_vPointVelocity.Magnitude() <= rVehicle.GetSetup().m_fGripSpeed)
    {
      F = PhysicsWheelClamp(rBody.ComputeGripForce(m_vPosition, m_vLateralDirection, a_fDeltaTime, kPhysicsWheelZero) * 2.0f / fWheels, -fLimit, fLimit);
    }
    else
    {
      // Slope 1 up to 5 degrees of drift, 0.15 beyond.
      const TFLOAT s = m_fDriftAngle * kDriftUnits;
      // At 15 degrees s is 3, so d is 3 - 2 * 0.85 = 1.3 times the limit.
      const TFLOAT d = s - TMath::Sign(s) * TMath::Max(TMath::Abs(s) - 1.0f, 0.0f) * 0.85f;
      F = d * fLimit;
    }
    if (bStunt && !m_bOnGround) F *= 0.1f;
    m_fLateralForce = F;
  }
  else
  {
    m_fDriftAngle *= 2.0f / 3.0f;
    if (rVehicle.IsCrashed()) m_fLateralForce = 0.0f;
  }
  // Stops only the sideways force; brake and drive still act.
  if (!m_bGripEnabled) m_fLateralForce = 0.0f;

  TVector4 vForce = m_vLateralDirection * m_fLateralForce;
  // The rolling direction points backwards, so a positive sum pushes the vehicle forward and a
  // negative one back.
  if (m_bOnGround) vForce -= m_vRollingDirection * (m_fBrakeForce + m_fDriveForce);
  return vForce;
}

TVector4 APhysicsWheel::ComputeTyreForceCar(TFLOAT a_fDeltaTime)
{
  APhysicsVehicle& rVehicle = *m_pVehicle;
  const ARigidBody& rBody = rVehicle.GetRigidBody();
  TFLOAT g = m_oSetup.m_fGrip;
  const TFLOAT fWheels = TFLOAT(rVehicle.GetNumWheels());
  const TFLOAT fWeight = rBody.GetMass() * APhysicsVehicle::GRAVITY / fWheels;
  if (rVehicle.IsSlideEnabled() && rVehicle.IsSliding() && rVehicle.GetGear() > 1) g *= SlideGripFactor();
  // Extra load raises the limit in proportion to grip, on top of the wheel's even share of the
  // weight.
  const TFLOAT fLimit = g * m_fExtraLoad + g * fWeight;

  if (rVehicle.GetNumWheelsOnGround() > 0)
  {
    if (m_vPointVelocity.Magnitude() <= rVehicle.GetSetup().m_fGripSpeed)
      m_fLateralForce = rBody.ComputeGripForce(m_vPosition, m_vLateralDirection, a_fDeltaTime, kPhysicsWheelZero) * 2.0f / fWheels;
    else
      m_fLateralForce = m_fDriftAngle * kDriftUnits * fLimit;
  }
  else
  {
    m_fBrakeForce = 0.0f;
    m_fDriveForce = 0.0f;
    m_fDriftAngle *= 2.0f / 3.0f;
  }

  TVector4 vForce = m_vLateralDirection * m_fLateralForce;
  const TFLOAT fLength = vForce.Magnitude();
  // Caps both the slow and the drift force: 10 degrees of drift asks for twice the limit and is
  // cut to it. Brake and drive are added afterwards, outside this cap.
  if (fLength > fLimit) vForce.Multiply(fLimit / fLength);
  if (m_bOnGround) vForce -= m_vRollingDirection * (m_fBrakeForce + m_fDriveForce);
  return vForce;
}
