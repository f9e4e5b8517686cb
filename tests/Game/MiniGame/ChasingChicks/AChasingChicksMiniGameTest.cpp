// Chasing chicks' state in the screens' world (no units): the players and
// the row of each level, a file that does not load leaving the game, the
// clock standing still outside play, the light following the clock and
// given back with the near plane at removal, the results: the human's
// lines in kind order, the winner and the high-score tables; and nothing of
// the spots drawn behind the load screen.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Stack/AGameStateControllerEvent.h"
#include "MiniGame/ChasingChicks/AChasingChicksMiniGame.h"
#include "Render/ARenderer.h"
#include "Services/ALoadScreenService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"
#include "support/TSceneStateStack.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

void WriteChicksData(const std::vector<uint8_t>& a_rBytes)
{
  for (const char* szFolder : {"Data", "Data/MinigameData", "Data/MinigameData/ChasingChicks"}) testsupport::TTempFolder::MakeFolder(szFolder);
  testsupport::TTempFolder::WriteFile("Data/MinigameData/ChasingChicks/Data.kvz", std::string(a_rBytes.begin(), a_rBytes.end()));
}

// A load screen that is up while the test says so.
class ChicksLoadScreen : public ALoadScreenService
{
public:
  ChicksLoadScreen() : m_pOld(&ALoadScreenService::Get()) { Set(this); }
  ~ChicksLoadScreen() override { Set(m_pOld); }
  void UpdateLoadScreen() override {}
  Vorlen::TBOOL IsLoadScreenShown() const override { return m_bShown; }
  void StartLoadScreen() override {}
  void EndLoadScreen() override {}

  bool m_bShown = true;

private:
  ALoadScreenService* m_pOld;
};

// Two rows told apart by their time limits; kinds 0 to 3 score 5, 10, 20
// and 40 in row 0.
fixtures::ChasingChicksData TwoRows()
{
  fixtures::ChasingChicksData oData;
  oData.aRows.resize(2);
  oData.aRows[0].fTimeLimit = 30.0f;
  oData.aRows[1].fTimeLimit = 45.0f;
  for (auto& rRow : oData.aRows) rRow.aKinds = {{{1.0f, 5, 1}, {1.0f, 10, 1}, {1.0f, 20, 1}, {1.0f, 40, 1}}};
  return oData;
}

class AChasingChicksStateTest : public partyscreens::PartyScreenTest
{
protected:
  AChasingChicksStateTest()
  {
    ReplaceGames({{"AChasingChicksMiniGame", "AChasingChicksMiniGame", 0, 2, 1, 1}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  AChasingChicksMiniGame* Insert()
  {
    AChasingChicksMiniGame* pGame = new AChasingChicksMiniGame;
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }
  void Remove()
  {
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }

  testsupport::TLogRecord m_oLog;
  testsupport::TAssertCounter m_oAsserts;
};

}  // namespace

TEST_F(AChasingChicksStateTest, TwoPlayAtLevelZeroFourAtLevelOneAndALevelPastTheRowsWraps)
{
  WriteChicksData(fixtures::WriteChasingChicksData(TwoRows()));
  const struct
  {
    int iLevel;
    int iPlayers;
    float fTimeLimit;
    bool bMapUnderPortrait2;
  } aCases[] = {{0, 2, 30.0f, false}, {1, 4, 45.0f, true}, {2, 1, 30.0f, false}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iLevel);
    Games()->SetLevelIndex(rCase.iLevel);
    MiniGamePlayers().Reset();
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    AChasingChicksMiniGame* pGame = Insert();
    EXPECT_EQ(MiniGamePlayers().GetTotalPlayerCount(), rCase.iPlayers);
    EXPECT_FLOAT_EQ(pGame->GetTimeLimit(), rCase.fTimeLimit);
    EXPECT_EQ(pGame->GetMiniMap().GetParent() == &pGame->GetPortrait(2), rCase.bMapUnderPortrait2);
    EXPECT_EQ(g_pChasingChicksGameData, static_cast<AChasingChicksGame*>(pGame));
    Remove();
    EXPECT_EQ(g_pChasingChicksGameData, nullptr);
  }
}

TEST_F(AChasingChicksStateTest, AFileThatDoesNotLoadOrLacksAPartIsLoggedAndTheGameIsLeft)
{
  fixtures::ChasingChicksData oNoHotSpots = TwoRows();
  oNoHotSpots.oHotSpotData.reset();
  const std::vector<std::vector<uint8_t>> aFiles = {{'C', 'C'}, fixtures::WriteChasingChicksData(oNoHotSpots)};
  for (const std::vector<uint8_t>& rFile : aFiles)
  {
    WriteChicksData(rFile);
    {
      testsupport::TSceneStateStack oStack;
      Insert();
      EXPECT_TRUE(m_oLog.Saw("no game data, the game is left"));
      EXPECT_EQ(oStack.m_iLeaves, 1);
    }
    Remove();
  }
}

// Without its data file the game leaves at its insertion; where the leave
// empties the stack at once (inside the push), the game is removed and freed
// at the push's end, and never activated.
TEST_F(AChasingChicksStateTest, AGameWhoseFileIsMissingLeavesWithoutBeingActivated)
{
  std::remove("Data/MinigameData/ChasingChicks/Data.kvz");
  // A leave that empties the controller's stack when it is asked.
  class LeaveAtOnce : public AStateStackService
  {
  public:
    explicit LeaveAtOnce(AGameStateController* a_pStates) : m_pStates(a_pStates), m_pPrevious(&AStateStackService::Get()) { Set(this); }
    ~LeaveAtOnce() override { Set(m_pPrevious); }
    void Request(AScreenRequest& a_rRequest) override
    {
      if (a_rRequest.eKind != AScreenRequest::KIND_SCENE_LEAVE) return m_pStates->Request(a_rRequest);
      m_iLeaves++;
      m_pStates->ResetStack();
    }
    int m_iLeaves = 0;

  private:
    AGameStateController* m_pStates;
    AStateStackService* m_pPrevious;
  };
  // The controller's events for the game's class.
  struct Events
  {
    static TBOOL OnEvent(void* a_pReceiver, AGameStateControllerEvent* a_pEvent)
    {
      if (a_pEvent->GetStateClass() == &TGetClass(AChasingChicksMiniGame)) static_cast<std::vector<int>*>(a_pReceiver)->push_back(a_pEvent->GetKind());
      return TTRUE;
    }
  };
  std::vector<int> aKinds;
  TGlobalListener<AGameStateControllerEvent> oListener;
  oListener.Connect(&aKinds, &Events::OnEvent);
  {
    LeaveAtOnce oLeave(m_oWorld.m_pStates);
    Insert();
    EXPECT_EQ(oLeave.m_iLeaves, 1);
  }
  oListener.Disconnect();
  EXPECT_TRUE(m_oLog.Saw("no game data, the game is left"));
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 1) << "the game is gone";
  EXPECT_EQ(AGameState::GetNumDyingStates(), 0) << "freed at the push's end";
  EXPECT_EQ(std::count(aKinds.begin(), aKinds.end(), int(AGameStateControllerEvent::KIND_ACTIVATED)), 0);
  EXPECT_EQ(std::count(aKinds.begin(), aKinds.end(), int(AGameStateControllerEvent::KIND_INSERTED)), 1);
  EXPECT_EQ(g_pChasingChicksGameData, nullptr);
  Frame();
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AChasingChicksStateTest, TheClockStandsStillWhileAChickFliesAndInTheEnding)
{
  WriteChicksData(fixtures::WriteChasingChicksData(TwoRows()));
  AChasingChicksMiniGame* pGame = Insert();
  for (int iMode : {1, 2, 3})
  {
    SCOPED_TRACE(iMode);
    pGame->iMode = iMode;
    pGame->SetElapsedTime(5.0f);
    pGame->UpdateGame(0.5f);
    EXPECT_FLOAT_EQ(pGame->GetElapsedTime(), 4.5f) << "the frame's time taken back";
  }
  pGame->iMode = 0;
  pGame->SetElapsedTime(5.0f);
  pGame->UpdateGame(0.5f);
  EXPECT_FLOAT_EQ(pGame->GetElapsedTime(), 5.0f);
  EXPECT_FALSE(pGame->IsGameOver());
  pGame->SetElapsedTime(30.5f);
  EXPECT_TRUE(pGame->IsGameOver());
  pGame->SetElapsedTime(0.0f);
  EXPECT_TRUE(pGame->IsGameOver()) << "latched";
}

// The row's light runs from a quarter to three quarters of the way from
// dawn's look (fog from 0) to dusk's (fog from 100) over the time limit.
TEST_F(AChasingChicksStateTest, TheLightFollowsTheClockAndRemovalGivesBackTheTimeOfDayAndTheNearPlane)
{
  fixtures::ChasingChicksData oData = TwoRows();
  oData.aRows[0].fStartLighting = 0.25f;
  oData.aRows[0].fEndLighting = 0.75f;
  WriteChicksData(fixtures::WriteChasingChicksData(oData));
  std::vector<fixtures::GameTimeLookDesc> aRow(5);
  aRow[3].fFogStart = 0.0f;
  aRow[4].fFogStart = 100.0f;
  const std::vector<uint8_t> aLooks = fixtures::WriteGameTimeFX({aRow}, {});
  testsupport::TTempFolder::WriteFile("chicks_looks.kvz", std::string(aLooks.begin(), aLooks.end()));
  AGameTimeFXManager oLooks;
  ASSERT_TRUE(oLooks.Load("chicks_looks.kvz"));
  ARenderer oRenderer;
  oRenderer.SetNear(0.5f);
  AChasingChicksMiniGame* pGame = Insert();
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), AChasingChicksMiniGame::NEAR_PLANE);
  ASSERT_TRUE(oLooks.HasOverrideFX());
  EXPECT_FLOAT_EQ(oLooks.GetOverrideFX().fFogStart, 25.0f);
  pGame->SetElapsedTime(15.0f);
  pGame->UpdateGame(0.0f);
  EXPECT_FLOAT_EQ(oLooks.GetOverrideFX().fFogStart, 50.0f) << "half the time limit";
  Remove();
  EXPECT_FALSE(oLooks.HasOverrideFX());
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 0.5f);
}

TEST_F(AChasingChicksStateTest, TheResultsListKindsOneTwoThreeZeroAndTheHighScoreGoesToTwentyFiveToTwentySeven)
{
  WriteChicksData(fixtures::WriteChasingChicksData(TwoRows()));
  const struct
  {
    int iLevel;
    int iTable;
  } aCases[] = {{0, 25}, {1, 26}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iLevel);
    Games()->SetLevelIndex(rCase.iLevel);
    AChasingChicksMiniGame* pGame = Insert();
    // Chicks per kind 0..3: 1, 2, 0, 3.
    const int aiCounts[4] = {1, 2, 0, 3};
    for (int k = 0; k < 4; k++) pGame->aPlayers[0].aiKindCount[k] = aiCounts[k];
    pGame->aPlayers[0].iScore = 5 + 20 + 120;
    pGame->aPlayers[1].iScore = 145;
    pGame->SetElapsedTime(100.0f);
    ASSERT_TRUE(pGame->IsGameOver());
    AHighScoreManager::ms_iLastRecord = -1;
    const AMiniGameState::S1* pResults = pGame->GetResults();
    const AMiniGameState::S1::Player& rRow = pResults->GetPlayer(0);
    ASSERT_EQ(rRow.GetNumLines(), 4);
    // Kinds 1, 2, 3, 0: 2 x 10, 0 x 20, 3 x 40, 1 x 5.
    const int aiValues[4] = {20, 0, 120, 5};
    for (int i = 0; i < 4; i++) EXPECT_EQ(rRow.m_aLines[i].m_iValue, aiValues[i]) << i;
    EXPECT_EQ(rRow.m_iTotal, 145);
    EXPECT_EQ(pResults->m_iWinner, 0) << "a tie goes to the lower index";
    EXPECT_TRUE(pResults->IsWon());
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, rCase.iTable);
    Remove();
  }
}

TEST_F(AChasingChicksStateTest, AHumanAtZeroNeverWinsAndBeforeTheEndScoresNothing)
{
  WriteChicksData(fixtures::WriteChasingChicksData(TwoRows()));
  AChasingChicksMiniGame* pGame = Insert();
  pGame->aPlayers[0].iScore = 30;
  EXPECT_EQ(pGame->GetResults()->GetPlayer(0).m_iScore, 0) << "not over yet";
  EXPECT_EQ(pGame->GetResults()->m_iWinner, -1);
  pGame->SetElapsedTime(100.0f);
  ASSERT_TRUE(pGame->IsGameOver());
  pGame->aPlayers[0].iScore = 0;
  pGame->aPlayers[1].iScore = 0;
  EXPECT_EQ(pGame->GetResults()->m_iWinner, -1);
  pGame->aPlayers[1].iScore = 10;
  EXPECT_EQ(pGame->GetResults()->m_iWinner, 1);
  EXPECT_FALSE(pGame->GetResults()->IsWon());
  Remove();
}

// Five scoring areas: two plain spots, "Goal1" twice and "Goal3"; the pen's
// goal "Goal0" in the first. Kind 1 wants three in play but has two areas;
// the icons are the kinds' counts summed, at most one per area.
TEST_F(AChasingChicksStateTest, TheSpotsOfEachKindComeIntoPlayAndTheRemovalEmptiesEveryList)
{
  fixtures::ChasingChicksData oData = TwoRows();
  oData.aRows[0].aKinds = {{{1.0f, 5, 1}, {1.5f, 10, 3}, {2.0f, 20, 1}, {2.5f, 40, 1}}};
  WriteChicksData(fixtures::WriteChasingChicksData(oData));
  fixtures::Network oScoring;
  const char* aszNames[5] = {"Throw", "Goal1", "Goal1", "Goal3", "Throw"};
  for (int i = 0; i < 5; i++)
  {
    const float x = 4.0f * float(i);
    oScoring.oAreas.push_back(fixtures::PolygonArea({{x, 0}, {x, 4}, {x + 4, 4}, {x + 4, 0}}, aszNames[i]));
  }
  oScoring.oGoals.push_back(fixtures::NetworkGoal::At(2.0f, 2.0f, 0, "Goal0"));
  testsupport::TTempFolder::MakeFolder("Data/Networks");
  fixtures::WriteNetworkFile("Data/Networks/chasingchicks_scoring.kvz", oScoring);
  AInteriorNetworkManager oNetworks;

  AChasingChicksMiniGame* pGame = Insert();
  ASSERT_EQ(pGame->GetHotSpotCount(), 5);
  EXPECT_EQ(pGame->aHotSpotsInPlay[0].Size(), 1);
  EXPECT_EQ(pGame->aHotSpotPool[0].Size(), 1);
  EXPECT_EQ(pGame->aHotSpotsInPlay[1].Size(), 2) << "all of the kind's spots";
  EXPECT_TRUE(pGame->aHotSpotPool[1].IsEmpty());
  EXPECT_EQ(pGame->aHotSpotsInPlay[2].Size(), 0) << "no area of kind 2";
  EXPECT_EQ(pGame->aHotSpotsInPlay[3].Size(), 1);
  EXPECT_EQ(pGame->GetHotSpotIconCount(), 5) << "1 + 3 + 1 + 1, at most one per area";
  EXPECT_FLOAT_EQ(pGame->GetHotSpots()[3].GetSize(), 2.5f);
  EXPECT_FLOAT_EQ(pGame->vPenCentre.x, 2.0f);
  EXPECT_FLOAT_EQ(pGame->vPenCentre.y, -1.0f) << "the pen's goal raised by 1";

  // Out of play, a spot flashes back into its pool.
  AHotSpotMarker* pSpot = &*pGame->aHotSpotsInPlay[3].Front();
  ASSERT_TRUE(pSpot->SetInPool(TTRUE));
  EXPECT_EQ(pSpot->GetRingMode(), AHotSpotMarker::RING_FLASHING);

  Remove();
  EXPECT_EQ(m_oAsserts.Count(), 0) << "no list destroyed while holding markers" << m_oAsserts.Describe();
}

// A spot that flashes out of play goes on flashing only while the load
// screen is down: behind it nothing of the spots is drawn.
TEST_F(AChasingChicksStateTest, BehindTheLoadScreenTheSpotsAreNotDrawn)
{
  WriteChicksData(fixtures::WriteChasingChicksData(TwoRows()));
  fixtures::Network oScoring;
  oScoring.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 4}, {4, 4}, {4, 0}}, "Throw"));
  oScoring.oGoals.push_back(fixtures::NetworkGoal::At(2.0f, 2.0f, 0, "Goal0"));
  testsupport::TTempFolder::MakeFolder("Data/Networks");
  fixtures::WriteNetworkFile("Data/Networks/chasingchicks_scoring.kvz", oScoring);
  AInteriorNetworkManager oNetworks;
  AChasingChicksMiniGame* pGame = Insert();
  ASSERT_EQ(pGame->aHotSpotsInPlay[0].Size(), 1);
  AHotSpotMarker* pSpot = &*pGame->aHotSpotsInPlay[0].Front();
  ASSERT_TRUE(pSpot->SetInPool(TTRUE));
  const float fFlash = pSpot->GetFlash();
  {
    ChicksLoadScreen oScreen;
    pGame->OnRender(0.25f);
    pGame->OnPostRender(0.25f);
    EXPECT_EQ(pSpot->GetFlash(), fFlash);
    oScreen.m_bShown = false;
    pGame->OnPostRender(0.25f);
    EXPECT_NE(pSpot->GetFlash(), fFlash);
  }
  Remove();
}
