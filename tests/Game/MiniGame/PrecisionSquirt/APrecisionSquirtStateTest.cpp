// Precision squirt's flow in the screens' world (no course units): a round
// cleared with seconds left, its message and the intermission before the
// next, the time running out into the results with their one high score and
// the new game behind them, the commands while the clock stands, variant 6 without rows
// or chart, the milk power-ups back at each round, what the removal gives
// back, and the game without its tuning file leaving as it is made.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <string>

#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Party/AAnticHighScoreState.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "GameInterface/Party/AAnticTrophyState.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirt.h"
#include "Render/ARenderer.h"
#include "support/TLogRecord.h"
#include "support/TSceneStateStack.h"

using namespace Vorlen;

namespace {

constexpr float kRoundTime = 20.0f;
constexpr int kRoundTargets = 5;

// Three rounds of 20 s and five targets each.
class TPrecision : public APrecisionSquirt
{
protected:
  Vorlen::TBOOL LoadData() override
  {
    for (APrecisionSquirtData::Round& rRound : GetData().m_aRounds) rRound = {kRoundTime, kRoundTargets};
    return TTRUE;
  }
};

class APrecisionSquirtStateTest : public partyscreens::PartyScreenTest
{
protected:
  APrecisionSquirtStateTest()
  {
    ReplaceGames({{"APrecisionSquirt", "APrecisionSquirt", 0, 1, 1, 1}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(0);
  }
  // The farm's terrain the game loads stays with the main game: a test
  // takes it down so the next test's world has none.
  ~APrecisionSquirtStateTest() override { AGameLoader::DestroyLevel(); }
  TPrecision* Insert()
  {
    TPrecision* pGame = new TPrecision;
    m_oWorld.m_pStates->PushState(pGame);
    EXPECT_GE(FramesUntil([pGame] { return pGame->GetStartHud().IsFinished() && pGame->GetGame().m_ePhase == APrecisionSquirtGame::PHASE_PLAYING; }, 600), 0);
    return pGame;
  }
  static bool HasResults(APrecisionSquirt* a_pGame) { return a_pGame->HasResultChild(); }
  // Shown with every element above it.
  static bool IsDrawn(const T2GUIElement& a_rElement)
  {
    for (const T2GUIElement* pElement = &a_rElement; pElement; pElement = pElement->GetParent())
      if (!pElement->IsVisible()) return false;
    return true;
  }
  TBOOL Command(APrecisionSquirt* a_pGame, AInputCommand a_eCommand)
  {
    const TInputInterface::InputEvent oPress(Keyboard(), 0, TInputInterface::EVENT_TYPE_DOWN);
    TBOOL bStop = TFALSE;
    return a_pGame->ProcessCommand(a_eCommand, &oPress, bStop);
  }

  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(APrecisionSquirtStateTest, AClearedRoundAddsItsWholeSecondsAndTheNextStartsFiveSecondsLaterFromZero)
{
  m_oLocale.SetString(APrecisionSquirt::TEXT_ROUND_CLEARED, u"Round %1 cleared!");
  m_oLocale.SetString(APrecisionSquirt::TEXT_ROUND, u"Round %1");
  TPrecision* pGame = Insert();
  APrecisionSquirtGame& rGame = pGame->GetGame();
  ASSERT_EQ(rGame.m_iRoundCount, 3);
  EXPECT_EQ(rGame.m_iTargetsRemaining, kRoundTargets);
  EXPECT_FLOAT_EQ(pGame->GetTimeLimit(), kRoundTime);
  // A milk bottle taken far from the player: the next round puts it back.
  AMilkBottle* pBottle = pGame->GetPowerUps().AddBottle(TVector4(500.0f, 0.0f, 500.0f, 1.0f), nullptr);
  ASSERT_NE(pBottle, nullptr);
  pBottle->SetCollected(TTRUE);
  // Every target hit with 12.7 s left.
  pGame->SetElapsedTime(kRoundTime - 12.7f);
  rGame.m_iTargetsRemaining = 0;
  rGame.m_iScore = 10;
  Frame();
  ASSERT_EQ(rGame.m_ePhase, APrecisionSquirtGame::PHASE_INTERMISSION);
  EXPECT_EQ(rGame.m_iTimeBonus, 12);
  EXPECT_EQ(rGame.m_iRound, 2);
  EXPECT_EQ(std::u16string(pGame->GetMessage()), u"Round 1 cleared!") << "the cleared round's number in the text's tag";
  EXPECT_EQ(std::u16string(pGame->GetFadingText().GetHeldText()), u"Round 1 cleared!");
  EXPECT_TRUE(IsDrawn(pGame->GetFadingText())) << "the message shows while the HUD layer is hidden";
  EXPECT_FALSE(IsDrawn(pGame->GetHudLayer()));
  const TFLOAT fHeld = pGame->GetElapsedTime();
  // The clock stands; commands of play are consumed.
  for (int i = 0; i < 30; i++) Frame();
  EXPECT_FLOAT_EQ(pGame->GetElapsedTime(), fHeld);
  EXPECT_TRUE(Command(pGame, AInputCommand_Shoot));
  EXPECT_FALSE(pGame->IsGameOver());
  // Five seconds on, round 2 runs from 0 with its own targets.
  ASSERT_GE(FramesUntil([&] { return rGame.m_ePhase == APrecisionSquirtGame::PHASE_PLAYING; }, 200), 0);
  EXPECT_EQ(rGame.m_iRound, 2);
  EXPECT_LT(pGame->GetElapsedTime(), 0.1f);
  EXPECT_EQ(rGame.m_iHitsBeforeRound, kRoundTargets);
  EXPECT_EQ(rGame.m_iTargetsRemaining, kRoundTargets);
  EXPECT_EQ(rGame.m_iScore, 10) << "the score runs on over the rounds";
  EXPECT_EQ(pGame->GetCelebrationCount(), 0);
  EXPECT_EQ(std::u16string(pGame->GetFadingText().GetHeldText()), u"Round 2") << "the new round announced";
  EXPECT_TRUE(IsDrawn(pGame->GetFadingText()));
  EXPECT_FALSE(pBottle->m_bCollected) << "every power-up back for the new round";
}

TEST_F(APrecisionSquirtStateTest, TimeUpEndsTheGameAndTheResultsComeSixSecondsLaterWithOneHighScore)
{
  TPrecision* pGame = Insert();
  APrecisionSquirtGame& rGame = pGame->GetGame();
  rGame.m_iTargetsRemaining = 2;
  rGame.m_iScore = 14;
  AHighScoreManager::ms_iLastRecord = -1;
  pGame->SetElapsedTime(kRoundTime);
  Frame();
  ASSERT_EQ(rGame.m_ePhase, APrecisionSquirtGame::PHASE_GAME_OVER);
  EXPECT_EQ(rGame.m_eOutcome, APrecisionSquirtGame::ROUND_TIME_UP);
  // The results are written at once (chart 12 for variant 0) and shown 6 s later.
  EXPECT_EQ(AHighScoreManager::ms_iLastRecord, 12);
  const AMiniGameResult::Player& rRow = pGame->GetResultTable().GetPlayer(0);
  ASSERT_EQ(rRow.GetNumLines(), 3);
  EXPECT_EQ(rRow.m_aLines[0].m_iValue, 3) << "targets hit";
  EXPECT_EQ(rRow.m_aLines[1].m_iValue, 11) << "the score less the hits";
  EXPECT_EQ(rRow.m_aLines[2].m_iValue, 0) << "no seconds left";
  EXPECT_EQ(rRow.m_iTotal, 14);
  EXPECT_FALSE(HasResults(pGame));
  ASSERT_GE(FramesUntil([&] { return HasResults(pGame); }, 400), 150);
  EXPECT_TRUE(m_oLog.Saw("[minigame] result: APrecisionSquirt winner -1 won 0 total 14"));

  // Closed: a new game from round 1, without a second high score.
  AHighScoreManager::ms_iLastRecord = -1;
  AAnticGameOverState* pResults = static_cast<AAnticGameOverState*>(pGame->FindChildState(&TGetClass(AAnticGameOverState)));
  const TInputInterface::InputEvent oPress(Keyboard(), 0, TInputInterface::EVENT_TYPE_DOWN);
  ASSERT_GE(PartyFramesUntil(
                [&] {
                  if (!HasResults(pGame)) return true;
                  TBOOL bStop = TTRUE;
                  // The score card, the chart with the new score, the trophy.
                  for (const TClass* pClass : {&TGetClass(AAnticScoreState), &TGetClass(AAnticHighScoreState), &TGetClass(AAnticTrophyState)})
                    if (AGameState* pCard = pResults->FindChildState(pClass)) pCard->ProcessCommand(AInputCommand_OK, &oPress, bStop);
                  return false;
                },
                300),
            0);
  ASSERT_GE(FramesUntil([&] { return rGame.m_ePhase == APrecisionSquirtGame::PHASE_PLAYING; }, 10), 0);
  EXPECT_EQ(rGame.m_iRound, 1);
  EXPECT_EQ(rGame.m_iScore, 0);
  EXPECT_EQ(rGame.m_iTargetsRemaining, kRoundTargets);
  EXPECT_LT(pGame->GetElapsedTime(), 0.1f);
  EXPECT_EQ(AHighScoreManager::ms_iLastRecord, -1);
}

TEST_F(APrecisionSquirtStateTest, TheLastRoundsSecondsAreAddedInTheResultsAndVariantSixHasNoRowsNorChart)
{
  struct Case
  {
    int iLevelIndex;
    int iLines;
    int iChart;
  };
  for (const Case& rCase : {Case{3, 3, 12}, Case{6, 0, -1}})
  {
    SCOPED_TRACE(rCase.iLevelIndex);
    Games()->SetLevelIndex(rCase.iLevelIndex);
    AHighScoreManager::ms_iLastRecord = -1;
    TPrecision* pGame = Insert();
    APrecisionSquirtGame& rGame = pGame->GetGame();
    ASSERT_EQ(rGame.m_iRoundCount, 1);
    pGame->SetElapsedTime(kRoundTime - 4.5f);
    rGame.m_iTargetsRemaining = 0;
    Frame();
    ASSERT_EQ(rGame.m_ePhase, APrecisionSquirtGame::PHASE_GAME_OVER);
    EXPECT_EQ(rGame.m_eOutcome, APrecisionSquirtGame::ROUND_CLEARED);
    const AMiniGameResult& rResults = pGame->GetResultTable();
    EXPECT_TRUE(rResults.m_bWon);
    EXPECT_EQ(rResults.GetPlayer(0).GetNumLines(), rCase.iLines);
    EXPECT_EQ(rGame.m_iTimeBonus, 4) << "the last round's seconds, once";
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, rCase.iChart);
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }
}

TEST_F(APrecisionSquirtStateTest, TheRemovalGivesTheStaminaWasteAndTheNearPlaneBack)
{
  ARenderer oRenderer;
  oRenderer.SetNear(0.7f);
  m_oProfiles.GetMainProfile()->SetStaminaWasteSpeed(0.3f);
  Insert();
  EXPECT_FLOAT_EQ(m_oProfiles.GetMainProfile()->GetStaminaWasteSpeed(), 0.0f);
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), APrecisionSquirt::NEAR_PLANE);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  EXPECT_FLOAT_EQ(m_oProfiles.GetMainProfile()->GetStaminaWasteSpeed(), APrecisionSquirt::STAMINA_WASTE);
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 0.7f);
}

// Without its tuning file there are no rounds to play: the game asks to
// leave as it is made (the loader then shows no instructions), rather than
// play three empty rounds into a win.
TEST_F(APrecisionSquirtStateTest, WithoutItsTuningFileTheGameLeavesAsItIsMade)
{
  class TWithoutFile : public APrecisionSquirt
  {
  protected:
    Vorlen::TBOOL LoadData() override { return GetData().Load(0, "no_precision.kvz"); }
  };
  testsupport::TSceneStateStack oStack;
  TWithoutFile* pGame = new TWithoutFile;
  m_oWorld.m_pStates->PushState(pGame);
  EXPECT_EQ(oStack.m_iLeaves, 1);
  EXPECT_EQ(pGame->GetData().GetRound(1).m_iTargets, 0);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}
