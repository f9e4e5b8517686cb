// The pool of unit steers: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class ASteerPool : public Vorlen::TObject
{
  TDECLARE_CLASS(ASteerPool, Vorlen::TObject)

public:
  ASteerPool() = default;
  ~ASteerPool() override = default;
};
