// The quick save of the running game: a game-system manager object. Only
// what start-up, the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"

class AHackedQuickSave : public Vorlen::TObject
{
  TDECLARE_CLASS(AHackedQuickSave, Vorlen::TObject)

public:
  AHackedQuickSave() = default;
  ~AHackedQuickSave() override = default;
};
