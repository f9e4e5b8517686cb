// The golf, victory and tracking helpers, which follow or watch a target.
#include "Cameras/AGolfCameraHelper.h"

#include <gtest/gtest.h>

#include "Cameras/ACamera.h"
#include "Cameras/ATrackingCameraHelper.h"
#include "Cameras/AVictoryCameraHelper.h"
#include "Game/Player/PlayerTestSupport.h"

using namespace Vorlen;

namespace playertest {

class AGolfCameraHelperTest : public PlayerTest
{
protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can use m_pPlayer
  // without checking it.
  void SetUp() override
  {
    PlayerTest::SetUp();
    AddMesh(collisiontest::Patch(-50.0f, -50.0f, 50.0f, 50.0f, kFloorY));
    m_pPlayer = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
    ASSERT_NE(m_pPlayer, nullptr);
    // A copy of the starting position, so expected values stay put when a test moves the player.
    Steer(m_pPlayer)->GetPosition(m_vPlayer);
  }

  AUnit* m_pPlayer = nullptr;
  TVector4 m_vPlayer;
};

TEST_F(AGolfCameraHelperTest, GolfAndVictoryLandExactlyOnceTheStepReachesOne)
{
  auto* pGolf = static_cast<AGolfCameraHelper*>(m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_GOLF));
  EXPECT_FALSE(pGolf->Update(0.1f)) << "no target";
  pGolf->SetTargetUnit(m_pPlayer);
  m_pCameras->SetCameraHelper(pGolf);
  // The pointer is also read after the switch to the victory helper, which relies on both helpers
  // moving the same current camera.
  ACamera* pCamera = m_pCameras->GetCurrentCamera();
  // Rate 1: half a second goes half the way.
  EXPECT_TRUE(pGolf->Update(0.5f));
  // The camera sets out from z = 0 towards 5 behind the player, so a step of 0.5 x 1 covers half
  // of that z.
  EXPECT_NEAR(pCamera->GetPosition().z, (m_vPlayer.z - 5.0f) * 0.5f, 1e-4f);
  EXPECT_TRUE(pGolf->Update(1.0f));
  // Compared exactly: a step of 1 or more has to land on the goal without overshooting or leaving
  // a rounding error.
  EXPECT_EQ(pCamera->GetPosition().z, m_vPlayer.z - 5.0f);
  EXPECT_EQ(pCamera->GetPosition().y, m_vPlayer.y - 4.0f);

  auto* pVictory = static_cast<AVictoryCameraHelper*>(m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_VICTORY));
  pVictory->SetTargetUnit(m_pPlayer);
  m_pCameras->SetCameraHelper(pVictory);
  // A third of a second is enough to land, which corresponds to a rate of 3. The orbit moves the
  // goal sideways, so x is compared with the helper's own desired eye.
  EXPECT_TRUE(pVictory->Update(1.0f / 3.0f));
  EXPECT_EQ(pCamera->GetPosition().x, pVictory->GetDesiredEye().x);
  EXPECT_EQ(pCamera->GetPosition().y, m_vPlayer.y - 5.0f);
  // The orbit wraps past 360 to 0.
  for (int i = 0; i < 11; i++) pVictory->Update(0.3f);
  EXPECT_LT(pVictory->GetOrbitAngle(), 30.1f);
  EXPECT_TRUE(pVictory->ProcessCommand(AInputCommand_ZoomIn, nullptr));
  EXPECT_FALSE(pVictory->ProcessCommand(AInputCommand_RotateCameraCW, nullptr));
}

TEST_F(AGolfCameraHelperTest, TrackingTurnsInPlaceTowardsASmoothedPoint)
{
  auto* pTracking = static_cast<ATrackingCameraHelper*>(m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_TRACKING));
  ACamera* pCamera = m_pCameras->GetCurrentCamera();
  pCamera->SetPosition(Point(10.0f, m_vPlayer.y, 0.0f));
  // The offset is set before the target because SetTargetUnit already places the smoothed point, 1
  // above the player.
  pTracking->SetHeightOffset(1.0f);
  pTracking->SetTargetUnit(m_pPlayer);
  // Unsmoothed, the smoothed point starts on the raised target.
  EXPECT_EQ(pTracking->GetSmoothedPoint().y, m_vPlayer.y - 1.0f);
  pTracking->Update(0.1f);
  EXPECT_NEAR(pCamera->GetOrientation().x, -1.0f, 1e-5f);

  pTracking->SetSmooth(TTRUE);
  pTracking->SetRate(2.0f);
  Steer(m_pPlayer)->SetPosition(Point(10.0f, m_vPlayer.y, 10.0f));
  pTracking->Update(0.1f);
  // Rate 2 x 0.1 s closes 0.2 of the gap. The smoothed point was still at z = 0 when the player
  // jumped to z = 10, so it reaches z = 2.
  EXPECT_NEAR(pTracking->GetSmoothedPoint().z, 10.0f * 0.2f, 1e-4f);
  EXPECT_EQ(pCamera->GetPosition().x, 10.0f);
  EXPECT_EQ(pCamera->GetPosition().z, 0.0f);
}

}  // namespace playertest
