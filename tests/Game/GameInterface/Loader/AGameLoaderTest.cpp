// The game loader without game data: its terrain operations, the requests
// and the transitions they lead to, the sim loading pictures and the
// progress it keeps in a save slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Game/Helpers/GameFlowSupport.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Play/ASSeqState.h"
#include "GameInterface/Play/ASimState.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AGateManager.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerProfileManager.h"
#include "Services/AMiniGameService.h"
#include "Services/AScreenRequest.h"
#include "Services/AStateStackService.h"
#include "support/TAssertCounter.h"
#include "support/TLoaderTrace.h"
#include "support/TLogRecord.h"
#include "support/TMiniGameRegistry.h"

using namespace Vorlen;
typedef std::vector<std::string> Steps;

namespace {

// A state class of the name the loader knows, for this program only.
TClass s_oConversation("AAnimalConversationState", &TGetClass(AGameState), TNULL, TNULL, TNULL, TNULL, 0, 1, sizeof(AGameState),
                       alignof(AGameState));
// A mini-game's state class that the test's row names.
TClass s_oChase("ATestChaseState", &TGetClass(AGameState), TNULL, TNULL, TNULL, TNULL, 0, 1, sizeof(AGameState), alignof(AGameState));

// A mini-game's state that asks to leave in its own insertion, as a game
// without its data does, and one that stays.
class ALeavingTestState : public AGameState
{
public:
  void OnInsertion() override
  {
    AGameState::OnInsertion();
    AScreenRequest oLeave = AScreenRequest::Flag(AScreenRequest::KIND_SCENE_LEAVE, TFALSE);
    if (AStateStackService* pStack = AStateStackService::GetStack()) pStack->Request(oLeave);
  }
};
TObject* CreateLeavingState()
{
  return new ALeavingTestState;
}
TObject* CreateStayingState()
{
  return new AGameState;
}
TClass s_oLeaving("ALeavingTestState", &TGetClass(AGameState), &CreateLeavingState, TNULL, TNULL, TNULL, 0, 1, sizeof(ALeavingTestState),
                  alignof(ALeavingTestState));
TClass s_oStaying("AStayingTestState", &TGetClass(AGameState), &CreateStayingState, TNULL, TNULL, TNULL, 0, 1, sizeof(AGameState),
                  alignof(AGameState));

class AGameLoaderTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    // Whatever was asked is carried out; then the front end takes every
    // pack back, and the level goes.
    for (int i = 0; i < 4 && !AGameLoader::UpdateTransitionTask(); i++) {}
    AGameLoader::ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
    AGameLoader::UpdateTransitionTask();
    AGameLoader::SetMainGameLoaded(TFALSE);
    m_oWorld.m_pStates->ResetStack();
    AGameLoader::DestroyLevel();
    AGameLoader::SetStoryMode(TFALSE);
    AGameLoader::SetPrevGameStateClass(TNULL);
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  // Runs the pending transition; the steps it took.
  Steps RunTransition()
  {
    m_oTrace.Clear();
    EXPECT_TRUE(AGameLoader::UpdateTransitionTask());
    return m_oTrace.Take();
  }

  testsupport::TAssertCounter m_oAsserts;
  gameflow::FlowWorld m_oWorld;
  APlayerProfileManager m_oProfiles;
  ASimPersistData m_oPersist;
  AGameTimeManager m_oTime;
  testsupport::TLoaderTrace m_oTrace;
};

}  // namespace

TEST_F(AGameLoaderTest, TheTerrainChangesOnlyToAnotherRow)
{
  testsupport::TLogRecord oLog;
  AGameLoader::DestroyLevel();
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), 57u);
  EXPECT_EQ(AGameLoader::GetTerrain(), nullptr);

  AGameLoader::Terrain_Set(22, TTRUE, TTRUE, 0, 0, 0, 5);
  ATerrainInterface* pTerrain = AGameLoader::GetTerrain();
  ASSERT_NE(pTerrain, nullptr);
  EXPECT_EQ(ATerrainInterface::GetSingleton(), pTerrain);
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), 22u);
  // The front end starts at its first section whatever is asked; the size
  // 0 takes the default.
  EXPECT_EQ(pTerrain->GetSectionID(), 0);
  EXPECT_EQ(pTerrain->GetPreloadedCollisionSize(), 35651584u);
  EXPECT_TRUE(oLog.Saw("Data\\Terrain\\frontend\\frontend.kvz"));

  // The same row again: nothing happens, not even a wait.
  m_oTrace.Clear();
  AGameLoader::Terrain_Set(22, TFALSE, TTRUE, 0, 0, 0, 0);
  EXPECT_EQ(AGameLoader::GetTerrain(), pTerrain);
  EXPECT_TRUE(m_oTrace.Steps().empty());
  // A terrain that failed to load ends its wait with an error.
  oLog.Clear();
  AGameLoader::Terrain_Load();
  EXPECT_TRUE(oLog.Saw("AGameLoader: the terrain 'frontend' failed to load"));

  // Rows outside the table are refused.
  AGameLoader::Terrain_Set(57, TTRUE, TTRUE, 0, 0, 0, 0);
  AGameLoader::Terrain_Set(-1, TTRUE, TTRUE, 0, 0, 0, 0);
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), 22u);
  EXPECT_EQ(oLog.Count("AGameLoader: there is no terrain"), 2);
  EXPECT_EQ(AGameLoader::GetTerrainName(56), std::string("ss11"));
  EXPECT_EQ(AGameLoader::GetTerrainName(57), nullptr);

  // After the level goes any row loads, with the size it is given.
  AGameLoader::DestroyLevel();
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), 57u);
  AGameLoader::Terrain_Set(34, TTRUE, TFALSE, 10, 5242880, 6291456, -1);
  ASSERT_NE(AGameLoader::GetTerrain(), nullptr);
  EXPECT_EQ(AGameLoader::GetTerrain()->GetPreloadedCollisionSize(), 6291456u);
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), 34u);

  // The main game's terrain starts in the saved section.
  m_oPersist.SetPlayerSectionIndex(3);
  EXPECT_TRUE(AGameLoader::Terrain_SetMainGame(TTRUE, -1, TTRUE));
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), 0u);
  EXPECT_EQ(AGameLoader::GetTerrainVIS(), 3);
  EXPECT_EQ(AGameLoader::GetTerrain()->GetPreloadedCollisionSize(), 7340032u);
}

TEST_F(AGameLoaderTest, FromTheFrontEndToTheMainGame)
{
  m_oWorld.m_pStates->PushState(new AFrontEndMainMenuState2(TNULL, 0));
  AGameLoader::SetTransitionToMainGame(TTRUE);
  // The request empties the stack and waits for the transition.
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 1);
  EXPECT_TRUE(AGameLoader::IsChangingTerrain());

  const Steps aSteps = RunTransition();
  EXPECT_EQ(aSteps.front(), "TransitionToMainGame");
  auto Has = [&](const Steps& a_rOrder) {
    size_t uiNext = 0;
    for (const std::string& rStep : aSteps)
      if (uiNext < a_rOrder.size() && rStep == a_rOrder[uiNext]) uiNext++;
    return uiNext == a_rOrder.size();
  };
  EXPECT_TRUE(Has({"TransitionToMainGame", "EmptyStack", "UpdateHUD", "StopMusic", "ResetSound", "StopBoneCameraHelper", "DestroyLevel",
                   "ResetInstances", "ResetGameSystem", "FlushDyingResources", "DeleteAniEffectManager", "DeactivateRegrowth",
                   "DestroyPack lib_frontend", "LoadAssetPack lib_maingame", "SetupInstanceSet 0", "Terrain_SetMainGame", "Terrain_Load",
                   "CreateAniEffectManager", "GameSystemMode 1", "CreateAssets lib_maingame", "CreateGateManager", "ChangePhaseOfDay 0",
                   "SpawnSimPlayer", "LoadDayState", "NewGame", "Populate 5", "PushState ASimState", "StartMusic"}))
      << ::testing::PrintToString(aSteps);
  EXPECT_TRUE(m_oWorld.m_pStates->IsCurrentState(&TGetClass(ASimState)));
  EXPECT_TRUE(AGameLoader::IsMainGameLoaded());
  EXPECT_TRUE(AGameLoader::IsStoryMode());
  EXPECT_FALSE(AGameLoader::IsChangingTerrain());
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), 0u);
  EXPECT_TRUE(m_oPersist.TestFlags(ASimPersistData::FLAG_FIRST_DAY));
  EXPECT_EQ(m_oTime.GetCurrentHour(), 10);
  EXPECT_NE(AGateManager::GetSingleton(), nullptr);
  // With nothing pending the last result is given again.
  EXPECT_TRUE(AGameLoader::UpdateTransitionTask());
}

TEST_F(AGameLoaderTest, LeavingAMiniGame)
{
  // Outside story mode: back to the front end, whatever came before.
  AGameLoader::SetPrevGameStateClass(&TGetClass(ASimState));
  AGameLoader::LeaveMiniGame(TTRUE);
  EXPECT_TRUE(AGameLoader::IsReturningToFrontEnd());
  const Steps aFrontEnd = RunTransition();
  EXPECT_EQ(aFrontEnd.front(), "TransitionToFrontEnd");
  EXPECT_TRUE(m_oWorld.m_pStates->IsCurrentState(&TGetClass(AFrontEndMainMenuState2)));
  EXPECT_FALSE(AGameLoader::IsReturningToFrontEnd());

  // In story mode from a conversation: the main game, not the conversation.
  AGameLoader::SetStoryMode(TTRUE);
  AGameLoader::SetPrevGameStateClass(&s_oConversation);
  AGameLoader::LeaveMiniGame(TTRUE);
  EXPECT_TRUE(AGameLoader::IsChangingTerrain());
  EXPECT_EQ(AGameLoader::GetPrevGameStateClass(), nullptr);
  EXPECT_EQ(RunTransition().front(), "TransitionToMainGame");

  // From a named state: back to that state.
  AGameLoader::SetPrevGameStateClass(&TGetClass(AFrontEndMainMenuState2));
  m_oTrace.Clear();
  AGameLoader::LeaveMiniGame(TTRUE);
  EXPECT_TRUE(m_oTrace.Has("SetTransitionToGameState AFrontEndMainMenuState2"));
  EXPECT_EQ(RunTransition().front(), "TransitionToGameState AFrontEndMainMenuState2");
  EXPECT_TRUE(AGameLoader::IsGameStateLibraryLoaded());
  EXPECT_FALSE(AGameLoader::IsMainGameLoaded());
}

// A game that leaves while it is made could not start: it shows no
// instructions (a press for them would reach the carousel), and the carousel
// it was chosen in comes back on its card. A game that stays shows them.
TEST_F(AGameLoaderTest, AGameThatLeavesAsItIsMadeShowsNoInstructionsAndComesBackOnItsCard)
{
  testsupport::TMiniGameRegistry oGames({{"AStaying", "AStayingTestState", 0, 1, 1, 1}, {"ALeaving", "ALeavingTestState", 0, 1, 1, 1}});
  testsupport::TLogRecord oLog;
  m_oWorld.m_pStates->PushState(new AFrontEndMiniGameState2(TTRUE));
  AGameLoader::SetTransitionToMiniGame(0, TTRUE);
  const Steps aStaying = RunTransition();
  EXPECT_NE(std::find(aStaying.begin(), aStaying.end(), "PushState AMiniGameInstructionState"), aStaying.end());
  EXPECT_FALSE(oLog.Saw("could not start"));

  m_oWorld.m_pStates->ResetStack();
  m_oWorld.m_pStates->PushState(new AFrontEndMiniGameState2(TTRUE));
  AGameLoader::SetTransitionToMiniGame(1, TTRUE);
  const Steps aSteps = RunTransition();
  EXPECT_NE(std::find(aSteps.begin(), aSteps.end(), "PushState ALeavingTestState"), aSteps.end());
  EXPECT_EQ(std::find(aSteps.begin(), aSteps.end(), "PushState AMiniGameInstructionState"), aSteps.end());
  EXPECT_TRUE(oLog.Saw("AGameLoader: mini-game 1 could not start and is left"));
  // The fade's end leaves it.
  m_oWorld.m_pStates->SetFlags(0);
  AGameLoader::LeaveMiniGame(TTRUE);
  EXPECT_EQ(RunTransition().front(), "TransitionToFrontEnd");
  ASSERT_TRUE(m_oWorld.m_pStates->IsCurrentState(&TGetClass(AFrontEndMiniGameState2)));
  const auto* pCarousel = static_cast<const AFrontEndMiniGameState2*>(m_oWorld.m_pStates->GetCurrentState());
  EXPECT_EQ(pCarousel->GetUnstartedGame(), 1);
  EXPECT_EQ(pCarousel->GetCentre(), 1);

  // Played and left as usual: the carousel opens on its first card.
  AGameLoader::SetTransitionToMiniGame(0, TTRUE);
  RunTransition();
  AGameLoader::LeaveMiniGame(TTRUE);
  RunTransition();
  ASSERT_TRUE(m_oWorld.m_pStates->IsCurrentState(&TGetClass(AFrontEndMiniGameState2)));
  pCarousel = static_cast<const AFrontEndMiniGameState2*>(m_oWorld.m_pStates->GetCurrentState());
  EXPECT_EQ(pCarousel->GetUnstartedGame(), -1);
  EXPECT_EQ(pCarousel->GetCentre(), 0);
}

TEST_F(AGameLoaderTest, ScriptedSequencesAndTheirRows)
{
  testsupport::TLogRecord oLog;
  AGameLoader::SetTransitionToScriptedSequence(29);
  AGameLoader::SetTransitionToScriptedSequence(-1);
  EXPECT_EQ(oLog.Count("AGameLoader: there is no scripted sequence"), 2);
  EXPECT_EQ(AGameLoader::GetScriptedSequence(), -1);

  AGameLoader::StartNewGame();
  EXPECT_EQ(AGameLoader::GetScriptedSequence(), 0);
  EXPECT_EQ(AGameLoader::GetPrevGameStateClass(), &TGetClass(ASimState));
  const Steps aSteps = RunTransition();
  EXPECT_EQ(aSteps.front(), "TransitionToScriptedSequence 0");
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), 45u);
  ASSERT_EQ(m_oWorld.m_pStates->GetCurrentState()->GetClass(), &TGetClass(ASSeqState));
  // The sequence's pack is held until it is left.
  EXPECT_EQ(AGameLoader::GetScriptedSequence(), 0);
  EXPECT_EQ(m_oWorld.m_pStates->GetCurrentState()->GetOverlay(), AGameState::OVERLAY_BLACK);
  // Its end goes through the loader (popping itself would leave the stack
  // empty); the story row's parameter 0 is the normal start.
  const ASSeqState* pSequence = static_cast<const ASSeqState*>(m_oWorld.m_pStates->GetCurrentState());
  EXPECT_FALSE(pSequence->IsLeaveByItself());
  EXPECT_LT(pSequence->GetStartTime(), 0.0f);

  // Leaving it goes on to the main game (the state it was started for).
  AGameLoader::LeaveScriptedSequence(TTRUE);
  EXPECT_TRUE(AGameLoader::IsChangingTerrain());
  m_oTrace.Clear();
  ASSERT_TRUE(AGameLoader::UpdateTransitionTask());
  EXPECT_TRUE(m_oTrace.Has("DestroyPack ScriptedSequence/SS01_start"));
  EXPECT_EQ(AGameLoader::GetScriptedSequence(), -1);
  EXPECT_EQ(AGameLoader::GetLastScriptedSequence(), 0);
  EXPECT_TRUE(m_oWorld.m_pStates->IsCurrentState(&TGetClass(ASimState)));

  // Entered from the main game, a sequence keeps the main game counted as
  // loaded although its pack went.
  AGameLoader::SetTransitionToScriptedSequence(12);
  RunTransition();
  EXPECT_TRUE(AGameLoader::IsMainGameLoaded());
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), 28u);
}

TEST_F(AGameLoaderTest, ASequenceLeftGoesBackIntoTheGameItWasPlayedFromAtTheLevelTheGamesRowNames)
{
  testsupport::TMiniGameRegistry oGames({{"ATestChase", "ATestChaseState", 0, 1, 1, 1}});
  oGames->SetCurrentMiniGameID(0);
  const struct
  {
    TINT32 iReturnLevel;
    const char* szTransition;
    TINT32 iLevelAfter;
    const TClass* pPreviousAfter;
  } aCases[] = {
      {3, "SetTransitionToMiniGame 0", 3, &TGetClass(ASimState)},
      {-1, "SetTransitionToGameState ATestChaseState", 1, nullptr},
  };
  for (const auto& rCase : aCases)
  {
    oGames.Get(0).m_iSequenceReturnLevel = rCase.iReturnLevel;
    oGames->SetLevelIndex(1);
    AGameLoader::SetPrevGameStateClass(&s_oChase);
    m_oTrace.Clear();
    AGameLoader::LeaveScriptedSequence(TTRUE);
    EXPECT_TRUE(m_oTrace.Has(rCase.szTransition)) << rCase.iReturnLevel;
    EXPECT_EQ(oGames->GetLevelIndex(), rCase.iLevelAfter);
    EXPECT_EQ(AGameLoader::GetPrevGameStateClass(), rCase.pPreviousAfter) << "the main game follows the game entered again";
    AGameLoader::ResetRequests();
  }
}

// The screen held black for a mini-game's start lets go with every
// transition asked for, so the next game state's fades play.
TEST_F(AGameLoaderTest, EveryTransitionClearsTheMiniGamesBlackStart)
{
  void (*const afnRequests[])() = {
      [] { AGameLoader::SetTransitionToMainGame(TFALSE); },
      [] { AGameLoader::SetTransitionToMiniGame(0, TTRUE); },
      [] { AGameLoader::SetTransitionToGameState(TPString8("AFrontEndMainMenuState2"), TTRUE); },
      [] { AGameLoader::SetTransitionToScriptedSequence(1); },
      [] { AGameLoader::ReturnToFrontEnd(TNULL, TTRUE, TTRUE); },
  };
  for (size_t i = 0; i < sizeof(afnRequests) / sizeof(afnRequests[0]); i++)
  {
    AMiniGameService::SetBlackStart(TTRUE);
    afnRequests[i]();
    EXPECT_FALSE(AMiniGameService::IsBlackStart()) << i;
    AGameLoader::ResetRequests();
  }
}

TEST_F(AGameLoaderTest, SimLoadingPictures)
{
  AGameLoader::SetSimLoadingPictures(0);
  EXPECT_EQ(AGameLoader::PickSimLoadingPicture(), -1);
  EXPECT_FALSE(AGameLoader::UnlockSimLoadingPicture(TPString8("bkg_nothing")));
  EXPECT_EQ(AGameLoader::GetSimLoadingPictures(), 0u);
  EXPECT_TRUE(AGameLoader::UnlockSimLoadingPicture(TPString8("bkg_SIM_how_to_move")));
  EXPECT_EQ(AGameLoader::GetSimLoadingPictures(), 1u);
  AGameLoader::ResetSimLoadingPictures();
  for (int i = 0; i < 10; i++) EXPECT_EQ(AGameLoader::PickSimLoadingPicture(), 0);
  AGameLoader::UnlockSimLoadingPicture(12);
  AGameLoader::UnlockSimLoadingPicture(32 + 5);
  EXPECT_TRUE(AGameLoader::IsSimLoadingPictureUnlocked(5));
  for (int i = 0; i < 20; i++)
  {
    const TINT32 iPicture = AGameLoader::PickSimLoadingPicture();
    EXPECT_TRUE(iPicture == 0 || iPicture == 5 || iPicture == 12) << iPicture;
  }
  TPString8 oName;
  AGameLoader::GetSimLoadingPicture(oName, 12);
  EXPECT_STREQ(oName.GetCString(), "bkg_SIM_sunglasses");
}

TEST_F(AGameLoaderTest, ASavedGameIsTakenFromItsSlot)
{
  m_oProfiles.SetMainGender(1);
  m_oProfiles.SetMainCostume(5);
  m_oPersist.SetAct(2);
  AGameLoader::SetSimLoadingPictures(0x21);
  TINT32 aiInfo[4] = {};
  EXPECT_TRUE(AGameLoader::SaveProgressInfo(aiInfo));
  EXPECT_EQ(aiInfo[0], 1);
  EXPECT_EQ(aiInfo[1], 5);
  EXPECT_EQ(aiInfo[2], 2);
  EXPECT_EQ(aiInfo[3], 0x21);

  APlayerProgress::SaveSlot* pSlot = m_oWorld.m_pProgress->GetSlot(1);
  m_oWorld.m_pProgress->SetCurrentSlotIndex(1);
  memcpy(pSlot->m_aProgressInfo, aiInfo, sizeof(aiInfo));
  m_oProfiles.SetMainGender(0);
  m_oProfiles.SetMainCostume(0);
  m_oPersist.SetAct(1);
  m_oPersist.SetPlayerSectionIndex(4);
  AGameLoader::SetSimLoadingPictures(1);

  AGameLoader::LoadSavedGame(TTRUE);
  EXPECT_TRUE(AGameLoader::IsLoadingSavedGame());
  EXPECT_EQ(m_oProfiles.GetMainGender(), 1);
  EXPECT_EQ(m_oProfiles.GetMainCostume(), 5);
  EXPECT_EQ(m_oPersist.GetAct(), 2);
  EXPECT_EQ(m_oPersist.GetPlayerSectionIndex(), -1);
  EXPECT_EQ(AGameLoader::GetSimLoadingPictures(), 0x21u);
  const Steps aSteps = RunTransition();
  // A saved game is placed at the start goal and is not a new game.
  EXPECT_TRUE(std::find(aSteps.begin(), aSteps.end(), "LoadWorld") != aSteps.end());
  EXPECT_TRUE(std::find(aSteps.begin(), aSteps.end(), "NewGame") == aSteps.end());
  EXPECT_FALSE(AGameLoader::IsLoadingSavedGame());
  EXPECT_STREQ(AGameLoader::GetPlayerStartGoal().GetCString(), "park2_goals_playerstart");
}
