// The bike race on the demo's own track (the skeleton "race6" as the demo
// writes it, read through the race's own reader): the finish line crosses
// it once, between its ends; a lap is the whole stadium ridden; half of it and a cut through the infield, a stand near the
// line, or a ride back to the end of the track count none; a second lap
// needs the track ridden once more; the rivals, driven to their waypoints,
// finish only once round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoWorld.h"
#include "File/TKVZ.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Math/TMath.h"
#include "Math/TVector2.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Terrain/ATerrainLocatorList.h"

using namespace Vorlen;

namespace {

constexpr float kStep = 0.4f;  // units a biker moves in a frame

// The player where the test puts him; the rivals ride to their seek
// targets and reach them within 2 units, as the rivals' steer does.
struct TrackScene : ABikeRaceWorld
{
  TBOOL HasBike(TINT32 a_iBiker) override { return a_iBiker <= m_iRivals; }
  TVector4 GetPosition(TINT32 a_iBiker) override { return m_avPositions[a_iBiker]; }
  TFLOAT GetSpeed(TINT32) override { return 10.0f; }
  TBOOL IsSeeking(TINT32 a_iBiker) override { return TVector4::DistanceXZ(m_avPositions[a_iBiker], m_avSeek[a_iBiker]) >= 2.0f; }
  void SetSeekTarget(TINT32 a_iBiker, const TVector4& a_rTarget) override { m_avSeek[a_iBiker] = a_rTarget; }
  void StopRiding(TINT32 a_iBiker, TBOOL) override { m_abStopped[a_iBiker] = true; }

  void MoveRivals()
  {
    for (int i = 1; i <= m_iRivals; i++)
    {
      if (m_abStopped[i]) continue;
      TVector4 vTo = m_avSeek[i] - m_avPositions[i];
      vTo.y = vTo.w = 0.0f;
      const float fLength = vTo.Magnitude();
      if (fLength <= 0.0f) continue;
      m_avPositions[i] += vTo * (std::min(kStep, fLength) / fLength);
      m_afRidden[i] += std::min(kStep, fLength);
    }
  }

  int m_iRivals = 0;
  TVector4 m_avPositions[4] = {};
  TVector4 m_avSeek[4] = {};
  bool m_abStopped[4] = {};
  float m_afRidden[4] = {};
};

class ABikeRaceDemoTrackTest : public assettest::AssetTest
{
protected:
  void SetUp() override
  {
    AssetTest::SetUp();
    demoworld::DataSet oData;
    demoworld::WriteBikeRaceFiles(oData);
    assettest::WriteFile("Data/race6_skel.kvz", oData.Get("Data/Terrain/race6/race6_skel.kvz"));
    TKVZ* pFile = new TKVZ;
    ASSERT_EQ(pFile->Load("Data/race6_skel.kvz", 0), TKVZ::LOAD_OK);
    m_oLocators.Create(pFile);
    ABikeRaceMicroGame::ReadTrack(m_oGame.m_oTrack, &m_oLocators, nullptr);
    ASSERT_GE(m_oGame.m_oTrack.m_iCount, 2 * ABikeRaceTrack::SEGMENT_SIZE);
    m_oGame.m_iNumRivals = 0;
    m_oGame.m_iLaps = 1;
  }

  const TVector4& Waypoint(int a_iIndex) const { return m_oGame.m_oTrack.m_avWaypoints[a_iIndex]; }
  int Count() const { return m_oGame.m_oTrack.m_iCount; }
  // The start: on the closing segment, short of the line.
  TVector4 Start() const { return Waypoint(Count() - 1) + (Waypoint(0) - Waypoint(Count() - 1)) * 0.35f; }
  // Waypoints a to b (b below a: round the end of the track) in turn.
  std::vector<TVector4> Round(int a_iFrom, int a_iTo) const
  {
    std::vector<TVector4> aPoints;
    for (int i = a_iFrom;; i = (i + 1) % Count())
    {
      aPoints.push_back(Waypoint(i));
      if (i == a_iTo) break;
    }
    return aPoints;
  }

  // One frame as the race runs it.
  void Frame()
  {
    ABikeRaceRules::UpdateRivals(m_oGame, m_oScene, 1.0f / 30.0f);
    ABikeRaceRules::UpdateProgress(m_oGame, m_oScene);
    m_oScene.MoveRivals();
  }
  // The player ridden from where he is through the points, kStep a frame;
  // a_fnFrame sees every frame.
  void Ride(const std::vector<TVector4>& a_rPoints, const std::function<void()>& a_fnFrame = nullptr)
  {
    for (const TVector4& rTarget : a_rPoints)
    {
      TVector4& rPlayer = m_oScene.m_avPositions[0];
      for (;;)
      {
        TVector4 vTo = rTarget - rPlayer;
        vTo.y = vTo.w = 0.0f;
        const float fLength = vTo.Magnitude();
        if (fLength < 1e-3f) break;
        rPlayer += vTo * (std::min(kStep, fLength) / fLength);
        Frame();
        if (a_fnFrame) a_fnFrame();
      }
    }
  }
  int Laps() const { return m_oGame.m_aBikers[0].m_iLaps; }

  ATerrainLocatorList m_oLocators;
  ABikeRaceGame m_oGame;
  TrackScene m_oScene;
};

}  // namespace

// The line is the locator's own transform; it (2 units ahead of its place
// to 10 behind, along its X) crosses the track once: on its closing
// segment, from the last waypoint to the first.
TEST_F(ABikeRaceDemoTrackTest, TheFinishLineCrossesTheTrackOnceBetweenItsEnds)
{
  const TMatrix44& rLine = m_oGame.m_oTrack.m_oFinishLine;
  const ATerrainLocator* pLocator = m_oLocators.FindLocator("bikefinishline");
  ASSERT_NE(pLocator, nullptr);
  TMatrix44 oLocator;
  m_oLocators.GetWorldMatrix(*pLocator, oLocator);
  for (int iRow = 0; iRow < 4; iRow++)
  {
    TVector4 vExpected, vActual;
    oLocator.GetBasisVector4(iRow, vExpected);
    rLine.GetBasisVector4(iRow, vActual);
    EXPECT_NEAR(TVector4::Distance(vActual, vExpected), 0.0f, 1e-5f) << "row " << iRow;
  }
  TVector4 vX;
  rLine.GetBasisVector4(0, vX);
  const TVector4 vFrom = rLine.GetTranslation() + vX * 2.0f, vTo = rLine.GetTranslation() - vX * 10.0f;
  std::vector<int> aCrossed;
  for (int i = 0; i < Count(); i++)
  {
    const TVector4& rA = Waypoint(i == 0 ? Count() - 1 : i - 1);
    const TVector4& rB = Waypoint(i);
    if (TMath::SegmentsIntersect2D(TVector2(vFrom.x, vFrom.z), TVector2(vTo.x, vTo.z), TVector2(rA.x, rA.z), TVector2(rB.x, rB.z))) aCrossed.push_back(i);
  }
  EXPECT_EQ(aCrossed, std::vector<int>{0});
}

TEST_F(ABikeRaceDemoTrackTest, ALapIsTheWholeTrackAndTheSecondTheTrackOnceMore)
{
  m_oGame.m_iLaps = 2;
  m_oScene.m_avPositions[0] = Start();
  int iFramesToLap = 0;
  Ride(Round(0, Count() - 1), [&] { iFramesToLap++; });
  EXPECT_EQ(Laps(), 0) << "every waypoint ridden, the line still ahead";
  Ride({Waypoint(0)});
  EXPECT_EQ(Laps(), 1) << "over the line: the lap";
  EXPECT_GT(iFramesToLap * kStep, 80.0f) << "the whole stadium, not half of it";
  // Standing past the line, and round a spot in the infield by it, counts
  // no lap more.
  for (int i = 0; i < 100; i++) Frame();
  const TVector4 vLine = m_oGame.m_oTrack.m_oFinishLine.GetTranslation();
  for (int iRound = 0; iRound < 20; iRound++)
  {
    std::vector<TVector4> aCircle;
    for (int k = 0; k < 8; k++) aCircle.push_back(vLine + TVector4(4.0f + 2.0f * std::cos(k * 0.785f), 0.0f, 2.0f * std::sin(k * 0.785f), 0.0f));
    Ride(aCircle);
  }
  EXPECT_EQ(Laps(), 1) << "no lap without the track ridden again";
  EXPECT_FALSE(m_oGame.m_bGameOver);
  Ride(Round(0, Count() - 1));
  Ride({Waypoint(0)});
  EXPECT_EQ(Laps(), 2);
  EXPECT_TRUE(m_oGame.m_bGameOver);
  EXPECT_TRUE(m_oGame.m_bPlayerWon);
}

// Half the stadium, then round and round in the infield east of the line
// where the two straights' waypoints meet, then down onto the south
// straight past the line: never a lap.
TEST_F(ABikeRaceDemoTrackTest, HalfALapAndTheInfieldCountNoLap)
{
  const int iHalf = Count() / 2;
  m_oScene.m_avPositions[0] = Start();
  Ride(Round(0, iHalf));
  const TVector4 vNorth = Waypoint(iHalf), vSouth = Waypoint(1);
  const TVector4 vInfield = (vNorth + vSouth) * 0.5f + (vNorth - vSouth) * 0.15f;
  for (int iRound = 0; iRound < 30; iRound++) Ride({vInfield, vNorth, vInfield, Waypoint(iHalf - 1)});
  EXPECT_EQ(Laps(), 0);
  Ride({vInfield, TVector4(m_oGame.m_oTrack.m_oFinishLine.GetTranslation().x + 3.0f, 0.0f, Waypoint(0).z, 1.0f), Waypoint(0)});
  EXPECT_EQ(Laps(), 0) << "half a lap is no lap";
  EXPECT_FALSE(m_oGame.m_bGameOver);
}

// Past the line to the first waypoint, back round to the last, and over
// the line again: the track's two ends are not the track.
TEST_F(ABikeRaceDemoTrackTest, ARideBackToTheEndOfTheTrackCountsNoLap)
{
  m_oScene.m_avPositions[0] = Start();
  Ride({Waypoint(0), Waypoint(1), Waypoint(0), Waypoint(Count() - 1), Waypoint(Count() - 2), Waypoint(Count() - 1), Waypoint(0)});
  EXPECT_EQ(Laps(), 0);
}

// The rivals from the start, the player left standing there: each
// finishes once, over the line after a whole round; so too with the line
// moved past the first waypoint (reached before the line).
class ABikeRaceDemoTrackLineTest : public ABikeRaceDemoTrackTest, public ::testing::WithParamInterface<bool>
{
protected:
  void SetUp() override
  {
    ABikeRaceDemoTrackTest::SetUp();
    if (!GetParam()) return;
    // Across the south straight between waypoints 0 and 1.
    TVector4& rLine = m_oGame.m_oTrack.m_oFinishLine.GetTranslation();
    rLine.x = 0.5f * (Waypoint(0).x + Waypoint(1).x);
    ASSERT_GT(rLine.x, Waypoint(0).x + 1.0f);
  }
};

INSTANTIATE_TEST_SUITE_P(LineBeforeOrPastTheFirstWaypoint, ABikeRaceDemoTrackLineTest, ::testing::Bool());

TEST_P(ABikeRaceDemoTrackLineTest, ThePlayersLapIsTheWholeTrackAndTheLine)
{
  m_oScene.m_avPositions[0] = Start();
  Ride(Round(0, Count() - 1));
  EXPECT_EQ(Laps(), 0);
  Ride({Waypoint(0), Waypoint(1)});
  EXPECT_EQ(Laps(), 1);
  EXPECT_TRUE(m_oGame.m_bGameOver);
}

TEST_P(ABikeRaceDemoTrackLineTest, TheRivalsFinishOnlyOnceRound)
{
  m_oGame.m_iNumRivals = m_oScene.m_iRivals = 3;
  for (int i = 0; i <= 3; i++) m_oScene.m_avPositions[i] = Start() - TVector4(float(i), 0.0f, 0.0f, 0.0f);
  for (int i = 1; i <= 3; i++) m_oScene.m_avSeek[i] = ABikeRaceRules::GetSeekTarget(m_oGame, i);
  float afFinished[4] = {};
  for (int iFrame = 0; iFrame < 3000; iFrame++)
  {
    Frame();
    for (int i = 1; i <= 3; i++)
      if (m_oScene.m_abStopped[i] && afFinished[i] == 0.0f) afFinished[i] = m_oScene.m_afRidden[i];
  }
  for (int i = 1; i <= 3; i++)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(m_oGame.m_aRivals[i - 1].m_iState, ABikeRaceRival::STATE_FINISHED);
    EXPECT_EQ(m_oGame.m_aBikers[i].m_iLaps, 1);
    EXPECT_GT(afFinished[i], 80.0f) << "the whole stadium ridden";
  }
  EXPECT_FALSE(m_oGame.m_bGameOver) << "the player never finished";
}

// The demo's spectators, read as the race reads them: a cow, a goat and a
// pig at least, each standing beside the track (3 to 5 units from its
// nearest waypoint, clear of the ridden line) and facing it.
TEST_F(ABikeRaceDemoTrackTest, SpectatorsOfEachKindStandBesideTheTrackFacingIt)
{
  std::vector<std::string> aTypes;
  for (int i = 0; i < m_oLocators.GetNumLocators(); i++)
  {
    const char* szType = nullptr;
    TVector4 vPosition, vDirection;
    if (!ABikeRaceMicroGame::ReadSpectator(m_oLocators, i, szType, vPosition, vDirection)) continue;
    SCOPED_TRACE(m_oLocators.GetLocatorName(i));
    aTypes.push_back(szType);
    TVector4 vFlat = vPosition;
    vFlat.y = 0.0f;
    int iNearest = 0;
    for (int k = 1; k < Count(); k++)
      if (TVector4::DistanceSqXZ(Waypoint(k), vFlat) < TVector4::DistanceSqXZ(Waypoint(iNearest), vFlat)) iNearest = k;
    const float fDistance = TVector4::DistanceXZ(Waypoint(iNearest), vFlat);
    EXPECT_GT(fDistance, 3.0f);
    EXPECT_LT(fDistance, 5.0f);
    EXPECT_NEAR(vPosition.y, 0.0f, 0.01f) << "on the yard's ground";
    const TVector4 vTo = (Waypoint(iNearest) - vFlat) * (1.0f / fDistance);
    EXPECT_GT(vDirection.x * vTo.x + vDirection.z * vTo.z, 0.95f) << "facing the track";
  }
  for (const char* szType : {"br_gen_cow_anims", "br_gen_goat_anims", "br_gen_pig_anims"})
    EXPECT_NE(std::find(aTypes.begin(), aTypes.end(), szType), aTypes.end()) << szType;
}
