// The development driver: the sim state, the story request and the micro
// games.
#include "Tasks/ADevDriverTask.h"

#include "ACheatActivator.h"
#include "Debug/ADebugMenuState.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "GUI/AFadeManager.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Menus/APstlMenuState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AGateManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestManager.h"
#include "Tasks/ARootTask.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionQuestEvent.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "Vorlen/TUtil.h"

#include "Tasks/ADevDriverTaskPrivate.h"

using namespace Vorlen;
using namespace ADevDriverPrivate;

// The sim state, the story request and the micro games

void ADevDriverTask::Dev_StartStoryGame()
{
  // Gender and name are put in order before the transition, because this start goes past the
  // screens where a player would choose them.
  FixMainGender();
  // A run that captures the loading picture starts as the new-game screen
  // starts a game: with the first loading picture. (Other runs keep the
  // random draws of their recordings: a picture costs one.)
  if (Dev_HasOption("-devpictureshot")) AGameLoader::ResetSimLoadingPictures();
  NameMainProfile();
  // Only a request at step 3 with an act above 0 sets the act. A reset leaves the requested act at
  // 0 and so starts an ordinary new game. The tier is only logged here; Dev_ApplyStoryRequest sets
  // it once the new game exists.
  if (ms_oState.m_iDevStoryRequest == 3 && ms_oState.m_iDevRequestedAct > 0)
  {
    if (ASimPersistData* pPersist = ASimPersistData::GetSingleton()) pPersist->SetAct(GameLoaderDevClamp(ms_oState.m_iDevRequestedAct, 1, 3));
    TUtil::Log(TUtil::LogType_Info, "[story] new game at act %d tier %d\n", ms_oState.m_iDevRequestedAct, ms_oState.m_iDevRequestedTier);
  }
  AGameLoader::SetTransitionToMainGame(TFALSE);
}

// Acts count from 1 here and from 0 in the quest manager. A missing manager or a count of 0 gives
// the fixed number instead, so the result is above 0 and can serve as an upper bound for a clamp.
TINT32 ADevDriverTask::Dev_GetNumTiersInAct(TINT32 a_iAct)
{
  const TINT32 iAct = GameLoaderDevClamp(a_iAct, 1, 3);
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TINT32 iCount = pQuests ? pQuests->GetNumTiersInAct(iAct - 1) : 0;
  return iCount > 0 ? iCount : kFixedTiersPerAct[iAct - 1];
}

void ADevDriverTask::Dev_GetAdvancedTier(TINT32 a_iAbsTier, TINT32& a_rAct, TINT32& a_rTier)
{
  // Finds the tier that follows a_iAbsTier, with absolute tiers counted from 1 through all acts.
  // With the fixed counts 16, 20 and 18, tier 16 gives 17, which is more than act 1 holds, so the
  // answer is act 2 tier 1. Zero or less gives act 1 tier 1.
  TINT32 iTier = (a_iAbsTier > 0 ? a_iAbsTier : 0) + 1;
  TINT32 iAct = 1;
  // The walk stops at act 3 whatever is left, so past the last tier a_rTier can exceed that act's
  // count: 54 gives act 3 tier 19.
  while (iAct < 3 && Dev_GetNumTiersInAct(iAct) < iTier)
  {
    iTier -= Dev_GetNumTiersInAct(iAct);
    iAct++;
  }
  a_rAct = iAct;
  a_rTier = iTier;
}

// Starts the request whose progress m_iDevStoryRequest holds: 0 is none, 1 asked for, 2 waiting
// for the main menu, 3 new game being started. Dev_UpdateStoryRequest takes it from 1 to 3, and
// Dev_OnNewGame applies it and sets it back to 0.
void ADevDriverTask::Dev_RequestStory(TINT32 a_iAct, TINT32 a_iTier)
{
  if (a_iAct <= 0)
  {
    ms_oState.m_iDevRequestedAct = 0;
    ms_oState.m_iDevRequestedTier = 0;
    TUtil::Log(TUtil::LogType_Info, "[story] reset: a new game at act 1 tier 1\n");
  }
  else
  {
    ms_oState.m_iDevRequestedAct = GameLoaderDevClamp(a_iAct, 1, 3);
    // The act is clamped first because the tier's limit depends on it. With the fixed counts, act
    // 9 tier 30 becomes act 3 tier 18.
    ms_oState.m_iDevRequestedTier = GameLoaderDevClamp(a_iTier, 1, Dev_GetNumTiersInAct(ms_oState.m_iDevRequestedAct));
    TUtil::Log(TUtil::LogType_Info, "[story] going to act %d tier %d\n", ms_oState.m_iDevRequestedAct, ms_oState.m_iDevRequestedTier);
  }
  // The loader hands a new game to the driver, which the root task makes
  // now if the run has none.
  AGameLoader::SetNewGameCallback(&Dev_OnNewGame);
  ARootTask* pRoot = ARootTask::GetSingleton();
  if (pRoot) pRoot->MakeDevDriver();
  // A running game must first be brought back to the main menu, so the request begins at 1. Before
  // the game system exists there is nothing to leave: the request begins at 3, which
  // Dev_UpdateStoryRequest passes over, and the sim state request is set to start the game.
  if (pRoot && pRoot->IsGameSystemCreated())
    ms_oState.m_iDevStoryRequest = 1;
  else
  {
    ms_oState.m_bDevSimStateRequested = TTRUE;
    ms_oState.m_iDevStoryRequest = 3;
  }
}

// Called each frame and moves the request on by at most one step. It returns true only in the
// frame in which the new game is started.
TBOOL ADevDriverTask::Dev_UpdateStoryRequest()
{
  if (ms_oState.m_iDevStoryRequest != 1 && ms_oState.m_iDevStoryRequest != 2) return TFALSE;
  // While the debug menu still takes the close request, the story waits for a later frame.
  if (ADebugMenuState::RequestAction(ADebugMenuAction_Close)) return TFALSE;
  ARootTask* pRoot = ARootTask::GetSingleton();
  if ((pRoot && pRoot->IsTransitioning()) || AGameMode::IsReturningToFrontEnd()) return TFALSE;

  if (!AFrontEndMainMenuState2::IsCurrent())
  {
    // At 2 the way back to the menu is already under way, so it must not be started again.
    if (ms_oState.m_iDevStoryRequest != 1) return TFALSE;
    // With no main game, mini-game, state library or scripted sequence there is nothing to return
    // from, and waiting for the menu is enough.
    if (!AGameMode::IsMainGameLoaded() && !AGameMode::IsInMiniGame() && !AGameMode::IsGameStateLibraryLoaded() && AGameLoader::GetScriptedSequence() == -1)
    {
      TUtil::Log(TUtil::LogType_Info, "[story] waiting for the main menu of the frontend\n");
      ms_oState.m_iDevStoryRequest = 2;
    }
    else
    {
      TUtil::Log(TUtil::LogType_Info, "[story] returning to the frontend\n");
      // Drops a sequence handed over by an earlier new game. Otherwise Dev_UpdateDevTierSequence
      // would play it in the game that is about to start.
      ms_oState.m_iDevTierSequence = -1;
      ms_oState.m_pDevTierSequencePrevClass = TNULL;
      ms_oState.m_strDevTierSequenceStartGoal = TPString8();
      ms_oState.m_iDevStoryRequest = 2;
      AGameLoader::ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
    }
    return TFALSE;
  }

  // Set before Dev_StartStoryGame, which sets the act only when it finds the request at 3.
  ms_oState.m_iDevStoryRequest = 3;
  TUtil::Log(TUtil::LogType_Info, "[story] starting the new game\n");
  Dev_SetupSaveFile();
  Dev_StartStoryGame();
  return TTRUE;
}

// A development start leaves the main menu sooner than a player could and
// without its closing: the menu's fade-in is ended, the HUD hidden as a
// transition hides it and the menu's buttons put away, or all of them would
// stay frozen over the load screen.
void ADevDriverTask::Dev_LeaveMainMenu()
{
  if (AFadeManager* pFades = AFadeManager::GetSingleton()) pFades->StopAllFades();
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (!pStates) return;
  pStates->ShowOverlay(TFALSE, TTRUE, 0.0f, TTRUE);
  if (AGameState* pMenu = pStates->GetCurrentState(); pMenu && pMenu->IsA(&TGetClass(APstlMenuState)))
    static_cast<APstlMenuState*>(pMenu)->GetContainer().Hide();
}

void ADevDriverTask::Dev_UpdateStartupKeys()
{
  if (!Dev_HasOption("-devstartup") || !Dev_HasOption("-devkeys")) return;
  Dev_LogStateChange();
  Dev_UpdateKeyScript();
}

// Runs the driver's frame in a fixed order: the story request, the key script, the micro game, the
// save and sunglasses options, and last the start of the main game. m_bDevSimStarted ties them
// together: it holds back the options until a game is started and keeps the last part from
// starting a second one.
void ADevDriverTask::Dev_UpdateSimStateRequest()
{
  Dev_LogStateChange();
  if (Dev_UpdateStoryRequest()) ms_oState.m_bDevSimStarted = TTRUE;

  // The key script runs at most once a frame.
  TBOOL bKeysRun = TFALSE;
  const TBOOL bSimStateRequested = Dev_IsSimStateRequested();
  if (!bSimStateRequested)
  {
    if (Dev_HasOption("-devkeys"))
    {
      // Done once, when the menu is first seen, so the save file is set up before the script's
      // first key unless "-devstartup" lets the keys run earlier.
      if (!ms_oState.m_bDevKeysMenuSeen && AFrontEndMainMenuState2::IsCurrent())
      {
        ms_oState.m_bDevKeysMenuSeen = TTRUE;
        Dev_SetupSaveFile();
        TUtil::Log(TUtil::LogType_Info, "[devkeys] the main menu is up\n");
      }
      if (ms_oState.m_bDevKeysMenuSeen || Dev_HasOption("-devstartup"))
      {
        Dev_UpdateKeyScript();
        bKeysRun = TTRUE;
      }
    }
    // Without a sim state request the game may be entered through the menu by keys or by hand;
    // this lets the later parts work in that case too.
    if (AGameMode::IsMainGameLoaded()) ms_oState.m_bDevSimStarted = TTRUE;
  }

  const DevMicroGame* pMicro = Dev_FindMicroGameRequest();
  if (ms_oState.m_bDevSimStarted && AGameMode::IsMainGameLoaded() && pMicro)
  {
    // The clock counts only frames with the main game loaded. The phase of day is changed at 4
    // seconds and the micro game starts at 8, so the change comes first. Without a player unit at
    // 8 seconds the start waits for the first frame that has one.
    ms_oState.m_fDevMicroGameClock += SchedulerDelta();
    // A phase of -1 leaves the time of day as it is.
    if (ms_oState.m_fDevMicroGameClock >= 4.0f && pMicro->m_iPhaseOfDay != -1 && !ms_oState.m_bDevMicroGamePhaseSet)
    {
      ms_oState.m_bDevMicroGamePhaseSet = TTRUE;
      if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton()) pTime->ChangePhaseOfDay(pMicro->m_iPhaseOfDay, TTRUE, TTRUE);
    }
    if (ms_oState.m_fDevMicroGameClock >= 8.0f && !ms_oState.m_bDevMicroGameStarted && GameLoaderDevPlayerUnit())
    {
      ms_oState.m_bDevMicroGameStarted = TTRUE;
      TUtil::Log(TUtil::LogType_Info, "-minigame: starting the micro game '%s'\n", pMicro->m_szStateClass);
      AGameStateController* pController = AGameStateController::GetSingleton();
      // A micro game with a start goal is started as a game state of its own, with the goal set
      // beforehand. One without is added as a child state.
      if (pMicro->m_szStartGoal)
      {
        AGameLoader::SetPlayerStartGoal(TPString8(pMicro->m_szStartGoal));
        if (pController) pController->StartGameState(TPString8(pMicro->m_szStateClass));
      }
      else if (pController)
        pController->AddChildStateByName(TPString8(pMicro->m_szStateClass));
    }
  }

  // Also in a scene the loader entered by its state's name (the shop, the
  // kitchen) from the farm.
  const TBOOL bStateScene = ms_oState.m_bDevSimStarted && bSimStateRequested && AGameMode::IsGameStateLibraryLoaded();
  // Three cases let the keys run here: a requested game that has started, a mini-game, or a scene
  // entered from the farm. bKeysRun keeps the script from running twice in a frame in which the
  // menu part above already ran it.
  if (((ms_oState.m_bDevSimStarted && (AGameMode::IsMainGameLoaded() || pMicro) && bSimStateRequested) || AGameMode::IsInMiniGame() || bStateScene) &&
      Dev_GetOptions().GetValue("-devkeys") && !bKeysRun)
    Dev_UpdateKeyScript();

  if (ms_oState.m_bDevSimStarted && AGameMode::IsMainGameLoaded() && !AGameMode::IsChangingTerrain() && (Dev_HasOption("-devsave") || Dev_HasOption("-devload")))
    Dev_UpdateSaveLoadTest();
  if (ms_oState.m_bDevSimStarted && AGameMode::IsMainGameLoaded() && !AGameMode::IsChangingTerrain() && Dev_HasOption("-devsunglasses"))
    Dev_UpdateSunglasses();

  // From here on only the first start of a requested game is handled. Each path sets
  // m_bDevSimStarted when it is finished, so later frames return here.
  if (ms_oState.m_bDevSimStarted || !bSimStateRequested) return;
  if (!Dev_HasOption("-devload"))
  {
    if (!AFrontEndMainMenuState2::IsCurrent()) return;
    Dev_LeaveMainMenu();
    ms_oState.m_bDevSimStarted = TTRUE;
    TUtil::Log(TUtil::LogType_Info, "-simstate: loading the main game\n");
    Dev_StartStoryGame();
    return;
  }

  AGameStateController* pController = AGameStateController::GetSingleton();
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  // Loading takes several frames. The first pushes the load state and sets m_iDevLoadState to 1,
  // the next ones wait while that state is current, and the frame after it has gone reads slot 0.
  if (ms_oState.m_iDevLoadState == 0)
  {
    if (!AFrontEndMainMenuState2::IsCurrent() || !pController) return;
    Dev_LeaveMainMenu();
    ms_oState.m_iDevLoadState = 1;
    Dev_SetupSaveFile();
    TUtil::Log(TUtil::LogType_Info, "[devload] loading the save file\n");
    SaveLoadSKU* pLoad = new SaveLoadSKU(pProgress, TFALSE, TNULL);
    pLoad->StartLoad();
    ms_oState.m_pDevSaveState = pLoad;
    pController->PushState(pLoad);
    return;
  }
  // The kept pointer is only compared, never followed, so it does no harm that the state may be
  // gone by now.
  if (pController && static_cast<void*>(pController->GetCurrentState()) == ms_oState.m_pDevSaveState) return;
  ms_oState.m_pDevSaveState = TNULL;
  ms_oState.m_bDevSimStarted = TTRUE;
  APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetSlot(0) : TNULL;
  if (pSlot)
    TUtil::Log(TUtil::LogType_Info, "[devload] loaded: slot occupied %d, date 0x%08x time 0x%08x, gender %d costume %d act %d\n", pSlot->m_uiInUse,
               pSlot->GetSaveDate(), pSlot->GetSaveTime(), pSlot->GetProgressInfo(0), pSlot->GetProgressInfo(1), pSlot->GetProgressInfo(2));
  // An empty slot falls back on a new game, so the run still reaches the main game.
  if (!pSlot || !pSlot->m_uiInUse)
  {
    TUtil::Log(TUtil::LogType_Warning, "[devload] slot 0 is empty, starting a new game\n");
    Dev_StartStoryGame();
    return;
  }
  // pSlot is set only when pProgress is, so no further check is needed. The slot is chosen before
  // the load is asked for.
  pProgress->SetCurrentSlotIndex(0);
  AGameLoader::LoadSavedGame(TTRUE);
}

// The story request at a new game

TINT32 ADevDriverTask::Dev_CompleteTierQuests(TINT32 a_iAbsTier)
{
  // Returns how many quests were newly completed through an event. Quests already marked are
  // passed over, so a second call for the same tier adds nothing for them.
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  AQuestManager::QuestTier* pTier = pQuests ? pQuests->GetQuestTier(a_iAbsTier) : TNULL;
  if (!pTier) return 0;
  AInteractionEventManager* pEvents = AInteractionEventManager::GetSingleton();
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  // The count is limited to the size of the tier's quest array, since it bounds both the index and
  // the bit shift below.
  const TINT32 iQuests = GameLoaderDevClamp(TINT32(pTier->m_uiCount), 0, AQuestManager::MAX_NUM_TIER_QUESTS);
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < iQuests; i++)
  {
    // Bit i belongs to quest i of the tier. With three quests and a mask of binary 010, quests 0
    // and 2 are completed, the mask becomes 111 and the result is 2 if both get an event.
    if (pTier->m_uiCompleted & (1u << i)) continue;
    pTier->m_uiCompleted |= 1u << i;
    AQuest* pQuest = pQuests->GetQuest(pTier->m_auiQuests[i]);
    const char* szQuest = pQuest ? pQuest->GetName().GetString() : "";
    AInteractionQuestEvent* pEvent = pEvents ? pEvents->CreateEvent<AInteractionQuestEvent>() : TNULL;
    if (!pEvent)
    {
      TUtil::Log(TUtil::LogType_Warning, "[story] no free quest event for '%s'\n", szQuest);
      continue;
    }
    pEvent->SetQuest(pQuest);
    pEvent->SetSatisfied(TTRUE);
    AUnit* pGiver = pNames && pQuest ? pNames->FindUnit(pQuest->GetGiver()) : TNULL;
    pEvent->Witness(pGiver);
    iCount++;
  }
  return iCount;
}

TBOOL ADevDriverTask::Dev_ApplyStoryRequest()
{
  // A reset has act 0 and ends here, so the new game stays as it was made.
  if (ms_oState.m_iDevStoryRequest != 3 || ms_oState.m_iDevRequestedAct <= 0) return TFALSE;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (!pQuests) return TFALSE;

  const TINT32 iAct = GameLoaderDevClamp(ms_oState.m_iDevRequestedAct, 1, 3);
  const TINT32 iTiers = pQuests->GetNumTiersInAct(iAct - 1);
  // The tier is clamped again because the quest manager's own count may differ from the one used
  // when the request was made. With no count the limit is 1, which keeps the upper bound from
  // falling below the lower.
  const TINT32 iTier = GameLoaderDevClamp(ms_oState.m_iDevRequestedTier, 1, iTiers > 0 ? iTiers : 1);
  const TINT32 iAbs = pQuests->GetAbsQuestTier(iAct, iTier);
  TINT32 iCompleted = 0;
  // Completes the tiers before the wanted one, in order: for absolute tier 5 these are 1 to 4. It
  // must come before the rewards, which are given only for quests that count as complete.
  for (TINT32 i = 1; i < iAbs; i++) iCompleted += Dev_CompleteTierQuests(i);
  TUtil::Log(TUtil::LogType_Info, "[story] %d quests of the earlier tiers completed\n", iCompleted);

  pQuests->SetQuestTier(iAct, iTier, 0);
  if (ACheatActivator* pCheats = ACheatActivator::GetSingleton()) pCheats->ApplyQuestTierLatches();

  AUnit* pPlayer = GameLoaderDevPlayerUnit();
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pPlayer);
  // Each entry may carry several rewards, and its empty fields are skipped. An item is added only
  // if the player does not have it, so a reward that the quest events have already given is not
  // doubled.
  for (const DevStoryReward& rReward : ms_aDevStoryRewards)
  {
    if (!pQuests->IsQuestComplete(rReward.m_szQuest, 0)) continue;
    if (rReward.m_szItem && pInventory)
    {
      const TPString8 oItem(rReward.m_szItem);
      if (!pInventory->FindItemByTypeName(oItem)) pInventory->AddItemByName(oItem, 1);
    }
    if (rReward.m_uiLauncher && pPlayer) AMiscFunctions::SetLauncherEnabled(TTRUE);
    if (rReward.m_szValue)
      if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton()) pInteractions->SetPersistentLatch(TPString8(rReward.m_szValue), 1);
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
  // Act and tier are followed by values read back from the quest manager and the persistent data,
  // so the log also shows what took hold.
  TUtil::Log(TUtil::LogType_Info, "[story] act %d tier %d (abs %d of %d), persist act %d, %d quests assigned\n", iAct, iTier,
             pQuests->GetAbsQuestTier(pQuests->GetAct(), pQuests->GetTier()), pQuests->GetNumTiers(), pPersist ? pPersist->GetAct() : 0,
             pQuests->GetNumAssignedQuests());
  Flush();
  return TTRUE;
}

void ADevDriverTask::Dev_FinishStoryRequest()
{
  // Only step 3 is cleared. A request still at 1 or 2 belongs to a game that has yet to start and
  // must survive this one.
  if (ms_oState.m_iDevStoryRequest == 3) ms_oState.m_iDevStoryRequest = 0;
}

// The callback that Dev_RequestStory gives to the loader. The request is applied before it is
// finished, because finishing clears the step that applying tests for.
TBOOL ADevDriverTask::Dev_OnNewGame()
{
  const TBOOL bApplied = Dev_ApplyStoryRequest();
  // A sequence of -1 means there is none. Otherwise the loader's sequence, previous state class
  // and start goal are kept for Dev_UpdateDevTierSequence, which plays the sequence once the farm
  // is up.
  if (bApplied && AGameLoader::GetScriptedSequence() != -1)
    Dev_HandOverTierSequence(AGameLoader::GetScriptedSequence(), AGameLoader::GetPrevGameStateClass(), AGameLoader::GetPlayerStartGoal());
  Dev_FinishStoryRequest();
  return bApplied;
}

void ADevDriverTask::Dev_HandOverTierSequence(TINT32 a_iSequence, const TClass* a_pPrevClass, const TPString8& a_rStartGoal)
{
  ms_oState.m_iDevTierSequence = a_iSequence;
  ms_oState.m_pDevTierSequencePrevClass = a_pPrevClass;
  ms_oState.m_strDevTierSequenceStartGoal = a_rStartGoal;
}

// Called until the kept sequence can be played: the main game loaded, no transition running and
// ASimState itself current.
void ADevDriverTask::Dev_UpdateDevTierSequence()
{
  if (ms_oState.m_iDevTierSequence == -1 || !AGameMode::IsMainGameLoaded()) return;
  ARootTask* pRoot = ARootTask::GetSingleton();
  if ((pRoot && pRoot->IsTransitioning()) || !IsCurrentClassNamed("ASimState")) return;
  TUtil::Log(TUtil::LogType_Info, "[story] playing the scripted sequence %d of the tier\n", ms_oState.m_iDevTierSequence);
  AGameLoader::SetTransitionToScriptedSequence(ms_oState.m_iDevTierSequence);
  AGameLoader::SetPrevGameStateClass(ms_oState.m_pDevTierSequencePrevClass);
  // The usual start goal is not passed on; only a goal of the tier's own is set.
  if (!ms_oState.m_strDevTierSequenceStartGoal.IsEmpty() && ms_oState.m_strDevTierSequenceStartGoal != TPString8(kGameLoaderDevPlayerStartGoal))
    AGameLoader::SetPlayerStartGoal(ms_oState.m_strDevTierSequenceStartGoal);
  // Cleared after the hand-over, so the sequence is played once.
  ms_oState.m_iDevTierSequence = -1;
  ms_oState.m_pDevTierSequencePrevClass = TNULL;
  ms_oState.m_strDevTierSequenceStartGoal = TPString8();
}

void ADevDriverTask::Dev_UpdateSunglasses()
{
  if (ms_oState.m_bDevSunglassesWorn) return;
  AUnit* pPlayer = GameLoaderDevPlayerUnit();
  AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pPlayer);
  // The flag is still unset here, so the attempt is repeated in later frames until the player has
  // an inventory.
  if (!pInventory) return;
  // Set before the result is known: the item is tried once, and a failure is logged but not tried
  // again.
  ms_oState.m_bDevSunglassesWorn = TTRUE;
  const TBOOL bWorn = pInventory->AddItemByName(TPString8(kSunglasses), 1, TPString8("Equip"));
  TUtil::Log(TUtil::LogType_Info, "-devsunglasses: %s\n", bWorn ? "the player wears sunglasses" : "no sunglasses");
}
