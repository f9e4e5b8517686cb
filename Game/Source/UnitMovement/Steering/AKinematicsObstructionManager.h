// The obstructions of unit kinematics: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class AKinematicsObstructionManager : public Vorlen::TObject
{
  TDECLARE_CLASS(AKinematicsObstructionManager, Vorlen::TObject)

public:
  AKinematicsObstructionManager() = default;
  ~AKinematicsObstructionManager() override = default;
};
