/*
 * Pauses the game while its menu is on the stack and lets it go on at removal. OnInsertion builds
 * the header and the entries that IsEntryShown admits, each with its index as id. Activating an
 * entry records it in m_iSelectedButton and closes the menu, and OnMenuClose then reads that field
 * to decide whether the state leaves the stack.
 */
#include "GameInterface/AStartMenuState.h"

#include "GUI/AGUI2.h"
#include "GameInterface/AGameStateController.h"
#include "Helpers/AGameLoader.h"
#include "Locale/ALocaleManager.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AStartMenuState, APstlMenuState, 0, 1)

TINT32 AStartMenuState::ms_aButtonTexts[NUM_BUTTONS] = {335, 334, 294, 295, 333};
const TFLOAT AStartMenuState::ms_afButtonTilts[NUM_BUTTONS] = {2.0f, -3.0f, -2.0f, 2.0f, 3.0f};

AStartMenuState::AStartMenuState() : m_iSelectedButton(-1)
{
  // The caption table is static and writable, so a new menu puts the last caption back to its
  // default.
  ms_aButtonTexts[4] = 333;
}

TBOOL AStartMenuState::IsEntryShown(TINT32 a_iIndex)
{
  return AGameLoader::IsInMiniGame() || a_iIndex == 0 || a_iIndex == 2 || a_iIndex == 4;
}

void AStartMenuState::OnInsertion()
{
  m_bHasRectangle2 = TTRUE;
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(TTRUE);
  AGameStateController::ms_bPausedByMenu = TTRUE;
  // Without a GUI the pause above still holds; only the header and buttons are left out.
  if (!HasGUI())
  {
    APstlMenuState::OnInsertion();
    return;
  }
  T2GUIFont* pFont = GetMenuFont();

  const TWCHAR* wszHeader = ALocaleManager::FindString(HEADER_TEXT);
  if (!wszHeader) wszHeader = u"";
  m_oHeaderTextBox.Create(pFont, pFont ? pFont->GetTextWidth(wszHeader, HEADER_SCALE) : 0.0f);
  m_oHeaderTextBox.SetText(wszHeader);
  m_oHeaderTextBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oHeaderTextBox.SetColour(TITLE_COLOUR);
  m_oHeaderTextBox.SetTranslation(0.0f, 20.0f);
  m_oHeaderTextBox.SetScale(HEADER_SCALE);
  m_oHeaderTextBox.SetShadow(TTRUE, SHADOW_COLOUR);
  m_oHeaderTextBox.SetShadowAlpha(SHADOW_ALPHA);
  m_oHeaderTextBox.SetShadowOffsetUnscaled(5.0f * HEADER_SCALE, 5.0f * HEADER_SCALE);

  for (TINT32 i = 0; i < NUM_BUTTONS; i++)
  {
    if (!IsEntryShown(i)) continue;
    // The id is the table index, not the place in the menu: the main game shows ids 0, 2 and 4, so
    // BUTTON_RESUME means the same entry in both layouts.
    AddMenuButton(m_aButtons[i], ms_aButtonTexts[i], i, ms_afButtonTilts[i]);
  }
  m_oMenu.SetFocusAt(m_aButtons[0]);
  m_oDialog.Hide();
  APstlMenuState::OnInsertion();
  AGUI2* pGUI = AGUI2::GetSingleton();
  // The header hangs under the root and not under the menu, which is why OnRemoval unlinks it on
  // its own.
  if (pGUI && pGUI->GetRootElement()) pGUI->GetRootElement()->AddChildTail(m_oHeaderTextBox);
}

void AStartMenuState::OnRemoval()
{
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(TFALSE);
  AGameStateController::ms_bPausedByMenu = TFALSE;
  m_oMenu.RemoveAllItems();
  m_oHeaderTextBox.RemoveSelf();
  APstlMenuState::OnRemoval();
}

void AStartMenuState::OnActivate()
{
  // Forgets an earlier choice, so a later close without one is seen as a cancel.
  m_iSelectedButton = -1;
  APstlMenuState::OnActivate();
  m_oRectangle1.Hide();
}

TBOOL AStartMenuState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // While the menu is not fully visible or its input is locked, "Start" goes on unchanged.
  if (a_eCommand == AInputCommand_Start && m_eMenuState == MENUSTATE_MENU_VISIBLE && !m_bInputLocked) a_eCommand = AInputCommand_Cancel;
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AStartMenuState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  // Other ids return here, leaving the menu open.
  if (!a_pItem || a_pItem->GetId() != BUTTON_RESUME) return;
  m_iSelectedButton = BUTTON_RESUME;
  CloseMenu();
}

void AStartMenuState::OnMenuClose()
{
  if (m_iSelectedButton == -1 || m_iSelectedButton == BUTTON_RESUME) Remove();
}
