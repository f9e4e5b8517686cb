#include "GameInterface/AAnimalConversationState.h"

#include "Player/APlayerManager.h"
#include "Units/AInteractionComponent.h"
#include "Units/AInteractionManager.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnimalConversationState, AGameState, 0, 1)

TBOOL AAnimalConversationState::CanTalkTo(AUnit* a_pUnit)
{
  AInteractionComponent* pComponent = a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : TNULL;
  return pComponent && pComponent->IsAllowConversation();
}

AInteractionSequence* AAnimalConversationState::StartConversation(AUnit* a_pUnit, AUnit* a_pPlayer)
{
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  APlayerManager* pPlayers = a_pPlayer ? TNULL : APlayerManager::GetSingleton();
  AUnit* pPlayer = a_pPlayer ? a_pPlayer : (pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL);
  if (!pManager || !a_pUnit || !pPlayer) return TNULL;
  if (AInteractionComponent* pComponent = a_pUnit->GetComponent<AInteractionComponent>())
    if (pComponent->GetCurrentInteraction()) pComponent->StopInteraction(TFALSE);
  AUnit* apUnits[2] = {a_pUnit, pPlayer};
  return pManager->AssignInteractionToUnits(apUnits, 2, TPString8("player"), 7);
}

TBOOL AAnimalConversationState::OnUpdate(TFLOAT a_fDeltaTime)
{
  const TBOOL bResult = AGameState::OnUpdate(a_fDeltaTime);
  AInteractionSequence* pSequence = m_oSequence.Get();
  if (pSequence && !pSequence->IsEnded()) return bResult;
  if (pSequence)
    if (AInteractionManager* pManager = AInteractionManager::GetSingleton()) pManager->FinishSequence(pSequence, TTRUE);
  Remove();
  return bResult;
}
