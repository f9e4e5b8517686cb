#include "Terrain/ATerrainLocatorList.h"

#include "File/TKVZ.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TBOOL ATerrainLocatorList::LoadFromKVZ(TKVZ* a_pKVZ)
{
  m_iNumLoads++;
  const void* pLocators = a_pKVZ ? a_pKVZ->GetSymbolAddress("Locators") : TNULL;
  const void* pLocatorVIS = a_pKVZ ? a_pKVZ->GetSymbolAddress("LocatorVIS") : TNULL;
  if (!TVERIFY_TEXT(pLocators && pLocatorVIS, "m_pLocatorsHeader && m_pLocatorVISHeader", "TASSERT")) return TFALSE;
  m_pLocatorsHeader = pLocators;
  m_pLocatorVISHeader = pLocatorVIS;
  return TTRUE;
}
