#include "UnitMovement/Steering/ASteerPool.h"

using namespace Vorlen;

TDEFINE_CLASS(ASteerPool, TObject, 0, 1)
