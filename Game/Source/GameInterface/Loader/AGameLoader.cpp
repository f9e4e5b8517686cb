// The game loader: its class record and state, its tables, the requests,
// the transition task and the queries.
#include "GameInterface/Loader/AGameLoader.h"

#include "ALoadScreen.h"
#include "ARandom.h"
#include "Assets/AAssetLoader.h"
#include "FSM/AFunctionTable.h"
#include "FX/AGameTimeFXManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISlideshow.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "Helpers/AGateManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "MiniGame/AMiniGame.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Render/AShadowManager.h"
#include "Services/AGameLoaderService.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"
#include "Services/AReplayService.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Tasks/ARootTask.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TUtil.h"

#include "GameInterface/Loader/AGameLoaderPrivate.h"

using namespace Vorlen;
using namespace AGameLoaderPrivate;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AGameLoader::ms_oFunctionTable(&TGetClass(AGameLoader), TNULL);
// A class of static functions: no objects are made of it.
TClass AGameLoader::ms_oClass("AGameLoader", &TGetClass(TObject), TNULL, TNULL, &AGameLoader::InitialiseClass, &AGameLoader::DeinitialiseClass,
                              0, 1, sizeof(AGameLoader), alignof(AGameLoader));

void AGameLoader::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
}

void AGameLoader::DeinitialiseClass()
{
  // ms_oState is static, so without this its strings would keep their text until static
  // destruction.
  ms_oState.m_strGameState = TPString8();
  ms_oState.m_strPlayerStartGoal = TPString8();
  ms_oFunctionTable.Deinitialise();
}

// The one state behind all requests: they write it and return, and UpdateTransitionTask does the
// loading on later calls, clearing a request once its transition reports that it is done.
AGameLoader::State AGameLoader::ms_oState;
TINT32 AGameLoader::ms_iDevMiniGamePlayers = 0;
TINT32 AGameLoader::ms_iDevMiniGameVariant = -1;
TINT32 AGameLoader::ms_iDevFrontEndAntics = 0;

namespace {

// The world's requests of the loader, answered from the program's start.
class AGameLoaderRequests : public AGameLoaderService
{
public:
  AGameLoaderRequests() { AGameLoaderService::Set(this); }
  void SetPlayerStartGoal(const char* a_szGoal) override { AGameLoader::SetPlayerStartGoal(TPString8(a_szGoal)); }
  void SetHoneyReplaysChanged(TBOOL a_bChanged) override { AGameLoader::SetHoneyReplaysChanged(a_bChanged); }
  void RequestScriptedSequence(TINT32 a_iRow) override
  {
    AGameLoader::SetTransitionToScriptedSequence(a_iRow);
    // Must follow the request above, which sets the previous class from the stack; this replaces
    // it, so that the sequence returns to the world it was asked from.
    AGameLoader::SetPrevGameStateClass(TClass::Find(AGameMode::IsBarnExploreMiniGame() ? "ABarnExploreMinigameState" : "ASimState"));
  }
  void StartMiniGame(TINT32 a_iIndex) override { AGameLoader::SetTransitionToMiniGame(a_iIndex, TFALSE); }
  void LeaveMiniGame(TBOOL a_bNow) override { AGameLoader::LeaveMiniGame(a_bNow); }
  void DestroyLevel() override { AGameLoader::DestroyLevel(); }
  void SetTerrain(TINT32 a_iTerrain, TBOOL a_bNoWait, TBOOL a_bLoadFlag, TINT32 a_iParam1, TINT32 a_iParam2, TINT32 a_iMemSize, TINT32 a_iStartVIS) override
  {
    AGameLoader::Terrain_Set(a_iTerrain, a_bNoWait, a_bLoadFlag, a_iParam1, a_iParam2, a_iMemSize, a_iStartVIS);
  }
  void LoadTerrain() override { AGameLoader::Terrain_Load(); }
  TBOOL SetMainGameTerrain(TBOOL a_bReloadCheck, TINT32 a_iStartSection, TBOOL a_bNoWait) override
  {
    return AGameLoader::Terrain_SetMainGame(a_bReloadCheck, a_iStartSection, a_bNoWait);
  }
  TINT32 GetDevMiniGamePlayers() const override { return AGameLoader::ms_iDevMiniGamePlayers; }
};

AGameLoaderRequests g_oGameLoaderRequests;

// The registered game whose state is of the class, or null.
const AMiniGame* FindMiniGameOfStateClass(const AMiniGameService* a_pMiniGames, const char* a_szClass)
{
  // The null checks sit in the loop condition, so a missing service or name runs no round and
  // gives null. With several games of one state class the first registered one wins.
  for (TINT32 i = 0; a_pMiniGames && a_szClass && i < a_pMiniGames->GetNumMiniGames(); i++)
  {
    const AMiniGame* pMiniGame = a_pMiniGames->GetMiniGame(i);
    if (pMiniGame && pMiniGame->HasStateClass() && strcmp(pMiniGame->GetStateClassName(), a_szClass) == 0) return pMiniGame;
  }
  return TNULL;
}

}  // namespace

// The tables

const AGameLoader::TerrainInfo AGameLoader::ms_aTerrains[NUM_TERRAINS] = {
    {"EnvMain", MiB(4)},        {"gatecrash", MiB(5)},      {"envbarnint", MiB(4)},     {"golf1", MiB(6)},          {"golf2", MiB(6)},
    {"golf3", MiB(6)},          {"golf4", MiB(6)},          {"golf5", MiB(6)},          {"golf6", MiB(6)},          {"golf7", MiB(6)},
    {"golf8", MiB(6)},          {"golf9", MiB(6)},          {"golf10", MiB(6)},         {"golf11", MiB(6)},         {"golf12", MiB(6)},
    {"golf13", MiB(6)},         {"golf14", MiB(6)},         {"golf15", MiB(6)},         {"golf16", MiB(6)},         {"golf17", MiB(6)},
    {"golf18", MiB(6)},         {"ormondrange", MiB(9)},    {"frontend", MiB(3)},       {"statue", MiB(4)},         {"env_pellowint", MiB(4)},
    {"envwoods", MiB(8)},       {"envbarnintday", MiB(4)},  {"envblackmarket", MiB(1)}, {"cowtipping", MiB(6)},     {"veggiedef", MiB(6)},
    {"EnvPoolTable", MiB(4)},   {"envpoolboat", MiB(4)},    {"EnvWacARac", MiB(1)},     {"tappers", MiB(5)},        {"envcarrace", MiB(11)},
    {"kitchen", MiB(4)},        {"cocktail", MiB(4)},       {"chasingchicks2", MiB(8)}, {"envtovinshill", MiB(8)},  {"envpellowfarm", MiB(8)},
    {"envcoopint", MiB(4)},     {"envfarmerint", MiB(4)},   {"envdarts_large", MiB(4)}, {"EnvSSDarts", MiB(4)},     {"test1", MiB(4)},
    {"ss01", MiB(4)},           {"ss02", MiB(4)},           {"ss03", MiB(4)},           {"ss04", MiB(4)},           {"ss05", MiB(4)},
    {"ss06", MiB(4)},           {"ss07a", MiB(4)},          {"ss07b", MiB(4)},          {"ss08", MiB(4)},           {"ss09", MiB(4)},
    {"ss10", MiB(4)},           {"ss11", MiB(4)},
};


namespace {

// The ids of the instance sets, the ranges written out in list order.
const TINT32 kMainGameIds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 29, 30,  31,  32,
                               36, 37, 38, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 54, 56, 59, 60, 61, 62, 65, 64,  66,
                               68, 69, 70, 72, 73, 75, 76, 77, 117, 118, 79, 90, 89, 128, 129, 130, 131, 132, 133, 134};
const TINT32 kFrontEndIds[] = {19, 20, 21, 22, 74, 75, 132, 71, 56, 63, 55, 70, 0,  1,  2,  3,  4,  5,  6,   7,   8,  9,  10,  11,  12,  13, 14,
                               15, 16, 17, 18, 24, 29, 30,  31, 32, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,  46,  47, 48, 49,  52,  53,  54, 57,
                               58, 59, 60, 61, 62, 65, 64,  66, 67, 68, 69, 72, 73, 76, 77, 117, 118, 79, 90, 89, 128, 129, 130, 131, 133, 134};
const TINT32 kSequenceIds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,  21,  22, 24, 29,  30,  31,
                               32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 54,  57,  58, 59, 60,  61,  62,
                               65, 64, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 117, 118, 79, 90, 89, 128, 129, 130, 131, 56, 63, 55};
const TINT32 kBigWorldIds[] = {18, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98,
                               99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 40, 44};

constexpr TINT32 CountOf(const TINT32* a_piBegin, const TINT32* a_piEnd)
{
  return TINT32(a_piEnd - a_piBegin);
}

// These pin the list lengths, so an id added or lost by mistake stops the build. A deliberate
// change to a list has to change its number here too.
static_assert(sizeof(kMainGameIds) / sizeof(TINT32) == 68);
static_assert(sizeof(kFrontEndIds) / sizeof(TINT32) == 80);
static_assert(sizeof(kSequenceIds) / sizeof(TINT32) == 80);
static_assert(sizeof(kBigWorldIds) / sizeof(TINT32) == 41);

}  // namespace

// Each count is computed from its own array, so a row cannot disagree with its list; the first row
// gets 68.
const AGameLoader::InstanceSetInfo AGameLoader::ms_aInstanceSets[NUM_INSTANCE_SETS] = {
    {kMainGameIds, CountOf(std::begin(kMainGameIds), std::end(kMainGameIds)), 1, 720},
    {kFrontEndIds, CountOf(std::begin(kFrontEndIds), std::end(kFrontEndIds)), 0, 720},
    {kSequenceIds, CountOf(std::begin(kSequenceIds), std::end(kSequenceIds)), 0, 720},
    {kBigWorldIds, CountOf(std::begin(kBigWorldIds), std::end(kBigWorldIds)), 1, 4000},
};

// A picture's index is its bit in m_uiSimLoadingPictures, and that word is stored in save slots.
// Reordering the names would make old saves unlock other pictures; new names belong at the end,
// together with a wider mask in LoadSavedGame.
const char* const AGameLoader::ms_aSimLoadingPictures[NUM_SIM_LOADING_PICTURES] = {
    "bkg_SIM_how_to_move", "bkg_SIM_inventory", "bkg_SIM_missions", "bkg_SIM_text_messages", "bkg_SIM_barn_champ",
    "bkg_SIM_bike",        "bkg_SIM_goldrush",  "bkg_SIM_gopher",   "bkg_SIM_metal",         "bkg_SIM_milkweed",
    "bkg_SIM_party",       "bkg_SIM_recipe",    "bkg_SIM_sunglasses"};

const char* const AGameLoader::ms_aFrontEndForcedSections[NUM_FRONTEND_FORCED_SECTIONS] = {"Barn",     "Barnnorth", "BGbarneast", "BGbarnwest",
                                                                                           "Hillbase", "Hilltop",   "Meadowsouth"};

// The trace

void AGameLoader::Trace(const char* a_szStep)
{
  // The hook is optional; without one the step is dropped.
  if (ms_oState.m_fnTrace) ms_oState.m_fnTrace(a_szStep);
}

// Requests

void AGameLoader::BeginRequest()
{
  // The common start of requests that act at once: the load screen goes up, the root task is
  // marked as transitioning and the cursor is hidden. Checks that may refuse a request have to
  // come before this.
  g_oLoadScreen.StartLoading(100, TTRUE);
  if (ARootTask* pRootTask = Get<ARootTask>()) pRootTask->SetTransitioning(TTRUE);
  if (AGUI2* pGUI = Get<AGUI2>()) pGUI->SetCursorVisible(TFALSE);
  // The screen held black for a mini-game's start holds no further: the
  // next game state fades as it will.
  AMiniGameService::SetBlackStart(TFALSE);
}

// Used by requests made with a_bNow false. It leaves the flags with the state controller and asks
// for a fade-out, while the request's own work stays undone. Without a controller nothing happens.
void AGameLoader::FadeOutFirst(TUINT16 a_uiFlags)
{
  AGameStateController* pController = Get<AGameStateController>();
  if (!pController) return;
  pController->AddFlags(a_uiFlags);
  pController->SetFlags(AGameStateController::FLAGS_FADE_OUT);
}

// Drops the pending requests and the class to return to. The current mini-game, the state name and
// the player's start goal stay as they were.
void AGameLoader::ResetRequests()
{
  AGameMode::SetChangingTerrain(TFALSE);
  ms_oState.m_bTransitionToMiniGame = TFALSE;
  ms_oState.m_bTransitionToGameState = TFALSE;
  AGameMode::SetReturningToFrontEnd(TFALSE);
  ms_oState.m_iNextMiniGame = -1;
  ms_oState.m_iScriptedSequence = -1;
  ms_oState.m_iLastScriptedSequence = -1;
  ms_oState.m_pPrevGameStateClass = TNULL;
  g_oLoadScreen.Reset();
}

void AGameLoader::SetTransitionToMainGame(TBOOL a_bClearSimFlags)
{
  Trace("SetTransitionToMainGame");
  BeginRequest();
  DetachCameraHelpers();
  // This flag is the request itself: UpdateTransitionTask tests it first and keeps calling
  // TransitionToMainGame until that succeeds.
  AGameMode::SetChangingTerrain(TTRUE);
  SetWeather(TFALSE);
  // LoadSavedGame also passes TTRUE, but it raises the loading flag first, so a restored game
  // keeps its persistent flags.
  if (a_bClearSimFlags && !AGameMode::IsLoadingSavedGame())
    if (ASimPersistData* pPersist = Get<ASimPersistData>()) pPersist->ClearFlags(7);
  EmptyStack();
}

void AGameLoader::SetTransitionToMiniGame(TINT32 a_iMiniGame, TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("SetTransitionToMiniGame (fade)");
    // Only the next index is noted here; m_iCurrMiniGame keeps naming the running game until the
    // call with a_bNow set.
    ms_oState.m_iNextMiniGame = a_iMiniGame;
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_NEXT_MINIGAME);
  }
  TRACEF("SetTransitionToMiniGame %d", a_iMiniGame);
  BeginRequest();
  AGameStateController* pStates = Get<AGameStateController>();
  // The current state is remembered only when the stack holds more than one. Otherwise the class
  // is null, and in story mode LeaveMiniGame then goes to the main game.
  ms_oState.m_pPrevGameStateClass = pStates && pStates->GetNumStates() > 1 ? pStates->GetCurrentState()->GetClass() : TNULL;
  DetachCameraHelpers();
  ms_oState.m_bTransitionToMiniGame = TTRUE;
  ms_oState.m_iCurrMiniGame = a_iMiniGame;
  if (APlayerManager* pPlayers = Get<APlayerManager>()) pPlayers->ResetPlayerIterator();
}

void AGameLoader::SetTransitionToMiniGame(const TPString8& a_rName, TBOOL a_bNow)
{
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const TINT32 iMiniGame = pMiniGames ? pMiniGames->FindMiniGame(a_rName.GetCString()) : -1;
  // An unknown name or a missing service drops the request silently, before a load screen is
  // started.
  if (iMiniGame != -1) SetTransitionToMiniGame(iMiniGame, a_bNow);
}

void AGameLoader::SetTransitionToGameState(const TPString8& a_rName, TBOOL a_bNow)
{
  // Stored ahead of the fade branch, so the name is kept even when the transition itself has not
  // been requested yet.
  ms_oState.m_strGameState = a_rName;
  if (!a_bNow)
  {
    Trace("SetTransitionToGameState (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT);
  }
  TRACEF("SetTransitionToGameState %s", a_rName.GetCString());
  BeginRequest();
  AGameStateController* pStates = Get<AGameStateController>();
  ms_oState.m_pPrevGameStateClass = pStates && pStates->GetNumStates() > 1 ? pStates->GetCurrentState()->GetClass() : TNULL;
  ms_oState.m_bTransitionToGameState = TTRUE;
  // Comes last because the previous class is read from the stack above.
  EmptyStack();
}

void AGameLoader::SetTransitionToScriptedSequence(TINT32 a_iRow)
{
  // Checked before BeginRequest, so a bad row leaves the load screen, the root task and any
  // earlier request untouched.
  if (a_iRow < 0 || a_iRow >= NUM_SCRIPTED_SEQUENCES)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no scripted sequence %d\n", a_iRow);
    return;
  }
  TRACEF("SetTransitionToScriptedSequence %d", a_iRow);
  BeginRequest();
  DetachCameraHelpers();
  AGameStateController* pStates = Get<AGameStateController>();
  const TClass* pCurrent = pStates && pStates->GetNumStates() > 1 ? pStates->GetCurrentState()->GetClass() : TNULL;
  // The debug sequence menu is not remembered as a place to return to. The null class sends
  // LeaveScriptedSequence to the front end instead.
  ms_oState.m_pPrevGameStateClass = pCurrent && strcmp(pCurrent->GetName(), "AFrontEndDebugSSeqState") == 0 ? TNULL : pCurrent;
  if (pStates) pStates->ResetOverlays();
  ms_oState.m_iScriptedSequence = ms_oState.m_iLastScriptedSequence = a_iRow;
}

void AGameLoader::StartNewGame()
{
  Trace("StartNewGame");
  SetTransitionToScriptedSequence(0);
  // Has to come after the sequence request, which stores the class of the current state. Without
  // the override the opening sequence would return to the state the new game was started from.
  ms_oState.m_pPrevGameStateClass = TClass::Find(kSimState);
}

void AGameLoader::LoadSavedGame(TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("LoadSavedGame (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_LOAD_SAVED_GAME | AGameStateController::FLAGS_FADE_SOUND);
  }
  Trace("LoadSavedGame");
  // Raised before the final SetTransitionToMainGame, which reads it when deciding whether to clear
  // the persistent flags.
  AGameMode::SetLoadingSavedGame(TTRUE);
  APlayerProgress* pProgress = Get<APlayerProgress>();
  // With no progress object or no current slot nothing is restored, yet the transition to the main
  // game is still requested.
  if (APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetCurrentSlot() : TNULL)
  {
    if (AHackedQuickSave* pQuickSave = Get<AHackedQuickSave>()) pQuickSave->LoadFromSlotData(pSlot->m_aQuickSave, APlayerProgress::QUICKSAVE_SIZE);
    AHintManager::LoadState(pSlot->m_aHints, APlayerProgress::HINTS_SIZE);
    if (AHighScoreManager* pScores = Get<AHighScoreManager>()) pScores->Load(pSlot->m_aHighScores, APlayerProgress::HIGHSCORES_SIZE);

    // Values no profile or picture has are not taken.
    const TINT32 iGender = pSlot->GetProgressInfo(0);
    const TINT32 iCostume = pSlot->GetProgressInfo(1);
    const TINT32 iAct = pSlot->GetProgressInfo(2);
    const TUINT32 uiPictures = TUINT32(pSlot->GetProgressInfo(3));
    if (APlayerProfileManager* pProfiles = Get<APlayerProfileManager>())
    {
      // Each value is checked by itself, so one that is out of range leaves the profile's own
      // value in place without stopping the others.
      if (iGender >= 0 && iGender <= 2) pProfiles->SetMainGender(iGender);
      if (iCostume >= 0 && iCostume < APlayerSimProfile::NUM_COSTUMES) pProfiles->SetMainCostume(iCostume);
    }
    // The mask keeps bits 0 to 12, one for each of the 13 pictures: a saved word of 0x2005 becomes
    // 0x0005, which unlocks pictures 0 and 2.
    ms_oState.m_uiSimLoadingPictures = uiPictures & 0x1FFF;
    if (ASimPersistData* pPersist = Get<ASimPersistData>())
    {
      if (iAct >= 0 && iAct <= 3) pPersist->SetAct(iAct);
      pPersist->SetPlayerSectionIndex(-1);
    }
  }
  SetTransitionToMainGame(TTRUE);
}

void AGameLoader::RestartMiniGame(TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("RestartMiniGame (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_RESTART_MINIGAME);
  }
  Trace("RestartMiniGame");
  // A restart is carried out within this call and not by UpdateTransitionTask, so only the load
  // screen is started: BeginRequest would also mark the root task as transitioning.
  g_oLoadScreen.StartLoading(100, TTRUE);
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const AMiniGame* pDescriptor = pMiniGames && ms_oState.m_iCurrMiniGame < pMiniGames->GetNumMiniGames() ? pMiniGames->GetMiniGame(ms_oState.m_iCurrMiniGame) : TNULL;
  if (!pDescriptor)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGameLoader: there is no mini-game %d to restart\n", ms_oState.m_iCurrMiniGame);
    // The load screen was started above, and no transition follows that would end it, so the
    // failure path has to do it.
    g_oLoadScreen.Reset();
    g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
    return;
  }
  TPString8 oPicture;
  pMiniGames->GetMiniGameTitle(oPicture, ms_oState.m_iCurrMiniGame);
  SetPicture(oPicture);
  UpdateLoadScreen();
  const TPString8 oClass(pDescriptor->m_szStateClass ? pDescriptor->m_szStateClass : "");
  AGameStateController* pStates = Get<AGameStateController>();
  // LeaveMiniGame records a failed start only while this is -1, so it is cleared before the state
  // is made again.
  ms_oState.m_iUnstartedMiniGame = -1;
  // Raised just around the creation: a game that calls LeaveMiniGame from inside it is then known
  // as one that could not start, not as one that was played and left.
  ms_oState.m_bStartingMiniGame = TTRUE;
  if (pStates) pStates->RecreateMiniGameState(oClass);
  ms_oState.m_bStartingMiniGame = TFALSE;
  SetRenderWorld(TTRUE);
  g_oLoadScreen.ResetIndicators(TFALSE);
  // The game played again starts like the first time: its instructions, or
  // no load screen over it.
  ShowInstructionsOrEndLoading(pDescriptor, pStates ? pStates->FindGameStateOnStack(oClass) : TNULL);
  if (ASoundManager* pSound = Get<ASoundManager>()) pSound->Reset();
  if (AMusicManager* pMusic = Get<AMusicManager>()) pMusic->Reset();
}

void AGameLoader::LeaveMiniGame(TBOOL a_bNow)
{
  // A game that leaves while it is being made could not start.
  if (ms_oState.m_bStartingMiniGame && ms_oState.m_iUnstartedMiniGame == -1)
  {
    // The first leave during a start sets the index, so a second one, such as an immediate leave
    // after a faded one, neither records nor logs it again.
    ms_oState.m_iUnstartedMiniGame = ms_oState.m_iCurrMiniGame;
    TUtil::Log(TUtil::LogType_Info, "AGameLoader: mini-game %d could not start and is left\n", ms_oState.m_iCurrMiniGame);
  }
  if (!a_bNow)
  {
    Trace("LeaveMiniGame (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT);
  }
  Trace("LeaveMiniGame");
  g_oLoadScreen.StartLoading(100, TTRUE);
  if (APlayerManager* pPlayers = Get<APlayerManager>()) pPlayers->SetCurrentPlayerSet(0);
  if (!AGameMode::IsStoryMode())
  {
    // Back to the carousel the game was chosen in, over the main menu; on
    // the game's own card when it could not start.
    ms_oState.m_iFrontEndCarousel = ms_oState.m_iMiniGameCarousel;
    // The carousel is moved, not copied, so a later leave does not go back to an old one.
    ms_oState.m_iMiniGameCarousel = -1;
    // The value -1 means that no game failed to start.
    ms_oState.m_iFrontEndUnstartedGame = ms_oState.m_iUnstartedMiniGame;
    DetachCameraHelpers();
    ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
    return;
  }
  const TClass* pPrevious = ms_oState.m_pPrevGameStateClass;
  // Taken into a local and cleared before the requests below, because SetTransitionToGameState
  // writes the member again and a later clear would wipe its value.
  ms_oState.m_pPrevGameStateClass = TNULL;
  if (pPrevious && !IsMainGameState(pPrevious->GetName()))
    SetTransitionToGameState(TPString8(pPrevious->GetName()), TTRUE);
  else
    SetTransitionToMainGame(TFALSE);
}

void AGameLoader::LeaveScriptedSequence(TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("LeaveScriptedSequence (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_LEAVE_SSEQ);
  }
  Trace("LeaveScriptedSequence");
  g_oLoadScreen.StartLoading(100, TTRUE);
  AGateManager* pGates = Get<AGateManager>();
  // A gate type of -1 means the sequence has no gates to change. Otherwise all gates of the type
  // are opened or closed as m_bSequenceGateOpen says, before the next place is chosen.
  if (pGates && ms_oState.m_iSequenceGateType != -1)
  {
    if (ms_oState.m_bSequenceGateOpen)
      pGates->OpenGatesOfType(ms_oState.m_iSequenceGateType, TFALSE);
    else
      pGates->CloseGatesOfType(ms_oState.m_iSequenceGateType);
  }
  // Done before the routes below, so the requests they make find no sequence state to remember as
  // the previous one.
  EmptyStack();

  const TClass* pPrevious = ms_oState.m_pPrevGameStateClass;
  // No class is remembered when the sequence came from the debug menu or from a stack with fewer
  // than two states; both go to the front end.
  if (!pPrevious)
  {
    ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
    return;
  }
  // A game whose row says so is entered again at its level, and leaving it
  // goes to the main game.
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const AMiniGame* pPreviousGame = FindMiniGameOfStateClass(pMiniGames, pPrevious->GetName());
  if (pPreviousGame && pPreviousGame->m_iSequenceReturnLevel >= 0)
  {
    // pMiniGames cannot be null here, since a missing service would have given no previous game.
    // The level is set before the current game's id is asked for.
    pMiniGames->SetLevelIndex(pPreviousGame->m_iSequenceReturnLevel);
    SetTransitionToMiniGame(pMiniGames->GetCurrentMiniGameID(), TTRUE);
    // SetTransitionToMiniGame has just overwritten the previous class from the stack, so it is set
    // afterwards.
    ms_oState.m_pPrevGameStateClass = TClass::Find(kSimState);
    return;
  }
  ms_oState.m_pPrevGameStateClass = TNULL;
  if (!IsMainGameState(pPrevious->GetName()))
    SetTransitionToGameState(TPString8(pPrevious->GetName()), TTRUE);
  else
    SetTransitionToMainGame(TFALSE);
}

void AGameLoader::ReturnToFrontEnd(const char* a_szState, TBOOL a_bResetMiniGamePlayers, TBOOL a_bNow)
{
  if (!a_bNow)
  {
    Trace("ReturnToFrontEnd (fade)");
    return FadeOutFirst(AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_RETURN_TO_FRONTEND);
  }
  Trace("ReturnToFrontEnd");
  BeginRequest();
  // From here on, what the last game left behind is reset piece by piece: profile, replays,
  // persistent data, spawn data, interaction overrides, weather and time of day. Something new
  // that must not carry over into the next game belongs in this list.
  if (APlayerProfileManager* pProfiles = Get<APlayerProfileManager>()) pProfiles->GetMainProfile()->Reset();
  AReplayService::Get().ResetReplays();
  AGameMode::SetReturningToFrontEnd(TTRUE);
  EmptyStack();
  // Player set 1 is reset only on request. Both leaving a mini-game outside story mode and a
  // sequence without a previous state ask for it.
  if (a_bResetMiniGamePlayers)
    if (APlayerManager* pPlayers = Get<APlayerManager>())
      if (APlayerSet* pSet = pPlayers->GetPlayerSet(1)) pSet->Reset();
  AReplayService::Get().ClearCurrentReplay();
  if (ASimPersistData* pPersist = Get<ASimPersistData>()) pPersist->ResetForNewGame();
  if (AAnimalPopulationManager* pPopulation = Get<AAnimalPopulationManager>()) pPopulation->LoadSpawnData();
  if (AInteractionManager* pInteractions = Get<AInteractionManager>()) pInteractions->ClearRequirementOverrides();
  SetWeather(TTRUE);
  ChangePhaseOfDay(0);
  ms_oState.m_bPlaceAtStartGoal = TFALSE;
  ms_oState.m_bSimBikeStored = TFALSE;
  AGameMode::SetStoryMode(TFALSE);
  ms_oState.m_bWasBarnExploreMiniGame = TFALSE;
  // A null name keeps m_strGameState as it is, so a name stored by an earlier request remains.
  if (a_szState) ms_oState.m_strGameState = TPString8(a_szState);
}

// The transition task

TBOOL AGameLoader::UpdateTransitionTask()
{
  // One request is served per call, in a fixed order: main game, mini-game, game state, then front
  // end or sequence. A transition may take many calls: its branch returns TFALSE until it reports
  // success, and the flag is cleared only then, so that the next call comes back to the same
  // branch.
  if (AGameMode::IsChangingTerrain())
  {
    ms_oState.m_bTransitionResult = TransitionToMainGame();
    if (!ms_oState.m_bTransitionResult) return TFALSE;
    AGameMode::SetChangingTerrain(TFALSE);
  }
  else if (ms_oState.m_bTransitionToMiniGame)
  {
    ms_oState.m_bTransitionResult = TransitionToMiniGame();
    if (!ms_oState.m_bTransitionResult) return TFALSE;
    // This branch returns before the shared end below, so it does not close the load screen here.
    // If the front end has been asked for meanwhile, the TFALSE keeps the task going and the next
    // call enters that branch.
    ms_oState.m_bTransitionToMiniGame = TFALSE;
    // A mini-game that could not start has asked for the front end.
    return !AGameMode::IsReturningToFrontEnd();
  }
  else if (ms_oState.m_bTransitionToGameState)
  {
    ms_oState.m_bTransitionResult = TransitionToGameState();
    if (!ms_oState.m_bTransitionResult) return TFALSE;
    ms_oState.m_bTransitionToGameState = TFALSE;
  }
  else if (AGameMode::IsReturningToFrontEnd() || ms_oState.m_iScriptedSequence != -1)
  {
    // When both are pending, the front end goes before the scripted sequence.
    ms_oState.m_bTransitionResult = AGameMode::IsReturningToFrontEnd() ? TransitionToFrontEnd() : TransitionToScriptedSequence();
    if (!ms_oState.m_bTransitionResult) return TFALSE;
    AGameMode::SetReturningToFrontEnd(TFALSE);
  }
  else
  {
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
    {
      // With nothing pending, the terrain callbacks are set on each such call and the last
      // transition's result is returned again.
      pTerrain->SetCollisionModelLoadCallback(&OnCollisionModelLoaded);
      pTerrain->SetOnVISGroupChangedCallback(&OnVISGroupChanged);
      Debug_VerifyModelsInAssetPack(AAssetLoader::GetAssetKVZ(AAssetType_Library));
    }
    return ms_oState.m_bTransitionResult;
  }
  // Shared by every finished transition except the one to a mini-game: the load screen is reset
  // and taken out of its loading state.
  g_oLoadScreen.Reset();
  g_oLoadScreen.SetLoadingState(TFALSE, TTRUE);
  return TTRUE;
}

void AGameLoader::OnCollisionModelLoaded(ATerrainInterface::ModelNode* a_pNode)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The index is -1 when there is no terrain. The network and shadow managers receive that index,
  // while the current state receives a section pointer, null for a negative index.
  const TINT32 iSection = pTerrain ? pTerrain->GetCollisionModelSectionIndex(a_pNode) : -1;
  if (AInteriorNetworkManager* pNetworks = Get<AInteriorNetworkManager>()) pNetworks->OnCollisionModelLoaded(a_pNode, iSection);
  AGameStateController* pStates = Get<AGameStateController>();
  if (pStates && pStates->GetNumStates() > 0)
    pStates->GetCurrentState()->OnCollisionModelLoaded(a_pNode, pTerrain && iSection >= 0 ? pTerrain->GetSection(iSection) : TNULL);
  if (AShadowManager* pShadows = Get<AShadowManager>()) pShadows->OnCollisionModelLoaded(a_pNode, iSection);
}

void AGameLoader::OnVISGroupChanged(ATerrainSection* a_pNewSection, ATerrainSection* a_pOldSection)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (AGameTimeFXManager* pEffects = Get<AGameTimeFXManager>())
  {
    // Without a new section the effects get index -1 and a null name, so they are told that the
    // old area was left.
    pEffects->UpdateAreaEffects(pTerrain && a_pNewSection ? pTerrain->GetSectionIndex(a_pNewSection) : -1);
    pEffects->SetAreaName(a_pNewSection ? a_pNewSection->GetName() : TNULL);
  }
  AGameStateController* pStates = Get<AGameStateController>();
  if (pStates && pStates->GetNumStates() > 0) pStates->GetCurrentState()->OnVISGroupChanged(a_pNewSection, a_pOldSection);
}

void AGameLoader::Debug_VerifyModelsInAssetPack(TKVZ*)
{
  // Nothing to report: a skeleton without its model is found when the model
  // is asked for.
}

TBOOL AGameLoader::SaveProgressInfo(TINT32* a_pOut)
{
  if (!a_pOut) return TFALSE;
  APlayerProfileManager* pProfiles = Get<APlayerProfileManager>();
  ASimPersistData* pPersist = Get<ASimPersistData>();
  // The order is part of the save format: LoadSavedGame reads gender, costume, act and picture
  // bits back from entries 0 to 3, so a_pOut needs room for four values. Missing managers store 0.
  a_pOut[0] = pProfiles ? pProfiles->GetMainGender() : 0;
  a_pOut[1] = pProfiles ? pProfiles->GetMainCostume() : 0;
  a_pOut[2] = pPersist ? pPersist->GetAct() : 0;
  a_pOut[3] = TINT32(ms_oState.m_uiSimLoadingPictures);
  return TTRUE;
}

// Queries and pictures

void AGameLoader::SetPlayerStartGoal(const TPString8& a_rGoal)
{
  ms_oState.m_strPlayerStartGoal = a_rGoal;
  // The name counts only while this flag is set; ReturnToFrontEnd clears the flag and leaves the
  // name.
  ms_oState.m_bPlaceAtStartGoal = TTRUE;
}

TPString8 AGameLoader::GetPrevGameStateName()
{
  TASSERT(ms_oState.m_pPrevGameStateClass != TNULL);
  // Even past the assertion a missing class is handled, giving a default string instead of a null
  // access.
  return ms_oState.m_pPrevGameStateClass ? TPString8(ms_oState.m_pPrevGameStateClass->GetName()) : TPString8();
}

void AGameLoader::UnlockSimLoadingPicture(TINT32 a_iPicture)
{
  // Picture 3 sets bit 0x8. The & 31 keeps the shift below the word's 32 bits, beyond which C++
  // leaves it undefined.
  ms_oState.m_uiSimLoadingPictures |= 1u << (TUINT32(a_iPicture) & 31);
}

TBOOL AGameLoader::UnlockSimLoadingPicture(const TPString8& a_rName)
{
  // The comparison is exact and respects case. A null name matches nothing and gives TFALSE.
  for (TINT32 i = 0; i < NUM_SIM_LOADING_PICTURES; i++)
    if (a_rName.GetCString() && strcmp(a_rName.GetCString(), ms_aSimLoadingPictures[i]) == 0)
    {
      UnlockSimLoadingPicture(i);
      return TTRUE;
    }
  return TFALSE;
}

TBOOL AGameLoader::IsSimLoadingPictureUnlocked(TINT32 a_iPicture)
{
  return (ms_oState.m_uiSimLoadingPictures & (1u << (TUINT32(a_iPicture) & 31))) != 0;
}

void AGameLoader::GetSimLoadingPicture(TPString8& a_rOut, TINT32 a_iPicture)
{
  // An index out of range leaves a_rOut untouched, so the -1 of PickSimLoadingPicture can be
  // passed in and keeps the caller's picture.
  if (a_iPicture < 0 || a_iPicture >= NUM_SIM_LOADING_PICTURES) return;
  AGUISlideshow::LocaliseName(a_rOut, TPString8(ms_aSimLoadingPictures[a_iPicture]));
}

TINT32 AGameLoader::PickSimLoadingPicture()
{
  TINT32 iCount = 0;
  // The first of two passes: it counts the unlocked pictures, so that the random number is drawn
  // among those and not among all 13.
  for (TINT32 i = 0; i < NUM_SIM_LOADING_PICTURES; i++) iCount += IsSimLoadingPictureUnlocked(i) ? 1 : 0;
  // Also keeps the random generator from being asked for a number out of none.
  if (iCount == 0) return -1;
  ARandom* pRandom = Get<ARandom>();
  // Without a random generator the first unlocked picture is taken.
  const TINT32 iPick = pRandom ? pRandom->m_oRandom.GetInt(TUINT32(iCount)) : 0;
  // iSeen advances only on unlocked pictures, because && skips the increment for the others. With
  // bits 0, 1 and 3 set the count is 3, and a pick of 2 passes pictures 0 and 1, skips 2 and
  // returns 3.
  for (TINT32 i = 0, iSeen = 0; i < NUM_SIM_LOADING_PICTURES; i++)
    if (IsSimLoadingPictureUnlocked(i) && iSeen++ == iPick) return i;
  return -1;
}
