/*
 * Pauses the world, the ambient sound and, where HoldsMusic says so, the music on insertion, and
 * lifts those holds on removal, except that ambient sound stays paused while a quit or restart is
 * under way. Choosing an entry only records its id; the action runs later in OnMenuClose, which
 * reads that id. The quit and information entries push a pop-up and connect a listener whose
 * static callback casts the caller pointer back to the menu. Quit and restart must raise their
 * controller flags before Remove, because OnRemoval reads them.
 */
#include "GameInterface/Menus/AStartMenuState.h"

#include "GUI/AGUI2.h"
#include "GUI/AGUI2ModelRendererScreen.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Menus/AMessagePopupState.h"
#include "GameInterface/Menus/AOptionsState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Locale/ALocaleManager.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Services/AMiniGameService.h"
#include "Sound/AAmbientSoundManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TPString8.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AStartMenuState, APstlMenuState, 0, 1)

TINT32 AStartMenuState::ms_aButtonTexts[NUM_BUTTONS] = {335, 334, 294, 295, 333};
const TFLOAT AStartMenuState::ms_afButtonTilts[NUM_BUTTONS] = {2.0f, -3.0f, -2.0f, 2.0f, 3.0f};
// Static, so it outlives one menu; HandleQuitAnswer clears it first and reads it last, which lets
// a custom quit handler ask for the closing steps by setting it.
TBOOL AStartMenuState::ms_bQuitConfirmed = TFALSE;

namespace {

constexpr TINT32 kStartMenuQuitTitle = 1064;
constexpr TINT32 kStartMenuInfoTitle = 295;
// Together 0x411. The quit flags 0x510 share 0x410 with it, the mini-game quit 0x500 shares 0x400
// and the restart 0x1510 shares 0x410, so OnRemoval recognises each of the three by a non-zero
// AND.
constexpr TUINT16 kStartMenuTransitionFlags = 0x11 | 0x400;

// Takes the last entry of the assigned list and yields null without a manager, an assigned quest
// or an instance, so callers must test the result.
AQuest* StartMenuLastQuest()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TINT32 iCount = pQuests ? pQuests->GetNumAssignedQuests() : 0;
  AQuestInstance* pInstance = iCount > 0 ? pQuests->GetAssignedQuest(iCount - 1) : TNULL;
  return pInstance ? pInstance->GetQuest() : TNULL;
}

TBOOL StartMenuStateOnStack(const char* a_szClass)
{
  AStateStackService* pStates = AStateStackService::GetStack();
  return pStates && pStates->FindNamedState(a_szClass, AStateStackService::NAME_ON_STACK) != TNULL;
}

}  // namespace

AStartMenuState::AStartMenuState()
    : m_iSelectedButton(-1), m_fnQuitHandler(TNULL), m_pQuitHandlerUserData(TNULL), m_bShowQuestRequirement(TFALSE)
{
  // The text table is shared by menus, so a caption set for an earlier one would linger;
  // SetQuitButtonText therefore changes the button only when called after construction and before
  // the buttons are built.
  ms_aButtonTexts[BUTTON_QUIT] = QUIT_TEXT;
  m_pButtonRotations = new TFLOAT[NUM_BUTTONS];
  // Degrees to radians: 2 / 180 * pi is about 0.035.
  for (TINT32 i = 0; i < NUM_BUTTONS; i++) m_pButtonRotations[i] = ms_afButtonTilts[i] / 180.0f * 3.1415927f;
}

// In a mini-game every index passes; elsewhere restart is left out and the information entry
// depends on m_bShowQuestRequirement, which OnInsertion must set first.
TBOOL AStartMenuState::IsEntryShown(TINT32 a_iIndex) const
{
  return AGameLoader::IsInMiniGame() || a_iIndex == BUTTON_RESUME || a_iIndex == BUTTON_OPTIONS || a_iIndex == BUTTON_QUIT ||
         (a_iIndex == BUTTON_INFO && m_bShowQuestRequirement);
}

TBOOL AStartMenuState::HoldsMusic()
{
  return !AGameLoader::IsMainGameLoaded() || StartMenuStateOnStack("AGopherShopGame");
}

// In story mode the quit caption is 336 or 337 and the shared table is bypassed, so
// SetQuitButtonText shows no effect on the button there.
TINT32 AStartMenuState::GetButtonTextId(TINT32 a_iIndex) const
{
  if (a_iIndex == BUTTON_QUIT && AGameLoader::IsStoryMode()) return AGameLoader::WasBarnExploreMiniGame() ? 336 : 337;
  return ms_aButtonTexts[a_iIndex];
}

void AStartMenuState::BuildHeader(T2GUIFont* a_pFont)
{
  const TWCHAR* wszHeader = ALocaleManager::FindStringOrEmpty(HEADER_TEXT);
  m_oHeaderTextBox.Create(a_pFont, a_pFont ? a_pFont->GetTextWidth(wszHeader, HEADER_SCALE) : 0.0f);
  m_oHeaderTextBox.SetText(wszHeader);
  m_oHeaderTextBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oHeaderTextBox.SetColour(TITLE_COLOUR);
  m_oHeaderTextBox.SetTranslation(0.0f, 20.0f);
  m_oHeaderTextBox.SetScale(HEADER_SCALE);
  m_oHeaderTextBox.SetShadow(TTRUE, SHADOW_COLOUR);
  m_oHeaderTextBox.SetShadowAlpha(SHADOW_ALPHA);
  m_oHeaderTextBox.SetShadowOffsetUnscaled(5.0f * HEADER_SCALE, 5.0f * HEADER_SCALE);
}

void AStartMenuState::AddButton(TINT32 a_iIndex, T2GUIFont* a_pFont)
{
  AGUI2Button& rButton = m_aButtons[a_iIndex];
  AddMenuButton(rButton, GetButtonTextId(a_iIndex), a_iIndex, ms_afButtonTilts[a_iIndex]);
  rButton.SetScaleOnFocus(TFALSE);
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  // A button wider than half the root is narrowed: with a root of 800 and a button of 450, 800 <
  // 900 holds and the text box gets 400. The background is resized afterwards because it has to
  // fit the new text width.
  if (pRoot && pRoot->GetWidth() < 2.0f * rButton.GetWidth())
  {
    // Captions are held to half the screen.
    rButton.GetTextBox().SetWidth(0.5f * pRoot->GetWidth());
    rButton.ResizeBackground(1.0f, 1.0f);
  }
  const TFLOAT fScale = rButton.GetTextBox().GetScale();
  rButton.GetTextBox().SetShadowOffsetUnscaled(5.0f * fScale, 5.0f * fScale);
}

void AStartMenuState::OnInsertion()
{
  if (StartMenuStateOnStack("ABarnExploreMinigameState"))
    if (AMultiplexStreamPlayer* pStreams = AMultiplexStreamPlayer::GetSingleton()) pStreams->SetPaused(TTRUE);
  m_bHasRectangle2 = TTRUE;
  T2GUIFont* pFont = GetMenuFont();
  AQuest* pQuest = StartMenuLastQuest();
  // Must be known before the loop below, since IsEntryShown reads it; a text id of 0 or less
  // counts as no requirement.
  m_bShowQuestRequirement = pQuest && pQuest->GetRequirementTextId() > 0;
  if (HasGUI())
  {
    BuildHeader(pFont);
    for (TINT32 i = 0; i < NUM_BUTTONS; i++)
      if (IsEntryShown(i)) AddButton(i, pFont);
    m_oMenu.SetFocusAt(m_aButtons[BUTTON_RESUME]);
  }
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(TTRUE);
  if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->SetPaused(TTRUE);
  AGameStateController::ms_bPausedByMenu = TTRUE;
  m_oDialog.Hide();
  m_bPulseFocusedItem = TFALSE;
  if (HoldsMusic())
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TFALSE, TTRUE);
  APstlMenuState::OnInsertion();
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (pGUI && pGUI->GetRootElement()) pGUI->GetRootElement()->AddChildTail(m_oHeaderTextBox);
  if (AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance()) pScreen->SetRenderEnabled(TFALSE);
}

void AStartMenuState::OnRemoval()
{
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(TFALSE);
  AStateStackService* pStates = AStateStackService::GetStack();
  // A null stack counts as no transition. During one, the ambient sound and the barn streams stay
  // paused, so they do not start up again while the game is being left or restarted; the world and
  // the music are released either way.
  const TBOOL bTransition = pStates && (pStates->GetFlags() & kStartMenuTransitionFlags) != 0;
  if (!bTransition)
    if (AAmbientSoundManager* pAmbient = AAmbientSoundManager::GetSingleton()) pAmbient->SetPaused(TFALSE);
  AGameStateController::ms_bPausedByMenu = TFALSE;
  m_oMenu.RemoveAllItems();
  if (HoldsMusic())
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TTRUE, TTRUE);
  if (!bTransition && StartMenuStateOnStack("ABarnExploreMinigameState"))
    if (AMultiplexStreamPlayer* pStreams = AMultiplexStreamPlayer::GetSingleton()) pStreams->SetPaused(TFALSE);
  m_oHeaderTextBox.RemoveSelf();
  if (AGUI2ModelRendererScreen* pScreen = AGUI2ModelRendererScreen::GetInstance()) pScreen->SetRenderEnabled(TTRUE);
  APstlMenuState::OnRemoval();
}

// Runs the base activation first because the state set afterwards has to replace whatever it
// chose. Clearing the selection means that a close without a new choice falls to the default
// branch of OnMenuClose and resumes the game.
void AStartMenuState::OnActivate()
{
  m_iSelectedButton = -1;
  APstlMenuState::OnActivate();
  m_eMenuState = MENUSTATE_MENU_APPEAR;
  m_oRectangle1.Hide();
}

TBOOL AStartMenuState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (a_eCommand == AInputCommand_Start && m_eMenuState == MENUSTATE_MENU_VISIBLE && !m_bInputLocked) a_eCommand = AInputCommand_Cancel;
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

TBOOL AStartMenuState::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateMenuButtons(a_fDeltaTime);
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && m_bInputLocked) UpdateFocusedButton(a_fDeltaTime);
  return APstlMenuState::OnUpdate(a_fDeltaTime);
}

void AStartMenuState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  // The ids must equal the BUTTON_ constants, since OnMenuClose switches on this value.
  m_iSelectedButton = a_pItem->GetId();
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
  m_eMenuState = MENUSTATE_MENU_VISIBLE;
}

void AStartMenuState::Restart()
{
  AStateStackService* pStates = AStateStackService::GetStack();
  if (pStates)
  {
    pStates->AddFlags(RESTART_FLAGS);
    pStates->SetOverlayGoal(0.5f);
  }
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->SetAllCuesVolume(0.0f);
  Remove();
  if (pStates) pStates->ShowOverlay(TTRUE, TFALSE, 0.5f, TTRUE);
}

void AStartMenuState::ShowInfoPopup()
{
  const TWCHAR* wszText = u"";
  if (m_bShowQuestRequirement)
  {
    AQuest* pQuest = StartMenuLastQuest();
    // The quest is looked up again because only the flag was kept; if it has gone since, id -1 is
    // asked for instead.
    wszText = ALocaleManager::FindStringOrEmpty(pQuest ? pQuest->GetRequirementTextId() : -1);
  }
  else if (AMiniGameService* pMiniGames = AMiniGameService::GetLive())
  {
    wszText = ALocaleManager::FindStringOrEmpty(pMiniGames->GetCurrentInstructionTextId());
  }
  AMessagePopupState* pPopup = new AMessagePopupState(ALocaleManager::FindStringOrEmpty(kStartMenuInfoTitle), wszText, TPString8(), TFALSE, AInputCommand_OK,
                                                      AInputCommand(0), AInputCommand(0), AInputCommand(0), 0);
  m_oInfoPopupListener.Connect(pPopup->GetEmitter(), this, &AStartMenuState::OnInfoAnswer, 0);
  if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->PushState(pPopup);
}

void AStartMenuState::ShowQuitPopup()
{
  // Kept when neither case below applies, that is, when the quit caption was replaced. The main
  // game or barn exploration takes 321 first, and an unchanged caption of 333 takes 320.
  TINT32 iText = 322;
  if (AGameLoader::IsMainGameLoaded() || AGameLoader::IsBarnExploreMiniGame())
    iText = 321;
  else if (ms_aButtonTexts[BUTTON_QUIT] == QUIT_TEXT)
    iText = 320;
  AMessagePopupState* pPopup = new AMessagePopupState(ALocaleManager::FindStringOrEmpty(kStartMenuQuitTitle), ALocaleManager::FindStringOrEmpty(iText), TPString8(), TFALSE,
                                                      AInputCommand_Yes, AInputCommand_No, AInputCommand(0), AInputCommand(0), 0);
  m_oQuitPopupListener.Connect(pPopup->GetEmitter(), this, &AStartMenuState::OnQuitAnswer, 0);
  if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->PushState(pPopup);
}

void AStartMenuState::OnMenuClose()
{
  switch (m_iSelectedButton)
  {
    case BUTTON_RESTART: Restart(); break;
    case BUTTON_OPTIONS:
      if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->PushState(new AOptionsState);
      break;
    case BUTTON_INFO: ShowInfoPopup(); break;
    case BUTTON_QUIT: ShowQuitPopup(); break;
    // Resume lands here, and so does -1 when the menu closes with nothing chosen.
    default: Remove(); break;
  }
}

TBOOL AStartMenuState::OnInfoAnswer(void* a_pCaller, void*, void* a_pData)
{
  const AInputCommand* pCommand = static_cast<const AInputCommand*>(a_pData);
  if (!pCommand || *pCommand != AInputCommand_OK) return TFALSE;
  // Disconnected first, so that nothing the pop-up emits while being popped calls back here.
  static_cast<AStartMenuState*>(a_pCaller)->m_oInfoPopupListener.Disconnect();
  if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->PopCurrentGameState();
  return TTRUE;
}

TBOOL AStartMenuState::OnQuitAnswer(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  return static_cast<AStartMenuState*>(a_pCaller)->HandleQuitAnswer(static_cast<AMessagePopupState*>(a_pOwner), static_cast<AInputCommand*>(a_pData));
}

TBOOL AStartMenuState::HandleQuitAnswer(AMessagePopupState* a_pPopup, AInputCommand* a_pCommand)
{
  ms_bQuitConfirmed = TFALSE;
  AStateStackService* pStates = AStateStackService::GetStack();
  TBOOL bResult;
  // A handler set without user data is ignored and the built-in answer runs. When the handler does
  // run, it also takes over popping the pop-up and disconnecting the listener, as nothing below
  // does that for it.
  if (m_fnQuitHandler && m_pQuitHandlerUserData)
  {
    bResult = m_fnQuitHandler(this, m_pQuitHandlerUserData, a_pPopup, a_pCommand);
  }
  else if (!a_pCommand || *a_pCommand != AInputCommand_Yes)
  {
    m_oQuitPopupListener.Disconnect();
    if (pStates) pStates->PopCurrentGameState();
    bResult = TFALSE;
  }
  else
  {
    const TBOOL bMiniGame = AGameLoader::IsInMiniGame();
    if (pStates)
    {
      pStates->AddFlags(bMiniGame ? QUIT_MINIGAME_FLAGS : QUIT_FLAGS);
      pStates->SetOverlayGoal(0.5f);
    }
    if (bMiniGame)
      if (AMiniGameService* pMiniGames = AMiniGameService::GetLive()) pMiniGames->SetQuitRequested(TTRUE);
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->SetAllCuesVolume(0.0f);
    m_oQuitPopupListener.Disconnect();
    if (pStates) pStates->PopCurrentGameState();
    ms_bQuitConfirmed = TTRUE;
    bResult = TTRUE;
  }
  // Reached by both paths: the built-in Yes sets the flag itself, a custom handler may do so.
  // Remove comes last because the members are not used after it.
  if (ms_bQuitConfirmed)
  {
    if (pStates) pStates->ShowOverlay(TTRUE, TFALSE, 0.5f, TFALSE);
    Remove();
  }
  return bResult;
}
