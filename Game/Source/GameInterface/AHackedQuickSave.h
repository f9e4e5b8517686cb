// The quick save of the running game: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AHackedQuickSave : public Vorlen::TObject
{
  TDECLARE_CLASS(AHackedQuickSave, Vorlen::TObject)

public:
  AHackedQuickSave() = default;
  ~AHackedQuickSave() override = default;
};
