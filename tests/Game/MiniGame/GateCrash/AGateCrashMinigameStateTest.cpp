// Gate crash's state in the screens' world: one human and three computer
// players tuned from the data file, the gate at rest at player 0's post,
// the defaults of a file that does not load, the result rows and their high
// score, the drips behind the gate's tip, and what the removal leaves.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <string>
#include <vector>

#include "Fixtures/MiniGameDataWriter.h"
#include "MiniGame/GateCrash/AGateCrashData.h"
#include "MiniGame/GateCrash/AGateCrashMinigameState.h"
#include "MiniGame/GateCrash/AGateCrashPlayerAi.h"
#include "Services/AGameLoaderService.h"
#include "support/TLogRecord.h"
#include "support/TRecordingEffects.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// Writes the bytes unchanged, so a test can supply a well-formed file or a broken one. The folders
// are listed parent first, so that each exists before the one inside it. Call it before Insert():
// the tests find lives, scores and tuning already set from the file as soon as the push returns.
void WriteMudData(const std::vector<uint8_t>& a_rBytes)
{
  for (const char* szFolder : {"Data", "Data/MinigameData", "Data/MinigameData/MudJumpers"}) testsupport::TTempFolder::MakeFolder(szFolder);
  testsupport::TTempFolder::WriteFile("Data/MinigameData/MudJumpers/muddata.kvz", std::string(a_rBytes.begin(), a_rBytes.end()));
}

// Sets up one game entry with one human player and leaves the data file to each test. The two
// recorders are members, so they exist before a state is pushed and are still alive while the
// destructor body takes the level down.
class AGateCrashStateTest : public partyscreens::PartyScreenTest
{
protected:
  AGateCrashStateTest()
  {
    ReplaceGames({{"AGateCrashMiniGameState", "AGateCrashMinigameState", 0, 1, 1, 4}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  // The game selects its pit; the loader takes it away when the game is left.
  ~AGateCrashStateTest() override { AGameLoaderService::Get().DestroyLevel(); }
  // Pushes a new state and hands back a plain pointer for looking inside it. The tests never
  // delete it; they pop it from the stack, and the pointer must not be used after that. The level
  // index has to be set before this call.
  AGateCrashMinigameState* Insert()
  {
    AGateCrashMinigameState* pGame = new AGateCrashMinigameState;
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }

  testsupport::TRecordingEffects m_oEffects{{"waterdrip", "waterdripmud"}};
  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(AGateCrashStateTest, OneHumanPlaysThreeComputersTunedInSlotOrderAndServesFirst)
{
  fixtures::GateCrashData oMud;
  // Entry i holds i + 0.1 to i + 0.4, so a swapped entry or a shifted column shows up as a wrong
  // number in the loop below.
  oMud.aAI = {{0.1f, 0.2f, 0.3f, 0.4f}, {1.1f, 1.2f, 1.3f, 1.4f}, {2.1f, 2.2f, 2.3f, 2.4f}};
  oMud.oLives = std::array<int32_t, 4>{5, 4, 3, 2};
  WriteMudData(fixtures::WriteGateCrashData(oMud));
  AGateCrashMinigameState* pGame = Insert();

  EXPECT_EQ(MiniGamePlayers().GetTotalPlayerCount(), 4);
  const AGateCrashPlayerAi* pAi = pGame->GetGateCrashAi();
  ASSERT_NE(pAi, nullptr);
  for (int i = 0; i < 3; i++)
  {
    SCOPED_TRACE(i);
    // Player 0 is the human, so the computers' entries start one player later: entry 0 drives
    // player 1 and entry 2 drives player 3.
    EXPECT_EQ(pAi->GetEntry(i).m_iPlayer, i + 1) << "slot i + 1 plays entry i";
    EXPECT_FLOAT_EQ(pAi->GetEntry(i).m_fJumpThreshold, float(i) + 0.1f);
    EXPECT_FLOAT_EQ(pAi->GetEntry(i).m_fAlwaysJumpSpeed, float(i) + 0.4f);
  }
  const AGateCrashGame& rGame = pGame->GetGame();
  EXPECT_EQ(rGame.m_aPlayers[0].m_iLives, 5);
  EXPECT_EQ(rGame.m_aPlayers[3].m_iLives, 2);
  // The test leaves the scores at the fixture's own values. 20 differs from the 10 used when the
  // file does not load, so it also shows that the file was read.
  EXPECT_EQ(rGame.m_aiScores[2], 20);
  EXPECT_EQ(rGame.m_iServer, 0);
  EXPECT_EQ(rGame.m_fGateSpeed, 0.0f) << "at rest";
  EXPECT_EQ(rGame.m_fGateAngle, rGame.m_aPlayers[0].m_fAngle);
  // Pushing the state starts no drip; both appear with the first frame.
  EXPECT_EQ(m_oEffects.Live(), 0);
  Frame();
  EXPECT_EQ(m_oEffects.Live(), 2) << "the clean and the muddy drip";
}

// The two drips hang a tenth off the gate's tip on the side it comes from,
// whichever way it turns, a little above the pivot (up is -y).
TEST_F(AGateCrashStateTest, TheDripsTrailTheGatesTipWhicheverWayItTurns)
{
  WriteMudData(fixtures::WriteGateCrashData({}));
  AGateCrashMinigameState* pGame = Insert();
  Frame();
  ASSERT_EQ(m_oEffects.Live(), 2);
  AGateCrashGame& rGame = pGame->GetGame();
  const TVector4 vPivot = pGame->GetPivot();
  const float fAngle = 0.7f;
  // The sign of the speed decides which side is behind, so the same angle is tried with both.
  for (float fSpeed : {1.0f, -1.0f})
  {
    SCOPED_TRACE(fSpeed);
    rGame.m_fGateAngle = fAngle;
    rGame.m_fGateSpeed = fSpeed;
    // A zero time step places the drips for the angle and speed just set, without any turning by
    // elapsed time.
    pGame->UpdateAlways(0.0f);
    const TVector4 vTip = vPivot + AGateCrashRules::DirectionOf(fAngle) * 3.9f;
    // Where the tip goes next.
    const TVector4 vWay = AGateCrashRules::DirectionOf(fAngle + 0.01f * fSpeed) - AGateCrashRules::DirectionOf(fAngle);
    for (size_t i = 0; i < 2; i++)
    {
      const TVector4& rDrip = m_oEffects.GetMatrix(i).GetTranslation();
      EXPECT_NEAR(rDrip.y, vPivot.y - 0.2f, 1e-5f);
      const float fDx = rDrip.x - vTip.x, fDz = rDrip.z - vTip.z;
      // This is the squared distance on the ground plane: 0.1 * 0.1 = 0.01.
      EXPECT_NEAR(fDx * fDx + fDz * fDz, 0.01f, 1e-5f);
      // A negative dot product puts the drip opposite to the motion. For speed 1 the way runs from
      // angle 0.7 to 0.71, for speed -1 from 0.7 to 0.69.
      EXPECT_LT(fDx * vWay.x + fDz * vWay.z, 0.0f) << "behind the tip";
    }
  }
}

TEST_F(AGateCrashStateTest, AFileThatDoesNotLoadIsLoggedAndGivesThreeLivesAndScoresOfTen)
{
  // Three bytes are too few to load, so everything checked below comes from the defaults.
  WriteMudData({'M', 'U', 'D'});
  AGateCrashMinigameState* pGame = Insert();
  EXPECT_TRUE(m_oLog.Saw("muddata.kvz\" does not load"));
  const AGateCrashGame& rGame = pGame->GetGame();
  for (int i = 0; i < AGateCrashGame::NUM_PLAYERS; i++)
  {
    EXPECT_EQ(rGame.m_aPlayers[i].m_iLives, 3);
    EXPECT_EQ(rGame.m_aiScores[i], 10);
  }
  EXPECT_FLOAT_EQ(pGame->GetGateCrashAi()->GetEntry(0).m_fJumpThreshold, 0.5f) << "the computers' defaults";
}

TEST_F(AGateCrashStateTest, TheResultRowsScorePlayerZerosCountsAndLevelsZeroAndOneKeepAHighScore)
{
  WriteMudData(fixtures::WriteGateCrashData({}));
  const struct
  {
    int iLevel;
    bool bScored;
  } aCases[] = {{0, true}, {1, true}, {2, false}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iLevel);
    Games()->SetLevelIndex(rCase.iLevel);
    AGateCrashMinigameState* pGame = Insert();
    AGateCrashGame& rGame = pGame->GetGame();
    rGame.m_iJumps = 3;
    rGame.m_iKicks = 2;
    rGame.m_iKnockOuts = 1;
    rGame.m_aPlayers[0].m_iLives = 2;
    // The rivals out: the game is over with player 0 standing.
    for (int i = 1; i < AGateCrashGame::NUM_PLAYERS; i++) rGame.m_aPlayers[i].m_iState = AGateCrashPlayer::STATE_OUT;
    // Setting the states by hand bypasses the rules that lower this count at a knock-out, so it is
    // set to match.
    rGame.m_iPlayersIn = 1;
    // The record is static and outlives each state; clearing it shows whether this game wrote one.
    AHighScoreManager::ms_iLastRecord = -1;
    const AMiniGameState::S1* pResults = pGame->GetResults();
    ASSERT_NE(pResults, nullptr);
    const AMiniGameState::S1::Player& rRow = pResults->GetPlayer(0);
    ASSERT_EQ(rRow.GetNumLines(), 4);
    // Scores 5, 10, 20, 50 per jump, kick, knock-out and life left.
    EXPECT_EQ(rRow.m_aLines[0].m_iValue, 15);
    EXPECT_EQ(rRow.m_aLines[1].m_iValue, 20);
    EXPECT_EQ(rRow.m_aLines[2].m_iValue, 20);
    EXPECT_EQ(rRow.m_aLines[3].m_iValue, 100);
    // 15 + 20 + 20 + 100 = 155.
    EXPECT_EQ(rRow.m_iTotal, 155);
    EXPECT_TRUE(pResults->IsWon()) << "player 0 still stands";
    EXPECT_EQ(pResults->m_iWinner, 0);
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, rCase.bScored ? AGateCrashMinigameState::HIGH_SCORE_TABLE : -1);
    AHighScoreManager::ms_iLastRecord = -1;
    // The results can be asked for repeatedly, but only the first call may record a score.
    pGame->GetResults();
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, -1) << "once per game";
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }
}

TEST_F(AGateCrashStateTest, AResultLineBeyondTheIntRangeHoldsAtItsBound)
{
  WriteMudData(fixtures::WriteGateCrashData({}));
  AGateCrashMinigameState* pGame = Insert();
  AGateCrashGame& rGame = pGame->GetGame();
  // 100000 * 30000 is 3000000000, past the int maximum of 2147483647, so the line must stop at the
  // bound instead of wrapping to a negative value. The knock-out line does the same at the lower
  // end.
  rGame.m_aiScores[0] = 100000;
  rGame.m_iJumps = 30000;
  rGame.m_aiScores[2] = -100000;
  rGame.m_iKnockOuts = 30000;
  const AMiniGameState::S1::Player& rRow = pGame->GetResults()->GetPlayer(0);
  EXPECT_EQ(rRow.m_aLines[0].m_iValue, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
  // written as one negated int literal.
  EXPECT_EQ(rRow.m_aLines[2].m_iValue, -2147483647 - 1);
}

TEST_F(AGateCrashStateTest, PlayerZeroOutEndsTheGameLostAndTheRemovalLeavesNoDripListenerOrOverride)
{
  WriteMudData(fixtures::WriteGateCrashData({}));
  AGateCrashMinigameState* pGame = Insert();
  Frame();
  ASSERT_EQ(m_oEffects.Live(), 2);
  AGateCrashGame& rGame = pGame->GetGame();
  // -1 means that nobody is left to serve, the value OnServe() also leaves behind.
  rGame.m_iServer = -1;
  rGame.m_aPlayers[0].m_iLives = 0;
  rGame.m_aPlayers[0].m_iState = AGateCrashPlayer::STATE_OUT;
  // The three rivals are still standing: player 0's fall alone ends the game.
  EXPECT_TRUE(pGame->IsGameOver());
  EXPECT_FALSE(AGateCrashRules::IsWon(rGame));
  EXPECT_EQ(pGame->GetResults()->m_iWinner, -1);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  // The recorder outlives the state, so a drip the state failed to end would still be counted
  // here.
  EXPECT_EQ(m_oEffects.Live(), 0);
  EXPECT_EQ(m_oEffects.m_iBadEnds, 0);
}

TEST_F(AGateCrashStateTest, LevelIndexOneIsThePickUpLevelWithItsCounterAtTheBottomMiddle)
{
  WriteMudData(fixtures::WriteGateCrashData({}));
  const struct
  {
    int iLevel;
    bool bPickups;
  } aCases[] = {{0, false}, {1, true}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iLevel);
    Games()->SetLevelIndex(rCase.iLevel);
    AGateCrashMinigameState* pGame = Insert();
    EXPECT_EQ(bool(pGame->GetGame().m_bPickupLevel), rCase.bPickups);
    const T2GUIATTACHMENT eCorner = pGame->GetPickUpHud().GetPanel().GetAnchor();
    // Compared in both directions: level 1 must use this anchor and level 0 must not.
    EXPECT_EQ(eCorner == T2GUIATTACHMENT(7), rCase.bPickups);
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }
}
