// The player steer of the alien character. In aim mode the unit keeps
// turning towards an aim target while its movement becomes a strafe, and a
// jump while strafing sideways becomes a dodge that lasts until the alien's
// animation controller ends it.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"

class AAlienSteer : public APlayerSteer
{
  TDECLARE_CLASS(AAlienSteer, APlayerSteer)

public:
  AAlienSteer();
  ~AAlienSteer() override = default;

  Vorlen::TBOOL Initialise(AUnit* a_pUnit, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TINT32 a_iLevel) override;
  ASteerKinematics* GetKinematics() override { return &m_oKinematics; }

  // Switching changes nothing when the mode is already that; leaving aim
  // mode stops the unit.
  void SetAimMode(Vorlen::TBOOL a_bOn);
  Vorlen::TBOOL IsAimingOrDodging() const { return m_bAimMode || m_bDodging; }
  // Aiming since an aim update ran, or dodging.
  Vorlen::TBOOL IsAimActive() const { return (m_bAimMode && m_bAimStarted) || m_bDodging; }
  const Vorlen::TVector4& GetStrafeDirection() const { return m_vStrafeDirection; }
  Vorlen::TBOOL IsTurning() const { return m_bTurning; }
  Vorlen::TBOOL IsDodging() const { return m_bDodging; }
  // Ends the dodge and stops the unit.
  void EndDodge();
  // The angle from the facing to the target at the last aim update.
  Vorlen::TFLOAT GetAimAngle() const { return m_fAimAngle; }

  // What the aim update leaves behind, until it exists.
  void SetAimState(Vorlen::TBOOL a_bStarted, Vorlen::TBOOL a_bTurning, Vorlen::TFLOAT a_fAimAngle, const Vorlen::TVector4& a_rStrafeDirection);
  void StartDodge(const Vorlen::TVector4& a_rDirection);
  // The land-mode switch of the player's model swap.
  void SetLandMode(Vorlen::TBOOL a_bLand) { m_bLandMode = a_bLand; }
  Vorlen::TBOOL IsLandMode() const { return m_bLandMode; }

private:
  ASteerKinematics3D m_oKinematics;
  Vorlen::TBOOL m_bAimMode;
  Vorlen::TBOOL m_bAimStarted;
  Vorlen::TBOOL m_bTurning;
  Vorlen::TBOOL m_bDodging;
  Vorlen::TVector4 m_vStrafeDirection;
  Vorlen::TVector4 m_vDodgeDirection;
  Vorlen::TFLOAT m_fAimAngle;
  Vorlen::TBOOL m_bLandMode = TFALSE;
};
