/*
 * Serves two menus from one class, with m_iMode picking the texts, the number of buttons and what
 * a choice opens. A button's id is its index in the tables; OnMenuItemActivated stores it and
 * OnMenuClose turns it into the next state. That state is pushed on top of this one, so OnActivate
 * has to clear the old choice.
 */
#include "GameInterface/FrontEnd/AFrontEndBonusState.h"

#include "GameInterface/FrontEnd/ACreditsState.h"
#include "GameInterface/FrontEnd/AFrontEndArtGalleryState.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFrontEndBonusState, APstlMenuState, 0, 1)

const TINT32 AFrontEndBonusState::ms_aBonusTexts[MAX_NUM_BUTTONS] = {72, 73, 280};
const TINT32 AFrontEndBonusState::ms_aTrailerTexts[2] = {1062, 1063};
const char* const AFrontEndBonusState::ms_aTrailerMovies[2] = {"Trailer1", "Trailer2"};

AFrontEndBonusState::AFrontEndBonusState(TINT32 a_iMode) : m_iSelectedButton(-1), m_iMode(a_iMode) {}

void AFrontEndBonusState::OnInsertion()
{
  if (HasGUI())
  {
    // In the trailer menu the third button is never added, as the trailer tables have two entries.
    for (TINT32 i = 0; i < GetNumButtons(); i++)
      AddTextButton(m_aButtons[i], MenuString(m_iMode == 0 ? ms_aBonusTexts[i] : ms_aTrailerTexts[i]), i);
    m_oMenu.SetFocusAt(m_aButtons[0]);
    m_oMenu.SetItemSpacing(5.0f);
  }
  m_oTitleTextBox.SetText(MenuString(m_iMode == 0 ? 236 : 74));
  APstlMenuState::OnInsertion();
}

void AFrontEndBonusState::OnRemoval()
{
  for (AGUI2Button& rButton : m_aButtons) rButton.RemoveSelf();
  APstlMenuState::OnRemoval();
}

void AFrontEndBonusState::OnActivate()
{
  // Without this reset, closing the menu after coming back from a pushed state would open the
  // earlier choice again. The music is asked for again too, since starting a trailer stops it.
  m_iSelectedButton = -1;
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->PlayBackgroundMusic(1);
  APstlMenuState::OnActivate();
}

TBOOL AFrontEndBonusState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  PlayCancelCue(a_eCommand);
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndBonusState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  m_iSelectedButton = a_pItem->GetId();
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AFrontEndBonusState::OnMenuClose()
{
  AStateStackService* pController = AStateStackService::GetStack();
  AGameState* pNext = TNULL;
  if (m_iMode == 0)
  {
    // The button index is passed on as the gallery's mode: 0 for pictures, 1 for clips.
    if (m_iSelectedButton == 0 || m_iSelectedButton == 1)
      pNext = new AFrontEndArtGalleryState(m_iSelectedButton);
    else if (m_iSelectedButton == 2)
      pNext = new ACreditsState(TFALSE, TFALSE);
  }
  else if (TUINT32(m_iSelectedButton) < 2)
  {
    // The unsigned test above also rejects -1, which becomes 4294967295.
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->StopBackgroundMusic();
    pNext = new (std::nothrow) AMovieState(ms_aTrailerMovies[m_iSelectedButton], 0, TNULL, 0);
  }
  // Leaving without a choice ends here, and so does a failed allocation of the trailer's movie
  // state.
  if (!pNext)
  {
    Remove();
    return;
  }
  if (pController)
    pController->PushState(pNext);
  else
    delete pNext;
}
