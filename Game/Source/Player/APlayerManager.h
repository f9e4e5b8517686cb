// The players: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class APlayerManager : public Vorlen::TObject, public Vorlen::TSingleton<APlayerManager>
{
  TDECLARE_CLASS(APlayerManager, Vorlen::TObject)

public:
  APlayerManager() = default;
  ~APlayerManager() override = default;
};
