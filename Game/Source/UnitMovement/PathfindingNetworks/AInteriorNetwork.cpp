#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"

#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteriorNetwork, TObject, 0, 1)

AInteriorNetwork::~AInteriorNetwork()
{
  for (TINT32 i = 0; i < MAX_NUM_UPDATE_LISTS; i++) m_aUpdates[i].RemoveAll();
}

void AInteriorNetwork::AddGoalCollisionUpdate(AGoalCollisionUpdateInterface* a_pInterface, AInteriorGoal* a_pGoal)
{
  if (!a_pInterface || !a_pGoal) return;
  if (a_pInterface->IsLinked()) a_pInterface->Remove();
  const TINT32 iIndex = a_pGoal->m_iListIndex;
  if (iIndex < 0 || iIndex >= MAX_NUM_UPDATE_LISTS) return;
  m_aUpdates[iIndex].InsertTail(a_pInterface);
}

void AInteriorNetwork::AddGoalCollisionUpdateGoal(AGoalCollisionUpdateGoalInterface* a_pInterface, AInteriorGoal* a_pGoal)
{
  if (!a_pInterface) return;
  a_pInterface->SetGoal(a_pGoal);
  AddGoalCollisionUpdate(a_pInterface, a_pGoal);
}
