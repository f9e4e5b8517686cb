// The pool of unit steers: a game-system manager object. Only what start-up,
// the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"

class ASteerPool : public Vorlen::TObject
{
  TDECLARE_CLASS(ASteerPool, Vorlen::TObject)

public:
  ASteerPool() = default;
  ~ASteerPool() override = default;
};
