// The player profiles: a game-system manager object. Only what start-up, the
// frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class APlayerProfileManager : public Vorlen::TObject, public Vorlen::TSingleton<APlayerProfileManager>
{
  TDECLARE_CLASS(APlayerProfileManager, Vorlen::TObject)

public:
  APlayerProfileManager() = default;
  ~APlayerProfileManager() override = default;

  // The per-frame update of the main profile.
  void UpdateMainProfile(Vorlen::TFLOAT a_fDeltaTime) {}
};
