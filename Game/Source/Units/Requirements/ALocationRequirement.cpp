/*
 * Decides whether units are in the right place, by one of three tests that Parse selects through
 * the names it fills in. With no location name, Evaluate measures the distance to a fixed
 * position; with a location but no network, it looks for a game state on the stack; with both, it
 * measures the horizontal distance to an area of that network. m_vPosition is the target in the
 * first test and an offset from the area's centre in the last.
 */
#include "Units/Requirements/ALocationRequirement.h"

#include <cstring>

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"

using namespace Vorlen;

TDEFINE_CLASS(ALocationRequirement, AInteractionRequirement, 0, 1)

namespace {

constexpr const char* kLocationOwner = "ALocationRequirement";

// An array of 3 or 4 numbers whose first is a float: x, y, z (and w, else
// 1). False for any other value.
TBOOL LocationReadVector(const PBPropertyValue* a_pValue, TVector4& a_rOut)
{
  const PBPropertyValueArray* pArray = a_pValue && a_pValue->GetType() == PBPropertyValue::Type::Array ? a_pValue->GetArray() : TNULL;
  if (!pArray || (pArray->GetSize() != 3 && pArray->GetSize() != 4)) return TFALSE;
  // Only the first element must be a float; later ones may be integers. [1.0, 2, 3] gives (1, 2,
  // 3, 1), while [1, 2.0, 3.0] is refused.
  if (!pArray->GetValue(0) || pArray->GetValue(0)->GetType() != PBPropertyValue::Type::Float) return TFALSE;
  TFLOAT afValues[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (TUINT32 i = 0; i < pArray->GetSize(); i++)
  {
    const PBPropertyValue* pElement = pArray->GetValue(i);
    afValues[i] = !pElement ? 0.0f : pElement->GetType() == PBPropertyValue::Type::Float ? pElement->GetFloat() : TFLOAT(pElement->GetInteger());
  }
  a_rOut = TVector4(afValues[0], afValues[1], afValues[2], afValues[3]);
  return TTRUE;
}

}  // namespace

TBOOL ALocationRequirement::Parse(const PBProperties* a_pBlock)
{
  // Handled apart because the lookups below need a block; the requirement then tests for the
  // simulation state.
  if (!a_pBlock)
  {
    m_LocationName = TPString8("ASimState");
    return AInteractionRequirement::Parse(a_pBlock);
  }
  TFLOAT fRadius = 0.0f;
  // Radii are kept squared so that Evaluate can compare squared distances without a square root: a
  // "maxradius" of 5 is stored as 25. Left out, both bounds are 0 and only a distance of exactly 0
  // passes.
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("minradius"))
    if (AInteractionData::ReadNumber(pValue, fRadius, kLocationOwner, "minradius")) m_fMinRadiusSq = fRadius * fRadius;
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("maxradius"))
    if (AInteractionData::ReadNumber(pValue, fRadius, kLocationOwner, "maxradius")) m_fMaxRadiusSq = fRadius * fRadius;
  if (const PBPropertyValue* pLocation = a_pBlock->GetProperty("location"))
  {
    AInteractionData::ReadPString(pLocation, m_LocationName, kLocationOwner, "location");
    if (const PBPropertyValue* pValue = a_pBlock->GetProperty("network")) AInteractionData::ReadPString(pValue, m_NetworkName, kLocationOwner, "network");
    // In this branch the vector is an offset, and a missing or unreadable one means no offset.
    if (!LocationReadVector(a_pBlock->GetProperty("offset"), m_vPosition)) m_vPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  else if (!LocationReadVector(a_pBlock->GetProperty("position"), m_vPosition))
  {
    const char* szWorld = AInteractionData::AsString(a_pBlock->GetProperty("world"));
    // Only the exact text "barn" picks the barn state; a missing or different "world" means the
    // simulation state.
    m_LocationName = TPString8(szWorld && (strcmp(szWorld, "barn") == 0) ? "ABarnExploreMinigameState" : "ASimState");
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

void ALocationRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  if (m_LocationName.IsEmpty())
  {
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
    {
      AUnit* pUnit = a_rUnits.GetUnit(i);
      ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
      // The -1 is only a filler for units without steering; the pSteer test in the next line
      // refuses them whatever the radii.
      const TFLOAT fDistanceSq = pSteer ? TVector4::DistanceSq(pSteer->GetPositionRef(), m_vPosition) : -1.0f;
      SetUnitResult(m_eCategory, i, pSteer && m_fMinRadiusSq <= fDistanceSq && fDistanceSq <= m_fMaxRadiusSq);
    }
    return;
  }
  if (m_NetworkName.IsEmpty())
  {
    // Looked up once, as the answer is the same for all units; the radii play no part.
    const TBOOL bOnStack = AStateStackService::Get().FindNamedState(m_LocationName.GetCString(), AStateStackService::NAME_ON_STACK) != TNULL;
    for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++) SetUnitResult(m_eCategory, i, bOnStack);
    return;
  }
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->FindNetwork(m_NetworkName) : TNULL;
  const TINT32 iArea = pNetwork ? pNetwork->GetAreaIndex(m_LocationName) : -1;
  // An unknown network or area leaves this null, and all units then fail before any inversion.
  AInteriorArea* pArea = iArea >= 0 ? pNetwork->GetNode(iArea) : TNULL;
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnit* pUnit = a_rUnits.GetUnit(i);
    ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
    TBOOL bOk = TFALSE;
    if (pArea && pSteer)
    {
      const TVector2 vCentre = pArea->GetCentre2D();
      const TFLOAT dx = pSteer->GetPositionRef().x - (vCentre.x + m_vPosition.x);
      // The y of the 2D centre is the world's z axis, and height is ignored. With centre (10, 20)
      // and offset (1, 0, 2) the target is x 11, z 22; a unit at x 14, z 26 has 3 * 3 + 4 * 4 = 25
      // and just passes a "maxradius" of 5.
      const TFLOAT dz = pSteer->GetPositionRef().z - (vCentre.y + m_vPosition.z);
      const TFLOAT fDistanceSq = dx * dx + dz * dz;
      bOk = m_fMinRadiusSq <= fDistanceSq && fDistanceSq <= m_fMaxRadiusSq;
    }
    SetUnitResult(m_eCategory, i, bOk);
  }
}
