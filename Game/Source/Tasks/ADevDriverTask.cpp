// The development driver: the task, the command line, the save file,
// "-minigame", the save and load tests and the key script.
#include "Tasks/ADevDriverTask.h"
#include "Debug/APrimeDebug.h"

#include <cstdlib>

#include "AApplication.h"
#include "ALoadScreen.h"
#include "ARandom.h"
#include "FMOD/FMODLayer.h"
#include "FX/AParticleEmitter.h"
#include "GUI/AGUI2DrawnTexts.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "GameInterface/Play/ASimState.h"
#include "Helpers/ABikeManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/AWeatherManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "Input/AInputHandler.h"
#include "Input/AInputMapManager.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Input/TInputInterface.h"
#include "MiniGame/AMiniGame.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuestManager.h"
#include "Render/ARenderer.h"
#include "Services/AGameMode.h"
#include "Services/AMiniGameService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"

#include "Tasks/ADevDriverTaskPrivate.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;
using namespace ADevDriverPrivate;

// The state before the class record: it outlives the record, which empties
// its pooled strings at exit.
ADevDriverTask::State ADevDriverTask::ms_oState;

TDEFINE_CLASS_CREATE(ADevDriverTask)
TDEFINE_CLASS_RECORD(ADevDriverTask, TTask, 0, 1)

void ADevDriverTask::InitialiseClass() {}

void ADevDriverTask::DeinitialiseClass()
{
  ms_oState.m_strDevTierSequenceStartGoal = TPString8();
  ms_oState.m_strDevSavedNetwork = TPString8();
}

// A name in the first column may fill several rows, as "Corwen Apple Pie" does with two items, so
// a search by name can't stop at the first match. The rows and DEV_NUM_STORY_REWARDS change
// together: an extra row doesn't compile, a missing one leaves a zeroed row at the end.
const ADevDriverTask::DevStoryReward ADevDriverTask::ms_aDevStoryRewards[DEV_NUM_STORY_REWARDS] = {
    {"Corwen Apple Pie", "cookbook", 0, TNULL, TNULL, 0},
    {"Corwen Apple Pie", "cocktails", 0, TNULL, TNULL, 0},
    {"Tamsin Pastrel Secrets", "sunglasses", 1, TNULL, TNULL, 0},
    {"Marek Pastrel Champion", "scorebook", 0, TNULL, TNULL, 0},
    {"Marek Pastrel Champion", "bikekey", 0, TNULL, TNULL, 0},
    {"Alwyn (Night) Barn Detailing", "goldrush_token", 0, "gotcash", TNULL, 0},
    {"Alwyn Barn Rewards", "milkweed_seed", 0, TNULL, TNULL, 0},
    {"ORLA Honey Collecting", "honey_gate_key", 0, TNULL, TNULL, 0},
    {"Tovin Coyote Warning", "woods_gate_key", 0, TNULL, TNULL, 0},
    {"MAREK Flowers For Linnea", "metaldetector", 0, TNULL, TNULL, 0},
    {"Marek Super Squirt", "golf_gate_key", 0, TNULL, TNULL, 1},
    {"Tovin Tomato Launcher", TNULL, 0, TNULL, "tomato", 0},
    {"Leofric Junkyard Scores", "goldrush_token", 0, TNULL, TNULL, 0},
    {"Leofric Raccoon Sabotage", "goldrush_token", 0, TNULL, TNULL, 0},
    {"Leofric Raccoon Sabotage 2", "goldrush_token", 0, TNULL, TNULL, 0},
    {"Pastrel Hero", "junkyard_gate_key", 0, TNULL, TNULL, 0},
};

TBOOL ADevDriverTask::OnCreate()
{
  // A development run's seed and fixed frame time hold from the first frame.
  Dev_ApplyRunEnvironment();
  return TTRUE;
}

// Splits the work by whether the game's systems exist: the requests look for services, states and
// players, so before that point only the start-up keys are handled. Each request keeps its own
// progress in ms_oState and is asked again at every call.
void ADevDriverTask::Drive(TBOOL a_bGameSystemCreated)
{
  if (a_bGameSystemCreated)
  {
    Dev_UpdateMiniGameRequest();
    Dev_UpdatePartyRequest();
    Dev_UpdateFrontEndStateRequest();
    Dev_UpdatePartyResultsRequest();
    Dev_UpdateSimStateRequest();
    Dev_UpdateDevTierSequence();
  }
  else
    Dev_UpdateStartupKeys();
}

// Wanted when the command line holds a developer option, a story request is set, or one of the
// three environment variables has a value.
TBOOL ADevDriverTask::IsWanted()
{
  if (Dev_GetOptions().HasDeveloperOption() || ms_oState.m_iDevStoryRequest != 0) return TTRUE;
  // A variable that is set but empty counts as not set.
  for (const char* szVariable : {DEV_FRAME_TIME_VARIABLE, DEV_RANDOM_SEED_VARIABLE, DEV_TIME_MULTIPLIER_VARIABLE})
    if (const char* szValue = getenv(szVariable); szValue && *szValue) return TTRUE;
  return TFALSE;
}

// Puts the driver back to its state before the command line was read: the next Dev_GetOptions
// parses again and the one-time steps can run once more. A new field of ms_oState that must not
// carry over from one run to the next needs its line here.
void ADevDriverTask::Dev_Reset()
{
  ms_oState.m_oOptions.Clear();
  ms_oState.m_bDevOptionsRead = TFALSE;
  AGameLoader::ms_iDevMiniGamePlayers = 0;
  // -1 means that no variant was asked for, because 0 is a valid level index.
  AGameLoader::ms_iDevMiniGameVariant = -1;
  AGameLoader::ms_iDevFrontEndAntics = 0;
  ms_oState.m_bDevMiniGameStarted = TFALSE;
  ms_oState.m_bDevPartyStarted = TFALSE;
  ms_oState.m_bDevFrontEndStatePushed = TFALSE;
  ms_oState.m_iDevPartyResultsStep = 0;
  // A negative time means that no instruction screen is being timed.
  ms_oState.m_fDevInstructionShown = -1.0f;
  ms_oState.m_bDevInstructionDismissed = TFALSE;
  ms_oState.m_bDevSimStarted = TFALSE;
  ms_oState.m_bDevKeysMenuSeen = TFALSE;
  ms_oState.m_fDevMicroGameClock = 0.0f;
  ms_oState.m_bDevMicroGamePhaseSet = TFALSE;
  ms_oState.m_bDevMicroGameStarted = TFALSE;
  ms_oState.m_iDevLoadState = 0;
  ms_oState.m_bDevSaveFileSet = TFALSE;
  ms_oState.m_fDevSaveLoadClock = 0.0f;
  ms_oState.m_iDevSaveState = 0;
  ms_oState.m_bDevLoadLogged = TFALSE;
  ms_oState.m_iDevStoryRequest = 0;
  ms_oState.m_iDevRequestedAct = 0;
  ms_oState.m_iDevRequestedTier = 0;
  ms_oState.m_bDevSimStateRequested = TFALSE;
  ms_oState.m_iDevTierSequence = -1;
  ms_oState.m_pDevTierSequencePrevClass = TNULL;
  ms_oState.m_strDevTierSequenceStartGoal = TPString8();
  // -1 means "not parsed yet" and makes Dev_UpdateKeyScript read the script at its next call; 0
  // would stand for a script without keys.
  ms_oState.m_iDevNumKeys = -1;
  ms_oState.m_fDevKeyTime = 0.0f;
  ms_oState.m_bDevInPlay = TFALSE;
  ms_oState.m_iDevRandomWatch = 0;
  ms_oState.m_strDevSavedNetwork = TPString8();
  ms_oState.m_pDevSaveState = TNULL;
  ms_oState.m_pDevLoggedStateClass = TNULL;
  ms_oState.m_bDevRunEnvironmentApplied = TFALSE;
  ms_oState.m_bDevLoadShotTaken = TFALSE;
  ms_oState.m_bDevPictureShotTaken = TFALSE;
}

// The command line and its options

const ADevOptions& ADevDriverTask::Dev_GetOptions()
{
  if (ms_oState.m_bDevOptionsRead) return ms_oState.m_oOptions;
  // Set before parsing, because Dev_FindMicroGameRequest below comes back here through
  // Dev_GetMiniGameArgument. With the flag set later, the two would call each other without end.
  ms_oState.m_bDevOptionsRead = TTRUE;
  // A micro game is played in the main game: "-minigame" naming one stands
  // for "-simstate" too.
  ms_oState.m_oOptions.Parse(GetCommandLineA());
  // Parses the same line a second time with the option appended; the leading space keeps it apart
  // from the last word of the command line.
  if (Dev_FindMicroGameRequest()) ms_oState.m_oOptions.Parse(GetCommandLineA(), " -simstate");
  return ms_oState.m_oOptions;
}

// Copies the word after "-minigame", up to the next space. The buffer must hold 64 characters: a
// longer word is cut to 63 and the terminator. Without the option the result is an empty string,
// which the callers take as "not requested".
void ADevDriverTask::Dev_GetMiniGameArgument(char* a_szOut)
{
  a_szOut[0] = 0;
  const char* szFound = Dev_GetOptions().GetValue("-minigame");
  if (!szFound) return;
  TINT32 i = 0;
  while (i < 63 && szFound[i] && szFound[i] != ' ')
  {
    a_szOut[i] = szFound[i];
    i++;
  }
  a_szOut[i] = 0;
}

// Matches the "-minigame" word against the state class names of the micro game table, ignoring
// case. Null means that there is no such option or that it names something else, which
// Dev_UpdateMiniGameRequest then looks up as a minigame.
const ADevDriverTask::DevMicroGame* ADevDriverTask::Dev_FindMicroGameRequest()
{
  char acWord[64];
  Dev_GetMiniGameArgument(acWord);
  if (!acWord[0]) return TNULL;
  TINT32 iCount = 0;
  const DevMicroGame* pTable = AMicroGame::GetTable(iCount);
  for (TINT32 i = 0; i < iCount; i++)
    if (T2String8::CompareNoCase(acWord, pTable[i].m_szStateClass) == 0) return &pTable[i];
  return TNULL;
}

const char* ADevDriverTask::Dev_GetCommandLine()
{
  return Dev_GetOptions().GetLine();
}

TBOOL ADevDriverTask::Dev_HasOption(const char* a_szOption, const char** a_ppAfter)
{
  return Dev_GetOptions().Has(a_szOption, a_ppAfter);
}

TBOOL ADevDriverTask::Dev_IsMiniGameRequested()
{
  char acWord[64];
  Dev_GetMiniGameArgument(acWord);
  return acWord[0] != 0;
}

TBOOL ADevDriverTask::Dev_IsSimStateRequested()
{
  // The request can come from the command line or be set by the driver itself while it runs.
  return Dev_HasOption("-simstate") || ms_oState.m_bDevSimStateRequested;
}

TBOOL ADevDriverTask::Dev_IsRequestPending()
{
  return ms_oState.m_iDevStoryRequest != 0 || APrimeDebug::HasWorldWaiters();
}

// The save file

void ADevDriverTask::Dev_SetupSaveFile()
{
  // The path is settled once per reset, so the boot call and the save test can both ask for it and
  // the first one decides.
  if (ms_oState.m_bDevSaveFileSet) return;
  ms_oState.m_bDevSaveFileSet = TTRUE;
  char acPath[DEV_SAVE_PATH_SIZE];
  const char* szOption = Dev_GetOptions().GetValue("-devsavefile");
  if (szOption)
  {
    TINT32 i = 0;
    // The path ends at the first space, so one that contains spaces can't be given here.
    while (i < DEV_SAVE_PATH_SIZE - 1 && szOption[i] && szOption[i] != ' ')
    {
      acPath[i] = szOption[i];
      i++;
    }
    acPath[i] = 0;
  }
  else
  {
    char acFolder[DEV_SAVE_PATH_SIZE];
    const DWORD uiLength = GetTempPathA(DEV_SAVE_PATH_SIZE, acFolder);
    // GetTempPathA returns 0 on failure and the needed size when the buffer is too small. Either
    // way the folder becomes empty and the file name alone is used, relative to the current
    // directory. On success the folder already ends in a backslash, so the format below adds none.
    if (uiLength == 0 || uiLength >= DEV_SAVE_PATH_SIZE) acFolder[0] = 0;
    snprintf(acPath, sizeof(acPath), "%s%s", acFolder, kDevSaveFileName);
  }
  SaveLoadSKU::Dev_SetSavePath(acPath);
  TUtil::Log(TUtil::LogType_Info, "[devsave] save file: %s\n", acPath);
}

// Sets the path early only when the option names a file. Otherwise it answers false and leaves the
// path alone; the default in the temporary folder comes into use when the save test calls
// Dev_SetupSaveFile.
TBOOL ADevDriverTask::Dev_SetupSaveFileAtBoot()
{
  if (!Dev_GetOptions().GetValue("-devsavefile")) return TFALSE;
  Dev_SetupSaveFile();
  return TTRUE;
}

// "-minigame"

void ADevDriverTask::Dev_UpdateMiniGameRequest()
{
  // A micro game is reached through "-simstate", which Dev_GetOptions adds for it, so it must not
  // be started as a minigame too.
  if (!Dev_IsMiniGameRequested() || Dev_FindMicroGameRequest()) return;

  if (!ms_oState.m_bDevMiniGameStarted)
  {
    // Nothing is started before the main menu is the current state; until then the request is
    // tried again at each call.
    if (!AFrontEndMainMenuState2::IsCurrent()) return;
    // Set before the name is looked up, so an unknown name is logged once and not at every call.
    ms_oState.m_bDevMiniGameStarted = TTRUE;
    char acWord[64];
    Dev_GetMiniGameArgument(acWord);
    AMiniGameService* pMiniGames = AMiniGameService::GetLive();
    const TINT32 iIndex = pMiniGames ? pMiniGames->FindMiniGame(acWord) : -1;
    const AMiniGame* pDescriptor = iIndex >= 0 ? pMiniGames->GetMiniGame(iIndex) : TNULL;
    // A minigame without a state class can't be entered, so it is refused like an unknown name.
    if (!pDescriptor || !pDescriptor->m_szStateClass || !pDescriptor->m_szStateClass[0])
    {
      TUtil::Log(TUtil::LogType_Error, "-minigame: '%s' isn't a minigame or its game state isn't implemented\n", acWord);
      return;
    }

    TUtil::Log(TUtil::LogType_Info, "-minigame: starting '%s'\n", acWord);
    FixMainGender();
    NameMainProfile();

    APlayerManager* pPlayers = APlayerManager::GetSingleton();
    APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(APlayerManager::PLAYERSET_MINIGAME) : TNULL;
    AInputHandler* pInput = AInputHandler::GetSingleton();
    if (pSet)
    {
      // Without a player count, or with 1, a single human plays with the main controller.
      if (AGameLoader::ms_iDevMiniGamePlayers < 2)
        pSet->AddHumanPlayer(pInput ? pInput->GetMainController() : TNULL, -1);
      else
      {
        // The requested count is limited to the players the minigame has: 4 asked of a game for 2
        // gives 2.
        const TINT32 iHumans = AGameLoader::ms_iDevMiniGamePlayers < pDescriptor->m_iNumPlayers ? AGameLoader::ms_iDevMiniGamePlayers : pDescriptor->m_iNumPlayers;
        TUtil::Log(TUtil::LogType_Info, "-minigame: %d human players\n", iHumans);
        // Counts down, so player 0 is added last and without a controller, while player k gets
        // controller k - 1. With 3 humans the order is controller 1, controller 0, none.
        for (TINT32 k = iHumans - 1; k >= 0; k--) pSet->AddHumanPlayer(k > 0 && pInput ? pInput->GetController(k - 1) : TNULL, -1);
      }
      // The computer players come after the humans, because they fill the places the humans leave.
      pMiniGames->AddRequiredAIPlayers(iIndex);
      pSet->FinishUpAddingAIs();
    }

    // A negative default level stands for none and becomes 0. A variant from the command line
    // replaces the level right after this, so the order of the two matters.
    pMiniGames->SetLevelIndex(pDescriptor->m_iDefaultLevel < 0 ? 0 : pDescriptor->m_iDefaultLevel);
    if (AGameLoader::ms_iDevMiniGameVariant >= 0)
    {
      TUtil::Log(TUtil::LogType_Info, "-minigame: variant %d\n", AGameLoader::ms_iDevMiniGameVariant);
      pMiniGames->SetLevelIndex(AGameLoader::ms_iDevMiniGameVariant);
    }
    AGameLoader::SetTransitionToMiniGame(iIndex, TFALSE);
    return;
  }

  // The instructions are dismissed after 2 s of the scheduler's time (a
  // fixed frame time makes that the same in every run).
  AGameState* pState = GameLoaderDevCurrentState();
  // Leaving the instruction screen clears the timer and the dismissed mark, so the next
  // instruction screen of the same run is timed and dismissed as well.
  if (!pState || !pState->IsA(&TGetClass(AMiniGameInstructionState)))
  {
    ms_oState.m_fDevInstructionShown = -1.0f;
    ms_oState.m_bDevInstructionDismissed = TFALSE;
    return;
  }
  if (ms_oState.m_bDevInstructionDismissed) return;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  const TFLOAT fNow = pScheduler ? pScheduler->GetTotalTime() : 0.0f;
  // The first call that sees the screen just notes the time. Seen first at 10.0, it is dismissed
  // by the first call at 12.0 or later.
  if (ms_oState.m_fDevInstructionShown < 0.0f)
  {
    ms_oState.m_fDevInstructionShown = fNow;
    return;
  }
  if (fNow - ms_oState.m_fDevInstructionShown < 2.0f) return;
  TUtil::Log(TUtil::LogType_Info, "-minigame: dismissing the instruction screen\n");
  // The IsA test above is what permits this cast.
  static_cast<AMiniGameInstructionState*>(pState)->DismissInstructions();
  ms_oState.m_bDevInstructionDismissed = TTRUE;
}

// Save and load tests

void ADevDriverTask::Dev_LogState(const char* a_szTag)
{
  // Writes one snapshot of the game under a tag, so that two of them, such as "devsave before" and
  // "devsave after", can be compared line by line. Each manager may be absent; its values then
  // print as 0, or -1 for the facing spot.
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  TUtil::Log(TUtil::LogType_Info, "[%s] time %02d:%02d phase %d date %d/%d/%d total %.1f\n", a_szTag, pTime ? pTime->GetCurrentHour() : 0,
             pTime ? pTime->GetCurrentMinute() : 0, pTime ? pTime->GetCurrentDayPhase() : 0, pTime ? pTime->GetDay() : 0,
             pTime ? pTime->GetMonth() : 0, pTime ? pTime->GetYear() : 0, pTime ? double(pTime->GetTotalTime()) : 0.0);

  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  APlayerSimProfile* pProfile = GameLoaderDevMainProfile();
  char acName[64] = "";
  if (pProfile)
  {
    const TWCHAR* wszName = pProfile->GetName().GetString();
    TINT32 i = 0;
    // The log takes plain characters, so a wide character outside ASCII is written as '?'. The
    // name is cut at 63 characters to leave room for the terminator.
    for (; wszName && wszName[i] && i < 63; i++) acName[i] = wszName[i] < 0x80 ? char(wszName[i]) : '?';
    acName[i] = 0;
  }
  TUtil::Log(TUtil::LogType_Info, "[%s] profile '%s' gender %d costume %d pickups %d stamina %.2f/%.2f\n", a_szTag, acName,
             pProfiles ? pProfiles->GetMainGender() : 0, pProfiles ? pProfiles->GetMainCostume() : 0,
             pProfile ? pProfile->GetDisplayedPickups() : 0, pProfile ? double(pProfile->GetStamina()) : 0.0,
             pProfile ? double(pProfile->GetMaxStamina()) : 0.0);

  AQuestManager* pQuests = AQuestManager::GetSingleton();
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  TUtil::Log(TUtil::LogType_Info, "[%s] quests act %d tier %d assigned %d, persist act %d flags 0x%x\n", a_szTag, pQuests ? pQuests->GetAct() : 0,
             pQuests ? pQuests->GetTier() : 0, pQuests ? pQuests->GetNumAssignedQuests() : 0, pPersist ? pPersist->GetAct() : 0,
             pPersist ? TUINT32(pPersist->GetFlags()) : 0u);

  AHintManager* pHints = AHintManager::GetSingleton();
  TUtil::Log(TUtil::LogType_Info, "[%s] hints dealt %d collected %d recipes %d facing %d\n", a_szTag, AHintManager::GetState().m_iTotalHints,
             AHintManager::GetNumCollectedHints(), AHintManager::GetNumRecipes(), pHints ? pHints->GetFacingSpot() : -1);

  ABikeManager* pBikes = ABikeManager::GetSingleton();
  TUtil::Log(TUtil::LogType_Info, "[%s] shop completion %d%% bikes 0x%x\n", a_szTag, AGopherShopPurchases::GetCompletionPercent(),
             pBikes ? pBikes->GetVariantFlags() : 0u);
  // The shop's counts: every pair of its record, "key x number".
  TINT32 aiKeys[16], aiNumbers[16];
  const TINT32 iPairs = AGopherShopPurchases::GetPairs(aiKeys, aiNumbers, 16);
  // A pair takes 24 characters at most: a space, two numbers of up to 11 characters and the x.
  // Sixteen of them need 384 of the 416, so the text is never cut and iLength stays within the
  // buffer.
  char acPairs[16 * 26] = "";
  for (TINT32 i = 0, iLength = 0; i < iPairs; i++)
    iLength += snprintf(acPairs + iLength, sizeof(acPairs) - size_t(iLength), " %dx%d", aiKeys[i], aiNumbers[i]);
  TUtil::Log(TUtil::LogType_Info, "[%s] shop bought%s\n", a_szTag, iPairs ? acPairs : " none");

  AUnit* pPlayer = GameLoaderDevPlayerUnit();
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  // Without a player or its steering the position stays at the origin.
  if (pPlayer && pPlayer->GetSteer()) pPlayer->GetSteer()->GetPosition(vPosition);
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  const TPString8 oName = pPlayer && pNames ? pNames->GetUnitName(pPlayer->GetId()) : TPString8();
  TUtil::Log(TUtil::LogType_Info, "[%s] player %s at (%.2f %.2f %.2f)\n", a_szTag, !pPlayer ? "none" : oName.IsEmpty() ? "player" : oName.GetString(),
             double(vPosition.x), double(vPosition.y), double(vPosition.z));
  Flush();
}

// Runs the save test in steps kept in m_iDevSaveState: 0 waits for the time and the play state, 1
// follows the pushed save state, 2 is finished. The load test beside it just logs once. Both use
// the same clock, which adds up scheduler time over the calls of this method.
void ADevDriverTask::Dev_UpdateSaveLoadTest()
{
  ms_oState.m_fDevSaveLoadClock += SchedulerDelta();
  AGameStateController* pController = AGameStateController::GetSingleton();
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();

  if (Dev_HasOption("-devsave"))
  {
    AUnit* pPlayer = GameLoaderDevPlayerUnit();
    // 15 s into the farm, or the seconds "-devsavetime" gives.
    const char* szSaveTime = Dev_GetOptions().GetValue("-devsavetime");
    const TFLOAT fSaveTime = szSaveTime ? TFLOAT(atof(szSaveTime)) : 15.0f;
    // The time alone isn't enough: the test also waits for a player unit, the play state as the
    // current one and a controller to push the save onto.
    if (ms_oState.m_iDevSaveState == 0 && ms_oState.m_fDevSaveLoadClock >= fSaveTime && pPlayer && IsCurrentClassNamed("ASimState") && pController)
    {
      ms_oState.m_iDevSaveState = 1;
      Dev_SetupSaveFile();
      // The time, the pickups and the position are changed before the save, so the file holds
      // values that are easy to recognise: 15:30, 4321 pickups and a place 3 units further along
      // x. The "before" log follows these changes and so shows what is being saved.
      if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->SetTime(15u, 30u, 0u, TFALSE, TTRUE);
      if (APlayerSimProfile* pProfile = GameLoaderDevMainProfile()) pProfile->SetPickups(4321, TFALSE, TTRUE);
      if (ASteer* pSteer = pPlayer->GetSteer())
      {
        TVector4 vPosition;
        pSteer->GetPosition(vPosition);
        vPosition.x += 3.0f;
        pSteer->SetPosition(vPosition);
      }
      Dev_LogState("devsave before");
      // Slot 0 is chosen before the save state is made; the report further down reads the same
      // slot.
      if (pProgress) pProgress->SetCurrentSlotIndex(0);
      SaveLoadSKU* pSave = new SaveLoadSKU(pProgress, TFALSE, TNULL);
      pSave->StartSave(TFALSE, TFALSE, TTRUE);
      ms_oState.m_pDevSaveState = pSave;
      // Cleared before the push, so a save state that goes away without a result is reported as
      // failed.
      ms_oState.m_iDevSaveResult = SaveLoadSKU::RESULT_NONE;
      pController->PushState(pSave);
    }
    else if (ms_oState.m_iDevSaveState == 1 && pController && static_cast<void*>(pController->GetCurrentState()) == ms_oState.m_pDevSaveState)
    {
      // The result is copied at each call while the save state is the current one. Once another
      // state has taken its place the object may be gone, so the pointer is not followed again and
      // the last copy counts.
      ms_oState.m_iDevSaveResult = static_cast<SaveLoadSKU*>(ms_oState.m_pDevSaveState)->GetResult();
    }
    else if (ms_oState.m_iDevSaveState == 1 && pController)
    {
      // Reached at the first call that finds another state current: the save is over, and step 2
      // keeps the report from being written again.
      ms_oState.m_iDevSaveState = 2;
      ms_oState.m_pDevSaveState = TNULL;
      APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetSlot(0) : TNULL;
      APlayerProgress::SaveData* pData = pProgress ? pProgress->GetSaveData() : TNULL;
      if (ms_oState.m_iDevSaveResult != SaveLoadSKU::RESULT_SUCCESS)
        TUtil::Log(TUtil::LogType_Info, "[devsave] save failed: nothing was written to '%s'\n", SaveLoadSKU::Dev_GetSavePath());
      else if (pSlot)
        TUtil::Log(TUtil::LogType_Info,
                   "[devsave] saved: slot occupied %d, date 0x%08x time 0x%08x, gender %d costume %d act %d, checksum 0x%08x\n", pSlot->m_uiInUse,
                   pSlot->GetSaveDate(), pSlot->GetSaveTime(), pSlot->GetProgressInfo(0), pSlot->GetProgressInfo(1), pSlot->GetProgressInfo(2),
                   pData ? pData->GetChecksum() : 0u);
      Dev_LogState("devsave after");
    }
  }
  // Eight seconds on the shared clock leave the loaded game time to settle before its values are
  // logged. The mark makes it a single log per run.
  if (Dev_HasOption("-devload") && !ms_oState.m_bDevLoadLogged && ms_oState.m_fDevSaveLoadClock >= 8.0f)
  {
    ms_oState.m_bDevLoadLogged = TTRUE;
    Dev_LogState("devload loaded");
  }
}

// The key script

void ADevDriverTask::Dev_ApplyRunEnvironment()
{
  // The seed must be set once: seeding again in the middle of a run would restart the random
  // sequence.
  if (ms_oState.m_bDevRunEnvironmentApplied) return;
  ms_oState.m_bDevRunEnvironmentApplied = TTRUE;
  const char* szSeed = getenv(DEV_RANDOM_SEED_VARIABLE);
  ARandom* pRandom = ARandom::GetSingleton();
  if (szSeed && *szSeed && pRandom)
  {
    // Read as a decimal number; text that doesn't start with one gives seed 0.
    const TUINT32 uiSeed = TUINT32(strtoul(szSeed, TNULL, 10));
    pRandom->m_oRandom.SetSeed(uiSeed);
    // Particles draw from a generator of their own, so it gets the same seed. Otherwise they would
    // differ between runs with equal seeds.
    AParticleGenericEmitter::SeedRandom(uiSeed);
    Dev_WatchRandomSource();
    TUtil::Log(TUtil::LogType_Info, "[devstate] random seed %u\n", uiSeed);
  }
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  const char* szMultiplier = getenv(DEV_TIME_MULTIPLIER_VARIABLE);
  if (szMultiplier && *szMultiplier && pScheduler)
  {
    pScheduler->SetDebugDeltaTimeMult(TTRUE, TFLOAT(atof(szMultiplier)));
    TUtil::Log(TUtil::LogType_Info, "[devstate] frame time multiplied by %.2f\n", double(pScheduler->GetDebugDeltaTimeMult()));
  }
  const char* szValue = getenv(DEV_FRAME_TIME_VARIABLE);
  const TFLOAT fFrameTime = szValue ? TFLOAT(atof(szValue)) : 0.0f;
  // Written as a negation so that a value that is not a number is refused along with zero and
  // negative ones. This stays the last setting of the method, because it returns here when no
  // frame time is given.
  if (!(fFrameTime > 0.0f) || !pScheduler) return;
  pScheduler->SetFixedFrameTime(TTRUE, fFrameTime);
  // The silent sound output keeps the same clock: sounds end after as many
  // frames however fast the run goes (the sound manager updates once a frame).
  FMODLayer::SetSilentOutputStep(fFrameTime);
  TUtil::Log(TUtil::LogType_Info, "[devstate] frame time fixed at %.4f s\n", double(fFrameTime));
}

void ADevDriverTask::Dev_OnLoadScreenStarted()
{
  if (ms_oState.m_bDevLoadShotTaken || !Dev_HasOption("-devloadshot")) return;
  // Start-up frames take no capture: a load screen that starts before the
  // game's systems is shot once they exist (Dev_OnGameSystemCreated), not
  // in whichever frame its loading happens to force later.
  if (!AGameMode::IsGameSystemCreated()) return;
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer) return;
  // Set before the request, so a refused capture isn't tried again at the next load screen.
  ms_oState.m_bDevLoadShotTaken = TTRUE;
  const TBOOL bRequested = pRenderer->RequestScreenCapture("devshot");
  TUtil::Log(TUtil::LogType_Info, "[devkeys] load screen shot: %s\n", bRequested ? "requested" : "refused");
  // A request is read from the frame after the next: two more frames of the
  // same load screen.
  if (!bRequested) return;
  pRenderer->ForceUpdate30FPS();
  pRenderer->ForceUpdate30FPS();
}

// Makes up for a load screen that was already showing when Dev_OnLoadScreenStarted had to turn it
// down for want of the game's systems. The option and the one-shot mark are checked there, so this
// can be called in any run.
void ADevDriverTask::Dev_OnGameSystemCreated()
{
  if (!g_oLoadScreen.IsLoadingScreen()) return;
  // Its indicators as it started them, not as far as the loading's real
  // time has moved them.
  g_oLoadScreen.RestartIndicators(TFALSE);
  Dev_OnLoadScreenStarted();
}

// Works like Dev_OnLoadScreenStarted but has its own option and its own mark, so one run can take
// both shots. It must be called once the picture is there to be drawn, since the capture is forced
// right here.
void ADevDriverTask::Dev_OnLoadScreenPicture()
{
  if (ms_oState.m_bDevPictureShotTaken || !Dev_HasOption("-devpictureshot")) return;
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer) return;
  ms_oState.m_bDevPictureShotTaken = TTRUE;
  const TBOOL bRequested = pRenderer->RequestScreenCapture("devshot");
  TUtil::Log(TUtil::LogType_Info, "[devkeys] load screen picture shot: %s\n", bRequested ? "requested" : "refused");
  if (!bRequested) return;
  pRenderer->ForceUpdate30FPS();
  pRenderer->ForceUpdate30FPS();
}

void ADevDriverTask::Dev_LogStateChange()
{
  AGameState* pState = GameLoaderDevCurrentState();
  const TClass* pClass = pState ? pState->GetClass() : TNULL;
  // Compares classes, not objects: going from one state to another of the same class is not
  // logged.
  if (pClass != ms_oState.m_pDevLoggedStateClass)
  {
    ms_oState.m_pDevLoggedStateClass = pClass;
    TUtil::Log(TUtil::LogType_Info, "[devstate] %s\n", pClass ? pClass->GetName() : "(none)");
  }
  // The day's phases and the weather as they change.
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  // -1 stands for a missing manager, so its appearing or going away is logged as a change too.
  const TINT32 iPhase = pTime ? pTime->GetCurrentDayPhase() : -1;
  const TINT32 iWeather = pWeather ? pWeather->GetWeather() : -1;
  if (iPhase == ms_oState.m_iDevLoggedPhase && iWeather == ms_oState.m_iDevLoggedWeather) return;
  ms_oState.m_iDevLoggedPhase = iPhase;
  ms_oState.m_iDevLoggedWeather = iWeather;
  TUtil::Log(TUtil::LogType_Info, "[devclock] phase %d weather %d total %.1f\n", iPhase, iWeather, pTime ? double(pTime->GetTotalTime()) : 0.0);
}

// Reads a list of name[:press[-release]] entries split by commas, which ends at a space or a
// quote. "Left_Control:2-3.5,mark:5" holds the key from 2.0 to 3.5 and logs a mark at 5.0. Times
// are seconds on the script's own clock, and a missing press time is 0.
void ADevDriverTask::Dev_ParseKeyScript()
{
  // Set before the first return, so a run without a script isn't parsed again at every update.
  ms_oState.m_iDevNumKeys = 0;
  const char* szText = Dev_GetOptions().GetValue("-devkeys");
  if (!szText) return;
  while (*szText == '"') szText++;
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();

  while (*szText && *szText != ' ' && *szText != '"' && ms_oState.m_iDevNumKeys < DEV_MAX_KEYS)
  {
    char acName[32];
    TINT32 iLength = 0;
    while (*szText && *szText != ':' && *szText != ' ' && *szText != ',' && *szText != '"')
    {
      // "Left_Control" names the key "Left Control".
      if (iLength < 31) acName[iLength++] = *szText == '_' ? ' ' : *szText;
      // Moves on even when the name is full, so the rest of a name over 31 characters is dropped
      // and not read as the next key.
      szText++;
    }
    acName[iLength] = 0;
    TFLOAT fPress = 0.0f;
    TFLOAT fRelease = -1.0f;
    if (*szText == ':')
    {
      char* szEnd = TNULL;
      fPress = strtof(szText + 1, &szEnd);
      // When no number follows, strtof leaves the end at the start, and just the colon is stepped
      // over. "W:abc" thus gets press time 0, and the skip at the end of the loop passes over
      // "abc".
      szText = szEnd && szEnd != szText + 1 ? szEnd : szText + 1;
      if (*szText == '-')
      {
        fRelease = strtof(szText + 1, &szEnd);
        szText = szEnd && szEnd != szText + 1 ? szEnd : szText + 1;
      }
    }
    // Covers a missing release, which is still -1, and one that lies before the press: "W:3" and
    // "W:3-1" both end at 3.2.
    if (fRelease < fPress) fRelease = fPress + 0.2f;

    const TBOOL bMark = strcmp(acName, "mark") == 0;
    const TBOOL bShot = strcmp(acName, "shot") == 0;
    const TBOOL bClose = strcmp(acName, "close") == 0;
    // The three action words are checked before the key map, so they take precedence over keys of
    // the same name. An empty name or a missing key map gives 0, which falls outside both ranges
    // below and ends in the warning.
    const TINT32 iCode = bMark    ? DEV_KEY_MARK
                         : bShot  ? DEV_KEY_SHOT
                         : bClose ? DEV_KEY_CLOSE
                         : pMaps && acName[0] ? pMaps->GetDoodadFromKey(TPString8(acName))
                                              : 0;
    // Just these two ranges can be replayed by Dev_SendKey; a code the key map gives for another
    // device is reported as unknown.
    const TBOOL bKeyboard = iCode >= 0x20000 && iCode <= 0x2007F;
    const TBOOL bMouse = iCode >= 0x30001 && iCode <= 0x30008;
    // A mark logs the texts drawn before it.
    if (bMark) AGUI2DrawnTexts::SetKeeping(TTRUE);
    if (bMark || bShot || bClose)
    {
      // Actions happen at one moment, so the press time stands in the release field as well and no
      // release is acted on.
      ms_oState.m_aDevKeys[ms_oState.m_iDevNumKeys++] = {iCode, fPress, fPress, 0};
      TUtil::Log(TUtil::LogType_Info, "[devkeys] %s at %.1f\n", acName, double(fPress));
    }
    else if (bKeyboard || bMouse)
    {
      ms_oState.m_aDevKeys[ms_oState.m_iDevNumKeys++] = {iCode, fPress, fRelease, 0};
      TUtil::Log(TUtil::LogType_Info, "[devkeys] %s (0x%x) from %.1f to %.1f\n", acName, iCode, double(fPress), double(fRelease));
    }
    else
      TUtil::Log(TUtil::LogType_Warning, "[devkeys] no keyboard key called %s\n", acName);

    while (*szText && *szText != ',' && *szText != ' ' && *szText != '"') szText++;
    if (*szText == ',') szText++;
  }
  // The loop stops with text left over only when the table is full, so this tells a cut script
  // from one that ended.
  if (*szText && *szText != ' ' && *szText != '"')
    TUtil::Log(TUtil::LogType_Error, "[devkeys] more than %d keys: the rest are left out\n", TINT32(DEV_MAX_KEYS));
  Flush();
}

// Codes up to 0x30000 go into the keyboard's queue; those above are mouse buttons, which need both
// the device's button state and an event.
void ADevDriverTask::Dev_SendKey(TINT32 a_iCode, TBOOL a_bDown)
{
  if (a_iCode <= 0x30000)
  {
    TInputDeviceKeyboard::Dev_QueueKey(a_iCode, a_bDown);
    return;
  }
  // The button state is set even when there is no input interface to throw the event to.
  TInputDeviceMouse::Dev_SetButtonDown(a_iCode, a_bDown);
  TInputInterface* pInterface = TInputInterface::GetSingleton();
  if (!pInterface) return;
  // A button comes from the mouse, which also repeats it while held.
  AInputHandler* pInput = AInputHandler::GetSingleton();
  TInputDevice* pDevice = pInput ? static_cast<TInputDevice*>(pInput->GetMouseDevice()) : TNULL;
  // Without a mouse device the event is sent in the name of the first input device.
  if (!pDevice) pDevice = pInterface->GetDeviceByIndex(&TGetClass(TInputDevice), 0);
  TInputInterface::InputEvent oEvent(pDevice, a_iCode, a_bDown ? TInputInterface::EVENT_TYPE_DOWN : TInputInterface::EVENT_TYPE_UP);
  pInterface->GetInputEventEmitter().Throw(&oEvent);
}

// Replays the script on a clock that starts at the first call and moves by the scheduler's delta.
// Single moments are caught with "before < time <= now", so each fires in exactly one update
// whatever the frame length, and a time must lie above 0 to be reached.
void ADevDriverTask::Dev_UpdateKeyScript()
{
  if (ms_oState.m_iDevNumKeys < 0) Dev_ParseKeyScript();

  const TFLOAT fBefore = ms_oState.m_fDevKeyTime;
  ms_oState.m_fDevKeyTime += SchedulerDelta();
  Dev_UpdateHudBoundsChecks(fBefore);
  Dev_UpdatePlayWatch();
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (AUnit* pPlayer = GameLoaderDevPlayerUnit())
    if (ASteer* pSteer = pPlayer->GetSteer()) pSteer->GetPosition(vPosition);
  for (TINT32 i = 0; i < ms_oState.m_iDevNumKeys; i++)
  {
    DevKey& rKey = ms_oState.m_aDevKeys[i];
    // A negative code is an action, not a key. It goes straight from state 0 to 2, since nothing
    // has to be released.
    if (rKey.m_iCode < 0)
    {
      if (rKey.m_iState != 0 || ms_oState.m_fDevKeyTime < rKey.m_fPress) continue;
      rKey.m_iState = 2;
      if (rKey.m_iCode == DEV_KEY_MARK)
        Dev_LogMark();
      else if (rKey.m_iCode == DEV_KEY_CLOSE)
      {
        TUtil::Log(TUtil::LogType_Info, "[devkeys] close at %.1f\n", double(ms_oState.m_fDevKeyTime));
        // Asks the application to close after a frame and doesn't end it here, so the rest of this
        // update still runs.
        AApplication::SetFramesToClose(1);
      }
      else if (ARenderer* pRenderer = ARenderer::GetSingleton())
        TUtil::Log(TUtil::LogType_Info, "[devkeys] shot at %.1f: %s\n", double(ms_oState.m_fDevKeyTime),
                   pRenderer->RequestScreenCapture("devshot") ? "requested" : "refused");
      continue;
    }
    // A key goes from 0 (waiting) to 1 (down) to 2 (done). Press and release are tested one after
    // the other in the same pass, so a long frame can't lose a key: one held from 2.0 to 2.2 is
    // sent down and up, in that order, when the clock jumps from 1.9 to 2.3.
    if (rKey.m_iState == 0 && ms_oState.m_fDevKeyTime >= rKey.m_fPress)
    {
      rKey.m_iState = 1;
      Dev_SendKey(rKey.m_iCode, TTRUE);
      TUtil::Log(TUtil::LogType_Info, "[devkeys] 0x%x down at %.1f, player at (%.2f, %.2f, %.2f)\n", rKey.m_iCode, double(ms_oState.m_fDevKeyTime),
                 double(vPosition.x), double(vPosition.y), double(vPosition.z));
    }
    if (rKey.m_iState == 1 && ms_oState.m_fDevKeyTime >= rKey.m_fRelease)
    {
      rKey.m_iState = 2;
      Dev_SendKey(rKey.m_iCode, TFALSE);
      TUtil::Log(TUtil::LogType_Info, "[devkeys] 0x%x up at %.1f, player at (%.2f, %.2f, %.2f)\n", rKey.m_iCode, double(ms_oState.m_fDevKeyTime),
                 double(vPosition.x), double(vPosition.y), double(vPosition.z));
    }
  }

  // Mouse moves between two times.
  AInputHandler* pInput = AInputHandler::GetSingleton();
  TInputInterface* pInterface = TInputInterface::GetSingleton();
  // The option may be given several times; the index asks for the next one until there is none.
  for (TINT32 iMove = 0; const char* szAt = Dev_GetOptions().GetValue("-devmouse", iMove); iMove++)
  {
    TINT32 iX = 0, iY = 0;
    TFLOAT fFrom = 0.0f, fTo = 0.0f;
    // All four numbers are needed or the entry is skipped. "10,-5:2-3" throws a motion of (10, -5)
    // at every update from 2.0 until just before 3.0, so the whole way depends on the number of
    // frames: about 300 across at 30 a second.
    if (sscanf(szAt, "%d,%d:%f-%f", &iX, &iY, &fFrom, &fTo) != 4) continue;
    if (!(fFrom <= ms_oState.m_fDevKeyTime && ms_oState.m_fDevKeyTime < fTo) || !pInterface) continue;
    TInputInterface::InputEvent oEvent(pInput ? static_cast<TInputDevice*>(pInput->GetMouseDevice()) : TNULL, 0x3000B,
                                       TInputInterface::EVENT_TYPE_MOTION, iX, iY);
    pInterface->GetInputEventEmitter().Throw(&oEvent);
  }

  // The pointer put at a place of the screen once, at a time.
  for (TINT32 iPlace = 0; const char* szAt = Dev_GetOptions().GetValue("-devpointer", iPlace); iPlace++)
  {
    TINT32 iX = 0, iY = 0;
    TFLOAT fAt = 0.0f;
    if (sscanf(szAt, "%d,%d:%f", &iX, &iY, &fAt) != 3) continue;
    // Unlike the moves above, this fires in the single update that passes the time: with
    // "400,300:5" and a clock going from 4.98 to 5.01, it fires there and not again.
    if (!(fBefore < fAt && fAt <= ms_oState.m_fDevKeyTime) || !pInterface) continue;
    TInputInterface::InputEvent oEvent(pInput ? static_cast<TInputDevice*>(pInput->GetMouseDevice()) : TNULL, TInputDeviceMouse::AXIS_CURSOR,
                                       TInputInterface::EVENT_TYPE_POSITION, iX, iY);
    pInterface->GetInputEventEmitter().Throw(&oEvent);
    TUtil::Log(TUtil::LogType_Info, "[devkeys] pointer at (%d, %d) at %.1f\n", iX, iY, double(ms_oState.m_fDevKeyTime));
  }

  // Another interior network current between two times.
  const char* szNetwork = Dev_GetOptions().GetValue("-devnetwork");
  char acNetwork[64];
  TFLOAT fFrom = 0.0f, fTo = 0.0f;
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  // The name may take 63 characters of the 64, which leaves the terminator. Nothing may follow
  // this block that has to run without "-devnetwork", because it returns here.
  if (!szNetwork || !pNetworks || sscanf(szNetwork, "%63[^: ]:%f-%f", acNetwork, &fFrom, &fTo) != 3) return;
  if (fBefore < fFrom && fFrom <= ms_oState.m_fDevKeyTime)
  {
    AInteriorNetwork* pBefore = pNetworks->GetNetwork();
    // The earlier network is kept by name and looked up again later, so no pointer is held while
    // networks may come and go. Without a current network the name is empty.
    ms_oState.m_strDevSavedNetwork = pBefore ? pBefore->GetName() : TPString8();
    const TBOOL bFound = pNetworks->SetCurrentNetwork(TPString8(acNetwork)) != TNULL;
    TUtil::Log(TUtil::LogType_Info, "[devkeys] network %s at %.1f: %s\n", acNetwork, double(ms_oState.m_fDevKeyTime), bFound ? "current" : "not loaded");
  }
  // Tested after the start, so when one long frame covers both times the network is still changed
  // first and then put back.
  if (fBefore < fTo && fTo <= ms_oState.m_fDevKeyTime)
  {
    pNetworks->SetCurrentNetwork(ms_oState.m_strDevSavedNetwork);
    TUtil::Log(TUtil::LogType_Info, "[devkeys] network %s again at %.1f\n", ms_oState.m_strDevSavedNetwork.GetString(),
               double(ms_oState.m_fDevKeyTime));
    ms_oState.m_strDevSavedNetwork = TPString8();
  }
}
