// The steer of the player's unit. The control components feed it a desired
// velocity; it moves a three-dimensional kinematics object and runs a small
// machine of movement states (walking, standing still, jumping, falling,
// climbing a ladder, throwing). Each movement step resolves the move against
// the world's collision in two passes (the move, then gravity), checks for
// falling into water and keeps the unit's interior-network agent in step.
// It also picks the carry animation sets, drives the model tilt, lends a
// ladder climb its animation speed and places the unit at network goals,
// waiting for the goal's terrain section to be loaded.
//
// The Y axis points down: a smaller Y is higher.
#pragma once

#include "Math/TVector4.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkAgent.h"
#include "UnitMovement/Steering/ACommonSteer.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class ACollisionObject;
class AFade;
class AObjectTraits;
class ASteerKinematics3D;
class AUnit;
class AVorlenAnimationInterface;

class APlayerSteer : public ACommonSteer
{
  TDECLARE_CLASS(APlayerSteer, ACommonSteer)

public:
  enum State : Vorlen::TINT32
  {
    // Held only while a jump restarts.
    STATE_RESTART = 0,
    STATE_WALKING = 1,
    STATE_STILL = 2,
    STATE_JUMPING = 3,
    STATE_FALLING = 4,
    STATE_CLIMBING = 5,
    STATE_THROW = 6,
    STATE_NUMOF
  };

  // The control modes the screens set: normal control, or normal control
  // with the unit's movement stopped (it still turns, as a talk turns it).
  enum Mode : Vorlen::TINT32
  {
    MODE_NORMAL = 1,
    MODE_MOVEMENT_STOPPED = 2,
  };

  enum JumpState : Vorlen::TINT32
  {
    JUMPSTATE_NONE = 0,
    JUMPSTATE_END = 1,
    JUMPSTATE_FALL = 2,
    JUMPSTATE_START = 3,
    JUMPSTATE_UP = 4,
    JUMPSTATE_APEX = 5,
    JUMPSTATE_DOWN = 6,
    JUMPSTATE_DOWN_END = 7,
    JUMPSTATE_NUMOF
  };

  enum ClimbState : Vorlen::TINT32
  {
    CLIMBSTATE_NONE = 0,
    CLIMBSTATE_SEEK = 1,
    CLIMBSTATE_ATTACH = 2,
    CLIMBSTATE_MOVE = 3,
    CLIMBSTATE_UP = 4,
    CLIMBSTATE_DOWN = 5,
    CLIMBSTATE_OFFLOAD_UP = 6,
    CLIMBSTATE_OFFLOAD_DOWN = 7,
    CLIMBSTATE_FALL = 8,
    CLIMBSTATE_NUMOF
  };

  // Unit actions the steer hears from animation breakpoints.
  enum UnitAction : Vorlen::TINT32
  {
    ACTION_RELEASE = 1,
    ACTION_RUNG = 3,
    ACTION_GETOFF_REVERSED = 4,
    ACTION_GETOFF_END = 5,
  };

  // The names of the states, jump phases and climb phases.
  static const char* const ms_apszStateNames[STATE_NUMOF];
  static const char* const ms_apszJumpStateNames[JUMPSTATE_NUMOF];
  static const char* const ms_apszClimbStateNames[CLIMBSTATE_NUMOF];

  // Every update that reaches the movement step runs it with all the time
  // gathered since the last one.
  static Vorlen::TFLOAT ms_fMinStepInterval;

  // Sound cues.
  static constexpr Vorlen::TINT32 CUE_THROW = 233;
  static constexpr Vorlen::TINT32 CUE_BUSH_HIT = 272;
  static constexpr Vorlen::TINT32 CUE_WATER_CRY = 637;
  static constexpr Vorlen::TINT32 CUE_WATER_CRY_OTHER = 678;
  // The terrain's water surface type.
  static constexpr Vorlen::TINT32 SURFACE_WATER = 17;
  // Collision probes of the steer.
  static constexpr Vorlen::TUINT32 COLLISION_MASK = 0x30000;
  static constexpr Vorlen::TUINT32 SWEEP_FLAGS = 4;
  static constexpr Vorlen::TUINT32 OWN_OBJECT_FLAGS = 0x86;
  static constexpr Vorlen::TUINT32 BUSH_FLAG = 0x100;
  static constexpr Vorlen::TINT32 MAX_SLIDE_PASSES = 15;
  static constexpr Vorlen::TFLOAT MAX_RESOLVE_TRAVEL = 10.0f;
  // Ladders: rung spacing, the climb cycle of two rungs and the part of the
  // ladder left to the get-off.
  static constexpr Vorlen::TFLOAT RUNG_SPACING = 0.467f;
  static constexpr Vorlen::TFLOAT CLIMB_CYCLE = 0.934f;
  static constexpr Vorlen::TFLOAT CLIMB_CYCLE_FACTOR = 1.0706638f;
  static constexpr Vorlen::TFLOAT GETOFF_FACTOR = 0.92336106f;
  static constexpr Vorlen::TFLOAT GETOFF_LENGTH = 1.167f;

  APlayerSteer();
  // Leaves the network, gives the kinematics back, removes the unit's
  // obstruction and drops every listener.
  ~APlayerSteer() override;

  // ASteer and ACommonSteer
  Vorlen::TINT32 UpdateSpeedClass() override;
  Vorlen::TBOOL UpdateMovementAnimation(AAnimatableObject* a_pObject, Vorlen::TFLOAT a_fSpeed) override;
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // Always true.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL Command_StandStill() override { return SetMoveState(STATE_STILL); }
  Vorlen::TBOOL ResumeMovement() override { return EndMoveState(m_eState); }
  // The unit turns gradually.
  void SetDesiredDirection(const Vorlen::TVector4& a_rDirection) override;
  void SetSpeechDialogMode(Vorlen::TBOOL a_bOn) override { m_bSpeechDialogMode = a_bOn; }
  void SetDesiredSpeed(Vorlen::TFLOAT a_fSpeed) override { ACommonSteer::SetDesiredSpeed(a_fSpeed); }
  ASteerKinematics* GetKinematics() override;
  void SetDirectControl(Vorlen::TBOOL a_bOn) override;
  // False while one of the animations that must not be cut plays.
  Vorlen::TBOOL CanBeInterrupted() override;
  Vorlen::TBOOL GetModelTilt(Vorlen::TFLOAT& a_rfTiltA, Vorlen::TFLOAT& a_rfTiltB) override;
  // Walking: the target tilt; climbing: upright; otherwise nothing.
  void SetModelTilt(Vorlen::TFLOAT a_fTiltA, Vorlen::TFLOAT a_fTiltB, Vorlen::TBOOL a_bSnap) override;
  // False (dropped) while the unit still turns to a direction of
  // FaceDirectionFirst.
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4& a_rVelocity) override;
  Vorlen::TBOOL TurnToDirection(const Vorlen::TVector4& a_rDirection) override;
  // A deferred warp: waits for the goal's terrain section. Always true.
  Vorlen::TBOOL PlaceAtGoal(AInteriorGoal* a_pGoal) override;
  // The steer's network, else the network manager's current one.
  AInteriorNetwork* GetNetwork() override;
  AInteriorArea* GetCurrentArea() override { return FindArea(GetNetwork()); }
  AInteriorArea* FindArea(AInteriorNetwork* a_pNetwork) override;

  // Added
  // False for a refused change; the state stays.
  virtual Vorlen::TBOOL SetMoveState(Vorlen::TINT32 a_eState);
  Vorlen::TBOOL RequestState(Vorlen::TINT32 a_iState) override { return SetMoveState(a_iState); }
  // False unless the state is the current one.
  virtual Vorlen::TBOOL EndMoveState(Vorlen::TINT32 a_eState);
  // With face: turns to the goal's facing and answers true; else false.
  virtual Vorlen::TBOOL WarpToGoal(AInteriorGoal* a_pGoal, Vorlen::TBOOL a_bFace, Vorlen::TBOOL a_bWait);
  virtual Vorlen::TBOOL WarpToGoalNamed(Vorlen::TPString8 a_strName, Vorlen::TBOOL a_bFace, Vorlen::TBOOL a_bWait);
  // The higher ground under the unit's two feet (0 where a ray misses).
  virtual Vorlen::TFLOAT GetGroundHeightAt(const Vorlen::TVector4& a_rPosition);
  virtual void Hook107(Vorlen::TINT32) {}
  virtual Vorlen::TFLOAT Hook108() { return 0.0f; }
  virtual void SetDesiredDirectionXYZ(const Vorlen::TFLOAT a_afXYZ[3]);

  Vorlen::TINT32 GetState() const { return m_eState; }
  // Mode 2 stops the unit at once and keeps its movement input from moving
  // it (the input still turns it); mode 1 gives the input back. Other
  // values are ignored.
  void SetMode(Vorlen::TINT32 a_iMode);
  Vorlen::TINT32 GetMode() const { return m_eMode; }
  Vorlen::TINT32 GetJumpState() const { return m_eJumpState; }
  Vorlen::TINT32 GetClimbState() const { return m_eClimbState; }
  Vorlen::TBOOL IsInWater() const { return m_bInWater; }
  // A unit placed by hand starts its next water test from there.
  void SetLastSafePosition(const Vorlen::TVector4& a_rPosition) { m_vLastPosition = a_rPosition; }
  Vorlen::TBOOL IsGrounded() const { return m_bGrounded; }
  void SetUseDefaultAnimationSet(Vorlen::TBOOL a_bOn) { m_bUseDefaultAnimationSet = a_bOn; }
  // Off: the steer leaves the unit's animations to its owner (a game that
  // plays its own).
  void SetAnimationControl(Vorlen::TBOOL a_bOn) { m_bAnimationControl = a_bOn; }
  Vorlen::TBOOL HasAnimationControl() const { return m_bAnimationControl; }
  // Starts a turn to the direction; movement input waits until the unit
  // faces it. True.
  Vorlen::TBOOL FaceDirectionFirst(const Vorlen::TVector4& a_rDirection);
  Vorlen::TBOOL IsWarpingToGoalNamed(const Vorlen::TPString8& a_rName) const;
  // Mode bit 0x200 of the kinematics.
  void SetSlideAlongWalls(Vorlen::TBOOL a_bOn);
  ASteerKinematics3D* GetKinematics3D() const { return m_pKinematics; }
  AInteriorNetworkAgent& GetAgent() { return m_oAgent; }
  AInteriorGoal* GetPendingGoal() const { return m_pPendingGoal; }
  const Vorlen::TVector4& GetLastSteerDirection() const { return m_vLastSteerDirection; }
  const Vorlen::TVector4& GetLadderBase() const { return m_vLadderBase; }
  const Vorlen::TVector4& GetLadderTop() const { return m_vLadderTop; }
  const Vorlen::TVector4& GetLadderExit() const { return m_vLadderExit; }
  Vorlen::TFLOAT GetLastClimbSpeed() const { return m_fLastClimbSpeed; }
  Vorlen::TBOOL IsAtRung() const { return m_bAtRung; }
  Vorlen::TFLOAT GetWaterTime() const { return m_fWaterTime; }
  AFade* GetFade() const { return m_pFade; }
  Vorlen::TBOOL IsActionNodeLinked() const { return m_oActionNode.IsLinked(); }
  Vorlen::TBOOL IsClimbListenerConnected() const { return m_oClimbListener.IsLinked(); }
  Vorlen::TBOOL IsFadeListenerConnected() const { return m_oFadeListener.IsLinked(); }
  Vorlen::TUINT32 GetCollisionMask() const { return m_uiCollisionMask; }

  // Collision and grounding
  Vorlen::TBOOL ResolveMove(Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TVector4& a_rFrom, Vorlen::TBOOL a_bLimitSlopeSlide,
                            Vorlen::TBOOL a_bUpdateGrounding, Vorlen::TBOOL a_bAllowStepUp);
  // True when the path was clear.
  Vorlen::TBOOL SweepMove(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfLength,
                          Vorlen::TVector4& a_rOutPosition, Vorlen::TVector4& a_rOutNormal, Vorlen::TBOOL a_bLimitSlopeSlide,
                          ACollisionObject*& a_rpOutObject);
  // A sphere swept and slid along what it meets, at most 15 passes of a
  // sphere and a second one 1.8 radii above it; true when it met something
  // (or started inside the terrain facing the move).
  static Vorlen::TBOOL CollideAndSlide(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, ACollisionObject* a_pIgnored,
                                       const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfLength, Vorlen::TFLOAT a_fSweepParameter,
                                       Vorlen::TFLOAT a_fFriction, Vorlen::TVector4& a_rOutPosition, Vorlen::TVector4& a_rOutNormal,
                                       ACollisionObject*& a_rpOutObject, Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT32 a_uiMask,
                                       Vorlen::TBOOL a_bLimitSlopeSlide, Vorlen::TFLOAT a_fLowerLimit, Vorlen::TFLOAT a_fUpperLimit);
  void UpdateGrounding(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, const Vorlen::TVector4& a_rNormal, Vorlen::TBOOL a_bCollided,
                       Vorlen::TFLOAT a_fDeltaTime);
  void TryStepUp(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bLimitSlopeSlide);
  void SnapToGround();
  void AvoidObstaclesWithDetector();
  Vorlen::TVector4 GetDetectorProbePoint();
  void SyncNetworkAgent(Vorlen::TFLOAT a_fDeltaTime);

  // Ladders
  // Always false.
  Vorlen::TBOOL UpdateClimb(Vorlen::TFLOAT a_fDeltaTime);

  // Water
  void UpdateWaterEntry(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateWaterRespawn();
  void AttachMilkDrip();
  Vorlen::TBOOL OnFadeFinished();

  // The unit action of an animation breakpoint, for this steer's unit.
  void OnUnitAction(Vorlen::TINT32 a_iAction);

  // What all player steers share: where any of them last stood on ground,
  // and how many out-of-world recoveries followed. One record for the whole
  // program; a recovery run belongs to the steer that started it.
  struct GroundRecord
  {
    Vorlen::TVector4 m_vLastGroundPosition;
    Vorlen::TINT32 m_iOutOfWorldCount;
    const APlayerSteer* m_pRecoveringSteer;
  };
  static GroundRecord& GetGroundRecord();
  // Back to the start of a run (zero point, no recovery).
  static void ResetGroundRecord();
  // The debug ground time.
  static Vorlen::TFLOAT GetDebugGroundTime();

protected:
  static void OnUnitActionCallback(void* a_pSteer, AAnimationBreakpointUnitAction::Event* a_pEvent);
  static Vorlen::TBOOL OnAnimationUpdateEndCallback(void* a_pSteer, void* a_pCaller, void* a_pData);
  static Vorlen::TBOOL OnFadeFinishedCallback(void* a_pSteer, void* a_pCaller, void* a_pData);

  void SetUpAfterInitialise();
  void LookUpEffects();
  // The traits of the unit held at the hand locator, or null.
  AObjectTraits* GetCarriedObjectTraits();
  AUnit* GetCarriedUnit();
  AAnimatableObject* GetAnimatableObject() const;
  void DampVerticalSpeed();
  void MoveKinematics(Vorlen::TFLOAT a_fDeltaTime);
  // The step of the current move state; false ends the update's movement.
  Vorlen::TBOOL StepMoveState(Vorlen::TFLOAT a_fDeltaTime);
  void StepJumping(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL StartJumpFall();
  void UpdateLanding();
  Vorlen::TBOOL StepThrow(Vorlen::TFLOAT a_fDeltaTime);
  void ReleaseThrownObject();
  Vorlen::TBOOL SetClimbState();
  void UpdateClimbAnimationSpeed(AVorlenAnimationInterface& a_rInterface, Vorlen::TFLOAT a_fSpeed);
  // The goal's place; its floor height, or the height given when the goal
  // does not know it.
  static Vorlen::TVector4 GetGoalPosition(AInteriorGoal* a_pGoal, Vorlen::TFLOAT a_fUnknownHeight);
  Vorlen::TBOOL UpdatePendingGoal();
  void FinishGoalWarp();
  void PointCameraAtUnit();
  void RecoverFromOutOfWorld(const Vorlen::TVector4& a_rTo);
  void LinkActionNode();
  void ConnectClimbListener();
  void ClearLadderYawLimits();

  ASteerKinematics3D* m_pKinematics;
  AInteriorNetworkAgent m_oAgent;
  Vorlen::TFLOAT m_fLastClimbSpeed;
  Vorlen::TFLOAT m_fGetOffStartDistance;
  Vorlen::TFLOAT m_fStepTime;
  Vorlen::TINT32 m_eState;
  Vorlen::TINT32 m_eJumpState;
  Vorlen::TINT32 m_eClimbState;
  Vorlen::TVector4 m_vLadderBase;
  Vorlen::TVector4 m_vLadderTop;
  Vorlen::TVector4 m_vLadderExit;
  Vorlen::TVector4 m_vLastSteerDirection;
  AUnitActionReceiver::Node m_oActionNode;
  Vorlen::TBOOL m_bAtRung;
  Vorlen::TBOOL m_bGrounded;
  Vorlen::TVector4 m_vThrowHandPosition;
  Vorlen::TFLOAT m_fThrowHandTime;
  Vorlen::TBOOL m_bSteppedUp;
  Vorlen::TBOOL m_bSpeechDialogMode;
  Vorlen::TBOOL m_bWaitForFacing;
  Vorlen::TINT32 m_eMode;
  Vorlen::TBOOL m_bUseDefaultAnimationSet;
  Vorlen::TBOOL m_bAnimationControl = TTRUE;
  Vorlen::TGenericListener m_oClimbListener;
  AInteriorGoal* m_pPendingGoal;
  Vorlen::TVector4 m_vLastPosition;
  Vorlen::TBOOL m_bInWater;
  Vorlen::TFLOAT m_fWaterTime;
  Vorlen::TUINT32 m_uiCollisionMask;
  AFade* m_pFade;
  Vorlen::TINT32 m_iWaterSplashAEffect;
  Vorlen::TINT32 m_iWaterSplashBEffect;
  Vorlen::TINT32 m_iWaterRippleEffect;
  Vorlen::TINT32 m_iMilkDripEffect;
  Vorlen::TINT32 m_iBushHitEffect;
  Vorlen::TINT32 m_iBushHitCue;
  Vorlen::TGenericListener m_oFadeListener;
  // This steer holds the unit among the kinematics obstructions.
  Vorlen::TBOOL m_bHoldsObstruction;
};
