/*
 * Checks whether a unit can be talked to and starts the player's talk with an animal through the
 * interaction manager.
 */
#include "Units/Interaction/AConversationRules.h"

#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

TBOOL AConversationRules::CanConverseWith(AUnit* a_pUnit)
{
  AInteractionComponent* pComponent = a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : TNULL;
  return pComponent && pComponent->IsAllowConversation();
}

AInteractionSequence* AConversationRules::StartConversation(AUnit* a_pAnimal, AUnit* a_pPlayer)
{
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  // The tests on manager, units and permission all come before the current interaction is
  // finished, so a talk refused by them leaves the player's interaction running.
  if (!pManager || !a_pAnimal || !a_pPlayer || !a_pPlayer->CanInteract()) return TNULL;
  AInteractionComponent* pComponent = a_pPlayer->GetComponent<AInteractionComponent>();
  if (!pComponent || !pComponent->IsAllowConversation()) return TNULL;
  // The player leaves what it is doing for the talk.
  if (AInteractionSequence* pCurrent = pComponent->GetCurrentInteraction()) pManager->FinishSequence(pCurrent, TFALSE);
  // The order counts for readers of the array: animal at 0, player at 1.
  const AUnit* apUnits[2] = {a_pAnimal, a_pPlayer};
  return pManager->AssignInteractionToUnits(apUnits, 2, TPString8("player"), 7);
}
