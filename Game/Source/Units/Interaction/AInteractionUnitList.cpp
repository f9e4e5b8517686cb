/*
 * Collects borrowed unit pointers in a fixed array; Add only appends, so an index stays valid
 * until Init restarts the list.
 */
#include "Units/Interaction/AInteractionUnitList.h"

#include "Vorlen/TUtil.h"

using namespace Vorlen;

TINT32 AInteractionUnitList::ms_iNextId = 0;

void AInteractionUnitList::Init()
{
  // Old pointers stay in the array; the lookups read only below the count.
  m_iNumUnits = 0;
  m_bSkipChance = TFALSE;
  m_iPrimaryIndex = -1;
  // The first list gets id 0, and reusing a list through Init renews its id.
  m_iId = ms_iNextId++;
}

TBOOL AInteractionUnitList::Add(AUnit* a_pUnit)
{
  if (!a_pUnit) return TFALSE;
  if (m_iNumUnits >= MAX_UNITS)
  {
    TUtil::Log(TUtil::LogType_Warning, "AInteractionUnitList: more than %d units; a unit is left out\n", MAX_UNITS);
    return TFALSE;
  }
  m_apUnits[m_iNumUnits++] = a_pUnit;
  return TTRUE;
}

AUnit* AInteractionUnitList::GetUnit(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_iNumUnits ? m_apUnits[a_iIndex] : TNULL;
}

TINT32 AInteractionUnitList::IndexOf(const AUnit* a_pUnit) const
{
  for (TINT32 i = 0; i < m_iNumUnits; i++)
    if (m_apUnits[i] == a_pUnit) return i;
  return -1;
}
