// The honey game's plain rules: hive locators and starting honey, the scoop
// circle's 64 sectors, the stick's release, the jar, the guards' refills,
// stings and give-ups, the swat meter, the music's calm layers, the prompt
// and the nearest hiding place, hive and exit; the camera's glide to a
// hive's own place.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MiniGame/HoneyCollecting/AHoneyCollectingGameRules.h"

using namespace Vorlen;
namespace hcrules = AHoneyCollectingRules;

namespace {

// Calls the honey game's rules as free functions on plain values, so these tests build no game,
// unit or model. Rules with memory keep it in variables the caller passes by reference, such as a
// hive, a timer or a meter, and a test plays frames by calling them in a loop. The later tests
// cover the rules that weigh many inputs at once: the command routing, and the swarm update that
// counts, calms and sends home a whole array in one call.
TEST(HoneyCollectingRules, HivesComeFromBeehiveLocatorsAndStartWithTheirHoney)
{
  for (const char* szName : {"beehive_01", "big_beehive_2"}) EXPECT_TRUE(hcrules::IsHiveLocator(szName)) << szName;
  // Containing "beehive" is not enough: the bare name and the stump are refused, while a prefix
  // such as "big_" is allowed.
  for (const char* szName : {"beehive_stump_01", "beehive", "BeeFlowerBed_1", "P_hiding_1"}) EXPECT_FALSE(hcrules::IsHiveLocator(szName)) << szName;

  const struct
  {
    const char* szCase;
    std::vector<int> aReplay;
    std::vector<int> aHoney;
    std::vector<bool> aRoyal;
  } aCases[] = {
      {"outside the story the last is royal", {}, {5, 5, 6}, {false, false, true}},
      {"a replay's values, 0 empty, 6 royal", {0, 6, 3}, {0, 6, 3}, {false, true, false}},
      {"a replay's negative value is empty", {-4, 5, 5}, {0, 5, 5}, {false, false, false}},
  };
  for (const auto& rCase : aCases)
  {
    AHoneyHive aHives[3];
    // A null replay selects the default honey. The test passes it explicitly for an empty vector,
    // whose data() need not be null.
    hcrules::StartHives(aHives, 3, rCase.aReplay.empty() ? nullptr : rCase.aReplay.data());
    for (int i = 0; i < 3; i++)
    {
      EXPECT_EQ(aHives[i].m_iHoney, rCase.aHoney[size_t(i)]) << rCase.szCase << " " << i;
      EXPECT_EQ(bool(aHives[i].m_bRoyal), rCase.aRoyal[size_t(i)]) << rCase.szCase << " " << i;
      // The 64 sectors are reset whatever the honey is, so even a hive that starts empty has them
      // all.
      EXPECT_EQ(aHives[i].GetSegmentsLeft(), 64);
    }
  }
  AHoneyHive oNone;
  // With a count of 0 there is no last hive to make royal, and the one passed in must stay plain.
  hcrules::StartHives(&oNone, 0, nullptr);
  EXPECT_FALSE(oNone.m_bRoyal) << "without hives nothing is royal";
}

TEST(HoneyCollectingRules, AFullStickCircleTakesAllSixtyFourSectorsOnce)
{
  // Forward (0, -1) is sector 0; the angle grows through x > 0.
  for (int iSector : {0, 9, 16, 32, 48, 63})
  {
    // The added half aims at the middle of a sector, 5.625 degrees wide, so rounding cannot tip it
    // into a neighbour. Sector 16 is tested at 16.5 / 64 of a turn, about 93 degrees, which is a
    // stick held to the right.
    const float fAngle = (float(iSector) + 0.5f) * 6.2831853f / 64.0f;
    EXPECT_EQ(hcrules::ScoopSegment(std::sin(fAngle), -std::cos(fAngle)), iSector);
  }
  // Slightly left of forward is an angle just under a full turn, so it belongs to the last sector
  // and not to a negative one. The stick's length plays no part, but a centred stick has no
  // direction and gives -1.
  EXPECT_EQ(hcrules::ScoopSegment(-0.001f, -1.0f), 63);
  EXPECT_EQ(hcrules::ScoopSegment(0.0f, -3.0f), 0);
  EXPECT_EQ(hcrules::ScoopSegment(0.0f, 0.0f), -1);

  AHoneyHive oHive;
  oHive.ResetSegments();
  int iTaken = 0;
  // Half-degree steps land in each sector at least 11 times, yet only the first hit counts, so the
  // sum is 64 and not 720.
  for (int iStep = 0; iStep < 720; iStep++)
  {
    const float fAngle = float(iStep) * 6.2831853f / 720.0f;
    iTaken += hcrules::TakeSegment(oHive, hcrules::ScoopSegment(std::sin(fAngle), -std::cos(fAngle)));
  }
  EXPECT_EQ(iTaken, 64);
  EXPECT_EQ(oHive.GetSegmentsLeft(), 0) << "one scoop complete";
  // Turning back over the same sectors adds nothing.
  for (int iStep = 720; iStep > 0; iStep--)
    EXPECT_FALSE(hcrules::TakeSegment(oHive, hcrules::ScoopSegment(std::sin(float(iStep) * 0.0087266f), -std::cos(float(iStep) * 0.0087266f))));
  EXPECT_FALSE(hcrules::TakeSegment(oHive, 64));
  // The -1 of a centred stick can be handed straight on: it takes nothing.
  EXPECT_FALSE(hcrules::TakeSegment(oHive, -1));
}

TEST(HoneyCollectingRules, AStickUnderPointEightIsReleased)
{
  // The limit is on the length, not on one axis: (0.6, -0.6) is 0.85 long and held, (0.5, -0.5) is
  // 0.71 long and released.
  const struct
  {
    float fX, fY;
    bool bHeld;
  } aCases[] = {{0.0f, -1.0f, true}, {0.7f, 0.0f, false}, {0.6f, -0.6f, true}, {0.5f, -0.5f, false}, {3.0f, 0.0f, true}};
  for (const auto& rCase : aCases)
  {
    // The outputs start at 9 so that a released stick passes only if the call itself writes zeros.
    float fSmoothX = 0.0f, fSmoothY = 0.0f, fStickX = 9.0f, fStickY = 9.0f;
    // The input is smoothed over calls, so 60 of them let it settle before the result is judged.
    for (int i = 0; i < 60; i++) hcrules::SmoothStick(fSmoothX, fSmoothY, rCase.fX, rCase.fY, fStickX, fStickY);
    EXPECT_EQ(fStickX != 0.0f || fStickY != 0.0f, rCase.bHeld) << rCase.fX << " " << rCase.fY;
    // The input of length 3 must come out no longer than 1; the small excess allows for rounding.
    EXPECT_LE(fStickX * fStickX + fStickY * fStickY, 1.0001f);
  }
}

TEST(HoneyCollectingRules, TheJarAndTheGuardsRefills)
{
  // Either condition is enough by itself, the scoop count or the fill level; the third check stays
  // just below both.
  EXPECT_TRUE(hcrules::IsJarFull(5, 0.2f)) << "the fifth scoop wins";
  EXPECT_TRUE(hcrules::IsJarFull(2, 0.85f)) << "a jar at 0.85 wins";
  EXPECT_FALSE(hcrules::IsJarFull(4, 0.849f));

  AHoneyHive oHive;
  oHive.m_iHoney = 0;
  // Counts the refills that still send the guard out again: 0 to 2 and 2 to 4. The third would
  // make 6, is capped at 5 and returns SWARM_RETURN, which ends the loop.
  int iTrips = 0;
  while (hcrules::RefillHive(oHive, 2) == hcrules::SWARM_FLY_OUT) iTrips++;
  EXPECT_EQ(oHive.m_iHoney, 5) << "refilled to 5, then back to its line";
  EXPECT_EQ(iTrips, 2);
  oHive.m_bRoyal = TTRUE;
  oHive.m_iHoney = 4;
  EXPECT_EQ(hcrules::RefillHive(oHive, 1), hcrules::SWARM_FLY_OUT);
  // The hive holds 5 after the call before, so 3 more would make 8; the royal cap leaves 6.
  EXPECT_EQ(hcrules::RefillHive(oHive, 3), hcrules::SWARM_RETURN);
  EXPECT_EQ(oHive.m_iHoney, 6) << "the royal hive holds 6";
}

TEST(HoneyCollectingRules, TheFirstStingLandsAtOnceThenEveryTenSecondsAndTheFifthLoses)
{
  float fInterval = 0.0f, fTimer = 0.0f;
  hcrules::StartStinging(fInterval, fTimer, TFALSE);
  EXPECT_EQ(fInterval, 10.0f);
  // The timer starts above the interval, 12 against 10, which is why the first sting needs no
  // waiting.
  EXPECT_EQ(fTimer, 12.0f);
  hcrules::StartStinging(fInterval, fTimer, TTRUE);
  EXPECT_EQ(fTimer, 12.0f) << "a running interval is kept";

  int iLives = hcrules::LIVES;
  std::vector<float> aStings;
  const float fStep = 0.1f;
  // The sting is tested before the frame's time is added, so the first falls in frame 0. Each
  // sting sets the timer back to 0, and the 50 s of frames leave room for all five.
  for (int iFrame = 0; iFrame < 500 && iLives > 0; iFrame++)
  {
    if (hcrules::StingLands(fTimer, fInterval, TTRUE, TFALSE, TFALSE, 1))
    {
      aStings.push_back(float(iFrame) * fStep);
      iLives--;
      fTimer = 0.0f;
    }
    fTimer += fStep;
  }
  ASSERT_EQ(aStings.size(), 5u);
  EXPECT_EQ(aStings[0], 0.0f);
  // The wait ends on a whole 0.1 s frame, and summed floats may shift it by one, hence the
  // tolerance.
  EXPECT_NEAR(aStings[1], 10.05f, 0.1f) << "then every 10 s";
  EXPECT_EQ(iLives, 0);

  // In these four calls the timer is long past the interval and one argument differs from the call
  // that lands above, so that argument alone prevents the sting.
  EXPECT_FALSE(hcrules::StingLands(20.0f, 10.0f, TTRUE, TTRUE, TFALSE, 1)) << "a hidden player is not stung";
  EXPECT_FALSE(hcrules::StingLands(20.0f, 10.0f, TFALSE, TFALSE, TFALSE, 1));
  EXPECT_FALSE(hcrules::StingLands(20.0f, 10.0f, TTRUE, TFALSE, TTRUE, 1));
  EXPECT_FALSE(hcrules::StingLands(20.0f, 10.0f, TTRUE, TFALSE, TFALSE, 2));

  // Distance is taken in x and z only: 0.3 on both axes is 0.42, within 0.5 despite the height of
  // 3. In the next check 0.4 on both is 0.57, too far.
  EXPECT_TRUE(hcrules::StingerGivesUp(TTRUE, TVector4(1.0f, -3.0f, 1.0f, 1), TVector4(1.3f, 0.0f, 1.3f, 1)));
  EXPECT_FALSE(hcrules::StingerGivesUp(TTRUE, TVector4(1.0f, 0.0f, 1.0f, 1), TVector4(1.4f, 0.0f, 1.4f, 1)));
  EXPECT_FALSE(hcrules::StingerGivesUp(TFALSE, TVector4(1.0f, 0.0f, 1.0f, 1), TVector4(1.0f, 0.0f, 1.0f, 1)));
  float fIdle = 0.0f;
  int iFrames = 0;
  while (!hcrules::HovererGivesUp(fIdle, 0.1f)) iFrames++;
  EXPECT_NEAR(iFrames, 30, 1) << "a hovering swarm leaves after 3 s";
  // Giving up clears the idle time, so a later hover has its full 3 s again.
  EXPECT_EQ(fIdle, 0.0f);
}

TEST(HoneyCollectingRules, SevenQuickJumpsFillTheSwatMeter)
{
  // A press adds 0.15 and the meter drains 0.2 a second. Six presses stay under 0.9, while seven
  // add 1.05 and lose only about 0.05 over their frames, which is enough to scatter.
  for (int iPresses : {6, 7})
  {
    float fMeter = 0.0f;
    bool bScatter = false;
    for (int i = 0; i < iPresses; i++)
    {
      hcrules::SwatPress(fMeter);
      bScatter = hcrules::UpdateSwatMeter(fMeter, 1.0f / 30.0f);
    }
    EXPECT_EQ(bScatter, iPresses == 7) << iPresses;
  }
  float fMeter = 0.5f;
  hcrules::UpdateSwatMeter(fMeter, 1.0f);
  EXPECT_NEAR(fMeter, 0.3f, 1e-6f);
}

TEST(HoneyCollectingRules, TheResultRowAndTheLossesTrophy)
{
  const struct
  {
    bool bWon, bLost;
    int iOutcome;
    bool bTrophy;
  } aCases[] = {{true, false, 0, false}, {false, true, -1, true}, {true, true, -1, true}, {false, false, 7, false}};
  for (const auto& rCase : aCases)
  {
    // The 7 comes back as the outcome only when the game was neither won nor lost. A loss outranks
    // a win, and the count of 3 passes through unchanged.
    const hcrules::Result oResult = hcrules::GetResult(7, rCase.bWon, rCase.bLost, 3);
    EXPECT_EQ(oResult.iOutcome, rCase.iOutcome) << rCase.bWon << rCase.bLost;
    EXPECT_EQ(bool(oResult.bTrophy), rCase.bTrophy);
    EXPECT_EQ(oResult.iCount, 3);
  }
}

TEST(HoneyCollectingRules, TheCalmMusicLayersFallWithinHalfASecond)
{
  float fVolume = 1.0f;
  for (int i = 0; i < 15; i++) fVolume = hcrules::UpdateMusicLayer(fVolume, TFALSE, TFALSE, 1.0f / 30.0f);
  EXPECT_NEAR(fVolume, 0.0f, 1e-5f);
  // Unlike the fall, the rise takes a single frame: from 0 straight to 1.
  EXPECT_EQ(hcrules::UpdateMusicLayer(0.0f, TTRUE, TFALSE, 1.0f / 30.0f), 1.0f);
  // The loss outranks the flag that would otherwise hold the layer at full volume.
  EXPECT_LT(hcrules::UpdateMusicLayer(1.0f, TTRUE, TTRUE, 0.1f), 1.0f) << "lost: calm";
}

TEST(HoneyCollectingRules, ThePromptOfTheFirstRuleThatApplies)
{
  // The rows set lower-ranking inputs as well, so they show the order: collecting beats hidden,
  // and hidden beats stinging. The context then picks between two texts for a stung player, 544 at
  // context 1 and 547 at context 2. With nothing set, text and id are both 0.
  const struct
  {
    bool bCollecting, bHidden;
    int iStinging, iAttacking, iAngry, iContext;
    int iText, iId;
  } aCases[] = {
      {true, true, 1, 1, 1, 2, 542, 7}, {false, true, 1, 1, 1, 2, 543, 3}, {false, false, 1, 1, 1, 1, 544, 1}, {false, false, 1, 0, 0, 2, 547, 2},
      {false, false, 0, 1, 0, 0, 546, 5}, {false, false, 0, 0, 1, 1, 548, 4}, {false, false, 0, 0, 0, 0, 0, 0}, {false, false, 0, 0, 2, 0, 556, 8},
  };
  for (const auto& rCase : aCases)
  {
    const hcrules::Prompt oPrompt = hcrules::ChoosePrompt(rCase.bCollecting, rCase.bHidden, rCase.iStinging, rCase.iAttacking, rCase.iAngry, rCase.iContext);
    EXPECT_EQ(oPrompt.iText, rCase.iText) << rCase.iId;
    EXPECT_EQ(oPrompt.iId, rCase.iId);
  }
}

TEST(HoneyCollectingRules, NearestPlacesAndTheirTies)
{
  const TVector4 vPlayer(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 aPlaces[] = {TVector4(1.6f, 0, 0, 1), TVector4(0, -9, 1.0f, 1), TVector4(-1.0f, 0, 0, 1), TVector4(0.3f, 0, 0.3f, 1)};
  // Place 0 is out of reach at 1.6, and places 1 and 2 are both 1.0 away once the height of -9 is
  // ignored.
  EXPECT_EQ(hcrules::NearestInReach(aPlaces, 3, vPlayer), 1) << "in x and z; the earlier on a tie";
  EXPECT_EQ(hcrules::NearestInReach(aPlaces, 4, vPlayer), 3);
  EXPECT_EQ(hcrules::NearestInReach(aPlaces, 1, vPlayer), -1) << "beyond 1.5";
  const TVector4 aHives[] = {TVector4(2, 0, 0, 1), TVector4(0, 0, 2, 1), TVector4(0, 0, 5, 1)};
  // Hives have no reach limit, since 2 away is still found, and their tie goes the other way from
  // the places above.
  EXPECT_EQ(hcrules::NearestHive(aHives, 3, vPlayer), 1) << "the later on a tie";
  EXPECT_EQ(hcrules::NearestHive(aHives, 0, vPlayer), -1);
  // The result is 0 for the first exit and 1 for the second; the height of 5 does not count, so
  // both are 3 away.
  EXPECT_EQ(hcrules::NearerExit(TVector4(3, 0, 0, 1), TVector4(0, 5, 3, 1), vPlayer), 1) << "entrance2 on a tie";
  EXPECT_EQ(hcrules::NearerExit(TVector4(2, 0, 0, 1), TVector4(0, 0, 3, 1), vPlayer), 0);
}

}  // namespace

namespace {

TEST(HoneyCollectingRules, CommandsGoWhereTheFirstRuleThatDecidesSends)
{
  using S = hcrules::CommandState;
  // countdown over, lost, press, stinging, context, stinging set, default set, collecting, hidden, hide loop, busy, exit, walking, steer
  const S oFree = {TTRUE, TFALSE, TTRUE, 0, 0, TFALSE, TTRUE, TFALSE, TFALSE, TFALSE, TFALSE, TFALSE, TFALSE, 1};
  const auto With = [&](auto a_fnChange) {
    // Each case changes its own copy of the free state, so a row lists only what differs from a
    // player who may do everything and no case affects another.
    S oState = oFree;
    a_fnChange(oState);
    return oState;
  };
  const struct
  {
    const char* szCase;
    int iCommand;
    S oState;
    hcrules::ACTION eAction;
  } aCases[] = {
      {"before the countdown ends", hcrules::COMMAND_USE, With([](S& s) { s.bCountdownOver = TFALSE; }), hcrules::ACTION_FRAMEWORK},
      {"use", hcrules::COMMAND_USE, oFree, hcrules::ACTION_CONSUMED},
      {"lost", hcrules::COMMAND_JUMP, With([](S& s) { s.bLost = TTRUE; s.iStinging = 1; }), hcrules::ACTION_FRAMEWORK},
      {"jump, nothing stings", hcrules::COMMAND_JUMP, oFree, hcrules::ACTION_NOT_HANDLED},
      {"jump while stung", hcrules::COMMAND_JUMP, With([](S& s) { s.iStinging = 2; }), hcrules::ACTION_SWAT},
      {"jump released", hcrules::COMMAND_JUMP, With([](S& s) { s.iStinging = 2; s.bPress = TFALSE; }), hcrules::ACTION_NOT_HANDLED},
      {"jump at a hive", hcrules::COMMAND_JUMP, With([](S& s) { s.iStinging = 2; s.iContext = 1; }), hcrules::ACTION_CONSUMED},
      {"shoot scooping", hcrules::COMMAND_SHOOT, With([](S& s) { s.bCollecting = TTRUE; }), hcrules::ACTION_MOUSE},
      {"shoot while stung", hcrules::COMMAND_SHOOT, With([](S& s) { s.iStinging = 1; }), hcrules::ACTION_CONSUMED},
      {"shoot hidden is handed on", hcrules::COMMAND_SHOOT, With([](S& s) { s.bHidden = TTRUE; }), hcrules::ACTION_FRAMEWORK},
      {"moving hidden", hcrules::COMMAND_FORWARD, With([](S& s) { s.bHidden = TTRUE; }), hcrules::ACTION_CONSUMED},
      {"super speed while stung", hcrules::COMMAND_SUPER_SPEED, With([](S& s) { s.iStinging = 1; }), hcrules::ACTION_CONSUMED},
      {"busy", hcrules::COMMAND_SHOOT, With([](S& s) { s.bBusy = TTRUE; }), hcrules::ACTION_CONSUMED},
      {"busy camera", hcrules::COMMAND_ROTATE_CAMERA, With([](S& s) { s.bBusy = TTRUE; }), hcrules::ACTION_FRAMEWORK},
      {"exit", hcrules::COMMAND_INTERACT, With([](S& s) { s.bExitShown = TTRUE; s.bWalking = TTRUE; }), hcrules::ACTION_LEAVE},
      {"interact walking", hcrules::COMMAND_INTERACT, With([](S& s) { s.bWalking = TTRUE; s.iContext = 1; }), hcrules::ACTION_CONSUMED},
      {"interact scooping", hcrules::COMMAND_INTERACT, With([](S& s) { s.bCollecting = TTRUE; }), hcrules::ACTION_STOP_COLLECTING},
      {"interact hidden too soon", hcrules::COMMAND_INTERACT, With([](S& s) { s.bHidden = TTRUE; }), hcrules::ACTION_NOT_HANDLED},
      {"interact hidden", hcrules::COMMAND_INTERACT, With([](S& s) { s.bHidden = TTRUE; s.bHideLoopPlaying = TTRUE; }), hcrules::ACTION_LEAVE_HIDE},
      {"interact at a hive", hcrules::COMMAND_INTERACT, With([](S& s) { s.iContext = 1; }), hcrules::ACTION_WALK_TO_HIVE},
      {"interact at a hiding place", hcrules::COMMAND_INTERACT, With([](S& s) { s.iContext = 2; }), hcrules::ACTION_HIDE},
      {"interact falling", hcrules::COMMAND_INTERACT, With([](S& s) { s.iContext = 2; s.iSteerState = 5; }), hcrules::ACTION_CONSUMED},
      {"pad scooping", hcrules::COMMAND_LEFT, With([](S& s) { s.bCollecting = TTRUE; }), hcrules::ACTION_PAD},
      {"stick scooping", hcrules::COMMAND_MOVE, With([](S& s) { s.bCollecting = TTRUE; }), hcrules::ACTION_STICK},
      {"move walking free", hcrules::COMMAND_MOVE, oFree, hcrules::ACTION_FRAMEWORK},
      {"switch scooping", hcrules::COMMAND_SWITCH, With([](S& s) { s.bCollecting = TTRUE; }), hcrules::ACTION_CONSUMED},
      {"camera scooping", hcrules::COMMAND_ROTATE_CAMERA, With([](S& s) { s.bCollecting = TTRUE; }), hcrules::ACTION_LIMIT_CAMERA},
  };
  // Several rows set two conditions to pin down which rule comes first. A lost game passes "Jump"
  // to the framework although a swarm stings, and a shown exit lets the player leave although he
  // is walking. Others change only the command: a busy player's shot is consumed, but his camera
  // turn still passes.
  for (const auto& rCase : aCases) EXPECT_EQ(hcrules::RouteCommand(rCase.iCommand, rCase.oState), rCase.eAction) << rCase.szCase;

  // The hive faces +z; a camera behind it on the +x side turns only away.
  const TVector4 vFront(0, 0, 1, 0);
  EXPECT_TRUE(hcrules::CameraTurnPasses(vFront, TVector4(0.3f, 0, 0.9f, 0), 1.0f)) << "in front";
  // The direction's z of -0.3 points against the hive's front, so here the sign of the turn
  // decides: +1 is blocked and -1 passes.
  EXPECT_FALSE(hcrules::CameraTurnPasses(vFront, TVector4(0.9f, 0, -0.3f, 0), 1.0f));
  EXPECT_TRUE(hcrules::CameraTurnPasses(vFront, TVector4(0.9f, 0, -0.3f, 0), -1.0f));
}

}  // namespace

namespace {

TEST(HoneyCollectingRules, TheSwarmsBookkeepingOfAFrame)
{
  const hcrules::SwarmView oSwarm = {hcrules::SWARM_PATROL, TVector4(0, 0, 0, 1), TFALSE, 0.0f, TTRUE, 1.0f, TFALSE};
  // The update works on this array in place, so the states, idle times and flags left by one call
  // are the input of the next one below.
  hcrules::SwarmView aSwarms[4] = {oSwarm, oSwarm, oSwarm, oSwarm};
  aSwarms[0].eState = hcrules::SWARM_STING;
  aSwarms[1].eState = hcrules::SWARM_STING;
  aSwarms[2].eState = hcrules::SWARM_ATTACK;
  aSwarms[3].bAngry = TTRUE;
  hcrules::PlayerView oPlayer = {TVector4(0.3f, 0, 0, 1), TFALSE, TFALSE, TFALSE};
  float fInterval = 0.0f, fTimer = 0.0f;
  hcrules::SwarmCounts oCounts = hcrules::UpdateSwarms(aSwarms, 4, oPlayer, 0.25f, 0.1f, fInterval, fTimer);
  EXPECT_EQ(oCounts.iStinging, 2);
  EXPECT_EQ(oCounts.iAttacking, 1);
  EXPECT_EQ(oCounts.iAngry, 1);
  EXPECT_EQ(fInterval, 10.0f);
  EXPECT_EQ(fTimer, 12.0f) << "the first sting lands at once";
  // The stinging swarm loses its cone, while the angry one, still on patrol, keeps it.
  EXPECT_FALSE(aSwarms[0].bConeShown);
  EXPECT_TRUE(aSwarms[3].bConeShown);
  // The scale is 1 plus the 0.25 handed to this call; the later calls pass 0.
  EXPECT_FLOAT_EQ(aSwarms[3].fIconScale, 1.25f) << "an angry swarm's icon pulses";

  // Hidden: the stinger within 0.5 gives up and hovers; the other (1.0
  // away) keeps stinging but is not counted; the angry calm down.
  aSwarms[1].vPosition = TVector4(1.3f, 0, 0, 1);
  oPlayer.bHidden = TTRUE;
  oCounts = hcrules::UpdateSwarms(aSwarms, 4, oPlayer, 0.0f, 0.1f, fInterval, fTimer);
  EXPECT_EQ(aSwarms[0].eState, hcrules::SWARM_HOVER);
  EXPECT_TRUE(aSwarms[0].bCalmed);
  EXPECT_EQ(aSwarms[1].eState, hcrules::SWARM_STING);
  EXPECT_EQ(oCounts.iStinging, 0) << "a hidden player is not stung";
  EXPECT_EQ(oCounts.iAngry, 0);
  EXPECT_EQ(aSwarms[3].fIconScale, 1.0f);
  // The hovering swarm leaves after 3 s.
  for (int i = 0; i < 31 && aSwarms[0].eState == hcrules::SWARM_HOVER; i++) hcrules::UpdateSwarms(aSwarms, 1, oPlayer, 0.0f, 0.1f, fInterval, fTimer);
  // The loop passes a count of 1, so only swarm 0 ages while the others keep their states. Its 31
  // frames of 0.1 s leave one to spare for rounding.
  EXPECT_EQ(aSwarms[0].eState, hcrules::SWARM_RETURN);

  // Lost: stingers go home.
  oPlayer = {TVector4(0.3f, 0, 0, 1), TFALSE, TFALSE, TTRUE};
  // The player is no longer hidden here, so it is the loss that sends swarm 1 home and not the
  // giving up over a hidden player.
  hcrules::UpdateSwarms(aSwarms, 4, oPlayer, 0.0f, 0.1f, fInterval, fTimer);
  EXPECT_EQ(aSwarms[1].eState, hcrules::SWARM_RETURN);
}

TEST(HoneyCollectingRules, TheCameraGlidesToItsHivesPlaceAndStopsWithinTheRootOfHalf)
{
  // Hive 1's place is (13.22, -3.33, 19.43): a lerp by 5 x dt each frame.
  TVector4 vCamera(3.22f, 0.0f, 19.43f, 1.0f);
  // With 0.1 s the factor is 0.5, so each call halves what is left: x goes from 3.22 half of the
  // 10 to 13.22, and y half of the way to -3.33.
  EXPECT_TRUE(hcrules::MoveHiveCamera(vCamera, 1, 0.1f));
  EXPECT_NEAR(vCamera.x, 8.22f, 1e-4f);
  EXPECT_NEAR(vCamera.y, -1.665f, 1e-4f);
  EXPECT_NEAR(vCamera.z, 19.43f, 1e-4f);
  // Starts at 1 because the call above was already a frame that returned true.
  int iFrames = 1;
  while (hcrules::MoveHiveCamera(vCamera, 1, 0.1f)) ASSERT_LT(++iFrames, 20);
  // 10 x 0.5^n <= 0.707 first at n = 4.
  EXPECT_EQ(iFrames, 3);
  // The call that returns false still moves the camera, so there are four halvings for three
  // counted frames. The height counts too: about 10.54 / 16 = 0.66 is left, under 0.707.
  EXPECT_NEAR(vCamera.x, 13.22f - 10.0f / 16.0f, 1e-4f);
  // No such hive: the camera stays and the glide ends.
  for (const TINT32 iHive : {-1, 3})
  {
    TVector4 vStill(1.0f, 2.0f, 3.0f, 1.0f);
    // Index 3 is one past the last hive, and -1 stands for none; both return false, so a loop
    // waiting for the glide to end cannot hang.
    EXPECT_FALSE(hcrules::MoveHiveCamera(vStill, iHive, 0.1f)) << iHive;
    EXPECT_EQ(vStill.x, 1.0f);
  }
}

}  // namespace
