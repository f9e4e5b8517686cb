// The pool state in the screens' world: the barn table's variant (its
// level, its pockets, no props), the sides of one human against the
// computer, a frame decided to the result screen with its score entries,
// and a new frame racked when the screen closes; the messages' names; the
// play facts follow the sides' pots; the table's camera, near plane and look
// go with the game; the computer's errors follow the game's seed.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <string>

#include "ARandom.h"
#include "Cameras/ACameraManager.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "FX/AGameTimeFXManager.h"
#include "Game/MiniGame/PlayFactsSupport.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "MiniGame/Pool/APastRelPoolMiniGameState.h"
#include "Render/ARenderer.h"
#include "support/TLogRecord.h"

using namespace Vorlen;

namespace {

class APastRelPoolStateTest : public partyscreens::PartyScreenTest
{
protected:
  APastRelPoolStateTest()
  {
    ReplaceGames({{"APastRelPoolMiniGameState", "APastRelPoolMiniGameState", 0, 6, 1, 4}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  APastRelPoolMiniGameState* Insert(int a_iVariant)
  {
    // The manager's level is the variant; the game mode's record, which
    // the front end and the quests set, is not read.
    Games()->SetLevelIndex(a_iVariant);
    AMiniGameManager::SetVariant(a_iVariant == 5 ? 0 : 5);
    APastRelPoolMiniGameState* pGame = new APastRelPoolMiniGameState;
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }
  static bool HasResults(APastRelPoolMiniGameState* a_pGame) { return a_pGame->FindChildState(&TGetClass(AAnticGameOverState)) != nullptr; }

  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(APastRelPoolStateTest, BarnTableAgainstTheComputer)
{
  APastRelPoolMiniGameState* pGame = Insert(5);
  EXPECT_EQ(pGame->GetVariant(), 5);
  EXPECT_EQ(pGame->GetOpponentLevel(), 4);
  EXPECT_FLOAT_EQ(pGame->GetPocketRadius(), 0.07f);
  EXPECT_FALSE(pGame->AreBoatPropsStarted());
  const APoolGame& rGame = pGame->GetGame();
  EXPECT_EQ(rGame.m_aTeams[0].GetShooter(), 0);
  EXPECT_EQ(rGame.m_aTeams[1].GetShooter(), APoolTeam::COMPUTER_SLOT);
  EXPECT_EQ(rGame.m_iCurrentTeam, 0);
  EXPECT_TRUE(pGame->GetTimeLeftHud().IsHidden()) << "no clock over the player's portrait";
  m_oWorld.m_pStates->PopState(pGame);
}

TEST_F(APastRelPoolStateTest, ADecidedFrameShowsItsResultsThenRacksAgain)
{
  APastRelPoolMiniGameState* pGame = Insert(1);
  EXPECT_EQ(pGame->GetOpponentLevel(), 1);
  EXPECT_FLOAT_EQ(pGame->GetPocketRadius(), 0.15f);
  APoolGame& rGame = pGame->GetGame();
  ASSERT_GE(PartyFramesUntil([&] { return pGame->IsStartFinished(); }, 900), 0);
  // Team 0 pots 5, team 1 pots 7 and the black: the frame is lost.
  rGame.m_aTeams[0].m_iPotted = 5;
  rGame.m_aTeams[0].m_iShots = 9;
  rGame.m_aTeams[1].m_iPotted = 8;
  rGame.m_iWinner = 1;
  rGame.m_iPhase = POOL_PHASE_ANNOUNCE_WINNER;
  ASSERT_GE(PartyFramesUntil([&] { return HasResults(pGame); }, 600), 0);
  EXPECT_TRUE(m_oLog.Saw("[minigame] result: "));
  const AMiniGameResult::Player& rRow = pGame->GetResultTable().GetPlayer(0);
  ASSERT_EQ(rRow.GetNumLines(), 2);
  EXPECT_EQ(rRow.m_aLines[0].m_iValue, 0);
  EXPECT_EQ(rRow.m_aLines[1].m_iValue, 55);
  EXPECT_EQ(rGame.m_iPhase, POOL_PHASE_RESULTS_SHOWN);
  // The screens leave: a new frame, team 0 to break with ball in hand.
  AGameState* pResults = pGame->FindChildState(&TGetClass(AAnticGameOverState));
  pResults->Remove();
  ASSERT_GE(PartyFramesUntil([&] { return !HasResults(pGame); }, 60), 0);
  PartyFrame();
  EXPECT_EQ(rGame.m_iWinner, APoolGame::NO_WINNER);
  EXPECT_EQ(rGame.m_iCurrentTeam, 0);
  EXPECT_EQ(rGame.m_aTeams[0].m_iPotted, 0);
  EXPECT_TRUE(rGame.m_iPhase == POOL_PHASE_START || rGame.m_iPhase == POOL_PHASE_BALL_IN_HAND || rGame.m_iPhase == POOL_PHASE_BALL_IN_HAND_SETUP)
      << rGame.m_iPhase;
  m_oWorld.m_pStates->PopState(pGame);
}

// The messages fill the locale texts' tags with the side's name: the main
// profile's for the player's lines, the opponent's for his win; a text is no
// format.
TEST_F(APastRelPoolStateTest, TheMessagesFillTheTextsTagsWithTheSidesName)
{
  m_oLocale.SetString(APoolRules::TEXT_TWO_VISITS_0, u"Two visits for %1 (100%s)");
  m_oLocale.SetString(APastRelPoolMiniGameState::TEXT_WINNER_1, u"%1 wins the frame");
  m_oProfiles.GetMainProfile()->SetName(u"Rue");
  APastRelPoolMiniGameState* pGame = Insert(1);
  APoolGame& rGame = pGame->GetGame();
  ASSERT_GE(PartyFramesUntil([&] { return pGame->IsStartFinished(); }, 900), 0);
  pGame->ShowLine(APoolWorld::LINE_THIRD, APoolRules::TEXT_TWO_VISITS_0);
  EXPECT_EQ(std::u16string(pGame->GetHud().GetTurnLine().GetText()), u"Two visits for Rue (100%s)");
  rGame.m_iWinner = 1;
  rGame.m_iPhase = POOL_PHASE_ANNOUNCE_WINNER;
  ASSERT_GE(PartyFramesUntil([&] { return rGame.m_iPhase != POOL_PHASE_ANNOUNCE_WINNER; }, 60), 0);
  EXPECT_EQ(std::u16string(pGame->GetHud().GetTopLine().GetText()), std::u16string(m_oLocale.FindString(APastRelPoolMiniGameState::TEXT_OPPONENT)) + u" wins the frame");
  m_oWorld.m_pStates->PopState(pGame);
}

// After the other side's foul the computer plans, charges and strikes its
// shot and the table comes to rest for the rules; this world has no cue
// unit, without which the strike once never came.
TEST_F(APastRelPoolStateTest, TheComputerPlaysItsVisitAfterAFoul)
{
  APastRelPoolMiniGameState* pGame = Insert(5);
  APoolGame& rGame = pGame->GetGame();
  ASSERT_GE(PartyFramesUntil([&] { return pGame->IsStartFinished(); }, 900), 0);
  APoolRules::PassTurnAfterFoul(rGame, *pGame);
  ASSERT_TRUE(rGame.IsComputerShooting());
  rGame.m_iPhase = POOL_PHASE_TURN_START;
  EXPECT_GE(PartyFramesUntil([&] { return rGame.m_iPhase == POOL_PHASE_RESOLVE || rGame.m_iPhase == POOL_PHASE_MESSAGE_PAUSE; }, 900), 0)
      << rGame.m_iPhase;
  EXPECT_EQ(rGame.m_aTeams[1].m_iShots, 1);
  m_oWorld.m_pStates->PopState(pGame);
}

// The computer's aim errors draw from the game's seed (the clock in play,
// the run's seed in tests), not from a fixed one of their own.
TEST_F(APastRelPoolStateTest, TheComputersErrorsFollowTheGamesSeed)
{
  ARandom oRandom;
  for (const TUINT32 uiSeed : {1u, 20u})
  {
    SCOPED_TRACE(uiSeed);
    oRandom.m_oRandom.SetSeed(uiSeed);
    APastRelPoolMiniGameState* pGame = Insert(1);
    EXPECT_TRUE(pGame->GetComputer().IsRandomSeeded());
    EXPECT_EQ(pGame->GetComputer().GetRandomSeed(), uiSeed);
    m_oWorld.m_pStates->PopState(pGame);
  }
}

TEST_F(APastRelPoolStateTest, AQuitConfirmedInTheStartMenuLeavesTheGame)
{
  APastRelPoolMiniGameState* pGame = Insert(5);
  m_oWorld.m_pStates->AddFlags(0x500);
  Games()->SetQuitRequested(TTRUE);
  Games()->OnUpdate(1.0f / 30.0f);
  EXPECT_FALSE(Games()->IsQuitRequested());
  const TUINT16 uiFlags = m_oWorld.m_pStates->GetFlags();
  EXPECT_TRUE(uiFlags & AGameStateController::FLAGS_FADE_OUT) << "the fade before the loader leaves";
  EXPECT_TRUE(uiFlags & AGameStateController::FLAGS_IGNORE_INPUT);
  m_oWorld.m_pStates->PopState(pGame);
}

// The facts follow the pots: each side's score by the difference, the
// player's balls potted and shots.
TEST_F(APastRelPoolStateTest, PlayFactsFollowTheSidesPots)
{
  struct Case
  {
    TINT32 iPotted0, iShots0, iPotted1;
    const char* szFacts;
  };
  const Case aCases[] = {
      {0, 0, 0, "score 0, score1 0, balls_potted 0, shots 0"},
      {2, 1, 0, "score 200, score1 0, balls_potted 2, shots 1"},
      {3, 6, 5, "score 0, score1 200, balls_potted 3, shots 6"},
  };
  APastRelPoolMiniGameState* pGame = Insert(5);
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szFacts);
    APoolGame& rGame = pGame->GetGame();
    rGame.m_aTeams[0].m_iPotted = rCase.iPotted0;
    rGame.m_aTeams[0].m_iShots = rCase.iShots0;
    rGame.m_aTeams[1].m_iPotted = rCase.iPotted1;
    EXPECT_EQ(minigametest::PlayFactsText(*pGame), rCase.szFacts);
  }
  m_oWorld.m_pStates->PopState(pGame);
}

// The table's camera follows the cue while the game plays and lets go when
// it goes; the near plane and the hall's look are what they were.
TEST_F(APastRelPoolStateTest, ItsCameraNearPlaneAndLookGoWithIt)
{
  AGameTimeFXManager oLooks;
  fixtures::WriteBytes("pool_looks.kvz", fixtures::WriteGameTimeFX({std::vector<fixtures::GameTimeLookDesc>(5)}, {{"Pool", fixtures::GameTimeLookDesc{}}}));
  ASSERT_TRUE(oLooks.Load("pool_looks.kvz"));
  ARenderer oRenderer;
  oRenderer.SetNear(1.0f);
  ACameraManager oCameras;
  APastRelPoolMiniGameState* pGame = Insert(5);
  PartyFrame();
  EXPECT_EQ(oCameras.GetCurrentCameraHelper(), oCameras.GetCameraHelper(TUINT32(APastRelPoolMiniGameState::CAMERA_HELPER)));
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 0.1f);
  EXPECT_TRUE(oLooks.HasOverrideFX());
  m_oWorld.m_pStates->PopState(pGame);
  PartyFrame();
  EXPECT_EQ(oCameras.GetCurrentCameraHelper(), nullptr);
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 1.0f);
  EXPECT_FALSE(oLooks.HasOverrideFX());
}
