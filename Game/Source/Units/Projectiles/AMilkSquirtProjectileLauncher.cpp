#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"

using namespace Vorlen;

TDEFINE_CLASS(AMilkSquirtProjectileLauncher, AProjectileLauncher, 0, 1)
