/*
 * Hides a coin when collected, sends it home otherwise, and has the unit manager destroy it.
 */
#include "Units/ACoinPickupCoinItem.h"

#include "UnitMovement/Steering/ASteer.h"
#include "Units/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ACoinPickupCoinItem, AAnimatedUnit, 0, 1)

void ACoinPickupCoinItem::Collect(TBOOL a_bCollected)
{
  m_bCollected = a_bCollected;
  if (a_bCollected)
  {
    SetVisible(TFALSE);
    return;
  }
  if (GetSteer()) GetSteer()->SetPosition(m_vHomePosition);
}

void ACoinPickupCoinItem::Remove()
{
  // The deletion mark keeps a second call from destroying the coin twice.
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
    if (!IsMarkedForDeletion()) pUnits->DestroyUnit(this);
}
