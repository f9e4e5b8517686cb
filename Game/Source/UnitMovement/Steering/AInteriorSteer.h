// The steer of the characters that walk on an interior network. It owns a
// ground-plane kinematics object and a network agent: a command plans a path
// over the network, and each update drives the kinematics from waypoint to
// waypoint, re-plans while following or fleeing another unit, steps aside
// when a unit blocks the way, and keeps the unit inside the areas and on
// their floors.
//
//   pSteer->SetNetwork(pNetwork);
//   pSteer->Command_SeekGoal(TPString8("bed"));   // then OnUpdate each frame
#pragma once

#include "UnitMovement/PathfindingNetworks/AInteriorNetworkAgent.h"
#include "UnitMovement/Steering/ACommonSteer.h"

class ASteerKinematics2D;
class AInteriorNetwork;

class AInteriorSteer : public ACommonSteer
{
  TDECLARE_CLASS(AInteriorSteer, ACommonSteer)

public:
  enum Flag : Vorlen::TUINT32
  {
    // An outside driver moves the unit; no command logic runs.
    FLAG_DIRECT_CONTROL = 0x2,
    // Only the floor height is taken; the unit is not kept inside the areas.
    FLAG_IGNORE_INVALID_POSITION = 0x4,
    // The path leads onto the network; ends once the unit fits.
    FLAG_ENTERING_NETWORK = 0x8,
    FLAG_SEEKING_UNIT = 0x20,
    FLAG_AVOIDING_UNIT = 0x40,
    // Passed to the kinematics update as its flags 0x2 and 0x1.
    FLAG_KINEMATICS_0x2 = 0x80,
    FLAG_KINEMATICS_0x1 = 0x100,
    // Passed to the kinematics update as its flag 0x4.
    FLAG_NO_OBSTRUCTION_STOP = 0x200,
    // A speech dialog holds the unit where it stands.
    FLAG_SPEECH_DIALOG = 0x400,
  };

  enum Mode : Vorlen::TINT32
  {
    MODE_STILL = 1,
    MODE_MOVING = 2,
  };

  static constexpr Vorlen::TFLOAT UPDATE_INTERVAL = 0.01f;
  static constexpr Vorlen::TFLOAT AGENT_RADIUS = 0.5f;
  // The kinematics flag that makes the unit wait for blocking units.
  static constexpr Vorlen::TUINT32 KINEMATICS_WAIT_FOR_BLOCKING = 0x800;

  AInteriorSteer();
  // Leaves the network and gives the kinematics back to its pool.
  ~AInteriorSteer() override;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The base record, the network's name, the agent.
  void SaveState(AHackedQuickSave::Buffer* a_pBuffer) override;
  void LoadState(AHackedQuickSave::Buffer* a_pBuffer) override;
  Vorlen::TBOOL TakeOver(ASteer* a_pPrevious, Vorlen::TINT32 a_iLevel) override;
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  // Always true.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // The path holds no area and its search did not fail.
  Vorlen::TBOOL HasArrived() override;
  Vorlen::TBOOL Command_WanderPathfindingSpecific() override;
  Vorlen::TBOOL Command_SeekUnit(AUnit* a_pTarget, Vorlen::TFLOAT a_fDistance) override;
  void Command_CancelCurrentCommand() override;
  // Halts the unit. On its own the steer also ends its command and path (the
  // next update would otherwise take the next waypoint and walk on); under
  // direct control the path is kept for ResumeOwnMovement.
  Vorlen::TBOOL Stop() override;
  void SetSpeechDialogMode(Vorlen::TBOOL a_bOn) override;
  ASteerKinematics* GetKinematics() override;
  void SetDirectControl(Vorlen::TBOOL a_bOn) override;
  Vorlen::TBOOL IsDirectControl() override { return (m_uiFlags & FLAG_DIRECT_CONTROL) != 0; }
  void SetIgnoreInvalidPosition(Vorlen::TBOOL a_bOn) override { SetFlag(FLAG_IGNORE_INVALID_POSITION, a_bOn); }
  Vorlen::TBOOL GetIgnoreInvalidPosition() override { return (m_uiFlags & FLAG_IGNORE_INVALID_POSITION) != 0; }
  void ResumeOwnMovement() override;
  // True without a network, false outside every area, else whether the
  // agent fits at the point (walls only).
  Vorlen::TBOOL IsValidPosition(const Vorlen::TVector4& a_rPoint) override;
  // False while entering the network; otherwise cancels the command and
  // sets the desired speed (and, above 0.1, the desired facing).
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4& a_rVelocity) override;
  Vorlen::TBOOL Command_SnapToGoal(Vorlen::TPString8 a_strName) override;
  Vorlen::TBOOL PlaceAtGoal(AInteriorGoal* a_pGoal) override;
  // Leaves the current network and joins this one at a random position.
  Vorlen::TBOOL EnterNetwork(AInteriorNetwork* a_pNetwork, Vorlen::TBOOL a_bOpenOnly) override;
  AInteriorNetwork* GetNetwork() override { return m_pNetwork; }
  // After a jump: the path and the seek end, and the unit joins its network
  // again where it now stands (its area found anew).
  void Relocate() override;
  AInteriorArea* GetCurrentArea() override;
  // Wandering keeps to the area; it is looked up on the current network.
  Vorlen::TBOOL SetArea(const Vorlen::TPString8& a_rName) override;
  Vorlen::TINT32 GetRestrictedArea() const { return m_iRestrictedArea; }
  // Drops the command and the path; the kinematics keeps its speed.
  virtual void Command_CancelCurrentCommandNoStop();
  virtual Vorlen::TBOOL IsPathFailed();
  // Drops the current path and follows a new one from where the unit is.
  virtual void ResetPath();

  // Network connection and placement.
  Vorlen::TBOOL SetNetwork(AInteriorNetwork* a_pNetwork);
  // Off: the kinematics treat the unit as no obstruction (flag 0x200).
  void SetCollisionFlag(Vorlen::TBOOL a_bOn) { SetFlag(FLAG_NO_OBSTRUCTION_STOP, !a_bOn); }
  Vorlen::TBOOL SetSteerMode(Vorlen::TINT32 a_iMode);
  Vorlen::TINT32 GetSteerMode() const { return m_eMode; }
  using ASteer::SeekPoint;
  Vorlen::TBOOL SeekPoint(const Vorlen::TVector4& a_rPoint);
  Vorlen::TBOOL SeekPointInArea(const Vorlen::TVector4& a_rPoint, Vorlen::TINT32 a_iArea);
  Vorlen::TBOOL WarpToArea(Vorlen::TINT32 a_iArea);
  Vorlen::TBOOL SetCurrentArea(Vorlen::TINT32 a_iArea);
  Vorlen::TBOOL IsPathActive();
  Vorlen::TBOOL HasGoal(const Vorlen::TPString8& a_rName);
  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  AInteriorNetworkAgent& GetPathState() { return m_oAgent; }
  AUnit* GetTargetUnit() const;
  Vorlen::TFLOAT GetTargetDistance() const { return m_fTargetDistance; }
  Vorlen::TFLOAT GetUpdateTimer() const { return m_fUpdateTimer; }
  Vorlen::TFLOAT GetSideStepTimer() const { return m_fSideStepTimer; }

  // Script commands.
  Vorlen::TBOOL Command_SeekGoal(Vorlen::TPString8 a_strName);
  Vorlen::TBOOL Command_SeekGoalAndUseFacing(Vorlen::TPString8 a_strName);
  Vorlen::TBOOL Command_SeekTypedArea(Vorlen::TPString8 a_strName);
  Vorlen::TBOOL Command_SeekUnitPoint(AUnit* a_pUnit);
  // Refuses while a path is active; clears nothing.
  Vorlen::TBOOL Command_SeekPointXYZ(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fZ);
  Vorlen::TBOOL Command_AvoidUnit(AUnit* a_pUnit, Vorlen::TFLOAT a_fDistance, Vorlen::TBOOL a_bFallback);
  Vorlen::TBOOL IsNetworkValid();
  Vorlen::TBOOL Command_FaceGoalFacing(Vorlen::TPString8 a_strName);
  Vorlen::TBOOL Command_FaceGoal(Vorlen::TPString8 a_strName);
  Vorlen::TBOOL Command_RotateFacing(Vorlen::TFLOAT a_fDegrees);
  Vorlen::TBOOL Command_StateStill();
  Vorlen::TBOOL Command_EndStateStill();
  Vorlen::TBOOL Command_SeekPlayer();
  Vorlen::TBOOL Command_SnapConnectNamedNetwork(Vorlen::TPString8 a_strName, Vorlen::TBOOL a_bOpenOnly);
  Vorlen::TBOOL Command_DisconnectFromNetwork();
  Vorlen::TBOOL Command_IsConnectedToNetwork(Vorlen::TPString8 a_strName);
  Vorlen::TBOOL IsCloseToGoal(Vorlen::TPString8 a_strName, Vorlen::TFLOAT a_fDistance);
  Vorlen::TBOOL Command_PatrolUnitPoint(AUnit* a_pUnit, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fStep);
  Vorlen::TBOOL Command_PatrolUnitPointKeepDist(AUnit* a_pUnit, Vorlen::TFLOAT a_fStep);
  Vorlen::TBOOL Command_SeekUnitPointOver(AUnit* a_pUnit);
  Vorlen::TBOOL Command_SeekFarGoalUnit(Vorlen::TPString8 a_strName, AUnit* a_pUnit);
  Vorlen::TBOOL Command_SnapToNamedArea(Vorlen::TPString8 a_strName);
  void EnableKinematicsObstructionStop(Vorlen::TBOOL a_bEnable);
  void AttachToLocatorPS(Vorlen::TPString8 a_strName) { AttachToLocator(a_strName.GetString()); }
  void RemoveFromLocator();
  Vorlen::TBOOL WillGoalBeInFrustum(Vorlen::TPString8 a_strName);
  Vorlen::TBOOL WillLocatorBeInFrustum(Vorlen::TPString8 a_strName);

  // Reaches the point, or the nearest reachable place on the way to it from
  // the nearest area centre.
  Vorlen::TBOOL SeekPointOrNearby(const Vorlen::TVector4& a_rPoint);
  // One step of 2.0 towards the next point of a circle about the centre.
  Vorlen::TBOOL SeekAroundPoint(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fStep);
  void AttachToLocator(const char* a_szName);

  // The class-wide start stagger, for tests.
  static Vorlen::TFLOAT GetStartStagger() { return ms_fStartStagger; }
  static void SetStartStagger(Vorlen::TFLOAT a_fValue) { ms_fStartStagger = a_fValue; }

  static AFunctionTable ms_oFunctionTable;
  // The working path shared by every steer, used only inside one call.
  static AInteriorNetworkPath ms_oSharedPath;

protected:
  void SetFlag(Vorlen::TUINT32 a_uiFlag, Vorlen::TBOOL a_bOn)
  {
    if (a_bOn)
      m_uiFlags |= a_uiFlag;
    else
      m_uiFlags &= ~a_uiFlag;
  }

  void InitialiseKinematics();
  void SyncUnitTransform(Vorlen::TBOOL a_bClearFlagBits);
  void StartPathFollowing();
  Vorlen::TBOOL FollowPath(Vorlen::TFLOAT a_fTime);
  Vorlen::TBOOL ReplanSeekUnit();
  Vorlen::TBOOL ReplanAvoidUnit();
  void SideStep(Vorlen::TFLOAT a_fTime);
  void ClearCommand();
  void StopPathFollowing();
  void StepKinematics(Vorlen::TFLOAT a_fTime);
  void TrackNetworkPosition(Vorlen::TVector4& a_rPosition);
  void ResetAgentPath() { m_oAgent.m_oPath.Reset(); }
  // Tries a network seek when a network is there and no path is active.
  Vorlen::TBOOL TrySeekPoint(const Vorlen::TVector4& a_rPoint);
  // Seeks after the path is reset.
  Vorlen::TBOOL SeekAfterReset(const Vorlen::TVector4& a_rPoint);
  // The shared part of Command_SeekGoal and its kin.
  Vorlen::TBOOL BeginGoalCommand();
  Vorlen::TBOOL EndGoalCommand(Vorlen::TBOOL a_bFound);
  void EndTargetCommand(Vorlen::TUINT32 a_uiFlag);

  ASteerKinematics2D* m_pKinematics;
  Vorlen::TRef<AUnitProxy> m_oTargetUnit;
  Vorlen::TFLOAT m_fTargetDistance;
  AInteriorNetworkAgent m_oAgent;
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TFLOAT m_fReplanTimer;
  Vorlen::TBOOL m_bAvoidFallback;
  Vorlen::TFLOAT m_fUpdateTimer;
  Vorlen::TINT32 m_eMode;
  Vorlen::TFLOAT m_fSideStepTimer;
  // The area wandering keeps to (-1: none), on that network only.
  Vorlen::TINT32 m_iRestrictedArea = -1;
  AInteriorNetwork* m_pRestrictedNetwork = TNULL;

  static Vorlen::TFLOAT ms_fStartStagger;
};
