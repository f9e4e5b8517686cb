// Free motion in three dimensions: the unit moves along its whole facing
// (which may point up or down) with a signed speed (backwards when
// negative), keeps a vertical speed
// and an air time that its owner integrates under gravity (ApplyGravity),
// eases two model-tilt values for the animation, backs away from walls on
// request and pushes itself out of other units. Turning, sub-steps, segment
// following and goal arrival work as on the ground plane, except that a
// facing within the dead angle snaps onto the desired facing.
#pragma once

#include "UnitMovement/Steering/ASteerKinematics.h"

class ASteerKinematics3D : public ASteerKinematics
{
  TDECLARE_CLASS(ASteerKinematics3D, ASteerKinematics)

public:
  // Mode bits of this class, above the shared ones. The owner sets the
  // last two; no kinematics operation changes them.
  enum Flag : Vorlen::TUINT32
  {
    // Target speed and speed changes scaled by "HeavyCarrySpeedFactor".
    FLAG_HEAVY_CARRY = 0x80,
    // GetModelTilt answers false.
    FLAG_TILT_OFF = 0x100,
    // Back away from walls each update.
    FLAG_SLIDE_ALONG_WALLS = 0x200,
  };

  static constexpr Vorlen::TFLOAT GRAVITY = 9.8f;
  static constexpr Vorlen::TFLOAT ARRIVAL_DISTANCE_SQ = 1e-4f;
  static constexpr Vorlen::TFLOAT GOAL_APPROACH_SPEED = 1.0f;
  // Model tilt eases by this much per second.
  static constexpr Vorlen::TFLOAT TILT_RATE = 1.0f;

  ASteerKinematics3D();
  ~ASteerKinematics3D() override = default;

  // The aesthetic speed, the tilt values and the arrival tolerance stay.
  Vorlen::TBOOL Initialise(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, ASteerTraits* a_pTraits,
                           Vorlen::TFLOAT a_fSpeed) override;
  Vorlen::TBOOL InitialiseFromSteer(ASteer* a_pSourceSteer) override;
  Vorlen::TFLOAT GetAestheticSpeedRatio() override;
  Vorlen::TFLOAT GetAestheticSpeed() override { return m_fAestheticSpeed; }
  void SetAestheticSpeed(Vorlen::TFLOAT a_fSpeed) override { m_fAestheticSpeed = a_fSpeed; }
  void BlendAestheticSpeed(Vorlen::TFLOAT a_fSpeed) override;
  const Vorlen::TVector4& GetPosition() override { return m_vPosition; }
  Vorlen::TVector4& GetMoveVelocity(Vorlen::TVector4& a_rOut) override { return GetVelocity(a_rOut); }
  Vorlen::TVector4& GetVelocity(Vorlen::TVector4& a_rOut) override;
  const Vorlen::TVector4& GetFacing() override { return m_vFacing; }
  // The size of the speed; GetSignedSpeed keeps its sign (negative: moving
  // against the facing).
  Vorlen::TFLOAT GetSpeed() override { return m_fSpeed < 0.0f ? -m_fSpeed : m_fSpeed; }
  Vorlen::TFLOAT GetSignedSpeed() const { return m_fSpeed; }
  Vorlen::TFLOAT GetDesiredSpeed() override { return m_fDesiredSpeed; }
  Vorlen::TFLOAT GetTurnRate() override { return m_fTurnRate; }
  const Vorlen::TVector4& GetGoalPosition() override { return m_vGoalPosition; }
  // Over X, Y and Z.
  Vorlen::TBOOL IsFacingDesired(Vorlen::TFLOAT a_fThreshold) override;
  void SetDesiredFacing(const Vorlen::TVector4& a_rDirection) override { m_vDesiredFacing = a_rDirection; }
  const Vorlen::TVector4& GetDesiredFacing() override { return m_vDesiredFacing; }
  Vorlen::TVector4& PredictPosition(Vorlen::TFLOAT a_fSeconds, Vorlen::TVector4& a_rOut) override;
  void ClearSpeed() override { m_fSpeed = 0.0f; }
  void Update(Vorlen::TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore, Vorlen::TINT32 a_iIgnoreCount,
              Vorlen::TINT32 a_iUpdateFlags) override;
  // Falls for dt under the gravity scale (Y points down) and counts the air
  // time.
  void ApplyGravity(Vorlen::TFLOAT a_fDeltaTime) override;
  void UpdateTurn(Vorlen::TFLOAT a_fDeltaTime) override;
  // The owner moved the unit; turning on the spot shows a walking speed.
  void ApplyExternalMove(Vorlen::TFLOAT a_fDeltaTime, const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo) override;
  Vorlen::TBOOL HeadTowards(const Vorlen::TVector4& a_rTarget) override;
  Vorlen::TBOOL HeadTowardsWithin(const Vorlen::TVector4& a_rTarget, void* a_pIgnored, Vorlen::TFLOAT a_fArriveDistSq,
                                  Vorlen::TFLOAT a_fMinTurnDistSq) override;
  Vorlen::TBOOL SetPosition(const Vorlen::TVector4& a_rPosition) override;
  void SetFacing(const Vorlen::TVector4& a_rDirection) override;
  void SetSpeed(Vorlen::TFLOAT a_fSpeed) override;
  void SetDesiredSpeed(Vorlen::TFLOAT a_fSpeed) override { m_fDesiredSpeed = a_fSpeed; }
  // X and Z only; the desired facing keeps its Y.
  void SetDesiredHeading(const Vorlen::TVector4& a_rDirection) override;
  void SetUserFlag(Vorlen::TBOOL a_bOn) override { SetMode(MODE_USER, a_bOn); }
  void SetFrozen(Vorlen::TBOOL a_bOn) override { SetMode(MODE_FROZEN, a_bOn); }
  Vorlen::TBOOL SeekSegment(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo) override;
  Vorlen::TBOOL SeekPoint(const Vorlen::TVector4& a_rTo) override;
  Vorlen::TBOOL SeekPointFacing(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing, Vorlen::TFLOAT a_fIgnored) override;
  void StopSeeking() override { m_uiFlags &= ~Vorlen::TUINT32(MODE_SEGMENT | MODE_ARRIVE); }
  Vorlen::TBOOL IsSeeking() override { return (m_uiFlags & (MODE_SEGMENT | MODE_ARRIVE)) != 0; }
  Vorlen::TBOOL WasPushed() override { return (m_uiFlags & MODE_PUSHED) != 0; }
  void SetArrivalToleranceSq(Vorlen::TFLOAT a_fToleranceSq) override { m_fArrivalToleranceSq = a_fToleranceSq; }
  void ResetArrivalToleranceSq() override;
  void SetSpacingScale(Vorlen::TFLOAT a_fScale) override { m_fSpacingScale = a_fScale; }
  void SetSlowOnApproach(Vorlen::TBOOL a_bOn) override { SetMode(MODE_SLOW_ON_APPROACH, a_bOn); }
  Vorlen::TFLOAT GetAirTime() override { return m_fAirTime; }
  void SetAirTime(Vorlen::TFLOAT a_fSeconds) override { m_fAirTime = a_fSeconds; }
  void ClearAirTime() override { m_fAirTime = 0.0f; }
  void SetVerticalSpeed(Vorlen::TFLOAT a_fSpeed) override { m_fVerticalSpeed = a_fSpeed; }
  Vorlen::TFLOAT GetVerticalSpeed() override { return m_fVerticalSpeed; }
  // The current values, written even while the tilt is off (then false).
  Vorlen::TBOOL GetModelTilt(Vorlen::TFLOAT& a_rfTiltA, Vorlen::TFLOAT& a_rfTiltB) override;
  virtual void SetHeavyCarry(Vorlen::TBOOL a_bOn) { SetMode(FLAG_HEAVY_CARRY, a_bOn); }

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  // The owner's switches of bits 0x100 and 0x200.
  void SetModelTiltFrozen(Vorlen::TBOOL a_bOn) { SetMode(FLAG_TILT_OFF, a_bOn); }
  void SetSlideAlongWalls(Vorlen::TBOOL a_bOn) { SetMode(FLAG_SLIDE_ALONG_WALLS, a_bOn); }
  void SetGravityScale(Vorlen::TFLOAT a_fScale) { m_fGravityScale = a_fScale; }
  Vorlen::TFLOAT GetGravityScale() const { return m_fGravityScale; }
  // The targets the tilt eases towards; with a_bSnap the current values too.
  void SetModelTiltTarget(Vorlen::TFLOAT a_fTiltA, Vorlen::TFLOAT a_fTiltB, Vorlen::TBOOL a_bSnap);
  // The current first tilt value alone; the targets stay.
  void SetCurrentModelTiltA(Vorlen::TFLOAT a_fTiltA) { m_fTiltA = a_fTiltA; }

  Vorlen::TFLOAT GetArrivalToleranceSq() const { return m_fArrivalToleranceSq; }
  Vorlen::TFLOAT GetUnsimulatedTime() const { return m_fUnsimulatedTime; }

private:
  void SetMode(Vorlen::TUINT32 a_uiBits, Vorlen::TBOOL a_bOn)
  {
    if (a_bOn)
      m_uiFlags |= a_uiBits;
    else
      m_uiFlags &= ~a_uiBits;
  }

  Vorlen::TFLOAT UpdateTurning(Vorlen::TFLOAT a_fStep);
  void UpdateModelTilt(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateSegmentFollowing(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL ComputeSegmentSteering(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT& a_rfLateral, Vorlen::TVector4& a_rHeading);
  void SlideAlongWalls(Vorlen::TFLOAT a_fDeltaTime);
  void ResolveObstructions(Vorlen::TFLOAT a_fDeltaTime, AKinematicsObstructionListSet* a_pLists, AKinematicsObstruction** a_ppIgnore,
                           Vorlen::TINT32 a_iIgnoreCount);
  void ResolveUnitObstruction(Vorlen::TFLOAT a_fDeltaTime, AKinematicsObstruction* a_pObstruction);

  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TVector4 m_vPosition;
  Vorlen::TFLOAT m_fVerticalSpeed;
  Vorlen::TFLOAT m_fGravityScale;
  Vorlen::TVector4 m_vFacing;
  Vorlen::TFLOAT m_fSpeed;
  Vorlen::TFLOAT m_fAestheticSpeed;
  Vorlen::TFLOAT m_fDesiredSpeed;
  Vorlen::TVector4 m_vDesiredFacing;
  Vorlen::TFLOAT m_fUnsimulatedTime;
  Vorlen::TFLOAT m_fArrivalToleranceSq;
  Vorlen::TFLOAT m_fSpacingScale;
  Vorlen::TFLOAT m_fTurnRate;
  Vorlen::TFLOAT m_fAirTime;
  Vorlen::TVector4 m_vGoalPosition;
  Vorlen::TVector4 m_vSegmentStart;
  Vorlen::TVector4 m_vSegmentDirection;
  Vorlen::TVector4 m_vGoalFacing;
  Vorlen::TFLOAT m_fTiltA;
  Vorlen::TFLOAT m_fTiltB;
  Vorlen::TFLOAT m_fTiltTargetA;
  Vorlen::TFLOAT m_fTiltTargetB;
};
