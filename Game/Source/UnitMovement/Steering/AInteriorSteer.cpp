#include "UnitMovement/Steering/AInteriorSteer.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteriorSteer, ACommonSteer, 0, 3)
