// The pool of unit kinematics: a game-system manager object. Only what
// start-up, the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"

class AKinematicsPool : public Vorlen::TObject
{
  TDECLARE_CLASS(AKinematicsPool, Vorlen::TObject)

public:
  AKinematicsPool() = default;
  ~AKinematicsPool() override = default;
};
