// Chicken launch's rules over its record, on a scene that records what they
// ask of it: the bash's countdown, ticks and judgement, the turn cycle, the
// speed and lane limits, rings (their fading and spin) and boosts, the
// boost's flap speed, the flying chicken's transform and bank roll, the
// stall, the impacts (zones, the board's score and the chicken stuck facing
// out of it, surfaces by exact name, the floor glance outside the lane, a
// tumbling fall into a collider), the shake and slide on the board, the end
// camera, and the result rows and tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MiniGame/ChickenLaunch/AChickenFireGame.h"

using namespace Vorlen;
namespace ChickenRules = AChickenFireRules;

namespace {

// Stands in for the game's world: commands are stored in public members for the tests to read, and
// questions are answered from members the tests set beforehand. Left as it is built, it has no
// surface, no objects, no locators and no sounding cues, and each sweep is clear, so a test
// switches on only what its rule should meet.
struct TChickenScene : AChickenFireWorld
{
  // The cue's own number serves as its handle, so a rule that keeps the handle can be followed by
  // cue number.
  TINT32 PlayCue(TINT32 a_iCue, const TVector4&, TFLOAT) override
  {
    m_aCues.push_back(a_iCue);
    return a_iCue;
  }
  TINT32 PlayCueEx(TINT32 a_iCue, TFLOAT) override
  {
    m_aCues.push_back(a_iCue);
    return a_iCue;
  }
  // With m_bCuesSound off each cue counts as finished at once; -1 is the handle of no cue and is
  // never in use.
  TBOOL IsCueUsed(TINT32 a_iHandle) override { return a_iHandle != -1 && m_bCuesSound; }
  void SetForcedMusic(TINT32 a_iMusic) override
  {
    // Clearing the applied value makes the order matter: m_iAppliedMusic equals the new music only
    // if ApplyForcedMusic is called after this, not before.
    m_iMusic = a_iMusic;
    m_iAppliedMusic = -1;
  }
  void ApplyForcedMusic() override { m_iAppliedMusic = m_iMusic; }
  void StartBoostFeathers() override { m_iFeatherStarts++; }
  void TurnBoostFeathers(const TVector4& a_rDirection) override { m_aFeatherTurns.push_back(a_rDirection); }
  void PlayChicken(TINT32 a_iAnimation) override
  {
    // The request is recorded either way, but it only becomes the playing animation when
    // m_bAnimationsPlay is on. With it off, IsChickenPlaying answers no to everything.
    m_aAnimations.push_back(a_iAnimation);
    if (m_bAnimationsPlay) m_iPlaying = a_iAnimation;
  }
  TBOOL IsChickenPlaying(TINT32 a_iAnimation) override { return m_bAnimationsPlay && a_iAnimation == m_iPlaying; }
  void SetChickenSpeed(TINT32 a_iAnimation, TFLOAT a_fSpeed) override { m_aSpeeds.push_back({a_iAnimation, a_fSpeed}); }
  void PlaceChicken(const TVector4& a_rPosition, const TVector4& a_rDirection) override { m_aPlaced.push_back({a_rPosition, a_rDirection}); }
  void PlaceFlyingChicken(const TMatrix44& a_rTransform) override { m_aFlying.push_back(a_rTransform); }
  TBOOL GetLocator(const char* a_szName, TVector4& a_rPosition) override
  {
    const auto it = m_aLocators.find(a_szName);
    // An unknown name leaves a_rPosition as the caller had it, so the result has to be looked at
    // first.
    if (it == m_aLocators.end()) return TFALSE;
    a_rPosition = it->second[0];
    return TTRUE;
  }
  TBOOL GetLocatorAxis(const char* a_szName, TINT32 a_iAxis, TVector4& a_rAxis) override
  {
    const auto it = m_aLocators.find(a_szName);
    if (it == m_aLocators.end()) return TFALSE;
    // Index 0 holds the position, so axis 0 is at 1 and axis 2 at 3. An entry whose axes are asked
    // for needs all four vectors; one with a position alone will do only for GetLocator.
    a_rAxis = it->second[1 + a_iAxis];
    return TTRUE;
  }
  void SetRingOpacity(TINT32 a_iRing, TFLOAT a_fOpacity) override { m_aRingOpacity[a_iRing] = a_fOpacity; }
  // A ring nobody has set counts as fully opaque. Asking with count() first keeps operator[] from
  // adding an entry, so an absent entry still proves that the rules never set that ring's opacity.
  TFLOAT GetRingOpacity(TINT32 a_iRing) override { return m_aRingOpacity.count(a_iRing) ? m_aRingOpacity[a_iRing] : 1.0f; }
  // Angles add up from 0, so a test reads the total turn over its frames, not the last step.
  void SpinRing(TINT32 a_iRing, TFLOAT a_fAngle) override { m_aRingSpin[a_iRing] += a_fAngle; }
  // A null name is stored as an empty string, because building a std::string from null is
  // undefined.
  void ShowUlric(const char* a_szAnimation) override { m_aUlric.push_back(a_szAnimation ? a_szAnimation : ""); }
  void ShakeCamera(const TVector4& a_rOffset) override { m_aShakes.push_back(a_rOffset); }
  void PlaceEndCamera() override { m_iEndCameras++; }
  void ShowScoreCard(TINT32 a_iScore) override { m_aCards.push_back(a_iScore); }
  void SetRangeLighting() override { m_iLightings++; }
  void HideHud() override { m_iHudHidden++; }
  TFLOAT RandomShakeAngle() override { return m_fShakeAngle; }
  // The first m_iSweepHits sweeps hit a slope; the rest are clear.
  TBOOL SweepSphere(const TVector4&, const TVector4&, TFLOAT, AChickenFireHit& a_rHit) override
  {
    // The counter goes up on clear sweeps too, so m_iSweeps is the number of calls. With
    // m_iSweepHits at 6, calls one to six hit and the seventh is clear.
    if (m_iSweeps++ >= m_iSweepHits) return TFALSE;
    a_rHit.m_fDistance = 0.1f;
    // Up is -y in these coordinates, so this unit normal points up and towards +z: a slope that
    // faces a chicken flying along -z.
    a_rHit.m_vNormal = TVector4(0.0f, -0.8f, 0.6f, 0.0f);
    return TTRUE;
  }
  void SetCountdown(TINT32 a_iNumber) override
  {
    // Only changes are stored, so a rule that sets the number every frame still leaves a short
    // list such as 5, 4, 3, 2, 1.
    if (m_aCountdown.empty() || m_aCountdown.back() != a_iNumber) m_aCountdown.push_back(a_iNumber);
  }
  void ShowMessage(TINT32 a_iText) override { m_aMessages.push_back(a_iText); }
  TBOOL CastTerrain(const TVector4&, const TVector4&, TFLOAT, AChickenFireHit& a_rHit) override
  {
    // An empty name means that the ray meets nothing. Otherwise each ray hits one unit away,
    // whatever its start, direction and length.
    if (m_oSurface.empty()) return TFALSE;
    a_rHit.m_fDistance = 1.0f;
    // The pointer goes into m_oSurface, so a hit's name is good only while that string is left
    // unchanged.
    a_rHit.m_szSurface = m_oSurface.c_str();
    a_rHit.m_iType = m_iSurfaceType;
    return TTRUE;
  }
  TINT32 CastObjects(const TVector4&, const TVector4&, TFLOAT, AChickenFireHit* a_pHits, TINT32 a_iMaxHits) override
  {
    // Never writes more than the caller's array holds; hits beyond a_iMaxHits are dropped from the
    // end.
    const TINT32 iCount = std::min(TINT32(m_aObjectHits.size()), a_iMaxHits);
    for (TINT32 i = 0; i < iCount; i++) a_pHits[i] = m_aObjectHits[i];
    return iCount;
  }
  void CreateEffect(const char* a_szEffect, const TVector4& a_rAt, const TVector4& a_rDirection) override
  {
    m_aEffects.push_back({a_szEffect, a_rAt});
    m_aEffectDirections.push_back(a_rDirection);
  }
  // The sum is zero unless a test sets m_vNormal, and the rules take a zero sum as a glance that
  // keeps the direction.
  TVector4 GetContactNormalSum(const TVector4&, const TVector4&) override { return m_vNormal; }
  int CountEffects(const std::string& a_rName) const
  {
    return int(std::count_if(m_aEffects.begin(), m_aEffects.end(), [&](const auto& rEffect) { return rEffect.first == a_rName; }));
  }
  int Count(int a_iCue) const { return int(std::count(m_aCues.begin(), m_aCues.end(), a_iCue)); }
  bool Has(const std::vector<int>& a_rList, int a_iValue) const { return std::find(a_rList.begin(), a_rList.end(), a_iValue) != a_rList.end(); }

  std::vector<int> m_aCues;
  std::vector<int> m_aAnimations;
  bool m_bAnimationsPlay = false;
  int m_iPlaying = -1;
  std::vector<std::pair<int, float>> m_aSpeeds;
  std::vector<std::pair<TVector4, TVector4>> m_aPlaced;
  std::vector<TMatrix44> m_aFlying;
  // A locator's position and its three axes reversed.
  std::map<std::string, std::vector<TVector4>> m_aLocators;
  std::map<int, float> m_aRingOpacity;
  std::map<int, float> m_aRingSpin;
  std::vector<std::string> m_aUlric;
  std::vector<TVector4> m_aShakes;
  float m_fShakeAngle = 0.0f;
  int m_iEndCameras = 0;
  std::vector<int> m_aCards;
  int m_iLightings = 0;
  int m_iHudHidden = 0;
  int m_iSweeps = 0;
  int m_iSweepHits = 0;
  std::vector<int> m_aCountdown;
  std::vector<int> m_aMessages;
  int m_iMusic = -1;
  // Stays at -1 until ApplyForcedMusic runs after the latest SetForcedMusic.
  int m_iAppliedMusic = -1;
  int m_iFeatherStarts = 0;
  std::vector<TVector4> m_aFeatherTurns;
  bool m_bCuesSound = false;
  std::string m_oSurface;
  int m_iSurfaceType = 0;
  TVector4 m_vNormal = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  std::vector<AChickenFireHit> m_aObjectHits;
  std::vector<std::pair<std::string, TVector4>> m_aEffects;
  std::vector<TVector4> m_aEffectDirections;
};

// Holds one game and one bare scene. The game outlives the cases looped over inside a test, so
// those loops set back what the case before has changed and often take a scene of their own, whose
// lists start empty.
class AChickenFireRulesTest : public ::testing::Test
{
protected:
  AChickenFireRulesTest()
  {
    m_oGame.m_vTarget = TVector4(0.0f, -5.0f, -200.0f, 1.0f);
    // The board's score falls from the inner radius outwards over the ring width, so with these
    // numbers it reaches 0 at 1 + 4.5 = 5.5 from the target.
    m_oGame.m_fInnerRadius = 1.0f;
    m_oGame.m_fRingWidth = 4.5f;
    ChickenRules::StartTurn(m_oGame, TFALSE);
  }
  // In flight along -z at a height, power 1.
  void Fly(TFLOAT a_fX, TFLOAT a_fZ = 0.0f)
  {
    // Sets the phase, place, direction and power and nothing else: bank, boosts, timers, score and
    // m_vPrevious keep what the test left in them. Call it before setting another phase, as it
    // puts the flying one back.
    m_oGame.m_iPhase = AChickenFireGame::PHASE_FLYING;
    m_oGame.m_vChicken = TVector4(a_fX, -10.0f, a_fZ, 1.0f);
    m_oGame.m_vDirection = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
    m_oGame.m_fPower = 1.0f;
  }

  AChickenFireGame m_oGame;
  TChickenScene m_oScene;
};

// Compares x, y and z only; a difference in w goes unnoticed.
void ExpectNear(const TVector4& a_rActual, const TVector4& a_rExpected, const char* a_szWhat)
{
  SCOPED_TRACE(a_szWhat);
  EXPECT_NEAR(a_rActual.x, a_rExpected.x, 1e-5f);
  EXPECT_NEAR(a_rActual.y, a_rExpected.y, 1e-5f);
  EXPECT_NEAR(a_rActual.z, a_rExpected.z, 1e-5f);
}

}  // namespace

TEST_F(AChickenFireRulesTest, TheBashCountsDownFromFiveAndTicksEachWholeSecond)
{
  m_oGame.m_iPhase = AChickenFireGame::PHASE_READY;
  ChickenRules::StartBash(m_oGame, m_oScene);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_BASHING);
  EXPECT_EQ(m_oScene.m_aCues, std::vector<int>{125});
  EXPECT_FLOAT_EQ(m_oGame.m_fPower, 0.1f);
  // The limit of 40 frames, 12 s, keeps a countdown that never ends from hanging the test; five
  // seconds at 0.3 take 17 frames.
  for (int i = 0; i < 40 && m_oGame.m_iPhase == AChickenFireGame::PHASE_BASHING; i++) ChickenRules::UpdateBash(m_oGame, m_oScene, 0.3f);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_JUDGE);
  EXPECT_EQ(m_oScene.m_aCountdown, (std::vector<int>{5, 4, 3, 2, 1}));
  // Five ticks in all: four with cue 138 and the closing one with 139.
  EXPECT_EQ(m_oScene.Count(138), 4);
  EXPECT_EQ(m_oScene.Count(139), 1);
  // Left alone the power fell to 0: under power.
  EXPECT_FLOAT_EQ(m_oGame.m_fPower, 0.0f);

  // A timer that lands on 0 exactly ends the bash without the last tick.
  TChickenScene oExact;
  AChickenFireGame oGame;
  // Halves are exact in binary, so five seconds less ten steps of 0.5 is 0 to the bit. Steps of
  // 0.3 jump past 0, which is the case above that does play cue 139.
  ChickenRules::StartBash(oGame, oExact);
  while (oGame.m_iPhase == AChickenFireGame::PHASE_BASHING) ChickenRules::UpdateBash(oGame, oExact, 0.5f);
  EXPECT_EQ(oExact.Count(138), 4);
  EXPECT_EQ(oExact.Count(139), 0);
}

TEST_F(AChickenFireRulesTest, PressesAddPowerUntilTheLastFrameAndTheJudgementPicksTheOutcome)
{
  ChickenRules::StartBash(m_oGame, m_oScene);
  // With the loss switched off, the power changes by presses alone and the sums below come out
  // whole.
  m_oGame.m_oTuning.m_fBashRed = 0.0f;
  m_oGame.GetInput().m_bPressed = TTRUE;
  ChickenRules::UpdateBash(m_oGame, m_oScene, 0.5f);
  // StartBash leaves 0.1 and one press adds the default step of 0.1.
  EXPECT_FLOAT_EQ(m_oGame.m_fPower, 0.2f);
  // The press in the frame the countdown ends adds nothing.
  m_oGame.m_fTimer = 0.2f;
  // The button is still down, but 0.2 s less 0.3 s is below 0, so this frame goes to the judgement
  // and the power stays at 0.2.
  ChickenRules::UpdateBash(m_oGame, m_oScene, 0.3f);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_JUDGE);
  EXPECT_FLOAT_EQ(m_oGame.m_fPower, 0.2f);

  struct Case
  {
    float fPower;
    int iPhase;
    int iMusic;
  };
  const AChickenFireTuning oTuning;
  // The marks themselves show which side they belong to: exactly 0.85 still throws, while exactly
  // 0.5 already fails. A throw therefore needs a power above 0.5 and at most 0.85.
  for (const Case& rCase : {Case{oTuning.m_fOverPowerBash, AChickenFireGame::PHASE_THROW, 52},
                            Case{oTuning.m_fUnderPowerBash, AChickenFireGame::PHASE_UNDER_POWER_FAIL, 51},
                            Case{0.86f, AChickenFireGame::PHASE_OVER_POWER_FAIL, 50}, Case{0.6f, AChickenFireGame::PHASE_THROW, 52}})
  {
    SCOPED_TRACE(rCase.fPower);
    m_oGame.m_fPower = rCase.fPower;
    ChickenRules::Judge(m_oGame, m_oScene);
    EXPECT_EQ(m_oGame.m_iPhase, rCase.iPhase);
    EXPECT_EQ(m_oScene.m_iMusic, rCase.iMusic);
    // Applied at once, not at the music's next choice.
    EXPECT_EQ(m_oScene.m_iAppliedMusic, rCase.iMusic);
  }
}

TEST_F(AChickenFireRulesTest, TwoPlayersTakeTurnsAndACycleStartsAgainWithThePointsCleared)
{
  m_oGame.m_iPlayerCount = 2;
  m_oGame.m_iScore = 6;
  m_oGame.m_iBonus = 5;
  ChickenRules::StartTurn(m_oGame, TTRUE);
  EXPECT_EQ(m_oGame.m_iCurrentPlayer, 1);
  // m_iScore is one below the points it stands for, with -1 for none, so 6 counts as 7, and 7 + 5
  // of bonus makes 12.
  EXPECT_EQ(m_oGame.m_aiPoints[0], 12);
  EXPECT_EQ(m_oGame.m_iScore, -1);
  EXPECT_EQ(m_oGame.m_iBoostsLeft, 1);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_AWAIT_COUNTDOWN);
  // Player 2's turn ends (or someone fails): a new cycle at player 1.
  ChickenRules::StartTurn(m_oGame, TFALSE);
  // Players are counted from 0, so this is player 1 again, and the 12 points of the last cycle are
  // gone.
  EXPECT_EQ(m_oGame.m_iCurrentPlayer, 0);
  EXPECT_EQ(m_oGame.m_aiPoints[0], 0);
}

TEST_F(AChickenFireRulesTest, SpeedStaysWithinItsLimitsAndTheLaneWarnsThenEnds)
{
  // The powers at both ends lie beyond what the speed follows: from 0 to 3 it has to stay between
  // 10 and 60.
  for (float fPower : {0.0f, 0.2f, 1.0f, 2.5f, 3.0f})
  {
    SCOPED_TRACE(fPower);
    const TFLOAT fSpeed = ChickenRules::GetSpeed(fPower);
    EXPECT_GE(fSpeed, 10.0f);
    EXPECT_LE(fSpeed, 60.0f);
  }
  struct Case
  {
    float fX;
    bool bWarning;
    bool bOut;
  };
  // One side is tried with a negative x, since the limit is on the distance from the lane's
  // middle. At 43 the chicken is only warned; at 43.5 the flight is over, and the warning's cue
  // and message do not come as well.
  for (const Case& rCase : {Case{30.0f, false, false}, Case{-43.0f, true, false}, Case{43.5f, false, true}})
  {
    SCOPED_TRACE(rCase.fX);
    TChickenScene oScene;
    Fly(rCase.fX);
    EXPECT_EQ(ChickenRules::CheckFlightLimits(m_oGame, oScene, 0.02f), rCase.bOut);
    EXPECT_EQ(m_oGame.m_iPhase == AChickenFireGame::PHASE_OUT_OF_RANGE, rCase.bOut);
    EXPECT_EQ(oScene.Count(137), rCase.bWarning ? 1 : 0);
    EXPECT_EQ(oScene.Has(oScene.m_aMessages, 1042), rCase.bWarning);
    EXPECT_EQ(oScene.Count(160), rCase.bOut ? 1 : 0);
  }
}

TEST_F(AChickenFireRulesTest, RingsFlownThroughGiveBonusAndBoostsUpToFive)
{
  // Seven rings in flight order, 10 apart from z -10 to -70. The first six are centred on the path
  // and the last is moved 3 to the side.
  for (int i = 0; i < 7; i++) m_oGame.AddRing(TVector4(i == 6 ? 3.0f : 0.0f, -10.0f, -10.0f - 10.0f * float(i), 1.0f));
  EXPECT_EQ(m_oGame.m_avRings[0].z, -10.0f);
  Fly(0.0f);
  m_oGame.m_iBoostsLeft = 1;
  for (int i = 0; i < 7; i++)
  {
    // Half a unit beyond ring i, so each update has exactly one new ring behind the chicken.
    m_oGame.m_vChicken.z = -10.5f - 10.0f * float(i);
    ChickenRules::UpdateRings(m_oGame, m_oScene, 0.02f);
  }
  EXPECT_EQ(m_oGame.m_iRingsPassed, 7);
  // One boost and six rings would make 7, but the count stops at 5.
  EXPECT_EQ(m_oGame.m_iBoostsLeft, 5);
  // The seventh ring, 3 off the chicken, passed without a bonus.
  EXPECT_EQ(m_oGame.m_iBonus, 30);
  // Six rings at 5 each make 30, kept in the bonus and in the ring points alike.
  EXPECT_EQ(m_oGame.m_iRingPoints, 30);
  EXPECT_EQ(m_oScene.Count(134), 6);
  // Past the list's room: skipped.
  for (int i = 0; i < AChickenFireGame::MAX_RINGS; i++) m_oGame.AddRing(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  // Seven rings were there already, so the last seven calls find the list full. They must leave it
  // as it is, not write past its end.
  EXPECT_EQ(m_oGame.m_iNumRings, AChickenFireGame::MAX_RINGS);
}

TEST_F(AChickenFireRulesTest, ABoostStartsOnAPressAndItsFeathersBlowBackEveryFrame)
{
  Fly(0.0f);
  // A unit direction with two parts, so that a reversal of only one of them would show below.
  m_oGame.m_vDirection = TVector4(0.6f, 0.0f, -0.8f, 0.0f);
  m_oGame.m_iBoostsLeft = 1;
  m_oGame.GetInput().m_bPressed = TTRUE;
  ChickenRules::UpdateFlying(m_oGame, m_oScene, 0.02f);
  EXPECT_TRUE(m_oGame.m_bBoosting);
  EXPECT_EQ(m_oGame.m_iBoostsLeft, 0);
  EXPECT_EQ(m_oScene.m_iFeatherStarts, 1);
  EXPECT_EQ(m_oScene.Count(141), 1);
  // The press with no boost left starts nothing; the feathers still turn.
  ChickenRules::UpdateFlying(m_oGame, m_oScene, 0.02f);
  // The button is still held here, so it is the empty boost count that prevents a second start.
  EXPECT_EQ(m_oScene.m_iFeatherStarts, 1);
  // One turn for each of the two updates. The check is an ASSERT because the lines below index
  // into the list.
  ASSERT_EQ(m_oScene.m_aFeatherTurns.size(), 2u);
  EXPECT_FLOAT_EQ(m_oScene.m_aFeatherTurns[0].x, -0.6f);
  EXPECT_FLOAT_EQ(m_oScene.m_aFeatherTurns[0].z, 0.8f);
}

TEST_F(AChickenFireRulesTest, TwoSecondsOfStallDive)
{
  Fly(0.0f, -20.0f);
  m_oGame.m_fPower = 0.0f;
  int iFrames = 0;
  while (m_oGame.m_iPhase == AChickenFireGame::PHASE_FLYING && iFrames < 200)
  {
    ChickenRules::UpdateFlying(m_oGame, m_oScene, 0.1f);
    // Set back to 0 after each update, so that power gained in flight cannot end the stall before
    // its two seconds are up.
    m_oGame.m_fPower = 0.0f;
    iFrames++;
  }
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_STALL_DIVE);
  // The tolerance is a little more than one frame of 0.1 s, as adding up tenths may end the stall
  // a frame early or late.
  EXPECT_NEAR(float(iFrames) * 0.1f, 2.0f, 0.11f);
  // Steep and fast enough, it flies again.
  for (int i = 0; i < 100 && m_oGame.m_iPhase == AChickenFireGame::PHASE_STALL_DIVE; i++) ChickenRules::UpdateStallDive(m_oGame, m_oScene, 0.1f);
  // The loop above gives up after 100 frames, 10 s, so a dive that never recovers fails here and
  // does not hang.
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_FLYING);
}

TEST_F(AChickenFireRulesTest, AZoneScoresItsValueWithATimeBonusAndTheBoardByDistance)
{
  Fly(0.0f, -190.0f);
  m_oGame.m_fFlightTime = 20.0f;
  m_oScene.m_oSurface = "success_10";
  TFLOAT fDistance = 0.0f;
  const TINT32 iOutcome = ChickenRules::CheckCollision(m_oGame, m_oScene, fDistance);
  // CheckCollision only reports which surface was met; the score and the phase change in
  // ActOnOutcome, which therefore has to be called after it with the same distance.
  EXPECT_EQ(iOutcome, 14);
  ChickenRules::ActOnOutcome(m_oGame, m_oScene, iOutcome, fDistance);
  // Ten points are stored as 9, one below their value.
  EXPECT_EQ(m_oGame.m_iScore, 9);
  EXPECT_EQ(m_oGame.m_iTimeBonus, 25);
  EXPECT_TRUE(m_oGame.m_bSuccess);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_END_CAMERA);
  TINT32 aiRows[3];
  ChickenRules::GetResultRows(m_oGame, aiRows);
  // The row turns the stored score back into points and multiplies by ten: (9 + 1) * 10 = 100.
  EXPECT_EQ(aiRows[1], 100);
  EXPECT_EQ(aiRows[2], 25);

  struct Case
  {
    float fDistance;
    int iScore;
  };
  // At the inner radius of 1 or nearer the score is the full 9, and from 5.5 on it is 0, never
  // negative. Halfway, at 3.25, (5.5 - 3.25) / 4.5 = 0.5 of 9 is 4.5, which is cut to 4.
  for (const Case& rCase : {Case{1.0f, 9}, Case{5.5f, 0}, Case{9.0f, 0}, Case{0.0f, 9}, Case{3.25f, 4}})
  {
    SCOPED_TRACE(rCase.fDistance);
    Fly(0.0f);
    m_oGame.m_vChicken = m_oGame.m_vTarget + TVector4(rCase.fDistance, 0.0f, 0.0f, 0.0f);
    ChickenRules::HitBoard(m_oGame, m_oScene, 0.5f);
    EXPECT_EQ(m_oGame.m_iScore, rCase.iScore);
    EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_BOARD_IMPACT);
  }
}

TEST_F(AChickenFireRulesTest, SurfacesGoByExactNameAndAFloorGlanceOutsideTheLaneCrashes)
{
  struct Case
  {
    const char* szSurface;
    float fX;
    TVector4 vNormal;
    int iOutcome;
    int iPhase;
  };
  const TVector4 vFloor(0.0f, -1.0f, -0.2f, 0.0f);
  // "board2" is not the board: it gets the general outcome 16, where the normal and the place
  // decide. The same floor tumbles at x 39 and crashes at 41, on either side of the lane's edge,
  // while the fence's normal points straight against the flight and crashes in the lane too.
  // "board" and "collision_barn" leave the phase alone, since their outcome is acted on later.
  for (const Case& rCase : {Case{"board", 0.0f, vFloor, 1, AChickenFireGame::PHASE_FLYING},
                            Case{"collision_barn", 0.0f, vFloor, 15, AChickenFireGame::PHASE_FLYING},
                            Case{"board2", 39.0f, vFloor, 16, AChickenFireGame::PHASE_GROUND_TUMBLE},
                            Case{"board2", 41.0f, vFloor, 16, AChickenFireGame::PHASE_CRASHED},
                            Case{"fence", 0.0f, TVector4(0.0f, 0.0f, 1.0f, 0.0f), 16, AChickenFireGame::PHASE_CRASHED},
                            Case{"col_power", 0.0f, vFloor, 3, AChickenFireGame::PHASE_TUMBLE},
                            Case{"col_tower", 0.0f, vFloor, 4, AChickenFireGame::PHASE_TUMBLE_FALL},
                            Case{"water", 0.0f, vFloor, 2, AChickenFireGame::PHASE_CRASHED}})
  {
    SCOPED_TRACE(std::string(rCase.szSurface) + " " + std::to_string(rCase.fX));
    // Puts the phase back to flying; without it a case would start in the phase the one before
    // ended in.
    Fly(rCase.fX, -100.0f);
    TChickenScene oScene;
    oScene.m_oSurface = rCase.szSurface;
    oScene.m_vNormal = rCase.vNormal;
    TFLOAT fDistance = 0.0f;
    EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, oScene, fDistance), rCase.iOutcome);
    EXPECT_EQ(m_oGame.m_iPhase, rCase.iPhase);
  }
  // A zero normal sum: a glance that keeps the direction.
  Fly(0.0f, -100.0f);
  m_oScene.m_oSurface = "rock";
  TFLOAT fDistance = 0.0f;
  // "rock" has no rule of its own and m_vNormal is still zero, so there is no side to bounce off.
  EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, m_oScene, fDistance), 16);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_TUMBLE);
  EXPECT_FLOAT_EQ(m_oGame.m_vDirection.z, -1.0f);
}

// Hits of the objects ray in their order: objects without flag 2 are passed
// over, a hard one bounces at its distance, a tree crashes with leaves
// falling from each of its foliage places.
TEST_F(AChickenFireRulesTest, ObjectHitsWithoutFlagTwoArePassedOverThenAHardOneBouncesOrATreeCrashes)
{
  // The normal points to +z, straight against the flight along -z, so each of these hits is head
  // on.
  auto Hit = [](TUINT32 a_uiFlags, TFLOAT a_fDistance) {
    AChickenFireHit oHit;
    oHit.m_uiFlags = a_uiFlags;
    oHit.m_fDistance = a_fDistance;
    oHit.m_vNormal = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    return oHit;
  };
  Fly(0.0f, -100.0f);
  // The first hit lacks flag 0x2 and the second has nothing besides it. Only the third has 0x2 and
  // 0x100 together, so the bounce is at 1.5 although two hits are nearer.
  m_oScene.m_aObjectHits = {Hit(0x20, 0.5f), Hit(0x2, 0.7f), Hit(0x2 | 0x100, 1.5f)};
  TFLOAT fDistance = 0.0f;
  EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, m_oScene, fDistance), 3);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_TUMBLE);
  EXPECT_FLOAT_EQ(fDistance, 1.5f);

  TChickenScene oTrees;
  AChickenFireHit oTree = Hit(0x2 | 0x10, 1.0f);
  oTree.m_bTree = TTRUE;
  oTree.m_iNumLeaves = 2;
  oTree.m_avLeaves[0] = TVector4(1.0f, -8.0f, -101.0f, 1.0f);
  oTree.m_avLeaves[1] = TVector4(2.0f, -9.0f, -101.0f, 1.0f);
  // The hit at 0.2 carries the same 0x10 as the tree but not 0x2, so the tree behind it is the one
  // that counts.
  oTrees.m_aObjectHits = {Hit(0x10, 0.2f), oTree};
  Fly(0.0f, -100.0f);
  EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, oTrees, fDistance), 16);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_CRASHED);
  EXPECT_FLOAT_EQ(fDistance, 1.0f);
  ASSERT_EQ(oTrees.CountEffects("leavesfall"), 2);
  EXPECT_FLOAT_EQ(oTrees.m_aEffects.back().second.y, -9.0f) << "at the foliage, not at the chicken";
  EXPECT_FLOAT_EQ(oTrees.m_aEffectDirections.back().y, -1.0f) << "up";
  // 0.75 of the distance on, 0.2 back along the normal.
  EXPECT_FLOAT_EQ(m_oGame.m_vChicken.z, -100.0f - 0.75f + 0.2f);

  TChickenScene oNothing;
  // The two flags of a hard object, but on two different hits: they do not add up.
  oNothing.m_aObjectHits = {Hit(0x2, 0.5f), Hit(0x100, 0.6f)};
  Fly(0.0f, -100.0f);
  EXPECT_EQ(ChickenRules::CheckCollision(m_oGame, oNothing, fDistance), 0);
  // fDistance still held 1.0 from the tree, so the -1 was written by this call.
  EXPECT_EQ(fDistance, -1.0f);
  EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_FLYING);
}

TEST_F(AChickenFireRulesTest, ATumblingFallEndsInAColliderOrInTheWater)
{
  for (const char* szSurface : {"board2", "collider", "lake"})
  {
    SCOPED_TRACE(szSurface);
    TChickenScene oScene;
    oScene.m_oSurface = szSurface;
    // Water is known by type 18 here, not by its name; the other two surfaces have type 0.
    oScene.m_iSurfaceType = std::string(szSurface) == "lake" ? 18 : 0;
    Fly(0.0f, -100.0f);
    // Has to follow Fly, which sets the flying phase.
    m_oGame.m_iPhase = AChickenFireGame::PHASE_TUMBLE_FALL;
    ChickenRules::UpdateTumbleFall(m_oGame, oScene, 0.02f);
    EXPECT_EQ(m_oGame.m_iPhase, std::string(szSurface) == "board2" ? AChickenFireGame::PHASE_TUMBLE_FALL : AChickenFireGame::PHASE_CRASHED);
    EXPECT_EQ(oScene.Count(140), std::string(szSurface) == "lake" ? 1 : 0);
  }
}

TEST_F(AChickenFireRulesTest, ResultRowsAndHighScoreTables)
{
  m_oGame.m_iRingPoints = 15;
  TINT32 aiRows[3];
  ChickenRules::GetResultRows(m_oGame, aiRows);
  EXPECT_EQ(aiRows[0], 15);
  // The turn starts with a score of -1, so the row is (-1 + 1) * 10 = 0.
  EXPECT_EQ(aiRows[1], 0);
  EXPECT_EQ(aiRows[2], 0);
  // Index 3 shares the table of index 0, and an index beyond it gets -1.
  const int aiTables[] = {55, 56, 57, 55, -1};
  for (int i = 0; i < 5; i++) EXPECT_EQ(ChickenRules::GetHighScoreTable(i), aiTables[i]) << i;
}

// Passed rings fade (both models, from the first's opacity) while the rest
// spin; once every ring is passed nothing changes any more.
TEST_F(AChickenFireRulesTest, PassedRingsFadeWhileTheOthersSpin)
{
  m_oGame.AddRing(TVector4(0.0f, -10.0f, -10.0f, 1.0f));
  m_oGame.AddRing(TVector4(0.0f, -10.0f, -20.0f, 1.0f));
  Fly(0.0f, -5.0f);
  ChickenRules::UpdateRings(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(m_oScene.m_aRingOpacity.count(0), 0u) << "nothing passed yet";
  // 0.03 in a frame of 0.1 s is a turn of 0.3 a second.
  EXPECT_FLOAT_EQ(m_oScene.m_aRingSpin[0], 0.03f);
  EXPECT_FLOAT_EQ(m_oScene.m_aRingSpin[1], 0.03f);
  m_oGame.m_vChicken.z = -10.5f;
  // This update passes the first ring: it stops spinning at once, while its fade only shows from
  // the next update on.
  ChickenRules::UpdateRings(m_oGame, m_oScene, 0.1f);
  ASSERT_EQ(m_oGame.m_iRingsPassed, 1);
  EXPECT_FLOAT_EQ(m_oScene.m_aRingSpin[0], 0.03f) << "passed: no more spin";
  EXPECT_FLOAT_EQ(m_oScene.m_aRingSpin[1], 0.06f);
  // The scene answers 1.0 for a ring that was never set, so the fade starts there and halves with
  // each frame of 0.1 s.
  for (float fExpected : {0.5f, 0.25f, 0.125f})
  {
    ChickenRules::UpdateRings(m_oGame, m_oScene, 0.1f);
    EXPECT_FLOAT_EQ(m_oScene.m_aRingOpacity[0], fExpected);
  }
  EXPECT_EQ(m_oScene.m_aRingOpacity.count(1), 0u);
  // Past the last ring: no fade, no spin.
  m_oGame.m_vChicken.z = -20.5f;
  ChickenRules::UpdateRings(m_oGame, m_oScene, 0.1f);
  // The update that passes the last ring still fades the first one, from 0.125 to 0.0625. The
  // update after it changes neither opacity nor spin, which is why the spin is noted in between.
  ASSERT_EQ(m_oGame.m_iRingsPassed, 2);
  const float fSpin = m_oScene.m_aRingSpin[1];
  ChickenRules::UpdateRings(m_oGame, m_oScene, 0.1f);
  EXPECT_FLOAT_EQ(m_oScene.m_aRingOpacity[0], 0.0625f);
  EXPECT_EQ(m_oScene.m_aRingSpin[1], fSpin);
}

// The boost's flap plays while boosting slowly, at twice its speed; the
// other flight animations keep theirs.
TEST_F(AChickenFireRulesTest, TheBoostFlapPlaysAtTwiceItsSpeed)
{
  // Without this the scene would never report an animation as playing, and m_iPlaying would stay
  // at -1.
  m_oScene.m_bAnimationsPlay = true;
  Fly(0.0f);
  m_oGame.m_bBoosting = TTRUE;
  m_oGame.m_fPower = 0.5f;
  ChickenRules::UpdateFlight(m_oGame, m_oScene, 0.02f);
  EXPECT_EQ(m_oScene.m_iPlaying, ChickenRules::ANIM_FLIGHT_FLAP_2);
  ASSERT_EQ(m_oScene.m_aSpeeds.size(), 1u);
  EXPECT_EQ(m_oScene.m_aSpeeds[0].first, ChickenRules::ANIM_FLIGHT_FLAP_2);
  EXPECT_FLOAT_EQ(m_oScene.m_aSpeeds[0].second, 2.0f);
  m_oGame.m_bBoosting = TFALSE;
  m_oGame.m_fPower = 1.0f;
  ChickenRules::UpdateFlight(m_oGame, m_oScene, 0.02f);
  EXPECT_EQ(m_oScene.m_iPlaying, ChickenRules::ANIM_FLIGHT_LOOP);
  // Still the one entry from the flap: going over to the loop sets no speed.
  EXPECT_EQ(m_oScene.m_aSpeeds.size(), 1u);
}

// The flying chicken faces its direction with its top up, rolled about the
// direction by its bank times its power (at most 1): its left side (+x)
// rises with a positive roll.
TEST_F(AChickenFireRulesTest, TheFlyingChickenIsRolledByItsBankAsFarAsItsPowerAllows)
{
  TMatrix44 oTransform;
  ChickenRules::GetFlightTransform(TVector4(1.0f, -2.0f, 3.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f), 0.5f, oTransform);
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  // The side axis is +x tilted by the roll. Its y is -s, and as up is -y, a positive roll lifts
  // that side.
  ExpectNear(oTransform.AsBasisVector4(0), TVector4(c, -s, 0.0f, 0.0f), "side");
  ExpectNear(oTransform.AsBasisVector4(1), TVector4(0.0f, 0.0f, 1.0f, 0.0f), "back");
  ExpectNear(oTransform.AsBasisVector4(2), TVector4(-s, -c, 0.0f, 0.0f), "top");
  ExpectNear(oTransform.GetTranslation(), TVector4(1.0f, -2.0f, 3.0f, 1.0f), "place");
  // Any direction: the back axis against it, the top up without a roll.
  TVector4 vDirection(1.0f, 0.5f, -2.0f, 0.0f);
  // Made a unit vector first, since the back axis is compared with exactly the reversed direction.
  vDirection.Normalise();
  ChickenRules::GetFlightTransform(TVector4(0.0f, 0.0f, 0.0f, 1.0f), vDirection, 0.0f, oTransform);
  ExpectNear(oTransform.AsBasisVector4(1), vDirection * -1.0f, "back");
  EXPECT_NEAR(oTransform.AsBasisVector4(0).y, 0.0f, 1e-5f) << "level wings";
  EXPECT_LT(oTransform.AsBasisVector4(2).y, 0.0f) << "top up";

  struct Case
  {
    float fPower, fBank, fRoll;
  };
  // The roll is the bank times the power, with the power cut at 1: 0.8 * 1 for a power of 2, 0.8 *
  // 0.5 = 0.4, and -1.2 * 1, so the bank itself is not limited to 1.
  for (const Case& rCase : {Case{2.0f, 0.8f, 0.8f}, Case{0.5f, 0.8f, 0.4f}, Case{1.0f, -1.2f, -1.2f}})
  {
    SCOPED_TRACE(rCase.fPower);
    TChickenScene oScene;
    Fly(0.0f);
    m_oGame.m_fPower = rCase.fPower;
    m_oGame.m_fBank = rCase.fBank;
    ChickenRules::PlaceChickenInFlight(m_oGame, oScene);
    ASSERT_EQ(oScene.m_aFlying.size(), 1u);
    ExpectNear(oScene.m_aFlying[0].AsBasisVector4(0), TVector4(std::cos(rCase.fRoll), -std::sin(rCase.fRoll), 0.0f, 0.0f), "side");
  }
}

// Stuck on the board the chicken faces out of it, the target's second axis
// reversed (here the board is turned), where it hit.
TEST_F(AChickenFireRulesTest, AChickenOnTheBoardFacesOutOfItWhereItHit)
{
  const TVector4 vOut(0.6f, 0.0f, 0.8f, 0.0f);
  // Position first, then axes 0 to 2, so vOut is axis 1. It is not along z, so a chicken simply
  // turned against its flight would not pass.
  m_oScene.m_aLocators["target_point00"] = {m_oGame.m_vTarget, TVector4(0.8f, 0.0f, -0.6f, 0.0f), vOut, TVector4(0.0f, 1.0f, 0.0f, 0.0f)};
  Fly(1.0f, -195.0f);
  // The place of the hit is counted from here, not from the current place: -194.5 less 1.5 along
  // -z is -196, whereas from -195 it would be -196.5. Fly does not set this member, so the test
  // has to.
  m_oGame.m_vPrevious = TVector4(1.0f, -10.0f, -194.5f, 1.0f);
  ChickenRules::HitBoard(m_oGame, m_oScene, 1.5f);
  ASSERT_EQ(m_oScene.m_aPlaced.size(), 1u);
  ExpectNear(m_oScene.m_aPlaced[0].first, TVector4(1.0f, -10.0f, -196.0f, 1.0f), "at the hit");
  ExpectNear(m_oScene.m_aPlaced[0].second, vOut, "facing out");
  EXPECT_EQ(m_oScene.Count(132), 1);
}

// On the board: the camera shakes by the shake across the view until it
// has died down, then the chicken slides down the board (its third axis
// reversed), faster each frame, until the ground is a unit ahead; after
// 2.5 s the end camera, the judge's reaction by the score, the chicken
// staggering at its place and the range's light.
TEST_F(AChickenFireRulesTest, StuckOnTheBoardTheCameraShakesThenTheChickenSlidesDown)
{
  const TVector4 vDown(0.0f, 1.0f, 0.0f, 0.0f), vOut(0.0f, 0.0f, 1.0f, 0.0f);
  // No height and another z than the chicken's, so the jump to the stagger's place cannot be
  // mistaken for a slide.
  const TVector4 vStagger(0.0f, 0.0f, -199.0f, 1.0f);
  // The two sides of the judge's mark: a stored 7 is good, 6 is bad.
  for (int iScore : {7, 6})
  {
    SCOPED_TRACE(iScore);
    TChickenScene oScene;
    oScene.m_aLocators["target_point00"] = {m_oGame.m_vTarget, TVector4(-1.0f, 0.0f, 0.0f, 0.0f), vOut, vDown};
    // A position without axes is enough, as only its place is used.
    oScene.m_aLocators["ormond_stagger"] = {vStagger};
    // A quarter turn, which carries +y over to -x, so the shake ends up in one component with a
    // known sign.
    oScene.m_fShakeAngle = 1.5707964f;
    Fly(0.0f, -200.0f);
    m_oGame.m_iScore = iScore;
    // Fly leaves the scene time alone, so it is set to 0 here for the 2.5 s to be counted from the
    // impact.
    m_oGame.m_fSceneTime = 0.0f;
    ChickenRules::BoardImpact(m_oGame, oScene);
    ASSERT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_STUCK_ON_BOARD);
    ChickenRules::UpdateStuck(m_oGame, oScene, 0.1f);
    ASSERT_EQ(oScene.m_aShakes.size(), 1u);
    ExpectNear(oScene.m_aShakes[0], TVector4(-0.15f, 0.0f, 0.0f, 0.0f), "+y turned a quarter about +z, times the shake");
    EXPECT_TRUE(oScene.m_aPlaced.empty()) << "no slide while shaking";
    while (m_oGame.m_fShake > 0.0f) ChickenRules::UpdateStuck(m_oGame, oScene, 0.1f);
    const size_t uiShakes = oScene.m_aShakes.size();
    // The shake must be over within half a second, five frames of 0.1 s.
    EXPECT_LE(uiShakes, 5u);
    TVector4 vBefore = m_oGame.m_vChicken;
    // The slide speed is read without passing a game, so it is state of the rules themselves and
    // not of m_oGame. It can still hold a value from an earlier slide, so the test compares it
    // with its own last value and not with a fixed number.
    float fSpeed = ChickenRules::GetSlideSpeed();
    for (int i = 0; i < 3; i++)
    {
      ChickenRules::UpdateStuck(m_oGame, oScene, 0.1f);
      ASSERT_GT(ChickenRules::GetSlideSpeed(), fSpeed);
      fSpeed = ChickenRules::GetSlideSpeed();
      // The step uses the speed after its increase in the same frame: the place moves by 0.1 times
      // the new value.
      ExpectNear(m_oGame.m_vChicken, vBefore + vDown * (0.1f * fSpeed), "down the board");
      vBefore = m_oGame.m_vChicken;
    }
    EXPECT_EQ(oScene.m_aShakes.size(), uiShakes);
    // back() on an empty list is undefined, so the test stops here if nothing was placed.
    ASSERT_FALSE(oScene.m_aPlaced.empty());
    ExpectNear(oScene.m_aPlaced.back().second, vOut, "facing out");
    // The ground a unit below: it stays.
    oScene.m_oSurface = "coll_grass";
    ChickenRules::UpdateStuck(m_oGame, oScene, 0.1f);
    ExpectNear(m_oGame.m_vChicken, vBefore, "stays");
    // About one second has gone by, well short of the 2.5 s, so the change to the end camera must
    // not have happened yet.
    EXPECT_EQ(oScene.m_iLightings, 0);
    while (m_oGame.m_iPhase == AChickenFireGame::PHASE_STUCK_ON_BOARD) ChickenRules::UpdateStuck(m_oGame, oScene, 0.1f);
    EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_END_CAMERA);
    EXPECT_EQ(oScene.m_aUlric.back(), iScore >= 7 ? "score_good" : "score_bad");
    EXPECT_EQ(oScene.m_aAnimations.back(), ChickenRules::ANIM_POST_IMPACT_FAIL);
    ExpectNear(oScene.m_aPlaced.back().first, vStagger, "staggering");
    ExpectNear(oScene.m_aPlaced.back().second, vOut, "along +z");
    EXPECT_EQ(oScene.Count(133), 1);
    EXPECT_EQ(oScene.m_iLightings, 1);
    // Back at 0, so the five seconds of the end camera are counted from its own start.
    EXPECT_FLOAT_EQ(m_oGame.m_fSceneTime, 0.0f);
  }
}

// The end camera shows the score's card for five seconds, or until a press.
TEST_F(AChickenFireRulesTest, TheEndCameraShowsTheCardUntilFiveSecondsOrAPress)
{
  for (bool bPress : {false, true})
  {
    SCOPED_TRACE(bPress);
    TChickenScene oScene;
    m_oGame.m_iPhase = AChickenFireGame::PHASE_END_CAMERA;
    m_oGame.m_iScore = 8;
    m_oGame.m_fSceneTime = 0.0f;
    int iFrames = 0;
    while (m_oGame.m_iPhase == AChickenFireGame::PHASE_END_CAMERA && iFrames < 100)
    {
      // Pressed in the fourth frame only, and never in the first pass.
      m_oGame.GetInput().m_bPressed = bPress && iFrames == 3;
      ChickenRules::UpdateEndCamera(m_oGame, oScene, 0.125f);
      iFrames++;
    }
    EXPECT_EQ(m_oGame.m_iPhase, AChickenFireGame::PHASE_SHOW_RESULTS);
    // 40 frames of 0.125 s are exactly 5 s, as an eighth is exact in binary; a step of 0.1 could
    // end a frame off.
    EXPECT_EQ(iFrames, bPress ? 4 : 40);
    // The camera, the HUD and the card are dealt with in each frame, the one that ends the phase
    // included.
    EXPECT_EQ(oScene.m_iEndCameras, iFrames);
    EXPECT_EQ(oScene.m_iHudHidden, iFrames);
    // The card gets the stored score of 8 as it is, without the one added for points.
    EXPECT_EQ(oScene.m_aCards, std::vector<int>(size_t(iFrames), 8));
  }
}

// Tumbling along the ground the chicken follows a slope, sweeping again up
// to five times; when the fifth still hits it ends its tumble there.
TEST_F(AChickenFireRulesTest, AGroundTumbleSweepsASlopeFiveTimesMoreBeforeItSettles)
{
  struct Case
  {
    int iHits;
    int iSweeps;
    int iPhase;
  };
  // The first sweep finds the ground below, the last sets the chicken down
  // on it; between them the tumble's, six at most.
  for (const Case& rCase : {Case{1 + 5, 1 + 6 + 1, AChickenFireGame::PHASE_GROUND_TUMBLE}, Case{1 + 6, 1 + 6 + 1, AChickenFireGame::PHASE_SETTLED}})
  {
    SCOPED_TRACE(rCase.iHits);
    TChickenScene oScene;
    // With 6 hits the tumble's sixth sweep is the first clear one, so the chicken moves on; with 7
    // that sweep hits as well and the tumble ends. The eighth sweep, which sets it down, is clear
    // in both cases.
    oScene.m_iSweepHits = rCase.iHits;
    Fly(0.0f, -100.0f);
    m_oGame.m_iPhase = AChickenFireGame::PHASE_GROUND_TUMBLE;
    m_oGame.m_fTimer = 0.0f;
    ChickenRules::UpdateGroundTumble(m_oGame, oScene, 0.1f);
    // Eight sweeps either way, so the count proves the limit and only the phase tells the two
    // cases apart.
    EXPECT_EQ(oScene.m_iSweeps, rCase.iSweeps);
    EXPECT_EQ(m_oGame.m_iPhase, rCase.iPhase);
  }
}
