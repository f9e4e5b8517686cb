/*
 * Spawns like its base class, then enables the movement state if that succeeded.
 */
#include "Units/MiniGameUnits/AUnitGolfProjectile.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitGolfProjectile, AAnimatedUnit, 0, 1)

TBOOL AUnitGolfProjectile::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  AddFlags(STATE_MOVEMENT);
  return TTRUE;
}
