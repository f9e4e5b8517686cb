// The obstructions of unit kinematics: a game-system manager object holding
// the global obstruction set that every unit's kinematics consults.
// Least version: only what its callers need so far.
#pragma once

#include "UnitMovement/Steering/ASteerKinematics.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AKinematicsObstructionManager : public Vorlen::TObject, public Vorlen::TSingleton<AKinematicsObstructionManager>
{
  TDECLARE_CLASS(AKinematicsObstructionManager, Vorlen::TObject)

public:
  AKinematicsObstructionManager() = default;
  ~AKinematicsObstructionManager() override = default;

  const AKinematicsObstructionList& GetObstructionList() const { return m_oObstructions; }

private:
  AKinematicsObstructionList m_oObstructions;
};
