/*
 * Records which save slot the player picks and starts a new game in it. Activating a button only
 * stores the slot and whether it is used; the decision falls in OnMenuClose, which leaves the
 * menu, starts at once or pushes a yes/no popup. The popup's answer comes back through a listener
 * to a static callback. Each start runs PrepareSlot and then StartNewGame, and StartNewGameInSlot
 * runs the same pair without the menu.
 */
#include "GameInterface/FrontEnd/AFrontEndNewGameSelectState.h"

#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "Helpers/AHintManager.h"
#include "Mod/AModEvents.h"
#include "Player/APlayerProfileManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndNewGameSelectState, APstlMenuState, 0, 1)

AFrontEndNewGameSelectState::AFrontEndNewGameSelectState() : m_iSelectedSlot(-1), m_aSlotNames(), m_aSlotDates(), m_bSlotInUse(TFALSE) {}

AFrontEndNewGameSelectState::~AFrontEndNewGameSelectState() = default;

// The scores and hints are reset even when there is no progress object. ClearCurrentSlot takes no
// index, so the slot has to be made current before it.
void AFrontEndNewGameSelectState::PrepareSlot(TINT32 a_iSlot, TBOOL a_bClear)
{
  if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->ScoreReset(TFALSE);
  AHintManager::ResetState();
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  if (!pProgress) return;
  pProgress->SetCurrentSlotIndex(a_iSlot);
  if (a_bClear) pProgress->ClearCurrentSlot();
}

void AFrontEndNewGameSelectState::StartNewGame()
{
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->SetMainGender(0);
  AGameLoader::ResetSimLoadingPictures();
  ModEvent::AFrontEndNewGameSelectState::NewGameStarted oEvent;
  // Handlers of the event run before the state stack gets its flags.
  AModEvents::Fire(oEvent);
  if (AStateStackService* pController = AStateStackService::GetStack())
  {
    pController->AddFlags(0x20);
    pController->SetFlags(0x2002);
  }
}

// Also false when there is no progress object or no such slot. Only an in-use value of exactly 1
// counts as used, and only then is the slot cleared.
TBOOL AFrontEndNewGameSelectState::StartNewGameInSlot(TINT32 a_iSlot, TBOOL a_bOverwrite)
{
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  const APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetSlot(a_iSlot) : TNULL;
  if (!pSlot) return TFALSE;
  const TBOOL bInUse = pSlot->m_uiInUse == 1;
  if (bInUse && !a_bOverwrite) return TFALSE;
  PrepareSlot(a_iSlot, bInUse);
  StartNewGame();
  return TTRUE;
}

void AFrontEndNewGameSelectState::OnInsertion()
{
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  TFLOAT fWidestPortrait = 0.0f, fWidestCaption = 0.0f;
  if (HasGUI())
  {
    for (TINT32 i = 0; i < NUM_SLOTS; i++)
    {
      const APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetSlot(i) : TNULL;
      AFrontEnd_BuildSlotButton({&m_aSlotButtons[i], &m_aPortraits[i], &m_aDateTextBoxes[i], m_aSlotNames[i], m_aSlotDates[i]}, i,
                                pSlot && pSlot->m_uiInUse == 1 ? pSlot : TNULL, m_oMenu, fWidestPortrait, fWidestCaption);
    }
    m_oMenu.SetFocusAt(m_aSlotButtons[0]);
  }
  m_oTitleTextBox.SetText(MenuString(11));
  m_bPulseFocusedItem = TFALSE;
  AGUI2TextBox& rWidest = m_aSlotButtons[0].GetTextBox();
  const TFLOAT fOwnWidth = rWidest.GetWidth();
  // The base insertion runs with the first button's text box widened to cover the whole column: a
  // widest portrait of 80 and a widest caption of 200 give 80 * 0.5 + 200 = 240. The box gets its
  // own width back right after.
  if (HasGUI()) rWidest.SetWidth(fWidestPortrait * 0.5f + fWidestCaption);
  APstlMenuState::OnInsertion();
  if (HasGUI()) rWidest.SetWidth(fOwnWidth);
}

void AFrontEndNewGameSelectState::OnRemoval()
{
  // Disconnected first, so a late popup answer can't reach a state that has left the stack.
  m_oOverwritePopupListener.Disconnect();
  for (TINT32 i = 0; i < NUM_SLOTS; i++)
  {
    m_aPortraits[i].RemoveSelf();
    m_aSlotButtons[i].RemoveSelf();
  }
  APstlMenuState::OnRemoval();
}

void AFrontEndNewGameSelectState::OnActivate()
{
  // -1 means nothing is picked, which OnMenuClose takes as leaving the menu.
  m_iSelectedSlot = -1;
  APstlMenuState::OnActivate();
}

TBOOL AFrontEndNewGameSelectState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  PlayCancelCue(a_eCommand);
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndNewGameSelectState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  // The id is the slot index given by AFrontEnd_BuildSlotButton.
  m_iSelectedSlot = a_pItem->GetId();
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  const APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetSlot(m_iSelectedSlot) : TNULL;
  // The slot is made current only once it is confirmed.
  m_bSlotInUse = pSlot && pSlot->m_uiInUse == 1;
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AFrontEndNewGameSelectState::OnMenuClose()
{
  if (m_iSelectedSlot < 0)
  {
    Remove();
    return;
  }
  if (!m_bSlotInUse)
  {
    PrepareSlot(m_iSelectedSlot, TFALSE);
    StartNewGame();
    return;
  }
  AMessagePopupState* pPopup = new AMessagePopupState(MenuString(1064), MenuString(289), TPString8(), 11, TFALSE, AInputCommand_Yes,
                                                      AInputCommand_No, AInputCommand(0), AInputCommand(0), 0);
  // Connected before the push, so the listener is in place when the popup can first answer.
  // Without a state stack nothing takes the popup over, and it is deleted here.
  m_oOverwritePopupListener.Connect(pPopup->GetEmitter(), this, &AFrontEndNewGameSelectState::OnOverwritePopupResponse, 0);
  if (AStateStackService* pController = AStateStackService::GetStack())
    pController->PushState(pPopup);
  else
    delete pPopup;
}

// Being static, it reaches the state through a_pCaller. A missing answer, or one other than Yes,
// counts as a refusal: the popup is removed and the slot keeps its game.
TBOOL AFrontEndNewGameSelectState::OnOverwritePopupResponse(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  AFrontEndNewGameSelectState* pThis = static_cast<AFrontEndNewGameSelectState*>(a_pCaller);
  pThis->m_oOverwritePopupListener.Disconnect();
  const AInputCommand* pAnswer = static_cast<const AInputCommand*>(a_pData);
  if (pAnswer && *pAnswer == AInputCommand_Yes)
  {
    PrepareSlot(pThis->m_iSelectedSlot, TTRUE);
    StartNewGame();
  }
  else
    static_cast<AMessagePopupState*>(a_pOwner)->Remove();
  return TFALSE;
}
