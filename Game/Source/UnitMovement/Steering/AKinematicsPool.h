// The pool of unit kinematics: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AKinematicsPool : public Vorlen::TObject
{
  TDECLARE_CLASS(AKinematicsPool, Vorlen::TObject)

public:
  AKinematicsPool() = default;
  ~AKinematicsPool() override = default;
};
