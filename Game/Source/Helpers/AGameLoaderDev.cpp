// The developer start options of the game loader.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ACheatActivator.h"
#include "ARandom.h"
#include "Debug/ADebugMenuState.h"
#include "FSM/AMiscFunctions.h"
#include "GameInterface/AFrontEndMainMenuState2.h"
#include "GameInterface/AGameStateController.h"
#include "GameInterface/AMiniGameInstructionState.h"
#include "GameInterface/SaveLoadSKU.h"
#include "Helpers/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AGateManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "Input/AInputHandler.h"
#include "Input/AInputMapManager.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Input/TInputDeviceMouse.h"
#include "Input/TInputInterface.h"
#include "MiniGame/AMiniGameManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuest.h"
#include "Render/ARenderer.h"
#include "Quests/AQuestManager.h"
#include "Tasks/ARootTask.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/AInteractionEventManager.h"
#include "Units/AInteractionQuestEvent.h"
#include "Units/AInteractionManager.h"
#include "Units/AInventoryComponentInterface.h"
#include "Units/AUnit.h"
#include "Units/AUnitManager.h"
#include "Units/AUnitNameManager.h"
#include "Units/AUnitType.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32.h"

using namespace Vorlen;

namespace {

// Tiers in acts 1 to 3, indexed by act - 1. Dev_GetNumTiersInAct falls back on these when there is
// no quest manager or it reports no tiers for the act.
constexpr TINT32 kFixedTiersPerAct[3] = {16, 20, 18};
constexpr const char* kDevSaveFileName = "Quelbrook_devsave.pz";
constexpr const char* kDefaultName = "Crispin";
// The start goal that Dev_UpdateDevTierSequence does not pass on: a handed-over sequence with this
// goal leaves the player start goal alone.
constexpr const char* kGameLoaderDevPlayerStartGoal = "park2_goals_playerstart";

// The lower bound is tested first, so a_iMin is returned for a low value even if a_iMax is
// smaller. Callers that clamp to a count keep a_iMax at 1 or more for that reason.
TINT32 GameLoaderDevClamp(TINT32 a_iValue, TINT32 a_iMin, TINT32 a_iMax)
{
  return a_iValue < a_iMin ? a_iMin : a_iValue > a_iMax ? a_iMax : a_iValue;
}

// Without a scheduler the step is 0, so the clocks built on it (micro game, save test, key script)
// stand still instead of failing.
TFLOAT SchedulerDelta()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  return pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f;
}

AUnit* GameLoaderDevPlayerUnit()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

AGameState* GameLoaderDevCurrentState()
{
  AGameStateController* pController = AGameStateController::GetSingleton();
  return pController ? pController->GetCurrentState() : TNULL;
}

// Compares the exact class name, so a state derived from the named class does not match. With no
// controller or no current state the answer is false.
TBOOL IsCurrentClassNamed(const char* a_szName)
{
  AGameState* pState = GameLoaderDevCurrentState();
  return pState && strcmp(pState->GetClass()->GetName(), a_szName) == 0;
}

APlayerSimProfile* GameLoaderDevMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

// A main gender of 2 (not chosen) becomes 0.
void FixMainGender()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (pProfiles && pProfiles->GetMainGender() == 2) pProfiles->SetMainGender(0);
}

// An option has to end at the end of the line, a space or a quote. That keeps "-devsave" from
// matching inside "-devsavefile", and "-devload" from matching inside "-devloadshot".
TBOOL EndsOption(char a_cChar)
{
  return a_cChar == 0 || a_cChar == ' ' || a_cChar == '"';
}

void Flush()
{
  fflush(stdout);
}

}  // namespace

// Micro games that run inside the main game. A phase of -1 leaves the phase of day as it is. A row
// with a start goal is started as a game state of its own, and a row without one is added as a
// child of the running state.
const AGameLoader::DevMicroGame AGameLoader::ms_aDevMicroGames[DEV_NUM_MICRO_GAMES] = {
    {"ABarnExploreMinigameState", "barn_entrance", 4},
    {"ASuperSquirtMicroGame", TNULL, -1},
    {"AFarmerTrainMicroGame", TNULL, -1},
};

// What a player would hold after the named quests, given out by Dev_ApplyStoryRequest when a story
// request skips past them. A null or 0 column grants nothing. A quest may have several rows, one
// for each item, and each row is checked by itself.
const AGameLoader::DevStoryReward AGameLoader::ms_aDevStoryRewards[DEV_NUM_STORY_REWARDS] = {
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

TINT32 AGameLoader::ms_iDevMiniGamePlayers = 0;
// -1 keeps the default level of the minigame; 0 or more replaces it.
TINT32 AGameLoader::ms_iDevMiniGameVariant = -1;
TINT32 AGameLoader::ms_iDevFrontEndAntics = 0;

char* AGameLoader::ms_szDevCommandLine = TNULL;
TBOOL AGameLoader::ms_bDevMiniGameStarted = TFALSE;
// 0 while no instruction screen is being timed, -1 once it has been dismissed, otherwise the tick
// count at which it was first seen.
TINT32 AGameLoader::ms_iDevInstructionTick = 0;
TBOOL AGameLoader::ms_bDevSimStarted = TFALSE;
TBOOL AGameLoader::ms_bDevKeysMenuSeen = TFALSE;
TFLOAT AGameLoader::ms_fDevMicroGameClock = 0.0f;
TBOOL AGameLoader::ms_bDevMicroGamePhaseSet = TFALSE;
TBOOL AGameLoader::ms_bDevMicroGameStarted = TFALSE;
// 0 until the load state has been pushed, 1 from then on. ms_bDevSimStarted ends the sequence.
TINT32 AGameLoader::ms_iDevLoadState = 0;
TBOOL AGameLoader::ms_bDevSaveFileSet = TFALSE;
TFLOAT AGameLoader::ms_fDevSaveLoadClock = 0.0f;
// 0 before the test save, 1 while the save state is on the controller, 2 when the result has been
// logged.
TINT32 AGameLoader::ms_iDevSaveState = 0;
TBOOL AGameLoader::ms_bDevLoadLogged = TFALSE;
// 0 means no request. 1 is a new request made while the game runs, 2 waits for the main menu, and
// 3 means a new game is to start or has started and the act and tier still have to be applied.
// Dev_FinishStoryRequest takes 3 back to 0.
TINT32 AGameLoader::ms_iDevStoryRequest = 0;
TINT32 AGameLoader::ms_iDevRequestedAct = 0;
TINT32 AGameLoader::ms_iDevRequestedTier = 0;
TBOOL AGameLoader::ms_bDevSimStateRequested = TFALSE;
// -1 means no sequence is waiting. Otherwise Dev_UpdateDevTierSequence plays it, together with the
// class and start goal below, once the sim state is up.
TINT32 AGameLoader::ms_iDevTierSequence = -1;
const TClass* AGameLoader::ms_pDevTierSequencePrevClass = TNULL;
TPString8 AGameLoader::ms_strDevTierSequenceStartGoal;
AGameLoader::DevKey AGameLoader::ms_aDevKeys[DEV_MAX_KEYS];
// -1 means the script has not been parsed yet, which is different from 0, a script without usable
// entries. Dev_UpdateKeyScript parses only on a negative count.
TINT32 AGameLoader::ms_iDevNumKeys = -1;
TFLOAT AGameLoader::ms_fDevKeyTime = 0.0f;
// The pushed load or save state, kept only to compare its address with the current state. It is
// never dereferenced, so it may outlive the object.
void* AGameLoader::ms_pDevSaveState = TNULL;
const TClass* AGameLoader::ms_pDevLoggedStateClass = TNULL;
TBOOL AGameLoader::ms_bDevRunEnvironmentApplied = TFALSE;
TBOOL AGameLoader::ms_bDevLoadShotTaken = TFALSE;

// Has to bring every field back to its initial value above, including the -1 markers; a field
// added there needs a line here too. Freeing the command line invalidates pointers that
// Dev_HasOption gave out earlier.
void AGameLoader::Dev_Reset()
{
  free(ms_szDevCommandLine);
  ms_szDevCommandLine = TNULL;
  ms_iDevMiniGamePlayers = 0;
  ms_iDevMiniGameVariant = -1;
  ms_iDevFrontEndAntics = 0;
  ms_bDevMiniGameStarted = TFALSE;
  ms_iDevInstructionTick = 0;
  ms_bDevSimStarted = TFALSE;
  ms_bDevKeysMenuSeen = TFALSE;
  ms_fDevMicroGameClock = 0.0f;
  ms_bDevMicroGamePhaseSet = TFALSE;
  ms_bDevMicroGameStarted = TFALSE;
  ms_iDevLoadState = 0;
  ms_bDevSaveFileSet = TFALSE;
  ms_fDevSaveLoadClock = 0.0f;
  ms_iDevSaveState = 0;
  ms_bDevLoadLogged = TFALSE;
  ms_iDevStoryRequest = 0;
  ms_iDevRequestedAct = 0;
  ms_iDevRequestedTier = 0;
  ms_bDevSimStateRequested = TFALSE;
  ms_iDevTierSequence = -1;
  ms_pDevTierSequencePrevClass = TNULL;
  ms_strDevTierSequenceStartGoal = TPString8();
  ms_iDevNumKeys = -1;
  ms_fDevKeyTime = 0.0f;
  ms_pDevSaveState = TNULL;
  ms_pDevLoggedStateClass = TNULL;
  ms_bDevRunEnvironmentApplied = TFALSE;
  ms_bDevLoadShotTaken = TFALSE;
}

// The command line and its options

void AGameLoader::Dev_GetMiniGameArgument(char* a_szOut)
{
  // Copies the word after "-minigame " into a buffer of at least 64 characters: up to 63 and the
  // terminator. The result is empty when the option is missing or followed by a second space. It
  // reads the raw command line because Dev_GetCommandLine itself depends on this method, and going
  // through it would recurse.
  a_szOut[0] = 0;
  const char* szLine = GetCommandLineA();
  const char* szFound = szLine ? strstr(szLine, "-minigame ") : TNULL;
  if (!szFound) return;
  szFound += strlen("-minigame ");
  TINT32 i = 0;
  while (i < 63 && szFound[i] && szFound[i] != ' ')
  {
    a_szOut[i] = szFound[i];
    i++;
  }
  a_szOut[i] = 0;
}

// Returns null both for no "-minigame" and for a name that isn't in the table, so a non-null
// result separates the micro games from the minigames handled by Dev_UpdateMiniGameRequest. The
// comparison ignores case.
const AGameLoader::DevMicroGame* AGameLoader::Dev_FindMicroGameRequest()
{
  char acWord[64];
  Dev_GetMiniGameArgument(acWord);
  if (!acWord[0]) return TNULL;
  for (const DevMicroGame& rRow : ms_aDevMicroGames)
    if (T2String8::CompareNoCase(acWord, rRow.m_szStateClass) == 0) return &rRow;
  return TNULL;
}

// Builds the line once and keeps it until Dev_Reset, so pointers into it stay valid between calls.
// A micro game request gets " -simstate" appended, because micro games need the main game loaded
// first.
const char* AGameLoader::Dev_GetCommandLine()
{
  if (ms_szDevCommandLine) return ms_szDevCommandLine;
  const char* szLine = GetCommandLineA();
  if (!szLine) szLine = "";
  const char* szExtra = Dev_FindMicroGameRequest() ? " -simstate" : "";
  const size_t uiSize = strlen(szLine) + strlen(szExtra) + 1;
  ms_szDevCommandLine = static_cast<char*>(malloc(uiSize));
  // Out of memory, the plain line is returned and nothing is cached, so the next call tries again.
  if (!ms_szDevCommandLine) return szLine;
  snprintf(ms_szDevCommandLine, uiSize, "%s%s", szLine, szExtra);
  return ms_szDevCommandLine;
}

// Looks at each occurrence until one ends properly, so a longer option earlier in the line does
// not hide the right one: in "-devsavefile a.pz -devsave" the first hit for "-devsave" is followed
// by "f" and the second is accepted. a_ppAfter is written only on success and points just behind
// the option.
TBOOL AGameLoader::Dev_HasOption(const char* a_szOption, const char** a_ppAfter)
{
  if (!a_szOption || !a_szOption[0]) return TFALSE;
  const size_t uiLength = strlen(a_szOption);
  for (const char* szAt = strstr(Dev_GetCommandLine(), a_szOption); szAt; szAt = strstr(szAt + 1, a_szOption))
    if (EndsOption(szAt[uiLength]))
    {
      if (a_ppAfter) *a_ppAfter = szAt + uiLength;
      return TTRUE;
    }
  return TFALSE;
}

TBOOL AGameLoader::Dev_IsMiniGameRequested()
{
  char acWord[64];
  Dev_GetMiniGameArgument(acWord);
  return acWord[0] != 0;
}

// Besides the option, a story request made before the game system exists counts too, since
// Dev_RequestStory sets the flag for it.
TBOOL AGameLoader::Dev_IsSimStateRequested()
{
  return Dev_HasOption("-simstate") || ms_bDevSimStateRequested;
}

TBOOL AGameLoader::Dev_IsRequestPending()
{
  return ms_iDevStoryRequest != 0;
}

// The save file

void AGameLoader::Dev_SetupSaveFile()
{
  // Runs once until Dev_Reset, so the several paths that lead here can each call it before they
  // load, save or start a game. The path given with the option ends at the first space and quotes
  // are not treated specially.
  if (ms_bDevSaveFileSet) return;
  ms_bDevSaveFileSet = TTRUE;
  char acPath[DEV_SAVE_PATH_SIZE];
  const char* szOption = strstr(Dev_GetCommandLine(), "-devsavefile ");
  if (szOption)
  {
    szOption += strlen("-devsavefile ");
    TINT32 i = 0;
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
    // GetTempPathA returns 0 on failure and the needed size when the buffer is too small. In both
    // cases the folder is dropped and the bare file name is used, which makes it relative to the
    // current directory.
    if (uiLength == 0 || uiLength >= DEV_SAVE_PATH_SIZE) acFolder[0] = 0;
    snprintf(acPath, sizeof(acPath), "%s%s", acFolder, kDevSaveFileName);
  }
  SaveLoadSKU::Dev_SetSavePath(acPath);
  TUtil::Log(TUtil::LogType_Info, "[devsave] save file: %s\n", acPath);
}

// Sets the path early only if one was given. Otherwise it returns false and leaves the choice of
// the default file to the later calls.
TBOOL AGameLoader::Dev_SetupSaveFileAtBoot()
{
  if (!strstr(Dev_GetCommandLine(), "-devsavefile ")) return TFALSE;
  Dev_SetupSaveFile();
  return TTRUE;
}

// "-minigame"

void AGameLoader::Dev_UpdateMiniGameRequest()
{
  // Called repeatedly. The first part waits for the main menu and starts the minigame once; after
  // that, each call only watches for the instruction screen. Micro games are left to
  // Dev_UpdateSimStateRequest.
  if (!Dev_IsMiniGameRequested() || Dev_FindMicroGameRequest()) return;

  if (!ms_bDevMiniGameStarted)
  {
    if (!AFrontEndMainMenuState2::IsCurrent()) return;
    // Set before the name is looked up, so a wrong name is logged once and not again on each call.
    ms_bDevMiniGameStarted = TTRUE;
    char acWord[64];
    Dev_GetMiniGameArgument(acWord);
    AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
    TINT32 iIndex = -1;
    const AMiniGameManager::Descriptor* pDescriptor = TNULL;
    for (TINT32 i = 0; pMiniGames && i < pMiniGames->GetNumMiniGames(); i++)
    {
      const AMiniGameManager::Descriptor* pCandidate = pMiniGames->GetDescriptor(i);
      if (pCandidate && pCandidate->m_szName && T2String8::CompareNoCase(pCandidate->m_szName, acWord) == 0)
      {
        iIndex = i;
        pDescriptor = pCandidate;
        break;
      }
    }
    // From here on pDescriptor is set, which also means that pMiniGames is not null and iIndex is
    // valid, as the loop finds a descriptor only through the manager.
    if (!pDescriptor || !pDescriptor->m_szStateClass || !pDescriptor->m_szStateClass[0])
    {
      TUtil::Log(TUtil::LogType_Error, "-minigame: '%s' isn't a minigame or its game state isn't implemented\n", acWord);
      return;
    }

    TUtil::Log(TUtil::LogType_Info, "-minigame: starting '%s'\n", acWord);
    FixMainGender();

    APlayerManager* pPlayers = APlayerManager::GetSingleton();
    APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(APlayerManager::PLAYERSET_MINIGAME) : TNULL;
    AInputHandler* pInput = AInputHandler::GetSingleton();
    if (pSet)
    {
      if (ms_iDevMiniGamePlayers < 2)
        pSet->AddHumanPlayer(pInput ? pInput->GetMainController() : TNULL, -1);
      else
      {
        // The request is limited to the players the minigame takes: 4 asked for a game of 2 gives
        // 2.
        const TINT32 iHumans = ms_iDevMiniGamePlayers < pDescriptor->m_iNumPlayers ? ms_iDevMiniGamePlayers : pDescriptor->m_iNumPlayers;
        TUtil::Log(TUtil::LogType_Info, "-minigame: %d human players\n", iHumans);
        // Counts down, so player 0 is added last and without a controller, while the others get
        // controller k - 1. With 3 humans the order is controller 1, controller 0, none.
        for (TINT32 k = iHumans - 1; k >= 0; k--) pSet->AddHumanPlayer(k > 0 && pInput ? pInput->GetController(k - 1) : TNULL, -1);
      }
      if (strcmp(pDescriptor->m_szName, "AGateCrashMiniGameState") == 0)
        while (pSet->GetTotalPlayerCount() < pDescriptor->m_iNumPlayers)
        {
          const TINT32 iBefore = pSet->GetTotalPlayerCount();
          pSet->AddAIPlayer();
          // Stops when an added AI did not raise the count. Without this a full set that refuses
          // players would loop forever.
          if (pSet->GetTotalPlayerCount() == iBefore) break;
        }
      pSet->MakeTeamsFair();
      pMiniGames->FillPlayerSetWithAIs(iIndex);
      pSet->FinishUpAddingAIs();
    }

    pMiniGames->SetLevelIndex(pDescriptor->m_iDefaultLevel < 0 ? 0 : pDescriptor->m_iDefaultLevel);
    // The variant goes in after the default level so that it overrides it.
    if (ms_iDevMiniGameVariant >= 0)
    {
      TUtil::Log(TUtil::LogType_Info, "-minigame: variant %d\n", ms_iDevMiniGameVariant);
      pMiniGames->SetLevelIndex(ms_iDevMiniGameVariant);
    }
    SetTransitionToMiniGame(iIndex, TFALSE);
    return;
  }

  // The instructions are dismissed 2 s after they show.
  AGameState* pState = GameLoaderDevCurrentState();
  // Leaving the instruction screen resets the tick, so a later screen is timed and dismissed
  // again. The -1 set after a dismissal holds only while the same kind of state stays current, and
  // keeps Dismiss from being called twice.
  if (!pState || !pState->IsA(&TGetClass(AMiniGameInstructionState)))
  {
    ms_iDevInstructionTick = 0;
    return;
  }
  if (ms_iDevInstructionTick == -1) return;
  const TINT32 iNow = TINT32(GetTickCount());
  if (ms_iDevInstructionTick == 0)
  {
    // A real tick of 0 or -1 would read as "not timing" or "already dismissed", so it is stored as
    // 1.
    ms_iDevInstructionTick = iNow == 0 || iNow == -1 ? 1 : iNow;
    return;
  }
  if (iNow - ms_iDevInstructionTick < 2000) return;
  TUtil::Log(TUtil::LogType_Info, "-minigame: dismissing the instruction screen\n");
  static_cast<AMiniGameInstructionState*>(pState)->Dismiss();
  ms_iDevInstructionTick = -1;
}

// The sim state, the story request and the micro games

void AGameLoader::Dev_StartStoryGame()
{
  // Shared start of a new game from the main menu. Gender and name are filled in only where the
  // player has not chosen them, since the menus that would ask for them are skipped.
  FixMainGender();
  if (APlayerSimProfile* pProfile = GameLoaderDevMainProfile())
    if (pProfile->GetName().IsEmpty())
    {
      // Widens the ASCII default name character by character. The name has to stay below 16
      // characters to leave room for the terminator.
      TWCHAR awcName[16];
      TINT32 i = 0;
      for (; kDefaultName[i]; i++) awcName[i] = TWCHAR(kDefaultName[i]);
      awcName[i] = 0;
      pProfile->SetName(awcName);
    }
  // Only the act is set here, before the main game loads. Tier, quests and rewards need the quest
  // manager and follow in Dev_ApplyStoryRequest. After a reset the requested act is 0, and the
  // game starts as a normal new one.
  if (ms_iDevStoryRequest == 3 && ms_iDevRequestedAct > 0)
  {
    if (ASimPersistData* pPersist = ASimPersistData::GetSingleton()) pPersist->SetAct(GameLoaderDevClamp(ms_iDevRequestedAct, 1, 3));
    TUtil::Log(TUtil::LogType_Info, "[story] new game at act %d tier %d\n", ms_iDevRequestedAct, ms_iDevRequestedTier);
  }
  SetTransitionToMainGame(TFALSE);
}

// Takes an act from 1 to 3 and clamps anything else, while the quest manager counts acts from 0.
// The result is always above 0, which Dev_RequestStory relies on as its upper bound.
TINT32 AGameLoader::Dev_GetNumTiersInAct(TINT32 a_iAct)
{
  const TINT32 iAct = GameLoaderDevClamp(a_iAct, 1, 3);
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TINT32 iCount = pQuests ? pQuests->GetNumTiersInAct(iAct - 1) : 0;
  return iCount > 0 ? iCount : kFixedTiersPerAct[iAct - 1];
}

// Finds the act and tier that follow an absolute tier by subtracting whole acts. With the fixed
// counts 16, 20 and 18, tier 16 becomes 17, which is past act 1, so the result is act 2 tier 1;
// tier 40 becomes 41, then 25, then 5, giving act 3 tier 5. A negative input counts as 0. Act 3 is
// not capped: 54 gives act 3 tier 19.
void AGameLoader::Dev_GetAdvancedTier(TINT32 a_iAbsTier, TINT32& a_rAct, TINT32& a_rTier)
{
  TINT32 iTier = (a_iAbsTier > 0 ? a_iAbsTier : 0) + 1;
  TINT32 iAct = 1;
  while (iAct < 3 && Dev_GetNumTiersInAct(iAct) < iTier)
  {
    iTier -= Dev_GetNumTiersInAct(iAct);
    iAct++;
  }
  a_rAct = iAct;
  a_rTier = iTier;
}

// An act of 0 or less asks for a plain new game; other values are clamped, the act first because
// it decides how many tiers there are. This only records the request, and the update methods carry
// it out.
void AGameLoader::Dev_RequestStory(TINT32 a_iAct, TINT32 a_iTier)
{
  if (a_iAct <= 0)
  {
    ms_iDevRequestedAct = 0;
    ms_iDevRequestedTier = 0;
    TUtil::Log(TUtil::LogType_Info, "[story] reset: a new game at act 1 tier 1\n");
  }
  else
  {
    ms_iDevRequestedAct = GameLoaderDevClamp(a_iAct, 1, 3);
    ms_iDevRequestedTier = GameLoaderDevClamp(a_iTier, 1, Dev_GetNumTiersInAct(ms_iDevRequestedAct));
    TUtil::Log(TUtil::LogType_Info, "[story] going to act %d tier %d\n", ms_iDevRequestedAct, ms_iDevRequestedTier);
  }
  ARootTask* pRoot = ARootTask::GetSingleton();
  // With a running game the request has to go through the frontend first, so it starts at 1.
  // Before the game system exists there is nothing to leave, so it goes straight to 3 and relies
  // on the sim state start at the main menu.
  if (pRoot && pRoot->IsGameSystemCreated())
    ms_iDevStoryRequest = 1;
  else
  {
    ms_bDevSimStateRequested = TTRUE;
    ms_iDevStoryRequest = 3;
  }
}

// Moves a request from 1 or 2 to 3 and returns true only in the call that starts the new game. It
// waits while the debug menu is closing, a transition runs or the game is already returning to the
// frontend. If the main menu is already up, 1 goes directly to 3.
TBOOL AGameLoader::Dev_UpdateStoryRequest()
{
  if (ms_iDevStoryRequest != 1 && ms_iDevStoryRequest != 2) return TFALSE;
  if (ADebugMenuState::RequestClose(0, 0)) return TFALSE;
  ARootTask* pRoot = ARootTask::GetSingleton();
  if ((pRoot && pRoot->IsTransitioning()) || ms_bReturningToFrontEnd) return TFALSE;

  if (!AFrontEndMainMenuState2::IsCurrent())
  {
    if (ms_iDevStoryRequest != 1) return TFALSE;
    // Nothing is loaded, so the frontend is on its way to its main menu and there is nothing to
    // return from. Waiting in 2 is enough.
    if (!ms_bMainGameLoaded && !ms_bMiniGameLoaded && !ms_bGameStateLibraryLoaded && ms_iScriptedSequence == -1)
    {
      TUtil::Log(TUtil::LogType_Info, "[story] waiting for the main menu of the frontend\n");
      ms_iDevStoryRequest = 2;
    }
    else
    {
      TUtil::Log(TUtil::LogType_Info, "[story] returning to the frontend\n");
      // A sequence still waiting belongs to the game being left. Without clearing it, it would
      // play in the new game once the sim state is up.
      ms_iDevTierSequence = -1;
      ms_pDevTierSequencePrevClass = TNULL;
      ms_strDevTierSequenceStartGoal = TPString8();
      ms_iDevStoryRequest = 2;
      ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
    }
    return TFALSE;
  }

  // Has to be 3 before Dev_StartStoryGame, which sets the requested act only in that state.
  ms_iDevStoryRequest = 3;
  TUtil::Log(TUtil::LogType_Info, "[story] starting the new game\n");
  Dev_SetupSaveFile();
  Dev_StartStoryGame();
  return TTRUE;
}

void AGameLoader::Dev_UpdateSimStateRequest()
{
  Dev_LogStateChange();
  // Marking the sim as started keeps the code at the end of this method from starting a second
  // game for the same request.
  if (Dev_UpdateStoryRequest()) ms_bDevSimStarted = TTRUE;

  // The key script runs at most once a frame.
  TBOOL bKeysRun = TFALSE;
  const TBOOL bSimStateRequested = Dev_IsSimStateRequested();
  if (!bSimStateRequested)
  {
    // Without a sim state request the key script begins at the first main menu, and from then on
    // runs in every state, so that it can drive the menus. With a request it waits for the main
    // game or a minigame, further down.
    if (Dev_HasOption("-devkeys"))
    {
      if (!ms_bDevKeysMenuSeen && AFrontEndMainMenuState2::IsCurrent())
      {
        ms_bDevKeysMenuSeen = TTRUE;
        Dev_SetupSaveFile();
        TUtil::Log(TUtil::LogType_Info, "[devkeys] the main menu is up\n");
      }
      if (ms_bDevKeysMenuSeen)
      {
        Dev_UpdateKeyScript();
        bKeysRun = TTRUE;
      }
    }
    // A main game reached through the menus counts as started too, so the save test below also
    // works without "-simstate".
    if (ms_bMainGameLoaded) ms_bDevSimStarted = TTRUE;
  }

  const DevMicroGame* pMicro = Dev_FindMicroGameRequest();
  if (ms_bDevSimStarted && ms_bMainGameLoaded && pMicro)
  {
    // The clock runs only while the main game is loaded. The phase of day changes at 4 s and the
    // micro game starts at 8 s or later, once a player unit exists. The barn row, for example,
    // switches to phase 4 at 4 s and starts from "barn_entrance" after 8 s.
    ms_fDevMicroGameClock += SchedulerDelta();
    if (ms_fDevMicroGameClock >= 4.0f && pMicro->m_iPhaseOfDay != -1 && !ms_bDevMicroGamePhaseSet)
    {
      ms_bDevMicroGamePhaseSet = TTRUE;
      if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->ChangePhaseOfDay(pMicro->m_iPhaseOfDay, TTRUE, TTRUE);
    }
    if (ms_fDevMicroGameClock >= 8.0f && !ms_bDevMicroGameStarted && GameLoaderDevPlayerUnit())
    {
      ms_bDevMicroGameStarted = TTRUE;
      TUtil::Log(TUtil::LogType_Info, "-minigame: starting the micro game '%s'\n", pMicro->m_szStateClass);
      AGameStateController* pController = AGameStateController::GetSingleton();
      if (pMicro->m_szStartGoal)
      {
        // The start goal goes in before the state is started, so that it is already there when the
        // new state places the player.
        SetPlayerStartGoal(TPString8(pMicro->m_szStartGoal));
        if (pController) pController->StartGameState(TPString8(pMicro->m_szStateClass));
      }
      else if (pController)
        pController->AddChildStateByName(TPString8(pMicro->m_szStateClass));
    }
  }

  // bKeysRun matters here: a second update in the same frame would add the frame time twice and
  // make the script run at double speed.
  if (((ms_bDevSimStarted && (ms_bMainGameLoaded || pMicro) && bSimStateRequested) || ms_bMiniGameLoaded) && strstr(Dev_GetCommandLine(), "-devkeys ") &&
      !bKeysRun)
    Dev_UpdateKeyScript();

  if (ms_bDevSimStarted && ms_bMainGameLoaded && !ms_bTransitionToMainGame && (Dev_HasOption("-devsave") || Dev_HasOption("-devload")))
    Dev_UpdateSaveLoadTest();

  if (ms_bDevSimStarted || !bSimStateRequested) return;
  if (!Dev_HasOption("-devload"))
  {
    if (!AFrontEndMainMenuState2::IsCurrent()) return;
    ms_bDevSimStarted = TTRUE;
    TUtil::Log(TUtil::LogType_Info, "-simstate: loading the main game\n");
    Dev_StartStoryGame();
    return;
  }

  AGameStateController* pController = AGameStateController::GetSingleton();
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  // First call at the main menu: push the load state and return. Later calls come past this block
  // and wait until that state is no longer the current one.
  if (ms_iDevLoadState == 0)
  {
    if (!AFrontEndMainMenuState2::IsCurrent() || !pController) return;
    ms_iDevLoadState = 1;
    Dev_SetupSaveFile();
    TUtil::Log(TUtil::LogType_Info, "[devload] loading the save file\n");
    SaveLoadSKU* pLoad = new SaveLoadSKU(pProgress, TFALSE, TNULL);
    pLoad->StartLoad();
    ms_pDevSaveState = pLoad;
    pController->PushState(pLoad);
    return;
  }
  if (pController && static_cast<void*>(pController->GetCurrentState()) == ms_pDevSaveState) return;
  // Loading is over. Setting ms_bDevSimStarted before the slot is looked at makes sure that this
  // part runs once, whether the save is continued or a new game starts.
  ms_pDevSaveState = TNULL;
  ms_bDevSimStarted = TTRUE;
  APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetSlot(0) : TNULL;
  if (pSlot)
    TUtil::Log(TUtil::LogType_Info, "[devload] loaded: slot occupied %d, date 0x%08x time 0x%08x, gender %d costume %d act %d\n", pSlot->m_uiInUse,
               pSlot->GetSaveDate(), pSlot->GetSaveTime(), pSlot->GetProgressInfo(0), pSlot->GetProgressInfo(1), pSlot->GetProgressInfo(2));
  // A failed load and an empty save file end up here alike, as only slot 0 is examined. A new game
  // is started instead of leaving the run at the main menu.
  if (!pSlot || !pSlot->m_uiInUse)
  {
    TUtil::Log(TUtil::LogType_Warning, "[devload] slot 0 is empty, starting a new game\n");
    Dev_StartStoryGame();
    return;
  }
  pProgress->SetCurrentSlotIndex(0);
  LoadSavedGame(TTRUE);
}

// The story request at a new game

TINT32 AGameLoader::Dev_CompleteTierQuests(TINT32 a_iAbsTier)
{
  // Completes the open quests of one tier by setting their bits in m_uiCompleted and filling a
  // completed quest event for each. Returns the number of events filled, not of bits set: quests
  // already complete are skipped, and one without a free event is left out of the count though its
  // bit is set.
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  AQuestManager::QuestTier* pTier = pQuests ? pQuests->GetQuestTier(a_iAbsTier) : TNULL;
  if (!pTier) return 0;
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  // Limits the count from the tier data to the size of the quest list, so the loop neither reads
  // past m_auiQuests nor shifts beyond the quests that have a bit.
  const TINT32 iQuests = GameLoaderDevClamp(TINT32(pTier->m_uiCount), 0, AQuestManager::MAX_NUM_TIER_QUESTS);
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < iQuests; i++)
  {
    if (pTier->m_uiCompleted & (1u << i)) continue;
    pTier->m_uiCompleted |= 1u << i;
    AQuest* pQuest = pQuests->GetQuest(pTier->m_auiQuests[i]);
    const char* szQuest = pQuest ? pQuest->GetName().GetString() : "";
    AInteractionQuestEvent* pEvent = pEvents ? pEvents->TakeFreeEvent<AInteractionQuestEvent>() : TNULL;
    if (!pEvent)
    {
      TUtil::Log(TUtil::LogType_Warning, "[story] no free quest event for '%s'\n", szQuest);
      continue;
    }
    pEvent->SetQuest(pQuest);
    pEvent->SetCompleted(TTRUE);
    AUnit* pGiver = pNames && pQuest ? pNames->FindUnit(pQuest->GetGiver()) : TNULL;
    pEvent->SetUnit(pGiver);
    iCount++;
  }
  return iCount;
}

// Brings a freshly started game to the requested act and tier. The order matters: earlier tiers
// are completed, then the tier is set, then rewards are given for the quests that now report as
// complete. Returns false, with nothing changed, if no act was requested or there is no quest
// manager.
TBOOL AGameLoader::Dev_ApplyStoryRequest()
{
  if (ms_iDevStoryRequest != 3 || ms_iDevRequestedAct <= 0) return TFALSE;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return TFALSE;

  const TINT32 iAct = GameLoaderDevClamp(ms_iDevRequestedAct, 1, 3);
  const TINT32 iTiers = pQuests->GetNumTiersInAct(iAct - 1);
  // Clamped again with the quest manager's own count, since the request may have been limited with
  // the fixed counts before the manager was there.
  const TINT32 iTier = GameLoaderDevClamp(ms_iDevRequestedTier, 1, iTiers > 0 ? iTiers : 1);
  const TINT32 iAbs = pQuests->GetAbsQuestTier(iAct, iTier);
  TINT32 iCompleted = 0;
  // Stops before the requested tier, whose quests stay open: for absolute tier 5, tiers 1 to 4 are
  // completed.
  for (TINT32 i = 1; i < iAbs; i++) iCompleted += Dev_CompleteTierQuests(i);
  TUtil::Log(TUtil::LogType_Info, "[story] %d quests of the earlier tiers completed\n", iCompleted);

  pQuests->SetQuestTier(iAct, iTier, 0);
  if (ACheatActivator* pCheats = ACheatActivator::GetSingleton()) pCheats->ApplyQuestTierLatches();

  AUnit* pPlayer = GameLoaderDevPlayerUnit();
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pPlayer);
  for (const DevStoryReward& rReward : ms_aDevStoryRewards)
  {
    if (!pQuests->IsQuestComplete(rReward.m_szQuest, 0)) continue;
    if (rReward.m_szItem && pInventory)
    {
      const TPString8 oItem(rReward.m_szItem);
      // Several rows can name the same item, such as "goldrush_token", so an item that is already
      // held is not added again.
      if (!pInventory->FindItemByTypeName(oItem)) pInventory->AddItemByName(oItem, 1);
    }
    if (rReward.m_uiLauncher && pPlayer) AMiscFunctions::SetLauncherEnabled(TTRUE);
    if (rReward.m_szValue)
      if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton()) pInteractions->AddNamedValue(rReward.m_szValue, 1);
    if (rReward.m_szGate)
      if (AGateManager* pGates = AGateManager::GetSingleton()) pGates->SetGate(TPString8(rReward.m_szGate), TTRUE);
    if (rReward.m_uiSuperSquirt) AMiscFunctions::SetSuperSquirtEnabled(TTRUE);
    TUtil::Log(TUtil::LogType_Info, "[story] reward of '%s': %s\n", rReward.m_szQuest, rReward.m_szItem ? rReward.m_szItem : "(unlock)");
  }

  if (AQuestManager::QuestTier* pTier = pQuests->GetQuestTier(iAbs))
    for (TINT32 i = 0; i < GameLoaderDevClamp(TINT32(pTier->m_uiCount), 0, AQuestManager::MAX_NUM_TIER_QUESTS); i++)
      if (AQuest* pQuest = pQuests->GetQuest(pTier->m_auiQuests[i]))
        TUtil::Log(TUtil::LogType_Info, "[story] quest of the tier: '%s' (giver %s)\n", pQuest->GetName().GetString(), pQuest->GetGiver().GetString());
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  TUtil::Log(TUtil::LogType_Info, "[story] act %d tier %d (abs %d of %d), persist act %d, %d quests assigned\n", iAct, iTier,
             pQuests->GetAbsQuestTier(pQuests->GetAct(), pQuests->GetTier()), pQuests->GetNumTiers(), pPersist ? pPersist->GetAct() : 0,
             pQuests->GetNumAssignedQuests());
  Flush();
  return TTRUE;
}

// Clears only a request that has reached 3. A newer one in 1 or 2 has not been served yet and
// stays pending.
void AGameLoader::Dev_FinishStoryRequest()
{
  if (ms_iDevStoryRequest == 3) ms_iDevStoryRequest = 0;
}

// Stores a scripted sequence to be played later, because it can't start until the main game is
// loaded and the sim state is current. A second call replaces one that is still waiting.
void AGameLoader::Dev_HandOverTierSequence(TINT32 a_iSequence, const TClass* a_pPrevClass, const TPString8& a_rStartGoal)
{
  ms_iDevTierSequence = a_iSequence;
  ms_pDevTierSequencePrevClass = a_pPrevClass;
  ms_strDevTierSequenceStartGoal = a_rStartGoal;
}

void AGameLoader::Dev_UpdateDevTierSequence()
{
  // Safe to call each frame: it returns until the main game is loaded, no transition runs and the
  // current state is exactly ASimState. Then it plays the sequence and clears all three fields, so
  // it plays once.
  if (ms_iDevTierSequence == -1 || !ms_bMainGameLoaded) return;
  ARootTask* pRoot = ARootTask::GetSingleton();
  if ((pRoot && pRoot->IsTransitioning()) || !IsCurrentClassNamed("ASimState")) return;
  TUtil::Log(TUtil::LogType_Info, "[story] playing the scripted sequence %d of the tier\n", ms_iDevTierSequence);
  SetTransitionToScriptedSequence(ms_iDevTierSequence);
  SetPrevGameStateClass(ms_pDevTierSequencePrevClass);
  if (!ms_strDevTierSequenceStartGoal.IsEmpty() && ms_strDevTierSequenceStartGoal != TPString8(kGameLoaderDevPlayerStartGoal))
    SetPlayerStartGoal(ms_strDevTierSequenceStartGoal);
  ms_iDevTierSequence = -1;
  ms_pDevTierSequencePrevClass = TNULL;
  ms_strDevTierSequenceStartGoal = TPString8();
}

// Save and load tests

void AGameLoader::Dev_LogState(const char* a_szTag)
{
  // Writes one snapshot as four log lines that share the tag, so that the state before a save,
  // after it and after a load can be compared line by line. A missing manager, profile or player
  // is logged as zeros or "none".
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
    // The log takes narrow text, so characters from 0x80 up become '?'. At most 63 are copied,
    // which leaves room for the terminator.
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

  AUnit* pPlayer = GameLoaderDevPlayerUnit();
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (pPlayer && pPlayer->GetSteer()) pPlayer->GetSteer()->GetPosition(vPosition);
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  const TPString8 oName = pPlayer && pNames ? pNames->GetUnitName(pPlayer->GetId()) : TPString8();
  TUtil::Log(TUtil::LogType_Info, "[%s] player %s at (%.2f %.2f %.2f)\n", a_szTag, !pPlayer ? "none" : oName.IsEmpty() ? "player" : oName.GetString(),
             double(vPosition.x), double(vPosition.y), double(vPosition.z));
  Flush();
}

// The clock counts game time from when the main game is loaded, and is shared by the save test,
// which acts at 15 s, and the load test, which logs at 8 s. Waiting gives the game time to settle
// first.
void AGameLoader::Dev_UpdateSaveLoadTest()
{
  ms_fDevSaveLoadClock += SchedulerDelta();
  AGameStateController* pController = AGameStateController::GetSingleton();
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();

  if (Dev_HasOption("-devsave"))
  {
    AUnit* pPlayer = GameLoaderDevPlayerUnit();
    if (ms_iDevSaveState == 0 && ms_fDevSaveLoadClock >= 15.0f && pPlayer && IsCurrentClassNamed("ASimState") && pController)
    {
      ms_iDevSaveState = 1;
      Dev_SetupSaveFile();
      // Time, pickups and position are changed to recognisable values before the save: the time is
      // set with 15, 30 and 0, the pickups to 4321, and the player moves 3 units along x. A later
      // run with "-devload" should log the same ones.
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
      if (pProgress) pProgress->SetCurrentSlotIndex(0);
      SaveLoadSKU* pSave = new SaveLoadSKU(pProgress, TFALSE, TNULL);
      pSave->StartSave(TFALSE, TFALSE, TTRUE);
      ms_pDevSaveState = pSave;
      // The pushed state becomes the current one while it saves. The branch below takes any other
      // current state as the sign that saving is over.
      pController->PushState(pSave);
    }
    else if (ms_iDevSaveState == 1 && pController && static_cast<void*>(pController->GetCurrentState()) != ms_pDevSaveState)
    {
      ms_iDevSaveState = 2;
      ms_pDevSaveState = TNULL;
      APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetSlot(0) : TNULL;
      APlayerProgress::SaveData* pData = pProgress ? pProgress->GetSaveData() : TNULL;
      if (pSlot)
        TUtil::Log(TUtil::LogType_Info,
                   "[devsave] saved: slot occupied %d, date 0x%08x time 0x%08x, gender %d costume %d act %d, checksum 0x%08x\n", pSlot->m_uiInUse,
                   pSlot->GetSaveDate(), pSlot->GetSaveTime(), pSlot->GetProgressInfo(0), pSlot->GetProgressInfo(1), pSlot->GetProgressInfo(2),
                   pData ? pData->GetChecksum() : 0u);
      Dev_LogState("devsave after");
    }
  }
  if (Dev_HasOption("-devload") && !ms_bDevLoadLogged && ms_fDevSaveLoadClock >= 8.0f)
  {
    ms_bDevLoadLogged = TTRUE;
    Dev_LogState("devload loaded");
  }
}

// The key script

void AGameLoader::Dev_ApplyRunEnvironment()
{
  // Applied once until Dev_Reset. The seed and the frame time are independent: either variable can
  // be left out. A seed that isn't a number is read by strtoul as 0 and still set.
  if (ms_bDevRunEnvironmentApplied) return;
  ms_bDevRunEnvironmentApplied = TTRUE;
  const char* szSeed = getenv(DEV_RANDOM_SEED_VARIABLE);
  ARandom* pRandom = ARandom::GetSingleton();
  if (szSeed && *szSeed && pRandom)
  {
    const TUINT32 uiSeed = TUINT32(strtoul(szSeed, TNULL, 10));
    pRandom->m_oRandom.SetSeed(uiSeed);
    TUtil::Log(TUtil::LogType_Info, "[devstate] random seed %u\n", uiSeed);
  }
  const char* szValue = getenv(DEV_FRAME_TIME_VARIABLE);
  const TFLOAT fFrameTime = szValue ? TFLOAT(atof(szValue)) : 0.0f;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  // Written as a negated test so that NaN is refused along with 0, negative values and text that
  // atof can't read.
  if (!(fFrameTime > 0.0f) || !pScheduler) return;
  pScheduler->SetFixedFrameTime(TTRUE, fFrameTime);
  TUtil::Log(TUtil::LogType_Info, "[devstate] frame time fixed at %.4f s\n", double(fFrameTime));
}

// Takes one capture of the first load screen, if the option is given. Without a renderer the flag
// stays clear and a later load screen can still be taken; a refused request uses up the only try.
void AGameLoader::Dev_OnLoadScreenStarted()
{
  if (ms_bDevLoadShotTaken || !Dev_HasOption("-devloadshot")) return;
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer) return;
  ms_bDevLoadShotTaken = TTRUE;
  const TBOOL bRequested = pRenderer->RequestScreenCapture("devshot");
  TUtil::Log(TUtil::LogType_Info, "[devkeys] load screen shot: %s\n", bRequested ? "requested" : "refused");
  // A request is read from the frame after the next: two more frames of the
  // same load screen.
  if (!bRequested) return;
  pRenderer->ForceUpdate30FPS();
  pRenderer->ForceUpdate30FPS();
}

// Logs a line only when the class changes. Going from one state to another of the same class is
// not seen, and neither is "(none)" at the start, because the remembered class begins as null.
void AGameLoader::Dev_LogStateChange()
{
  AGameState* pState = GameLoaderDevCurrentState();
  const TClass* pClass = pState ? pState->GetClass() : TNULL;
  if (pClass == ms_pDevLoggedStateClass) return;
  ms_pDevLoggedStateClass = pClass;
  TUtil::Log(TUtil::LogType_Info, "[devstate] %s\n", pClass ? pClass->GetName() : "(none)");
}

// Logs the player and then each other unit that has a steer, for the "mark" entries of the key
// script. Without a player or steer the position reads as the origin, and a move state of -1 means
// that the steer is not an APlayerSteer.
void AGameLoader::Dev_LogMark()
{
  AGameState* pState = GameLoaderDevCurrentState();
  AUnit* pPlayer = GameLoaderDevPlayerUnit();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (pSteer) pSteer->GetPosition(vPosition);
  const TBOOL bPlayerSteer = pSteer && pSteer->IsA(&TGetClass(APlayerSteer));
  const APlayerSteer* pPlayerSteer = bPlayerSteer ? static_cast<const APlayerSteer*>(pSteer) : TNULL;
  AUnitType* pType = pPlayer ? pPlayer->GetUnitType() : TNULL;
  TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: state %s, player %s at (%.2f, %.2f, %.2f), move state %d, in water %d\n",
             double(ms_fDevKeyTime), pState ? pState->GetClass()->GetName() : "(none)", pType ? pType->GetName().GetString() : "none",
             double(vPosition.x), double(vPosition.y), double(vPosition.z), pPlayerSteer ? TINT32(pPlayerSteer->GetState()) : -1,
             pPlayerSteer && pPlayerSteer->IsInWater() ? 1 : 0);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  if (pUnits)
    for (AUnitManager::UnitIterator it = pUnits->GetUnitListBegin(); it != pUnits->GetUnitListEnd(); ++it)
    {
      AUnit* pUnit = &*it;
      if (pUnit == pPlayer || !pUnit->GetSteer()) continue;
      TVector4 vUnit;
      pUnit->GetSteer()->GetPosition(vUnit);
      const TPString8 oName = pNames ? pNames->GetUnitName(pUnit->GetId()) : TPString8();
      TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: unit %s '%s' at (%.2f, %.2f, %.2f)\n", double(ms_fDevKeyTime),
                 pUnit->GetUnitType() ? pUnit->GetUnitType()->GetName().GetString() : "", oName.IsEmpty() ? "" : oName.GetString(), double(vUnit.x),
                 double(vUnit.y), double(vUnit.z));
    }
  Flush();
}

void AGameLoader::Dev_ParseKeyScript()
{
  // Replaces the -1 first, so a line without a script is not searched again each frame.
  ms_iDevNumKeys = 0;
  const char* szText = strstr(Dev_GetCommandLine(), "-devkeys ");
  if (!szText) return;
  szText += strlen("-devkeys ");
  while (*szText == '"') szText++;
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();

  // The script is a comma-separated list without spaces, each entry a name with a press time and
  // an optional release time. "NAME:1.5-3,mark:4" holds a key from 1.5 s to 3 s and logs a mark at
  // 4 s. Entries beyond DEV_MAX_KEYS are ignored.
  while (*szText && *szText != ' ' && *szText != '"' && ms_iDevNumKeys < DEV_MAX_KEYS)
  {
    char acName[32];
    TINT32 iLength = 0;
    while (*szText && *szText != ':' && *szText != ' ' && *szText != ',' && *szText != '"')
    {
      // A longer name is cut at 31 characters but still read to its end, so that the times behind
      // it are found.
      if (iLength < 31) acName[iLength++] = *szText;
      szText++;
    }
    acName[iLength] = 0;
    TFLOAT fPress = 0.0f;
    TFLOAT fRelease = -1.0f;
    if (*szText == ':')
    {
      char* szEnd = TNULL;
      fPress = strtof(szText + 1, &szEnd);
      // If no number was read, the text still moves one character on, past the ':' or '-', so
      // parsing can't get stuck.
      szText = szEnd && szEnd != szText + 1 ? szEnd : szText + 1;
      if (*szText == '-')
      {
        fRelease = strtof(szText + 1, &szEnd);
        szText = szEnd && szEnd != szText + 1 ? szEnd : szText + 1;
      }
    }
    // Covers both a missing release time, which is still -1, and one before the press: "NAME:2" is
    // released at 2.2 s. Equal times are kept and give a press and release in the same frame.
    if (fRelease < fPress) fRelease = fPress + 0.2f;

    const TBOOL bMark = strcmp(acName, "mark") == 0;
    const TBOOL bShot = strcmp(acName, "shot") == 0;
    // "mark" and "shot" are the script's own words and are tested first, so they are never looked
    // up as keys. A code outside the keyboard and mouse button ranges below is reported and
    // dropped.
    const TINT32 iCode = bMark ? DEV_KEY_MARK : bShot ? DEV_KEY_SHOT : pMaps && acName[0] ? pMaps->GetDoodadFromKey(TPString8(acName)) : 0;
    const TBOOL bKeyboard = iCode >= 0x20000 && iCode <= 0x2007F;
    const TBOOL bMouse = iCode >= 0x30001 && iCode <= 0x30008;
    if (bMark || bShot)
    {
      ms_aDevKeys[ms_iDevNumKeys++] = {iCode, fPress, fPress, 0};
      TUtil::Log(TUtil::LogType_Info, "[devkeys] %s at %.1f\n", acName, double(fPress));
    }
    else if (bKeyboard || bMouse)
    {
      ms_aDevKeys[ms_iDevNumKeys++] = {iCode, fPress, fRelease, 0};
      TUtil::Log(TUtil::LogType_Info, "[devkeys] %s (0x%x) from %.1f to %.1f\n", acName, iCode, double(fPress), double(fRelease));
    }
    else
      TUtil::Log(TUtil::LogType_Warning, "[devkeys] no keyboard key called %s\n", acName);

    while (*szText && *szText != ',' && *szText != ' ' && *szText != '"') szText++;
    if (*szText == ',') szText++;
  }
  Flush();
}

void AGameLoader::Dev_SendKey(TINT32 a_iCode, TBOOL a_bDown)
{
  // The parser lets through only keyboard codes up to 0x2007F and mouse buttons from 0x30001, so
  // this one limit separates them. Keyboard keys are queued at their device, while for a mouse
  // button the state is set and the input event is thrown here.
  if (a_iCode <= 0x30000)
  {
    TInputDeviceKeyboard::Dev_QueueKey(a_iCode, a_bDown);
    return;
  }
  TInputDeviceMouse::Dev_SetButtonDown(a_iCode, a_bDown);
  TInputInterface* pInterface = TInputInterface::GetSingleton();
  if (!pInterface) return;
  TInputDevice* pDevice = pInterface->GetDeviceByIndex(&TGetClass(TInputDevice), 0);
  TInputInterface::InputEvent oEvent(pDevice, a_iCode, a_bDown ? TInputInterface::EVENT_TYPE_DOWN : TInputInterface::EVENT_TYPE_UP);
  pInterface->GetInputEventEmitter().Throw(&oEvent);
}

// Advances the script clock by one frame and performs what has come due. Each entry goes from
// state 0 (waiting) through 1 (held) to 2 (done). All entries are tested each time, so they need
// not be sorted by time.
void AGameLoader::Dev_UpdateKeyScript()
{
  if (ms_iDevNumKeys < 0) Dev_ParseKeyScript();

  ms_fDevKeyTime += SchedulerDelta();
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (AUnit* pPlayer = GameLoaderDevPlayerUnit())
    if (ASteer* pSteer = pPlayer->GetSteer()) pSteer->GetPosition(vPosition);
  for (TINT32 i = 0; i < ms_iDevNumKeys; i++)
  {
    DevKey& rKey = ms_aDevKeys[i];
    // Marks and shots have no release, so they go from 0 straight to 2. The state is set before
    // the action, and a shot that is refused is not tried again.
    if (rKey.m_iCode < 0)
    {
      if (rKey.m_iState != 0 || ms_fDevKeyTime < rKey.m_fPress) continue;
      rKey.m_iState = 2;
      if (rKey.m_iCode == DEV_KEY_MARK)
        Dev_LogMark();
      else if (ARenderer* pRenderer = ARenderer::GetSingleton())
        TUtil::Log(TUtil::LogType_Info, "[devkeys] shot at %.1f: %s\n", double(ms_fDevKeyTime),
                   pRenderer->RequestScreenCapture("devshot") ? "requested" : "refused");
      continue;
    }
    if (rKey.m_iState == 0 && ms_fDevKeyTime >= rKey.m_fPress)
    {
      rKey.m_iState = 1;
      Dev_SendKey(rKey.m_iCode, TTRUE);
      TUtil::Log(TUtil::LogType_Info, "[devkeys] 0x%x down at %.1f, player at (%.2f, %.2f, %.2f)\n", rKey.m_iCode, double(ms_fDevKeyTime),
                 double(vPosition.x), double(vPosition.y), double(vPosition.z));
    }
    // Not an else: after a long frame both times may have passed, and the key then goes down and
    // up in the same call, in that order, instead of being lost.
    if (rKey.m_iState == 1 && ms_fDevKeyTime >= rKey.m_fRelease)
    {
      rKey.m_iState = 2;
      Dev_SendKey(rKey.m_iCode, TFALSE);
      TUtil::Log(TUtil::LogType_Info, "[devkeys] 0x%x up at %.1f, player at (%.2f, %.2f, %.2f)\n", rKey.m_iCode, double(ms_fDevKeyTime),
                 double(vPosition.x), double(vPosition.y), double(vPosition.z));
    }
  }

  // Mouse moves between two times.
  AInputHandler* pInput = AInputHandler::GetSingleton();
  TInputInterface* pInterface = TInputInterface::GetSingleton();
  // Each "-devmouse x,y:from-to" sends its motion on every frame from the first time up to, but
  // not including, the second. With "-devmouse 5,-2:3-4" at 30 frames a second that makes about 30
  // moves of (5, -2), so the whole distance depends on the frame rate. An option that doesn't give
  // all four numbers is skipped, and several may overlap.
  for (const char* szAt = strstr(Dev_GetCommandLine(), "-devmouse "); szAt; szAt = strstr(szAt + 1, "-devmouse "))
  {
    TINT32 iX = 0, iY = 0;
    TFLOAT fFrom = 0.0f, fTo = 0.0f;
    if (sscanf(szAt + strlen("-devmouse "), "%d,%d:%f-%f", &iX, &iY, &fFrom, &fTo) != 4) continue;
    if (!(fFrom <= ms_fDevKeyTime && ms_fDevKeyTime < fTo) || !pInterface) continue;
    TInputInterface::InputEvent oEvent(pInput ? static_cast<TInputDevice*>(pInput->GetMouseDevice()) : TNULL, 0x3000B,
                                       TInputInterface::EVENT_TYPE_MOTION, iX, iY);
    pInterface->GetInputEventEmitter().Throw(&oEvent);
  }
}
