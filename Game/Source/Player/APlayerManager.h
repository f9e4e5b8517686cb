// The players: a game-system manager object. Only what start-up, the frame
// loop and shutdown need of it exists so far.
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
