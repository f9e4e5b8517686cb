// The darts game's rules played frame by frame on a scene whose rays meet a
// chosen plate: who throws, how many darts a round, when the game ends and
// what the results hold; the time bonus; the player's and the computer's
// aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "MiniGame/Darts/ADartsGame.h"

using namespace Vorlen;

namespace {

struct TDartsScene : ADartBoardScene, ADartsWorld
{
  TBOOL RayHitsPlate(TINT32 a_iPlate, const TVector4&, const TVector4&, TFLOAT& a_rfDistance) override
  {
    if (a_iPlate != m_aiPlates[m_pGame->m_iCurrentPlayer & 1]) return TFALSE;
    a_rfDistance = 20.0f;
    return TTRUE;
  }
  TBOOL RayHitsRing(TINT32 a_iRing, const TVector4&, const TVector4&, TFLOAT& a_rfDistance) override
  {
    if (a_iRing != m_iRing) return TFALSE;
    a_rfDistance = 19.0f;
    return TTRUE;
  }
  const char* GetPlateMeshName(TINT32 a_iPlate) override { return a_iPlate < 10 ? "coll_y_10" : "coll_b_05"; }
  void PlayCue(TINT32 a_iCue) override { m_aCues.push_back(a_iCue); }
  void PlayCueAtDart(TINT32 a_iCue) override { m_aDartCues.push_back(a_iCue); }
  void OnArrival() override { m_aThrowers.push_back(m_pGame->m_iCurrentPlayer); }
  void OnRoundStart(TINT32 a_iRound) override { m_aRounds.push_back(a_iRound); }

  ADartsGame* m_pGame = nullptr;
  // The plate each player's darts meet (-1 none), and the ring between them.
  int m_aiPlates[2] = {-1, -1};
  int m_iRing = -1;
  std::vector<int> m_aCues;
  std::vector<int> m_aDartCues;
  std::vector<int> m_aThrowers;
  std::vector<int> m_aRounds;
};

class ADartsRulesTest : public ::testing::Test
{
protected:
  ADartsRulesTest()
  {
    ADartsRoundData aRounds[3];
    std::memset(aRounds, 0, sizeof(aRounds));
    for (ADartsRoundData& rRound : aRounds)
    {
      rRound.m_fPlayerTimeA = rRound.m_fPlayerTimeB = 0.2f;
      rRound.m_fComputerTimeA = rRound.m_fComputerTimeB = 0.2f;
      rRound.m_fSwingRate1 = rRound.m_fSwingRate2 = 1.0f;
      rRound.m_fComputerTime1Min = rRound.m_fComputerTime1Max = 0.1f;
      rRound.m_fComputerTime2Min = rRound.m_fComputerTime2Max = 0.1f;
      rRound.m_fBonusTime = 0.1f;
      rRound.m_fBonusFactor0 = rRound.m_fBonusFactor1 = 1.0f;
      rRound.m_fMultiplier = 1.0f;
      rRound.m_fOuterRingSpeed = 10.0f;
    }
    m_oData.Set(aRounds);
    m_oScene.m_pGame = &m_oGame;
    m_oBoard.SetScene(&m_oScene);
    m_oBoard.Build();
    m_oGame.m_aPlayers[1].m_iComputer = 1;
    m_oGame.m_aPlayers[1].m_iColour = 2;
    ADartsRules::StartRoundBoard(m_oGame, m_oBoard, m_oData);
    ADartsRules::StartRoundPlayers(m_oGame);
  }
  // Frames of 0.05 s until the game is over; the arm lets go at once.
  int Play(int a_iMaxFrames = 20000)
  {
    int iFrames = 0;
    for (; iFrames < a_iMaxFrames && !m_oGame.m_bGameOver; iFrames++)
    {
      ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 0.05f);
      ADartsRules::Release(m_oGame, m_oScene);
    }
    return iFrames;
  }

  ADartsData m_oData;
  ADartsGame m_oGame;
  ADartBoard m_oBoard;
  TDartsScene m_oScene;
};

}  // namespace

TEST_F(ADartsRulesTest, EqualTotalsEndTheGameAfterOneRound)
{
  Play();
  ASSERT_TRUE(m_oGame.m_bGameOver);
  ASSERT_EQ(m_oScene.m_aThrowers.size(), 20u);
  for (size_t i = 0; i < m_oScene.m_aThrowers.size(); i++) EXPECT_EQ(m_oScene.m_aThrowers[i], int(i % 2));
  EXPECT_EQ(m_oGame.m_iRound, 0);
  EXPECT_FALSE(ADartsRules::IsWon(m_oGame));
  EXPECT_TRUE(m_oGame.m_bCogsTurn);
  // Each dart's arrival sounds at the dart, not at its thrower.
  EXPECT_EQ(m_oScene.m_aDartCues, std::vector<int>(20, 583));
  EXPECT_EQ(std::count(m_oScene.m_aCues.begin(), m_oScene.m_aCues.end(), 583), 0);
}

TEST_F(ADartsRulesTest, ALeadCarriesOnToTheThirdRound)
{
  // The player meets a yellow 10 every time (it is knocked, the scene's
  // ray still meets it), the barman nothing.
  m_oScene.m_aiPlates[0] = 8;
  Play();
  ASSERT_TRUE(m_oGame.m_bGameOver);
  EXPECT_EQ(m_oGame.m_iRound, 2);
  EXPECT_EQ(m_oScene.m_aThrowers.size(), 60u);
  EXPECT_EQ(m_oScene.m_aRounds, (std::vector<int>{1, 2}));
  // Each round: 10 darts of 10 points plus their bonuses.
  const ADartsPlayer& rPlayer = m_oGame.m_aPlayers[0];
  for (int r = 0; r < 3; r++) EXPECT_EQ(rPlayer.m_aiRoundScores[r], 100 + rPlayer.m_iBonusTotal) << r;
  EXPECT_GE(rPlayer.m_iBonusTotal, 0);
  EXPECT_EQ(ADartsRules::ResultTotal(m_oGame), 3 * rPlayer.m_aiRoundScores[0]);
  EXPECT_TRUE(ADartsRules::IsWon(m_oGame));
}

TEST_F(ADartsRulesTest, OtherColourScoresForTheOtherSide)
{
  // The barman hits the player's yellow plates.
  m_oScene.m_aiPlates[1] = 8;
  Play();
  EXPECT_EQ(m_oGame.m_aPlayers[0].m_aiRoundScores[0], 100);
  EXPECT_EQ(m_oGame.m_aPlayers[1].m_aiRoundScores[0], 0);
  EXPECT_TRUE(m_oBoard.IsKnocked(8));
}

// A knocked plate carries the dart that hit it whoever throws next: the
// barman's first dart rides plate 8, the player's first stays where it is.
TEST_F(ADartsRulesTest, AKnockedPlateCarriesItsThrowersDart)
{
  m_oScene.m_aiPlates[1] = 8;
  for (int f = 0; f < 2000 && m_oGame.m_aPlayers[1].m_iThrown == 0; f++)
  {
    ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 0.05f);
    ADartsRules::Release(m_oGame, m_oScene);
  }
  ASSERT_EQ(m_oGame.m_iCurrentPlayer, 0);
  ASSERT_TRUE(m_oBoard.IsKnocked(8));
  const int iId = m_oBoard.GetPlateDart(8);
  EXPECT_EQ(iId, ADartsRules::DartId(1, 0));
  ADartThrow& rBarman = m_oGame.m_aPlayers[1].m_aDarts[0];
  ADartThrow& rPlayer = m_oGame.m_aPlayers[0].m_aDarts[0];
  EXPECT_TRUE(rBarman.m_bAttached);
  EXPECT_FALSE(rPlayer.m_bAttached);
  const TVector4 vBarman = rBarman.m_vPosition;
  const TVector4 vPlayer = rPlayer.m_vPosition;
  EXPECT_EQ(ADartsRules::RidePlate(m_oGame, iId, TVector4(-0.5f, 1.0f, 0.0f, 0.0f)), &rBarman);
  EXPECT_FLOAT_EQ(rBarman.m_vPosition.x, vBarman.x - 0.5f);
  EXPECT_FLOAT_EQ(rBarman.m_vPosition.y, vBarman.y + 1.0f);
  EXPECT_FLOAT_EQ(rPlayer.m_vPosition.x, vPlayer.x);
  EXPECT_FLOAT_EQ(rPlayer.m_vPosition.y, vPlayer.y);
  // No dart, or an id of no dart: nothing rides.
  EXPECT_EQ(ADartsRules::RidePlate(m_oGame, -1, TVector4(1.0f, 0.0f, 0.0f, 0.0f)), nullptr);
  EXPECT_EQ(ADartsRules::RidePlate(m_oGame, 20, TVector4(1.0f, 0.0f, 0.0f, 0.0f)), nullptr);
  // A plate already fallen takes no second dart.
  EXPECT_FALSE(m_oBoard.KnockTarget(8, ADartsRules::DartId(0, 1)));
  EXPECT_EQ(m_oBoard.GetPlateDart(8), iId);
}

// A dart stuck in a ring goes round the board's axis with its spin; one on
// the aim plane, or bouncing off a cog, stays where it is.
TEST(ADartsRulesPlaceTest, ADartInARingGoesRoundWithIt)
{
  ADartThrow oDart;
  oDart.m_vPosition = TVector4(-0.2f, -3.0f, 0.0f, 1.0f);
  oDart.m_fSpin = 1.5707964f;
  const TVector4 vLoose = ADartsRules::PlacedDartPosition(oDart);
  EXPECT_FLOAT_EQ(vLoose.y, -3.0f) << "not stuck";
  oDart.m_bStuck = TTRUE;
  EXPECT_FLOAT_EQ(ADartsRules::PlacedDartPosition(oDart).y, -3.0f) << "stuck off the rings";
  oDart.m_iRing = 1;
  const TVector4 vTurned = ADartsRules::PlacedDartPosition(oDart);
  EXPECT_FLOAT_EQ(vTurned.x, -0.2f);
  EXPECT_NEAR(vTurned.y, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(vTurned.z), 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(vTurned.w, 1.0f);
  oDart.m_bFlying = TTRUE;
  EXPECT_FLOAT_EQ(ADartsRules::PlacedDartPosition(oDart).y, -3.0f) << "bouncing off";
}

// The spare dart stands where the thrown dart meets the board from the
// throw on; when the dart sticks in a ring it turns with that ring until
// the next dart. A dart on a plate leaves it at the aim plane's point.
TEST_F(ADartsRulesTest, TheSpareDartStandsWhereTheDartMeetsTheBoard)
{
  for (const int iPlate : {-1, 8})
  {
    SCOPED_TRACE(iPlate);
    ADartsRules::StartRoundPlayers(m_oGame);
    m_oScene.m_aiPlates[0] = iPlate;
    m_oScene.m_iRing = 0;
    const ADartThrow& rFirst = m_oGame.m_aPlayers[0].m_aDarts[0];
    const ADartThrow& rSpare = m_oGame.m_oSpare;
    for (int f = 0; f < 2000 && rFirst.m_iState != DART_SETTLE; f++)
    {
      ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 0.05f);
      EXPECT_EQ(ADartsRules::IsSpareFollowed(m_oGame), rFirst.m_iState == DART_RELEASE || rFirst.m_iState == DART_FLIGHT || rFirst.m_iState == DART_SETTLE);
      if (rFirst.m_iState != DART_RELEASE) continue;
      const TVector4& rHit = m_oGame.m_oHit.m_vHitPoint;
      EXPECT_TRUE(rSpare.m_vPosition.x == rHit.x && rSpare.m_vPosition.y == rHit.y && rSpare.m_vPosition.z == rHit.z);
      EXPECT_FALSE(rSpare.m_bStuck) << "loose until the dart sticks";
      ADartsRules::Release(m_oGame, m_oScene);
    }
    ASSERT_EQ(rFirst.m_iState, DART_SETTLE);
    EXPECT_EQ(rSpare.m_bStuck, iPlate < 0) << "stuck with the dart in its ring";
    const TVector4 vBefore = ADartsRules::PlacedDartPosition(rSpare);
    ADartsRules::TurnWithRing(m_oGame.m_oSpare, m_oBoard, 0.5f);
    const TVector4 vAfter = ADartsRules::PlacedDartPosition(rSpare);
    EXPECT_EQ(vAfter.z != vBefore.z, iPlate < 0) << "the ring carries it round";
    for (int f = 0; f < 100 && m_oGame.m_iCurrentPlayer == 0; f++) ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 0.05f);
    EXPECT_FALSE(rSpare.m_bStuck) << "free for the next dart";
    EXPECT_FALSE(ADartsRules::IsSpareFollowed(m_oGame));
  }
}

// The flying dart grows with the distance covered, from 1 in the hand to
// 10 at the board, and keeps that size once it has settled there; a
// settled dart is still placed (it goes round with its ring), the next one
// waits in the hand until it is thrown; a new round brings every dart back
// to its size in the hand.
TEST_F(ADartsRulesTest, AFlyingDartGrowsToTenAndStaysOnTheBoard)
{
  // Off the plates: the dart stays where it lands.
  const ADartThrow& rFirst = m_oGame.m_aPlayers[0].m_aDarts[0];
  std::vector<float> aScales;
  for (int f = 0; f < 2000 && m_oGame.m_iCurrentPlayer == 0; f++)
  {
    EXPECT_FALSE(ADartsRules::IsDartPlaced(m_oGame.m_aPlayers[0], 1));
    ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 1.0f / 32.0f);
    ADartsRules::Release(m_oGame, m_oScene);
    if (rFirst.m_iState == DART_FLIGHT) aScales.push_back(rFirst.m_fScale);
  }
  ASSERT_EQ(m_oGame.m_iCurrentPlayer, 1);
  // Released at 1; flight timers 1/32 to 3/32 (k = 10 t); the next frame
  // arrives at k 1.
  ASSERT_EQ(aScales.size(), 4u);
  for (size_t i = 0; i < aScales.size(); i++) EXPECT_NEAR(aScales[i], 1.0f + 9.0f * 10.0f * float(i) / 32.0f, 1e-4f) << i;
  EXPECT_FLOAT_EQ(rFirst.m_fScale, 10.0f);
  EXPECT_EQ(rFirst.m_iState, DART_PREPARE);
  EXPECT_TRUE(ADartsRules::IsDartPlaced(m_oGame.m_aPlayers[0], 0)) << "settled on the board";
  EXPECT_FALSE(ADartsRules::IsDartPlaced(m_oGame.m_aPlayers[0], 1)) << "still in the hand";
  EXPECT_FALSE(ADartsRules::IsDartPlaced(m_oGame.m_aPlayers[0], ADartsPlayer::NUM_DARTS));
  EXPECT_FLOAT_EQ(m_oGame.m_aPlayers[0].m_aDarts[1].m_fScale, 1.0f);

  ADartsRules::StartRoundPlayers(m_oGame);
  EXPECT_FLOAT_EQ(rFirst.m_fScale, 1.0f);
  EXPECT_FALSE(ADartsRules::IsDartPlaced(m_oGame.m_aPlayers[0], 0));
}

TEST_F(ADartsRulesTest, TimeBonusIsNeverNegative)
{
  ADartsRoundData oFirst = m_oData.GetRound(0);
  // Quick throw: the full A + B.
  EXPECT_EQ(ADartsRules::TimeBonus(2.0f, 1.0f, 0.1f, oFirst, 0), 3);
  // Slow: A + B less the aim time.
  EXPECT_EQ(ADartsRules::TimeBonus(2.0f, 1.0f, 1.4f, oFirst, 0), 2);
  EXPECT_EQ(ADartsRules::TimeBonus(2.0f, 1.0f, 1.5f, oFirst, 0), 1);
  EXPECT_EQ(ADartsRules::TimeBonus(2.0f, 1.0f, 9.0f, oFirst, 0), 0);
  oFirst.m_fBonusFactor1 = -4.0f;
  EXPECT_EQ(ADartsRules::TimeBonus(2.0f, 1.0f, 0.1f, oFirst, 1), 0);
  oFirst.m_fSwingRate1 = 0.0f;
  oFirst.m_fBonusFactor0 = NAN;
  EXPECT_EQ(ADartsRules::TimeBonus(2.0f, 1.0f, 0.1f, oFirst, 0), 0);
}

TEST_F(ADartsRulesTest, PlayerAimSwingsAndPresses)
{
  // To the first axis.
  while (m_oGame.CurrentDart().m_iState != DART_FIRST_AXIS) ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 0.05f);
  // Another device's press is not taken; a press in the first 0.1 s is
  // ignored.
  EXPECT_FALSE(ADartsRules::Press(m_oGame, 1));
  EXPECT_TRUE(ADartsRules::Press(m_oGame, 0));
  EXPECT_FALSE(m_oGame.m_bPress1);
  for (int i = 0; i < 3; i++)
  {
    const float t1 = m_oGame.m_fSwing1;
    ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 0.05f);
    EXPECT_NEAR(m_oGame.m_oHit.m_fV, std::cos(3.14159265f * t1), 1e-5f);
  }
  EXPECT_TRUE(ADartsRules::Press(m_oGame, 0));
  EXPECT_TRUE(m_oGame.m_bPress1);
  ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 0.05f);
  EXPECT_EQ(m_oGame.CurrentDart().m_iState, DART_SECOND_AXIS);
  // Without a press the second axis ends when t1 + t2 passes A + B.
  int iFrames = 0;
  while (m_oGame.CurrentDart().m_iState == DART_SECOND_AXIS && iFrames < 100)
  {
    ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 0.05f);
    iFrames++;
  }
  EXPECT_EQ(m_oGame.CurrentDart().m_iState, DART_THROW);
  EXPECT_GE(m_oGame.m_fSwing1 + m_oGame.m_fSwing2, 0.4f - 1e-5f);
  EXPECT_LE(iFrames, 7);
}

TEST_F(ADartsRulesTest, ComputerEndsOnItsPredictedTarget)
{
  m_oGame.m_iCurrentPlayer = 1;
  m_oGame.m_bStartPause = false;
  int iFrames = 0;
  while (m_oGame.CurrentDart().m_iState != DART_RELEASE && iFrames++ < 200) ADartsRules::Update(m_oGame, m_oBoard, m_oData, m_oScene, 0.05f);
  ASSERT_EQ(m_oGame.CurrentDart().m_iState, DART_RELEASE);
  EXPECT_FLOAT_EQ(m_oGame.m_oHit.m_fU, m_oGame.m_fTargetU);
  EXPECT_FLOAT_EQ(m_oGame.m_oHit.m_fV, m_oGame.m_fTargetV);
  // With no blue plate left, a random point of the plane.
  for (int i = 0; i < ADartBoard::NUM_PLATES; i++) m_oBoard.KnockTarget(i, -1);
  EXPECT_EQ(m_oBoard.BestTarget(2), ADartHit::NO_TARGET);
}
