// The hot-spot marker on a small network of named spots: kinds by the
// owner's names, the kind-0 launch angle toward its goal, the pool and
// in-play lists with the second-long flash, the mini-map icon, and the
// chasing-chicks record's queries over its spots and players.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/UnitMovement/NavTestSupport.h"
#include "Math/TMath.h"
#include "Units/Core/AUnit.h"
#include "Units/MiniGameUnits/AChasingChicksGame.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"

using namespace Vorlen;

namespace {

// These tests drive hot-spot markers through a recorded owner, which holds what they share: the
// network, the kind names, the table of rows, the clock, and one pool list and one in-play list
// per kind. The network, rows and names have to be in the owner before Init, because a marker
// takes its area, kind and size from them. SetInPool then moves a marker between the two lists,
// and the second fixture asks the game record, itself an owner, about those same lists. IconLine
// keeps what one icon call passed.
struct IconLine
{
  TINT32 iIcon;
  TUINT32 uiColour;
  bool bShown;
};

// Stands in for a game: bCarrying is the answer to whether icons show, and icon calls are stored
// in order instead of drawn. Both position arguments are dropped, so no test here checks where an
// icon goes.
class RecordingOwner : public AHotSpotMarkerOwner
{
public:
  TBOOL AreHotSpotIconsShown() const override { return bCarrying; }
  void PlaceHotSpotIcon(TINT32 a_iIcon, const TVector4&, const TVector4&, TUINT32 a_uiColour, TBOOL a_bShown) override
  {
    aIcons.push_back({a_iIcon, a_uiColour, a_bShown != TFALSE});
  }
  bool bCarrying = false;
  std::vector<IconLine> aIcons;
};

// Spots 4 wide in a row: "Throw" (kind 0, its goal 8 along x), "Goal1",
// "Goal2", "Goal3", "Lone" (kind 0 without a goal) and "Above" (kind 0,
// its goal over its centre).
fixtures::Network HotSpotAreas()
{
  // Area i covers x from 4i to 4i + 4 and z from 0 to 4, so its centre is (4i + 2, 2): "Goal1", at
  // index 1, is centred on x 6. The tests use the same index for the marker, so reordering the
  // names changes what each marker stands for.
  fixtures::Network oNetwork;
  const char* aszNames[] = {"Throw", "Goal1", "Goal2", "Goal3", "Lone", "Above"};
  for (int i = 0; i < 6; i++) oNetwork.oAreas.push_back(navtest::Box(4.0f * i, 0.0f, 4.0f * i + 4.0f, 4.0f, aszNames[i]));
  // The third argument matches the area that holds the point: x 10 lies in area 2 (8 to 12) and x
  // 22 in area 5 (20 to 24).
  fixtures::NetworkGoal oFar = fixtures::NetworkGoal::At(10.0f, 2.0f, 2, "Throw");
  fixtures::NetworkGoal oAbove = fixtures::NetworkGoal::At(22.0f, 2.0f, 5, "Above");
  oFar.fFloorY = oAbove.fFloorY = 0.0f;
  oNetwork.oGoals = {oFar, oAbove};
  return oNetwork;
}

class AHotSpotMarkerTest : public navtest::NavTest
{
protected:
  void SetUp() override
  {
    navtest::NavTest::SetUp();
    m_oOwner.pHotSpotNetwork = Load("spots", HotSpotAreas());
    ASSERT_NE(m_oOwner.pHotSpotNetwork, nullptr);
    m_oOwner.pHotSpotRows = m_aRows;
    m_oOwner.pHotSpotClock = &m_fClock;
  }
  void TearDown() override
  {
    // Unlinking comes first, while the owner, the markers and the network all still exist.
    m_oOwner.UnlinkHotSpots();
    navtest::NavTest::TearDown();
  }
  // The names go in before the Init calls because each marker compares its area's name with them;
  // a name that matches none of the three slots gives kind 0.
  void InitAll(const char* a_sz1, const char* a_sz2, const char* a_sz3)
  {
    m_oOwner.aszHotSpotKindNames[1] = a_sz1;
    m_oOwner.aszHotSpotKindNames[2] = a_sz2;
    m_oOwner.aszHotSpotKindNames[3] = a_sz3;
    for (int i = 0; i < 6; i++) m_aMarkers[i].Init(&m_oOwner, i);
  }

  // Indexed by kind. The sizes all differ, so a marker that took the wrong row would fail the size
  // check.
  AHotSpotKindRow m_aRows[4] = {{0.5f, 10, 1}, {1.0f, 20, 1}, {1.5f, 30, 1}, {2.0f, 40, 1}};
  // The owner holds a pointer to this, so a test moves the clock by writing here.
  TFLOAT m_fClock = 0.0f;
  RecordingOwner m_oOwner;
  AHotSpotMarker m_aMarkers[6];
};

TEST_F(AHotSpotMarkerTest, KindsComeFromTheOwnersNamesWithTheirRows)
{
  struct Case
  {
    const char* szWhich;
    const char* asz[3];
    int aiKinds[4];  // of "Throw", "Goal1", "Goal2", "Goal3"
  } kCases[] = {{"coop", {"Goal3", "Goal2", "Goal1"}, {0, 3, 2, 1}}, {"chicks", {"Goal1", "Goal2", "Goal3"}, {0, 1, 2, 3}}};
  // The slot decides the kind, not the digit in the name: in the "coop" case "Goal1" sits in slot
  // 3, so marker 1 gets kind 3 and size 2.0.
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.szWhich);
    // Clears the links of the previous round, so the pool count of 3 below also holds the second
    // time.
    m_oOwner.UnlinkHotSpots();
    InitAll(c.asz[0], c.asz[1], c.asz[2]);
    for (int i = 0; i < 4; i++)
    {
      const int iKind = c.aiKinds[i];
      EXPECT_EQ(m_aMarkers[i].GetKind(), iKind) << i;
      EXPECT_EQ(m_aMarkers[i].GetValue(), m_aRows[iKind].iPoints) << i;
      EXPECT_EQ(m_aMarkers[i].GetSize(), m_aRows[iKind].fSize) << i;
      EXPECT_TRUE(m_aMarkers[i].IsInPool());
      EXPECT_TRUE(m_oOwner.aHotSpotPool[iKind].Find(&m_aMarkers[i]));
    }
    EXPECT_EQ(m_oOwner.aHotSpotPool[0].Size(), 3) << "Throw, Lone and Above";
    EXPECT_FLOAT_EQ(m_aMarkers[1].GetPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(m_aMarkers[1].GetPosition().y, -0.25f) << "a quarter above the floor (up is -y)";
  }
}

TEST_F(AHotSpotMarkerTest, AKindZeroSpotAimsEightAboveItsNamesakeGoal)
{
  // Area 0 is centred on x 2 and its goal is at x 10, which gives the 8 across. Up is -y, so 8
  // above the floor is y -8, and from -0.25 that leaves 7.75. The angle is about 0.77 radians.
  InitAll("Goal1", "Goal2", "Goal3");
  // From (2, -0.25, 2) to 8 above (10, 0, 2): 8 across, 7.75 up.
  EXPECT_NEAR(m_aMarkers[0].GetLaunchAngle(), std::atan(7.75f / 8.0f), 1e-5f);
  EXPECT_EQ(m_aMarkers[4].GetLaunchAngle(), 0.0f) << "no goal of its name";
  // Centre and goal are both at (22, 2), so the distance across is zero and the angle has to come
  // out as a right angle without a usable quotient.
  EXPECT_FLOAT_EQ(m_aMarkers[5].GetLaunchAngle(), TMath::HALF_PI) << "its goal straight above";
  EXPECT_EQ(m_aMarkers[1].GetLaunchAngle(), 0.0f) << "only kind 0 aims";
}

TEST_F(AHotSpotMarkerTest, BackInThePoolItFlashesForOneSecondOfGameTime)
{
  InitAll("Goal1", "Goal2", "Goal3");
  AHotSpotMarker& rSpot = m_aMarkers[2];
  // SetInPool answers whether anything changed. Init already put the marker in the pool, so this
  // first call is refused and starts no flash.
  EXPECT_FALSE(rSpot.SetInPool(TTRUE)) << "already there";
  ASSERT_TRUE(rSpot.SetInPool(TFALSE));
  EXPECT_FALSE(rSpot.SetInPool(TFALSE));
  EXPECT_TRUE(m_oOwner.aHotSpotsInPlay[2].Find(&rSpot));
  EXPECT_FALSE(m_oOwner.aHotSpotPool[2].Find(&rSpot));
  // Only the return to the pool flashes; leaving it keeps the ring normal.
  EXPECT_EQ(rSpot.GetRingMode(), AHotSpotMarker::RING_NORMAL);

  ASSERT_TRUE(rSpot.SetInPool(TTRUE));
  EXPECT_TRUE(m_oOwner.aHotSpotPool[2].Find(&rSpot));
  EXPECT_TRUE(m_oOwner.aHotSpotsInPlay[2].IsEmpty());
  EXPECT_EQ(rSpot.GetRingMode(), AHotSpotMarker::RING_FLASHING);
  EXPECT_EQ(rSpot.GetRingColour() >> 24, 255u);
  EXPECT_EQ(rSpot.GetRingColour() & 0xFFFFFFu, 0x46BE1Eu);
  rSpot.AdvanceFlash(0.5f);
  EXPECT_EQ(rSpot.GetRingMode(), AHotSpotMarker::RING_FLASHING);
  // Half the second is left: 0.5 * 255 = 127.5, cut down to 127.
  EXPECT_EQ(rSpot.GetRingColour() >> 24, 127u);
  // During a flash the glow follows the flash time and not the clock, which is still 0 here.
  EXPECT_FLOAT_EQ(rSpot.GetGlowScale(), 1.0f);
  const float fAngle = rSpot.GetRingAngle();
  rSpot.AdvanceRing(0.1f);
  // One and a half turns a second for 0.1 s is about 0.94 radians.
  EXPECT_NEAR(rSpot.GetRingAngle() - fAngle, 1.5f * TMath::TWO_PI * 0.1f, 1e-5f) << "spins faster while flashing";
  rSpot.AdvanceFlash(0.5f);
  EXPECT_EQ(rSpot.GetRingMode(), AHotSpotMarker::RING_FLASHING) << "exactly one second is still the last of it";
  rSpot.AdvanceFlash(0.01f);
  EXPECT_EQ(rSpot.GetRingMode(), AHotSpotMarker::RING_NORMAL);
  EXPECT_EQ(rSpot.GetFlash(), 0.0f);

  // The glow pulses with the owner's clock: a still clock, a still glow.
  m_fClock = 0.25f;
  // With the flash over, the scale comes from the clock. The second read gives the same value, so
  // asking for the scale does not advance it.
  EXPECT_FLOAT_EQ(rSpot.GetGlowScale(), 0.75f);
  EXPECT_FLOAT_EQ(rSpot.GetGlowScale(), 0.75f);
}

TEST_F(AHotSpotMarkerTest, TheIconTakesTheKindsColourAndShowsWhileTheOwnerSaysSo)
{
  InitAll("Goal1", "Goal2", "Goal3");
  // An icon index of -1 means the marker has no icon, and the owner is not called at all.
  m_aMarkers[0].UpdateMapIcon(0.02f, -1);
  EXPECT_TRUE(m_oOwner.aIcons.empty());
  m_aMarkers[0].UpdateMapIcon(0.02f, 0);
  m_oOwner.bCarrying = true;
  m_aMarkers[3].UpdateMapIcon(0.02f, 1);
  // The first call was made while bCarrying was false and is still recorded: a hidden icon is
  // passed on with its shown flag off, not left out.
  ASSERT_EQ(m_oOwner.aIcons.size(), 2u);
  // Map colours are separate from ring colours, so changing one set does not change the other.
  EXPECT_EQ(m_oOwner.aIcons[0].uiColour, 0xFFDF40C5u);
  EXPECT_FALSE(m_oOwner.aIcons[0].bShown);
  EXPECT_EQ(m_oOwner.aIcons[1].iIcon, 1);
  EXPECT_EQ(m_oOwner.aIcons[1].uiColour, 0xFF3C96E0u);
  EXPECT_TRUE(m_oOwner.aIcons[1].bShown);
}

}  // namespace

// The chasing-chicks record's queries over its spots in play and players.
class AChasingChicksGameQueriesTest : public navtest::NavTest
{
protected:
  // Set in the constructor so that it already holds when the base SetUp runs.
  AChasingChicksGameQueriesTest() { m_bWithUnits = true; }
  void SetUp() override
  {
    navtest::NavTest::SetUp();
    m_oGame.pHotSpotNetwork = Load("spots", HotSpotAreas());
    ASSERT_NE(m_oGame.pHotSpotNetwork, nullptr);
    m_oGame.pHotSpotRows = m_aRows;
    m_oGame.aszHotSpotKindNames[1] = "Goal1";
    m_oGame.aszHotSpotKindNames[2] = "Goal2";
    m_oGame.aszHotSpotKindNames[3] = "Goal3";
    for (int i = 0; i < 6; i++) m_aMarkers[i].Init(&m_oGame, i);
  }

  AHotSpotKindRow m_aRows[4] = {{0.5f, 10, 1}, {1.0f, 20, 1}, {1.5f, 30, 1}, {2.0f, 40, 1}};
  // Passed to Init as the owner, so its queries look through the very lists that SetInPool
  // changes.
  AChasingChicksGame m_oGame;
  AHotSpotMarker m_aMarkers[6];
};

// The value goes in as a squared distance and comes back as a plain one: 64 admits units nearer
// than 8, and the unit at 3 returns 3.0. The comparison is strict, so 9 does not admit that unit
// while 9.01 does. With no match the value is left as it was and the index becomes -1.
TEST_F(AChasingChicksGameQueriesTest, TheNearestPlayerBelowTheValueGivenAnswersWithItsDistance)
{
  m_oGame.iPlayerCount = 3;
  m_oGame.aPlayers[0].pUnit = SpawnUnit(TVector4(7.0f, 0.0f, 0.0f, 1.0f));
  m_oGame.aPlayers[1].pUnit = SpawnUnit(TVector4(3.0f, 0.0f, 0.0f, 1.0f));
  m_oGame.aPlayers[2].pUnit = SpawnUnit(TVector4(5.0f, 0.0f, 0.0f, 1.0f));
  struct Case
  {
    float fValue;
    int iIndex;
    float fDistance;
  } kCases[] = {{64.0f, 1, 3.0f}, {9.0f, -1, 9.0f}, {9.01f, 1, 3.0f}, {0.0f, -1, 0.0f}};
  for (const Case& c : kCases)
  {
    TFLOAT fRadius = c.fValue;
    // Starts at a value no case expects, so the -1 must have been written by the call.
    TINT32 iIndex = 99;
    AUnit* pUnit = m_oGame.FindNearestPlayerUnit(TVector4(0.0f, 0.0f, 0.0f, 1.0f), fRadius, iIndex);
    EXPECT_EQ(iIndex, c.iIndex) << c.fValue;
    EXPECT_EQ(pUnit, c.iIndex >= 0 ? m_oGame.aPlayers[c.iIndex].pUnit : nullptr) << c.fValue;
    EXPECT_NEAR(fRadius, c.fDistance, 1e-5f) << c.fValue;
  }
}

TEST_F(AChasingChicksGameQueriesTest, HotSpotQueriesSeeOnlyTheSpotsInPlay)
{
  // Init leaves all six markers in the pool, so every query comes back empty.
  EXPECT_EQ(m_oGame.FindNearestHotSpot(TVector4(6.0f, 0.0f, 2.0f, 1.0f), 10.0f), nullptr);
  EXPECT_EQ(m_oGame.PickHotSpotTarget(), nullptr);
  EXPECT_EQ(m_oGame.PickRandomHotSpot(), nullptr);
  // Goal3 (kind 3, x 14) and Goal1 (kind 1, x 6) in play: kind 3 comes
  // before kind 1; then the kind-0 spot comes first.
  m_aMarkers[3].SetInPool(TFALSE);
  m_aMarkers[1].SetInPool(TFALSE);
  // From x 9, Goal1 is 3 away and Goal3 is 5; from x 11 it is the other way round.
  EXPECT_EQ(m_oGame.FindNearestHotSpot(TVector4(9.0f, 0.0f, 2.0f, 1.0f), 10.0f), &m_aMarkers[1]);
  EXPECT_EQ(m_oGame.FindNearestHotSpot(TVector4(11.0f, 0.0f, 2.0f, 1.0f), 10.0f), &m_aMarkers[3]);
  EXPECT_EQ(m_oGame.FindNearestHotSpot(TVector4(9.0f, 0.0f, 2.0f, 1.0f), 3.0f), nullptr) << "3 across: not below 3";
  // Kind 3 has a single spot in play, so repeated picks cannot differ.
  for (int i = 0; i < 8; i++) EXPECT_EQ(m_oGame.PickHotSpotTarget(), &m_aMarkers[3]);
  m_aMarkers[0].SetInPool(TFALSE);
  for (int i = 0; i < 8; i++) EXPECT_EQ(m_oGame.PickHotSpotTarget(), &m_aMarkers[0]);
  int iFound = 0;
  for (int i = 0; i < 64; i++)
  {
    AHotSpotMarker* pSpot = m_oGame.PickRandomHotSpot();
    // A random pick may come back null even with spots in play, so callers must check. The test
    // asks only that some of the 64 tries succeed.
    if (!pSpot) continue;
    iFound++;
    EXPECT_FALSE(pSpot->IsInPool());
  }
  EXPECT_GT(iFound, 0);
}
