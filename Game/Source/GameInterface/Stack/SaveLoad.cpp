/*
 * Holds the game still while a save or load runs, and moves data between the running game and the
 * save header and slots. The constructor builds a hidden background and dialog under the GUI root;
 * OnInsertion pauses the game and OnRemoval undoes that. SaveToSlot gathers the settings and game
 * state into the buffers of m_pProgress, and ApplyLoadedSave takes the settings and unlocks back
 * out. No disc access happens here: a derived class calls SaveToSlot before it writes and
 * ApplyLoadedSave after it has read.
 */
#include "GameInterface/Stack/SaveLoad.h"

#include <cstring>
#include <ctime>

#include "AOptions.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIFontManager.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AHintManager.h"
#include "Helpers/APlayerProgress.h"
#include "Input/AInputMapManager.h"
#include "Locale/ALocaleManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(SaveLoad, AGameState, 0, 1)

namespace {

// Nine pieces row by row from the top left, so the order is fixed; the horizontal and vertical
// borders each serve two sides.
const char* const kFrameTextures[AGUI2Dialog::NUM_FRAME_PIECES] = {
    "Border_Top_Left",    "Border_Horizontal", "Border_Top_Right",  "Border_Vertical",    "Border_Middle",
    "Border_Vertical",    "Border_Bottom_Left", "Border_Horizontal", "Border_Bottom_Right"};

}  // namespace

SaveLoad::SaveLoad(APlayerProgress* a_pProgress, TBOOL a_bBackground)
    : m_pMessageBox(TNULL),
      m_pFont(TNULL),
      m_fTextWidth(0.0f),
      m_fMessageTime(0.0f),
      m_pBackground(TNULL),
      m_pDialog(TNULL),
      m_pProgress(a_pProgress),
      m_bBackground(a_bBackground),
      m_bWasPaused(TFALSE),
      m_bPrevPausedByMenu(TFALSE),
      m_bUseSavedLanguage(TFALSE)
{
  m_pFont = T2GUIFontManager::FindFont("Rekord18");
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (pGUI) pGUI->GetDimensions(fWidth, fHeight);

  if (a_bBackground)
  {
    m_pBackground = new T2GUIRectangle;
    m_pBackground->SetDimensions(fWidth, fHeight);
    m_pBackground->SetColour(BACKGROUND_COLOUR);
    m_pBackground->Hide();
    if (pRoot) pRoot->AddChildTail(*m_pBackground);
  }

  m_pDialog = new AGUI2Dialog;
  m_pDialog->SetFrameTextures(kFrameTextures);
  m_pDialog->LayoutFrame(fWidth, fHeight);
  m_pDialog->Hide();
  if (pRoot) pRoot->AddChildTail(*m_pDialog);
  // Has to follow LayoutFrame, which sizes the dialog; a width of 500 leaves 400 for the text.
  m_fTextWidth = 0.8f * m_pDialog->GetWidth();

  m_pMessageBox = new AGUI2TextBox;
  m_pMessageBox->Create(m_pFont, m_fTextWidth);
  m_pMessageBox->SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_pMessageBox->SetShadow(TTRUE, SHADOW_COLOUR);
  m_pMessageBox->SetShadowAlpha(0.6f);
  m_pMessageBox->SetShadowOffset(5.0f * m_pMessageBox->GetScale(), 5.0f * m_pMessageBox->GetScale());
  m_pDialog->AddChildTail(*m_pMessageBox);

  static const TPString8 s_oDialogInputMap("DialogInputMap");
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  if (pMaps && pMaps->FindMap(s_oDialogInputMap)) SetInputMap(s_oDialogInputMap);
}

SaveLoad::~SaveLoad()
{
  delete m_pMessageBox;
  delete m_pDialog;
  delete m_pBackground;
}

void SaveLoad::OnInsertion()
{
  m_bPrevPausedByMenu = AGameStateController::ms_bPausedByMenu;
  AGameStateController::ms_bPausedByMenu = TTRUE;
  // TRUE makes OnRemoval leave the pause alone. It turns FALSE just below when this state is the
  // one that pauses the root task, so a pause set elsewhere survives.
  m_bWasPaused = TTRUE;
  ARootTask* pRootTask = ARootTask::GetSingleton();
  if (!AFrontEndMainMenuState2::ms_bIsInserted && pRootTask && !pRootTask->IsPaused())
  {
    m_bWasPaused = TFALSE;
    pRootTask->SetPaused(TTRUE);
  }
  AGameState::OnInsertion();
  if (m_pBackground) m_pBackground->Show();
}

void SaveLoad::OnRemoval()
{
  if (!m_bWasPaused)
    if (ARootTask* pRootTask = ARootTask::GetSingleton()) pRootTask->SetPaused(TFALSE);
  if (m_pBackground) m_pBackground->Hide();
  AGameStateController::ms_bPausedByMenu = m_bPrevPausedByMenu;
  AGameState::OnRemoval();
}

TBOOL SaveLoad::SaveToSlot(TBOOL a_bSettingsOnly, TBOOL a_bSnapshot)
{
  if (!m_pProgress) return TFALSE;
  m_pProgress->StoreProgressWords();
  if (AOptions* pOptions = AOptions::GetSingleton())
    pOptions->SaveSettings(m_pProgress->GetSaveData()->m_aSettings, APlayerProgress::SETTINGS_SIZE);
  // The header is already updated here, so a FALSE further down means that the slot was not
  // filled, not that nothing changed.
  if (a_bSettingsOnly) return TTRUE;

  AHackedQuickSave* pQuickSave = AHackedQuickSave::GetSingleton();
  if (!pQuickSave) return TFALSE;
  if (a_bSnapshot)
  {
    // Without a snapshot, or when neither test holds, the quick save buffers go into the slot as
    // they stand.
    if (AGameLoader::IsMainGameLoaded())
    {
      pQuickSave->ResetBuffers(TFALSE);
      pQuickSave->SaveWorld();
    }
    else if (AGameLoader::IsGameStateLibraryLoaded())
    {
      // Just the day and profile buffers are emptied and filled again; the others are not touched
      // here.
      pQuickSave->GetBuffer(AHackedQuickSave::BUFFER_DAY)->Clear();
      pQuickSave->GetBuffer(AHackedQuickSave::BUFFER_PROFILE)->Clear();
      pQuickSave->SaveDayState();
      pQuickSave->SaveProfileState();
    }
  }

  APlayerProgress::SaveSlot* pSlot = m_pProgress->GetCurrentSlot();
  if (!pSlot) return TFALSE;
  pQuickSave->SaveToSlotData(pSlot->m_aQuickSave, APlayerProgress::QUICKSAVE_SIZE);
  AHintManager::SaveState(pSlot->m_aHints, APlayerProgress::HINTS_SIZE);
  if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->Save(pSlot->m_aHighScores, APlayerProgress::HIGHSCORES_SIZE);
  TINT32 aiProgress[4] = {};
  AGameLoader::SaveProgressInfo(aiProgress);
  memcpy(pSlot->m_aProgressInfo, aiProgress, sizeof(aiProgress));

  const time_t iNow = time(TNULL);
  tm oLocal = {};
  localtime_r(&iNow, &oLocal);
  // Year, zero-based month and day are packed from the high bits down: 5 March 2024 gives
  // 0x07E80205. The time on the next line leaves its low byte 0, so 14:30:15 gives 0x0E1E0F00.
  pSlot->SetSaveDate(TUINT32(oLocal.tm_year + 1900) << 16 | TUINT32(oLocal.tm_mon) << 8 | TUINT32(oLocal.tm_mday));
  pSlot->SetSaveTime(TUINT32(oLocal.tm_hour) << 24 | TUINT32(oLocal.tm_min) << 16 | TUINT32(oLocal.tm_sec) << 8);
  // Marked last, when all the data is in; SaveLoadSKU::CheckSlots skips a slot whose mark is 0.
  pSlot->m_uiInUse = 1;
  return TTRUE;
}

void SaveLoad::ApplyLoadedSave()
{
  AOptions* pOptions = AOptions::GetSingleton();
  if (!m_pProgress) return;
  APlayerProgress::SaveData* pHeader = m_pProgress->GetSaveData();
  if (pOptions)
  {
    // -1 stands for no override. The current language must be read before LoadSavedSettings
    // replaces it. With m_bUseSavedLanguage the loaded one stays unless it is unsupported, and
    // then the default language, if there is one, takes its place.
    TINT32 iLanguage = -1;
    if (!m_bUseSavedLanguage && pOptions->GetLanguage() != -1) iLanguage = pOptions->GetLanguage();
    pOptions->LoadSavedSettings(pHeader->m_aSettings, APlayerProgress::SETTINGS_SIZE);
    if (m_bUseSavedLanguage && !ALocaleManager::IsLanguageSupported(pOptions->GetLanguage()) && ALocaleManager::GetDefaultLanguage() != -1)
      iLanguage = ALocaleManager::GetDefaultLanguage();
    if (iLanguage != -1) pOptions->SetLanguage(iLanguage);
    pOptions->ApplySettings();
  }
  // ORed together, so bits already set are not lost to an older save: 0x1 here and 0x4 in the
  // header give 0x5.
  m_pProgress->SetUnk24(m_pProgress->GetUnk24() | pHeader->GetUnk24());
  m_pProgress->UnlockFlags(pHeader->GetUnlockedFlags());
}
