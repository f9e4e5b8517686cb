// The manager of the players' control components: it hands an input event to
// the control components of the player whose device sent it.
// Least version: only what its callers need so far.
#pragma once

#include "Input/TInputInterface.h"
#include "Units/AUnitComponentManager.h"
#include "Vorlen/TSingleton.h"

class AControlComponentManager : public AUnitComponentManager, public Vorlen::TSingleton<AControlComponentManager>
{
  TDECLARE_CLASS(AControlComponentManager, AUnitComponentManager)

public:
  AControlComponentManager() = default;
  ~AControlComponentManager() override = default;

  // True when a control component handled a command of the event.
  virtual Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent& a_rEvent) { return TFALSE; }
};
