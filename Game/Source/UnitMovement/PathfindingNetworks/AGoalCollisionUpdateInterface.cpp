/*
 * Unlinks a dying node from the networks' groups, and passes a section's arrival on to the bound
 * goal.
 */
#include "UnitMovement/PathfindingNetworks/AGoalCollisionUpdateInterface.h"

#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"

using namespace Vorlen;

AGoalCollisionUpdateInterface::~AGoalCollisionUpdateInterface()
{
  if (!IsLinked()) return;
  // The walk ends once a network has unlinked the node.
  for (AInteriorNetwork* pNetwork = AInteriorNetwork::GetFirstNetwork(); pNetwork && IsLinked(); pNetwork = pNetwork->GetNextNetwork())
    pNetwork->RemoveGoalCollisionUpdate(this);
}

void AGoalCollisionUpdateGoalInterface::OnGoalCollisionUpdate(AGoalCollisionUpdateInterface*)
{
  if (m_pGoal) m_pGoal->UpdateFloorHeightIfUnknown();
}
