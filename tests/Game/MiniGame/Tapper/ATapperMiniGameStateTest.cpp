// The barn tapper's state in the screens' world: without its data file the
// game does not start; a lost turn of the one human ends in the party
// game-over screen with the result logged and one high score in the
// variant's table; a second tapper state is refused; extra lives fly in on
// the three flares in turn and the pop-up they reach closes after 2 s; the
// games' table names the tapper with its four variants and their texts.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "Fixtures/TapperDataWriter.h"
#include "GameInterface/AAnticGameOverState.h"
#include "GameInterface/AMiniGameInstructionState.h"
#include "GameInterface/ASSeqState.h"
#include "Helpers/AHighScoreManager.h"
#include "MiniGame/AMiniGame.h"
#include "MiniGame/Tapper/ATapperMiniGameState.h"
#include "Services/AStateStackService.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

class TTapper : public ATapperMiniGameState
{
public:
  explicit TTapper(bool a_bData) : m_bData(a_bData) {}

protected:
  TBOOL LoadData() override
  {
    if (!m_bData) return GetData().Load("no_tapper.kvz");
    const std::vector<uint8_t> oBytes = fixtures::WriteTapperData(fixtures::DemoTapperData());
    testsupport::TTempFolder::WriteFile("tapper.kvz", std::string(oBytes.begin(), oBytes.end()));
    return GetData().Load("tapper.kvz");
  }

private:
  bool m_bData;
};

class ATapperStateTest : public partyscreens::PartyScreenTest
{
protected:
  ATapperStateTest()
  {
    ReplaceGames({{"ATapperMiniGameState", "ATapperMiniGameState", 0, 1, 1, 4}});
    Games()->SetCurrentMiniGameID(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
    // The game's state stack answers for the service, as in the game: the
    // game-over screen is pushed on it.
    m_pServiceBefore = &AStateStackService::Get();
    AStateStackService::Set(m_oWorld.m_pStates);
  }
  ~ATapperStateTest() override { AStateStackService::Set(m_pServiceBefore); }
  TTapper* Insert(bool a_bData)
  {
    TTapper* pGame = new TTapper(a_bData);
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }

  // Frames until the countdown has ended; the intro sequence (no file
  // here) is taken off the stack as its end would.
  int PlayToCountdownEnd(TTapper* a_pGame)
  {
    return FramesUntil(
        [&] {
          if (Current()->IsA(&TGetClass(ASSeqState))) m_oWorld.m_pStates->PopCurrentGameState();
          return a_pGame->GetStartHud().IsFinished();
        },
        600);
  }

  testsupport::TLogRecord m_oLog;
  AStateStackService* m_pServiceBefore = nullptr;
};

}  // namespace

TEST_F(ATapperStateTest, WithoutItsDataTheGameDoesNotStart)
{
  TTapper* pGame = Insert(false);
  for (int i = 0; i < 200; i++) Frame();
  EXPECT_FALSE(pGame->IsDataLoaded());
  EXPECT_TRUE(m_oLog.Saw("the game does not start"));
  EXPECT_FALSE(pGame->HasLevelStarted());
  EXPECT_EQ(pGame->FindChildState(&TGetClass(AAnticGameOverState)), nullptr);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST_F(ATapperStateTest, ALostTurnOfTheOneHumanEndsInTheGameOverScreenWithOneHighScore)
{
  for (int iVariant : {0, 2})
  {
    SCOPED_TRACE(iVariant);
    Games()->SetLevelIndex(iVariant);
    AHighScoreManager::ms_iLastRecord = -1;
    TTapper* pGame = Insert(true);
    ASSERT_GE(PlayToCountdownEnd(pGame), 0);
    ATapperGame& rGame = pGame->GetGame();
    EXPECT_EQ(rGame.m_iVariant, iVariant);
    EXPECT_EQ(rGame.m_oBartender.m_iLane, 2);
    EXPECT_FLOAT_EQ(pGame->GetTimeLimit(), ATapperGame::TIME_LIMIT);
    ATapperRules::AddPoints(rGame, rGame.GetCurrentPlayer(), 0);
    rGame.GetCurrentPlayer().m_iServingPoints = 40;
    ATapperRules::FailLevel(rGame, -1);
    ASSERT_GE(FramesUntil([&] { return Current()->IsA(&TGetClass(AAnticGameOverState)); }, 300), 0);
    EXPECT_TRUE(m_oLog.Saw("[minigame] result: ATapperMiniGameState winner -1 won 0 total 40"));
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, 59 + iVariant);
    AHighScoreManager::ms_iLastRecord = -1;
    pGame->GetResults();
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, -1) << "one entry a game";
    m_oWorld.m_pStates->PopCurrentGameState();
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }
}

TEST_F(ATapperStateTest, ASecondTapperIsRefused)
{
  Insert(true);
  Frame();
  testsupport::TAssertCounter oAsserts;
  TTapper* pSecond = new TTapper(true);
  EXPECT_EQ(oAsserts.Count(), 1);
  EXPECT_TRUE(oAsserts.Saw("Singleton instance is already created"));
  pSecond->Delete();
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST_F(ATapperStateTest, TheInstructionScreenCanBeLeftAndStartsTheGame)
{
  TTapper* pGame = Insert(true);
  AMiniGameInstructionState* pInstructions = new AMiniGameInstructionState(pGame);
  m_oWorld.m_pStates->PushState(pInstructions);
  Frame();
  // Leaving is allowed: the curtain does not hold the player there.
  EXPECT_TRUE(pGame->CanDismissInstructions());
  pInstructions->DismissInstructions();
  ASSERT_GE(PlayToCountdownEnd(pGame), 0);
  EXPECT_EQ(Current(), static_cast<AGameState*>(pGame));
  EXPECT_TRUE(pGame->HasLevelStarted());
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST_F(ATapperStateTest, ExtraLivesTakeTheThreeFlaresInTurnAndThePopupClosesAfterTwoSeconds)
{
  TTapper* pGame = Insert(true);
  ASSERT_GE(PlayToCountdownEnd(pGame), 0);
  for (int i = 0; i < 4; i++)
  {
    pGame->OnExtraLife();
    EXPECT_EQ(pGame->GetFlareIndex(), (i + 1) % 3);
    EXPECT_NE(pGame->GetFlare(i % 3).GetState(), AGUI2MessagePopupFlare::STATE_IDLE) << i;
    EXPECT_FALSE(pGame->GetExtraLifePopup().IsVisible()) << "hidden until the text arrives";
  }
  // The text arrives: the pop-up opens and stays for 2 seconds.
  pGame->GetExtraLifePopup().Show();
  Frame();
  EXPECT_FLOAT_EQ(pGame->GetExtraLifePopup().GetTargetOpen(), 1.0f);
  EXPECT_GT(pGame->GetExtraLifeTimer(), 1.5f);
  for (int i = 0; i < 30; i++) Frame();
  EXPECT_FLOAT_EQ(pGame->GetExtraLifePopup().GetTargetOpen(), 1.0f) << "one second in";
  for (int i = 0; i < 45 && pGame->GetExtraLifePopup().GetTargetOpen() != 0.0f; i++) Frame();
  EXPECT_FLOAT_EQ(pGame->GetExtraLifePopup().GetTargetOpen(), 0.0f);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST(ATapperTableRow, NamesTheBarnTenderWithFourVariantsAndTheirTexts)
{
  TINT32 iCount = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iCount);
  const AMiniGame* pRow = nullptr;
  for (TINT32 i = 0; i < iCount; i++)
    if (std::string(pTable[i].GetName()) == "ATapperMiniGameState") pRow = &pTable[i];
  ASSERT_NE(pRow, nullptr);
  EXPECT_STREQ(pRow->m_szKind, "BarnTender");
  EXPECT_EQ(pRow->m_iNumVariants, 4);
  EXPECT_EQ(pRow->m_iNumLevels, 4);
  EXPECT_GE(pRow->GetTitleId(), 0);
  EXPECT_GE(pRow->GetDescriptionTextId(), 0);
  for (int v = 0; v < 4; v++)
  {
    EXPECT_GE(pRow->m_aiVariantNameIds[v], 0) << v;
    EXPECT_GE(pRow->m_aiLevelInstructionIds[v], 0) << v;
  }
}
