/*
 * Tests how near each unit is to a target, in one of two ways. Parse resolves the type name and,
 * when it is the player's type, sets a flag; Evaluate then measures the distance to player 0
 * directly. For other types it searches the unit manager around each candidate and filters what it
 * finds by type, visibility and name.
 */
#include "Units/Requirements/ACloseUnitRequirement.h"

#include "Player/APlayerManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"

using namespace Vorlen;

TDEFINE_CLASS(ACloseUnitRequirement, AInteractionRequirement, 0, 1)

TBOOL ACloseUnitRequirement::Parse(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return AInteractionRequirement::Parse(a_pBlock);
  if (const char* szType = AInteractionData::AsString(a_pBlock->GetProperty("unittype")))
  {
    AUnitManager* pUnits = AUnitManager::GetSingleton();
    // The type is looked up once here and later compared by pointer; without a unit manager it
    // stays null.
    m_pTargetType = pUnits ? pUnits->FindUnitType(szType) : TNULL;
    if (m_pTargetType && m_pTargetType->GetName() == TPString8("player")) m_uiFlags |= CLOSEUNIT_PLAYER;
  }
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("maxradius")) AInteractionData::ReadNumber(pValue, m_fMaxRadius, "ACloseUnitRequirement", "maxradius");
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("unitname")) AInteractionData::ReadPString(pValue, m_UnitName, "ACloseUnitRequirement", "unitname");
  return AInteractionRequirement::Parse(a_pBlock);
}

void ACloseUnitRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  if (m_uiFlags & CLOSEUNIT_PLAYER)
  {
    APlayerManager* pPlayers = APlayerManager::GetSingleton();
    AUnit* pPlayer = pPlayers ? pPlayers->GetPlayer(0) : TNULL;
    ASteer* pPlayerSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
    // Squared distances are compared, which saves a square root. With a radius of 5 the limit is
    // 25: a unit 4 away gives 16 and passes, one exactly 5 away fails, and the default radius of 0
    // passes nobody.
    const TFLOAT fRadiusSq = m_fMaxRadius * m_fMaxRadius;
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
    {
      AUnit* pUnit = a_rUnits.GetUnit(i);
      ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
      // The player never counts as near itself, and a missing player or steer on either side is a
      // failure. The unit name is not looked at on this path.
      SetUnitResult(m_eCategory, i,
                    pPlayerSteer && pSteer && pUnit != pPlayer && TVector4::DistanceSq(pSteer->GetPositionRef(), pPlayerSteer->GetPositionRef()) < fRadiusSq);
    }
    return;
  }
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  // The name is resolved once, before the loop. If it is set but names no unit, pNamed is null and
  // the name test below rejects each unit found.
  AUnit* pNamed = !m_UnitName.IsEmpty() && pNames ? pNames->FindUnit(m_UnitName) : TNULL;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnit* pUnit = a_rUnits.GetUnit(i);
    ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
    TBOOL bNear = TFALSE;
    TUINT32 uiCount = 0;
    AUnitHashResult* pResults = pSteer && pUnits ? pUnits->FindUnitsInRange(pSteer->GetPositionRef(), m_fMaxRadius, uiCount, 0, 420, 0, TNULL) : TNULL;
    // The search ends at the first match, as one is enough; null results leave bNear false.
    for (TUINT32 j = 0; pResults && j < uiCount && !bNear; j++)
    {
      AUnit* pOther = pResults[j].m_pUnit;
      if (!pOther || pOther->GetUnitType() != m_pTargetType) continue;
      // Visibility is asked only of units that are an AVisibleUnit, which makes the cast valid;
      // units of other classes go on to the name test.
      if (pOther->IsA(&TGetClass(AVisibleUnit)) && !static_cast<AVisibleUnit*>(pOther)->IsVisible()) continue;
      if (!m_UnitName.IsEmpty() && pOther != pNamed) continue;
      bNear = TTRUE;
    }
    SetUnitResult(m_eCategory, i, bNear);
  }
}
