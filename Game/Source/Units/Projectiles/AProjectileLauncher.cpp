#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;

TDEFINE_CLASS(AProjectileLauncher, TObject, 0, 1)
