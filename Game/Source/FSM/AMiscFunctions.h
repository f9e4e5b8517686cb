// The script natives of the game that belong to no other class.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AMiscFunctions
{
public:
  // The player's launcher input on or off: the quest manager's saved value
  // and the human player's control component; only kept yet.
  static void SetLauncherEnabled(Vorlen::TBOOL a_bEnabled) { ms_bLauncherEnabled = a_bEnabled; }
  static Vorlen::TBOOL IsLauncherEnabled() { return ms_bLauncherEnabled; }
  static void SetSuperSquirtEnabled(Vorlen::TBOOL a_bEnabled) { ms_bSuperSquirtEnabled = a_bEnabled; }
  static Vorlen::TBOOL IsSuperSquirtEnabled() { return ms_bSuperSquirtEnabled; }

private:
  static inline Vorlen::TBOOL ms_bLauncherEnabled = TFALSE;
  static inline Vorlen::TBOOL ms_bSuperSquirtEnabled = TFALSE;
};
