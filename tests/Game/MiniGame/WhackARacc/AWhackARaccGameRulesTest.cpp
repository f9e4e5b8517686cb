// Whack-a-raccoon's rules over the game's record, on a two-level fixture
// and a scene that records what the rules ask of it: formations and their
// skipped holes, characters spawned again, hits of each kind (Ulric's
// punishment, floaters, the clamp at zero), the swing's cooldowns, the
// dials turning on through 0, the cursor and the taunt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniGame/WhackARacc/AWhackARaccGame.h"

using namespace Vorlen;

namespace {

struct TWhackScene : AWhackARaccWorld
{
  TINT32 PlayCue(TINT32 a_iCue) override
  {
    m_aCues.push_back(a_iCue);
    return 100 + a_iCue;
  }
  void CreateEffect(TINT32 a_iEffect, const TVector4&) override { m_aEffects.push_back(a_iEffect); }
  void AddFloater(const TWCHAR* a_wszText, TUINT32 a_uiColour) override
  {
    m_aFloaters.push_back(std::u16string(a_wszText));
    m_aColours.push_back(a_uiColour);
  }
  void Rumble(TFLOAT a_fStrength) override { m_aRumbles.push_back(a_fStrength); }
  void ChangeLives(TINT32 a_iDelta) override { m_iLives += a_iDelta; }
  void CollectBarnbuck(TINT32 a_iIndex) override { m_aCollected.push_back(a_iIndex); }
  void SetOpacity(TINT32 a_iKind, TINT32 a_iIndex, TFLOAT a_fOpacity) override
  {
    if (a_iKind == AWhackARaccGame::KIND_BARNBUCK) m_afOpacity[a_iIndex] = a_fOpacity;
  }
  void SetScale(TINT32 a_iKind, TINT32 a_iIndex, TFLOAT a_fScale) override
  {
    if (a_iKind == AWhackARaccGame::KIND_BARNBUCK) m_afScale[a_iIndex] = a_fScale;
  }
  void SetModelMatrix(TINT32 a_iKind, TINT32 a_iIndex, const TMatrix44&) override
  {
    if (a_iKind == AWhackARaccGame::KIND_BARNBUCK) m_aiMatrixSets[a_iIndex]++;
  }
  TINT32 RandomInt(TINT32) override { return m_iNextHole++ % 9; }
  TBOOL IsVisible(TINT32 a_iKind, TINT32 a_iIndex) override { return a_iKind == AWhackARaccGame::KIND_BARNBUCK ? m_abBarnbucks[a_iIndex] : TTRUE; }
  void SetVisible(TINT32 a_iKind, TINT32 a_iIndex, TBOOL a_bVisible) override
  {
    if (a_iKind == AWhackARaccGame::KIND_BARNBUCK) m_abBarnbucks[a_iIndex] = a_bVisible;
  }

  std::vector<int> m_aCues;
  std::vector<int> m_aEffects;
  std::vector<std::u16string> m_aFloaters;
  std::vector<TUINT32> m_aColours;
  std::vector<float> m_aRumbles;
  std::vector<int> m_aCollected;
  bool m_abBarnbucks[AWhackARaccGame::NUM_BARNBUCKS] = {};
  float m_afOpacity[AWhackARaccGame::NUM_BARNBUCKS] = {};
  float m_afScale[AWhackARaccGame::NUM_BARNBUCKS] = {};
  int m_aiMatrixSets[AWhackARaccGame::NUM_BARNBUCKS] = {};
  int m_iLives = 0;
  int m_iNextHole = 0;
};

// Two levels: the first with a formation spawn, the second with the
// characters; formations 0 (holes 0, 1, 2) and 1 (holes 3, 4, 5, 6).
class AWhackARaccRulesTest : public ::testing::Test
{
protected:
  AWhackARaccRulesTest()
  {
    const AWhackARaccData::SpawnEntry aFirst[] = {{0.0f, -2, 1.0f, 0, 0}, {2.0f, 2, 0.0f, 0, 2}};
    const AWhackARaccData::SpawnEntry aSecond[] = {{0.0f, AWhackARaccData::CODE_ULRIC, 2.0f, 0, 0}, {0.0f, AWhackARaccData::CODE_EGG, 2.0f, 0, 0},
                                                   {1.0f, AWhackARaccData::CODE_ULRIC, 2.0f, 0, 0}};
    AWhackARaccData::Level oHeader = {};
    oHeader.m_iTargetScore = 3;
    oHeader.m_fTimeLimit = 20.0f;
    oHeader.m_fMaxUpTime = 1.0f;
    m_oData.AddLevel(oHeader, aFirst, 2);
    m_oData.AddLevel(oHeader, aSecond, 3);
    m_oData.AddFormation({{0, 1, 2}, 3});
    m_oData.AddFormation({{3, 4, 5, 6}, 4});
    m_oData.m_afFloats[6] = 0.5f;
    m_oData.m_afFloats[7] = 0.25f;
    m_oGame.m_pData = &m_oData;
    AWhackARaccRules::ResetLevelState(m_oGame, TTRUE);
  }
  // A pop-up of the kind up in the hole.
  void PutUp(TINT32 a_iKind, TINT32 a_iIndex, TINT32 a_iHole)
  {
    AWhackARaccHole& rHole = m_oGame.m_aHoles[a_iHole];
    rHole.m_bOccupied = TTRUE;
    rHole.m_iKind = a_iKind;
    rHole.m_iOccupant = a_iIndex;
    AWhackARaccPopUp* pPopUp = m_oGame.GetPopUp(a_iKind, a_iIndex);
    pPopUp->m_iState = AWhackARaccPopUp::STATE_UP;
    pPopUp->m_iHole = a_iHole;
  }
  void Swing(TINT32 a_iHole)
  {
    m_oGame.GetCurrentPlayer().m_iSwungHole = a_iHole;
    AWhackARaccRules::ResolveImpact(m_oGame, m_oScene, 0);
  }

  AWhackARaccData m_oData;
  AWhackARaccGame m_oGame;
  TWhackScene m_oScene;
};

}  // namespace

TEST_F(AWhackARaccRulesTest, AFormationFillsItsFreeHolesAndBadOnesSpawnNothing)
{
  m_oGame.m_aHoles[4].m_bOccupied = TTRUE;
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 0.0f);
  for (int iHole : {3, 5, 6})
  {
    const AWhackARaccHole& rHole = m_oGame.m_aHoles[iHole];
    EXPECT_TRUE(rHole.m_bOccupied) << iHole;
    EXPECT_EQ(rHole.m_iKind, AWhackARaccGame::KIND_RACCOON);
    EXPECT_EQ(m_oGame.m_aRaccoons[rHole.m_iOccupant].m_iState, AWhackARaccPopUp::STATE_RISING);
    EXPECT_FLOAT_EQ(m_oGame.m_aRaccoons[rHole.m_iOccupant].m_fTimer, 1.0f);
  }
  EXPECT_EQ(m_oGame.m_aRaccoons[3].m_iState, AWhackARaccPopUp::STATE_IDLE) << "three raccoons for three free holes";
  EXPECT_EQ(m_oGame.m_aHoles[4].m_iOccupant, -1) << "the occupied hole is skipped";
  EXPECT_EQ(m_oGame.GetLevel().m_pEntries[1].m_iSpawned, 0) << "not yet its time";
  // A formation outside the table, or a hole outside the grid: nothing.
  const AWhackARaccData::SpawnEntry aBad[] = {{0.0f, -50, 1.0f, 0, 0}, {0.0f, -3, 1.0f, 0, 0}};
  m_oData.AddFormation({{9, -1, 7}, 3});
  AWhackARaccData::Level oHeader = {};
  m_oData.AddLevel(oHeader, aBad, 2);
  m_oGame.m_iCurrentLevel = 2;
  AWhackARaccRules::ResetLevelState(m_oGame, TFALSE);
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 0.0f);
  int iOccupied = 0;
  for (const AWhackARaccHole& rHole : m_oGame.m_aHoles) iOccupied += rHole.m_bOccupied;
  EXPECT_EQ(iOccupied, 1) << "only formation 2's hole 7";
  EXPECT_TRUE(m_oGame.m_aHoles[7].m_bOccupied);
}

TEST_F(AWhackARaccRulesTest, ACharacterSpawnedAgainWhileUpFreesItsOldHole)
{
  m_oGame.m_iCurrentLevel = 1;
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 0.0f);
  const int iFirst = m_oGame.m_aCharacters[AWhackARaccGame::ULRIC].m_iHole;
  ASSERT_GE(iFirst, 0);
  EXPECT_FLOAT_EQ(m_oGame.m_aCharacters[AWhackARaccGame::ULRIC].m_vPosition.y, m_oGame.m_aHoles[iFirst].m_vPosition.y - 0.05f);
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 1.0f);
  const int iSecond = m_oGame.m_aCharacters[AWhackARaccGame::ULRIC].m_iHole;
  ASSERT_NE(iSecond, iFirst);
  EXPECT_TRUE(m_oGame.m_aHoles[iSecond].m_bOccupied);
  EXPECT_FALSE(m_oGame.m_aHoles[iFirst].m_bOccupied);
}

// With every hole taken the entry is spent and nothing moves, but a
// character still up takes the entry's up time.
TEST_F(AWhackARaccRulesTest, ACharacterSpawnedAgainWithNoFreeHoleStaysAndTakesTheNewUpTime)
{
  m_oGame.m_iCurrentLevel = 1;
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 0.0f);
  AWhackARaccPopUp& rUlric = m_oGame.m_aCharacters[AWhackARaccGame::ULRIC];
  const int iHole = rUlric.m_iHole;
  ASSERT_GE(iHole, 0);
  rUlric.m_fTimer = 0.3f;
  for (AWhackARaccHole& rHole : m_oGame.m_aHoles) rHole.m_bOccupied = TTRUE;
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 1.0f);
  EXPECT_EQ(m_oGame.GetLevel().m_pEntries[2].m_iSpawned, 1);
  EXPECT_EQ(rUlric.m_iHole, iHole);
  EXPECT_EQ(m_oGame.m_aHoles[iHole].m_iOccupant, AWhackARaccGame::ULRIC);
  EXPECT_FLOAT_EQ(rUlric.m_fTimer, 2.0f);
}

TEST_F(AWhackARaccRulesTest, HittingUlricCostsALifeStunsAndShakes)
{
  m_oData.m_afFloats[0] = 1.5f;
  m_oData.m_afFloats[3] = 0.1f;
  m_oData.m_afFloats[4] = 0.5f;
  PutUp(AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::ULRIC, 2);
  m_oGame.m_iUlricCue = 77;
  Swing(2);
  const AWhackARaccPlayer& rPlayer = m_oGame.GetCurrentPlayer();
  EXPECT_EQ(rPlayer.m_iLives, 2);
  EXPECT_EQ(m_oScene.m_iLives, -1);
  EXPECT_TRUE(m_oGame.m_bStunned);
  EXPECT_FLOAT_EQ(m_oGame.m_fStunTimer, 1.5f);
  EXPECT_FLOAT_EQ(m_oGame.m_fShakeTime, 0.5f);
  EXPECT_EQ(m_oGame.m_iUlricCue, -1) << "his appearance cue stops";
  EXPECT_EQ(m_oGame.m_iUlricCry, 100 + 322);
  EXPECT_EQ(rPlayer.m_iLevelScore, 0);
  EXPECT_TRUE(m_oScene.m_aFloaters.empty());
  ASSERT_EQ(m_oScene.m_aRumbles.size(), 1u);
  EXPECT_FLOAT_EQ(m_oScene.m_aRumbles[0], 2.0f);
  // The stun runs out after Floats[0]; the shake moves the camera meanwhile.
  EXPECT_TRUE(AWhackARaccRules::UpdateShake(m_oGame, m_oScene, 0.2f));
  EXPECT_TRUE(AWhackARaccRules::UpdateStun(m_oGame, 1.0f));
  EXPECT_FALSE(AWhackARaccRules::UpdateStun(m_oGame, 0.6f));
  // The fourth hit in a game plays no cry.
  m_oGame.GetCurrentPlayer().m_iUlricHits = 3;
  m_oScene.m_aCues.clear();
  PutUp(AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::ULRIC, 2);
  Swing(2);
  EXPECT_EQ(m_oScene.m_aCues, std::vector<int>({306}));
  EXPECT_EQ(m_oGame.m_iUlricCry, -1) << "no cry to wait for";
}

TEST_F(AWhackARaccRulesTest, PointsFloatersAndTheClampAtZero)
{
  m_oData.m_aiInts[0] = 3;
  m_oData.m_aiInts[3] = -5;
  m_oData.m_aiInts[1] = 4;
  // A raccoon: Ints[0], no floater.
  PutUp(AWhackARaccGame::KIND_RACCOON, 0, 0);
  Swing(0);
  AWhackARaccPlayer& rPlayer = m_oGame.GetCurrentPlayer();
  EXPECT_EQ(rPlayer.m_iLevelScore, 3);
  EXPECT_EQ(rPlayer.m_iRaccoonPoints, 3);
  EXPECT_EQ(m_oGame.m_aRaccoons[0].m_iState, AWhackARaccPopUp::STATE_HIT);
  EXPECT_TRUE(m_oScene.m_aFloaters.empty());
  // The coyote: a blue "+4".
  PutUp(AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::COYOTE, 1);
  Swing(1);
  ASSERT_EQ(m_oScene.m_aFloaters.size(), 1u);
  EXPECT_EQ(m_oScene.m_aFloaters[0], u"+4");
  EXPECT_EQ(m_oScene.m_aColours[0], 0xCC2255DDu);
  EXPECT_TRUE(rPlayer.m_bClean);
  // The egg worth -5: a red "-5", the clean flag cleared, both scores 2.
  PutUp(AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::EGG, 3);
  Swing(3);
  ASSERT_EQ(m_oScene.m_aFloaters.size(), 2u);
  EXPECT_EQ(m_oScene.m_aFloaters[1], u"-5");
  EXPECT_EQ(m_oScene.m_aColours[1], 0xCCFF0000u);
  EXPECT_FALSE(rPlayer.m_bClean);
  EXPECT_EQ(rPlayer.m_iLevelScore, 2);
  // Again: below zero both scores become 0.
  PutUp(AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::EGG, 3);
  Swing(3);
  EXPECT_EQ(rPlayer.m_iLevelScore, 0);
  EXPECT_EQ(rPlayer.m_iTotalScore, 0);
  // A barnbuck: no points, its hole freed, it flies to the counter.
  PutUp(AWhackARaccGame::KIND_BARNBUCK, 5, 6);
  Swing(6);
  EXPECT_EQ(m_oScene.m_aCollected, std::vector<int>({5}));
  EXPECT_FALSE(m_oGame.m_aHoles[6].m_bOccupied);
  // An empty hole, and one already hit: a miss, no rumble.
  const size_t uiRumbles = m_oScene.m_aRumbles.size();
  Swing(8);
  Swing(0);
  EXPECT_EQ(m_oScene.m_aRumbles.size(), uiRumbles);
  EXPECT_EQ(m_oScene.m_aCues.back(), 305);
  EXPECT_EQ(m_oScene.m_aEffects.back(), AWhackARaccRules::EFFECT_MISS);
}

TEST_F(AWhackARaccRulesTest, ASecondSwingWaitsForBothCooldowns)
{
  EXPECT_TRUE(AWhackARaccRules::StartSwing(m_oGame, m_oScene));
  EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iSwingState, 1);
  EXPECT_FALSE(AWhackARaccRules::StartSwing(m_oGame, m_oScene)) << "within Floats[6]";
  // Another hole: the global cooldown (Floats[7]) still holds it.
  m_oGame.GetCurrentPlayer().m_iTargetHole = 0;
  EXPECT_FALSE(AWhackARaccRules::StartSwing(m_oGame, m_oScene));
  m_oGame.m_fGlobalCooldown -= 0.3f;
  EXPECT_TRUE(AWhackARaccRules::StartSwing(m_oGame, m_oScene));
}

TEST_F(AWhackARaccRulesTest, FromNineToTenTheUnitsDialTurnsOnThroughZero)
{
  AWhackARaccPlayer& rPlayer = m_oGame.GetCurrentPlayer();
  rPlayer.m_iLevelScore = 9;
  for (int i = 0; i < 200; i++) AWhackARaccRules::UpdateScoreDials(m_oGame, m_oScene, 0.05f);
  EXPECT_FLOAT_EQ(m_oGame.m_afDialAngles[0], 9 * 3.14159265f * 0.2f);
  rPlayer.m_iLevelScore = 10;
  float fLast = -10.0f;
  bool bForward = true;
  AWhackARaccRules::UpdateScoreDials(m_oGame, m_oScene, 0.05f);
  EXPECT_FLOAT_EQ(m_oGame.m_afDialAngles[0], -0.62831855f) << "9 sits one turn back";
  for (int i = 0; i < 40; i++)
  {
    bForward &= m_oGame.m_afDialAngles[0] >= fLast;
    fLast = m_oGame.m_afDialAngles[0];
    AWhackARaccRules::UpdateScoreDials(m_oGame, m_oScene, 0.05f);
  }
  EXPECT_TRUE(bForward);
  EXPECT_FLOAT_EQ(m_oGame.m_afDialAngles[0], 0.0f);
  EXPECT_FLOAT_EQ(m_oGame.m_afDialAngles[1], 3.14159265f * 0.2f);
  EXPECT_EQ(AWhackARaccRules::GetDialDigit(1234, 2), 2);
}

TEST_F(AWhackARaccRulesTest, AKeyHeldKeepsTheCursorWhileTheStickRests)
{
  AWhackARaccPlayer& rPlayer = m_oGame.GetCurrentPlayer();
  AWhackARaccRules::MoveCursorByKey(rPlayer, -1, 0);
  EXPECT_EQ(rPlayer.m_iColumn, 0);
  AWhackARaccRules::MoveCursorByStick(rPlayer, 0.0f, 0.0f, TTRUE, TFALSE);
  EXPECT_EQ(rPlayer.m_iColumn, 0);
  AWhackARaccRules::MoveCursorByKey(rPlayer, 1, 0);
  EXPECT_EQ(rPlayer.m_iColumn, 1);
  AWhackARaccRules::MoveCursorByKey(rPlayer, 5, 5);
  EXPECT_EQ(rPlayer.m_iColumn, 2);
  EXPECT_EQ(rPlayer.m_iRow, 2);
  AWhackARaccRules::MoveCursorByStick(rPlayer, -0.5f, 0.5f, TFALSE, TFALSE);
  EXPECT_EQ(rPlayer.m_iColumn, 0);
  EXPECT_EQ(rPlayer.m_iRow, 0);
}

TEST_F(AWhackARaccRulesTest, EscapesClearTheCleanFlagAndTheTauntRaisesEveryRaccoon)
{
  // A raccoon going down unhit clears it; a character only when worth something.
  m_oData.m_aiInts[2] = 0;
  PutUp(AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::ORMOND, 4);
  m_oGame.m_aCharacters[AWhackARaccGame::ORMOND].m_fTimer = 0.1f;
  AWhackARaccRules::UpdateCharacters(m_oGame, m_oScene, 0.2f);
  AWhackARaccRules::UpdateCharacters(m_oGame, m_oScene, 0.0f);
  EXPECT_EQ(m_oGame.m_aCharacters[AWhackARaccGame::ORMOND].m_iState, AWhackARaccPopUp::STATE_IDLE);
  EXPECT_FALSE(m_oGame.m_aHoles[4].m_bOccupied);
  EXPECT_TRUE(m_oGame.GetCurrentPlayer().m_bClean);
  PutUp(AWhackARaccGame::KIND_RACCOON, 2, 4);
  m_oGame.m_aRaccoons[2].m_fTimer = 0.1f;
  AWhackARaccRules::UpdateRaccoons(m_oGame, m_oScene, 0.2f);
  AWhackARaccRules::UpdateRaccoons(m_oGame, m_oScene, 0.0f);
  EXPECT_FALSE(m_oGame.GetCurrentPlayer().m_bClean);
  // The taunt: every hole holds its raccoon, up for Floats[5].
  PutUp(AWhackARaccGame::KIND_CHARACTER, AWhackARaccGame::COYOTE, 0);
  AWhackARaccRules::StartTaunt(m_oGame, m_oScene);
  EXPECT_EQ(m_oGame.m_aCharacters[AWhackARaccGame::COYOTE].m_iState, AWhackARaccPopUp::STATE_GOING_DOWN);
  for (int n = 0; n < AWhackARaccGame::NUM_HOLES; n++)
  {
    EXPECT_EQ(m_oGame.m_aHoles[n].m_iOccupant, n);
    EXPECT_EQ(m_oGame.m_aRaccoons[n].m_iState, AWhackARaccPopUp::STATE_RISING);
    EXPECT_FLOAT_EQ(m_oGame.m_aRaccoons[n].m_fTimer, m_oData.m_afFloats[5]);
  }
}

TEST_F(AWhackARaccRulesTest, AnEscapedBarnbuckHopsOnceThenFallsThroughItsFloor)
{
  m_oGame.m_iCurrentLevel = 0;
  m_oGame.m_aHoles[0].m_vPosition = TVector4(1.0f, 2.0f, 3.0f, 1.0f);
  // The level's barnbuck entry: its time, 2 s; random holes from 0.
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 2.0f);
  const AWhackARaccPopUp& rCoin = m_oGame.m_aBarnbucks[0];
  ASSERT_EQ(rCoin.m_iPhase, 1);
  EXPECT_TRUE(m_oScene.m_abBarnbucks[0]);
  bool bHopped = false;
  for (int i = 0; i < 400 && m_oScene.m_abBarnbucks[0]; i++)
  {
    AWhackARaccRules::UpdateBarnbucks(m_oGame, m_oScene, 1.0f / 60.0f);
    bHopped |= rCoin.m_iPhase == 2;
  }
  EXPECT_TRUE(bHopped);
  EXPECT_FALSE(m_oScene.m_abBarnbucks[0]) << "hidden below its floor";
  EXPECT_TRUE(m_oGame.GetCurrentPlayer().m_bClean);
  EXPECT_FALSE(m_oGame.m_aHoles[rCoin.m_iHole < 0 ? 0 : rCoin.m_iHole].m_bOccupied);
}

// A hit coin is left to its flight to the counter: it bounces no more and
// stays in view, while the other coin bounces on.
TEST_F(AWhackARaccRulesTest, AHitBarnbuckIsLeftToItsFlightToTheCounter)
{
  m_oGame.m_iCurrentLevel = 0;
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 2.0f);
  const int iHole = m_oGame.m_aBarnbucks[0].m_iHole;
  ASSERT_GE(iHole, 0);
  Swing(iHole);
  ASSERT_EQ(m_oScene.m_aCollected, std::vector<int>{0});
  m_oScene.m_aiMatrixSets[0] = m_oScene.m_aiMatrixSets[1] = 0;
  for (int i = 0; i < 120; i++) AWhackARaccRules::UpdateBarnbucks(m_oGame, m_oScene, 1.0f / 60.0f);
  EXPECT_EQ(m_oScene.m_aiMatrixSets[0], 0);
  EXPECT_TRUE(m_oScene.m_abBarnbucks[0]);
  EXPECT_GT(m_oScene.m_aiMatrixSets[1], 0);
}

// A hit barnbuck hidden while its collect effect still runs (a level starts)
// is not launched again until that effect ends (which would hide the new
// coin), and a launch shows it at full opacity and its size again.
TEST_F(AWhackARaccRulesTest, AHitBarnbuckIsNotLaunchedAgainUntilItsCollectEffectEnds)
{
  m_oGame.m_iCurrentLevel = 0;
  PutUp(AWhackARaccGame::KIND_BARNBUCK, 0, 8);
  m_oScene.m_abBarnbucks[0] = true;
  m_oScene.m_afOpacity[0] = 0.1f;
  m_oScene.m_afScale[1] = 0.1f;
  Swing(8);
  ASSERT_EQ(m_oScene.m_aCollected, std::vector<int>{0});
  AWhackARaccRules::HideBarnbuck(m_oGame, m_oScene, 0);
  // The level's barnbuck entry launches two coins.
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 2.0f);
  EXPECT_FALSE(m_oScene.m_abBarnbucks[0]);
  EXPECT_TRUE(m_oScene.m_abBarnbucks[1]);
  EXPECT_TRUE(m_oScene.m_abBarnbucks[2]);
  EXPECT_FLOAT_EQ(m_oScene.m_afOpacity[1], 1.0f);
  EXPECT_FLOAT_EQ(m_oScene.m_afScale[1], 0.5f);
  // Once the effect has ended the coin is launched again, in full view.
  AWhackARaccRules::OnBarnbuckCollected(m_oGame, m_oScene, 0);
  EXPECT_TRUE(m_oScene.m_abBarnbucks[1]);
  m_oData.GetLevel(0).m_pEntries[1].m_iSpawned = 0;
  AWhackARaccRules::UpdateSpawns(m_oGame, m_oScene, 2.0f);
  EXPECT_TRUE(m_oScene.m_abBarnbucks[0]);
  EXPECT_FLOAT_EQ(m_oScene.m_afOpacity[0], 1.0f);
}
