// A projectile launcher of the player's unit (milk squirts and the like).
// Least version: only what its callers need so far.
#pragma once

#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"
#include "Vorlen/TObject.h"

class AProjectileLauncher : public Vorlen::TObject
{
  TDECLARE_CLASS(AProjectileLauncher, Vorlen::TObject)

public:
  AProjectileLauncher() = default;
  ~AProjectileLauncher() override = default;

  // True when the launcher took the command; a_bInput says whether firing
  // commands may reach it. It takes none yet.
  virtual Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL a_bInput,
                                       Vorlen::TBOOL a_bForce)
  {
    return TFALSE;
  }
};
