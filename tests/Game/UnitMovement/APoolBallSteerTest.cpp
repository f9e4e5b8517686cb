// Pool balls on a table without cushions: friction and stopping, a head-on
// hit passing the striker's velocity on, a ball sinking into a pocket and
// being parked, a ball that slows as it enters a pocket, overlap tests.
#include <gtest/gtest.h>

#include <memory>

#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/APoolBallSteer.h"

using namespace Vorlen;

namespace {

TVector4 PoolBallSteerPoint(float x, float y, float z)
{
  return TVector4(x, y, z, 1.0f);
}

class PoolBalls : public testing::Test
{
protected:
  APoolBallSteer* Ball(const TVector4& a_rPosition)
  {
    static int s_iCount = 0;
    const std::string oName = "ball" + std::to_string(s_iCount++);
    AUnit* pUnit = m_oWorld.Spawn(m_oWorld.MakeType(unittest::TypeBlock(oName.c_str(), "APoolBallSteer")), a_rPosition);
    if (!pUnit) return nullptr;
    auto* pSteer = static_cast<APoolBallSteer*>(pUnit->GetSteer());
    pSteer->SetTablePoint(PoolBallSteerPoint(0, 1, 0));
    pSteer->SetPockets(2, m_avPockets, 0.06f);
    pSteer->SetParkingPosition(PoolBallSteerPoint(-5, 0, -5));
    pSteer->SetPosition(a_rPosition);
    return pSteer;
  }

  unittest::UnitWorld m_oWorld;
  TVector4 m_avPockets[2] = {PoolBallSteerPoint(3, 1, 0), PoolBallSteerPoint(0, 1, 3)};
};

TEST_F(PoolBalls, RollsWithFrictionAndStops)
{
  APoolBallSteer* pBall = Ball(PoolBallSteerPoint(0, 1, 0));
  ASSERT_NE(pBall, nullptr);
  EXPECT_EQ(pBall->GetState(), APoolBallSteer::STATE_RESTING);
  pBall->SetVelocity(TVector4(0, 3, -1, 0));
  EXPECT_EQ(pBall->GetState(), APoolBallSteer::STATE_ROLLING);
  TVector4 vVelocity;
  pBall->GetVelocity(vVelocity);
  EXPECT_EQ(vVelocity.y, 0.0f) << "only horizontally";
  pBall->OnUpdate(0.1f);
  EXPECT_NEAR(pBall->GetSpeed(), 1.0f - 0.085f, 1e-5f);
  EXPECT_NEAR(pBall->GetPositionRef().z, -0.0915f, 1e-5f);
  EXPECT_EQ(pBall->GetPositionRef().y, 1.0f);
  int iFrames = 0;
  while (pBall->GetState() == APoolBallSteer::STATE_ROLLING && iFrames < 1000)
  {
    pBall->OnUpdate(0.1f);
    iFrames++;
  }
  EXPECT_EQ(pBall->GetState(), APoolBallSteer::STATE_RESTING);
  EXPECT_EQ(pBall->GetSpeed(), 0.0f);
}

TEST_F(PoolBalls, AHeadOnHitPassesTheVelocityOn)
{
  APoolBallSteer* pStriker = Ball(PoolBallSteerPoint(-1, 1, -1));
  APoolBallSteer* pTarget = Ball(PoolBallSteerPoint(-0.5f, 1, -1));
  APoolBallSteer* pThird = Ball(PoolBallSteerPoint(0.0f, 1, -1));
  ASSERT_TRUE(pStriker && pTarget && pThird);
  pStriker->SetVelocity(TVector4(2, 0, 0, 0));
  for (int i = 0; i < 30 && pStriker->GetState() == APoolBallSteer::STATE_ROLLING; i++)
  {
    pStriker->OnUpdate(0.02f);
    pTarget->OnUpdate(0.02f);
  }
  EXPECT_EQ(pStriker->GetState(), APoolBallSteer::STATE_RESTING) << "the striker stops";
  EXPECT_TRUE(pStriker->HasHitBall());
  EXPECT_EQ(pStriker->GetFirstBallHit(), pTarget->GetUnit());
  EXPECT_EQ(pTarget->GetState(), APoolBallSteer::STATE_ROLLING);
  TVector4 vVelocity;
  pTarget->GetVelocity(vVelocity);
  EXPECT_GT(vVelocity.x, 1.5f);
  EXPECT_NEAR(vVelocity.z, 0.0f, 1e-4f);
  EXPECT_LT(pStriker->GetPositionRef().x, pTarget->GetPositionRef().x - 0.089f) << "stopped at contact";

  // The target hits the third in turn; the striker's first hit stays.
  for (int i = 0; i < 40; i++)
  {
    pTarget->OnUpdate(0.02f);
    pThird->OnUpdate(0.02f);
  }
  EXPECT_TRUE(pTarget->HasHitBall());
  EXPECT_EQ(pTarget->GetFirstBallHit(), pThird->GetUnit());
  EXPECT_EQ(pStriker->GetFirstBallHit(), pTarget->GetUnit());
}

TEST_F(PoolBalls, ABallInAPocketSinksAndIsParked)
{
  // Within the pocket's reach at the start: it falls in without moving.
  APoolBallSteer* pBall = Ball(PoolBallSteerPoint(2.95f, 1, 0));
  ASSERT_NE(pBall, nullptr);
  pBall->SetVelocity(TVector4(0, 0, 1, 0));
  pBall->OnUpdate(0.1f);
  EXPECT_EQ(pBall->GetState(), APoolBallSteer::STATE_SINKING);
  EXPECT_TRUE(pBall->IsPocketed());
  EXPECT_EQ(pBall->GetPocket(), 0);
  EXPECT_EQ(pBall->GetPositionRef().z, 0.0f) << "did not move";
  // To the pocket centre two radii down, at 2 units per second.
  const TVector4 vTarget(3, 1 + 2 * 0.045f, 0, 1);
  const float fStart = TVector4::Distance(pBall->GetPositionRef(), vTarget);
  pBall->OnUpdate(0.01f);
  EXPECT_NEAR(TVector4::Distance(pBall->GetPositionRef(), vTarget), fStart - 0.02f, 1e-5f);
  for (int i = 0; i < 10 && pBall->GetState() == APoolBallSteer::STATE_SINKING; i++) pBall->OnUpdate(0.01f);
  EXPECT_EQ(pBall->GetState(), APoolBallSteer::STATE_POCKETED);
  EXPECT_EQ(pBall->GetPositionRef().x, -5.0f);
  EXPECT_EQ(pBall->GetSpeed(), 0.0f);
}

TEST_F(PoolBalls, ASlowBallRollingIntoAPocketStillSinks)
{
  // Within the pocket's reach, slower than the stopping speed: it sinks
  // all the same and is not left resting over the pocket.
  APoolBallSteer* pBall = Ball(PoolBallSteerPoint(0, 1, 2.92f));
  ASSERT_NE(pBall, nullptr);
  pBall->SetVelocity(TVector4(0, 0, 0.04f, 0));
  pBall->OnUpdate(0.1f);
  EXPECT_EQ(pBall->GetState(), APoolBallSteer::STATE_SINKING);
  EXPECT_EQ(pBall->GetPocket(), 1);
}

TEST_F(PoolBalls, OverlapsAreFoundAmongTheBalls)
{
  APoolBallSteer* pA = Ball(PoolBallSteerPoint(1, 1, 1));
  APoolBallSteer* pB = Ball(PoolBallSteerPoint(1.1f, 1, 1));
  ASSERT_TRUE(pA && pB);
  EXPECT_FALSE(pA->IsOverlappingAnotherBall());
  pB->SetPosition(PoolBallSteerPoint(1.08f, 1, 1));
  EXPECT_TRUE(pA->IsOverlappingAnotherBall());
  EXPECT_TRUE(pB->IsOverlappingAnotherBall());
}

}  // namespace
