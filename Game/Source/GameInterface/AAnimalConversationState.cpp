/*
 * Plays a conversation as a state on the stack. StartConversation obtains the sequence from the
 * interaction manager, and a state built around it then polls it in OnUpdate until it has ended.
 * Input reaches the conversation through ProcessCommand, which can only skip the player's current
 * line.
 */
#include "GameInterface/AAnimalConversationState.h"

#include "Input/AInputMapManager.h"
#include "Player/APlayerManager.h"
#include "Units/AInteractionComponent.h"
#include "Units/AInteractionManager.h"
#include "Units/ASpeechActivity.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnimalConversationState, AGameState, 0, 1)

AAnimalConversationState::AAnimalConversationState(AUnit* a_pTarget, AInteractionSequence* a_pSequence) : m_pTarget(a_pTarget), m_oSequence(a_pSequence)
{
  const TPString8 oInputMap("DialogInputMap");
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  // Without the manager or the map, no input map is set here.
  if (pMaps && pMaps->FindMap(oInputMap)) SetInputMap(oInputMap);
}

TBOOL AAnimalConversationState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  // A command with no event behind it counts as a press. Releases do not, or one key stroke would
  // skip twice.
  const TBOOL bPress = !a_pEvent || a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN;
  switch (a_eCommand)
  {
    // The player's control component is off while the state is on top: the
    // state skips the line in its place.
    case AInputCommand_OK:
    case AInputCommand_Interact:
      if (bPress) SkipPlayerSpeech();
      return TFALSE;
    case AInputCommand_Shoot: return TFALSE;
    default: return TTRUE;
  }
}

void AAnimalConversationState::SkipPlayerSpeech()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  AInteractionComponent* pComponent = pPlayer ? pPlayer->GetComponent<AInteractionComponent>() : TNULL;
  AInteractionActivity* pActivity = TNULL;
  // The activity itself is not used; the call only tests that a line is being spoken.
  if (pComponent && pComponent->GetSpeechActivity(pActivity)) ASpeechActivity::SkipSpeech(pComponent->GetCurrentInteraction());
}

TBOOL AAnimalConversationState::CanTalkTo(AUnit* a_pUnit)
{
  AInteractionComponent* pComponent = a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : TNULL;
  return pComponent && pComponent->IsAllowConversation();
}

AInteractionSequence* AAnimalConversationState::StartConversation(AUnit* a_pUnit, AUnit* a_pPlayer)
{
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  // Player 0 is looked up only when the caller named no unit.
  APlayerManager* pPlayers = a_pPlayer ? TNULL : APlayerManager::GetSingleton();
  AUnit* pPlayer = a_pPlayer ? a_pPlayer : (pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL);
  if (!pManager || !a_pUnit || !pPlayer) return TNULL;
  // Only the target's running interaction is stopped here, not the player's.
  if (AInteractionComponent* pComponent = a_pUnit->GetComponent<AInteractionComponent>())
    if (pComponent->GetCurrentInteraction()) pComponent->StopInteraction(TFALSE);
  // The target comes first and the player second.
  AUnit* apUnits[2] = {a_pUnit, pPlayer};
  return pManager->AssignInteractionToUnits(apUnits, 2, TPString8("player"), 7);
}

TBOOL AAnimalConversationState::OnUpdate(TFLOAT a_fDeltaTime)
{
  const TBOOL bResult = AGameState::OnUpdate(a_fDeltaTime);
  AInteractionSequence* pSequence = m_oSequence.Get();
  // A handle that has gone null ends the state too, with nothing left to finish.
  if (pSequence && !pSequence->IsEnded()) return bResult;
  if (pSequence)
    if (AInteractionManager* pManager = AInteractionManager::GetSingleton()) pManager->FinishSequence(pSequence, TTRUE);
  // Removal comes last; after it only the local result is used.
  Remove();
  return bResult;
}
