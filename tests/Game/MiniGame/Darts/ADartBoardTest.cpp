// The darts board: plate names of every shape, the round's multiplier and
// cogs, ring angles, the best target, the hit's texts and the hit test on a
// scene whose ray meets chosen plates, rings and cogs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "MiniGame/Darts/ADartBoard.h"
#include "MiniGame/Darts/ADartsData.h"
#include "Math/TMath.h"

using namespace Vorlen;

namespace {

struct TDartScene : ADartBoardScene
{
  TBOOL RayHitsPlate(TINT32 a_iPlate, const TVector4&, const TVector4&, TFLOAT& a_rfDistance) override
  {
    if (a_iPlate != m_iPlate) return TFALSE;
    a_rfDistance = 20.0f;
    return TTRUE;
  }
  TBOOL RayHitsRing(TINT32 a_iRing, const TVector4&, const TVector4&, TFLOAT& a_rfDistance) override
  {
    if (a_iRing > m_iRing) return TFALSE;
    a_rfDistance = 21.0f;
    return TTRUE;
  }
  TBOOL RayHitsCog(TINT32 a_iCog, const TVector4&, const TVector4&, TFLOAT&) override { return a_iCog == m_iCog; }
  const char* GetPlateMeshName(TINT32 a_iPlate) override { return m_aszNames[a_iPlate]; }
  TVector4 GetPlateCentre(TINT32) override { return TVector4(0.0f, -2.5f, 0.0f, 1.0f); }

  const char* m_aszNames[ADartBoard::NUM_PLATES] = {};
  int m_iPlate = -1;
  int m_iRing = -1;
  int m_iCog = -1;
};

ADartsRoundData DartRound(float a_fOuter, float a_fMultiplier)
{
  ADartsRoundData oRound;
  std::memset(&oRound, 0, sizeof(oRound));
  oRound.m_fOuterRingSpeed = a_fOuter;
  oRound.m_fInnerRingSpeed = 90.0f;
  oRound.m_fMultiplier = a_fMultiplier;
  return oRound;
}

}  // namespace

TEST(ADartBoardTest, PlateNames)
{
  struct
  {
    const char* m_szName;
    bool m_bValid;
    int m_iColour, m_iValue;
  } const aCases[] = {
      {"coll_y_25", true, 1, 25}, {"coll_b_05", true, 2, 5}, {"coll_b_5x", false, 0, 0}, {"coll_y_2", false, 0, 0},
      {"coll_r_25", false, 0, 0}, {"col_y_25", false, 0, 0}, {"coll_y", false, 0, 0},     {"", false, 0, 0},
      {nullptr, false, 0, 0},     {"coll_y_99_more", true, 1, 99},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.m_szName ? rCase.m_szName : "(null)");
    TINT32 iColour = -1, iValue = -1;
    EXPECT_EQ(ADartBoard::ParsePlateName(rCase.m_szName, iColour, iValue), rCase.m_bValid);
    EXPECT_EQ(iColour, rCase.m_iColour);
    EXPECT_EQ(iValue, rCase.m_iValue);
  }
}

TEST(ADartBoardTest, RingSpeedsAreDegreesTimesPiOverOneEighty)
{
  // speed * pi / 180 in that order: one bit off speed * (pi / 180) for these.
  ADartBoard oBoard;
  ADartsRoundData oRound = DartRound(10.0f, 1.0f);
  oRound.m_fMiddleRingSpeed = 37.5f;
  oRound.m_fInnerRingSpeed = 90.0f;
  oBoard.StartRound(oRound);
  EXPECT_EQ(oBoard.GetRingSpeed(0), 0x1.657186p-3f);
  EXPECT_EQ(oBoard.GetRingSpeed(1), 0x1.4f1a6ep-1f);
  EXPECT_EQ(oBoard.GetRingSpeed(2), 90.0f * TMath::PI / 180.0f);
}

TEST(ADartBoardTest, RoundMultiplierCogsAndRings)
{
  ADartBoard oBoard;
  EXPECT_FALSE(oBoard.StartRound(DartRound(0.1f, 1.4f)));
  EXPECT_EQ(oBoard.GetMultiplier(), 2);
  EXPECT_TRUE(oBoard.StartRound(DartRound(-0.2f, 1.0f)));
  EXPECT_EQ(oBoard.GetMultiplier(), 1);
  EXPECT_EQ(oBoard.StartRound(DartRound(0.0f, NAN)), TFALSE);
  EXPECT_EQ(oBoard.GetMultiplier(), 0);
  // Ring 2 at 90 degrees a second: angles stay in [0, 2 pi).
  oBoard.StartRound(DartRound(-720.0f, 1.0f));
  for (int i = 0; i < 1000; i++)
  {
    oBoard.TurnRings(0.37f);
    for (int r = 0; r < ADartBoard::NUM_RINGS; r++)
    {
      EXPECT_GE(oBoard.GetRingAngle(r), 0.0f);
      EXPECT_LT(oBoard.GetRingAngle(r), 6.2831855f);
    }
  }
  oBoard.TurnRing(1, INFINITY);
  EXPECT_EQ(oBoard.GetRingAngle(1), 0.0f);
}

TEST(ADartBoardTest, BestTargetAndHitMessages)
{
  TDartScene oScene;
  const char* aszNames[ADartBoard::NUM_PLATES] = {"coll_b_25", "coll_b_25", "coll_y_25", "coll_y_20", "coll_b_10", "coll_b_10", "coll_b_10",
                                                  "coll_b_10", "coll_y_10", "coll_y_10", "coll_y_10", "coll_y_10", "coll_y_05", "coll_y_05",
                                                  "coll_y_05", "coll_y_05", "coll_b_02", "coll_b_02", "coll_b_02", "coll_b_02"};
  std::memcpy(oScene.m_aszNames, aszNames, sizeof(aszNames));
  ADartBoard oBoard;
  oBoard.SetScene(&oScene);
  oBoard.Build();
  EXPECT_EQ(oBoard.BestTarget(1), 2);
  EXPECT_EQ(oBoard.BestTarget(2), 0);
  oBoard.KnockTarget(0, 3);
  EXPECT_EQ(oBoard.BestTarget(2), 1);
  EXPECT_EQ(oBoard.GetPlateDart(0), 3);
  EXPECT_FLOAT_EQ(oBoard.GetPlateVelocity(0).x, -10.0f);
  for (int i = 1; i < ADartBoard::NUM_PLATES; i++) oBoard.KnockTarget(i, -1);
  EXPECT_EQ(oBoard.BestTarget(1), ADartHit::NO_TARGET);
  EXPECT_EQ(oBoard.BestTarget(2), ADartHit::NO_TARGET);
  // Falling plates drop along +y.
  oBoard.UpdateFallingPlates(0.1f);
  EXPECT_FLOAT_EQ(oBoard.GetPlateVelocity(4).y, 9.8f);
  oBoard.ResetPlates();
  EXPECT_FALSE(oBoard.IsKnocked(4));

  struct
  {
    int m_iPoints, m_iTarget, m_iColour, m_iText;
  } const aCases[] = {{2, 16, 1, 779},  {5, 12, 1, 778},  {15, 12, 1, 778}, {10, 8, 1, 775}, {50, 2, 1, 775},  {20, 3, 1, 777},
                      {25, 2, 1, 776},  {7, 2, 1, 781},   {0, 21, 0, 781},  {25, 0, 2, 780}, {10, 4, 2, 780}};
  for (const auto& rCase : aCases)
  {
    ADartHit oHit;
    oHit.m_iPoints = rCase.m_iPoints;
    oHit.m_iTarget = rCase.m_iTarget;
    oHit.m_iColour = rCase.m_iColour == 2 ? 2 : rCase.m_iColour;
    EXPECT_EQ(ADartBoard::HitMessage(oHit, 1), rCase.m_iText) << rCase.m_iPoints << " " << rCase.m_iTarget;
  }
}

TEST(ADartBoardTest, HitTestPlatesRingsAndCogs)
{
  TDartScene oScene;
  const char* aszNames[ADartBoard::NUM_PLATES] = {"coll_b_25", "bogus", "coll_y_25"};
  std::memcpy(oScene.m_aszNames, aszNames, sizeof(aszNames));
  ADartBoard oBoard;
  oBoard.SetScene(&oScene);
  oBoard.Build();
  oBoard.StartRound(DartRound(0.0f, 1.4f));
  const TVector4 vCamera(-20.0f, 0.0f, 0.0f, 1.0f);
  // A yellow 25 with multiplier 1.4 scores 50.
  ADartHit oHit;
  oScene.m_iPlate = 2;
  oBoard.HitTest(oHit, vCamera, TTRUE, TTRUE);
  EXPECT_EQ(oHit.m_iPoints, 50);
  EXPECT_EQ(oHit.m_iColour, 1);
  EXPECT_EQ(oHit.m_iTarget, 2);
  EXPECT_EQ(oHit.m_iCategory, 2);
  EXPECT_FLOAT_EQ(oHit.m_vHitPoint.x, -20.0f + 19.95f);
  // A plate whose name is not a plate's is never hit: the ray goes on to
  // the rings, the last one met wins.
  oHit.Reset();
  oScene.m_iPlate = 1;
  oScene.m_iRing = 2;
  oBoard.HitTest(oHit, vCamera, TTRUE, TTRUE);
  EXPECT_EQ(oHit.m_iTarget, ADartHit::NO_TARGET);
  EXPECT_EQ(oHit.m_iRing, 2);
  EXPECT_EQ(oHit.m_iPoints, 0);
  // Nothing but a cog.
  oHit.Reset();
  oScene.m_iRing = -1;
  oScene.m_iCog = 3;
  oBoard.HitTest(oHit, vCamera, TTRUE, TTRUE);
  EXPECT_EQ(oHit.m_iCog, 3);
  // A throw at a plate flies to the aim plane; at a ring to its face.
  oHit.Reset();
  oHit.m_fU = 0.5f;
  oHit.m_fV = -0.2f;
  oScene.m_iPlate = 2;
  oBoard.FindThrowPoint(oHit, vCamera);
  EXPECT_FLOAT_EQ(oHit.m_vHitPoint.z, 2.5f);
  EXPECT_FLOAT_EQ(oHit.m_vHitPoint.y, 1.0f);
  // The aim point of a plate a quarter turn ahead (ring 2 at 90 degrees a
  // second): the centre (0, -2.5, 0) turns about x.
  oBoard.StartRound(DartRound(0.0f, 1.0f));
  TFLOAT u = 0.0f, v = 0.0f;
  oBoard.TargetAimPoint(2, 1.0f, u, v);
  EXPECT_NEAR(std::fabs(u), 0.5f, 1e-5f);
  EXPECT_NEAR(v, 0.0f, 1e-5f);
  oBoard.TargetAimPoint(2, 0.0f, u, v);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
}
