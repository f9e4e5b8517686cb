// The mini-game base state: its life on the stack (insertion, start,
// activation, removal) and its commands.
#include "MiniGame/AMiniGameState.h"

#include "ALoadScreen.h"

#include "Animation/AAnimatableObject.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "FX/AAniEffectManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2ModelRendererScreen.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Helpers/AHintManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "HUD/AHudManager.h"
#include "Input/AInputHandler.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMinigamePlayerAi.h"
#include "Movie/AMoviePlayer.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameLoaderService.h"
#include "Services/AStateStackService.h"
#include "Render/TRenderInterface.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMiniGameState, AGameState, 0, 1)

namespace {

// The controller's flags that hold the HUD off: input ignored, an action at
// the next update, exit requested.
constexpr TUINT16 kMiniGameHudOffFlags = 0x0001 | 0x0010 | 0x0400;

// Null without a profile manager, so callers test the result before they touch the pick-ups.
APlayerSimProfile* MiniGameMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

APlayerSet* MiniGamePlayerSet()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
}

void MiniGameSetTaskActive(TTask* a_pTask, TBOOL a_bActive)
{
  if (a_pTask) a_pTask->Activate(a_bActive);
}

}  // namespace

AMiniGameState::AMiniGameState() : AMiniGameState(new AMinigamePlayerAi) {}

// The state owns the computer player either way: a null argument gets the default one, and the
// destructor deletes whichever is held.
AMiniGameState::AMiniGameState(AMinigamePlayerAi* a_pPlayerAi) : m_pPlayerAi(a_pPlayerAi ? a_pPlayerAi : new AMinigamePlayerAi)
{
  SetLiveState(this);
  // The HUD layer covers the screen above the world, hidden until the
  // countdown ends.
  AGUI2* pGUI = AGUI2::GetSingleton();
  // Without a GUI or a root element the layer is never attached and keeps its own size.
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL)
  {
    TFLOAT fWidth, fHeight;
    pRoot->GetDimensions(fWidth, fHeight);
    m_oHudLayer.SetDimensions(fWidth, fHeight);
    pRoot->AddChildTail(m_oHudLayer);
  }
  m_oHudLayer.Hide();
  // The pick-up counter and the clock stay off the screen until a game that
  // pays pick-ups or has a clock un-hides them: the others have their own
  // elements in their corners.
  m_oPickUpHud.SetHidden(TTRUE);
  m_oTimeLeftHud.SetHidden(TTRUE);
}

AMiniGameState::~AMiniGameState()
{
  // OnGameRemoval has released the scene already when the state left the stack; this covers a
  // state deleted without a removal.
  m_oScene.Release();
  // Only this state's own registration is cleared; callbacks another object has set since stay in
  // place.
  if (&AMiniGameCallbacks::Get() == this) AMiniGameCallbacks::Set(TNULL);
  delete m_pPlayerAi;
}

// Players

TINT32 AMiniGameState::GetNumHumanPlayers()
{
  // With no player set the game counts as having one player, here and in GetNumPlayers.
  APlayerSet* pSet = MiniGamePlayerSet();
  return pSet ? pSet->GetHumanPlayerCount() : 1;
}

TINT32 AMiniGameState::GetNumPlayers()
{
  APlayerSet* pSet = MiniGamePlayerSet();
  return pSet ? pSet->GetTotalPlayerCount() : 1;
}

void AMiniGameState::PreparePlayerFloats()
{
  APlayerSet* pSet = MiniGamePlayerSet();
  // Runs over all MAX_PLAYERS slots, not just the set's, so flags left from an earlier insertion
  // are cleared. With two players, slots 0 and 1 can be prepared and the rest end up false.
  for (TINT32 i = 0; i < MAX_PLAYERS; i++)
  {
    m_abFloatPrepared[i] = TFALSE;
    AUnit* pUnit = pSet && i < pSet->GetTotalPlayerCount() ? pSet->GetPlayerUnit(i) : TNULL;
    if (!pUnit) continue;
    m_abFloatPrepared[i] = m_aPlayerFloats[i].Setup(i, pSet->IsPlayerSlotUsedByHuman(i), pUnit);
    // Set up but hidden: ShowPlayerFloats brings the labels up from OnStart.
    m_aPlayerFloats[i].Hide();
  }
}

void AMiniGameState::FollowPlayerUnits()
{
  APlayerSet* pSet = MiniGamePlayerSet();
  for (TINT32 i = 0; i < MAX_PLAYERS; i++)
  {
    // A slot that had no unit when the labels were prepared stays without a label, even if its
    // player gets a unit later.
    if (!m_abFloatPrepared[i]) continue;
    AUnit* pUnit = pSet && i < pSet->GetTotalPlayerCount() ? pSet->GetPlayerUnit(i) : TNULL;
    // Null is passed on too, so the label does not keep a unit its player no longer has.
    m_aPlayerFloats[i].SetUnit(pUnit);
    if (!pUnit) m_aPlayerFloats[i].Hide();
  }
}

void AMiniGameState::ShowPlayerFloats(TBOOL a_bTakingPartOnly)
{
  // With the labels switched off this returns before the loop, so it hides nothing either.
  if (!ArePlayerFloatsShown()) return;
  const TINT32 iPlayers = GetNumPlayers();
  for (TINT32 i = 0; i < MAX_PLAYERS; i++)
  {
    const TBOOL bShow = m_abFloatPrepared[i] && i < iPlayers && m_aPlayerFloats[i].GetUnit();
    // With a_bTakingPartOnly true, labels that fail the test are hidden; with false they are left
    // as they are.
    if (bShow)
      m_aPlayerFloats[i].Show();
    else if (a_bTakingPartOnly)
      m_aPlayerFloats[i].Hide();
  }
}

// Managers held still while the game runs

void AMiniGameState::SetFreeRoamManagersActive(TBOOL a_bActive)
{
  // m_bManagersHeld makes the calls pair up: a second hold, or a release without a hold, changes
  // nothing.
  if (!a_bActive && m_bManagersHeld) return;
  if (a_bActive && !m_bManagersHeld) return;
  m_bManagersHeld = !a_bActive;
  MiniGameSetTaskActive(AQuestManager::GetSingleton(), a_bActive);
  MiniGameSetTaskActive(AHintManager::GetSingleton(), a_bActive);
  MiniGameSetTaskActive(ASSeqController::GetSingleton(), a_bActive);
  MiniGameSetTaskActive(AMoviePlayer::GetSingleton(), a_bActive);
}

void AMiniGameState::CreateRingManagers()
{
  if (!AAniEffectManager::GetSingleton())
  {
    new AAniEffectManager;
    // Remembered so that DestroyRingManagers deletes only a manager made here, not one that was
    // already running.
    m_bMadeAniEffects = TTRUE;
  }
  // The scene owns this screen and frees it in Release, so it needs no flag of its own.
  if (!AGUI2ModelRendererScreen::GetInstance() && AGUI2::GetSingleton()) m_oScene.AddOwned(new AGUI2ModelRendererScreen());
}

void AMiniGameState::DestroyRingManagers()
{
  if (m_bMadeAniEffects) delete AAniEffectManager::GetSingleton();
  m_bMadeAniEffects = TFALSE;
}

// The loop cue

void AMiniGameState::SetLoopCuePaused(TBOOL a_bPaused)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (pSound && m_iLoopCue != -1) pSound->PauseCue(m_iLoopCue, a_bPaused);
}

void AMiniGameState::StopLoopCue()
{
  if (m_iLoopCue != -1) ASoundService::Get().StopCue(m_iLoopCue);
  // Forgotten once stopped, so a second stop or a later pause does not reach for a dead handle.
  m_iLoopCue = -1;
}

// Life on the stack

void AMiniGameState::OnInsertion()
{
  GetHUDParams().SetFlags(HUD_FLAGS);
  // The flag keeps the three elements from being added twice; OnDetachHUD clears it when it takes
  // them off.
  if (AHudManager* pHud = AHudManager::GetSingleton(); pHud && !m_bHudRegistered)
  {
    pHud->AddElement(&m_oStartHud, TFALSE, TTRUE, TFALSE);
    pHud->AddElement(&m_oPickUpHud, TFALSE, TTRUE, TFALSE);
    pHud->AddElement(&m_oTimeLeftHud, TFALSE, TTRUE, TFALSE);
    m_bHudRegistered = TTRUE;
  }
  m_pPlayerAi->Reset();
  if (APlayerSimProfile* pProfile = MiniGameMainProfile()) pProfile->SetMiniGamePickups(0);
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  const AMiniGame* pInfo = pMiniGames ? pMiniGames->GetCurrentMiniGameInfo() : TNULL;
  m_oStartHud.SetMode(pInfo ? pInfo->m_iCountdownStyle : 0);
  PreparePlayerFloats();
  if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->ClearLastRecord();
  m_bHighScorePending = TTRUE;
  SetFreeRoamManagersActive(TFALSE);
  CreateRingManagers();
  // The table starts as not won with no winner, so a game removed before it fills in a result
  // counts as lost and OnGameRemoval takes its pick-ups back.
  m_oResults.m_bWon = TFALSE;
  m_oResults.m_iWinner = -1;
  m_oResults.m_iMiniGame = pMiniGames ? pMiniGames->GetCurrentMiniGameID() : -1;
  m_oResults.SetName(pInfo ? pInfo->GetName() : "");
  m_bLevelPassed = TFALSE;
  AMiniGameCallbacks::Set(this);
  if (pMiniGames && pInfo) pMiniGames->OnMiniGameStart(TPString8(pInfo->GetName()));
  AGameState::OnInsertion();
}

void AMiniGameState::OnRemoval()
{
  // What was taken in the game's last moments is paid all the same, before
  // the game frees what it took.
  if (const TINT32 iFlying = m_iNumCollectEffects; iFlying > 0)
  {
    // The count was copied before this call because the log line below still needs it.
    FinishCollectEffects();
    const APlayerSimProfile* pProfile = MiniGameMainProfile();
    TUtil::Log(TUtil::LogType_Info, "[minigame] %d on their way to the counter paid as the game goes: pick-ups %d\n", int(iFlying),
               int(pProfile ? pProfile->GetMiniGamePickups() : 0));
  }
  OnGameRemoval();
}

// The order matters: the session is undone while the scene's objects still exist, and the base
// state's removal comes last. An override has to end with this call, or the managers stay held and
// the callbacks keep pointing at this state.
void AMiniGameState::OnGameRemoval()
{
  m_oSession.Undo();
  OnDetachHUD();
  // Pick-ups are kept only by a win. With 12 on the counter and 3 more paid by OnRemoval, a won
  // game leaves 15 in the profile and a lost one leaves 0.
  if (!m_oResults.m_bWon)
    if (APlayerSimProfile* pProfile = MiniGameMainProfile()) pProfile->SetMiniGamePickups(0);
  StopLoopCue();
  DestroyCharityActors();
  // The labels let go of their units' proxies with the world's units.
  for (AMiniGamePlayerFloat& rFloat : m_aPlayerFloats) rFloat.SetUnit(TNULL);
  m_oScene.Release();
  SetFreeRoamManagersActive(TTRUE);
  DestroyRingManagers();
  if (&AMiniGameCallbacks::Get() == this) AMiniGameCallbacks::Set(TNULL);
  AGameState::OnRemoval();
}

void AMiniGameState::OnStart()
{
  // Set before Pause, which decides who runs OnPause. With an intro the flag stays set and
  // OnActivate runs it when the state is active again; without one, Pause clears the flag and runs
  // it at once.
  m_bStarted = TTRUE;
  OnPreStart();
  Pause();
  if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->SetEnabled(TTRUE, TFALSE);
  m_oStartHud.Start(GetNumHumanPlayers(), 0);
  // Holds IsInPlay false until the countdown is over.
  m_bStartFinished = TFALSE;
  ShowPlayerFloats(TTRUE);
}

void AMiniGameState::OnActivate()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  // With any of these flags set the HUD flags are zeroed and the layer hidden, and the loop cue
  // stays paused if OnDeactivate paused it.
  if (AStateStackService::Get().GetFlags() & kMiniGameHudOffFlags)
  {
    GetHUDParams().SetFlags(0);
    m_oHudLayer.Hide();
  }
  else
  {
    // Before the countdown has ended the layer stays hidden; OnStartHudFinished shows it then.
    if (m_bStartFinished) m_oHudLayer.Show();
    SetLoopCuePaused(TFALSE);
  }
  if (m_bStarted)
  {
    // Cleared before the call, so an activation that comes out of OnPause does not run it a second
    // time.
    m_bStarted = TFALSE;
    OnPause();
  }
  // Being active again means the pushed result screen has gone, so IsInPlay may hold once more.
  // Results shown as a child leave m_bResultsPushed false, and m_bResultsShown then stays set.
  if (m_bResultsPushed) m_bResultsShown = m_bResultsPushed = TFALSE;
  AGameState::OnActivate();
}

void AMiniGameState::OnDeactivate()
{
  m_oHudLayer.Hide();
  SetLoopCuePaused(TTRUE);
  AGameState::OnDeactivate();
}

TBOOL AMiniGameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Only quit and start are handled here; every other command goes to the base state.
  if (a_eCommand != AInputCommand_Quit && a_eCommand != AInputCommand_Start) return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
  AInputHandler* pInput = AInputHandler::GetSingleton();
  const TBOOL bPlayerDevice = pInput && a_pEvent && pInput->IsValidDevice(a_pEvent->GetSource());
  // The start menu opens only for a valid player device and while no game-over state is a child of
  // this one.
  if (bPlayerDevice && !FindChildState(&TGetClass(AAnticGameOverState))) AStateStackService::Get().Request(AScreenRequest(AScreenRequest::KIND_START_MENU));
  // Reported as handled even when no menu was requested, so the base state does not see the
  // command.
  return TTRUE;
}

// The base slots

void AMiniGameState::Pause()
{
  // The row's intro pauses the game when it ends.
  if (PlaySequence(AMiniGame::SEQUENCE_INTRO)) return;
  // No intro was pushed, so OnPause runs here and the flag must not make the next activation run
  // it again.
  m_bStarted = TFALSE;
  OnPause();
}

void AMiniGameState::OnStartHudFinished()
{
  if (AHighScoreManager* pScores = AHighScoreManager::GetSingleton()) pScores->ClearLastRecord();
  m_oHudLayer.Show();
  m_bHighScorePending = TTRUE;
}

void AMiniGameState::OnDetachHUD()
{
  // A game may detach its HUD early; the call from OnGameRemoval then does nothing.
  if (!m_bHudRegistered) return;
  m_oStartHud.RemoveFromHud();
  m_oPickUpHud.RemoveFromHud();
  m_oTimeLeftHud.RemoveFromHud();
  m_bHudRegistered = TFALSE;
}

void AMiniGameState::OnSetupPlayers()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  // Unlike OnStart, which counts the humans from player 0, this counts every player and begins at
  // the current one.
  m_oStartHud.Start(GetNumPlayers(), pPlayers ? pPlayers->GetCurrentPlayerIterator() : 0);
  m_bStartFinished = TFALSE;
}

// The terrain around a section

void AMiniGameState::ShowTitlePicture()
{
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (!pMiniGames) return;
  TPString8 oTitle;
  pMiniGames->GetMiniGameTitle(oTitle, pMiniGames->GetCurrentMiniGameID());
  g_oLoadScreen.SetPicture(oTitle, TFALSE);
}

void AMiniGameState::ReloadTerrain(TINT32 (*a_fnSection)())
{
  ShowTitlePicture();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (pTerrain)
  {
    pTerrain->SetIsLoaded(TFALSE);
    // A plain function pointer, so the section has to come from static or global data. It stays
    // installed after this returns.
    pTerrain->SetGetCurrentVISGroupCallback(a_fnSection);
    pTerrain->Update();
    pTerrain->SetIsLoaded(TTRUE);
  }
  // Nothing to load: the picture goes again unless a load screen is up that
  // is not ours to take down.
  if (!pTerrain || pTerrain->IsLoaded())
  {
    if (!g_oLoadScreen.IsLoadingScreen()) g_oLoadScreen.Reset();
    return;
  }
  if (!g_oLoadScreen.IsLoadingScreen()) g_oLoadScreen.SetLoadingState(TTRUE, TTRUE);
  AGameLoaderService::Get().LoadTerrain();
  g_oLoadScreen.Reset();
  g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
}

void AMiniGameState::ShowPlayerUnit(AAnimatedUnit* a_pUnit, TBOOL a_bShown)
{
  if (!a_pUnit) return;
  a_pUnit->SetVisible(a_bShown);
  a_pUnit->SetStateBit2(a_bShown);
  // The controllers take a disabled flag, hence the inverted value: a shown unit has them enabled.
  if (AAnimatableObject* pObject = a_pUnit->GetAnimatableObject()) pObject->SetAnimControllersDisabled(!a_bShown);
}

void AMiniGameState::LoadTerrain()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (pTerrain && pTerrain->GetVIS()) AGameLoaderService::Get().LoadTerrain();
}

void AMiniGameState::DestroyLevelAndUnits()
{
  AGameLoaderService::Get().DestroyLevel();
  if (AUnitManager* pUnits = AUnitManager::GetSingleton())
  {
    pUnits->DestroyAllUnits();
    pUnits->DeleteMarkedUnits();
  }
  // Comes last, so that resources given up by the level and the units above are freed in the same
  // call.
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushDyingResources();
}
