#include "FX/AGameTimeFXManager.h"

#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainSection.h"

#include <strings.h>

using namespace Vorlen;

TDEFINE_CLASS(AGameTimeFXManager, TTask, 0, 1)

void AGameTimeFXManager::UpdateAreaEffects(TINT32 a_iSection)
{
  m_iAreaSection = a_iSection;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainSection* pSection = pTerrain && a_iSection >= 0 && a_iSection < pTerrain->GetNumSections() ? pTerrain->GetSection(a_iSection) : TNULL;
  SetAreaName(pSection ? pSection->GetName() : TNULL);
}

void AGameTimeFXManager::SetAreaName(const char* a_szArea)
{
  m_uiAreaFlags = 0;
  if (!a_szArea) return;
  auto fnIs = [a_szArea](const char* a_szName) { return strcasecmp(a_szArea, a_szName) == 0; };
  auto fnStarts = [a_szArea](const char* a_szPrefix) { return strncasecmp(a_szArea, a_szPrefix, strlen(a_szPrefix)) == 0; };
  if (fnIs("Junkyard")) m_uiAreaFlags |= AREA_JUNKYARD;
  if (fnStarts("JunkE") || fnStarts("Gulch")) m_uiAreaFlags |= AREA_JUNKYARD_ENTRANCE;
  if (fnStarts("Woods")) m_uiAreaFlags |= AREA_WOODS;
  if (fnIs("Hilltop") || fnIs("Hillbase") || fnIs("Meadowsouth")) m_uiAreaFlags |= AREA_HILL;
  if (fnStarts("Barn")) m_uiAreaFlags |= AREA_BARN;
}
