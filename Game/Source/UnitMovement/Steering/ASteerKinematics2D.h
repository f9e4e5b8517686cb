// Motion on the ground plane: the facing turns towards a desired facing
// with limited angular acceleration, the speed approaches a desired speed,
// and the unit moves along its facing in sub-steps of at most 1/30 s. It
// follows straight segments, arrives exactly at a goal point with a goal
// facing, steers around other units, pushes itself out of overlapping
// obstructions, waits while another unit blocks its way and walks back to
// where it stood after being bumped. Only X and Z change here: the owner
// places the unit's height (SetPosition, ApplyExternalMove).
#pragma once

#include "UnitMovement/Steering/ASteerKinematics.h"

class ASteerKinematics2D : public ASteerKinematics
{
  TDECLARE_CLASS(ASteerKinematics2D, ASteerKinematics)

public:
  // Mode bits of this class, above the shared ones.
  enum Flag : Vorlen::TUINT32
  {
    FLAG_NO_REST_RETURN = 0x80,
    // Standing still for the wait timer.
    FLAG_BLOCKED = 0x100,
    // Waiting for the way to clear.
    FLAG_WAITING = 0x200,
    // No new blocked wait may start.
    FLAG_WAIT_COOLDOWN = 0x400,
    // Look ahead for a blocked way while following a segment; shortens the
    // second wait.
    FLAG_LOOK_AHEAD = 0x800,
  };

  static constexpr Vorlen::TFLOAT ARRIVAL_DISTANCE_SQ = 1e-4f;
  static constexpr Vorlen::TFLOAT GOAL_APPROACH_SPEED = 1.0f;
  static constexpr Vorlen::TFLOAT BLOCKED_RANGE_SQ = 6.25f;
  static constexpr Vorlen::TFLOAT AVOIDANCE_RANGE_SQ = 49.0f;
  static constexpr Vorlen::TFLOAT AVOIDANCE_NEUTRAL_SQ = 25.0f;
  static constexpr Vorlen::TFLOAT RECHECK_PERIOD = 0.3f;
  static constexpr Vorlen::TFLOAT SHORT_WAIT = 3.0f;
  static constexpr Vorlen::TFLOAT LONG_WAIT = 5.0f;
  static constexpr Vorlen::TFLOAT REST_RETURN_SPEED = 2.0f;

  ASteerKinematics2D();
  ~ASteerKinematics2D() override = default;

  Vorlen::TBOOL Initialise(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, ASteerTraits* a_pTraits,
                           Vorlen::TFLOAT a_fSpeed) override;
  // Takes the motion of the source steer's kinematics (all of it from
  // another ground-plane object), or of the steer itself without one.
  Vorlen::TBOOL InitialiseFromSteer(ASteer* a_pSourceSteer) override;
  Vorlen::TFLOAT GetAestheticSpeedRatio() override;
  Vorlen::TFLOAT GetAestheticSpeed() override { return m_fAestheticSpeed; }
  void BlendAestheticSpeed(Vorlen::TFLOAT a_fSpeed) override;
  const Vorlen::TVector4& GetPosition() override { return m_vPosition; }
  Vorlen::TVector4& GetMoveVelocity(Vorlen::TVector4& a_rOut) override { return GetVelocity(a_rOut); }
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  const Vorlen::TVector4& GetFacing() override { return m_vFacing; }
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed; }
  Vorlen::TFLOAT GetDesiredSpeed() override { return m_fDesiredSpeed; }
  const Vorlen::TVector4& GetGoalPosition() override { return m_vGoalPosition; }
  // Over X and Z only.
  Vorlen::TBOOL IsFacingDesired(Vorlen::TFLOAT a_fThreshold) override;
  void SetDesiredFacing(const Vorlen::TVector4& a_rDirection) override { m_vDesiredFacing = a_rDirection; }
  const Vorlen::TVector4& GetDesiredFacing() override { return m_vDesiredFacing; }
  Vorlen::TFLOAT GetGroundHeight() override { return m_fGroundHeight; }
  Vorlen::TVector4& PredictPosition(Vorlen::TFLOAT a_fSeconds, Vorlen::TVector4& a_rOut) override;
  Vorlen::TVector2* GetAvoidancePush() override { return &m_vAvoidancePush; }
  Vorlen::TFLOAT GetAvoidanceScale() override { return m_fAvoidanceScale; }
  void ClearSpeed() override { m_fSpeed = 0.0f; }
  void Update(Vorlen::TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore, Vorlen::TINT32 a_iIgnoreCount,
              Vorlen::TINT32 a_iUpdateFlags) override;
  // Turns for one sub-step of the time left over, without moving.
  void UpdateTurn(Vorlen::TFLOAT a_fDeltaTime) override;
  // The owner moved the unit: the height is eased when it changed by 0.5 or
  // less, and the aesthetic speed follows the distance moved.
  void ApplyExternalMove(Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo) override;
  Vorlen::TBOOL HeadTowards(const Vorlen::TVector4& a_rTarget) override;
  Vorlen::TBOOL HeadTowardsWithin(const Vorlen::TVector4& a_rTarget, void* a_pIgnored, Vorlen::TFLOAT a_fArriveDistSq,
                                  Vorlen::TFLOAT a_fMinTurnDistSq) override;
  // Also records the ground height.
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  void SetFacing(const Vorlen::TVector4& a_rDirection) override;
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override;
  void SetDesiredSpeed(Vorlen::TFLOAT a_fSpeed) override { m_fDesiredSpeed = a_fSpeed; }
  void SetDesiredHeading(const Vorlen::TVector4& a_rDirection) override { m_vDesiredFacing = a_rDirection; }
  void SetUserFlag(Vorlen::TBOOL a_bOn) override { SetMode(MODE_USER, a_bOn); }
  void SetFrozen(Vorlen::TBOOL a_bOn) override { SetMode(MODE_FROZEN, a_bOn); }
  // False, nothing changed, for ends within 0.001 of each other horizontally.
  Vorlen::TBOOL SeekSegment(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo) override;
  Vorlen::TBOOL SeekPoint(const Vorlen::TVector4& a_rTo) override;
  // Arrives exactly at the point with the facing, whatever SeekPoint answered.
  Vorlen::TBOOL SeekPointFacing(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TFLOAT a_fIgnored) override;
  void StopSeeking() override { m_uiFlags &= ~Vorlen::TUINT32(MODE_SEGMENT | MODE_ARRIVE); }
  Vorlen::TBOOL IsSeeking() override { return (m_uiFlags & (MODE_SEGMENT | MODE_ARRIVE)) != 0; }
  Vorlen::TBOOL WasPushed() override { return (m_uiFlags & MODE_PUSHED) != 0; }
  void SetArrivalToleranceSq(Vorlen::TFLOAT a_fToleranceSq) override { m_fArrivalToleranceSq = a_fToleranceSq; }
  void ResetArrivalToleranceSq() override;
  void SetSpacingScale(Vorlen::TFLOAT a_fScale) override { m_fSpacingScale = a_fScale; }
  void SetSlowOnApproach(Vorlen::TBOOL a_bOn) override { SetMode(MODE_SLOW_ON_APPROACH, a_bOn); }

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  // Where the unit stands and faces now becomes where it returns to.
  void RememberRestSpot();
  Vorlen::TBOOL IsWaitingForObstruction() const { return (m_uiFlags & (FLAG_BLOCKED | FLAG_WAITING | FLAG_WAIT_COOLDOWN)) != 0; }
  void CancelObstructionWait();
  // False also forgets a return in progress.
  void SetReturnToRestSpot(Vorlen::TBOOL a_bEnable);

  Vorlen::TFLOAT GetArrivalToleranceSq() const { return m_fArrivalToleranceSq; }
  Vorlen::TFLOAT GetSpacingScale() const { return m_fSpacingScale; }
  Vorlen::TFLOAT GetWaitTimer() const { return m_fWaitTimer; }
  Vorlen::TFLOAT GetUnsimulatedTime() const { return m_fUnsimulatedTime; }
  const Vorlen::TVector4& GetRestSpot() const { return m_vRestSpot; }
  const Vorlen::TVector4& GetRestFacing() const { return m_vRestFacing; }
  Vorlen::TBOOL IsReturningToRestSpot() const { return m_bReturning; }

private:
  void SetMode(Vorlen::TUINT32 a_uiBits, Vorlen::TBOOL a_bOn)
  {
    if (a_bOn)
      m_uiFlags |= a_uiBits;
    else
      m_uiFlags &= ~a_uiBits;
  }

  // The blocked, waiting and cool-down states; true when the unit stands
  // still this frame.
  Vorlen::TBOOL UpdateWaiting(Vorlen::TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore,
                              Vorlen::TINT32 a_iIgnoreCount);
  // Turns the facing for one sub-step; the factor of the desired speed.
  Vorlen::TFLOAT UpdateTurning(Vorlen::TFLOAT a_fStep);
  void UpdateSegmentFollowing(Vorlen::TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore,
                              Vorlen::TINT32 a_iIgnoreCount, Vorlen::TINT32 a_iUpdateFlags);
  // False (and 0x4 cleared) once the segment's end is reached or passed.
  Vorlen::TBOOL ComputeSegmentSteering(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT& a_rfLateral, Vorlen::TVector4& a_rHeading);
  void AvoidObstructions(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TVector4& a_rHeading, AKinematicsObstructionListSet* a_pLists,
                         AKinematicsObstruction** a_ppIgnore, Vorlen::TINT32 a_iIgnoreCount);
  Vorlen::TBOOL IsBlockedAhead(Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TVector4& a_rDirection, AKinematicsObstructionListSet* a_pLists,
                               AKinematicsObstruction** a_ppIgnore, Vorlen::TINT32 a_iIgnoreCount);
  void ResolveObstructions(Vorlen::TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore,
                           Vorlen::TINT32 a_iIgnoreCount);
  Vorlen::TBOOL ResolveUnitObstruction(Vorlen::TFLOAT a_fDeltaTime, AKinematicsObstruction* a_pObstruction);
  Vorlen::TBOOL ResolveShapeObstruction(Vorlen::TFLOAT a_fDeltaTime, AKinematicsObstruction* a_pObstruction);

  Vorlen::TVector4 m_vPosition;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TFLOAT m_fSpeed;
  Vorlen::TFLOAT m_fAestheticSpeed;
  Vorlen::TFLOAT m_fDesiredSpeed;
  Vorlen::TVector4 m_vDesiredFacing;
  Vorlen::TFLOAT m_fUnsimulatedTime;
  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TVector4 m_vGoalPosition;
  Vorlen::TVector4 m_vSegmentStart;
  Vorlen::TVector4 m_vSegmentDirection;
  Vorlen::TVector4 m_vGoalFacing;
  Vorlen::TVector2 m_vAvoidancePush;
  Vorlen::TFLOAT m_fAvoidanceScale;
  Vorlen::TFLOAT m_fArrivalToleranceSq;
  Vorlen::TFLOAT m_fSpacingScale;
  Vorlen::TFLOAT m_fTurnRate;
  Vorlen::TFLOAT m_fGroundHeight;
  Vorlen::TVector4 m_vRestSpot;
  Vorlen::TVector4 m_vRestFacing;
  Vorlen::TBOOL m_bReturning;
  // Above 0 while a return to the rest spot is armed.
  Vorlen::TFLOAT m_fReturnMarker;
  Vorlen::TFLOAT m_fWaitTimer;
  // Time since the way was last tested while waiting.
  Vorlen::TFLOAT m_fRecheckTime;
};
