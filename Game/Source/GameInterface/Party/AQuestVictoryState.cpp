/*
 * Runs a modal dialog with a save and a close button, holding the root task paused and the main
 * profile's updates off from insertion to removal. Insertion nests the message and the menu in a
 * content box, and that box in the centre piece of the frame. Commands go to the menu, whose
 * callback only records the choice; the next OnUpdate removes the state and, if asked, requests
 * the save. OnRemoval takes the elements apart and undoes the pause and the profile setting.
 */
#include "GameInterface/Party/AQuestVictoryState.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Locale/ALocaleManager.h"
#include "Services/AStateStackService.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

TDEFINE_CLASS(AQuestVictoryState, AGameState, 0, 1)

namespace {

void QuestVictoryProfileUpdates(TBOOL a_bEnable)
{
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetEnableUpdates(a_bEnable);
}

}  // namespace

// The fonts found in OnInsertion are kept through removal and released only when the state is
// destroyed.
AQuestVictoryState::~AQuestVictoryState()
{
  T2GUIFontManager::ReleaseFont(m_pTitleFont);
  T2GUIFontManager::ReleaseFont(m_pButtonFont);
}

// Needs m_pButtonFont, so the fonts must be found before the first call. The button is also added
// to the menu here, and LayoutItems has to follow once both are in.
void AQuestVictoryState::CreateButton(AGUI2Button& a_rButton, TINT32 a_iString, TFLOAT a_fWidth)
{
  a_rButton.Create(m_pButtonFont, a_fWidth, ALocaleManager::FindStringOrEmpty(a_iString), 2.5f);
  a_rButton.SetHighlightTexture("grad2");
  m_oMenu.AddMenuItem(a_rButton);
}

void AQuestVictoryState::OnInsertion()
{
  AGameState::OnInsertion();
  SetInputMapIfKnown("DialogInputMap");
  m_pTitleFont = T2GUIFontManager::FindFont("Rekord26");
  m_pButtonFont = T2GUIFontManager::FindFont("Rekord18");
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  const TFLOAT fWidth = pRoot ? pRoot->GetWidth() : AGUI2::GUI_WIDTH;
  static const char* const s_apFrame[AGUI2Dialog::NUM_FRAME_PIECES] = {"glowframe7", "glowframe8", "glowframe5", "glowframe4", "glowframe",
                                                                       "glowframe6", "glowframe1", "glowframe2", "glowframe3"};
  m_oFrame.SetFrameTextures(s_apFrame);
  m_oFrame.SetColour(0x00D3DCAD);
  m_oFrame.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);

  m_oMessage.Create(m_pTitleFont, 0.8f * fWidth);
  m_oMessage.SetText(ALocaleManager::FindStringOrEmpty(MESSAGE_STRING));
  m_oMessage.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oMessage.SetColour(0xFFFFEA66);
  m_oMessage.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oContent.AddChildTail(m_oMessage);

  CreateButton(m_oSaveButton, SAVE_STRING, 0.4f * fWidth);
  CreateButton(m_oCloseButton, CLOSE_STRING, 0.4f * fWidth);
  m_oMenu.LayoutItems();
  m_oMenu.SetItemActivatedCallback(OnButtonActivated);
  m_oMenu.SetCallbackUserData(this);
  m_oMenu.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oMenu.SetFocusSound(166);
  m_oMenu.SetActivateSound(168);
  m_oMenu.SetBackSound(167);
  m_oMenu.SetNegativeSound(163);
  m_oMenu.SetFocusAt(m_oSaveButton);
  m_oContent.AddChildTail(m_oMenu);

  // The message hangs from the top of the box and the menu stands at its bottom, so the box takes
  // the larger width and the sum of the heights: 640 by 60 and 320 by 80 give 640 by 140. This
  // must be set before FitToContent sizes the frame around it.
  const TFLOAT fContentWidth = m_oMessage.GetWidth() > m_oMenu.GetWidth() ? m_oMessage.GetWidth() : m_oMenu.GetWidth();
  m_oContent.SetDimensions(fContentWidth, m_oMessage.GetHeight() + m_oMenu.GetHeight());
  m_oContent.SetColour(0);
  m_oContent.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oFrame.AddToFramePiece(m_oContent, AGUI2Dialog::PIECE_CENTRE);
  m_oFrame.FitToContent();
  if (pRoot) pRoot->AddChildTail(m_oFrame);
  m_oFrame.Show();

  QuestVictoryProfileUpdates(TFALSE);
  if (ARootTask* pRootTask = ARootTask::GetSingleton()) pRootTask->SetPaused(TTRUE);
}

// The user data is the state itself, as set in OnInsertion. Any item other than the save button
// closes without saving.
void AQuestVictoryState::OnButtonActivated(void* a_pUserData, AGUI2MenuItem* a_pItem)
{
  AQuestVictoryState* pState = static_cast<AQuestVictoryState*>(a_pUserData);
  pState->m_bSaveRequested = a_pItem == &pState->m_oSaveButton;
  pState->m_bClosing = TTRUE;
}

TBOOL AQuestVictoryState::OnUpdate(TFLOAT a_fDeltaTime)
{
  AGameState::OnUpdate(a_fDeltaTime);
  // The menu is updated only until a choice is made; the update after that takes the closing path.
  if (!m_bClosing)
  {
    m_oMenu.Update(a_fDeltaTime);
    return TTRUE;
  }
  // The flag is read before the state goes.
  const TBOOL bSave = m_bSaveRequested;
  // Both flags are cleared before Remove(), so one choice closes the dialog once and a later
  // insertion does not start out closing.
  m_bClosing = m_bSaveRequested = TFALSE;
  Remove();
  AStateStackService* pStates = AStateStackService::GetStack();
  if (bSave && pStates) pStates->SaveCurrentGameState(TFALSE, TTRUE, TFALSE);
  return TTRUE;
}

TBOOL AQuestVictoryState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  return m_oMenu.ProcessCommand(a_eCommand, a_pEvent);
}

void AQuestVictoryState::OnRemoval()
{
  m_oFrame.RemoveSelf();
  m_oContent.RemoveSelf();
  m_oMessage.RemoveSelf();
  // The buttons are members that CreateButton adds on every insertion, so they must leave the menu
  // here or a second insertion would add them twice.
  m_oMenu.RemoveAllItems();
  m_oMenu.RemoveSelf();
  QuestVictoryProfileUpdates(TTRUE);
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(TFALSE);
  AGameState::OnRemoval();
}
