/*
 * Offers three developer screens and opens the chosen one on top of itself. OnMenuItemActivated
 * stores the button's id, and OnMenuClose later turns that id into a new state and pushes it. A
 * close without a choice removes the menu, and a choice that can't be opened activates it again.
 */
#include "GameInterface/Developer/AFrontEndDebugState.h"
#include "GameInterface/Stack/AStateInputMap.h"

#include "GameInterface/FrontEnd/AFrontEndCharacterSelectState.h"
#include "GameInterface/Developer/AFrontEndDebugPrevTerrainState.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndDebugState, APstlMenuState, 0, 1)

const TWCHAR* const AFrontEndDebugState::ms_aButtonTexts[NUM_BUTTONS] = {u"Debug MiniGames", u"Preview Scripted Sequences", u"Preview Terrains"};

AFrontEndDebugState::AFrontEndDebugState() : m_iSelectedButton(-1) {}

void AFrontEndDebugState::OnInsertion()
{
  AStateInputMap_Set(*this, "DialogInputMap");
  if (HasGUI())
  {
    // The ids 0 to 2 are the case numbers in OnMenuClose, so the two have to keep the same order.
    for (TINT32 i = 0; i < NUM_BUTTONS; i++) AddTextButton(m_aButtons[i], ms_aButtonTexts[i], i);
    m_oMenu.SetFocusAt(m_aButtons[0]);
  }
  m_oTitleTextBox.SetText(u"DEBUG MENU");
  APstlMenuState::OnInsertion();
}

void AFrontEndDebugState::OnRemoval()
{
  for (AGUI2Button& rButton : m_aButtons) rButton.RemoveSelf();
  APstlMenuState::OnRemoval();
}

void AFrontEndDebugState::OnActivate()
{
  // -1 means no choice; without this reset, cancelling after a return from a screen would open
  // that screen again.
  m_iSelectedButton = -1;
  APstlMenuState::OnActivate();
}

TBOOL AFrontEndDebugState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Sees the command before the base class can act on it.
  PlayCancelCue(a_eCommand);
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndDebugState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  // Stored before the button is processed, because OnMenuClose picks the next state from it.
  m_iSelectedButton = a_pItem->GetId();
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AFrontEndDebugState::OnMenuClose()
{
  AStateStackService* pController = AStateStackService::GetStack();
  AGameState* pNext = TNULL;
  switch (m_iSelectedButton)
  {
    // The character set-up, then the single-player mini-game list or the
    // sequence list.
    case 0: pNext = new AFrontEndCharacterSelectState(TFALSE, TFALSE, TFALSE); break;
    case 1: pNext = new AFrontEndCharacterSelectState(TFALSE, TFALSE, TTRUE); break;
    case 2: pNext = new AFrontEndDebugPrevTerrainState; break;
    default: break;
  }
  // With -1 the switch took its default, so there is no new state to free here.
  if (m_iSelectedButton < 0)
  {
    Remove();
    return;
  }
  if (pNext && pController)
    pController->PushState(pNext);
  else
  {
    // Nothing to open: the menu opens again.
    delete pNext;
    // Also reached when there is no stack to push on; deleting a null pNext does nothing.
    OnActivate();
  }
}
