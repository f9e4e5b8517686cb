// The movement brain of a unit: every unit owns one steer, which answers
// where the unit is, where it faces and how fast it goes, takes movement
// commands and runs once per frame. Steers that move by themselves own a
// kinematics object, to which the base forwards its queries and motion
// requests; the others replace those operations with state of their own.
// Without a kinematics object the forwarders do nothing and answer false, 0
// or the zero vector. Steers are made in the steer pool, never one by one.
#pragma once

#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AUnit;
class ASteerTraits;
class ASteerKinematics;
class AAnimatableObject;

class ASteer : public Vorlen::TObject
{
  TDECLARE_CLASS(ASteer, Vorlen::TObject)

public:
  enum SpeedClass : Vorlen::TINT32
  {
    SPEED_IDLE = 0,
    SPEED_WALK = 1,
    SPEED_RUN = 2,
    SPEED_SPRINT = 3,
  };

  ASteer();
  ~ASteer() override;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }
  // One transition at most from the stored speed class; the new class.
  virtual Vorlen::TINT32 UpdateSpeedClass();
  // True when the steer chose the movement animation itself.
  virtual Vorlen::TBOOL UpdateMovementAnimation(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fSpeed);
  // Position, then facing: 32 bytes.
  virtual void SaveState(AHackedQuickSave::Buffer* a_pBuffer);
  // Reads them back through SetPosition and SetDirection.
  virtual void LoadState(AHackedQuickSave::Buffer* a_pBuffer);
  // Takes over the previous steer's unit and speed factor.
  virtual Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel);
  // Takes the unit and its traits; the base ignores position and direction.
  virtual Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                                   Vorlen::TINT32 a_iLevel);
  virtual Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime);

  // Commands and queries of scripts
  virtual Vorlen::TBOOL HasArrived();
  virtual Vorlen::TBOOL IsFacingDesired(Vorlen::TFLOAT a_fMinDot);
  virtual Vorlen::TBOOL IsCommandSuccess();
  virtual Vorlen::TBOOL IsCommandFailure();
  virtual Vorlen::TBOOL IsCommandFinished();
  virtual Vorlen::TBOOL Command_WanderPathfindingSpecific();
  virtual Vorlen::TBOOL Command_StandStill();
  virtual Vorlen::TBOOL ResumeMovement();
  virtual Vorlen::TBOOL Command_SeekUnit(AUnit* a_pTarget, Vorlen::TFLOAT a_fDistance);
  // Starts turning towards the direction; false.
  virtual Vorlen::TBOOL FaceDirection(const Vorlen::TVector4& a_rDirection);
  // Starts turning towards the target horizontally; FaceDirection's result.
  virtual Vorlen::TBOOL Command_FaceUnit(AUnit* a_pTarget);
  virtual void Command_CancelCurrentCommand();
  virtual Vorlen::TFLOAT GetHashRadius();

  // Placement, facing and speed
  virtual Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition);
  virtual Vorlen::TBOOL SetPositionVector3(const Vorlen::TVector3& a_rPosition);
  // Re-finds the steer's place after a jump; nothing here.
  virtual void Relocate() {}
  // The steer is on an interior network; false here.
  virtual Vorlen::TBOOL HasNetwork() { return TFALSE; }
  // Facing and desired facing at once.
  virtual void SetDirection(const Vorlen::TVector4& a_rDirection);
  // A random horizontal facing; true.
  virtual Vorlen::TBOOL SetRandomFacing();
  virtual void SetDesiredDirection(const Vorlen::TVector4& a_rDirection);
  virtual void SetSpeechDialogMode(Vorlen::TBOOL a_bOn);
  virtual AUnit* GetTargetedUnit();
  virtual void GetPosition(Vorlen::TVector4& a_rOut);
  virtual void GetPositionVector3(Vorlen::TVector3& a_rOut);
  virtual const Vorlen::TVector4& GetPositionRef();
  virtual void GetFacing(Vorlen::TVector4& a_rOut);
  virtual void GetFacingVector3(Vorlen::TVector3& a_rOut);
  virtual const Vorlen::TVector4& GetFacingRef();
  // The velocity with w = 1.
  virtual void GetVelocityPoint(Vorlen::TVector4& a_rOut);
  virtual Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut);
  virtual Vorlen::TFLOAT GetSpeed();
  virtual Vorlen::TFLOAT GetDesiredSpeed();
  // Speed over the traits' MaxSpeed (0 when that is not positive).
  virtual Vorlen::TFLOAT GetSpeedRatio();
  virtual Vorlen::TFLOAT GetAestheticSpeedRatio();
  virtual Vorlen::TFLOAT GetAestheticSpeed();
  virtual Vorlen::TFLOAT GetTurnRate();
  // The factor times the traits' MaxSpeed.
  virtual Vorlen::TFLOAT GetSpeedForFactor(Vorlen::TFLOAT a_fFactor);
  virtual Vorlen::TFLOAT GetGroundHeight();
  virtual Vorlen::TVector4& GetGroundPosition(Vorlen::TVector4& a_rOut);
  virtual Vorlen::TVector4& PredictPosition(Vorlen::TFLOAT a_fSeconds, Vorlen::TVector4& a_rOut);
  // Faces the point horizontally at once; false (no change) when it lies
  // within about 0.0316 horizontally.
  virtual Vorlen::TBOOL FaceTowards(const Vorlen::TVector4& a_rPoint);
  // FaceTowards the current camera's position; false without a camera.
  virtual Vorlen::TBOOL FaceCamera();
  // Speed and desired speed at once.
  virtual void SetSpeed(Vorlen::TFLOAT a_fSpeed);
  virtual void SetDesiredSpeed(Vorlen::TFLOAT a_fSpeed);
  virtual void SetVelocity(const Vorlen::TVector4& a_rVelocity);
  virtual ASteerKinematics* GetKinematics();

  // Direct control and seeking
  // Leaving an interaction ends direct control.
  virtual void OnInteractionChanged(Vorlen::TBOOL a_bInteracting);
  virtual void SetDirectControl(Vorlen::TBOOL a_bOn);
  virtual Vorlen::TBOOL IsDirectControl();
  virtual void SetIgnoreInvalidPosition(Vorlen::TBOOL a_bOn);
  virtual Vorlen::TBOOL CanBeInterrupted();
  virtual Vorlen::TBOOL GetIgnoreInvalidPosition();
  virtual void ResumeOwnMovement();
  virtual Vorlen::TBOOL IsValidPosition(const Vorlen::TVector4& a_rPoint);
  virtual Vorlen::TBOOL Stop();
  virtual Vorlen::TBOOL StopAt(const Vorlen::TVector3& a_rPosition);
  virtual Vorlen::TBOOL StopFacing(const Vorlen::TVector3& a_rDirection);
  // Seeks the point at full desired speed; false (no change) for a point the
  // steer rejects while invalid positions are not ignored.
  virtual Vorlen::TBOOL SeekPoint(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fToleranceSq);
  virtual Vorlen::TBOOL SeekPointFacing(const Vorlen::TVector4& a_rPoint, const Vorlen::TVector4& a_rFinalFacing);
  virtual Vorlen::TBOOL TurnTo(const Vorlen::TVector3& a_rDirection);
  virtual Vorlen::TBOOL IsSeeking();
  virtual Vorlen::TBOOL IsFacingDesiredClosely();
  // The goal of the current seek; false when not seeking.
  virtual Vorlen::TBOOL GetSeekGoal(Vorlen::TVector3& a_rOut);
  virtual Vorlen::TFLOAT GetRadius();
  virtual Vorlen::TBOOL GetModelTilt(Vorlen::TFLOAT& a_rfTiltA, Vorlen::TFLOAT& a_rfTiltB);
  virtual void SetModelTilt(Vorlen::TFLOAT a_fTiltA, Vorlen::TFLOAT a_fTiltB, Vorlen::TBOOL a_bSnap);
  // The unit's level moved from the old to the new one: both are clamped to
  // the steer's highest level (0 for every steer), so nothing switches.
  virtual void SetLevel(Vorlen::TINT32 a_iOldLevel, Vorlen::TINT32 a_iNewLevel);
  // The radius of the type's collision data, else the steer's radius.
  virtual Vorlen::TFLOAT GetCollisionRadius();
  // Steers with movement states switch to the state (the carry code asks
  // for 6); the others refuse: false.
  virtual Vorlen::TBOOL SetThrowState(Vorlen::TINT32) { return TFALSE; }
  // A movement state asked for by a game: steers with movement states
  // switch to it as their own rules allow; the others refuse: false.
  virtual Vorlen::TBOOL RequestState(Vorlen::TINT32) { return TFALSE; }

  // A held steer keeps its unit standing where it is: released, the unit
  // starts again from rest.
  void SetHold(Vorlen::TBOOL a_bHold) { m_bHold = a_bHold; }
  Vorlen::TBOOL IsHeld() const { return m_bHold; }
  // Keeps the unit's walks inside the named area of its network; false
  // (nothing kept) for a steer without a network or an unknown area.
  virtual Vorlen::TBOOL SetArea(const Vorlen::TPString8&) { return TFALSE; }

  // The unit the steer belongs to; null before Initialise or TakeOver and
  // once the unit is gone.
  AUnit* GetUnit() const;
  const ASteerTraits* GetTraits() const { return m_pTraits; }
  void SetSpeedFactor(Vorlen::TFLOAT a_fFactor) { m_fSpeedFactor = a_fFactor; }
  Vorlen::TFLOAT GetSpeedFactor() const { return m_fSpeedFactor; }
  Vorlen::TINT32 GetSpeedClass() const { return m_iSpeedClass; }
  // Desired speed = the speed factor's share of MaxSpeed.
  void SetToCurrentFullDesiredSpeed();
  Vorlen::TFLOAT GetPositionX();
  Vorlen::TFLOAT GetPositionY();
  Vorlen::TFLOAT GetPositionZ();
  void SetPositionXYZ(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fZ);
  void SetFacingFromPartsXYZ(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fZ);

  // The steer of a unit context; null for any other.
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);

  static AFunctionTable ms_oFunctionTable;

protected:
  Vorlen::TRef<AUnitProxy> m_oUnit;
  Vorlen::TFLOAT m_fSpeedFactor;
  ASteerTraits* m_pTraits;
  Vorlen::TINT32 m_iSpeedClass;
  Vorlen::TBOOL m_bHold = TFALSE;
};
