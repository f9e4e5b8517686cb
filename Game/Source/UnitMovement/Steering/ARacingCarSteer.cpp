/*
 * Steers a car whose motion belongs to a physics car taken from the vehicle manager.
 * CreatePhysicsCar, reached from TakeOver or Initialise, takes that car, sets it up for the unit's
 * variant, places it and registers both car and steer; the destructor undoes this. Pedal and
 * steering commands write to the physics car's controls, and queries read its rigid body. Each
 * OnUpdate first tracks time in the air and recovers a car that flew too long, then copies the
 * body's state into the steer's fields and handles contacts with bushes and crates.
 */
#include "UnitMovement/Steering/ARacingCarSteer.h"

#include <algorithm>
#include <cmath>

#include "Helpers/ARegrowthManager.h"
#include "Physics/ACollisionObjectModel.h"
#include "Physics/ACollisionObjectUnit.h"
#include "Physics/AVehicleManager.h"
#include "Player/APlayerManager.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Units/Core/AUnit.h"
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

// Registered under the steer base, as the class table has it; the code
// derives from the car steer.
TDEFINE_CLASS_CREATE(ARacingCarSteer)
TDEFINE_CLASS_NOINIT(ARacingCarSteer)
TDEFINE_CLASS_RECORD(ARacingCarSteer, ASteer, 0, 1)

namespace {

// The figures in which the car variants differ. fFront and fRear are the axles' distances from the
// origin along z, both positive; vBoxSize is the full size, halved when it goes into the car's
// setup.
struct Variant
{
  TFLOAT fHalfTrack, fFront, fRear;
  TVector4 vBoxSize, vBoxCentre, vModelOffset;
  TFLOAT fTopSpeed, fSteeringFactor;
};

// Indexed by the car variant, so the count must agree with the range check in CreatePhysicsCar.
// The last two differ only in top speed and steering factor.
const Variant kVariants[3] = {
    {0.85f, 1.78f, 1.78f, TVector4(2.3f, 1.7f, 5.4f, 1.0f), TVector4(0.0f, -1.35f, -0.1f, 1.0f), TVector4(0.0f, -0.93f, -0.1f, 1.0f), 55.55556f, 0.005f},
    {0.8f, 1.83f, 1.83f, TVector4(2.3f, 1.3f, 6.2f, 1.0f), TVector4(0.0f, -1.2f, -0.3f, 1.0f), TVector4(0.0f, -0.93f, -0.2f, 1.0f), 55.55556f, 0.005f},
    {0.8f, 1.83f, 1.83f, TVector4(2.3f, 1.3f, 6.2f, 1.0f), TVector4(0.0f, -1.2f, -0.3f, 1.0f), TVector4(0.0f, -0.93f, -0.2f, 1.0f), 50.0f, 0.0045f}};

const TVector4 kRacingCarSteerZero(0.0f, 0.0f, 0.0f, 0.0f);

// Wheels 0 and 1 are the front pair and 2 and 3 the rear pair; even ones sit at +x, odd ones at
// -x. OnUpdate relies on this numbering for its axle points.
APhysicsWheelSetup CarWheel(const Variant& a_rVariant, TINT32 a_iWheel)
{
  const TBOOL bFront = a_iWheel < 2;
  const TFLOAT w = (a_iWheel % 2 == 0) ? a_rVariant.fHalfTrack : -a_rVariant.fHalfTrack;
  const TFLOAT z = bFront ? a_rVariant.fFront : -a_rVariant.fRear;
  const TFLOAT fOtherAxle = bFront ? a_rVariant.fRear : a_rVariant.fFront;
  // About 3873 for compression, and 1.5 times that, about 5809, for rebound. It is a figure of its
  // own: changing m_fSpringRate does not change the damping.
  const TFLOAT fDamping = TMath::Sqrt(15000000.0f);
  APhysicsWheelSetup oWheel = {};
  oWheel.m_fGrip = 2.0f;
  oWheel.m_fRadius = 0.4f;
  oWheel.m_fSpringRate = 15000.0f;
  oWheel.m_fCompressionDamping = fDamping;
  oWheel.m_fReboundDamping = 1.5f * fDamping;
  oWheel.m_fRestLength = 0.3f;
  oWheel.m_fMaxCompression = 0.3f;
  oWheel.m_afOffsets[0] = w;
  oWheel.m_afOffsets[1] = -0.4f;
  oWheel.m_afOffsets[2] = z;
  oWheel.m_afOffsets[3] = 1.0f;
  oWheel.m_vMountPoint.Set(w, 0.0f, z, 1.0f);
  oWheel.m_bSteered = bFront;
  oWheel.m_bDriven = !bFront;
  // An axle bears the share given by the other axle's distance, split over its two wheels. For
  // variant 0 that is 1.78 * 1000 / 3.56 * 0.5 = 250 a wheel, 1000 for all four.
  oWheel.m_fStaticLoad = fOtherAxle * 1000.0f / (a_rVariant.fFront + a_rVariant.fRear) * 0.5f;
  oWheel.m_iTyreModel = APhysicsWheel::TyreModel_Car;
  oWheel.m_fSlideGrip = 0.85f;
  oWheel.m_fBrakingSlideGrip = bFront ? 1.0f : 0.3f;
  return oWheel;
}

// Turns a direction into a rotation through a look-at matrix with -Y as up. The direction's own w
// is ignored and replaced by 1.
TQuaternion FacingOrientation(const TVector4& a_rDirection)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.LookAtDirection(TVector4(a_rDirection.x, a_rDirection.y, a_rDirection.z, 1.0f), TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  TQuaternion oOrientation;
  TMatrix44::MatToQuat(oOrientation, oMatrix);
  return oOrientation;
}

void MainRumble(TFLOAT a_fStrength, TFLOAT a_fDuration)
{
  AEffectService::Get().RumbleMainPad(a_fStrength, a_fDuration);
}

}  // namespace

// No physics car is held until CreatePhysicsCar succeeds, and the methods below check for that. A
// crop cue of -1 means that none has been played yet.
ARacingCarSteer::ARacingCarSteer()
    : m_pCar(TNULL),
      m_vCarModelOffset(kRacingCarSteerZero),
      m_fCarAirTime(0.0f),
      m_vLastSafePosition(kRacingCarSteerZero),
      m_vCarPreviousPosition(kRacingCarSteerZero),
      m_iGrassEffectType(-1),
      m_iBushEffectType(-1),
      m_fBushCooldown(0.0f),
      m_iCropCue(-1),
      m_vCarFacing(TVector4::VEC_POSZ)
{
}

// The steer is unregistered even when it never got a car. The car leaves the manager's vehicles
// before it is destroyed, so the manager does not go on listing a destroyed one.
ARacingCarSteer::~ARacingCarSteer()
{
  AVehicleManager::RemoveSteer(this);
  if (!m_pCar) return;
  AVehicleManager::RemoveVehicle(m_pCar);
  AVehicleManager::DestroyCar(m_pCar);
  m_pCar = TNULL;
}

TBOOL ARacingCarSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!a_pPrevious || !ACarSteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  // Copies, so that setting up the new car does not depend on the previous steer's own storage.
  const TVector4 vPosition = a_pPrevious->GetPositionRef();
  const TVector4 vFacing = a_pPrevious->GetFacingRef();
  return CreatePhysicsCar(vPosition, vFacing);
}

TBOOL ARacingCarSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ACarSteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  return CreatePhysicsCar(a_rPosition, a_rDirection);
}

// Fails only when no car is held and none is free. A car already held is kept and set up afresh,
// so a repeated call does not use up a second one.
TBOOL ARacingCarSteer::CreatePhysicsCar(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  // An empty pool fails the set-up without the pool's own report.
  if (!m_pCar && AVehicleManager::GetNumFreeCars() > 0) m_pCar = AVehicleManager::CreateCar();
  if (!m_pCar) return TFALSE;

  AUnit* pUnit = GetUnit();
  // Only a car chase unit has a variant, so the type is checked before the cast. Other units, and
  // variants outside 0 to 2, use variant 0, which keeps the table index in range.
  TINT32 iVariant = (pUnit && pUnit->IsA(&TGetClass(AUnitCarChaseCar))) ? static_cast<AUnitCarChaseCar*>(pUnit)->GetCarVariant() : 0;
  if (iVariant < 0 || iVariant > 2) iVariant = 0;
  const Variant& rVariant = kVariants[iVariant];
  const TFLOAT w = rVariant.fHalfTrack;

  APhysicsCarSetup oEngine = {};
  oEngine.m_fUnused1 = 8000.0f;
  oEngine.m_fBrakeForce = 18000.0f;
  oEngine.m_fBrakeBias = 0.5f;
  // GetMaxSpeed reads the top speed back from this field.
  oEngine.m_fDownforceSpeed = rVariant.fTopSpeed;
  oEngine.m_fUnused2 = 11.11111f;
  oEngine.m_avPoints[0].Set(w, -0.8f, 2.5f, 0.4f);
  oEngine.m_avPoints[1].Set(-w, -0.8f, 2.5f, 0.4f);
  oEngine.m_avPoints[2].Set(w, -0.8f, -3.1f, 0.4f);
  oEngine.m_avPoints[3].Set(-w, -0.8f, -3.1f, 0.4f);
  // Must match the number of points filled in above.
  oEngine.m_iNumPoints = 4;
  oEngine.m_fFrontAntiRoll = 49000.0f;
  oEngine.m_fRearAntiRoll = 5880.0f;
  oEngine.m_fUprightFriction = 0.0f;
  oEngine.m_fUprightRestitution = 0.01f;
  oEngine.m_fUpsideDownFriction = 0.2f;
  oEngine.m_fUpsideDownRestitution = 0.01f;
  oEngine.m_fDownforceFactor = 0.5f;
  // Half of the full size on each axis: variant 0's 2.3 by 1.7 by 5.4 becomes 1.15, 0.85 and 2.7.
  oEngine.m_vBoxExtents.Set(rVariant.vBoxSize.x * 0.5f, rVariant.vBoxSize.y * 0.5f, rVariant.vBoxSize.z * 0.5f, 1.0f);
  oEngine.m_vBoxCentre = rVariant.vBoxCentre;

  // Filled by position, as is the gearbox below, so the values must stay in the order in which the
  // structure declares its fields.
  const APhysicsVehicleSetup oChassis = {
      1000.0f, TVector4(2.6f, 2.0f, 5.0f, 1.0f), 0.75f, 0.6981317f, rVariant.fSteeringFactor, 6.944445f, 4, 0.01f, 0.0f, 0.005f, 0.1f, 0.002f};
  const APhysicsEngineSetup oGearbox = {990.0f,
                                        4000.0f,
                                        600.0f * 1.1f,
                                        520.0f * 1.65f,
                                        6000.0f,
                                        1500.0f,
                                        1.0f,
                                        0.0f,
                                        10.0f,
                                        {-9.5f, 9.5f, 9.5f, 5.6f, 4.0f, 3.0f, 2.5f},
                                        1.6f,
                                        7.0f,
                                        0.5f,
                                        0.1f,
                                        1.0f,
                                        2.0f};
  m_pCar->Init(oEngine, oChassis, oGearbox, CarWheel(rVariant, 0), CarWheel(rVariant, 1), CarWheel(rVariant, 2), CarWheel(rVariant, 3));

  m_vCarModelOffset = rVariant.vModelOffset;
  m_pCar->Place(a_rPosition, FacingOrientation(a_rDirection));
  m_pCar->SetAutoRecover(TTRUE);
  m_pCar->SetSlideEnabled(TTRUE);
  // Read back after placing, so that a car which leaves the ground before it ever stood on four
  // wheels still has a valid place to recover to.
  m_vCarPreviousPosition = m_pCar->GetRigidBody().GetPosition();
  m_vLastSafePosition = m_vCarPreviousPosition;
  m_qLastSafeOrientation = m_pCar->GetRigidBody().GetOrientation();
  // Car and steer are each removed before being added, so that setting up again with the same car
  // does not list them twice.
  AVehicleManager::RemoveVehicle(m_pCar);
  AVehicleManager::AddVehicle(m_pCar);
  AVehicleManager::RemoveSteer(this);
  AVehicleManager::AddSteer(this);
  m_iGrassEffectType = AEffectService::Get().FindEffectType("grasswalk");
  m_iBushEffectType = AEffectService::Get().FindEffectType("bushhit");
  return TTRUE;
}

// Queries

const TVector4& ARacingCarSteer::GetPositionRef()
{
  // Read live from the body; m_vPosition is only the copy made by the last OnUpdate and may lag
  // behind it.
  return m_pCar ? m_pCar->GetRigidBody().GetPosition() : m_vPosition;
}

void ARacingCarSteer::GetFacing(TVector4& a_rOut)
{
  a_rOut = GetFacingRef();
  a_rOut.w = 1.0f;
}

const TVector4& ARacingCarSteer::GetFacingRef()
{
  // Kept in a member because the method returns a reference. The next call overwrites what an
  // earlier caller refers to; without a car the last facing remains, +Z at the start.
  if (m_pCar) m_vCarFacing = m_pCar->GetRigidBody().GetMatrix().AsBasisVector4(2);
  return m_vCarFacing;
}

void ARacingCarSteer::GetVelocityPoint(TVector4& a_rOut)
{
  a_rOut = m_pCar ? m_pCar->GetRigidBody().GetVelocity() : kRacingCarSteerZero;
}

TVector4& ARacingCarSteer::GetVelocity(TVector4& a_rOut)
{
  a_rOut = m_pCar ? m_pCar->GetRigidBody().GetVelocity() : kRacingCarSteerZero;
  return a_rOut;
}

TFLOAT ARacingCarSteer::GetSpeed()
{
  return m_pCar ? m_pCar->GetRigidBody().GetVelocity().Magnitude() : 0.0f;
}

// The variant's top speed, 55.55556 or 50, or 0 without a car; UpdateCarContacts checks for 0
// before dividing by it.
TFLOAT ARacingCarSteer::GetMaxSpeed()
{
  return m_pCar ? m_pCar->GetCarSetup().m_fDownforceSpeed : 0.0f;
}

void ARacingCarSteer::SetVelocity(const TVector4& a_rVelocity)
{
  if (!m_pCar) return;
  m_pCar->GetRigidBody().SetVelocity(a_rVelocity);
  m_pCar->SetControlVector(kRacingCarSteerZero);
}

void ARacingCarSteer::GetBodyMatrix(TMatrix44& a_rOut)
{
  if (!m_pCar)
  {
    ACarSteer::GetBodyMatrix(a_rOut);
    return;
  }
  a_rOut = m_pCar->GetRigidBody().GetMatrix();
  // The axes are copied first because the matrix is changed in place below. The model offset is in
  // the car's own axes, so it is applied along these and turns with the car.
  const TVector4 vRight = a_rOut.AsBasisVector4(0), vUp = a_rOut.AsBasisVector4(1), vForward = a_rOut.AsBasisVector4(2);
  TVector4 vOrigin = a_rOut.GetTranslation() + vRight * m_vCarModelOffset.x + vUp * m_vCarModelOffset.y + vForward * m_vCarModelOffset.z;
  vOrigin.w = 1.0f;
  a_rOut.SetTranslation(vOrigin);
  // A quarter turn about its x axis.
  a_rOut.SetBasisVector4(1, TVector4(vForward.x, vForward.y, vForward.z, 0.0f));
  // Both axes change together: y becomes the old forward and z the old up reversed. The minus sign
  // keeps this a rotation; without it the model would be mirrored.
  a_rOut.SetBasisVector4(2, TVector4(-vUp.x, -vUp.y, -vUp.z, 0.0f));
}

// Placement

TBOOL ARacingCarSteer::SetPosition(const TVector4& a_rPosition)
{
  if (!m_pCar) return ACarSteer::SetPosition(a_rPosition);
  // Only the place changes: the body's present orientation is handed back to it.
  const TQuaternion oOrientation = m_pCar->GetRigidBody().GetOrientation();
  m_pCar->Place(a_rPosition, oOrientation);
  m_vCarPreviousPosition = a_rPosition;
  return TTRUE;
}

// The counterpart of SetPosition: it keeps the place and replaces the whole orientation, so any
// tilt the car had is lost. Without a car it does nothing.
void ARacingCarSteer::SetDirection(const TVector4& a_rDirection)
{
  if (!m_pCar) return;
  const TVector4 vPosition = m_pCar->GetRigidBody().GetPosition();
  m_pCar->Place(vPosition, FacingOrientation(a_rDirection));
  m_vCarPreviousPosition = m_pCar->GetRigidBody().GetPosition();
}

void ARacingCarSteer::PlaceAndFit(const TVector4& a_rPosition, const TVector4& a_rHeading)
{
  // SetPosition keeps the orientation and SetDirection keeps the position, so the two together set
  // both before the base class does its fitting.
  SetPosition(a_rPosition);
  SetDirection(a_rHeading);
  ACarSteer::PlaceAndFit(a_rPosition, a_rHeading);
}

// Commands

TFLOAT ARacingCarSteer::FrameTime()
{
  // Without a scheduler the time is 0, so a ramped pedal command leaves the pedals where they are.
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f;
}

// A player's pedals move gradually; for other drivers they jump to the full value.
void ARacingCarSteer::SetPedalCommand(TINT32 a_iCommand)
{
  SetPedalCommand(a_iCommand, m_pCar && m_pCar->IsPlayerDriven());
}

void ARacingCarSteer::SetPedalCommand(TINT32 a_iCommand, TBOOL a_bRamp)
{
  if (a_iCommand > 3 || !m_pCar) return;
  if (!a_bRamp)
  {
    if (a_iCommand == PEDAL_COAST)
    {
      m_pCar->SetThrottle(0.0f);
      m_pCar->SetBrake(0.0f);
    }
    else if (a_iCommand == PEDAL_ACCELERATE)
      m_pCar->SetThrottle(1.0f);
    else if (a_iCommand >= PEDAL_REVERSE)
      m_pCar->SetBrake(1.0f);
    return;
  }
  // PEDAL_RAMP is a rate per second, so scaling by the frame time makes the pedals travel equally
  // fast at different frame rates. Pressing one pedal lets the other go at the same rate.
  const TFLOAT fStep = PEDAL_RAMP * FrameTime();
  const TFLOAT fThrottle = m_pCar->GetThrottle(), fBrake = m_pCar->GetBrake();
  if (a_iCommand == PEDAL_COAST)
  {
    m_pCar->SetThrottle(fThrottle - fStep);
    m_pCar->SetBrake(fBrake - fStep);
  }
  else if (a_iCommand == PEDAL_ACCELERATE)
  {
    m_pCar->SetThrottle(fThrottle + fStep);
    m_pCar->SetBrake(fBrake - fStep);
  }
  else if (a_iCommand >= PEDAL_REVERSE)
  {
    m_pCar->SetThrottle(fThrottle - fStep);
    m_pCar->SetBrake(fBrake + fStep);
  }
}

// A turn command shifts a_fCurrent by a whole unit before clamping: from 0.3, STEER_POSITIVE gives
// 1.3, cut to 1, and STEER_NEGATIVE gives -0.7. Other commands keep a_fCurrent, clamped.
void ARacingCarSteer::SetSteerCommand(TINT32 a_iCommand, TFLOAT a_fCurrent)
{
  if (!m_pCar) return;
  TFLOAT fSteering = a_fCurrent;
  if (a_iCommand == STEER_NEGATIVE)
    fSteering = a_fCurrent - 1.0f;
  else if (a_iCommand == STEER_POSITIVE)
    fSteering = a_fCurrent + 1.0f;
  m_pCar->SetSteering(std::clamp(fSteering, -1.0f, 1.0f));
}

// The frame

TBOOL ARacingCarSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (!m_pCar) return TTRUE;
  // Air time and recovery come before the copies below, so that a car put back in this frame is
  // reported at its recovered place.
  UpdateCarAirTime(a_fDeltaTime);
  RecoverCarIfStuck();
  m_pCar->DoNothing();

  const ARigidBody& rBody = m_pCar->GetRigidBody();
  const TMatrix44& rMatrix = rBody.GetMatrix();
  m_vPosition = rBody.GetPosition();
  m_vModelPosition = m_vPosition;
  for (TINT32 i = 0; i < 4; i++) m_avWheelWorld[i] = m_pCar->GetWheel(i).GetContactPoint();
  m_vForward = rMatrix.AsBasisVector4(2);
  // Wheels 0 and 1 are in front, so the second axle point is the front axle and the first is the
  // rear.
  m_vAxleSecond = (m_avWheelWorld[0] + m_avWheelWorld[1]) * 0.5f;
  m_vAxleFirst = (m_avWheelWorld[2] + m_avWheelWorld[3]) * 0.5f;
  m_vUp = rMatrix.AsBasisVector4(1);
  // Needs the forward and up vectors set just above, not those of the last frame.
  m_vRight.CrossProduct(m_vForward, m_vUp);

  UpdateCarContacts(a_fDeltaTime);
  m_vCarPreviousPosition = rBody.GetPosition();
  return TTRUE;
}

// Measures one unbroken flight: a wheel on the ground, a contact, sleep or a crash sets it back to
// 0. A car lying on its roof has contacts and so does not count as flying.
void ARacingCarSteer::UpdateCarAirTime(TFLOAT a_fDeltaTime)
{
  const TINT32 iOnGround = m_pCar->GetNumWheelsOnGround();
  if (iOnGround == 0 && !m_pCar->IsAsleep() && !m_pCar->IsCrashed() && m_pCar->GetNumContacts() == 0)
    m_fCarAirTime += a_fDeltaTime;
  else
    m_fCarAirTime = 0.0f;
  // Stricter than not flying: all four wheels must be down and nothing touched, so a car leaning
  // on an obstacle does not become the place to recover to.
  if (iOnGround == 4 && m_pCar->GetNumContacts() == 0)
  {
    m_vLastSafePosition = m_pCar->GetRigidBody().GetPosition();
    m_qLastSafeOrientation = m_pCar->GetRigidBody().GetOrientation();
  }
}

void ARacingCarSteer::RecoverCarIfStuck()
{
  if (m_fCarAirTime <= MAX_AIR_TIME) return;
  // Stopped before it is placed, so that the speed of the fall does not carry on from the safe
  // place.
  m_pCar->GetRigidBody().SetVelocity(kRacingCarSteerZero);
  m_pCar->SetControlVector(kRacingCarSteerZero);
  m_pCar->Place(m_vLastSafePosition, m_qLastSafeOrientation);
  m_vCarPreviousPosition = m_vLastSafePosition;
  // Without this the next frame could recover the car again as long as it had no wheel down.
  m_fCarAirTime = 0.0f;
}

void ARacingCarSteer::UpdateCarContacts(TFLOAT a_fDeltaTime)
{
  // One cooldown serves all bushes: after an effect, further bush contacts, in this frame too,
  // make none for 0.1 seconds.
  m_fBushCooldown = TMath::Max(m_fBushCooldown - a_fDeltaTime, 0.0f);
  for (TINT32 i = 0; i < m_pCar->GetNumContacts(); i++)
  {
    const APhysicsVehicle::Contact* pContact = m_pCar->GetContact(i);
    ACollisionObject* pObject = pContact->pObject;
    if (!pObject || pObject->IsA(&TGetClass(ACollisionObjectUnit))) continue;
    if (pObject->GetFlags() & BUSH_FLAG)
    {
      if (m_fBushCooldown <= 0.0f)
      {
        AEffectService::Get().CreateEffect(m_iBushEffectType, pContact->vPoint, pContact->vNormal);
        m_fBushCooldown = 0.1f;
      }
      continue;
    }
    // The type check must come before the cast to a regrowth node below.
    if ((pObject->GetFlags() & NO_REGROWTH_FLAG) || !pObject->IsA(&TGetClass(ARegrowthManager::ACollisionObjectModelNode))) continue;
    ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
    auto* pNode = static_cast<ARegrowthManager::ACollisionObjectModelNode*>(pObject);
    const TINT32 iType = pRegrowth ? pRegrowth->FindTypeOfObject(pNode->m_pObject) : -1;
    // The negative test comes first, since -1 cast to unsigned would be a huge type number.
    if (iType < 0 || !ARegrowthManager::HasTypeFlag(TUINT32(iType), ARegrowthManager::TYPEBIT_CRATE)) continue;
    // This takes the object out of the regrowth, so the code after it uses the contact's point and
    // no longer the node.
    KnockRegrowthObject(pNode, iType);
    const TFLOAT fMax = GetMaxSpeed();
    // Speed as a share of top speed, held between 0.25 and 1. At 25 of 50 it is 0.5, and the cue
    // gets half of that, 0.25.
    const TFLOAT fRatio = std::clamp(fMax > 0.0f ? GetSpeed() / fMax : 1.0f, 0.25f, 1.0f);
    ASoundService& rSound = ASoundService::Get();
    // A new cue starts only when the last one is no longer in use, so a row of crates does not
    // pile up sounds.
    if (!(m_iCropCue != -1 && rSound.IsCueUsed(m_iCropCue))) m_iCropCue = rSound.PlayCueAtPositionEx(CUE_CROP, pContact->vPoint, fRatio * 0.5f, TFALSE, 0.0f, -1);
    APlayerManager* pPlayers = APlayerManager::GetSingleton();
    AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
    if (pPlayer && !pPlayer->GetSteer()) MainRumble(0.8f, 0.4f);
  }
}

void ARacingCarSteer::KnockRegrowthObject(ARegrowthManager::ACollisionObjectModelNode* a_pNode, TINT32 a_iType)
{
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  if (!a_pNode || !pRegrowth) return;
  // The place is read before TakeObject, after which the node is not used again.
  TVector4 vPoint = a_pNode->GetPositionPoint();
  vPoint.y += 0.2f;
  vPoint.w = 1.0f;
  pRegrowth->TakeObject(a_iType, a_pNode->m_pObject);
  // Points along -Y, which FacingOrientation uses as up; the 0.2 added to y above moves the
  // effects the opposite way.
  const TVector4 vDown(0.0f, -1.0f, 0.0f, 1.0f);
  AEffectService& rEffects = AEffectService::Get();
  rEffects.CreateEffect(rEffects.FindEffectType("dustpuff"), vPoint, vDown);
  if (const ARegrowthManager::GrowthMapping* pMapping = pRegrowth->GetGrowthMapping(a_iType))
  {
    // Both effects are optional, and a cue of 0 means no sound. The dust puff and the rumble do
    // not depend on the mapping.
    if (pMapping->m_pszKnockEffect1) rEffects.CreateEffect(rEffects.FindEffectType(pMapping->m_pszKnockEffect1.Get()), vPoint, vDown);
    if (pMapping->m_pszKnockEffect2) rEffects.CreateEffect(rEffects.FindEffectType(pMapping->m_pszKnockEffect2.Get()), vPoint, vDown);
    if (pMapping->m_iKnockSoundCue != 0) ASoundService::Get().PlayCueAtPosition(pMapping->m_iKnockSoundCue, vPoint);
  }
  MainRumble(0.5f, 0.25f);
}

// Takes the crate out without the effects, sound and rumble of KnockRegrowthObject; with no
// manager or no crate it does nothing.
void SmashCrate(ARegrowthManager::GrowthObject* a_pCrate, TINT32 a_iType)
{
  if (ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton(); pRegrowth && a_pCrate) pRegrowth->TakeObject(a_iType, a_pCrate);
}
