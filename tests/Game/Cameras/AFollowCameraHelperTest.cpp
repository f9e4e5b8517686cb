/*
 * Drives the follow camera through the camera manager: Follow spawns a player, applies the
 * settings and attaches the helper, then each OnUpdate advances one frame. Commands go to the
 * helper just before the update they are meant for, and a frame without one counts as a release.
 * Results are read from the follow vector, which runs from the camera to the target with +Y down.
 * The angle and coast functions are checked on their own, without a world.
 */
#include "Cameras/AFollowCameraHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Cameras/ACamera.h"
#include "Game/Player/PlayerTestSupport.h"

using namespace Vorlen;

namespace playertest {

class AFollowCameraHelperTest : public PlayerTest
{
protected:
  void SetUp() override
  {
    PlayerTest::SetUp();
    m_pFollow = static_cast<AFollowCameraHelper*>(m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_FOLLOW));
  }
  void Follow()
  {
    AddMesh(collisiontest::Patch(-50.0f, -50.0f, 50.0f, 50.0f, kFloorY));
    AUnit* pPlayer = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
    ASSERT_NE(pPlayer, nullptr);
    // The angle is 27 degrees in radians and 10 is the distance; the test of the placement reads
    // both back. The target starts as null and is filled in by GetProxyRef on the next line.
    AFollowCameraHelper::Settings oSettings{TNULL, m_pCameras->GetCurrentCamera(), 0.4712389f, 0.0f, 10.0f, 1.0f, 2.0f, 1.0f};
    pPlayer->GetProxyRef(oSettings.oTarget);
    m_pFollow->ApplySettings(oSettings);
    m_pCameras->SetCameraHelper(m_pFollow);
    // OnAttach follows player 0 (none here): the settings again.
    m_pFollow->ApplySettings(oSettings);
  }
  // The angle from +Z towards +X in radians, 0 for a camera straight behind the player. It jumps
  // at plus or minus pi, so differences hold only for turns that do not cross that seam.
  float Heading() const { return std::atan2(m_pFollow->GetFollowVector().x, m_pFollow->GetFollowVector().z); }

  AFollowCameraHelper* m_pFollow = nullptr;
};

TEST_F(AFollowCameraHelperTest, WithoutATargetNothingMoves)
{
  m_pCameras->SetCameraHelper(m_pFollow);
  m_pCameras->GetCurrentCamera()->SetPosition(Point(1.0f, 2.0f, 3.0f));
  m_pCameras->OnUpdate(kFrame);
  EXPECT_EQ(m_pCameras->GetCurrentCamera()->GetPosition().y, 2.0f);
}

TEST_F(AFollowCameraHelperTest, TheSettingsPlaceTheCameraBehindAndAbove)
{
  Follow();
  m_pCameras->OnUpdate(kFrame);
  const TVector4& F = m_pFollow->GetFollowVector();
  EXPECT_NEAR(F.Magnitude(), 10.0f, 1e-3f);
  // Behind the +Z facing, looking down at 27 degrees.
  EXPECT_GT(F.z, 0.0f);
  // For a length of 10, y is 10 x sin(27 degrees) = 4.54 and z is 8.91. With the player at z = 0
  // the camera therefore stands at z = -8.91.
  EXPECT_NEAR(std::asin(F.y / 10.0f), 0.4712389f, 1e-3f);
  EXPECT_NEAR(m_pCameras->GetCurrentCamera()->GetPosition().z, -F.z, 1e-3f);
}

TEST_F(AFollowCameraHelperTest, HeldYawTurnsTwoRadiansASecondAndCoastsAboutAThirdOfASecond)
{
  Follow();
  float fHeading = Heading();
  for (int i = 0; i < 10; i++)
  {
    m_pFollow->ProcessCommand(AInputCommand_RotateCameraCW, nullptr);
    m_pCameras->OnUpdate(kFrame);
  }
  EXPECT_NEAR(std::fabs(Heading() - fHeading), 2.0f * 10.0f * kFrame, 1e-3f);
  // Released: it keeps turning the same way, slower, and stops within
  // about 0.32 s.
  m_pCameras->OnUpdate(kFrame);
  EXPECT_TRUE(m_pFollow->IsYawCoasting());
  fHeading = Heading();
  int iFrames = 0;
  // The cap of 100 ends the loop even if the coasting never stops. The release frame above is
  // already past, so the 10 frames counted here are in addition to it.
  while (m_pFollow->IsYawCoasting() && iFrames < 100)
  {
    m_pCameras->OnUpdate(kFrame);
    iFrames++;
  }
  EXPECT_EQ(iFrames, 10);
  const float fCoast = std::fabs(Heading() - fHeading);
  EXPECT_GT(fCoast, 0.1f);
  // Ten frames at full speed would turn this far, so a smaller turn shows that the speed was
  // falling.
  EXPECT_LT(fCoast, 2.0f * 10.0f * kFrame);
}

TEST_F(AFollowCameraHelperTest, ZoomAndPitchKeepToTheirLimits)
{
  Follow();
  for (int i = 0; i < 300; i++)
  {
    m_pFollow->ProcessCommand(AInputCommand_ZoomIn, nullptr);
    m_pCameras->OnUpdate(0.1f);
  }
  // Zooming may stop short of a limit by a factor of up to 1.3, so the distance ends between 3 and
  // 3.9 here, and between 76.9 and 100 after zooming out.
  EXPECT_GT(m_pFollow->GetFollowVector().Magnitude(), 3.0f);
  EXPECT_LT(m_pFollow->GetFollowVector().Magnitude(), 3.0f * 1.3f);
  for (int i = 0; i < 300; i++)
  {
    m_pFollow->ProcessCommand(AInputCommand_ZoomOut, nullptr);
    m_pCameras->OnUpdate(0.1f);
  }
  EXPECT_LT(m_pFollow->GetFollowVector().Magnitude(), 100.0f);
  EXPECT_GT(m_pFollow->GetFollowVector().Magnitude(), 100.0f / 1.3f);

  // Pitch: the cosine with the world's up stays within [-0.8, -0.2], landing
  // on the limit.
  for (AInputCommand eCommand : {AInputCommand_ElevateCameraCW, AInputCommand_ElevateCameraCCW})
  {
    for (int i = 0; i < 60; i++)
    {
      m_pFollow->ProcessCommand(eCommand, nullptr);
      m_pCameras->OnUpdate(0.1f);
    }
    const TVector4& F = m_pFollow->GetFollowVector();
    // The world's up is -Y, so the dot product with it is -F.y. The start at 27 degrees gives
    // -0.454, inside the range; the limits are about 53 and 11.5 degrees downward.
    const float c = -F.y / F.Magnitude();
    EXPECT_TRUE(std::fabs(c + 0.8f) < 1e-4f || std::fabs(c + 0.2f) < 1e-4f) << c;
  }
}

TEST(AFollowCameraHelperMathTest, SignedAnglesAndTheCoastFactor)
{
  const TVector4 vZ(0.0f, 0.0f, 1.0f, 1.0f), vX(1.0f, 0.0f, 0.0f, 1.0f), vMinusX(-1.0f, 0.0f, 0.0f, 1.0f);
  const float a = AFollowCameraHelper::GetSignedAngle(vZ, vX);
  const float b = AFollowCameraHelper::GetSignedAngle(vZ, vMinusX);
  // Angles run through the full circle instead of going negative: one of the two is pi / 2 and the
  // other 3 pi / 2. Which one is which is left open.
  EXPECT_NEAR(a + b, 6.2831855f, 1e-5f);
  EXPECT_TRUE(std::fabs(a - 1.5707964f) < 1e-5f || std::fabs(b - 1.5707964f) < 1e-5f);
  float fTimer = 0.1f;
  EXPECT_NEAR(AFollowCameraHelper::GetCoastFactor(2.0f, &fTimer), 1.4f, 1e-5f);
  // The timer is passed by pointer because the call also writes it: near the end of the coast it
  // is set back to 0.
  fTimer = 0.33f;
  EXPECT_LT(AFollowCameraHelper::GetCoastFactor(2.0f, &fTimer), 0.1f);
  EXPECT_EQ(fTimer, 0.0f);
}

}  // namespace playertest
