// Sliding a sphere through the world: free moves, push-outs, slides along
// the floor, reflections off walls, the slope rule and abandoned moves.
#include <gtest/gtest.h>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Math/TMath.h"
#include "Physics/ACollisionObjectSimple.h"

using namespace Vorlen;
using namespace collisiontest;

namespace {

// The steering's arguments.
constexpr float kStepLimit = 0.4f;
constexpr float kFriction = 1.0f;
constexpr float kSlopeLow = -0.5f;
constexpr float kSlopeHigh = 0.5f;
constexpr float kSlideLimit = -0.47f;
constexpr TUINT32 kObjectMask = 0x800;

struct Move
{
  TVector4 vEnd;
  TVector4 vDirection;
  float fDistance;
  float fLowestGap;
  TBOOL bPushedOut;
  TBOOL bResult;
};

class MoveSphere : public CollisionWorld
{
protected:
  Move Run(const TVector4& a_rStart, const TVector4& a_rDirection, float a_fDistance, float a_fRadius = 0.5f, TBOOL a_bUseSlope = TFALSE)
  {
    ACollisionObjectSimpleDummy oMover;
    oMover.Setup(a_rStart, a_fRadius, 0.0f, 0.0f, 0, TNULL);
    Move oMove;
    oMove.vDirection = a_rDirection;
    oMove.fDistance = a_fDistance;
    oMove.bPushedOut = TTRUE;
    oMove.bResult = m_pManager->MoveSphere(a_rStart, a_fRadius, &oMover, a_rDirection, oMove.fDistance, kStepLimit, kFriction, oMove.fLowestGap,
                                           oMove.vEnd, oMove.vDirection, kObjectMask, 0, a_bUseSlope, &oMove.bPushedOut, kSlopeLow, kSlopeHigh,
                                           kSlideLimit);
    return oMove;
  }
};

TVector4 Unit(float x, float y, float z)
{
  TVector4 v(x, y, z, 1.0f);
  v.Normalise();
  return v;
}

}  // namespace

TEST_F(MoveSphere, AMoveThatMeetsNothingEndsWhereItWasSent)
{
  const Move oMove = Run(Point(0, -5, 0), Unit(1, 0, 0), 2.0f);
  EXPECT_FALSE(oMove.bResult) << "no terrain touches the sphere";
  EXPECT_FALSE(oMove.bPushedOut);
  EXPECT_FLOAT_EQ(oMove.vEnd.x, 2.0f);
  EXPECT_FLOAT_EQ(oMove.vEnd.y, -5.0f);
  EXPECT_EQ(oMove.fDistance, 2.0f);
  EXPECT_EQ(oMove.fLowestGap, -1.0f);
}

TEST_F(MoveSphere, ASphereStartingInsideASimpleObjectIsPushedOutAlongTheNormal)
{
  ACollisionObjectSimple oBall;
  oBall.Create(Point(0, -5, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  const Move oMove = Run(Point(1.48f, -5, 0), Unit(-1, 0, 0), 1.0f);
  EXPECT_TRUE(oMove.bResult);
  EXPECT_TRUE(oMove.bPushedOut);
  EXPECT_NEAR(oMove.vEnd.x, 1.48f + 0.07f, 2e-3f) << "0.02 deep plus 0.05 clear";
  EXPECT_NEAR(oMove.vEnd.y, -5.0f, 1e-5f);
  EXPECT_NEAR(oMove.fDistance, 0.07f, 2e-3f);
  EXPECT_EQ(oBall.GetFlags(), 0x2u) << "the probe mark is gone";
}

TEST_F(MoveSphere, AFloorContactIsSlidAlong)
{
  // Down and to the right, onto the floor 1.5 below the sphere.
  const TVector4 r = Unit(1, 1, 0);
  const Move oMove = Run(Point(0, 0, 0), r, 4.0f);
  EXPECT_TRUE(oMove.bResult);
  EXPECT_FALSE(oMove.bPushedOut);
  const float m = oMove.fDistance;
  EXPECT_NEAR(m, 1.5f * TMath::Sqrt(2.0f), 1e-2f);
  // The slide: along the floor, lifted off it by the push.
  const TVector4 n(0, -1, 0, 1);
  float fRemaining = 0.0f;
  TVector4 u = r;
  const float fBias = TMath::Min(0.0f, TVector4::DotProduct3(n, r) * 0.0001f);
  TMath::SlideAlongSurface(r, n, 1.0f, 4.0f, m + fBias, fRemaining, u, 0.1f, 0.004f, 1.0f);
  EXPECT_GT(fRemaining, 0.0f);
  EXPECT_NEAR(oMove.vEnd.x, r.x * m + u.x * fRemaining, 1e-3f);
  EXPECT_NEAR(oMove.vEnd.y, r.y * m + u.y * fRemaining, 1e-3f);
  EXPECT_LT(oMove.vEnd.y, kGround - 0.5f);
  EXPECT_NEAR(oMove.vDirection.x, 1.0f, 1e-5f) << "the wanted direction, flattened";
  EXPECT_EQ(oMove.vDirection.y, 0.0f);
}

TEST_F(MoveSphere, AWallContactReflectsTheReportedDirectionOnly)
{
  // A wall of the terrain at x = 3, facing -x, from the ground up to y = -10.
  MeshDesc oWall;
  const TVector3 a(3, -10, -10), b(3, kGround, -10), c(3, kGround, 10), d(3, -10, 10);
  oWall.AddTriangle(a, c, b);
  oWall.AddTriangle(a, d, c);
  m_pTerrain->AddMesh(oWall);

  // 2.5 to the wall and 4.9 in all: nothing is left after the reflection
  // takes twice the length moved.
  const Move oMove = Run(Point(0, -5, 0), Unit(1, 0, 0), 4.9f);
  EXPECT_TRUE(oMove.bResult);
  EXPECT_NEAR(oMove.vEnd.x, 2.5f, 1e-2f);
  EXPECT_NEAR(oMove.vDirection.x, -1.0f, 1e-4f);
  EXPECT_EQ(oMove.vDirection.y, 0.0f);

  // With a vertical part: the reported direction loses it, while the end
  // lies on the way the sphere was sent.
  const TVector4 r = Unit(0.8f, 0.6f, 0);
  const Move oSloped = Run(Point(0, -5, 0), r, 2.5f / 0.8f * 2.0f - 0.1f);
  EXPECT_NEAR(oSloped.vDirection.x, -1.0f, 1e-3f);
  EXPECT_EQ(oSloped.vDirection.y, 0.0f);
  EXPECT_NEAR(oSloped.vEnd.x, 2.5f, 1e-2f);
  EXPECT_NEAR(oSloped.vEnd.y, -5.0f + 2.5f / 0.8f * 0.6f, 1e-2f);
}

TEST_F(MoveSphere, FifteenContactsAbandonTheMove)
{
  ACollisionObjectSimple oPost;
  oPost.Create(Point(3, 0, 0), 1.0f, 10.0f, 0.0f, 0, TNULL);
  // Length is left after the reflection, but the sweeps keep meeting the
  // wall.
  const Move oMove = Run(Point(0, -5, 0), Unit(1, 0, 0), 6.0f);
  EXPECT_TRUE(oMove.bResult);
  EXPECT_FLOAT_EQ(oMove.vEnd.x, 0.0f) << "the end is the start";
  EXPECT_FLOAT_EQ(oMove.vEnd.y, -5.0f);
  EXPECT_FLOAT_EQ(oMove.vDirection.x, -1.0f) << "the direction given, negated";
}

TEST_F(MoveSphere, TheSlopeRuleStopsASlideThatTurnsFlat)
{
  // Steeply down onto the floor: the slide turns to y = -0.32, between the
  // slope limits, so with the rule nothing is left after the contact.
  const TVector4 r = Unit(0.3f, 0.954f, 0);
  const Move oFree = Run(Point(0, 0, 0), r, 3.0f);
  const Move oRuled = Run(Point(0, 0, 0), r, 3.0f, 0.5f, TTRUE);
  EXPECT_NEAR(oRuled.vEnd.x, r.x * oRuled.fDistance, 1e-4f);
  EXPECT_NEAR(oRuled.vEnd.y, r.y * oRuled.fDistance, 1e-4f);
  EXPECT_GT(oFree.vEnd.x, oRuled.vEnd.x + 0.01f) << "without the rule the slide goes on";
}
