/*
 * Drives a pooled physics bike from a rider's control vector or a rival's seek target, and reads
 * position, facing and speed back from its rigid body. TakeOver or Initialise must first obtain
 * and place the bike; until then the control methods do little or nothing. Each frame the rival
 * seek runs first because it decides whether the riding step happens at all, and sounds, effects
 * and contacts follow. The riding step may override pedals set earlier, for a freeze, a hold, a
 * stop request or a spent boost meter. The previous position ties frames together: it is the start
 * of the water ray, so whatever moves the bike also moves it.
 */
#include "UnitMovement/Steering/ABikeSteer.h"

#include <algorithm>

#include "Animation/AAnimatableObject.h"
#include "Math/TMatrix44.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/AVehicleManager.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/ASteerTerrain.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ABikeSteer, ACommonSteer, 0, 1)

const char* const ABikeSteer::sm_aszEffectNames[NUM_EFFECTS] = {"watersplash2a", "watersplash2b", "waterripple",   "mudsplash",        "mudripples",
                                                                 "dustpuffsmall", "grasswalk",     "bike_taillight", "bike_frontlight", "bushhit"};

namespace {

// Collision radius of the unit while riding. OnUpdate writes it back each frame unless the bike is
// crashed, and the destructor restores it, because FallOver shrinks the radius to 0.01.
constexpr TFLOAT kUnitRadius = 0.5f;
// The front wheel's rival tuning, the rival's steering limit and jump.
constexpr TFLOAT kRivalGrip = 2.6f;
// Angles here are in radians: this one is 40 degrees.
constexpr TFLOAT kRivalSteering = 0.6981317f;
constexpr TFLOAT kRivalJumpForce = 30000.0f;
// A skid starts above 5.5 degrees of drift and ends below 3.5, so a drift hovering near one limit
// does not switch the state every frame.
constexpr TFLOAT kSkidStopAngle = 0.06108652f;
constexpr TFLOAT kSkidStartAngle = 0.09599311f;
constexpr TFLOAT kSkidStartSpeed = 2.222222f;
// Beyond 5 degrees off the target a rival steers at full lock; beyond 12.5 degrees it also brakes
// if it was asked to go faster than 1.
constexpr TFLOAT kRivalSteerSnap = 0.08726646f;
constexpr TFLOAT kRivalTurnBrake = 0.2181662f;
// The collision object's flag that makes probes ignore it.
constexpr TUINT32 kBikeSteerProbeIgnoreFlag = 0x800;

struct KindConstants
{
  TINT32 iBellCue;
  TFLOAT fBoostDrain;
  TFLOAT fSkidWidthFront;
  TFLOAT fSkidWidthRear;
};

// Kinds 1 to 4, then the default.
constexpr KindConstants kKinds[5] = {
    {277, 0.1333333f, 0.1f, 0.1f}, {278, 0.1333333f, 0.1f, 0.1f}, {279, 0.1f, 0.065f, 0.125f}, {268, 0.1428571f, 0.08f, 0.08f}, {243, 0.2f, 0.1f, 0.1f}};

// Kind 1 reads entry 0 and kind 4 entry 3; anything else, including the initial kind 0, reads
// entry 4, so no kind can index outside the table.
const KindConstants& KindOf(TINT32 a_iKind)
{
  return (a_iKind >= 1 && a_iKind <= 4) ? kKinds[a_iKind - 1] : kKinds[4];
}

ARigidBodyShape BikeShape()
{
  // 0.9 high, its centre 0.3 + half the height + 0.1 above the wheels' plane.
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(TVector4(0.0f, -0.3f - 0.45f - 0.1f, 0.0f, 1.0f));
  ARigidBodyShape oShape;
  oShape.SetKind(ARigidBodyShape::Kind_Box);
  // The box takes half sizes: 0.57 by 0.9 by 1.7 goes in as 0.285, 0.45 and 0.85.
  oShape.SetBox(TOBBox(oMatrix, TVector4(0.57f / 2.0f, 0.9f / 2.0f, 1.7f / 2.0f, 1.0f)));
  return oShape;
}

APhysicsWheelSetup BikeWheel(TBOOL a_bFront, TFLOAT a_fMass)
{
  const TFLOAT fZ = a_bFront ? 0.58f : -0.58f;
  // Critical damping, 2 * sqrt(k * m), for half the mass on the 6000 spring: with a mass of 100
  // both 2 * sqrt(6000 * 50) and sqrt(100 * 12000) give about 1095. The 12000 is twice the spring
  // rate, so change the two together.
  const TFLOAT fDamping = TMath::Sqrt(a_fMass * 12000.0f);
  APhysicsWheelSetup oWheel = {};
  oWheel.m_fGrip = 1.8f;
  oWheel.m_fRadius = 0.3f;
  oWheel.m_fSpringRate = 6000.0f;
  oWheel.m_fCompressionDamping = fDamping;
  oWheel.m_fReboundDamping = fDamping;
  oWheel.m_fRestLength = 0.15f;
  oWheel.m_fMaxCompression = 0.15f;
  oWheel.m_afOffsets[0] = 0.0f;
  oWheel.m_afOffsets[1] = -0.3f;
  oWheel.m_afOffsets[2] = fZ;
  oWheel.m_afOffsets[3] = 1.0f;
  oWheel.m_vMountPoint.Set(0.0f, 0.0f, fZ, 1.0f);
  oWheel.m_bSteered = a_bFront;
  oWheel.m_bDriven = !a_bFront;
  // Each wheel carries half the mass at rest, matching the equal 0.58 offsets in front and behind.
  oWheel.m_fStaticLoad = a_fMass * 0.5f;
  oWheel.m_iTyreModel = APhysicsWheel::TyreModel_Bike;
  oWheel.m_fSlideGrip = a_bFront ? 0.5f : 0.575f;
  oWheel.m_fBrakingSlideGrip = a_bFront ? 1.0f : 0.3f;
  return oWheel;
}

}  // namespace

// Leaves the steer without a bike. Until a ride is initialised GetFacingRef answers the +z axis.
ABikeSteer::ABikeSteer()
    : m_vSeekTarget(0.0f, 0.0f, 0.0f, 1.0f),
      m_fForwardSpeed(0.0f),
      m_fAirTime(0.0f),
      m_vLastGroundedPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vPreviousPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_fSpeedDemand(1.0f),
      m_fBellCooldown(0.0f),
      m_fBoost(1.0f),
      m_bBoostExhausted(TFALSE),
      m_bTrickHeld(TFALSE),
      m_iTrickKind(0),
      m_iRiderState(0),
      m_bAirborne(TFALSE),
      m_bHasSeekTarget(TFALSE),
      m_bFrozen(TFALSE),
      m_bSunk(TFALSE),
      m_fSunkTime(0.0f),
      m_bHolding(TFALSE),
      m_bJumped(TFALSE),
      m_bSkidding(TFALSE),
      m_bRival(TFALSE),
      m_bOffTerrain(TFALSE),
      m_bHoldsObstruction(TFALSE),
      m_iRollCue(-1),
      m_iImpactCue(-1),
      m_iContactCue(-1),
      m_iSkidCue(-1),
      m_iTrickVoiceCue(-1),
      m_iBushCue(-1),
      m_pBike(TNULL),
      m_pTailLight(TNULL),
      m_pHeadLight(TNULL),
      m_iBikeKind(0),
      m_pVehicle(TNULL),
      m_iNumCrashFeedbacks(0),
      m_vFacing(TVector4::VEC_POSZ)
{
  for (TFLOAT& rfCooldown : m_afEffectCooldown) rfCooldown = 0.0f;
  // The name table and the Effect enum share one index, so a new effect needs its entry at the
  // same place in both.
  for (TINT32 i = 0; i < NUM_EFFECTS; i++) m_aiEffectType[i] = AEffectService::Get().FindEffectType(sm_aszEffectNames[i]);
  for (TINT32 i = 0; i < 2; i++)
  {
    m_avSkidLast[i] = TVector4::VEC_ZERO;
    m_afSkidCoord[i] = 0.0f;
    m_afSkidWidth[i] = 0.1f;
    m_aiLastSurface[i] = -1;
  }
}

ABikeSteer::~ABikeSteer()
{
  AUnit* pUnit = GetUnit();
  // The unit outlives this steer's hold on it, so a radius shrunk by FallOver must not stay
  // behind.
  if (pUnit && pUnit->GetCollisionObject()) pUnit->GetCollisionObject()->SetRadius(kUnitRadius);
  if (m_pBike) AVehicleManager::RemoveVehicle(m_pBike);
  AVehicleManager::RemoveSteer(this);
  // Released only if this steer took the hold, which keeps holds and releases paired.
  if (pUnit && m_bHoldsObstruction) pUnit->ReleaseKinematicsObstruction();
  m_bHoldsObstruction = TFALSE;
  if (m_iRollCue != -1)
  {
    ASoundService::Get().StopCue(m_iRollCue);
    ASoundService::Get().StopCue(m_iSkidCue);
  }
  m_iRollCue = m_iImpactCue = m_iContactCue = m_iSkidCue = m_iBushCue = -1;
  ReleaseLights();
  DestroyPhysicsBike();
}

// Life cycle

TBOOL ABikeSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!a_pPrevious || !ACommonSteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  // Both are copied out of the previous steer, so the ride does not depend on references into it.
  const TVector4 vPosition = a_pPrevious->GetPositionRef();
  const TVector4 vFacing = a_pPrevious->GetFacingRef();
  InitialiseRide(vPosition, vFacing);
  // The base take-over has already succeeded here; the result still depends on whether a bike was
  // obtained.
  return m_pBike != TNULL;
}

TBOOL ABikeSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ACommonSteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  InitialiseRide(a_rPosition, a_rDirection);
  return m_pBike != TNULL;
}

void ABikeSteer::InitialiseRide(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  m_bHolding = TFALSE;
  m_bSunk = TFALSE;
  m_fSunkTime = 0.0f;
  m_iRollCue = m_iImpactCue = m_iContactCue = m_iSkidCue = m_iBushCue = -1;
  for (TINT32 i = 0; i < 2; i++)
  {
    m_avSkidLast[i] = TVector4::VEC_ZERO;
    m_afSkidCoord[i] = 0.0f;
    m_aiLastSurface[i] = -1;
    m_afSkidWidth[i] = 0.1f;
  }
  if (!CreatePhysicsBike(a_rPosition, a_rDirection)) return;
  AUnit* pUnit = GetUnit();
  // The flag stops a second ride from taking a second hold, since the destructor releases just
  // one. A hold that was refused is tried again on the next ride.
  if (pUnit && !m_bHoldsObstruction) m_bHoldsObstruction = pUnit->HoldKinematicsObstruction();
}

TQuaternion ABikeSteer::FacingOrientation(const TVector4& a_rDirection)
{
  TVector4 vDirection = a_rDirection;
  vDirection.w = 1.0f;
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  // Up is minus y in this world: the ground probes below run towards +y.
  oMatrix.LookAtDirection(vDirection, TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  TQuaternion oOrientation;
  TMatrix44::MatToQuat(oOrientation, oMatrix);
  return oOrientation;
}

TBOOL ABikeSteer::CreatePhysicsBike(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  // A second ride of the same steer keeps its bike.
  // An empty pool fails the ride without the pool's own report.
  if (!m_pBike && AVehicleManager::GetNumFreeBikes() > 0) m_pBike = AVehicleManager::CreateBike();
  if (!m_pBike) return TFALSE;

  const TFLOAT fMass = 100.0f;
  // Filled by position, so the values must stay in the order in which the set-up struct declares
  // its fields.
  const APhysicsVehicleSetup oChassis = {fMass, TVector4(1.75f, 1.5f, 2.0f, 1.0f), 0.5f, 0.6108652f, 0.028f, 3.472222f, 2, 0.01f, 0.0f, 0.0f, 0.1f, 0.005f};
  APhysicsBikeSetup oEngine;
  oEngine.m_iCount = 5;
  // Read as metres per second, the four top speeds are 30, 48, 10 and 20 km/h.
  oEngine.m_fNormalTopSpeed = 8.333334f;
  oEngine.m_fBoostTopSpeed = 13.33333f;
  oEngine.m_fReverseTopSpeed = 2.777778f;
  oEngine.m_fWheelieTopSpeed = 5.555556f;
  // 30 degrees of lean; the wheelie and stoppie limits below are 45 degrees.
  oEngine.m_fMaxLeanAngle = 0.5235988f;
  oEngine.m_fDriveForce = 750.0f;
  oEngine.m_fBoostDriveForce = 1000.0f;
  oEngine.m_fBrakeForce = 800.0f;
  oEngine.m_fJumpForce = 60000.0f;
  oEngine.m_fStuntMinSpeed = 1.388889f;
  oEngine.m_fStuntFullSpeed = 2.777778f;
  oEngine.m_fMaxWheelieAngle = 0.7853982f;
  oEngine.m_fMaxStoppieAngle = 0.7853982f;
  oEngine.m_oRidingShape = BikeShape();
  oEngine.m_oCrashedShape = BikeShape();
  m_pBike->Init(oEngine, oChassis, BikeWheel(TTRUE, fMass), BikeWheel(TFALSE, fMass));

  m_pBike->Place(a_rPosition, FacingOrientation(a_rDirection));
  // Read back after placing, so the first water ray starts at the bike and not at its place from
  // an earlier ride.
  m_vPreviousPosition = m_pBike->GetRigidBody().GetPosition();
  m_pBike->SetAutoRecover(TTRUE);
  m_pBike->SetSlideEnabled(TTRUE);
  // Bike and steer are each taken out before being added, so a repeated ride does not register
  // them twice.
  AVehicleManager::RemoveVehicle(m_pBike);
  AVehicleManager::AddVehicle(m_pBike);
  AVehicleManager::RemoveSteer(this);
  AVehicleManager::AddSteer(this);
  return TTRUE;
}

void ABikeSteer::DestroyPhysicsBike()
{
  if (!m_pBike) return;
  // Unregistered before it goes back to the pool, so the manager does not keep a bike that another
  // steer may be given.
  AVehicleManager::RemoveVehicle(m_pBike);
  AVehicleManager::DestroyBike(m_pBike);
  m_pBike = TNULL;
}

// Queries

APhysicsVehicle* ABikeSteer::GetPhysicsVehicle() const
{
  // Only the readings follow a substitute vehicle; the control inputs still go to the steer's own
  // bike.
  return m_pVehicle ? m_pVehicle : m_pBike;
}

const TVector4& ABikeSteer::GetPositionRef()
{
  APhysicsVehicle* pVehicle = GetPhysicsVehicle();
  return pVehicle ? pVehicle->GetRigidBody().GetPosition() : TVector4::VEC_ZERO;
}

void ABikeSteer::GetPositionVector3(TVector3& a_rOut)
{
  const TVector4& rPosition = GetPositionRef();
  a_rOut = TVector3(rPosition.x, rPosition.y, rPosition.z);
}

void ABikeSteer::GetFacing(TVector4& a_rOut)
{
  a_rOut = GetFacingRef();
  a_rOut.w = 1.0f;
}

void ABikeSteer::GetFacingVector3(TVector3& a_rOut)
{
  const TVector4& rFacing = GetFacingRef();
  a_rOut = TVector3(rFacing.x, rFacing.y, rFacing.z);
}

const TVector4& ABikeSteer::GetFacingRef()
{
  // The axis is stored in a member so that a reference can be returned. The next call overwrites
  // it, and with no vehicle the last facing is kept.
  if (APhysicsVehicle* pVehicle = GetPhysicsVehicle()) m_vFacing = pVehicle->GetRigidBody().GetMatrix().AsBasisVector4(2);
  return m_vFacing;
}

TVector4& ABikeSteer::GetVelocity(TVector4& a_rOut)
{
  APhysicsVehicle* pVehicle = GetPhysicsVehicle();
  a_rOut = pVehicle ? pVehicle->GetRigidBody().GetVelocity() : TVector4::VEC_ZERO;
  return a_rOut;
}

TBOOL ABikeSteer::IsAirborne() const
{
  APhysicsVehicle* pVehicle = GetPhysicsVehicle();
  // Asked of the vehicle at the time of the call, unlike m_bAirborne, which holds the result of
  // the last riding step.
  return pVehicle && pVehicle->GetNumWheelsOnGround() == 0;
}

// Placement

TBOOL ABikeSteer::SetPosition(const TVector4& a_rPosition)
{
  m_fForwardSpeed = 0.0f;
  if (AUnit* pUnit = GetUnit())
    if (ACollisionObject* pObject = pUnit->GetCollisionObject()) pObject->Update(0.0f);
  if (m_pBike)
  {
    m_pBike->GetRigidBody().SetPosition(a_rPosition, TTRUE);
    m_pBike->Stop();
  }
  // Without this the next water ray would span the whole jump and could find water between the two
  // places.
  m_vPreviousPosition = a_rPosition;
  // A bike moved out of the water starts dry; this is what ends the sunk state during a ride.
  m_bSunk = TFALSE;
  m_fSunkTime = 0.0f;
  return TTRUE;
}

TBOOL ABikeSteer::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void ABikeSteer::SetDirection(const TVector4& a_rDirection)
{
  if (!m_pBike) return;
  m_pBike->GetRigidBody().SetOrientation(FacingOrientation(a_rDirection), TTRUE);
  m_pBike->Stop();
  m_vPreviousPosition = m_pBike->GetRigidBody().GetPosition();
}

TBOOL ABikeSteer::FacePoint(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TFLOAT a_fW)
{
  // A point straight above or below the bike leaves no horizontal direction, and the bike then
  // faces +z.
  const TVector4 vDirection = FlattenDirection(TVector4(a_fX, a_fY, a_fZ, a_fW) - GetPositionRef());
  SetDirection(vDirection);
  return TTRUE;
}

void ABikeSteer::Respawn(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  SetPosition(a_rPosition);
  SetDirection(a_rDirection);
  // Back to riding, or a trick in progress would be handed to the bike again by the next riding
  // step.
  m_iRiderState = 0;
  if (m_pBike)
  {
    m_pBike->GetRigidBody().SetVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
    m_pBike->SetControlVector(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
    m_pBike->ClearCrash();
  }
  AUnit* pUnit = GetUnit();
  // The type check must come before the static_cast, as a unit need not be an animated one.
  if (pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)))
    if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject())
    {
      // After the animations are killed, an update of zero time and one of the attachments refresh
      // the model now, without advancing time.
      pObject->KillAllAnimations();
      pObject->Update(0.0f);
      pObject->UpdateAttachments();
    }
}

// Control

TBOOL ABikeSteer::SetDesiredVelocity(const TVector4& a_rControl)
{
  if (!m_pBike) return TTRUE;
  // A frozen bike ignores the rider's input, yet the call still reports success.
  if (m_bFrozen)
  {
    m_pBike->SetBrake(1.0f);
    return TTRUE;
  }
  // Pedal 2 gives throttle 2 and no brake, 0 gives neither, and -0.3 gives no throttle and a full
  // brake: braking is not graded.
  m_pBike->SetThrottle(TMath::Max(a_rControl.z, 0.0f));
  m_pBike->SetBrake(a_rControl.z < 0.0f ? 1.0f : 0.0f);
  m_pBike->SetSteering(a_rControl.x);
  m_pBike->SetPitchInput(a_rControl.y);
  m_pBike->SetHandbrake(a_rControl.w >= 2.0f ? 1.0f : 0.0f);
  // With w at 1 the bike jumps; 2 only pulls the handbrake, as it is not above 2; 3 passes both
  // tests and does both.
  if (a_rControl.w > 2.0f || a_rControl.w == 1.0f)
  {
    if (!m_pBike->IsJumpRequested()) m_pBike->RequestJump();
    m_bJumped = TTRUE;
  }
  else
    m_bJumped = TFALSE;
  return TTRUE;
}

void ABikeSteer::SetTrick(TBOOL a_bHeld, TINT32 a_iKind)
{
  m_bTrickHeld = a_bHeld;
  // Letting go keeps the last kind, so it can still be read after the release.
  if (a_bHeld) m_iTrickKind = a_iKind;
}

void ABikeSteer::SetRival(TBOOL a_bRival)
{
  m_bRival = a_bRival;
  // The tuning is applied to an existing bike only, and a new ride sets the bike up with the
  // normal values, so call this after the ride is initialised.
  if (!a_bRival || !m_pBike) return;
  // The set-ups are copies: the bike is set up again with the race's values.
  APhysicsWheelSetup oFront = m_pBike->GetWheel(0).GetSetup();
  oFront.m_fGrip = kRivalGrip;
  APhysicsVehicleSetup oChassis = m_pBike->GetSetup();
  oChassis.m_fMaxSteeringAngle = kRivalSteering;
  APhysicsBikeSetup oEngine = m_pBike->GetBikeSetup();
  oEngine.m_fJumpForce = kRivalJumpForce;
  const APhysicsWheelSetup oRear = m_pBike->GetWheel(1).GetSetup();
  // The pose is saved before Init and put back by Place, so retuning does not move the bike.
  const TVector4 vPosition = m_pBike->GetRigidBody().GetPosition();
  const TQuaternion oOrientation = m_pBike->GetRigidBody().GetOrientation();
  m_pBike->Init(oEngine, oChassis, oFront, oRear);
  m_pBike->Place(vPosition, oOrientation);
}

void ABikeSteer::SetBoost(TFLOAT a_fBoost)
{
  m_fBoost = std::clamp(a_fBoost, 0.0f, 1.0f);
  // Judged on the value before clamping: -0.5 stores 0 and marks the meter exhausted, while 0.3
  // stores 0.3 and lifts the exhaustion at once.
  m_bBoostExhausted = a_fBoost <= 0.0f;
}

TBOOL ABikeSteer::SetSeekTarget(const TVector4& a_rPoint)
{
  m_vSeekTarget = a_rPoint;
  m_bHasSeekTarget = TTRUE;
  return TTRUE;
}

void ABikeSteer::RequestJump()
{
  if (m_pBike && !m_pBike->IsJumpRequested()) m_pBike->RequestJump();
}

void ABikeSteer::Freeze(TBOOL a_bHard)
{
  m_bFrozen = TTRUE;
  if (!m_pBike) return;
  m_pBike->SetBrake(1.0f);
  m_pBike->SetSteering(0.0f);
  m_pBike->SetThrottle(0.0f);
  m_pBike->SetHandbrake(0.0f);
  // Holding the brake is also how a rival is driven backwards, so reverse is barred while the
  // brake holds the bike.
  m_pBike->SetReverseAllowed(TFALSE);
  if (a_bHard)
  {
    m_pBike->SetControlFlag(TTRUE);
    m_pBike->GetRigidBody().SetActive(TFALSE);
  }
}

void ABikeSteer::Unfreeze()
{
  // Undoes a soft and a hard freeze alike, so callers need not remember which it was. The bike
  // restarts from rest with neutral inputs.
  m_bFrozen = TFALSE;
  if (!m_pBike) return;
  m_pBike->SetControlFlag(TFALSE);
  m_pBike->SetBrake(0.0f);
  m_pBike->SetSteering(0.0f);
  m_pBike->SetThrottle(0.0f);
  m_pBike->SetHandbrake(0.0f);
  m_pBike->SetReverseAllowed(TTRUE);
  m_pBike->GetRigidBody().SetActive(TTRUE);
  m_pBike->GetRigidBody().SetVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  m_pBike->SetControlVector(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
}

void ABikeSteer::SetHolding(TBOOL a_bHolding)
{
  m_bHolding = a_bHolding;
  // Without slide handling UpdateSkidState judges the skid by drift angle. A rival's setting is
  // left alone here.
  if (!m_bRival && m_pBike) m_pBike->SetSlideEnabled(!a_bHolding);
}

void ABikeSteer::SetBikeKind(TINT32 a_iKind)
{
  m_iBikeKind = a_iKind;
  // InitialiseRide resets both widths to 0.1, so set the kind after the ride starts. Kind 3, for
  // example, gives 0.065 in front and 0.125 behind.
  m_afSkidWidth[0] = KindOf(a_iKind).fSkidWidthFront;
  m_afSkidWidth[1] = KindOf(a_iKind).fSkidWidthRear;
}

TFLOAT ABikeSteer::GetBoostDrain(TINT32 a_iKind)
{
  return KindOf(a_iKind).fBoostDrain;
}

TINT32 ABikeSteer::GetBellCue(TINT32 a_iKind)
{
  return KindOf(a_iKind).iBellCue;
}

void ABikeSteer::SetBikeInput(const TVector4& a_rInput)
{
  m_vBikeInput = a_rInput;
  // The count of jump presses is cut to 0 or 1, because a count of 2 passed on as it is would be
  // read as the handbrake.
  SetDesiredVelocity(TVector4(a_rInput.x, a_rInput.y, a_rInput.z, a_rInput.w > 0.0f ? 1.0f : 0.0f));
}

void ABikeSteer::RingBell()
{
  // The exact comparison with 0 works because OnUpdate clamps the cooldown there.
  if (m_bFrozen || m_fBellCooldown != 0.0f) return;
  ASoundService::Get().PlayCueAtUnit(GetBellCue(m_iBikeKind), GetUnit());
  m_fBellCooldown = BELL_COOLDOWN;
}

void ABikeSteer::FallOver()
{
  if (!m_pBike) return;
  m_pBike->SetCrashed(TTRUE);
  ARigidBody& rBody = m_pBike->GetRigidBody();
  rBody.GetShape() = m_pBike->GetBikeSetup().m_oCrashedShape;
  // The centre of mass sits 0.05 off the middle, so the bike tends to tip over.
  rBody.SetCentreOfMass(TVector4(0.05f, -0.3f, 0.0f, 1.0f));
  rBody.GetMaterial().m_fFriction = 0.1f;
  rBody.GetMaterial().m_fRestitution = 0.5f;
  const TFLOAT fSide = m_pBike->GetSetup().m_vSize.x;
  const TFLOAT fMass = m_pBike->GetSetup().m_fMass;
  // The body is treated as a cube, which turns equally easily about every axis. The first argument
  // is mass over volume: 100 with a side of 1.75 gives about 18.7.
  rBody.SetBoxMass(fMass / (fSide * fSide * fSide), TVector4(fSide, fSide, fSide, 1.0f));
  rBody.SetMass(fMass);
  // The unit's own sphere is made tiny; OnUpdate leaves it so while the bike counts as crashed.
  if (AUnit* pUnit = GetUnit())
    if (ACollisionObject* pObject = pUnit->GetCollisionObject()) pObject->SetRadius(0.01f);
}

// The dismount probe

TBOOL ABikeSteer::IsDismountSideClear(TBOOL a_bSide)
{
  if (!m_pBike) return TFALSE;
  const TMatrix44& rMatrix = m_pBike->GetRigidBody().GetMatrix();
  TVector4 r = rMatrix.AsBasisVector4(0);
  // The tested side lies along minus r, so the axis is flipped for the false side.
  if (!a_bSide) r.Negate();
  const TVector4& u = rMatrix.AsBasisVector4(1);
  const TVector4& f = rMatrix.AsBasisVector4(2);
  const TVector4& p = rMatrix.GetTranslation();
  // The middle point is 0.6 out to the side; the other two lie 0.58 ahead of and behind it, level
  // with the wheels.
  const TVector4 b = p - r * 0.6f - u * 0.6f;
  const TVector4 aPoints[3] = {b + f * 0.58f, b, b - f * 0.58f};

  const ARigidBodyMaterial& rMaterial = m_pBike->GetRigidBody().GetMaterial();
  ACollisionObjectSimple oSphere;
  for (TINT32 i = 0; i < 3; i++)
  {
    oSphere.Setup(aPoints[i], 0.4f, 0.0f, 0.0f, 0, TNULL);
    TFLOAT fDistance = 0.4f;
    TVector4 vNormal = TVector4::VEC_NEGY;
    // One blocked sphere of radius 0.4 is enough to refuse the side.
    if (ACollisionManager::CollideSphereWithWorld(aPoints[i], &oSphere, fDistance, vNormal, rMaterial.m_uiSweepMask, rMaterial.m_uiQueryFlags))
      return TFALSE;
    // The middle point needs only free space; the two ends must also have ground under them.
    if (i == 1) continue;
    const TVector4 s = i == 0 ? p - r * 0.3f - u * 0.6f + f * 0.812f : p - r * 0.9f - u * 0.6f - f * 0.058f;
    AVehicleRayCast oHit;
    // The ray runs 1 unit towards +y. Finding nothing refuses the side, so the rider is not let
    // off over a drop.
    if (!APhysicsVehicle::ProbeGround(s, s + TVector4(0.0f, 1.0f, 0.0f, 0.0f), &oHit, ~rMaterial.m_uiResponseMask, rMaterial.m_uiQueryFlags))
      return TFALSE;
  }
  return TTRUE;
}

// The frame

TBOOL ABikeSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetUnit();
  ACollisionObject* pObject = pUnit ? pUnit->GetCollisionObject() : TNULL;
  if (pObject)
  {
    // Set again every frame, so the unit's own collision object stays hidden from the bike's
    // probes.
    pObject->SetFlags(pObject->GetFlags() | kBikeSteerProbeIgnoreFlag);
    if (!m_pBike || !m_pBike->IsCrashed()) pObject->SetRadius(kUnitRadius);
  }
  m_fBellCooldown = TMath::Max(m_fBellCooldown - a_fDeltaTime, 0.0f);
  if (!m_pBike) return TTRUE;
  UpdateRivalSeek(a_fDeltaTime);
  // An off-terrain rival is moved by hand with its body inactive, so the riding step must not run
  // on it.
  if (!m_bOffTerrain) UpdateRiding(a_fDeltaTime);
  UpdateSounds();
  UpdateEffects(a_fDeltaTime);
  UpdateContacts();
  return TTRUE;
}

void ABikeSteer::UpdateRiding(TFLOAT a_fDeltaTime)
{
  // Flags set since the last step end here; a jump the bike has really started sets this one again
  // below.
  m_bJumped = TFALSE;
  m_pBike->ClearCrash();

  if (m_bFrozen || m_bHolding || m_bStopRequested)
  {
    m_pBike->SetReverseAllowed(TFALSE);
    m_pBike->SetHandbrake(0.0f);
    // In reverse gear the pedals swap roles: throttle slows a bike rolling backwards, where the
    // brake would drive it on.
    const TBOOL bReversing = m_pBike->GetGear() == APhysicsEngine2::GEAR_REVERSE;
    m_pBike->SetThrottle(bReversing ? 1.0f : 0.0f);
    m_pBike->SetBrake(bReversing ? 0.0f : 1.0f);
  }
  else
    m_pBike->SetReverseAllowed(TTRUE);
  if (!m_bRival) m_pBike->SetSlideEnabled(!m_bHolding);

  UpdateBoost(a_fDeltaTime);
  UpdateSkidState();
  if (m_pBike->IsJumping())
  {
    // The bike's jump mark is consumed here, so one jump is reported for one step.
    m_pBike->SetJumping(TFALSE);
    m_bJumped = TTRUE;
  }
  UpdateWaterEntry(a_fDeltaTime);

  ARigidBody& rBody = m_pBike->GetRigidBody();
  // Negative when the bike rolls backwards; sideways sliding adds nothing.
  m_fForwardSpeed = TVector4::DotProduct3(rBody.GetVelocity(), rBody.GetMatrix().AsBasisVector4(2));
  const TINT32 iOnGround = m_pBike->GetNumWheelsOnGround();
  m_bAirborne = iOnGround == 0;
  // A bike lying on its side has no wheel down either, so contacts, sleep and a crash all keep the
  // air time at zero.
  if (iOnGround == 0 && !m_pBike->IsAsleep() && !m_pBike->IsCrashed() && m_pBike->GetNumContacts() == 0)
    m_fAirTime += a_fDeltaTime;
  else
    m_fAirTime = 0.0f;
  // Both wheels must be down, so a place reached on one wheel at an edge is not taken as a point
  // to return to.
  if (iOnGround >= 2) m_vLastGroundedPosition = rBody.GetPosition();

  // Over 5 s in the air the bike goes back to its last grounded place, at rest and with its
  // heading reset.
  if (m_fAirTime > MAX_AIR_TIME)
  {
    rBody.SetVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
    m_pBike->SetControlVector(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
    m_pBike->Place(m_vLastGroundedPosition, TQuaternion::IDENTITY);
    m_vPreviousPosition = m_vLastGroundedPosition;
    m_fAirTime = 0.0f;
  }

  if (m_iRiderState == 2)
    m_pBike->SetTrick(TTRUE);
  else
  {
    m_pBike->SetTrick(TFALSE);
    m_iTrickVoiceCue = -1;
  }
  // Must stay after UpdateWaterEntry, which needs the place of the previous frame.
  m_vPreviousPosition = rBody.GetPosition();
}

void ABikeSteer::UpdateBoost(TFLOAT a_fDeltaTime)
{
  const TFLOAT fDrain = GetBoostDrain(m_iBikeKind);
  const TFLOAT fThrottle = m_pBike->GetThrottle();
  // An exhausted meter refills even while the rider still asks for boost, but the throttle is held
  // at 1 meanwhile.
  if (fThrottle <= 1.0f || m_bBoostExhausted) m_fBoost = TMath::Min(m_fBoost + a_fDeltaTime * BOOST_REFILL, 1.0f);
  // Boost returns only after the throttle has come down to 1 or less, so holding the pedal does
  // not make it flicker at an empty meter.
  if (fThrottle <= 1.0f) m_bBoostExhausted = TFALSE;
  if (m_bBoostExhausted) m_pBike->SetThrottle(1.0f);
  // Boost is charged only while it can push: on the ground, in a forward gear, with no wheelie or
  // stoppie.
  if (m_pBike->GetNumWheelsOnGround() > 0 && !m_pBike->IsWheelie() && !m_pBike->IsStoppie() && m_pBike->GetGear() >= APhysicsEngine2::GEAR_FIRST &&
      m_pBike->GetThrottle() > 1.0f)
  {
    const TFLOAT fAmount = fDrain * a_fDeltaTime;
    // With a drain of 0.2 a step of 0.1 s costs 0.02; a meter at 0.015 goes to exactly 0, not
    // below, and boost ends in that step.
    if (fAmount >= m_fBoost)
    {
      m_pBike->SetThrottle(1.0f);
      m_fBoost = 0.0f;
      m_bBoostExhausted = TTRUE;
    }
    else
      m_fBoost -= fAmount;
  }
}

void ABikeSteer::UpdateSkidState()
{
  if (m_pBike->IsSlideEnabled())
  {
    m_bSkidding = m_pBike->IsSliding();
    return;
  }
  const TFLOAT fDrift = TMath::Abs(m_pBike->GetWheel(1).GetDriftAngle());
  const TBOOL bForward = m_pBike->GetGear() >= APhysicsEngine2::GEAR_FIRST;
  // A drift of 0.08 lies between the two limits: it keeps a running skid alive but cannot start
  // one.
  if (m_bSkidding)
  {
    if (!bForward || fDrift < kSkidStopAngle) m_bSkidding = TFALSE;
    return;
  }
  const TFLOAT fMaxSteering = m_pBike->GetSetup().m_fMaxSteeringAngle;
  // Starting needs both wheels down, forward gear, enough speed, and either the handbrake or
  // steering within a tenth of full lock.
  if (fDrift > kSkidStartAngle && m_pBike->GetNumWheelsOnGround() >= 2 && bForward && m_pBike->GetRigidBody().GetVelocity().Magnitude() > kSkidStartSpeed &&
      (m_pBike->GetHandbrake() > 0.0f || TMath::Abs(m_pBike->GetSteeringAngle()) > 0.9f * fMaxSteering))
    m_bSkidding = TTRUE;
}

void ABikeSteer::UpdateWaterEntry(TFLOAT a_fDeltaTime)
{
  if (m_bSunk)
  {
    m_fSunkTime += a_fDeltaTime;
    return;
  }
  TVector4 vDirection = m_pBike->GetRigidBody().GetPosition() - m_vPreviousPosition;
  const TFLOAT fLength = vDirection.Magnitude();
  // Too short a move gives no usable direction, and the division below would blow up.
  if (fLength < 0.0001f) return;
  vDirection.Multiply(1.0f / fLength);
  TFLOAT fDistance = 0.0f;
  TINT32 iSurface = -1;
  // The ray covers the whole path since the last frame, so a fast bike cannot pass through the
  // surface unnoticed.
  if (!ASteerTerrain::CastRay(m_vPreviousPosition, vDirection, fLength, 0, fDistance, iSurface) || iSurface != SURFACE_WATER) return;
  TVector4 vEntry = m_vPreviousPosition + vDirection * fDistance;
  vEntry.w = 1.0f;
  m_bSunk = TTRUE;
  m_fSunkTime = 0.0f;
  PlayWaterSplash(vEntry);
}

void ABikeSteer::UpdateRivalSeek(TFLOAT a_fDeltaTime)
{
  if (!m_bRival) return;
  // A copy, because the point is changed below before it is written back.
  TVector4 vPosition = GetPositionRef();
  TFLOAT fUp = RIVAL_PROBE, fDown = RIVAL_PROBE;
  TINT32 iSurface = -1;
  const TBOOL bUp = ASteerTerrain::CastRay(vPosition, TVector4(0.0f, 1.0f, 0.0f, 1.0f), RIVAL_PROBE, RIVAL_TERRAIN_MASK, fUp, iSurface);
  const TBOOL bDown = ASteerTerrain::CastRay(vPosition, TVector4(0.0f, -1.0f, 0.0f, 1.0f), RIVAL_PROBE, RIVAL_TERRAIN_MASK, fDown, iSurface);
  // A miss counts as the full 30, so the comparison of the two distances below stays valid.
  if (!bUp) fUp = RIVAL_PROBE;
  if (!bDown) fDown = RIVAL_PROBE;

  // With no terrain within 30 either way, physics would have nothing to ride on. A sunk rival is
  // left to the water handling.
  if (!bUp && !bDown && !m_bSunk)
  {
    m_bOffTerrain = TTRUE;
    m_pBike->GetRigidBody().SetActive(TFALSE);
    if (!m_bHasSeekTarget || m_bFrozen)
    {
      SetPosition(vPosition);
      return;
    }
    TVector4 vDirection = m_vSeekTarget - vPosition;
    vDirection.Normalise();
    SetDirection(FlattenDirection(vDirection));
    // A demand below 1 moves at 6 per second, from 1 up to 2 at 8, and from 2 at 12.
    TFLOAT fSpeed = 8.0f;
    if (m_fSpeedDemand < 1.0f)
      fSpeed = 6.0f;
    else if (m_fSpeedDemand >= 2.0f)
      fSpeed = 12.0f;
    vPosition += vDirection * TMath::Min(30.0f, fSpeed * a_fDeltaTime);
    SetPosition(vPosition);
    // The distance is squared, so the target counts as reached within about 3.16 horizontally.
    if (TVector4::DistanceSqXZ(vPosition, m_vSeekTarget) < 10.0f) m_bHasSeekTarget = TFALSE;
    return;
  }
  if (m_bOffTerrain)
  {
    m_bOffTerrain = TFALSE;
    m_pBike->GetRigidBody().SetActive(TTRUE);
    // The nearer hit wins and the bike is put 1 above it, as smaller y is higher. From y -2, a hit
    // 5 away towards +y lies at 3 and gives 2.
    vPosition.y = fUp < fDown ? vPosition.y + fUp - 1.0f : vPosition.y - fDown - 1.0f;
    const TVector4 vFacing = GetFacingRef();
    SetPosition(vPosition);
    // Set after SetPosition, which stops the bike and would take the speed away again.
    m_pBike->GetRigidBody().SetVelocity(vFacing * 8.0f);
  }
  if (!m_bHasSeekTarget || m_bFrozen) return;

  m_pBike->ClearCrash();
  // Also protects the division below: past this test the distance is at least 2.
  if (TVector4::DistanceXZ(vPosition, m_vSeekTarget) < 2.0f)
  {
    m_bHasSeekTarget = TFALSE;
    m_pBike->SetThrottle(0.0f);
    return;
  }
  TVector4 vSide;
  vSide.CrossProduct(GetFacingRef(), TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  const TFLOAT fDistance = TVector4::Distance(m_vSeekTarget, vPosition);
  // The share of the distance that lies sideways is the sine of the angle. A target 10 away and 5
  // to the side gives 0.5, or 30 degrees, hence full lock. The clamp keeps rounding from leaving
  // the range of ASin.
  const TFLOAT fSine = std::clamp((vSide.DotProduct3(m_vSeekTarget) - vSide.DotProduct3(vPosition)) / fDistance, -1.0f, 1.0f);
  const TFLOAT fAngle = TMath::ASin(fSine);
  TFLOAT fSteering = fAngle;
  if (TMath::Abs(fAngle) > kRivalSteerSnap) fSteering = fAngle <= 0.0f ? -1.0f : 1.0f;
  // Rolling backwards, the same lock turns the bike the other way.
  if (m_fSpeedDemand < 0.0f && GetSpeed() < 0.0f) fSteering = -fSteering;
  m_pBike->SetSteering(fSteering);

  if (m_fSpeedDemand < 0.0f)
  {
    m_pBike->SetThrottle(0.0f);
    m_pBike->SetBrake(1.0f);
  }
  else
  {
    m_pBike->SetBrake(0.0f);
    if (m_pBike->GetNumWheelsOnGround() >= 2)
    {
      // Only a boosted demand slows for a bend; at 1 or less the rival keeps its throttle through
      // it.
      if (m_fSpeedDemand > 1.0f && TMath::Abs(fAngle) > kRivalTurnBrake)
      {
        m_pBike->SetThrottle(0.0f);
        m_pBike->SetBrake(0.2f);
      }
      else
        m_pBike->SetThrottle(m_fSpeedDemand);
    }
    else
      m_pBike->SetThrottle(0.0f);
  }
  // A demand lasts for one steering step; the early returns above leave it standing.
  m_fSpeedDemand = 1.0f;
}

// Utilities

TVector4 ABikeSteer::FlattenDirection(const TVector4& a_rVector)
{
  const TFLOAT fLengthSq = a_rVector.x * a_rVector.x + a_rVector.z * a_rVector.z;
  // The exact zero test guards the division. Otherwise (3, 5, 4) becomes (0.6, 0, 0.8), with w
  // passed through.
  if (fLengthSq == 0.0f) return TVector4(0.0f, 0.0f, 1.0f, a_rVector.w);
  const TFLOAT fLength = TMath::Sqrt(fLengthSq);
  return TVector4(a_rVector.x / fLength, 0.0f, a_rVector.z / fLength, a_rVector.w);
}

TVector4 ABikeSteer::MakePlane(const TVector4& a_rNormal, const TVector4& a_rPoint)
{
  // w is the dot product itself, not its negative: a point q lies on the plane when normal dot q
  // equals w.
  return TVector4(a_rNormal.x, a_rNormal.y, a_rNormal.z, TVector4::DotProduct3(a_rNormal, a_rPoint));
}

void ABikeSteer::BuildUprightMatrix(TMatrix44& a_rOut, const TMatrix44& a_rMatrix)
{
  const TVector4 vSecond(0.0f, 1.0f, 0.0f, 0.0f);
  TVector4 vFirst;
  // Crossing with the vertical drops the tilt and keeps the heading; it needs a third axis that is
  // not itself vertical.
  vFirst.CrossProduct(vSecond, a_rMatrix.AsBasisVector4(2));
  vFirst.Normalise();
  vFirst.w = 0.0f;
  TVector4 vThird;
  vThird.CrossProduct(vFirst, vSecond);
  vThird.Normalise();
  vThird.w = 0.0f;
  // Read before the output is first written, so both arguments may be the same matrix.
  const TVector4 vTranslation = a_rMatrix.GetTranslation();
  a_rOut = TMatrix44::IDENTITY;
  a_rOut.SetBasisVector4(0, vFirst);
  a_rOut.SetBasisVector4(1, vSecond);
  a_rOut.SetBasisVector4(2, vThird);
  a_rOut.SetTranslation(vTranslation);
}

TINT32 ABikeSteer::GetRideState() const
{
  return m_pBike ? m_pBike->GetGear() : -1;
}

TBOOL ABikeSteer::IsStopBlocked() const
{
  // Without a bike nothing blocks a stop, so the answer is false.
  return m_pBike && (m_pBike->GetNumWheelsOnGround() == 0 || m_pBike->IsCrashing());
}
