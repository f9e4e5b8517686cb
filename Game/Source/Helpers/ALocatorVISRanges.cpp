/*
 * Turns the terrain's locator groups into index ranges for drawing, by matching each group's name
 * without regard to case against the sections that the current section sees. A result of 0 means
 * that no group is visible, while -1 means there was nothing to test.
 */
#include "Helpers/ALocatorVISRanges.h"

#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Terrain/ATerrainSection.h"
#include "Terrain/ATerrainVIS.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TINT32 ALocatorVISRanges::Collect(TUINT32* a_puiOut, TINT32 a_iMaxPairs, TBOOL a_bAssert)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainVIS* pVIS = pTerrain ? pTerrain->GetVIS() : TNULL;
  const ATerrainLocatorList* pList = pVIS ? pTerrain->GetLocatorList() : TNULL;
  const ATerrainLocatorVISGroup* pGroups = pList ? pList->GetLocatorVISGroups() : TNULL;
  const TINT32 iNumGroups = pList ? pList->GetNumLocatorVISGroups() : 0;
  if (!pGroups || iNumGroups <= 0) return -1;
  const TINT32 iCurrent = pTerrain->GetSectionID();
  // An ID outside the section list leaves this null, and then only groups named "undefined" can
  // pass.
  ATerrainSection* pCurrent = (iCurrent >= 0 && iCurrent < pVIS->GetNumSections()) ? pVIS->GetSection(iCurrent) : TNULL;
  TINT32 iCount = 0;
  for (TINT32 g = 0; g < iNumGroups; g++)
  {
    const char* szName = pGroups[g].m_szName.Get();
    TBOOL bVisible = szName && T2String8::CompareNoCase(szName, "undefined") == 0;
    for (TINT32 j = 0; !bVisible && szName && pCurrent && j < pVIS->GetNumSections(); j++)
    {
      ATerrainSection* pSection = pVIS->GetSection(j);
      bVisible = pCurrent->GetVisibility(j) >= 0 && pSection && pSection->GetName() && T2String8::CompareNoCase(pSection->GetName(), szName) == 0;
    }
    if (!bVisible) continue;
    // The table is full: the rest are not drawn.
    if (iCount >= a_iMaxPairs)
    {
      if (a_bAssert) TASSERT_TEXT(TFALSE, "uiNumSectionsToRender < MAX_SECTIONS", "TASSERT");
      break;
    }
    // The end is exclusive: a group with first 10 and count 5 gives 10 and 15. The buffer needs
    // room for two values per pair.
    a_puiOut[2 * iCount] = pGroups[g].m_uiFirst;
    a_puiOut[2 * iCount + 1] = pGroups[g].m_uiFirst + pGroups[g].m_uiCount;
    iCount++;
  }
  return iCount;
}
