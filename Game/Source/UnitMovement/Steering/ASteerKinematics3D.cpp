#include "UnitMovement/Steering/ASteerKinematics3D.h"

using namespace Vorlen;

TDEFINE_CLASS(ASteerKinematics3D, ASteerKinematics, 0, 1)
