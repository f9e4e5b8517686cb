// The control component that lets a player walk a unit: the stick becomes
// a velocity for the unit's player steer, against a forward direction.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Units/AControlComponent.h"

class ASimplePlayerControlComponent : public AControlComponent
{
  TDECLARE_CLASS(ASimplePlayerControlComponent, AControlComponent)

public:
  ASimplePlayerControlComponent() = default;
  ~ASimplePlayerControlComponent() override = default;

  // What forward on the stick means: the current camera's horizontal
  // direction (+Z without a camera).
  virtual void GetForwardDirection(Vorlen::TVector4& a_rOut);

  // The sprint-allowed flag; clearing it ends a sprint.
  void SetInputEnabled(Vorlen::TBOOL a_bOn)
  {
    m_bInputEnabled = a_bOn;
    m_bSprinting = m_bSprinting && a_bOn;
  }
  // The jump flag, the component's second enable flag.
  void SetControlEnabled(Vorlen::TBOOL a_bOn) { m_bControlEnabled = a_bOn; }
  void SetMovementEnabled(Vorlen::TBOOL a_bOn) { m_bMovementEnabled = a_bOn; }
  void SetLauncherInput(Vorlen::TBOOL a_bOn) { m_bLauncherInput = a_bOn; }
  void SetRequestedLauncherInput(Vorlen::TBOOL a_bOn) { m_bRequestedLauncherInput = a_bOn; }
  Vorlen::TBOOL IsInputEnabled() const { return m_bInputEnabled; }
  Vorlen::TBOOL IsControlEnabled() const { return m_bControlEnabled; }
  Vorlen::TBOOL IsMovementEnabled() const { return m_bMovementEnabled; }
  Vorlen::TBOOL GetLauncherInput() const { return m_bLauncherInput; }
  Vorlen::TBOOL GetRequestedLauncherInput() const { return m_bRequestedLauncherInput; }

protected:
  Vorlen::TBOOL m_bInputEnabled = TTRUE;
  Vorlen::TBOOL m_bControlEnabled = TTRUE;
  Vorlen::TBOOL m_bMovementEnabled = TTRUE;
  Vorlen::TBOOL m_bSprinting = TFALSE;
  Vorlen::TBOOL m_bLauncherInput = TTRUE;
  Vorlen::TBOOL m_bRequestedLauncherInput = TTRUE;
};
