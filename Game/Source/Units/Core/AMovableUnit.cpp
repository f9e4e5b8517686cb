/*
 * Switches on movement and adds a blob shadow of fixed size once the animated unit's spawn has
 * succeeded; a failed spawn gets neither.
 */
#include "Units/Core/AMovableUnit.h"

#include "Render/AShadowManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AMovableUnit, AAnimatedUnit, 1, 1)

TBOOL AMovableUnit::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  SetStateFlag(STATE_MOVEMENT, TTRUE);
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->AddShadow(this, SHADOW_SIZE, AShadowManager::BONE_NONE, SHADOW_OFFSET, 32, 0);
  return TTRUE;
}
