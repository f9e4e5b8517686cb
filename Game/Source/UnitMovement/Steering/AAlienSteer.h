// The player steer of the alien character. In aim mode the unit keeps
// turning towards an aim target while its movement becomes a strafe: the
// stick is snapped to towards, away from or sideways to the target, and
// sideways moves are bent onto a circle around it. A jump while strafing
// sideways becomes a dodge that lasts until the alien's animation
// controller ends it. Outside aim mode it is the player steer.
#pragma once

#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"

class AAlienSteer : public APlayerSteer
{
  TDECLARE_CLASS(AAlienSteer, APlayerSteer)

public:
  // Three quarters of a turn per second.
  static constexpr Vorlen::TFLOAT TURN_RATE = 4.712389f;
  static constexpr Vorlen::TFLOAT DODGE_SPEED = 10.0f;
  static constexpr Vorlen::TFLOAT SNAP_BOUND = 0.7853982f;
  static constexpr Vorlen::TFLOAT SNAP_HYSTERESIS = 0.1f;
  static constexpr Vorlen::TFLOAT BEND_TOLERANCE = 0.31415927f;

  AAlienSteer();
  ~AAlienSteer() override = default;

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // In aim mode or while dodging the input becomes the strafe of the next
  // update; else the player steer's.
  Vorlen::TBOOL SetDesiredVelocity(const Vorlen::TVector4& a_rVelocity) override;
  Vorlen::TBOOL TurnToDirection(const Vorlen::TVector4& a_rDirection) override { return APlayerSteer::TurnToDirection(a_rDirection); }
  // A jump while strafing sideways in aim mode starts a dodge.
  Vorlen::TBOOL SetMoveState(Vorlen::TINT32 a_iState) override;
  // A dodge's jump does not end until EndDodge.
  Vorlen::TBOOL EndMoveState(Vorlen::TINT32 a_iState) override;

  // Switching changes nothing when the mode is already that; leaving aim
  // mode stops the unit.
  void SetAimMode(Vorlen::TBOOL a_bOn);
  Vorlen::TBOOL IsAimMode() const { return m_bAimMode; }
  Vorlen::TBOOL IsAimingOrDodging() const { return m_bAimMode || m_bDodging; }
  // Aiming since an aim update ran, or dodging.
  Vorlen::TBOOL IsAimActive() const { return (m_bAimMode && m_bAimStarted) || m_bDodging; }
  void SetAimTarget(const Vorlen::TVector4& a_rTarget) { m_vAimTarget = a_rTarget; }
  const Vorlen::TVector4& GetAimTarget() const { return m_vAimTarget; }
  const Vorlen::TVector4& GetStrafeDirection() const { return m_vStrafeDirection; }
  Vorlen::TFLOAT GetStrafeSpeed() const { return m_fStrafeSpeed; }
  Vorlen::TBOOL IsTurning() const { return m_bTurning; }
  Vorlen::TBOOL IsDodging() const { return m_bDodging; }
  const Vorlen::TVector4& GetDodgeDirection() const { return m_vDodgeDirection; }
  // Ends the dodge and stops the unit.
  void EndDodge();
  // The angle from the facing to the target at the last aim update.
  Vorlen::TFLOAT GetAimAngle() const { return m_fAimAngle; }
  // Sideways to the facing while moving at 0.01 or more.
  Vorlen::TBOOL IsStrafingSideways();
  // The input direction snapped to towards, sideways to or away from the
  // target, with the hysteresis of the previous choice.
  void SnapStrafeDirection(Vorlen::TVector4& a_rDirection);
  // A sideways direction bent onto the circle around the target.
  void BendAroundTarget(Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fArc);
  // Horizontal and unit ((0, 0, 1) for none); the horizontal length it had.
  static Vorlen::TFLOAT FlattenNormalise(Vorlen::TVector4& a_rVector);
  // The angle from the first to the second horizontally, in eighths of a
  // turn rounded to the nearest, 0 to 7.
  static Vorlen::TINT32 GetDirectionOctant(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo);

  // Sets the aim update's results and a dodge directly, without an update
  // (an owner that drives the alien's animation by hand).
  void SetAimState(Vorlen::TBOOL a_bStarted, Vorlen::TBOOL a_bTurning, Vorlen::TFLOAT a_fAimAngle, const Vorlen::TVector4& a_rStrafeDirection);
  void StartDodge(const Vorlen::TVector4& a_rDirection);
  // The aim help of a chosen target: the point the aim turns toward. Least
  // behaviour: switching it off clears the aim state.
  void SetAimHelp(Vorlen::TBOOL a_bOn)
  {
    m_bAimHelp = a_bOn;
    if (!a_bOn) SetAimState(TFALSE, TFALSE, 0.0f, Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  }
  Vorlen::TBOOL HasAimHelp() const { return m_bAimHelp; }
  void SetAimPoint(const Vorlen::TVector4& a_rPoint) { m_vAimPoint = a_rPoint; }
  const Vorlen::TVector4& GetAimPoint() const { return m_vAimPoint; }
  // The land-mode switch of the player's model swap.
  void SetLandMode(Vorlen::TBOOL a_bLand) { m_bLandMode = a_bLand; }
  Vorlen::TBOOL IsLandMode() const { return m_bLandMode; }

private:
  Vorlen::TBOOL m_bAimHelp = TFALSE;
  Vorlen::TVector4 m_vAimPoint = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TBOOL m_bAimMode;
  Vorlen::TBOOL m_bAimStarted;
  Vorlen::TBOOL m_bTurning;
  Vorlen::TBOOL m_bDodging;
  Vorlen::TVector4 m_vAimTarget;
  Vorlen::TVector4 m_vStrafeDirection;
  Vorlen::TVector4 m_vDodgeDirection;
  Vorlen::TFLOAT m_fStrafeSpeed;
  Vorlen::TFLOAT m_fStrafeAngle;
  Vorlen::TFLOAT m_fAimAngle;
  Vorlen::TBOOL m_bLandMode = TFALSE;
};
