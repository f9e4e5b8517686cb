/*
 * Answers quest questions about animals, finding quest places by building a locator name and
 * looking it up in the terrain.
 */
#include "Units/AAnimalPopulationManager.h"

#include "Terrain/ATerrainInterface.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimalPopulationManager, TTask, 1, 0)

TBOOL AAnimalPopulationManager::IsUnitInQuest(AUnit*, AQuest*, TBOOL) const
{
  return TFALSE;
}

const ATerrainLocator* AAnimalPopulationManager::FindQuestLocator(TMatrix44& a_rOut, TINT32 a_iKind, const char* a_szTypeName, TINT32 a_iAct,
                                                                  TINT32 a_iTier) const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The name is compared without regard to case.
  if (!pTerrain || !a_szTypeName || T2String8::CompareNoCase(a_szTypeName, "lorcan", -1) == 0) return TNULL;
  char szName[128];
  // Act 1, tier 3 and "cow" give "ql_a1t03_cow"; the tier is padded to two digits.
  if (a_iKind == 2)
    T2String8::Format(szName, TINT32(sizeof(szName)), "ql_a%dt%02d_%s", a_iAct, a_iTier, a_szTypeName);
  else if (a_iKind == 0)
    T2String8::Format(szName, TINT32(sizeof(szName)), "ql_a%d_default_%s", a_iAct, a_szTypeName);
  else
    return TNULL;
  const ATerrainLocator* pLocator = pTerrain->FindLocator(szName);
  // a_rOut is written only when the locator exists; otherwise the caller's matrix stays unchanged.
  if (pLocator) pTerrain->GetLocatorTransform(szName, a_rOut);
  return pLocator;
}
