// Gate crash's rules and computer player over the game's record, with a
// scene that records what the rules ask of it: the sweep over a post
// (cleared, hit, wrapping past pi), kicks, knock-outs, the gate's minimum
// speed, the end, the serve, the pick-ups; the computer's choice, its re-planning and
// its random draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MiniGame/GateCrash/AGateCrashGame.h"
#include "MiniGame/GateCrash/AGateCrashPlayerAi.h"

using namespace Vorlen;

namespace {

constexpr float kPi = 3.14159265f;

struct TGateCrashScene : AGateCrashWorld
{
  void ChangeLives(TINT32 a_iPlayer, TINT32 a_iDelta) override { m_aLives.push_back({a_iPlayer, a_iDelta}); }
  void Play(TINT32 a_iPlayer, const char* a_szAnimation) override { m_aPlayed.push_back(std::to_string(a_iPlayer) + ":" + a_szAnimation); }
  void PlayCue(TINT32 a_iCue, const TVector4&) override { m_aCues.push_back(a_iCue); }
  void Rumble(TINT32 a_iPlayer, TFLOAT a_fStrength) override { m_aRumbles.push_back(a_fStrength); }
  TBOOL IsPlaying(TINT32 a_iPlayer, const char* a_szAnimation) override { return m_strPlaying == a_szAnimation; }
  void StartServe(TINT32 a_iServer) override { m_iServes++; }
  TFLOAT GetAnimationDuration(TINT32, const char* a_szAnimation) override { return std::string(a_szAnimation) == "jump_start" ? 0.1f : 0.0f; }
  void CollectPickup(TINT32 a_iPickup) override { m_aCollected.push_back(a_iPickup); }
  void ShowPickup(TINT32 a_iPickup, TBOOL a_bShown) override { m_aShown.push_back(a_bShown ? a_iPickup : -1 - a_iPickup); }
  TBOOL IsPickupFlying(TINT32 a_iPickup) override { return std::find(m_aFlying.begin(), m_aFlying.end(), a_iPickup) != m_aFlying.end(); }

  std::vector<std::pair<int, int>> m_aLives;
  std::vector<std::string> m_aPlayed;
  std::vector<int> m_aCues;
  std::vector<float> m_aRumbles;
  std::vector<int> m_aCollected;
  std::vector<int> m_aShown;
  std::vector<int> m_aFlying;
  std::string m_strPlaying;
  int m_iServes = 0;
};

// Four players at the quarter angles, the gate in play at the given place.
AGateCrashGame GateAt(float a_fPrevious, float a_fAngle, float a_fSpeed)
{
  AGateCrashGame oGame;
  const float afAngles[4] = {0.0f, kPi / 2.0f, kPi - 0.01f, -kPi / 2.0f};
  for (int i = 0; i < 4; i++)
  {
    oGame.m_aPlayers[i].m_fAngle = afAngles[i];
    oGame.m_aPlayers[i].m_iLives = 3;
  }
  oGame.m_fPreviousGateAngle = a_fPrevious;
  oGame.m_fGateAngle = a_fAngle;
  oGame.m_fGateSpeed = a_fSpeed;
  oGame.m_fMinimumSpeed = 1.2f;
  return oGame;
}

}  // namespace

TEST(AGateCrashRules, AnglesAroundThePivotMatchTheGateDirection)
{
  const TVector4 vPivot(10.0f, 0.0f, 10.0f, 1.0f);
  for (float fAngle : {0.0f, 1.0f, -2.0f, 3.0f})
  {
    const TVector4 vDirection = AGateCrashRules::DirectionOf(fAngle);
    const TVector4 vPost(vPivot.x + 5.0f * vDirection.x, 0.0f, vPivot.z + 5.0f * vDirection.z, 1.0f);
    EXPECT_NEAR(AGateCrashRules::AngleAround(vPivot, vPost), fAngle, 1e-5f);
  }
  // Towards +x the angle is negative.
  EXPECT_LT(AGateCrashRules::AngleAround(vPivot, TVector4(11.0f, 0.0f, 10.0f, 1.0f)), 0.0f);
}

TEST(AGateCrashRules, TheGateClearsAPlayerHighEnoughAndHitsOneBelow)
{
  const struct
  {
    float fHeight;
    bool bHit;
  } aCases[] = {{-0.5f, false}, {-0.49f, true}, {0.0f, true}, {-1.2f, false}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fHeight);
    // The gate sweeps over player 0 (angle 0) this frame.
    AGateCrashGame oGame = GateAt(-0.2f, 0.2f, 2.0f);
    oGame.m_aPlayers[0].m_iState = AGateCrashPlayer::STATE_JUMPING;
    oGame.m_aPlayers[0].m_vPosition.y = rCase.fHeight;
    oGame.m_aPlayers[0].m_fVerticalSpeed = -0.001f;
    oGame.m_fGateAngle = 0.2f;
    TGateCrashScene oScene;
    AGateCrashRules::UpdatePlay(oGame, oScene, 0.0f);
    EXPECT_EQ(oGame.m_aPlayers[0].m_iLives, rCase.bHit ? 2 : 3);
    EXPECT_EQ(bool(oGame.m_aPlayers[0].m_bCleared), !rCase.bHit);
    if (rCase.bHit)
    {
      EXPECT_FLOAT_EQ(oGame.m_fGateSpeed, 2.0f * -0.8f);
      EXPECT_EQ(oGame.m_aPlayers[0].m_iState, AGateCrashPlayer::STATE_HIT);
      ASSERT_FALSE(oScene.m_aLives.empty());
      EXPECT_EQ(oScene.m_aLives[0], std::make_pair(0, -1));
      EXPECT_EQ(oScene.m_aLives.size(), 1u) << "the turned gate hits nobody behind it";
    }
  }
}

TEST(AGateCrashRules, AGateWrappingPastPiStillHitsAndAHitPlayerIsSpared)
{
  // Player 2 stands at pi - 0.01; the gate went from 3.0 to -3.0 (through
  // pi), or back: either way it swept over him.
  AGateCrashGame oGame = GateAt(3.0f, -3.0f, 4.0f);
  TGateCrashScene oScene;
  AGateCrashRules::UpdatePlay(oGame, oScene, 0.0f);
  EXPECT_EQ(oGame.m_aPlayers[2].m_iLives, 2);
  EXPECT_EQ(oGame.m_aPlayers[2].m_iState, AGateCrashPlayer::STATE_HIT);
  // The same the other way round.
  AGateCrashGame oBack = GateAt(-3.0f, 3.0f, -4.0f);
  AGateCrashRules::UpdatePlay(oBack, oScene, 0.0f);
  EXPECT_EQ(oBack.m_aPlayers[2].m_iLives, 2);
  // Hit (state 2): not hit again while the gate is on him, back up once it
  // has left and 0.2 s have passed.
  AGateCrashGame oOn = GateAt(kPi - 0.02f, kPi - 0.01f, 0.5f);
  oOn.m_aPlayers[2].m_iState = AGateCrashPlayer::STATE_HIT;
  AGateCrashRules::UpdatePlay(oOn, oScene, 0.3f);
  EXPECT_EQ(oOn.m_aPlayers[2].m_iLives, 3);
  EXPECT_EQ(oOn.m_aPlayers[2].m_iState, AGateCrashPlayer::STATE_HIT);
  oOn.m_fPreviousGateAngle = oOn.m_fGateAngle = 1.0f;
  AGateCrashRules::UpdatePlay(oOn, oScene, 0.0f);
  EXPECT_EQ(oOn.m_aPlayers[2].m_iState, AGateCrashPlayer::STATE_STANDING);
}

TEST(AGateCrashRules, ARightKickWithinFifteenDegreesSendsTheGateBack)
{
  const struct
  {
    const char* szCase;
    float fGate;
    float fSpeed;
    bool bDirectional;
    bool bLeft;
    bool bKicked;
  } aCases[] = {
      {"plain kick, gate coming (speed > 0, gate below)", -0.2f, 2.0f, false, false, true},
      {"left kick with a positive speed", -0.2f, 2.0f, true, true, true},
      {"right kick against the rotation", -0.2f, 2.0f, true, false, false},
      {"right kick, negative speed, gate above", 0.2f, -2.0f, true, false, true},
      {"outside 15 degrees", -0.3f, 2.0f, false, false, false},
      {"gate going away", 0.2f, 2.0f, false, false, false},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szCase);
    // Player 1 (angle pi/2) kicks; the case's gate offset is around him.
    AGateCrashGame oGame = GateAt(kPi / 2.0f + rCase.fGate, kPi / 2.0f + rCase.fGate, rCase.fSpeed);
    AGateCrashPlayer& rKicker = oGame.m_aPlayers[1];
    rKicker.m_iState = AGateCrashPlayer::STATE_KICKING;
    rKicker.m_fKickTimer = 0.2f;
    rKicker.m_bDirectional = rCase.bDirectional;
    rKicker.m_bDirection = rCase.bLeft;
    oGame.m_fMinimumSpeed = 0.0f;
    TGateCrashScene oScene;
    AGateCrashRules::UpdatePlay(oGame, oScene, 0.0f);
    const float fKicked = -0.3f * (rCase.fSpeed > 0.0f ? 1.0f : -1.0f) - rCase.fSpeed;
    EXPECT_FLOAT_EQ(oGame.m_fGateSpeed, rCase.bKicked ? fKicked : rCase.fSpeed);
    EXPECT_EQ(oGame.m_iLastKicker, rCase.bKicked ? 1 : -1);
    EXPECT_EQ(oScene.m_aCues.size(), rCase.bKicked ? 2u : 0u);
  }
}

TEST(AGateCrashRules, PlayerZerosKnockOutGivesHimALifeAndHisFallEndsTheGame)
{
  AGateCrashGame oGame = GateAt(kPi / 2.0f - 0.1f, kPi / 2.0f + 0.01f, 2.0f);
  oGame.m_iLastKicker = 0;
  oGame.m_aPlayers[1].m_iLives = 1;
  TGateCrashScene oScene;
  oScene.m_strPlaying = "ms_impact_r";
  AGateCrashRules::UpdatePlay(oGame, oScene, 0.0f);
  EXPECT_EQ(oGame.m_aPlayers[1].m_iState, AGateCrashPlayer::STATE_FALLING_RIGHT);
  EXPECT_EQ(oGame.m_iKnockOuts, 1);
  EXPECT_EQ(oGame.m_aPlayers[0].m_iLives, 4);
  EXPECT_EQ(oGame.m_iPlayersIn, 3);
  EXPECT_NE(std::find(oScene.m_aLives.begin(), oScene.m_aLives.end(), std::make_pair(0, 1)), oScene.m_aLives.end());
  EXPECT_FALSE(AGateCrashRules::IsGameOver(oGame));
  // Player 0 out: the game is over with three still standing, and lost.
  AGateCrashRules::HitPlayer(oGame, oScene, 0);
  AGateCrashRules::HitPlayer(oGame, oScene, 0);
  AGateCrashRules::HitPlayer(oGame, oScene, 0);
  AGateCrashRules::HitPlayer(oGame, oScene, 0);
  EXPECT_GT(oGame.m_aPlayers[0].m_iState, AGateCrashPlayer::STATE_KICKING);
  EXPECT_TRUE(AGateCrashRules::IsGameOver(oGame));
  EXPECT_FALSE(AGateCrashRules::IsWon(oGame));
}

TEST(AGateCrashRules, PickUpsAreTakenInReachAndComeBackASecondAfterTheirFlight)
{
  AGateCrashGame oGame = GateAt(2.0f, 2.0f, 1.2f);
  oGame.m_bPickupLevel = TTRUE;
  TGateCrashScene oScene;
  const TVector4 vPivot(0.0f, 0.0f, 0.0f, 1.0f);
  // A second and a bit: all nine come out (three heads, one gate).
  for (int i = 0; i < 11; i++) AGateCrashRules::UpdatePickups(oGame, oScene, vPivot, 0.1f);
  EXPECT_EQ(oGame.m_iPickupsShown, 9);
  EXPECT_EQ(oScene.m_aShown.size(), 9u);
  // Player 0 rising at 1.0 up reaches the lowest head pick-up (2.5 up)
  // but not the next (3.1 up).
  AGateCrashPlayer& rPlayer = oGame.m_aPlayers[0];
  rPlayer.m_iState = AGateCrashPlayer::STATE_JUMPING;
  rPlayer.m_vPosition.y = -1.0f;
  rPlayer.m_fVerticalSpeed = 1.0f;
  AGateCrashRules::UpdatePlay(oGame, oScene, 0.0f);
  EXPECT_EQ(oScene.m_aCollected, std::vector<int>({0}));
  EXPECT_EQ(oGame.m_afHeadPickupTimers[0], 0.0f);
  EXPECT_EQ(oGame.m_afHeadPickupTimers[1], -1.0f);
  // Still flying to the counter after two seconds: it waits; landed, it
  // is back a second later.
  oScene.m_aShown.clear();
  oScene.m_aFlying = {0};
  for (int i = 0; i < 20; i++) AGateCrashRules::UpdatePickups(oGame, oScene, vPivot, 0.1f);
  EXPECT_TRUE(oScene.m_aShown.empty());
  oScene.m_aFlying.clear();
  for (int i = 0; i < 9; i++) AGateCrashRules::UpdatePickups(oGame, oScene, vPivot, 0.1f);
  EXPECT_TRUE(oScene.m_aShown.empty());
  for (int i = 0; i < 3; i++) AGateCrashRules::UpdatePickups(oGame, oScene, vPivot, 0.1f);
  EXPECT_EQ(oScene.m_aShown, std::vector<int>({0}));
  EXPECT_EQ(oGame.m_iPickupsShown, 10);
  // The gate's six wait for the last of them.
  oGame.m_fGatePickupTimer = 0.0f;
  oScene.m_aShown.clear();
  oScene.m_aFlying = {8};
  for (int i = 0; i < 20; i++) AGateCrashRules::UpdatePickups(oGame, oScene, vPivot, 0.1f);
  EXPECT_TRUE(oScene.m_aShown.empty());
  EXPECT_EQ(oGame.m_fGatePickupTimer, 0.0f);
}

TEST(AGateCrashRules, TheMinimumSpeedIsCappedByThePlayersStillIn)
{
  const struct
  {
    int iPlayersIn;
    float fCap;
  } aCases[] = {{4, 3.0f}, {3, 3.5f}, {2, 4.0f}};
  for (const auto& rCase : aCases)
  {
    AGateCrashGame oGame = GateAt(1.0f, 1.0f, 0.5f);
    oGame.m_iPlayersIn = rCase.iPlayersIn;
    TGateCrashScene oScene;
    for (int i = 0; i < 200; i++)
    {
      // Keep the gate away from every post.
      oGame.m_fGateAngle = oGame.m_fPreviousGateAngle = 0.8f;
      AGateCrashRules::UpdatePlay(oGame, oScene, 0.5f);
    }
    EXPECT_FLOAT_EQ(oGame.m_fMinimumSpeed, rCase.fCap) << rCase.iPlayersIn;
    EXPECT_FLOAT_EQ(std::fabs(oGame.m_fGateSpeed), rCase.fCap);
  }
}

TEST(AGateCrashRules, TheServeTurnsTheGateAwayFromTheServer)
{
  AGateCrashGame oGame = GateAt(0.0f, 0.0f, 0.0f);
  oGame.m_iServer = 0;
  TGateCrashScene oScene;
  AGateCrashRules::UpdateServe(oGame, oScene);
  EXPECT_EQ(oScene.m_iServes, 0) << "no press, no serve";
  oGame.m_aPlayers[0].m_bActionPressed = TTRUE;
  AGateCrashRules::UpdateServe(oGame, oScene);
  EXPECT_EQ(oScene.m_iServes, 1);
  EXPECT_FALSE(oGame.m_aPlayers[0].m_bActionPressed);
  oGame.m_fGateAngle = 0.1f;
  AGateCrashRules::OnServe(oGame);
  EXPECT_FLOAT_EQ(oGame.m_fGateSpeed, 1.0f);
  EXPECT_EQ(oGame.m_iServer, -1);
  AGateCrashGame oOther = GateAt(-0.1f, -0.1f, 0.0f);
  oOther.m_iServer = 0;
  AGateCrashRules::OnServe(oOther);
  EXPECT_FLOAT_EQ(oOther.m_fGateSpeed, -1.0f);
  EXPECT_FLOAT_EQ(oOther.m_fGateAngle, -0.1f) << "a gate already off the server stays where the serve left it";
}

// A serve whose gate never left the server (a jumper without the hand's
// locator) sends it off him: the next frame does not knock him down.
TEST(AGateCrashRules, AGateServedFromOverTheServerLeavesHimStanding)
{
  for (float fServer : {0.0f, kPi - 0.01f})
  {
    AGateCrashGame oGame = GateAt(fServer, fServer, 0.0f);
    oGame.m_aPlayers[0].m_fAngle = fServer;
    oGame.m_iServer = 0;
    AGateCrashRules::OnServe(oGame);
    EXPECT_GE(std::fabs(AGateCrashRules::Wrap(oGame.m_fGateAngle - fServer)), AGateCrashRules::CROSS_ANGLE) << fServer;
    TGateCrashScene oScene;
    AGateCrashRules::UpdatePlay(oGame, oScene, 1.0f / 30.0f);
    EXPECT_EQ(oGame.m_aPlayers[0].m_iLives, 3) << fServer;
    EXPECT_TRUE(oScene.m_aLives.empty()) << fServer;
  }
}

// The computer player

namespace {

class TGateCrashAi : public AGateCrashPlayerAi
{
public:
  TFLOAT RandomFloat() override
  {
    const float fValue = m_aDraws.empty() ? 0.5f : m_aDraws.front();
    if (!m_aDraws.empty()) m_aDraws.erase(m_aDraws.begin());
    m_iDrawn++;
    return fValue;
  }
  std::vector<float> m_aDraws;
  int m_iDrawn = 0;
};

}  // namespace

TEST(AGateCrashPlayerAi, AThresholdOfOneKicksUnlessTheSignedSpeedForcesAJump)
{
  const struct
  {
    float fSpeed;
    float fAlwaysJump;
    int iMode;
  } aCases[] = {{2.0f, 0.0f, 1}, {2.0f, 1.5f, 0}, {-2.0f, 1.5f, 1}, {1.0f, 1.5f, 1}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.fSpeed << " " << rCase.fAlwaysJump);
    AGateCrashGame oGame = GateAt(2.0f, 2.0f, rCase.fSpeed);
    TGateCrashAi oAi;
    oAi.SetPlayers(&oGame);
    oAi.Init(1, 3);
    const float afTuning[4] = {1.0f, 0.15f, 0.15f, rCase.fAlwaysJump};
    oAi.SetTuning(0, afTuning);
    oAi.m_aDraws = {0.999f};
    oAi.Update(0.0f);
    EXPECT_EQ(oAi.GetEntry(0).m_uiMode, rCase.iMode);
  }
}

TEST(AGateCrashPlayerAi, EntriesDriveTheirPlayersAndAReversalReplansEveryOne)
{
  AGateCrashGame oGame = GateAt(2.0f, 2.0f, 2.0f);
  TGateCrashAi oAi;
  oAi.SetPlayers(&oGame);
  oAi.Init(2, 2);
  EXPECT_EQ(oAi.GetEntry(0).m_iPlayer, 2);
  EXPECT_EQ(oAi.GetEntry(1).m_iPlayer, 3);
  EXPECT_EQ(oAi.GetEntry(2).m_iPlayer, AGateCrashPlayerAi::NO_PLAYER);
  oAi.Update(0.0f);
  const float fPlanned[2] = {oAi.GetEntry(0).m_fTrigger, oAi.GetEntry(1).m_fTrigger};
  EXPECT_NE(fPlanned[0], 0.0f);
  // Players no longer standing keep their plans while the gate holds its way.
  oGame.m_aPlayers[2].m_iState = oGame.m_aPlayers[3].m_iState = AGateCrashPlayer::STATE_HIT;
  oAi.m_aDraws = {0.9f, 0.2f, 0.3f, 0.9f, 0.2f, 0.3f};
  oAi.m_iDrawn = 0;
  oAi.Update(0.0f);
  EXPECT_EQ(oAi.m_iDrawn, 0);
  // The gate reverses: both plan again.
  oGame.m_fGateSpeed = -2.0f;
  oAi.Update(0.0f);
  EXPECT_EQ(oAi.m_iDrawn, 6) << "a choice and two for the spread, per entry";
}

TEST(AGateCrashPlayerAi, TheServerServesAndTheGaussianDrawsAgainForZero)
{
  AGateCrashGame oGame = GateAt(0.0f, 0.0f, 0.0f);
  oGame.m_iServer = 1;
  TGateCrashAi oAi;
  oAi.SetPlayers(&oGame);
  oAi.Init(1, 3);
  oAi.Update(0.0f);
  EXPECT_TRUE(oGame.m_aPlayers[1].m_bActionPressed);
  EXPECT_FALSE(oGame.m_aPlayers[1].m_bDirectional);
  EXPECT_FLOAT_EQ(oAi.GetJumpLeadTime(), 0.0f) << "no scene: no lead";
  // u1 = 0 is drawn again: the result is finite.
  oAi.m_aDraws = {0.0f, 0.0f, 0.5f, 0.25f};
  oAi.m_iDrawn = 0;
  const float fValue = oAi.GaussianRandom(1.0f, 1.0f);
  EXPECT_TRUE(std::isfinite(fValue));
  EXPECT_EQ(oAi.m_iDrawn, 4);
  EXPECT_NEAR(fValue, 1.0f + std::sqrt(-2.0f * std::log(0.5f)) * 1.0f, 1e-4f);
}
