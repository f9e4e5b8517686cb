/*
 * Finds a referenced unit through its proxy, or by its stored name when the proxy no longer leads
 * to one.
 */
#include "Units/Core/AUnitReference.h"

#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitNameManager.h"

using namespace Vorlen;

AUnit* AUnitReference::Resolve()
{
  if (m_oProxy.Get() && m_oProxy->GetUnit()) return m_oProxy->GetUnit();
  if (m_oUnitName.IsEmpty()) return TNULL;
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  AUnit* pUnit = pNames ? pNames->FindUnit(m_oUnitName) : TNULL;
  // With the proxy renewed, later calls skip the name lookup while the unit lives.
  if (pUnit) pUnit->GetProxyRef(m_oProxy);
  return pUnit;
}
