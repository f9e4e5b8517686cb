// The bike race's state: its tracks by level, the last one a lap, the
// command that never leaves the race, the rivals the camera reads, and
// the result three seconds after the finish; without an instruction screen
// the race starts itself; its HUD (the player's panel with his portrait,
// the mini-map) up and down again; the lap counter's text; the demo
// stadium's rivals' line beside the player's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoWorld.h"
#include "File/TKVZ.h"
#include "Fixtures/JWFWriter.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "HUD/AHudManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Terrain/ATerrainLocatorList.h"
#include "support/TFakeLocale.h"
#include "support/TRecordingStateStack.h"

using namespace Vorlen;

TEST(ABikeRaceMicroGame, LevelsPickTracksAndTheLastIsOneLap)
{
  const struct
  {
    int m_iLevel;
    const char* m_szTrack;
    int m_iLaps;
    bool m_bBarriers, m_bCharity;
  } aCases[] = {{0, "race1", 2, false, false}, {3, "race4", 2, false, true}, {4, "race5", 2, true, false},
                {5, "race6", 1, true, false},  {6, "race1", 2, false, false}, {-1, "race1", 2, false, false}};
  for (const auto& rCase : aCases)
  {
    const ABikeRaceMicroGame::TrackInfo& rTrack = ABikeRaceMicroGame::ms_aTracks[ABikeRaceMicroGame::GetTrackIndex(rCase.m_iLevel)];
    EXPECT_STREQ(rTrack.m_szName, rCase.m_szTrack) << rCase.m_iLevel;
    EXPECT_EQ(rTrack.m_iLaps, rCase.m_iLaps) << rCase.m_iLevel;
    EXPECT_EQ(rTrack.m_iRivals, 3);
    EXPECT_EQ(ABikeRaceMicroGame::HasOverpassBarriers(rCase.m_iLevel), rCase.m_bBarriers) << rCase.m_iLevel;
    EXPECT_EQ(ABikeRaceMicroGame::HasCharityActors(rCase.m_iLevel), rCase.m_bCharity) << rCase.m_iLevel;
  }
  EXPECT_STREQ(ABikeRaceMicroGame::ms_aTracks[5].m_szNetwork, "bikerace6");
}

TEST(ABikeRaceMicroGame, LeaveNeverLeavesAndNoRivalsBeforeTheRace)
{
  ABikeRaceMicroGame oRace;
  TBOOL bStop = TFALSE;
  EXPECT_TRUE(oRace.ProcessCommand(AInputCommand_Leave, nullptr, bStop)) << "consumed";
  EXPECT_FALSE(oRace.ProcessCommand(AInputCommand_Restart, nullptr, bStop)) << "others go on to the framework";
  EXPECT_EQ(oRace.GetNumRivals(), 0);
  EXPECT_EQ(oRace.GetRivalUnit(0), nullptr);
  EXPECT_FALSE(oRace.IsGameOver());
}

TEST(ABikeRaceMicroGame, TheResultComesThreeSecondsAfterTheFinishAndALateFinishLoses)
{
  testsupport::TRecordingStateStack oStates;
  ABikeRaceMicroGame oRace;
  ABikeRaceGame& rGame = oRace.GetGame();
  rGame.m_bGameOver = TTRUE;
  rGame.m_bPlayerWon = TFALSE;
  rGame.m_fGameOverTimer = 0.0f;
  for (int i = 0; i < 6; i++) oRace.UpdateGameOver(0.5f);
  EXPECT_TRUE(oStates.m_aPushed.empty()) << "3.0 s is not yet past";
  oRace.UpdateGameOver(0.5f);
  ASSERT_EQ(oStates.m_aPushed.size(), 1u);
  EXPECT_EQ(oRace.GetResultTable().m_iWinner, -1);
  EXPECT_FALSE(oRace.GetResultTable().m_bWon);
  oRace.UpdateGameOver(0.5f);
  EXPECT_EQ(oStates.m_aPushed.size(), 1u) << "once";
}

// The score goes to table 70 + level once a race, for levels 0 to 5 only.
TEST(ABikeRaceMicroGame, TheResultsWriteOneHighScoreInTableSeventyPlusTheLevel)
{
  AMiniGameManager oMiniGames;
  for (int iLevel : {0, 5, 6})
  {
    SCOPED_TRACE(iLevel);
    oMiniGames.SetLevelIndex(iLevel);
    ABikeRaceMicroGame oRace;
    oRace.GetGame().m_bPlayerWon = TTRUE;
    oRace.OnStartHudFinished();
    AHighScoreManager::ms_iLastRecord = -1;
    const AMiniGameState::S1* pResults = oRace.GetResults();
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, iLevel < 6 ? ABikeRaceMicroGame::HIGHSCORE_TABLE + iLevel : -1);
    EXPECT_EQ(pResults->m_iWinner, 0);
    EXPECT_TRUE(pResults->m_bWon);
    EXPECT_TRUE(pResults->GetPlayer(0).m_bPresent);
    EXPECT_EQ(pResults->GetPlayer(0).m_iScore, 1) << "the won flag";
    AHighScoreManager::ms_iLastRecord = -1;
    oRace.GetResults();
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, -1) << "once";
  }
}

namespace {

// A stack that holds the instruction screen, which starts the race itself.
class InstructionScreenStack : public testsupport::TRecordingStateStack
{
public:
  // The screen is not needed: a token stands for it.
  AGameState* FindState(AGameMode::Mode a_eMode) const override
  {
    return a_eMode == AGameMode::MODE_INSTRUCTIONS ? reinterpret_cast<AGameState*>(const_cast<char*>(&m_cToken)) : nullptr;
  }

private:
  char m_cToken = 0;
};

}  // namespace

TEST(ABikeRaceMicroGame, WithoutAnInstructionScreenTheRaceStartsItself)
{
  {
    InstructionScreenStack oStates;
    ABikeRaceMicroGame oRace;
    oRace.UpdateAlways(0.1f);
    EXPECT_FALSE(oRace.IsStarted()) << "the screen's answer starts it";
  }
  testsupport::TRecordingStateStack oStates;
  ABikeRaceMicroGame oRace;
  oRace.UpdateAlways(0.1f);
  EXPECT_TRUE(oRace.IsStarted());
}

namespace {

class BikeRaceHudProbe : public ABikeRaceMicroGame
{
public:
  using ABikeRaceMicroGame::SetUpHud;
  using ABikeRaceMicroGame::TearDownHud;
  using ABikeRaceMicroGame::UpdateHUD;
  ASimPlayerMainHudElement& MainHud() { return m_oMainHud; }
  Vorlen::T2GUIRectangle& Portrait() { return m_oPortrait; }
  AGUI2TextBox& LapText() { return m_oLapText; }
};

}  // namespace

TEST(ABikeRaceMicroGame, TheHudShowsThePlayersPanelPortraitPlaceAndMiniMapUntilRemoval)
{
  AHudManager oHud;
  BikeRaceHudProbe oRace;
  oRace.SetUpHud();
  EXPECT_EQ(oHud.FindElement(&TGetClass(ASimPlayerMainHudElement)), &oRace.MainHud());
  EXPECT_EQ(oRace.MainHud().GetDisplayMask(), 0x1012u);
  EXPECT_EQ(oRace.Portrait().GetParent(), &oRace.MainHud().GetPanel()) << "the portrait hangs in the panel's board";
  EXPECT_NE(oHud.FindElement(&TGetClass(ARacePlacingHudElement)), nullptr);
  EXPECT_NE(oHud.FindElement(&TGetClass(ASimMiniMap)), nullptr);
  oRace.TearDownHud();
  for (const Vorlen::TClass* pClass : {&TGetClass(ASimPlayerMainHudElement), &TGetClass(ARacePlacingHudElement), &TGetClass(ASimMiniMap)})
    EXPECT_EQ(oHud.FindElement(pClass), nullptr) << pClass->GetName();
  EXPECT_EQ(oRace.Portrait().GetParent(), nullptr);
}

// The counter's text fills the locale text's tags and lives in the race: the
// text box keeps the pointer it is given.
TEST(ABikeRaceMicroGame, TheLapCounterFillsItsTagsIntoATextTheRaceKeeps)
{
  std::vector<std::u16string> aTexts(ABikeRaceMicroGame::LOCALE_LAP + 1);
  aTexts[ABikeRaceMicroGame::LOCALE_LAP] = u"Lap %1/%2";
  testsupport::TFakeLocale oLocale(aTexts);
  AHudManager oHud;
  BikeRaceHudProbe oRace;
  oRace.GetGame().m_iLaps = 3;
  oRace.SetUpHud();
  EXPECT_EQ(std::u16string(oRace.LapText().GetText()), u"Lap 1/3");
  oRace.GetGame().m_aBikers[0].m_iLaps = 1;
  oRace.UpdateHUD(0.1f);
  const char* pText = reinterpret_cast<const char*>(oRace.LapText().GetText());
  EXPECT_TRUE(pText >= reinterpret_cast<const char*>(&oRace) && pText < reinterpret_cast<const char*>(&oRace + 1)) << "a text of the race's own";
  EXPECT_EQ(std::u16string(oRace.LapText().GetText()), u"Lap 2/3");
  oRace.TearDownHud();
}

// A network without "wp_000" (the demo's start networks hold only the start
// goals) gives no track from its goals: a missing goal is missing, not goal
// 0 taken 255 times.
class ABikeRaceNetworkTest : public navtest::NavTest
{
};

TEST_F(ABikeRaceNetworkTest, ANetworkWithoutTheFirstWaypointGivesNoTrack)
{
  fixtures::Network oNetwork = navtest::Row(1);
  oNetwork.oGoals = {fixtures::NetworkGoal::At(2, 2, 0, "player0start")};
  oNetwork.oGoals[0].fFloorY = 0.0f;
  AInteriorNetwork* pNetwork = Load("bikerace1", oNetwork);
  TVector4 vPoint;
  ASSERT_TRUE(ABikeRaceMicroGame::FindNetworkGoal(pNetwork, "player0start", vPoint));
  EXPECT_FLOAT_EQ(vPoint.x, 2.0f);
  EXPECT_FALSE(ABikeRaceMicroGame::FindNetworkGoal(pNetwork, "wp_000", vPoint));
  EXPECT_FALSE(ABikeRaceMicroGame::FindNetworkGoal(nullptr, "player0start", vPoint));
  ABikeRaceTrack oTrack;
  ABikeRaceRules::LoadWaypoints(oTrack, nullptr, nullptr, &ABikeRaceMicroGame::FindNetworkGoal, pNetwork);
  EXPECT_EQ(oTrack.m_iCount, 0);
}

// The demo's stadium as the race reads it, its track from the skeleton and
// its starts from the network: the rivals' line round the whole track
// passes the player's start more than a bike's width and a half away, so
// that rivals finishing their lap ride past a player still standing there.
TEST_F(ABikeRaceNetworkTest, TheDemoRivalsLinePassesBesideThePlayersStart)
{
  demoworld::DataSet oData;
  demoworld::WriteBikeRaceFiles(oData);
  WriteBytes("bikerace6", oData.Get("Data/Networks/bikerace6.kvz"));
  fixtures::WriteBytes("race6_skel.kvz", oData.Get("Data/Terrain/race6/race6_skel.kvz"));
  TKVZ* pFile = new TKVZ;
  ASSERT_EQ(pFile->Load("race6_skel.kvz", 0), TKVZ::LOAD_OK);
  ATerrainLocatorList oLocators;
  oLocators.Create(pFile);
  ABikeRaceTrack oTrack;
  ABikeRaceMicroGame::ReadTrack(oTrack, &oLocators, nullptr);
  ASSERT_GT(oTrack.m_iCount, 2);
  TVector4 vStart;
  ASSERT_TRUE(ABikeRaceMicroGame::FindNetworkGoal(LoadFile("bikerace6"), "player0start", vStart));
  vStart.y = 0.0f;
  float fNearest = 1e9f;
  for (int i = 0; i < oTrack.m_iCount; i++)
  {
    TFLOAT fT = 0.0f;
    fNearest = std::min(fNearest, TMath::PointSegmentDistanceSq(vStart, oTrack.m_avWaypoints[i], oTrack.m_avWaypoints[i + 1], fT));
  }
  EXPECT_GT(std::sqrt(fNearest), 1.5f);
}
