/*
 * Holds the unit through its counted proxy instead of a direct pointer.
 */
#include "Units/AInventoryItem.h"

#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AInventoryItem, TObject, 0, 1)

void AInventoryItem::SetUnit(AUnit* a_pUnit)
{
  if (a_pUnit)
    a_pUnit->GetProxyRef(m_pUnit);
  else
    m_pUnit = TNULL;
}
