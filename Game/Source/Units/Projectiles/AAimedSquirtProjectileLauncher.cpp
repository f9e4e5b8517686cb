#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"

using namespace Vorlen;

TDEFINE_CLASS(AAimedSquirtProjectileLauncher, AMilkSquirtProjectileLauncher, 0, 1)
