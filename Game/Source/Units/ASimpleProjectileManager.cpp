/*
 * Defines the runtime class of the projectile task; its pool and clear bookkeeping is inline.
 */
#include "Units/ASimpleProjectileManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ASimpleProjectileManager, TTask, 0, 1)
