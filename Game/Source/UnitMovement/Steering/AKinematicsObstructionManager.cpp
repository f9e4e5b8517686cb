#include "UnitMovement/Steering/AKinematicsObstructionManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AKinematicsObstructionManager, TObject, 0, 1)
