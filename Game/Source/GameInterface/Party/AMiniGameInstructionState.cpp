/*
 * Puts a mini-game's instruction picture on the load screen, pauses the root task and waits for a
 * continue key. Insertion builds the prompt, shows the picture and pauses, and updates drive the
 * blinking. A continue key goes through TryDismiss, which asks the mini-game's state before
 * DismissInstructions resets the load screen, removes this state and starts the game. The pause
 * set in OnInsertion is lifted in OnRemoval, so the two must stay paired. The mini-game's state is
 * optional and is checked before use.
 */
#include "GameInterface/Party/AMiniGameInstructionState.h"

#include "ALoadScreen.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Party/APartyMenuButton.h"
#include "GameInterface/Party/APartyScreen.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Input/TInputDeviceController.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGame.h"
#include "Services/AMiniGameService.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TPString8.h"

using namespace Vorlen;

TDEFINE_CLASS(AMiniGameInstructionState, AGameState, 0, 1)

AMiniGameInstructionState::AMiniGameInstructionState() : AMiniGameInstructionState(TNULL) {}

// The blink timer starts full, so the first update already shows the prompt that BuildPrompt
// leaves hidden.
AMiniGameInstructionState::AMiniGameInstructionState(AGameState* a_pMiniGameState)
    : m_pMiniGameState(a_pMiniGameState), m_fBlinkTimer(BLINK_TIME), m_fTotalTime(0.0f)
{
  APartyScreen::SetDialogInputMap(*this);
}

// The current level's own picture wins when the level index is in range and the mini-game names
// one; otherwise the service gives the name by mini-game. Without the service the name is empty.
void AMiniGameInstructionState::ShowPicture()
{
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const TINT32 iMiniGame = AGameLoader::GetCurrMiniGame();
  const AMiniGame* pMiniGame = pMiniGames ? pMiniGames->GetMiniGame(iMiniGame) : TNULL;
  const TINT32 iLevel = pMiniGames ? pMiniGames->GetLevelIndex() : -1;
  const char* szLevelPicture = pMiniGame && iLevel >= 0 && iLevel < AMiniGame::MAX_LEVELS ? pMiniGame->m_aszLevelInstructionPictures[iLevel] : TNULL;
  TBOOL bLocalised = TFALSE;
  if (szLevelPicture)
  {
    // The language's letter follows the name.
    T2Locale* pLocale = T2Locale::GetSingleton();
    const char* szLanguage = ALocaleManager::GetLanguageName(pLocale ? pLocale->GetLanguage() : ALocaleManager::GetDefaultLanguage());
    char acName[64];
    // Only the first letter of the language name is added: "Pic" with a language named "english"
    // becomes "Pice". The buffer holds 63 characters and the terminator, so the letter fits after
    // a name of up to 62.
    snprintf(acName, sizeof(acName), "%s%c", szLevelPicture, szLanguage[0]);
    m_strPicture = TPString8(acName);
    bLocalised = TTRUE;
  }
  else
    m_strPicture = TPString8(pMiniGames ? pMiniGames->GetInstructionPictureName(iMiniGame) : "");
  g_oLoadScreen.SetPicture(m_strPicture, bLocalised);
  g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
}

void AMiniGameInstructionState::OnInsertion()
{
  AGameState::OnInsertion();
  // The prompt is built only under a game GUI.
  if (APartyScreen::Root()) BuildPrompt();
  ShowPicture();
  if (ARootTask* pRootTask = ARootTask::GetSingleton()) pRootTask->SetPaused(TTRUE);
  AGameStateController::ms_bPausedByMenu = TTRUE;
  if (m_pMiniGameState) m_pMiniGameState->OnInstructionsShown();
}

void AMiniGameInstructionState::BuildPrompt()
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord18");
  T2GUITextureSection* pWood = T2GUITextureSectionManager::GetTextureSection("Wood_Thin");
  const TWCHAR* wszPrompt = APartyMenuButton::Text(PROMPT_TEXT);
  m_oPromptTextBox.Create(pFont, 300.0f);
  m_oPromptTextBox.SetScale(1.5f);
  m_oPromptTextBox.SetText(wszPrompt);
  // The text is measured at scale 1, so the width is multiplied by the box's scale: a text 200
  // wide needs 300.
  m_oPromptTextBox.SetWidth((pFont ? pFont->GetTextWidth(wszPrompt, 1.0f) : 0.0f) * 1.5f);
  T2GUIElement* pRoot = APartyScreen::Root();
  m_oPromptTextBox.SetTranslation(0.0f, pRoot ? -0.06f * pRoot->GetHeight() : -8.0f);
  m_oPromptPanel.SetTextureSection(pWood);
  if (pWood) m_oPromptPanel.SetDimensions(pWood->GetWidth(), pWood->GetHeight());
  m_oPromptPanel.SetTranslation(0.0f, -20.0f);
  m_oPromptPanel.AddChildTail(m_oPromptTextBox);
  m_oPromptPanel.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  APartyScreen::AddToRoot(m_oPromptPanel);
  m_oPromptPanel.Hide();
}

void AMiniGameInstructionState::OnRemoval()
{
  // Both elements are members of this state, so they leave the GUI tree here and the tree keeps no
  // link to them.
  m_oPromptPanel.Unlink();
  m_oPromptTextBox.Unlink();
  if (ARootTask* pRootTask = ARootTask::GetSingleton()) pRootTask->SetPaused(TFALSE);
  AGameStateController::ms_bPausedByMenu = TFALSE;
  AGameState::OnRemoval();
}

TBOOL AMiniGameInstructionState::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_fTotalTime += a_fDeltaTime;
  // The timer restarts from zero at a toggle and drops any excess. With steps of 0.25 it reads
  // 0.25, then 0.5, and the third step reaches 0.75 and toggles the panel.
  if (m_fBlinkTimer + a_fDeltaTime >= BLINK_TIME)
  {
    m_oPromptPanel.SetVisible(!m_oPromptPanel.IsVisible());
    m_fBlinkTimer = 0.0f;
  }
  else
    m_fBlinkTimer += a_fDeltaTime;
  return AGameState::OnUpdate(a_fDeltaTime);
}

void AMiniGameInstructionState::DismissInstructions()
{
  g_oLoadScreen.Reset();
  // The pointer is copied first so that no member is read after Remove().
  AGameState* pMiniGameState = m_pMiniGameState;
  Remove();
  if (pMiniGameState) pMiniGameState->OnStart();
}

TBOOL AMiniGameInstructionState::TryDismiss()
{
  const TBOOL bAllowed = !m_pMiniGameState || m_pMiniGameState->CanDismissInstructions();
  if (bAllowed) DismissInstructions();
  return bAllowed;
}

// A refused pad or keyboard key returns TFALSE at once, without going on to the base class. Other
// events, releases and events without a source do go to the base.
TBOOL AMiniGameInstructionState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (a_pEvent && a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN && a_pEvent->GetSource())
  {
    TInputDevice* pSource = a_pEvent->GetSource();
    const TINT32 iDoodad = a_pEvent->GetDoodad();
    if (pSource->IsA(&TGetClass(TInputDeviceController)) && iDoodad == PAD_START) return TryDismiss();
    if (pSource->IsA(&TGetClass(TInputDeviceKeyboard)) && (iDoodad == KEY_ESCAPE || iDoodad == KEY_RETURN || iDoodad == KEY_SPACE)) return TryDismiss();
    if (pSource->IsA(&TGetClass(TInputDeviceMouse)) && iDoodad == MOUSE_BUTTON1)
    {
      TryDismiss();
      return TTRUE;
    }
  }
  return AGameState::ProcessInput(a_pEvent);
}
