/*
 * Ties the embedded carry helper to the unit's life: its copies go at despawn and its thrown check
 * runs with movement.
 */
#include "Units/Core/ACarryableUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ACarryableUnit, AAnimatedUnit, 1, 1)

ACarryableUnit::ACarryableUnit() : m_oCarryHelper(this) {}

ACarryableUnit::~ACarryableUnit() = default;

TBOOL ACarryableUnit::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  SetStateFlag(STATE_UPDATE_COMPONENTS, TTRUE);
  SetStateFlag(STATE_MOVEMENT, TTRUE);
  return TTRUE;
}

void ACarryableUnit::OnDespawn()
{
  m_oCarryHelper.RemoveCopies();
  AAnimatedUnit::OnDespawn();
}

void ACarryableUnit::UpdateComponents(TFLOAT a_fElapsed)
{
  AAnimatedUnit::UpdateComponents(a_fElapsed);
}

TBOOL ACarryableUnit::UpdateMovement(TFLOAT a_fElapsed)
{
  const TBOOL bMoved = AVisibleUnit::UpdateMovement(a_fElapsed);
  // After the movement, so that the check sees this frame's position.
  m_oCarryHelper.UpdateThrown(a_fElapsed);
  return bMoved;
}
