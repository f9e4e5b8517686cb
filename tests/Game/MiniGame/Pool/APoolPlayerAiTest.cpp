// Barn pool's computer player on small tables: which balls it aims at,
// lines blocked by balls and cushions, thin cuts, the aim error by
// difficulty, the forward flag, the fallback and the ball in hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MiniGame/Pool/APoolGame.h"
#include "MiniGame/Pool/APoolPlayerAi.h"

using namespace Vorlen;

namespace {

constexpr float kPoolBallRadius = 0.045f;

// A cushion across the table at z = limit.
struct TPoolCushion : APoolAiTable
{
  TBOOL SweepHits(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT a_fDistance) const override
  {
    return a_rStart.z + a_rDirection.z * a_fDistance + a_fRadius > m_fLimit;
  }
  float m_fLimit = 100.0f;
};

// Cue at the origin; a red, a yellow and the black one unit ahead, each in
// front of its own pocket one unit further on.
class APoolPlayerAiTest : public ::testing::Test
{
protected:
  APoolPlayerAiTest()
  {
    for (int i = 0; i < 16; i++)
    {
      m_aBalls[i].m_iKind = i == 0 ? 0 : i == 8 ? 1 : i < 8 ? 2 : 3;
      m_aBalls[i].m_iSteerState = 3;
      m_aBalls[i].m_vPosition = TVector4(50.0f + i, 0.0f, 50.0f, 1.0f);
    }
    Place(0, 0.0f, 0.0f);
    Place(1, 0.0f, 1.0f);
    Place(9, 2.0f, 1.0f);
    Place(8, -2.0f, 1.0f);
    m_aBalls[8].m_vStartPosition = TVector4(0.0f, 0.0f, 2.0f, 1.0f);
    m_aPockets[0] = TVector4(0.0f, 0.0f, 2.0f, 1.0f);
    m_aPockets[1] = TVector4(2.0f, 0.0f, 2.0f, 1.0f);
    m_aPockets[2] = TVector4(-2.0f, 0.0f, 2.0f, 1.0f);
    m_oAi.SetBalls(16, m_aBalls, kPoolBallRadius);
    m_oAi.SetPockets(3, m_aPockets, 0.07f);
    m_oAi.SetMaxPower(15.0f);
    m_oAi.SetCueBalls(0, 8);
    m_oAi.SetTableAxis(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
    m_oAi.SetTable(&m_oCushion);
  }
  void Place(int a_iBall, float x, float z)
  {
    m_aBalls[a_iBall].m_vPosition = TVector4(x, 0.0f, z, 1.0f);
    m_aBalls[a_iBall].m_vStartPosition = m_aBalls[a_iBall].m_vPosition;
    m_aBalls[a_iBall].m_iSteerState = 0;
  }
  static float Heading(const TVector4& a_rShot) { return std::atan2(a_rShot.x, a_rShot.z); }

  APoolAiBall m_aBalls[16];
  TVector4 m_aPockets[3];
  TPoolCushion m_oCushion;
  APoolPlayerAi m_oAi;
};

}  // namespace

TEST_F(APoolPlayerAiTest, TargetKindPicksTheBalls)
{
  struct
  {
    TINT32 m_iTarget;
    int m_iRemoved;
    float m_fX;  // the x the shot heads for
  } const aCases[] = {{2, -1, 0.0f}, {3, -1, 2.0f}, {1, -1, -2.0f}, {4, 1, 2.0f}, {4, 9, 0.0f}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.m_iTarget * 100 + rCase.m_iRemoved);
    Place(1, 0.0f, 1.0f);
    Place(9, 2.0f, 1.0f);
    if (rCase.m_iRemoved >= 0) m_aBalls[rCase.m_iRemoved].m_iSteerState = 3;
    m_oAi.SetTargetKind(rCase.m_iTarget);
    const TVector4 vShot = m_oAi.FindPotShot();
    ASSERT_GT(vShot.Magnitude(), 0.0f);
    EXPECT_NEAR(Heading(vShot), std::atan2(rCase.m_fX, 1.0f - 2.0f * kPoolBallRadius), 0.05f);
    EXPECT_LE(vShot.Magnitude(), 15.0f + 1e-4f);
  }
}

TEST_F(APoolPlayerAiTest, BlockedLinesAndThinCutsAreNeverTaken)
{
  m_oAi.SetTargetKind(2);
  m_oAi.SetPockets(1, m_aPockets, 0.07f);
  // A yellow between the red and its pocket.
  Place(9, 0.0f, 1.5f);
  m_aBalls[8].m_iSteerState = 3;
  EXPECT_EQ(m_oAi.FindPotShot().MagnitudeSq(), 0.0f);
  // The line clear, a cushion before the pocket.
  Place(9, 2.0f, 1.0f);
  m_oCushion.m_fLimit = 1.5f;
  EXPECT_EQ(m_oAi.FindPotShot().MagnitudeSq(), 0.0f);
  m_oCushion.m_fLimit = 100.0f;
  EXPECT_GT(m_oAi.FindPotShot().MagnitudeSq(), 0.0f);
  // A cut of about 90 degrees: the red beside the cue ball, its pocket
  // straight ahead of the red.
  Place(1, 1.0f, 0.0f);
  m_aPockets[0] = TVector4(1.0f, 0.0f, 2.0f, 1.0f);
  EXPECT_EQ(m_oAi.FindPotShot().MagnitudeSq(), 0.0f);
  // The direct hit still finds the red.
  EXPECT_GT(m_oAi.ComputeShot(TTRUE).MagnitudeSq(), 0.0f);
}

TEST_F(APoolPlayerAiTest, AimErrorByDifficulty)
{
  m_oAi.SetTargetKind(2);
  const TVector4 vExact = m_oAi.ComputeShot(TTRUE);
  m_oAi.SetDifficulty(4);
  const TVector4 vNoError = m_oAi.ComputeShot(TFALSE);
  EXPECT_FLOAT_EQ(vNoError.x, vExact.x);
  EXPECT_FLOAT_EQ(vNoError.z, vExact.z);
  m_oAi.SetDifficulty(0);
  m_oAi.SetRandomSeed(7);
  float fLargest = 0.0f;
  for (int i = 0; i < 200; i++)
  {
    const float fError = std::fabs(Heading(m_oAi.ComputeShot(TFALSE)) - Heading(vExact)) * 57.29578f;
    EXPECT_LE(fError, 5.001f);
    fLargest = std::max(fLargest, fError);
  }
  EXPECT_GT(fLargest, 3.0f);
}

// The aim errors come from the computer's own generator: one seed plays the
// same errors again, another seed others.
TEST_F(APoolPlayerAiTest, TheAimErrorsFollowTheSeed)
{
  m_oAi.SetTargetKind(2);
  m_oAi.SetDifficulty(0);
  const auto Errors = [&](TUINT32 a_uiSeed) {
    m_oAi.SetRandomSeed(a_uiSeed);
    std::vector<float> aHeadings;
    for (int i = 0; i < 8; i++) aHeadings.push_back(Heading(m_oAi.ComputeShot(TFALSE)));
    return aHeadings;
  };
  EXPECT_FALSE(APoolPlayerAi().IsRandomSeeded());
  const std::vector<float> aFirst = Errors(11);
  EXPECT_TRUE(m_oAi.IsRandomSeeded());
  EXPECT_EQ(m_oAi.GetRandomSeed(), 11u);
  EXPECT_EQ(Errors(11), aFirst);
  EXPECT_NE(Errors(12), aFirst);
}

TEST_F(APoolPlayerAiTest, ForwardFlagNeverShootsBack)
{
  // Every ball behind the cue ball along the axis.
  Place(0, 0.0f, 3.0f);
  m_oAi.SetDifficulty(0);
  m_oAi.SetRandomSeed(3);
  for (TINT32 iTarget : {1, 2, 3, 4})
  {
    m_oAi.SetTargetKind(iTarget);
    m_oAi.SetForward(TTRUE);
    const TVector4 vShot = m_oAi.ComputeShot(TFALSE);
    EXPECT_GE(vShot.z, 0.0f);
    EXPECT_GT(vShot.MagnitudeSq(), 0.0f);
    EXPECT_FALSE(m_oAi.IsForward());
  }
}

TEST_F(APoolPlayerAiTest, NoShotGoesFromTheReferenceBallAtHalfPower)
{
  m_aBalls[1].m_iSteerState = m_aBalls[9].m_iSteerState = 3;
  Place(8, 0.0f, 1.0f);
  m_oAi.SetTargetKind(3);
  const TVector4 vShot = m_oAi.ComputeShot(TTRUE);
  EXPECT_NEAR(vShot.z, -7.5f, 1e-4f);
  EXPECT_NEAR(vShot.x, 0.0f, 1e-4f);
  EXPECT_NEAR(m_oAi.GetAimPoint().z, -2.0f * kPoolBallRadius, 1e-5f);
}

TEST(APoolPlayerAiBaulkTest, ClampToBaulk)
{
  const TVector4 vSpot(0.0f, 0.3f, 0.0f, 1.0f);
  const TVector4 vAxis(0.0f, 0.0f, 1.0f, 0.0f);
  TVector4 vOut;
  // Behind the spot, within the limit.
  EXPECT_TRUE(APoolPlayerAi::ClampToBaulk(TVector4(0.1f, 0.0f, -0.2f, 1.0f), vSpot, vAxis, 0.5f, vOut));
  EXPECT_NEAR(vOut.x, 0.1f, 1e-5f);
  EXPECT_NEAR(vOut.z, -0.2f, 1e-5f);
  // Straight behind, too far: pulled in to (1 - 0.35) * 0.5.
  EXPECT_FALSE(APoolPlayerAi::ClampToBaulk(TVector4(0.0f, 0.0f, -1.0f, 1.0f), vSpot, vAxis, 0.5f, vOut));
  EXPECT_NEAR(vOut.z, -0.325f, 1e-5f);
  // In front: onto the line across the spot, on the point's side.
  EXPECT_FALSE(APoolPlayerAi::ClampToBaulk(TVector4(0.2f, 0.7f, 0.2f, 1.0f), vSpot, vAxis, 0.5f, vOut));
  EXPECT_NEAR(vOut.z, 0.0f, 1e-5f);
  EXPECT_NEAR(vOut.x, 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(vOut.y, 0.7f);
  EXPECT_FALSE(APoolPlayerAi::ClampToBaulk(TVector4(-0.2f, 0.0f, 0.2f, 1.0f), vSpot, vAxis, 0.5f, vOut));
  EXPECT_NEAR(vOut.x, -0.2f, 1e-5f);
}

TEST_F(APoolPlayerAiTest, PlaceCueBallInTheBaulkArea)
{
  Place(0, 5.0f, 5.0f);
  m_aBalls[0].m_vStartPosition = TVector4(0.0f, 0.25f, -1.0f, 1.0f);
  // A ball on the spot itself.
  Place(9, 0.0f, -1.0f);
  m_oAi.SetTargetKind(2);
  const TVector4 vSpot(0.0f, 0.0f, -1.0f, 1.0f);
  m_oAi.PlaceCueBall(vSpot, kPoolBallRadius, 0.5f, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  const TVector4 vPlaced = m_aBalls[0].m_vPosition;
  TVector4 vOut;
  EXPECT_TRUE(APoolPlayerAi::ClampToBaulk(vPlaced, vSpot, TVector4(0.0f, 0.0f, 1.0f, 0.0f), 0.5f, vOut));
  EXPECT_FLOAT_EQ(vPlaced.y, 0.25f);
  EXPECT_GT(TVector4::Distance(vPlaced, m_aBalls[9].m_vPosition), 2.0f * kPoolBallRadius);
  EXPECT_TRUE(m_oAi.IsForward());
  EXPECT_GT(m_oAi.ComputeShot(TTRUE).z, 0.0f);
}

// The boat table's rack as the demo lays it (a 1.2 by 4.8 cloth, the spots
// 0.65 in from its ends, wide pockets at its corners and the middles of its
// long sides): with ball in hand the computer puts the cue ball at the first
// free place of his grid, the far side of the baulk area, and his shot,
// struck without error, goes forward and meets a ball of his group first.
TEST(APoolPlayerAiRackTest, BallInHandInTheDemoRackPlaysItsGroupFirst)
{
  const TVector4 vAxis(0.0f, 0.0f, 1.0f, 0.0f);
  const TVector4 vWhite(4.0f, -0.865f, 2.25f, 1.0f), vBlack(4.0f, -0.865f, 5.75f, 1.0f);
  TVector4 avRack[16];
  APoolRules::RackPositions(vBlack, vWhite, vAxis, avRack);
  APoolAiBall aBalls[16];
  for (int i = 0; i < 16; i++)
  {
    aBalls[i].m_vPosition = aBalls[i].m_vStartPosition = avRack[i];
    aBalls[i].m_iKind = i == 0 ? 0 : i == 8 ? 1 : i < 8 ? 2 : 3;
    aBalls[i].m_iSteerState = 0;
  }
  const TVector4 aPockets[6] = {TVector4(3.4f, -0.86f, 1.6f, 1.0f), TVector4(4.6f, -0.86f, 1.6f, 1.0f), TVector4(3.4f, -0.86f, 4.0f, 1.0f),
                                TVector4(4.6f, -0.86f, 4.0f, 1.0f), TVector4(3.4f, -0.86f, 6.4f, 1.0f), TVector4(4.6f, -0.86f, 6.4f, 1.0f)};
  for (int iTarget : {2, 3})
  {
    SCOPED_TRACE(iTarget);
    APoolPlayerAi oAi;
    oAi.SetBalls(16, aBalls, kPoolBallRadius);
    oAi.SetPockets(6, aPockets, 0.15f);
    oAi.SetMaxPower(15.0f);
    oAi.SetCueBalls(0, 8);
    oAi.SetTableAxis(vAxis);
    oAi.SetTargetKind(iTarget);
    oAi.PlaceCueBall(vWhite, kPoolBallRadius, 0.5f, vAxis);
    const TVector4 vPlaced = aBalls[0].m_vPosition;
    EXPECT_NEAR(vPlaced.x, 3.5f, 0.001f) << "the grid's first place, the far side of the baulk area";
    EXPECT_NEAR(vPlaced.z, 2.25f, 0.001f);
    EXPECT_FLOAT_EQ(vPlaced.y, vWhite.y);
    const TVector4 vShot = oAi.ComputeShot(TTRUE);
    ASSERT_GT(vShot.Magnitude(), 0.0f);
    EXPECT_GT(vShot.z, 0.0f) << "forward after ball in hand";
    // The first ball along the cue ball's path.
    TVector4 vDirection = vShot;
    vDirection.w = 0.0f;
    vDirection.Normalise();
    int iFirst = -1;
    float fNearest = 100.0f;
    for (int i = 1; i < 16; i++)
    {
      TVector4 vOffset = aBalls[i].m_vPosition - vPlaced;
      vOffset.y = vOffset.w = 0.0f;
      const float fAlong = TVector4::DotProduct(vOffset, vDirection);
      const float fAcrossSq = vOffset.MagnitudeSq() - fAlong * fAlong;
      if (fAlong <= 0.0f || fAcrossSq >= 4.0f * kPoolBallRadius * kPoolBallRadius) continue;
      const float fContact = fAlong - std::sqrt(4.0f * kPoolBallRadius * kPoolBallRadius - fAcrossSq);
      if (fContact < fNearest)
      {
        fNearest = fContact;
        iFirst = i;
      }
    }
    ASSERT_GE(iFirst, 1) << "the shot meets the rack";
    EXPECT_EQ(aBalls[iFirst].m_iKind, iTarget) << "first ball met: " << iFirst;
    EXPECT_LE(vShot.Magnitude(), 15.0f);
  }
}
