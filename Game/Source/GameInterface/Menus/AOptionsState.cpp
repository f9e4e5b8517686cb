/*
 * Offers two buttons that lead to the audio and control screens, and saves changed settings on the
 * way out. Insertion fills the inherited menu before the base lays it out. An activated button
 * only leaves its id in the selection; once the base has played the closing animation, the close
 * hook reads that id to push a screen or leave.
 */
#include "GameInterface/Menus/AOptionsState.h"

#include "GUI/AGUI2.h"
#include "GameInterface/Menus/AAudioOptionsState.h"
#include "GameInterface/Menus/AControlOptionsState.h"
#include "Locale/ALocaleManager.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

TDEFINE_CLASS(AOptionsState, APstlMenuState, 0, 1)

const TINT32 AOptionsState::OPTIONSBUTTON_TEXTS[NUM_BUTTONS] = {282, 281};
TBOOL AOptionsState::ms_bSettingsChanged = TFALSE;

// The table is indexed by button id, so its order has to follow the BUTTON_ constants: id 0 takes
// string 282, id 1 takes 281.
const TWCHAR* AOptionsState::GetButtonText(TINT32 a_iIndex)
{
  return ALocaleManager::FindStringOrEmpty(OPTIONSBUTTON_TEXTS[a_iIndex]);
}

void AOptionsState::OnInsertion()
{
  T2GUIFont* pFont = GetMenuFont();
  for (TINT32 i = 0; i < NUM_BUTTONS; i++)
  {
    const TWCHAR* wszText = GetButtonText(i);
    AGUI2Button& rButton = m_aButtons[i];
    rButton.Create(pFont, pFont ? pFont->GetTextWidth(wszText, 1.0f) : 0.0f, wszText, 10.0f);
    rButton.SetFocusedTextColour(BUTTON_FOCUSED_COLOUR);
    rButton.SetTextColour(BUTTON_COLOUR);
    rButton.SetDisabledTextColour(BUTTON_DISABLED_COLOUR);
    rButton.SetFocusedScale(1.0f);
    rButton.OnFocusLost();
    rButton.SetId(i);
    rButton.GetTextBox().SetShadow(TTRUE, SHADOW_COLOUR);
    rButton.GetTextBox().SetShadowAlpha(s_fShadowAlpha);
    rButton.GetTextBox().SetShadowOffset(5.0f, 5.0f);
    m_oMenu.AddMenuItem(rButton);
  }
  m_oMenu.SetFocusAt(m_aButtons[0]);
  m_oTitleTextBox.SetText(ALocaleManager::FindStringOrEmpty(TITLE_TEXT));
  APstlMenuState::OnInsertion();
}

void AOptionsState::OnRemoval()
{
  // The buttons are members and outlive the insertion; without this the next OnInsertion would add
  // them to the menu a second time.
  m_oMenu.RemoveAllItems();
  APstlMenuState::OnRemoval();
}

void AOptionsState::OnActivate()
{
  // -1 matches no case in OnMenuClose, so a close by "Cancel" leaves the hub instead of repeating
  // the last choice.
  m_iSelectedButton = -1;
  APstlMenuState::OnActivate();
}

TBOOL AOptionsState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Tested before the base call, which moves the state on to MENUSTATE_MENU_DISAPPEAR.
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && a_eCommand == AInputCommand_Cancel) PlayCue(SOUND_BACK);
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AOptionsState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  m_iSelectedButton = a_pItem->GetId();
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AOptionsState::OnMenuClose()
{
  AStateStackService* pStates = AStateStackService::GetStack();
  switch (m_iSelectedButton)
  {
    case BUTTON_AUDIO:
      if (pStates) pStates->PushState(new AAudioOptionsState);
      break;
    case BUTTON_CONTROLS:
      if (pStates) pStates->PushState(new AControlOptionsState);
      break;
    default:
      // From here on the code uses only the local stack pointer and a static flag, no member of
      // the state being removed.
      Remove();
      if (ms_bSettingsChanged)
      {
        if (pStates) pStates->SaveCurrentGameState(TFALSE, TFALSE, TTRUE);
        ms_bSettingsChanged = TFALSE;
      }
      break;
  }
}

void AOptionsState::UpdateTexts()
{
  for (TINT32 i = 0; i < NUM_BUTTONS; i++) m_aButtons[i].SetText(GetButtonText(i), TTRUE);
  m_oTitleTextBox.SetTextAndFitWidth(ALocaleManager::FindStringOrEmpty(TITLE_TEXT));
  m_oRectangle1.SetDimensions(1.25f * m_oTitleTextBox.GetWidth(), m_oRectangle1.GetHeight());
  // The size read next depends on the new texts, so the layout comes first.
  m_oMenu.LayoutItems();
  TFLOAT fWidth, fHeight;
  m_oMenu.GetDimensions(fWidth, fHeight);
  if (fWidth < MIN_MENU_WIDTH) fWidth = MIN_MENU_WIDTH;
  if (fHeight < MIN_MENU_HEIGHT) fHeight = MIN_MENU_HEIGHT;
  m_oDialog.LayoutFrame(fWidth + FRAME_ALLOWANCE, fHeight + FRAME_ALLOWANCE);
}
