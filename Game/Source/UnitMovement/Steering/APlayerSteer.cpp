#include "UnitMovement/Steering/APlayerSteer.h"

using namespace Vorlen;

TDEFINE_CLASS(APlayerSteer, ACommonSteer, 0, 1)
