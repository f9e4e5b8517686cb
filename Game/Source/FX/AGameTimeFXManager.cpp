#include "FX/AGameTimeFXManager.h"

#include <string.h>
#include <strings.h>

using namespace Vorlen;

TDEFINE_CLASS(AGameTimeFXManager, TTask, 0, 1)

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
