/*
 * Gives the steers their default behaviour and registers the functions that scripts may call on
 * them. Initialise or TakeOver must run first, since they supply the unit and the traits that the
 * speed classes and the radius depend on. Most queries and motion requests then ask the virtual
 * GetKinematics for an object and pass the call on, or fall back to a neutral answer. Higher-level
 * operations such as facing a point or seeking are built from the virtual setters and queries, so
 * a derived steer changes them by replacing those pieces.
 */
#include "UnitMovement/Steering/ASteer.h"

#include "ARandom.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "FSM/ATaggedObjectRef.h"
#include "Services/ACameraService.h"
#include "UnitMovement/Steering/ASteerKinematics.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ASteer::ms_oFunctionTable(&TGetClass(ASteer), TNULL);

TDEFINE_CLASS_NOCREATE(ASteer)
TDEFINE_CLASS_RECORD(ASteer, TObject, 0, 1)

void ASteer::InitialiseClass()
{
  AFunctionTable& rTable = ms_oFunctionTable;
  // The getter turns a script's context into the steer to call. The functions are registered under
  // the quoted names, separately from the C++ identifiers, so renaming a method does not rename it
  // for scripts.
  rTable.Initialise(&ASteer::GetScriptInstance);
  rTable.AddFunction(AMakeMethodPointer("IsCommandFinished", &ASteer::IsCommandFinished));
  rTable.AddFunction(AMakeMethodPointer("Command_WanderPathfindingSpecific", &ASteer::Command_WanderPathfindingSpecific));
  rTable.AddFunction(AMakeMethodPointer("Command_StandStill", &ASteer::Command_StandStill));
  rTable.AddFunction(AMakeMethodPointer("SetToCurrentFullDesiredSpeed", &ASteer::SetToCurrentFullDesiredSpeed));
  rTable.AddFunction(AMakeMethodPointer("GetTargetedUnit", &ASteer::GetTargetedUnit));
  rTable.AddFunction(AMakeMethodPointer("Command_SeekUnit", &ASteer::Command_SeekUnit));
  rTable.AddFunction(AMakeMethodPointer("IsFacingDesired", &ASteer::IsFacingDesired));
  rTable.AddFunction(AMakeMethodPointer("Command_FaceUnit", &ASteer::Command_FaceUnit));
  rTable.AddFunction(AMakeMethodPointer("Command_CancelCurrentCommand", &ASteer::Command_CancelCurrentCommand));
  rTable.AddFunction(AMakeMethodPointer("IsCommandSuccess", &ASteer::IsCommandSuccess));
  rTable.AddFunction(AMakeMethodPointer("IsCommandFailure", &ASteer::IsCommandFailure));
  rTable.AddFunction(AMakeMethodPointer("HasArrived", &ASteer::HasArrived));
  rTable.AddFunction(AMakeMethodPointer("GetSpeed", &ASteer::GetSpeed));
  rTable.AddFunction(AMakeMethodPointer("GetPositionX", &ASteer::GetPositionX));
  rTable.AddFunction(AMakeMethodPointer("GetPositionY", &ASteer::GetPositionY));
  rTable.AddFunction(AMakeMethodPointer("GetPositionZ", &ASteer::GetPositionZ));
  rTable.AddFunction(AMakeMethodPointer("SetPositionXYZ", &ASteer::SetPositionXYZ));
  rTable.AddFunction(AMakeMethodPointer("FaceCamera", &ASteer::FaceCamera));
  rTable.AddFunction(AMakeMethodPointer("SetFacingFromPartsXYZ", &ASteer::SetFacingFromPartsXYZ));
  rTable.AddFunction(AMakeMethodPointer("SetRandomFacing", &ASteer::SetRandomFacing));
  rTable.AddFunction(AMakeMethodPointer("SetSpeechDialogMode", &ASteer::SetSpeechDialogMode));
}

void ASteer::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* ASteer::GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext)
{
  // Both casts are unchecked: the context has to be an ATaggedObjectRef and the object it refers
  // to an AUnit. A null context, object or steer ends in a null result.
  const ATaggedObjectRef* pContext = static_cast<const ATaggedObjectRef*>(a_pContext);
  TObject* pObject = pContext ? pContext->GetObject() : TNULL;
  ASteer* pSteer = pObject ? static_cast<AUnit*>(pObject)->GetSteer() : TNULL;
  // A derived class's table shares this getter: its functions need a steer of its class.
  TClass* pClass = a_pTable ? a_pTable->GetTableClass() : TNULL;
  // A table without a class accepts whatever steer the unit has; otherwise a steer of an unrelated
  // class gives null, so a derived function is not run on the wrong object.
  return pSteer && (!pClass || pSteer->IsA(pClass)) ? pSteer : TNULL;
}

ASteer::ASteer() : m_fSpeedFactor(1.0f), m_pTraits(TNULL), m_iSpeedClass(SPEED_IDLE) {}

ASteer::~ASteer() = default;

AUnit* ASteer::GetUnit() const
{
  AUnitProxy* pProxy = m_oUnit.Get();
  // The unit is reached through its proxy on each call, so callers must test the result for null
  // instead of keeping an old pointer.
  return pProxy ? pProxy->GetUnit() : TNULL;
}

// Life cycle, persistence and update

TINT32 ASteer::UpdateSpeedClass()
{
  const TFLOAT fSpeed = GetAestheticSpeed();
  // Without traits both limits are -1. The tests for a positive limit then block the upward steps,
  // so such a unit gets no further than the walk class.
  const TFLOAT fWalk = m_pTraits ? m_pTraits->m_fMaxAesWalkSpeed : -1.0f;
  const TFLOAT fRun = m_pTraits ? m_pTraits->m_fMaxAesRunSpeed : -1.0f;

  // The thresholds for going up and down differ, so a speed hovering near a limit does not flip
  // the class each call. With a walk limit of 2, walking becomes running above 2, but running
  // falls back to walking only below 1.8. A unit going from rest straight to sprint speed needs
  // three calls, through walk and run.
  switch (m_iSpeedClass)
  {
    case SPEED_IDLE:
      if (fSpeed > 0.1f) m_iSpeedClass = SPEED_WALK;
      break;
    case SPEED_WALK:
      if (fWalk > 0.0f && fSpeed > fWalk)
        m_iSpeedClass = SPEED_RUN;
      else if (fSpeed < 0.05f)
        m_iSpeedClass = SPEED_IDLE;
      break;
    case SPEED_RUN:
      if (fRun > 0.0f && fSpeed > fRun)
        m_iSpeedClass = SPEED_SPRINT;
      else if (fSpeed < 0.9f * fWalk)
        m_iSpeedClass = SPEED_WALK;
      break;
    case SPEED_SPRINT:
      if (fSpeed < 0.9f * fRun) m_iSpeedClass = SPEED_RUN;
      break;
    default: break;
  }
  return m_iSpeedClass;
}

TBOOL ASteer::UpdateMovementAnimation(AAnimatableObject*, TFLOAT)
{
  return TFALSE;
}

void ASteer::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!TVERIFY(a_pBuffer != TNULL)) return;
  // LoadState reads in this same order, so a change here has to be made there too. The virtual
  // getters let a steer without kinematics save its own pose.
  a_pBuffer->WriteVector4(GetPositionRef());
  TVector4 vFacing;
  GetFacing(vFacing);
  a_pBuffer->WriteVector4(vFacing);
}

void ASteer::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!TVERIFY(a_pBuffer != TNULL)) return;
  TVector4 vValue;
  a_pBuffer->ReadVector4(vValue);
  // One local serves both reads, so the position must be applied before the facing overwrites it.
  SetPosition(vValue);
  a_pBuffer->ReadVector4(vValue);
  SetDirection(vValue);
}

TBOOL ASteer::TakeOver(ASteer* a_pPrevious, TINT32)
{
  if (!TVERIFY(a_pPrevious != TNULL)) return TFALSE;
  // The proxy reference and the speed factor carry over, but the speed class does not: the new
  // steer climbs from its own stored class again.
  m_oUnit = a_pPrevious->m_oUnit;
  m_fSpeedFactor = a_pPrevious->m_fSpeedFactor;
  AUnit* pUnit = GetUnit();
  // Traits are looked up afresh from the unit; the defaults stand in when the previous steer's
  // unit is already gone.
  m_pTraits = pUnit ? pUnit->GetSteerTraits() : ASteerTraits::GetDefault();
  return TTRUE;
}

TBOOL ASteer::Initialise(AUnit* a_pUnit, const TVector4&, const TVector4&, TINT32)
{
  if (!TVERIFY(a_pUnit != TNULL)) return TFALSE;
  // The steer holds the unit's proxy, not the unit itself, which is what lets GetUnit answer null
  // later.
  a_pUnit->GetProxyRef(m_oUnit);
  m_pTraits = a_pUnit->GetSteerTraits();
  return TTRUE;
}

TBOOL ASteer::OnUpdate(TFLOAT)
{
  return TFALSE;
}

// Commands and queries of scripts

TBOOL ASteer::HasArrived()
{
  return TFALSE;
}

TBOOL ASteer::IsFacingDesired(TFLOAT a_fMinDot)
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->IsFacingDesired(a_fMinDot) : TFALSE;
}

TBOOL ASteer::IsCommandSuccess()
{
  return TFALSE;
}

TBOOL ASteer::IsCommandFailure()
{
  return TFALSE;
}

TBOOL ASteer::IsCommandFinished()
{
  // A virtual call, so a steer that overrides only HasArrived also gets the matching finished
  // state. With both base versions a command never reports itself finished.
  return HasArrived();
}

TBOOL ASteer::Command_WanderPathfindingSpecific()
{
  return TFALSE;
}

TBOOL ASteer::Command_StandStill()
{
  return TFALSE;
}

TBOOL ASteer::ResumeMovement()
{
  return TFALSE;
}

TBOOL ASteer::Command_SeekUnit(AUnit*, TFLOAT)
{
  return TFALSE;
}

TBOOL ASteer::FaceDirection(const TVector4& a_rDirection)
{
  // Only the desired facing is set, leaving the turn to the kinematics. The false result is the
  // same whether or not a turn began, so it cannot be used to detect one.
  if (ASteerKinematics* pKinematics = GetKinematics()) pKinematics->SetDesiredFacing(a_rDirection);
  return TFALSE;
}

TBOOL ASteer::Command_FaceUnit(AUnit* a_pTarget)
{
  ASteer* pTargetSteer = a_pTarget ? a_pTarget->GetSteer() : TNULL;
  if (!pTargetSteer) return TFALSE;
  TVector4 vTarget, vOwn;
  pTargetSteer->GetPosition(vTarget);
  GetPosition(vOwn);
  TVector4 vDirection = vTarget - vOwn;
  // Height is dropped before normalising so that the horizontal part has full length: an offset of
  // (3, 5, 4) becomes (0.6, 0, 0.8).
  vDirection.y = 0.0f;
  vDirection.Normalise();
  return FaceDirection(vDirection);
}

void ASteer::Command_CancelCurrentCommand() {}

TFLOAT ASteer::GetHashRadius()
{
  return 0.01f;
}

// Placement, facing and speed

TBOOL ASteer::SetPosition(const TVector4& a_rPosition)
{
  ASteerKinematics* pKinematics = GetKinematics();
  if (!pKinematics) return TFALSE;
  pKinematics->SetPosition(a_rPosition);
  return TTRUE;
}

TBOOL ASteer::SetPositionVector3(const TVector3& a_rPosition)
{
  ASteerKinematics* pKinematics = GetKinematics();
  if (!pKinematics) return TFALSE;
  // Talks to the kinematics directly and not through SetPosition, so a steer that keeps its own
  // position has to override both forms.
  pKinematics->SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  return TTRUE;
}

void ASteer::SetDirection(const TVector4& a_rDirection)
{
  if (ASteerKinematics* pKinematics = GetKinematics()) pKinematics->SetFacing(a_rDirection);
}

TBOOL ASteer::SetRandomFacing()
{
  TVector4 vFacing = ACameraService::INITIAL_LOOK_DIRECTION;
  const TFLOAT fRandom = ARandom::GetSingleton() ? ARandom::GetSingleton()->m_oRandom.GetFloat() : 0.0f;
  // Rotation about the vertical axis keeps the height component. A random value of 0.25 gives a
  // quarter turn, and without the random singleton the facing is the initial look direction
  // itself.
  vFacing.AsVector3().RotateY(fRandom * TMath::TWO_PI);
  SetDirection(vFacing);
  return TTRUE;
}

void ASteer::SetDesiredDirection(const TVector4& a_rDirection)
{
  // The base turns at once here, unlike FaceDirection, which leaves the turning to the kinematics.
  SetDirection(a_rDirection);
}

void ASteer::SetSpeechDialogMode(TBOOL) {}

AUnit* ASteer::GetTargetedUnit()
{
  return TNULL;
}

void ASteer::GetPosition(TVector4& a_rOut)
{
  ASteerKinematics* pKinematics = GetKinematics();
  a_rOut = pKinematics ? pKinematics->GetPosition() : TVector4::VEC_ZERO;
}

void ASteer::GetPositionVector3(TVector3& a_rOut)
{
  ASteerKinematics* pKinematics = GetKinematics();
  const TVector4& rPosition = pKinematics ? pKinematics->GetPosition() : TVector4::VEC_ZERO;
  a_rOut.Set(rPosition.x, rPosition.y, rPosition.z);
}

const TVector4& ASteer::GetPositionRef()
{
  ASteerKinematics* pKinematics = GetKinematics();
  // The reference leads to live state or to the shared zero vector, so copy the value if it must
  // outlast a move of the unit.
  return pKinematics ? pKinematics->GetPosition() : TVector4::VEC_ZERO;
}

void ASteer::GetFacing(TVector4& a_rOut)
{
  // Built on the virtual GetFacingRef, so overriding that one is enough for this form.
  // GetFacingVector3 and the position getters read the kinematics themselves and need overrides of
  // their own.
  a_rOut = GetFacingRef();
}

void ASteer::GetFacingVector3(TVector3& a_rOut)
{
  ASteerKinematics* pKinematics = GetKinematics();
  const TVector4& rFacing = pKinematics ? pKinematics->GetFacing() : TVector4::VEC_ZERO;
  a_rOut.Set(rFacing.x, rFacing.y, rFacing.z);
}

const TVector4& ASteer::GetFacingRef()
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->GetFacing() : TVector4::VEC_ZERO;
}

void ASteer::GetVelocityPoint(TVector4& a_rOut)
{
  if (ASteerKinematics* pKinematics = GetKinematics())
  {
    pKinematics->GetVelocity(a_rOut);
    // Set after the copy, because GetVelocity fills the whole vector and would overwrite it.
    a_rOut.w = 1.0f;
  }
  else
  {
    a_rOut = TVector4::VEC_ZERO;
  }
}

TVector4& ASteer::GetVelocity(TVector4& a_rOut)
{
  if (ASteerKinematics* pKinematics = GetKinematics()) return pKinematics->GetVelocity(a_rOut);
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TFLOAT ASteer::GetSpeed()
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->GetSpeed() : 0.0f;
}

TFLOAT ASteer::GetDesiredSpeed()
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->GetDesiredSpeed() : 0.0f;
}

TFLOAT ASteer::GetSpeedRatio()
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->GetSpeedFraction() : 0.0f;
}

TFLOAT ASteer::GetAestheticSpeedRatio()
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->GetAestheticSpeedRatio() : 0.0f;
}

TFLOAT ASteer::GetAestheticSpeed()
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->GetAestheticSpeed() : 0.0f;
}

TFLOAT ASteer::GetTurnRate()
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->GetTurnRate() : 0.0f;
}

TFLOAT ASteer::GetSpeedForFactor(TFLOAT a_fFactor)
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->ScaleByMaxSpeed(a_fFactor) : 0.0f;
}

TFLOAT ASteer::GetGroundHeight()
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->GetGroundHeight() : 0.0f;
}

TVector4& ASteer::GetGroundPosition(TVector4& a_rOut)
{
  if (ASteerKinematics* pKinematics = GetKinematics())
  {
    a_rOut = pKinematics->GetPosition();
    // Replaces only the height: a unit at y = 12 above ground at 10 is reported at 10, with x and
    // z unchanged.
    a_rOut.y = pKinematics->GetGroundHeight();
  }
  else
  {
    a_rOut = TVector4::VEC_ZERO;
  }
  return a_rOut;
}

TVector4& ASteer::PredictPosition(TFLOAT a_fSeconds, TVector4& a_rOut)
{
  if (ASteerKinematics* pKinematics = GetKinematics()) return pKinematics->PredictPosition(a_fSeconds, a_rOut);
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TBOOL ASteer::FaceTowards(const TVector4& a_rPoint)
{
  TVector4 vDirection = a_rPoint - GetPositionRef();
  vDirection.y = 0.0f;
  const TFLOAT fLengthSq = vDirection.MagnitudeSq();
  // Tested before the division, so a point straight above or below the unit cannot divide by zero.
  // The squared length is then reused for the root.
  if (fLengthSq <= 0.001f) return TFALSE;
  vDirection.Divide(TMath::Sqrt(fLengthSq));
  // In the base both calls end in SetDirection. A steer with its own desired direction needs both,
  // or it could turn away again towards the old one.
  SetDesiredDirection(vDirection);
  SetDirection(vDirection);
  return TTRUE;
}

TBOOL ASteer::FaceCamera()
{
  const TMatrix44* pCamera = ACameraService::Get().GetCameraMatrix();
  if (!pCamera) return TFALSE;
  // The translation of the camera matrix is the camera's place in the world, so this faces the
  // camera itself and not along its view.
  return FaceTowards(pCamera->GetTranslation());
}

void ASteer::SetSpeed(TFLOAT a_fSpeed)
{
  if (ASteerKinematics* pKinematics = GetKinematics()) pKinematics->SetSpeed(a_fSpeed);
}

void ASteer::SetDesiredSpeed(TFLOAT a_fSpeed)
{
  if (ASteerKinematics* pKinematics = GetKinematics()) pKinematics->SetDesiredSpeed(a_fSpeed);
}

void ASteer::SetVelocity(const TVector4&) {}

ASteerKinematics* ASteer::GetKinematics()
{
  // This null selects the fallback in the forwarders above and below. A steer with a kinematics
  // object overrides this method to bring them to life.
  return TNULL;
}

// Direct control and seeking

void ASteer::OnInteractionChanged(TBOOL a_bInteracting)
{
  // Entering an interaction changes nothing here; only leaving one does.
  if (!a_bInteracting) SetDirectControl(TFALSE);
}

void ASteer::SetDirectControl(TBOOL) {}

TBOOL ASteer::IsDirectControl()
{
  return TFALSE;
}

void ASteer::SetIgnoreInvalidPosition(TBOOL) {}

TBOOL ASteer::CanBeInterrupted()
{
  return TTRUE;
}

TBOOL ASteer::GetIgnoreInvalidPosition()
{
  return TFALSE;
}

void ASteer::ResumeOwnMovement() {}

TBOOL ASteer::IsValidPosition(const TVector4&)
{
  // Accepts every point, so the check in the seek methods matters only to steers that override
  // this.
  return TTRUE;
}

TBOOL ASteer::Stop()
{
  ASteerKinematics* pKinematics = GetKinematics();
  if (!pKinematics) return TFALSE;
  // Drops the seek as well as the speed. StopAt and StopFacing make no such request; they zero the
  // speed and set one half of the pose.
  pKinematics->StopSeeking();
  pKinematics->SetSpeed(0.0f);
  return TTRUE;
}

TBOOL ASteer::StopAt(const TVector3& a_rPosition)
{
  ASteerKinematics* pKinematics = GetKinematics();
  if (!pKinematics) return TFALSE;
  pKinematics->SetSpeed(0.0f);
  pKinematics->SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  return TTRUE;
}

TBOOL ASteer::StopFacing(const TVector3& a_rDirection)
{
  ASteerKinematics* pKinematics = GetKinematics();
  if (!pKinematics) return TFALSE;
  pKinematics->SetSpeed(0.0f);
  // Snaps the facing, where TurnTo sets only the desired facing and lets the unit turn on the
  // spot.
  pKinematics->SetFacing(TVector4(a_rDirection.x, a_rDirection.y, a_rDirection.z, 1.0f));
  return TTRUE;
}

TBOOL ASteer::SeekPoint(const TVector4& a_rPoint, TFLOAT a_fToleranceSq)
{
  // Checked before the kinematics is touched, so a rejected point leaves a running seek, its
  // tolerance and its speed as they were.
  if (!GetIgnoreInvalidPosition() && !IsValidPosition(a_rPoint)) return TFALSE;
  ASteerKinematics* pKinematics = GetKinematics();
  if (!pKinematics) return TFALSE;
  // The tolerance is squared: pass 0.25 to arrive within half a unit.
  pKinematics->SetArrivalToleranceSq(a_fToleranceSq);
  pKinematics->SeekPoint(a_rPoint);
  pKinematics->SetSlowOnApproach(TTRUE);
  // Stop and TurnTo set the speed, and with it the desired speed, to 0. Without this call a seek
  // that follows them would have no speed to aim for.
  SetToCurrentFullDesiredSpeed();
  return TTRUE;
}

TBOOL ASteer::SeekPointFacing(const TVector4& a_rPoint, const TVector4& a_rFinalFacing)
{
  if (!GetIgnoreInvalidPosition() && !IsValidPosition(a_rPoint)) return TFALSE;
  ASteerKinematics* pKinematics = GetKinematics();
  if (!pKinematics) return TFALSE;
  // The tolerance is fixed here, 0.1 units once the root is taken; SeekPoint leaves it to the
  // caller.
  pKinematics->SetArrivalToleranceSq(0.01f);
  pKinematics->SeekPointFacing(a_rPoint, a_rFinalFacing, 1.0f);
  pKinematics->SetSlowOnApproach(TTRUE);
  SetToCurrentFullDesiredSpeed();
  return TTRUE;
}

TBOOL ASteer::TurnTo(const TVector3& a_rDirection)
{
  ASteerKinematics* pKinematics = GetKinematics();
  if (!pKinematics) return TFALSE;
  pKinematics->SetSpeed(0.0f);
  pKinematics->SetDesiredFacing(TVector4(a_rDirection.x, a_rDirection.y, a_rDirection.z, 1.0f));
  return TTRUE;
}

TBOOL ASteer::IsSeeking()
{
  ASteerKinematics* pKinematics = GetKinematics();
  return pKinematics ? pKinematics->IsSeeking() : TFALSE;
}

TBOOL ASteer::IsFacingDesiredClosely()
{
  ASteerKinematics* pKinematics = GetKinematics();
  // A dot product of 0.99 between unit vectors is an angle of about 8 degrees.
  return pKinematics ? pKinematics->IsFacingDesired(0.99f) : TFALSE;
}

TBOOL ASteer::GetSeekGoal(TVector3& a_rOut)
{
  ASteerKinematics* pKinematics = GetKinematics();
  // The goal is read only during a seek, and a_rOut keeps its old contents when the result is
  // false.
  if (!pKinematics || !pKinematics->IsSeeking()) return TFALSE;
  const TVector4& rGoal = pKinematics->GetGoalPosition();
  a_rOut.Set(rGoal.x, rGoal.y, rGoal.z);
  return TTRUE;
}

TFLOAT ASteer::GetRadius()
{
  return m_pTraits ? m_pTraits->m_fRadius : 0.0f;
}

TFLOAT ASteer::GetCollisionRadius()
{
  AUnit* pUnit = GetUnit();
  AUnitType* pType = pUnit ? pUnit->GetUnitType() : TNULL;
  // The cast relies on the lookup by class returning data of that class. A missing unit, type or
  // component each leads to the fallback below.
  const AUnitCollisionComponentData* pData =
      pType ? static_cast<const AUnitCollisionComponentData*>(pType->GetStaticData(&TGetClass(AUnitCollisionComponentData))) : TNULL;
  // GetRadius is virtual, so a steer's own radius applies when the type has no collision data.
  return pData ? pData->GetCollisionRadius() : GetRadius();
}

TBOOL ASteer::GetModelTilt(TFLOAT&, TFLOAT&)
{
  return TFALSE;
}

void ASteer::SetModelTilt(TFLOAT, TFLOAT, TBOOL) {}

void ASteer::SetLevel(TINT32, TINT32) {}

// Non-virtual helpers, some of them script functions

void ASteer::SetToCurrentFullDesiredSpeed()
{
  // With a factor of 0.5 and a maximum of 6 the desired speed becomes 3. Both calls are virtual,
  // so a steer can replace either half. A later SetSpeedFactor has no effect on the desired speed
  // until this runs again.
  SetDesiredSpeed(GetSpeedForFactor(m_fSpeedFactor));
}

TFLOAT ASteer::GetPositionX()
{
  // The three coordinate getters use the virtual reference, so scripts also see the position of
  // steers that store their own.
  return GetPositionRef().x;
}

TFLOAT ASteer::GetPositionY()
{
  return GetPositionRef().y;
}

TFLOAT ASteer::GetPositionZ()
{
  return GetPositionRef().z;
}

void ASteer::SetPositionXYZ(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
{
  // The result of SetPosition is dropped, so a script is not told when the steer refused the move.
  SetPosition(TVector4(a_fX, a_fY, a_fZ, 1.0f));
}

void ASteer::SetFacingFromPartsXYZ(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
{
  // The parts are passed on as given, neither flattened nor normalised as FaceTowards does.
  SetDirection(TVector4(a_fX, a_fY, a_fZ, 1.0f));
}
