// The car chase's rules over the game's record on a straight track 1000
// long along +z, with a scene that records what the rules ask of it: the
// level table and locator names, the drivers' helpers, the race, the kids,
// the coins, the cops' catches and respawns, the rival's rubber band and
// what the HUD shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "File/TKVZ.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/SplineWriter.h"
#include "MiniGame/CarChase/ACarChaseRules.h"
#include "support/TFileScope.h"
#include "support/TTempFolder.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;
namespace carchase_rules_test {

using namespace ACarChaseRules;

namespace {

// Stands in for the game world: the overrides log what the rules ask for, and a test hands the
// scene to a rules function and then reads the logs. The logs grow over successive calls, so a
// test that checks one step at a time has to clear them itself, as the catch test does with
// m_aMessages.
struct TCarChaseScene : ACarChaseWorld
{
  void ShowMessage(TINT32 a_iText) override { m_aMessages.push_back(a_iText); }
  // The cue number doubles as the handle, so a handle later seen in m_aStopped can be matched to
  // the cue that was started.
  TINT32 PlayCue(TINT32 a_iCue, const TVector4&) override
  {
    m_aCues.push_back(a_iCue);
    return a_iCue;
  }
  void StopCue(TINT32 a_iHandle) override { m_aStopped.push_back(a_iHandle); }
  // Two grounds are on offer. With m_bFlatGround the ray is tested against a real plane; otherwise
  // the answer depends on the ray's direction alone, and its start and length are ignored.
  TBOOL CollideRay(const TVector4& a_rFrom, const TVector4& a_rDirection, TFLOAT a_fLength, TFLOAT& a_rfDistance) override
  {
    // A ray that ends more than 0.001 above the plane misses; the small tolerance lets one that
    // ends right at the plane count as a hit in spite of rounding.
    if (m_bFlatGround)
    {
      // The plane y = 0 (+y down) stops every ray that reaches it.
      if (a_rDirection.y <= 0.0f || a_rFrom.y + a_rDirection.y * a_fLength < -1e-3f) return TFALSE;
      // Level and upward rays have already returned, so the divisor is above zero. From y = -2
      // with a direction y of 0.5 the distance is 2 / 0.5 = 4.
      a_rfDistance = -a_rFrom.y / a_rDirection.y;
      return TTRUE;
    }
    // The ground lies 1 below (+y) every probe; nothing blocks the view.
    a_rfDistance = 1.0f;
    // The distance has been written even when this returns false, so the return value alone tells
    // a hit. Level sight lines pass, because a ray must point down by more than 0.5 to hit.
    return m_bGround && a_rDirection.y > 0.5f;
  }
  void ShowCar(TINT32 a_iSlot, TBOOL a_bShown) override { m_aShown.push_back({a_iSlot, a_bShown}); }
  // The direction is dropped; tests can check where a car was put but not which way it faces.
  void TeleportCar(TINT32 a_iSlot, const TVector4& a_rPosition, const TVector4&) override { m_aTeleports.push_back({a_iSlot, a_rPosition}); }
  void LoseLife() override { m_iLivesLost++; }
  void CollectCoin(TINT32 a_iCoin) override { m_aCollected.push_back(a_iCoin); }
  // Keeps the last state per coin instead of a log, so repeated calls for one coin overwrite each
  // other.
  void ShowCoinIcon(TINT32 a_iCoin, TBOOL a_bShown) override { m_aIcons[a_iCoin] = a_bShown ? 1 : 0; }
  // Speeds are logged in call order without the kid's index, so a test can check how many calls
  // came and their values, but not which kid got which.
  void SetKidSpeed(TINT32 a_iKid, TFLOAT a_fSpeed) override { m_aKidSpeeds.push_back(a_fSpeed); }

  std::vector<int> m_aMessages, m_aCues, m_aStopped, m_aCollected;
  std::vector<float> m_aKidSpeeds;
  std::vector<std::pair<int, bool>> m_aShown;
  std::vector<std::pair<int, TVector4>> m_aTeleports;
  // Starts at 0, which also means hidden. A test that must tell "hidden" from "not told anything"
  // presets another value, as the coin test does with -1.
  int m_aIcons[ACarChaseGame::NUM_COINS] = {};
  int m_iLivesLost = 0;
  // Read in the default mode alone; the flat plane ignores it.
  bool m_bGround = true;
  bool m_bFlatGround = false;
};

// GoogleTest builds a new fixture object for each test, so the game, the drivers and the scene's
// logs start fresh and nothing carries over between tests.
class ACarChaseRulesTest : public ::testing::Test
{
protected:
  ACarChaseRulesTest()
  {
    fixtures::KVZWriter oWriter;
    // Two lines of 500 join into one straight track along +z with x = 0. A car's z therefore reads
    // directly as a track position: z = 500 is halfway, or parameter 0.5.
    fixtures::AddSpline(oWriter, "track", {fixtures::SplineSegmentDesc::Line({0, 0, 0}, {0, 0, 500}),
                                           fixtures::SplineSegmentDesc::Line({0, 0, 500}, {0, 0, 1000})});
    oWriter.WriteFile("track.kvz");
    m_pFile = std::make_unique<TKVZ>();
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions return from the function and
    // cannot be used in a constructor.
    EXPECT_EQ(m_pFile->Load(TString8("track.kvz"), 0), TKVZ::LOAD_OK);
    m_oGame.m_oTrack.Create(*m_pFile, "track");
    // Must agree with the end of the spline written above; the race tests place cars around z =
    // 1000 to cross the line.
    m_oGame.m_vFinishPosition = TVector4(0.0f, 0.0f, 1000.0f, 1.0f);
    m_oGame.m_fTimeLimit = 100.0f;
    // The drivers get a pointer to the track inside the same game record, so it stays valid for as
    // long as they do.
    for (TINT32 i = 0; i < ACarChaseGame::NUM_COPS; i++) m_oGame.m_aCopDrivers[i].SetTrack(&m_oGame.m_oTrack);
    m_oGame.m_oRivalDriver.SetTrack(&m_oGame.m_oTrack);
    // Tests that need a racing player call Car() again, whose default state replaces this one.
    Car(ACarChaseGame::SLOT_PLAYER, 0.0f, 3);
  }

  // Puts a car on the track's centre line and returns the record in the game's array, so the
  // caller can set more fields on it. Just these four fields are written: speed, pedals, place and
  // the rest keep their values when a test calls this again for the same slot.
  ACarChaseCar& Car(TINT32 a_iSlot, float a_fZ, TINT32 a_iState = ACarChaseCar::RACE_RACING)
  {
    ACarChaseCar& rCar = m_oGame.m_aCars[a_iSlot];
    rCar.m_bExists = TTRUE;
    rCar.m_vPosition = TVector4(0.0f, 0.0f, a_fZ, 1.0f);
    rCar.m_iRaceState = a_iState;
    // The steering test uses the same value for a car in a forward gear.
    rCar.m_iDriveDirection = 2;
    return rCar;
  }
  // A cop chasing the player from a_fZ at the speed, the player at 500.
  ACarChaseCar& ChasingCop(float a_fZ, float a_fSpeed, float a_fPlayerSpeed)
  {
    Car(ACarChaseGame::SLOT_PLAYER, 500.0f).m_fSpeed = a_fPlayerSpeed;
    ACarChaseCar& rCop = Car(ACarChaseGame::SLOT_COP1, a_fZ);
    rCop.m_fSpeed = a_fSpeed;
    // Driver 0 belongs to SLOT_COP1; the pair must be set up together, since the car holds
    // position and speed and the driver holds the mode.
    m_oGame.m_aCopDrivers[0].SetMode(ACarChaseCopDriver::MODE_CHASE, 0);
    return rCop;
  }

  // Declared first, so it exists before the constructor body writes track.kvz and is destroyed
  // after the members below it.
  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  std::unique_ptr<TKVZ> m_pFile;
  ACarChaseGame m_oGame;
  TCarChaseScene m_oScene;
};

}  // namespace

TEST(ACarChaseLevels, LevelTableLocatorsAndRoadBlocks)
{
  // iRaw is the level number as the game gives it, iLevel the table row it folds to: 7 folds to 4
  // and 9 to 6, while the lower numbers listed here map to themselves.
  const struct
  {
    int iRaw, iLevel;
    const char* szSpline;
    int iRivals;
    float fLimit;
    bool bCops, bRival, bKids;
    int iRoadBlocks;
    const char *szPlayerStart, *szRivalStart;
  } aCases[] = {
      {0, 0, "track01_spline", 1, 100.0f, true, true, false, 4, "track01_start1", "track01_start2"},
      {1, 1, "track02_spline", 1, 300.0f, true, true, false, 6, "track02_start1", "track02_start2"},
      {3, 3, "track04_spline", 1, 300.0f, true, true, false, 3, "track04_start1", "track04_start2"},
      {4, 4, "track05_spline", 0, 300.0f, false, false, true, 7, "track05_start1", "track05_start2"},
      {5, 5, "track01_spline", 0, 300.0f, true, false, false, 4, "track01_start1", "track01_start2"},
      {6, 6, "track01_spline", 0, 300.0f, false, false, false, 0, "track05_start1", "track05_start2"},
      {7, 4, "track05_spline", 0, 300.0f, false, false, true, 7, "track05_start1", "track05_start2"},
      {9, 6, "track01_spline", 0, 300.0f, true, false, false, 0, "track05_start1", "track05_start2"},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iRaw);
    // Not const, because GetLevelInfo takes the level by reference and may rewrite it, as the
    // out-of-range case below shows.
    TINT32 iLevel = LevelOf(rCase.iRaw);
    EXPECT_EQ(iLevel, rCase.iLevel);
    const LevelInfo& rInfo = GetLevelInfo(iLevel);
    EXPECT_STREQ(rInfo.m_szSpline, rCase.szSpline);
    EXPECT_EQ(rInfo.m_iNumRivals, rCase.iRivals);
    EXPECT_EQ(rInfo.m_fTimeLimit, rCase.fLimit);
    // The Has functions take the raw number, not the folded level. Raw 6 and raw 9 share row 6,
    // yet 9 has cops and 6 has none, so passing iLevel here would lose the difference.
    EXPECT_EQ(HasCops(rCase.iRaw), rCase.bCops);
    EXPECT_EQ(HasRival(rCase.iRaw), rCase.bRival);
    EXPECT_EQ(HasKids(rCase.iRaw), rCase.bKids);
    // The name list ends with a null pointer. Level 6 has no road blocks but still needs a list
    // whose first entry is null, or this loop would read through a null pointer.
    int iBlocks = 0;
    while (rInfo.m_pszRoadBlocks[iBlocks]) iBlocks++;
    EXPECT_EQ(iBlocks, rCase.iRoadBlocks);
    char acName[32];
    // Start 1 is the player's and 2 the rival's. The names cannot be derived from the spline:
    // level 6 drives on track01_spline but starts at track05's locators.
    GetStartLocator(iLevel, 1, acName, sizeof(acName));
    EXPECT_STREQ(acName, rCase.szPlayerStart);
    GetStartLocator(iLevel, 2, acName, sizeof(acName));
    EXPECT_STREQ(acName, rCase.szRivalStart);
  }
  // Level 12 yields a fallback record with no rivals and a limit of 300, and the variable is set
  // to 0. That record is not row 0, which has one rival and a limit of 100, so a second lookup
  // with the rewritten variable gives different values.
  TINT32 iOutside = 12;
  const LevelInfo& rOutside = GetLevelInfo(iOutside);
  EXPECT_STREQ(rOutside.m_szSpline, "track01_spline");
  EXPECT_EQ(rOutside.m_iNumRivals, 0);
  EXPECT_EQ(rOutside.m_fTimeLimit, 300.0f);
  EXPECT_EQ(iOutside, 0) << "an out-of-range level becomes 0";
  EXPECT_TRUE(IsReverseLevel(1) && IsReverseLevel(3) && !IsReverseLevel(0) && !IsReverseLevel(2));
}

TEST(ACarChaseLevels, CoinCopAndHotLapNamesAndBarriers)
{
  char acName[64];
  // Coin 1 is the exception without padding; from 2 on the number is padded to two digits, and 125
  // simply takes three.
  const std::pair<int, const char*> aCoins[] = {{1, "coin_1"}, {2, "coin_02"}, {9, "coin_09"}, {10, "coin_10"}, {125, "coin_125"}};
  for (const auto& [iCoin, szName] : aCoins)
  {
    GetCoinLocator(iCoin, acName, sizeof(acName));
    EXPECT_STREQ(acName, szName);
  }
  GetCopLocator(2, acName, sizeof(acName));
  EXPECT_STREQ(acName, "copcar_02");
  GetCopLocator(10, acName, sizeof(acName));
  EXPECT_STREQ(acName, "copcar_10");
  // The index counts from 0 and the file names from 1, so index 3 gives hotlap4.
  GetHotLapFile(3, acName, sizeof(acName));
  EXPECT_STREQ(acName, "Data/MiniGameData/carchasedata/hotlap4.kvz");
  // One list of barrier indices per level, in level order. The loop below indexes it up to
  // NUM_LEVELS, so a new level needs an entry here too.
  const std::vector<int> aShown[] = {{}, {}, {0, 1, 2}, {3, 5}, {4}, {}, {}};
  for (int iLevel = 0; iLevel < NUM_LEVELS; iLevel++)
    for (int i = 0; i < NUM_BARRIERS; i++)
    {
      // Compares in both directions: a barrier shown without being listed fails just like a listed
      // one that is not shown.
      const bool bListed = std::find(aShown[iLevel].begin(), aShown[iLevel].end(), i) != aShown[iLevel].end();
      EXPECT_EQ(IsBarrierShown(iLevel, i), bListed) << iLevel << " " << i;
    }
  EXPECT_STREQ(GetBarrierLocator(5), "roadblock_10_00");
}

TEST(ACarChaseHelpers, ProfileSpeedNoneBeforeTheFirstPointAndTheLastPairBeyond)
{
  // Pairs of track parameter and speed, in rising order of parameter. Between two points the speed
  // is interpolated: 0.3 lies halfway from 0.1 to 0.5, so it gives 10 + 0.5 * 20 = 20.
  const ACarChaseProfile oProfile = {{0.1f, 10.0f}, {0.5f, 30.0f}, {0.9f, 50.0f}};
  // The first point itself still gives no speed, while 0.5 and 0.9 give their own. Past the end
  // the speed holds at 50; carrying on the last slope would give 55 at 1.0.
  const struct
  {
    float fT;
    bool bSpeed;
    float fSpeed;
  } aCases[] = {{0.0f, false, 0.0f}, {0.1f, false, 0.0f}, {0.3f, true, 20.0f}, {0.5f, true, 30.0f},
                {0.7f, true, 40.0f}, {0.9f, true, 50.0f}, {1.0f, true, 50.0f}};
  for (const auto& rCase : aCases)
  {
    float fSpeed = -1.0f;
    EXPECT_EQ(GetProfileSpeed(oProfile, rCase.fT, fSpeed), rCase.bSpeed) << rCase.fT;
    if (rCase.bSpeed)
    {
      EXPECT_NEAR(fSpeed, rCase.fSpeed, 1e-4f) << rCase.fT;
    }
  }
  float fSpeed = -1.0f;
  EXPECT_FALSE(GetProfileSpeed(ACarChaseProfile{{0.0f, 10.0f}}, 0.5f, fSpeed)) << "one point gives no speed";
  EXPECT_FALSE(GetProfileSpeed(ACarChaseProfile{}, 0.5f, fSpeed));
  // The last two points share the parameter 0.5, so interpolating between them would divide by
  // zero; the second speed is taken instead.
  ASSERT_TRUE(GetProfileSpeed(ACarChaseProfile{{0.0f, 10.0f}, {0.5f, 20.0f}, {0.5f, 40.0f}}, 0.6f, fSpeed));
  EXPECT_EQ(fSpeed, 40.0f) << "an equal parameter pair gives the second speed";
}

TEST(ACarChaseHelpers, RampThrottleLiftsTheBrakeBeforeTheThrottle)
{
  ACarChaseCar oCar;
  oCar.m_fBrake = 0.5f;
  // The pedals move by 2 per second, so 0.1 s takes the brake from 0.5 to 0.3 and the throttle has
  // to wait.
  RampThrottle(oCar, TTRUE, 0.1f);
  EXPECT_NEAR(oCar.m_fBrake, 0.3f, 1e-6f);
  EXPECT_EQ(oCar.m_fThrottle, 0.0f);
  // The step of 0.4 is more than the 0.3 left on the brake. The surplus is not passed on to the
  // throttle, which is why the next call ends at exactly 0.25 * 2 = 0.5.
  RampThrottle(oCar, TTRUE, 0.2f);
  EXPECT_EQ(oCar.m_fBrake, 0.0f) << "clamped";
  RampThrottle(oCar, TTRUE, 0.25f);
  EXPECT_NEAR(oCar.m_fThrottle, 0.5f, 1e-6f);
  RampThrottle(oCar, TTRUE, 1.0f);
  EXPECT_EQ(oCar.m_fThrottle, 1.0f);
  // Ramping down runs the same order in reverse: 1.0 - 0.2 leaves 0.8, and the brake stays up
  // while there is throttle to remove.
  RampThrottle(oCar, TFALSE, 0.1f);
  EXPECT_NEAR(oCar.m_fThrottle, 0.8f, 1e-6f);
  EXPECT_EQ(oCar.m_fBrake, 0.0f) << "the throttle comes off first";
}

TEST(ACarChaseHelpers, BreadcrumbTrailDropsItsOldestAndSkipsNearPoints)
{
  ACarChaseCopDriver oDriver;
  oDriver.Configure(5.0f);
  oDriver.AddBreadcrumb(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  oDriver.AddBreadcrumb(TVector4(0.0f, 0.0f, 4.9f, 1.0f));
  EXPECT_EQ(oDriver.GetNumBreadcrumbs(), 1) << "nearer than the spacing";
  // These points lie 10 apart, beyond the spacing of 5, so none is skipped. With the one at the
  // origin that makes 101 for a trail that holds 100.
  for (int i = 1; i <= 100; i++) oDriver.AddBreadcrumb(TVector4(0.0f, 0.0f, 10.0f * float(i), 1.0f));
  ASSERT_EQ(oDriver.GetNumBreadcrumbs(), 100);
  EXPECT_EQ(oDriver.GetBreadcrumb(0).z, 10.0f) << "the 101st point dropped the oldest";
  EXPECT_EQ(oDriver.GetBreadcrumb(99).z, 1000.0f);
}

TEST(ACarChaseHelpers, SteeringSaturatesPastItsThresholdAndHandlesThePedals)
{
  // Below the threshold the amount is the angle in radians, so 4 degrees gives 0.0698; above it
  // the result jumps to full lock. The rows bracket the two thresholds, one between 4 and 6
  // degrees and the other between 9 and 11.
  const struct
  {
    float fDegrees, fThreshold, fAmount;
  } aCases[] = {{4.0f, TRACK_STEER_THRESHOLD, 0.0698132f}, {6.0f, TRACK_STEER_THRESHOLD, 1.0f},
                {9.0f, CHASE_STEER_THRESHOLD, 0.1570796f}, {11.0f, CHASE_STEER_THRESHOLD, 1.0f}};
  for (const auto& rCase : aCases)
  {
    for (const float fSide : {1.0f, -1.0f})
    {
      ACarChaseCar oCar;
      oCar.m_fThrottle = 0.8f;
      const float fAngle = fSide * rCase.fDegrees * 3.14159265f / 180.0f;
      const TFLOAT fAmount = SteerTowards(oCar, TVector4(10.0f * sinf(fAngle), 0.0f, 10.0f * cosf(fAngle), 1.0f), rCase.fThreshold);
      // An aim to +x of a car facing +z steers positive.
      EXPECT_NEAR(fAmount, fSide * rCase.fAmount, 1e-4f) << rCase.fDegrees;
      // SteerTowards may change the pedals as well, as the two cars below show; with the wheels
      // straight and on the ground it leaves the throttle alone.
      EXPECT_EQ(oCar.m_fThrottle, 0.8f);
      EXPECT_TRUE(oCar.m_bSteered);
    }
  }
  ACarChaseCar oAirborne;
  oAirborne.m_fThrottle = oAirborne.m_fBrake = 0.5f;
  // With two wheels on the ground both pedals are released, even though the aim is dead ahead.
  oAirborne.m_iWheelsOnGround = 2;
  SteerTowards(oAirborne, TVector4(0.0f, 0.0f, 10.0f, 1.0f), TRACK_STEER_THRESHOLD);
  EXPECT_EQ(oAirborne.m_fThrottle + oAirborne.m_fBrake, 0.0f);
  ACarChaseCar oTurning;
  oTurning.m_fThrottle = 0.8f;
  // The aim is straight ahead, so the cut comes from the wheels' present angle and not from the
  // steering asked for: 0.8 / 4 = 0.2.
  oTurning.m_fWheelSteerAngle = -0.2f;
  oTurning.m_iDriveDirection = 2;
  SteerTowards(oTurning, TVector4(0.0f, 0.0f, 10.0f, 1.0f), TRACK_STEER_THRESHOLD);
  EXPECT_NEAR(oTurning.m_fThrottle, 0.2f, 1e-6f) << "turned wheels in a forward gear cut the throttle to a quarter";
}

TEST_F(ACarChaseRulesTest, PlayerFirstTakesPlaceOneAndTheWin)
{
  // Half a unit short of the end already counts as crossing the line.
  Car(ACarChaseGame::SLOT_PLAYER, 999.5f);
  Car(ACarChaseGame::SLOT_RIVAL, 900.0f);
  UpdateRace(m_oGame, m_oScene, 0.5f);
  const ACarChaseCar& rPlayer = m_oGame.Player();
  EXPECT_EQ(rPlayer.m_iPlace, 1);
  EXPECT_TRUE(rPlayer.m_bWinner);
  EXPECT_EQ(rPlayer.m_iRaceState, ACarChaseCar::RACE_FINISHED);
  EXPECT_EQ(rPlayer.m_fBrake, 1.0f);
  EXPECT_FALSE(rPlayer.m_bReverseAllowed);
  EXPECT_FALSE(m_oGame.m_bControlsEnabled);
  EXPECT_EQ(m_oGame.m_ePhase, ACarChaseGame::PHASE_FINISHED);
  EXPECT_EQ(PlacingMessage(rPlayer.m_iPlace), 657);
  // The clock starts at 0 and the frame's 0.5 s is added before the finish is recorded, so the
  // finish time includes the whole frame.
  EXPECT_EQ(m_oGame.m_fFinishTime, 0.5f);
}

TEST_F(ACarChaseRulesTest, RivalFirstTakesTheWinAndThePlayerComesSecond)
{
  Car(ACarChaseGame::SLOT_PLAYER, 800.0f);
  Car(ACarChaseGame::SLOT_RIVAL, 999.8f);
  UpdateRace(m_oGame, m_oScene, 0.1f);
  EXPECT_TRUE(m_oGame.Rival().m_bWinner);
  EXPECT_EQ(m_oGame.Rival().m_iPlace, 1);
  EXPECT_EQ(m_oGame.m_ePhase, ACarChaseGame::PHASE_STARTED) << "the run goes on until the player finishes";
  m_oGame.Player().m_vPosition.z = 1000.0f;
  UpdateRace(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(m_oGame.Player().m_iPlace, 2);
  EXPECT_FALSE(m_oGame.Player().m_bWinner);
  EXPECT_EQ(PlacingMessage(2), 658);
  EXPECT_EQ(m_oGame.m_ePhase, ACarChaseGame::PHASE_FINISHED);
}

TEST_F(ACarChaseRulesTest, TimeRunsOutAfterTheFinishTestAndTheWrongWayWarns)
{
  Car(ACarChaseGame::SLOT_PLAYER, 1000.0f);
  // This frame brings the clock to 100.1, past the limit of 100. The finish must be tested before
  // the time, or a player on the line would lose.
  m_oGame.m_fRaceTime = 99.9f;
  UpdateRace(m_oGame, m_oScene, 0.2f);
  EXPECT_EQ(m_oGame.m_ePhase, ACarChaseGame::PHASE_FINISHED) << "crossing as time runs out still finishes";

  ACarChaseGame& rGame = m_oGame;
  // Puts the finished game back into a run by hand. The phase, the count of finishers and the
  // clock all need resetting; Car() below restores the player's race state.
  rGame.m_ePhase = ACarChaseGame::PHASE_RUNNING;
  rGame.m_iNumPlayersFinished = 0;
  rGame.m_fRaceTime = 0.0f;
  ACarChaseCar& rPlayer = Car(ACarChaseGame::SLOT_PLAYER, 500.0f);
  rPlayer.m_vForward = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
  // One long step to 99 s, still under the limit, so the wrong-way warning can be checked without
  // a failure. The next second lands exactly on 100, and reaching the limit is enough to fail.
  UpdateRace(rGame, m_oScene, 99.0f);
  EXPECT_EQ(m_oScene.m_aMessages, std::vector<int>{TEXT_WRONG_WAY});
  EXPECT_EQ(rGame.m_ePhase, ACarChaseGame::PHASE_RUNNING);
  UpdateRace(rGame, m_oScene, 1.0f);
  EXPECT_EQ(rGame.m_ePhase, ACarChaseGame::PHASE_FAILED) << "level 0 fails at 100 s";
  EXPECT_EQ(rGame.m_eEndReason, ACarChaseGame::END_TIME_UP);
  EXPECT_EQ(FailMessage(rGame.m_eEndReason), 661);
}

TEST_F(ACarChaseRulesTest, ACarOffTheTrackKeepsItsParameterAndIsNotTested)
{
  ACarChaseCar& rPlayer = Car(ACarChaseGame::SLOT_PLAYER, 1000.0f);
  rPlayer.m_fParameter = 0.4f;
  // So far to the side that no track point is found, although z is that of the finish. The old
  // parameter must survive, and the car must not be taken as finished.
  rPlayer.m_vPosition.x = 5000.0f;
  UpdateRace(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(rPlayer.m_fParameter, 0.4f);
  EXPECT_EQ(rPlayer.m_iRaceState, ACarChaseCar::RACE_RACING) << "no finish test without a track point";
}

TEST_F(ACarChaseRulesTest, KidsAtTheRightDistanceTooCloseTooFarAndAtTheEnd)
{
  // The distance is measured to kid 1, while kid 0's parameter decides whether the player has
  // overtaken. The player at z = 500 is at 0.5, so a lead of 0.6 is ahead of him and 0.4 behind.
  // The 5 s rows start at 4.95 and cross the limit with one step of 0.1.
  const struct
  {
    const char* szCase;
    float fKidZ, fPlayerZ, fLeadParameter, fTimer, fDeltaTime;
    int iPhase, iReason, iMessage;
  } aCases[] = {
      {"25 m exactly is too far", 525.0f, 500.0f, 0.6f, 0.0f, 0.1f, ACarChaseGame::PHASE_RUNNING, 0, TEXT_TOO_FAR},
      {"between 25 and 75 m", 550.0f, 500.0f, 0.6f, 3.0f, 0.1f, ACarChaseGame::PHASE_RUNNING, 0, -1},
      {"close but behind", 520.0f, 500.0f, 0.6f, 0.0f, 0.1f, ACarChaseGame::PHASE_RUNNING, 0, TEXT_TOO_CLOSE},
      {"10 m fails at once", 510.0f, 500.0f, 0.6f, 0.0f, 0.1f, ACarChaseGame::PHASE_FAILED, 4, TEXT_TOO_CLOSE},
      {"ahead of kid 0", 520.0f, 500.0f, 0.4f, 0.0f, 0.1f, ACarChaseGame::PHASE_FAILED, 4, TEXT_TOO_CLOSE},
      {"5 s too close", 520.0f, 500.0f, 0.6f, 4.95f, 0.1f, ACarChaseGame::PHASE_FAILED, 4, TEXT_TOO_CLOSE},
      {"5 s too far", 600.0f, 500.0f, 0.6f, 4.95f, 0.1f, ACarChaseGame::PHASE_FAILED, 6, TEXT_TOO_FAR},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szCase);
    // A new game per row, so the timer, phase and end reason of one row cannot leak into the next.
    // Just the track is copied over from the fixture.
    ACarChaseGame oGame;
    oGame.m_oTrack = m_oGame.m_oTrack;
    oGame.m_ePhase = ACarChaseGame::PHASE_RUNNING;
    // An arbitrary handle, chosen so that it can be recognised in m_aStopped.
    oGame.m_iKidsCue = 77;
    oGame.m_aKids[0].m_fParameter = rCase.fLeadParameter;
    oGame.m_aKids[1].m_vPosition = TVector4(0.0f, 0.0f, rCase.fKidZ, 1.0f);
    oGame.Player().m_vPosition = TVector4(0.0f, 0.0f, rCase.fPlayerZ, 1.0f);
    oGame.m_fProximityTimer = rCase.fTimer;
    TCarChaseScene oScene;
    UpdateFollowKids(oGame, oScene, rCase.fDeltaTime);
    EXPECT_EQ(oGame.m_ePhase, rCase.iPhase);
    EXPECT_EQ(oGame.m_eEndReason, rCase.iReason);
    EXPECT_EQ(oScene.m_aMessages, rCase.iMessage < 0 ? std::vector<int>{} : std::vector<int>{rCase.iMessage});
    if (rCase.iPhase == ACarChaseGame::PHASE_FAILED)
    {
      EXPECT_EQ(oGame.Player().m_iRaceState, ACarChaseCar::RACE_OUT);
      if (rCase.iReason == 4)
      {
        EXPECT_EQ(oScene.m_aStopped, std::vector<int>{77}) << "the kids' cue stops";
        EXPECT_EQ(oScene.m_aCues, std::vector<int>{CUE_KIDS_FAILED});
      }
    }
    if (rCase.iMessage < 0)
    {
      // Back in the right band the timer is cleared and not paused: the row that enters with 3.0 s
      // leaves with 0, so separate lapses do not add up.
      EXPECT_EQ(oGame.m_fProximityTimer, 0.0f);
    }
  }
  ACarChaseGame oGame;
  for (ACarChaseKid& rKid : oGame.m_aKids) rKid.m_bExists = TTRUE;
  oGame.m_aKids[0].m_fParameter = 1.0f;
  // Keeps the player 50 behind kid 1, inside the allowed band, so the distance rule cannot end the
  // run before kid 0's arrival does.
  oGame.m_aKids[1].m_vPosition = TVector4(0.0f, 0.0f, 550.0f, 1.0f);
  oGame.Player().m_vPosition = TVector4(0.0f, 0.0f, 500.0f, 1.0f);
  TCarChaseScene oScene;
  UpdateFollowKids(oGame, oScene, 0.1f);
  EXPECT_EQ(oGame.m_ePhase, ACarChaseGame::PHASE_FINISHED) << "kid 0 at the end wins";
  EXPECT_TRUE(oGame.Player().m_bWinner);
  // One zero speed for each of the three kids marked as existing above.
  EXPECT_EQ(oScene.m_aKidSpeeds, std::vector<float>(3, 0.0f));
}

TEST_F(ACarChaseRulesTest, CoinsCollectNearShowWithin500AndTheClockFinishesTheRun)
{
  m_oGame.m_iLevel = LEVEL_COINS;
  Car(ACarChaseGame::SLOT_PLAYER, 0.0f);
  // Two pairs around the limits: a coin is taken below 3 but not at 3, and its icon is shown up to
  // and including 500.
  const float afZ[] = {2.9f, 3.0f, 500.0f, 500.1f};
  for (int i = 0; i < 4; i++)
  {
    m_oGame.m_aCoins[i].m_bExists = TTRUE;
    m_oGame.m_aCoins[i].m_vPosition = TVector4(0.0f, 0.0f, afZ[i], 1.0f);
    // Neither shown (1) nor hidden (0), so the checks below prove that UpdateCoins set the icon.
    m_oScene.m_aIcons[i] = -1;
  }
  UpdateCoins(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(m_oGame.m_iCoinsCollected, 1);
  EXPECT_EQ(m_oScene.m_aCollected, std::vector<int>{0});
  EXPECT_TRUE(m_oGame.m_aCoins[0].m_bCollected);
  EXPECT_EQ(m_oScene.m_aIcons[0], 0) << "a coin taken leaves the map";
  EXPECT_EQ(m_oScene.m_aIcons[1], 1) << "3 m away is not taken";
  EXPECT_EQ(m_oScene.m_aIcons[2], 1) << "500 m is still on the map";
  EXPECT_EQ(m_oScene.m_aIcons[3], 0) << "beyond 500 m it is hidden";
  m_oGame.m_fRaceTime = 299.95f;
  // Replaces the fixture's limit of 100. The step then goes from 299.95 to 300.05 and crosses the
  // limit; on the coin level that wins, where the level 0 test above fails.
  m_oGame.m_fTimeLimit = 300.0f;
  UpdateRace(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(m_oGame.m_ePhase, ACarChaseGame::PHASE_FINISHED) << "time up finishes the coin run";
  EXPECT_TRUE(m_oGame.Player().m_bWinner);
  EXPECT_EQ(FinishMessage(LEVEL_COINS), TEXT_COINS_DONE);
  EXPECT_EQ(FinishMessage(LEVEL_KIDS), 325);
  EXPECT_EQ(FinishMessage(0), 0);
}

TEST_F(ACarChaseRulesTest, FourCatchesCostALifeEachAndTheFifthBusts)
{
  for (int iCatch = 1; iCatch <= 5; iCatch++)
  {
    SCOPED_TRACE(iCatch);
    // Sets the chase up again in each round, because the last catch left the driver in MODE_DONE.
    // The cop is 10 behind and the player moves at 2, slow enough to be caught.
    ChasingCop(490.0f, 3.0f, 2.0f);
    m_oGame.m_ePhase = ACarChaseGame::PHASE_RUNNING;
    m_oScene.m_aMessages.clear();
    UpdateCops(m_oGame, m_oScene, 0.1f);
    EXPECT_EQ(m_oGame.m_aCopDrivers[0].GetMode(), ACarChaseCopDriver::MODE_DONE);
    EXPECT_TRUE(m_oGame.m_aCars[ACarChaseGame::SLOT_COP1].m_bHalt) << "the cop stops at the catch";
    if (iCatch < 5)
    {
      EXPECT_EQ(m_oScene.m_aMessages, std::vector<int>{TEXT_CAUGHT});
      // Lives start at 5, so the first catch leaves 4 and the fourth leaves 1.
      EXPECT_EQ(m_oGame.m_iLives, 5 - iCatch);
      EXPECT_EQ(m_oGame.m_ePhase, ACarChaseGame::PHASE_RUNNING);
    }
    else
    {
      EXPECT_EQ(m_oGame.m_ePhase, ACarChaseGame::PHASE_FAILED);
      EXPECT_EQ(m_oGame.m_eEndReason, ACarChaseGame::END_BUSTED);
      EXPECT_EQ(FailMessage(m_oGame.m_eEndReason), TEXT_BUSTED);
    }
  }
  // The fifth catch ends the run without another LoseLife call, so five catches report four lost
  // lives.
  EXPECT_EQ(m_oScene.m_iLivesLost, 4);
}

TEST_F(ACarChaseRulesTest, AFasterCopBrakesBehindAMovingPlayerAndCatchesAStoppedOne)
{
  ACarChaseCar& rCop = ChasingCop(480.0f, 20.0f, 10.0f);
  rCop.m_fThrottle = 0.3f;
  UpdateCops(m_oGame, m_oScene, 0.1f);
  // Within one step of 0.1 s the throttle goes from 0.3 to 0 and the brake from 0 to 0.5. That is
  // quicker than RampThrottle, which would move a pedal by 0.2.
  EXPECT_NEAR(rCop.m_fThrottle, 0.0f, 1e-6f);
  EXPECT_NEAR(rCop.m_fBrake, 0.5f, 1e-6f) << "once the throttle is off the brake rises";
  EXPECT_EQ(m_oGame.m_aCopDrivers[0].GetMode(), ACarChaseCopDriver::MODE_CHASE) << "no catch while the player moves at 5 or more";

  // A catch needs two things: a player slower than 5 and a cop within 15. Here just the speed
  // fits, as the gap is 20; the next chase closes it to 14.
  ChasingCop(480.0f, 20.0f, 4.9f);
  UpdateCops(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(m_oGame.m_aCopDrivers[0].GetMode(), ACarChaseCopDriver::MODE_CHASE) << "20 m away: full throttle";
  // The throttle was left at 0 by the first chase, so reaching 1.0 in one step shows it is set
  // outright and not ramped.
  EXPECT_EQ(m_oGame.m_aCars[ACarChaseGame::SLOT_COP1].m_fThrottle, 1.0f);
  ChasingCop(486.0f, 20.0f, 4.9f);
  UpdateCops(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(m_oGame.m_aCopDrivers[0].GetMode(), ACarChaseCopDriver::MODE_DONE) << "caught within 15";
}

TEST_F(ACarChaseRulesTest, ACopOnTheGroundSeesAPlayerOnTheGroundAndCatchesHim)
{
  // Both cars stand on the ground: the cop's sight runs above it, not down
  // into it, so he neither loses the player nor falls back to the track.
  m_oScene.m_bFlatGround = true;
  // The same gap and speeds as the catch at the end of the previous test, so the ground is all
  // that differs. Both cars have y = 0, right on the plane, where a sight line that dipped would
  // be stopped.
  ChasingCop(486.0f, 20.0f, 4.9f);
  UpdateCops(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(m_oGame.m_aCopDrivers[0].GetMode(), ACarChaseCopDriver::MODE_DONE) << "caught within 15";
}

TEST_F(ACarChaseRulesTest, CopsRespawnOnlyMidTrackTenSecondsAfterBothAreIdle)
{
  for (TINT32 iSlot : {ACarChaseGame::SLOT_COP1, ACarChaseGame::SLOT_COP2}) Car(iSlot, 0.0f).m_bShown = TFALSE;
  Car(ACarChaseGame::SLOT_PLAYER, 50.0f);
  // Runs for 12 s, longer than the respawn time, with the player at 0.05 of the track. The timer
  // must still be full afterwards, so waiting near the start earns no head start on the respawn.
  for (int i = 0; i < 120; i++) UpdateCops(m_oGame, m_oScene, 0.1f);
  EXPECT_TRUE(m_oScene.m_aShown.empty()) << "before 0.1 of the track";
  EXPECT_EQ(m_oGame.m_fCopRespawnTimer, ACarChaseGame::COP_RESPAWN_TIME);

  Car(ACarChaseGame::SLOT_PLAYER, 500.0f);
  // 99 steps make 9.9 s, just short of the respawn.
  for (int i = 0; i < 99; i++) UpdateCops(m_oGame, m_oScene, 0.1f);
  EXPECT_TRUE(m_oScene.m_aShown.empty());
  UpdateCops(m_oGame, m_oScene, 0.1f);
  // 0.1 has no exact float value, so the sum of 100 steps may fall slightly short of 10 s; the
  // extra step allows for that.
  UpdateCops(m_oGame, m_oScene, 0.1f);
  ASSERT_EQ(m_oScene.m_aShown.size(), 2u) << "both back after 10 s";
  EXPECT_EQ(m_oGame.m_aCopDrivers[0].GetMode(), ACarChaseCopDriver::MODE_FOLLOW_TRACK);
  EXPECT_EQ(m_oGame.m_aCopDrivers[1].GetMode(), ACarChaseCopDriver::MODE_PARKED);
  ASSERT_EQ(m_oScene.m_aTeleports.size(), 2u);
  EXPECT_NEAR(m_oScene.m_aTeleports[0].second.z, 425.0f, 0.5f) << "75 behind the player";
  // The scene reports ground 1 below the probe, at y = 1. As +y points down, 0.2 above it is 1 -
  // 0.2 = 0.8.
  EXPECT_NEAR(m_oScene.m_aTeleports[0].second.y, 1.0f - 0.2f, 1e-4f) << "on the ground found below, 0.2 above it";
  EXPECT_NEAR(m_oScene.m_aTeleports[1].second.z, 700.0f, 0.5f) << "200 ahead";
  // The absolute value accepts either side of the track.
  EXPECT_NEAR(std::fabs(m_oScene.m_aTeleports[1].second.x), 3.0f, 1e-3f) << "3 to the side";

  m_oGame.m_fCopRespawnTimer = 4.0f;
  Car(ACarChaseGame::SLOT_PLAYER, 950.0f);
  UpdateCops(m_oGame, m_oScene, 0.1f);
  EXPECT_EQ(m_oGame.m_fCopRespawnTimer, 4.0f) << "left alone beyond 0.9";
}

TEST_F(ACarChaseRulesTest, RivalFarAheadRunsAtHalfProfileSpeedAndBehindAtFull)
{
  // The same speed all along the track, so the target depends on the speed scale alone and not on
  // where the rival is.
  m_oGame.m_oProfile = {{0.0f, 40.0f}, {1.0f, 40.0f}};
  Car(ACarChaseGame::SLOT_PLAYER, 300.0f);
  ACarChaseCar& rRival = Car(ACarChaseGame::SLOT_RIVAL, 400.0f);
  // 3.2 s of frames give the scale time to settle. UpdateRivals does not move the cars here, so
  // the lead stays at 100 throughout.
  for (int i = 0; i < 200; i++) UpdateRivals(m_oGame, m_oScene, 0.016f);
  EXPECT_NEAR(m_oGame.m_fRivalSpeedScale, 0.5f, 1e-3f) << "100 m ahead";
  // At scale 0.5 the target is 20, so 19 must add throttle and 21 must take it off. The longer
  // step of 0.5 s gives the throttle time to reach 0.
  rRival.m_fSpeed = 19.0f;
  rRival.m_fThrottle = 0.0f;
  UpdateRivals(m_oGame, m_oScene, 0.1f);
  EXPECT_GT(rRival.m_fThrottle, 0.0f) << "below half the profile's 40";
  rRival.m_fSpeed = 21.0f;
  UpdateRivals(m_oGame, m_oScene, 0.5f);
  EXPECT_EQ(rRival.m_fThrottle, 0.0f);
  EXPECT_TRUE(rRival.m_bSteered);

  rRival.m_vPosition.z = 200.0f;
  // 30 frames of 0.016 make 0.48 s, so the scale has to recover much faster than the 3.2 s allowed
  // for slowing down.
  for (int i = 0; i < 30; i++) UpdateRivals(m_oGame, m_oScene, 0.016f);
  EXPECT_GT(m_oGame.m_fRivalSpeedScale, 0.99f) << "behind the player: back to full within half a second";
}

TEST(ACarChaseHud, SpeedUnitsPlacingAndAnEmptyTrack)
{
  // The second argument picks the unit. A speed of 10 m/s is 22.37 mph, shown as 22, or 36 km/h.
  EXPECT_EQ(SpeedReadout(10.0f, 0), 22);
  EXPECT_EQ(SpeedReadout(10.0f, 3), 36);
  ACarChaseGame oGame;
  oGame.Player().m_fParameter = 0.5f;
  EXPECT_EQ(RivalsAhead(oGame), 0);
  oGame.Rival().m_bExists = TTRUE;
  oGame.Rival().m_fParameter = 0.6f;
  EXPECT_EQ(RivalsAhead(oGame), 1);
  oGame.Rival().m_fParameter = 0.4f;
  EXPECT_EQ(RivalsAhead(oGame), 0);
  // Guards the division by the track's length, which is 0 for a default-built spline.
  EXPECT_EQ(ParameterOf(ASpline(), 50.0f), 0.0f) << "a track of length 0 gives parameter 0";
  EXPECT_EQ(HighScoreTable(3), 49);
}

// The chase camera's offset eases towards the chase distance; an up-shift
// past second gear while accelerating pulls it in for a quarter second.
TEST(ACarChaseHud, ChaseCameraOffsetEasesBackAndPullsInAfterAnUpShift)
{
  const TVector4 vStart(0.0f, -3.0f, -10.0f, 0.0f);
  // The step is a tenth of the gap: from -10 towards -8 gives -9.8, towards -6 gives -9.6. An
  // up-shift starts the timer at 0.25 and the same frame takes 0.1 off, leaving 0.15. A timer
  // already below zero is not counted down further.
  const struct
  {
    bool bAccelerating;
    int iLastGear, iGear;
    float fTimer;
    float fZ;
    float fTimerAfter;
  } aCases[] = {
      // No shift: 10% of the way to -8.
      {true, 2, 2, 0.0f, -9.8f, 0.0f},
      // Up to third while accelerating: towards -6, the timer runs.
      {true, 2, 3, 0.0f, -9.6f, 0.15f},
      // Up to second only, or coasting, or a down-shift: no pull-in.
      {true, 1, 2, 0.0f, -9.8f, 0.0f},
      {false, 2, 3, 0.0f, -9.8f, 0.0f},
      {true, 4, 3, 0.0f, -9.8f, 0.0f},
      // The pull-in still running, then over.
      {false, 3, 3, 0.2f, -9.6f, 0.1f},
      {false, 3, 3, -0.05f, -9.8f, -0.05f},
  };
  for (const auto& rCase : aCases)
  {
    // Local copies, because BlendChaseOffset updates both the last gear and the timer through its
    // arguments and the table is const.
    int iLastGear = rCase.iLastGear;
    float fTimer = rCase.fTimer;
    const TVector4 vOffset = BlendChaseOffset(vStart, rCase.bAccelerating, rCase.iGear, iLastGear, fTimer, 0.1f);
    SCOPED_TRACE(testing::Message() << rCase.iLastGear << " to " << rCase.iGear << " timer " << rCase.fTimer);
    EXPECT_NEAR(vOffset.z, rCase.fZ, 1e-5f);
    EXPECT_NEAR(vOffset.y, -3.0f, 1e-6f);
    EXPECT_NEAR(fTimer, rCase.fTimerAfter, 1e-6f);
    EXPECT_EQ(iLastGear, rCase.iGear) << "the gear is kept for the next frame";
  }
}

}  // namespace carchase_rules_test
