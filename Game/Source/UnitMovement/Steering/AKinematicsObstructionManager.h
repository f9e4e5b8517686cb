// The obstructions of unit kinematics: a game-system manager object. Only
// what start-up, the frame loop and shutdown need of it exists so far.
#pragma once

#include "Vorlen/TObject.h"

class AKinematicsObstructionManager : public Vorlen::TObject
{
  TDECLARE_CLASS(AKinematicsObstructionManager, Vorlen::TObject)

public:
  AKinematicsObstructionManager() = default;
  ~AKinematicsObstructionManager() override = default;
};
