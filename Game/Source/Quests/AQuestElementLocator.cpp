/*
 * Parses a location text into a kind and a name, and uses them to show or remove one mini-map
 * marker. The name is looked up when AddMarker runs, not when the text is set, so the goal or unit
 * may appear later. The marker id is kept here and not in the instance data, so runs of the same
 * quest share it.
 */
#include "Quests/AQuestElementLocator.h"

#include <cstring>

#include "Services/AHudService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitProxy.h"

using namespace Vorlen;


AQuestElementLocator::AQuestElementLocator() : m_iKind(KIND_NONE), m_vPosition(TVector4::VEC_ZERO), m_iMarkerId(-1)
{
  m_szName[0] = '\0';
}

void AQuestElementLocator::SetLocation(const char* a_szText)
{
  m_szName[0] = '\0';
  if (!a_szText || !a_szText[0])
  {
    m_iKind = KIND_NONE;
    return;
  }
  const char* szName = a_szText;
  size_t uiLength = strlen(a_szText);
  // The prefix is case-sensitive. "unit(cow)" gives a unit with the 3-character name "cow";
  // without a closing parenthesis the rest of the text is the name.
  if (strncmp(a_szText, "goal(", 5) == 0 || strncmp(a_szText, "unit(", 5) == 0)
  {
    m_iKind = a_szText[0] == 'g' ? KIND_GOAL : KIND_UNIT;
    szName = a_szText + 5;
    const char* szEnd = strchr(szName, ')');
    uiLength = szEnd ? size_t(szEnd - szName) : strlen(szName);
  }
  else
  {
    m_iKind = KIND_GOAL;
  }
  if (uiLength > NAME_SIZE - 1) uiLength = NAME_SIZE - 1;
  memcpy(m_szName, szName, uiLength);
  m_szName[uiLength] = '\0';
}

void AQuestElementLocator::AddMarker()
{
  if (m_iMarkerId != -1) return;
  AHudService& rHud = AHudService::Get();
  if (!rHud.HasMiniMap()) return;
  if (m_iKind == KIND_GOAL)
  {
    AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
    AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
    const TPString8 oName(m_szName);
    AInteriorGoal* pGoal = pNetwork && pNetwork->HasGoal(oName) ? pNetwork->FindGoal(m_szName) : TNULL;
    // The id stays -1 here, so a later call can try again.
    if (!pGoal) return;
    TVector4 vPosition;
    pGoal->GetPosition(vPosition);
    m_vPosition = vPosition;
    m_iMarkerId = rHud.AddMapMarker(vPosition, MAP_ICON_KIND, 1.0f, 0);
  }
  else if (m_iKind == KIND_UNIT)
  {
    AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
    AUnit* pUnit = pNames ? pNames->FindUnit(TPString8(m_szName)) : TNULL;
    if (!pUnit) return;
    // The icon is given the unit's proxy and not a position, so m_vPosition is left as it was.
    TRef<AUnitProxy> oProxy;
    pUnit->GetProxyRef(oProxy);
    m_iMarkerId = rHud.AddMapIcon(oProxy, MAP_ICON_KIND, 1.0f, 0);
  }
}

void AQuestElementLocator::RemoveMarker()
{
  if (m_iMarkerId == -1) return;
  AHudService& rHud = AHudService::Get();
  // The id is kept when there is no mini-map, so a later call can still remove the marker.
  if (!rHud.HasMiniMap()) return;
  rHud.RemoveMapIconAt(m_iMarkerId);
  m_iMarkerId = -1;
}
