/*
 * Puts a question or a plain notice on the state stack as a pop-up and turns the answer into a
 * sleep. The first update that finds a stack builds the pop-up, connects the listener and only
 * then pushes it, so no answer can be missed. The callback takes the pop-up and this state off
 * again and, on consent, pushes ASleepCycleState. m_bDone keeps later updates from pushing a
 * second pop-up.
 */
#include "GameInterface/Play/ASleepCycleChooseState.h"

#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/Play/ASleepCycleState.h"
#include "Locale/ALocaleManager.h"
#include "Quests/AQuestManager.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

TDEFINE_CLASS(ASleepCycleChooseState, AGameState, 0, 1)

TBOOL ASleepCycleChooseState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (a_eCommand == AInputCommand_Quit) return TTRUE;
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

TBOOL ASleepCycleChooseState::OnUpdate(TFLOAT)
{
  if (m_bDone) return TTRUE;
  AStateStackService* pStates = AStateStackService::GetStack();
  if (!pStates) return TTRUE;
  AMessagePopupState* pPopup;
  if (m_bNoticeMode)
  {
    pPopup = new AMessagePopupState(ALocaleManager::FindStringOrEmpty(NOTICE_TITLE), ALocaleManager::FindStringOrEmpty(NOTICE_TEXT), TPString8(), 1, TFALSE, AInputCommand_OK,
                                    AInputCommand(0), AInputCommand(0), AInputCommand(0), 0);
  }
  else
  {
    AQuestManager* pQuests = AQuestManager::GetSingleton();
    // A missing quest manager counts as no quest assigned. This state is removed before the sleep
    // is pushed, so that the sleep does not end up on top of it.
    if (!pQuests || pQuests->GetNumAssignedQuests() < 1)
    {
      m_bDone = TTRUE;
      Remove();
      pStates->PushState(new ASleepCycleState);
      return TTRUE;
    }
    pPopup = new AMessagePopupState(ALocaleManager::FindStringOrEmpty(ASK_TITLE), ALocaleManager::FindStringOrEmpty(ASK_TEXT), TPString8(), 1, TFALSE, AInputCommand_OK,
                                    AInputCommand_Cancel, AInputCommand(0), AInputCommand(0), 0);
  }
  m_oResultListener.Connect(pPopup->GetEmitter(), this, &ASleepCycleChooseState::OnPopupAnswer, 0);
  pStates->PushState(pPopup);
  m_bDone = TTRUE;
  return TTRUE;
}

TBOOL ASleepCycleChooseState::OnPopupAnswer(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  ASleepCycleChooseState* pThis = static_cast<ASleepCycleChooseState*>(a_pCaller);
  AMessagePopupState* pPopup = static_cast<AMessagePopupState*>(a_pOwner);
  const AInputCommand* pCommand = static_cast<const AInputCommand*>(a_pData);
  // A missing command counts as a refusal, and the OK of the notice never starts a sleep.
  const TBOOL bSleep = !pThis->m_bNoticeMode && pCommand && *pCommand == AInputCommand_OK;
  // The pop-up announces every frame until it goes: answer once.
  pThis->m_oResultListener.Disconnect();
  AStateStackService* pStates = AStateStackService::GetStack();
  if (pPopup) pPopup->Remove();
  if (!pStates) return TFALSE;
  // The state takes itself off only while it is on top, after the pop-up has gone and before the
  // sleep is pushed.
  if (pStates->GetCurrentState() == pThis) pStates->PopState(pThis);
  if (bSleep)
  {
    if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->SetBannerState(SLEEP_BANNER_STATE);
    pStates->PushState(new ASleepCycleState);
  }
  return TFALSE;
}
