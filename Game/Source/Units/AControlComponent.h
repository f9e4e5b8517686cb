// The base of the player's control components. A control component starts
// disabled; it is switched on and off with SetEnabled.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"

class AControlComponent : public AUnitComponent
{
  TDECLARE_CLASS(AControlComponent, AUnitComponent)

public:
  AControlComponent() { m_bEnabled = TFALSE; }
  ~AControlComponent() override = default;

  // The control component manager.
  AUnitComponentManager* GetManager() override;
  virtual void OnEnable() {}
  virtual void OnDisable() {}

  // OnEnable or OnDisable, only when the flag changes.
  void SetEnabled(Vorlen::TBOOL a_bEnabled);
};
