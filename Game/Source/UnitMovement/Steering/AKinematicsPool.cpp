#include "UnitMovement/Steering/AKinematicsPool.h"

using namespace Vorlen;

TDEFINE_CLASS(AKinematicsPool, TObject, 0, 1)
