// The conversation two-shot on the player test world: the side chosen by
// terrain rays, the distance from the factor, and the shot ahead of the
// player when both sides are blocked or there is no partner.
#include "Cameras/AConversationCameraHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Cameras/ACamera.h"
#include "Game/Player/PlayerTestSupport.h"

using namespace Vorlen;

namespace playertest {

class AConversationCameraHelperTest : public PlayerTest
{
protected:
  // The player at the origin facing +Z, the partner 2 east of him.
  void Start(std::vector<float> a_aWallsAtZ = {})
  {
    AddMesh(collisiontest::Patch(-50.0f, -50.0f, 50.0f, 50.0f, kFloorY));
    for (float fZ : a_aWallsAtZ) AddMesh(WallAt(fZ, 20.0f, 30.0f));
    m_pPlayer = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
    m_pPartner = SpawnPlayer(Point(2.0f, kFloorY, 0.0f));
    ASSERT_NE(m_pPlayer, nullptr);
    ASSERT_NE(m_pPartner, nullptr);
  }
  // The fallback shot: ahead of the player, 0.575 rad (10 - 3 pi) off its
  // facing, the distance away horizontally.
  void ExpectAheadOfThePlayer(const TVector4& a_rCamera, float a_fDistance) const
  {
    const TVector4 vPlayer = Steer(m_pPlayer)->GetPositionRef();
    const float fX = a_rCamera.x - vPlayer.x, fZ = a_rCamera.z - vPlayer.z;
    EXPECT_NEAR(std::sqrt(fX * fX + fZ * fZ), a_fDistance, 1e-3f);
    EXPECT_NEAR(std::fabs(std::atan2(fX, fZ)), 10.0f - 3.0f * 3.14159265f, 1e-3f);
  }

  AUnit* m_pPlayer = nullptr;
  AUnit* m_pPartner = nullptr;
};

TEST_F(AConversationCameraHelperTest, TheFreeSideIsTakenFourTimesTheFactorFromTheRaisedMidpoint)
{
  Start();
  TVector4 vMidpoint;
  const TVector4 vCamera = AConversationCameraHelper::ChooseShot(m_pPlayer, m_pPartner, 1.7f, vMidpoint);
  EXPECT_NEAR(vMidpoint.x, 1.0f, 1e-4f);
  EXPECT_NEAR(vMidpoint.y, Steer(m_pPlayer)->GetPositionRef().y - 1.0f, 1e-4f);
  EXPECT_NEAR(TVector4::Distance(vCamera, vMidpoint), 6.8f, 1e-3f);
  // Side A: (east) x (up) points to -Z; the camera looks from there, 2 higher.
  EXPECT_LT(vCamera.z, -6.0f);
  EXPECT_LT(vCamera.y, vMidpoint.y);
  // A walk of maximum radius 1.5 gives factor 3: 12 away.
  EXPECT_NEAR(TVector4::Distance(AConversationCameraHelper::ChooseShot(m_pPlayer, m_pPartner, 3.0f, vMidpoint), vMidpoint), 12.0f, 1e-3f);
}

TEST_F(AConversationCameraHelperTest, WithSideABlockedTheOtherSideIsTaken)
{
  Start({-3.0f});
  TVector4 vMidpoint;
  const TVector4 vCamera = AConversationCameraHelper::ChooseShot(m_pPlayer, m_pPartner, 1.7f, vMidpoint);
  EXPECT_GT(vCamera.z, 6.0f);
  EXPECT_NEAR(TVector4::Distance(vCamera, vMidpoint), 6.8f, 1e-3f);
}

TEST_F(AConversationCameraHelperTest, BothSidesBlockedOrNoPartnerFilmFromAheadOfThePlayer)
{
  Start({-3.0f, 3.0f});
  TVector4 vMidpoint;
  ExpectAheadOfThePlayer(AConversationCameraHelper::ChooseShot(m_pPlayer, m_pPartner, 1.7f, vMidpoint), 6.8f);
  ExpectAheadOfThePlayer(AConversationCameraHelper::ChooseShot(m_pPlayer, nullptr, 1.7f, vMidpoint), 6.8f);
  // Both on one spot: no side either.
  ExpectAheadOfThePlayer(AConversationCameraHelper::ChooseShot(m_pPlayer, m_pPlayer, 1.0f, vMidpoint), 4.0f);
}

}  // namespace playertest
