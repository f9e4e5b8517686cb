/*
 * Swaps the steering class of a unit in one pass: Parse turns the class name into a class object,
 * and Update applies it and finishes at once, whether or not the swap took place.
 */
#include "Units/Activities/ASteerActivity.h"

#include <cstring>

#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

TDEFINE_CLASS(ASteerActivity, AInteractionActivity, 0, 1)

TBOOL ASteerActivity::Parse(const PBProperties* a_pBlock)
{
  if (a_pBlock)
  {
    const char* szType = AInteractionData::AsString(a_pBlock->GetProperty("type"));
    m_bWhenNetwork = szType && (strcmp(szType, "whennetwork") == 0);
    const char* szSteer = AInteractionData::AsString(a_pBlock->GetProperty("steer"));
    // The search is given ASteer as its base class. Without a "steer" key the class is null and
    // Update changes nothing.
    m_pSteerClass = szSteer ? TClass::Find(szSteer, &TGetClass(ASteer)) : TNULL;
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 ASteerActivity::Update(AInteractionSequence* a_pSequence)
{
  AUnit* pUnit = a_pSequence ? a_pSequence->GetCategoryUnit(m_eCategory) : TNULL;
  if (!pUnit || !m_pSteerClass) return RESULT_FINISHED;
  if (m_bWhenNetwork)
  {
    AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
    AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
    // An area of -1 means the position lies in no area of the network. The unit's present steer
    // supplies that position, so a unit without one is left alone.
    if (!pNetwork || !pUnit->GetSteer() || pNetwork->GetAreaIndexAt(pUnit->GetSteer()->GetPositionRef(), -1) == -1) return RESULT_FINISHED;
  }
  pUnit->SetSteerType(m_pSteerClass);
  return RESULT_FINISHED;
}
