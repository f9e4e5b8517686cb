// The aiming camera behind the shooter, on the player test world.
#include "Cameras/AProjectileFireCameraHelper.h"

#include <gtest/gtest.h>


#include "Cameras/ACamera.h"
#include "Game/Player/PlayerTestSupport.h"

using namespace Vorlen;

namespace playertest {

class AProjectileFireCameraHelperTest : public PlayerTest
{
protected:
  // The shooter at the origin facing +Z, followed by the shared helper.
  void Start(const collisiontest::MeshDesc* a_pWall = nullptr)
  {
    AddMesh(collisiontest::Patch(-50.0f, -50.0f, 50.0f, 50.0f, kFloorY));
    if (a_pWall) AddMesh(*a_pWall);
    m_pShooter = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
    ASSERT_NE(m_pShooter, nullptr);
    m_pFire = static_cast<AProjectileFireCameraHelper*>(m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_PROJECTILEFIRE));
    m_pFire->SetTargetUnit(m_pShooter);
    m_pCameras->SetCameraHelper(m_pFire);
  }
  // Long enough for the lag to vanish.
  void Settle()
  {
    for (int i = 0; i < 200; i++) m_pFire->Update(kFrame);
  }
  // The shooter's height coordinate.
  float ShooterY() const { return Steer(m_pShooter)->GetPositionRef().y; }
  TVector4 Eye() const { return m_pCameras->GetCurrentCamera()->GetPosition(); }
  TVector4 Direction() const
  {
    TVector4 v;
    m_pCameras->GetCurrentCamera()->GetDirection(v);
    return v;
  }

  AUnit* m_pShooter = nullptr;
  AProjectileFireCameraHelper* m_pFire = nullptr;
};

TEST_F(AProjectileFireCameraHelperTest, WithoutATargetNothingMoves)
{
  auto* pFire = static_cast<AProjectileFireCameraHelper*>(m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_PROJECTILEFIRE));
  m_pCameras->SetCameraHelper(pFire);
  m_pCameras->GetCurrentCamera()->SetPosition(Point(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(pFire->Update(kFrame));
  EXPECT_EQ(m_pCameras->GetCurrentCamera()->GetPosition().z, 3.0f);
}

TEST_F(AProjectileFireCameraHelperTest, AtRestBehindAndAboveLookingAtAPointAboveTheShooter)
{
  Start();
  Settle();
  // 5.5 behind, 3.5 above (up is -Y), looking at 2 above the shooter.
  const TVector4 vEye = Eye();
  EXPECT_NEAR(vEye.x, 0.0f, 1e-3f);
  EXPECT_NEAR(vEye.y, ShooterY() - 3.5f, 1e-3f);
  EXPECT_NEAR(vEye.z, -5.5f, 1e-3f);
  TVector4 vLook(0.0f, 1.5f, 5.5f, 0.0f);
  vLook.Normalise();
  const TVector4 vDirection = Direction();
  EXPECT_NEAR(vDirection.x, vLook.x, 1e-3f);
  EXPECT_NEAR(vDirection.y, vLook.y, 1e-3f);
  EXPECT_NEAR(vDirection.z, vLook.z, 1e-3f);
  EXPECT_TRUE(m_pFire->IsAligned());
  TVector4 vPosition, vComputed;
  m_pFire->ComputeCamera(vPosition, vComputed, kFrame);
  EXPECT_EQ(vPosition.w, 1.0f);
  EXPECT_EQ(vComputed.w, 1.0f) << "the direction as the look point less the eye";

  // A horizontal quarter turn of aim swings the camera round the shooter
  // onto the -X side.
  m_pFire->SetAim(TVector2(0.0f, 1.0f));
  Settle();
  EXPECT_NEAR(Eye().x, -5.5f, 1e-3f);
  EXPECT_NEAR(Eye().z, 0.0f, 1e-3f);
}

TEST_F(AProjectileFireCameraHelperTest, TerrainBetweenPutsTheCameraAtNinetyNinePercentOfTheFreeDistance)
{
  const collisiontest::MeshDesc oWall = WallAt(-3.0f);
  Start(&oWall);
  // From the unblocked place, one update: the ray from the look point
  // towards it meets the wall at z = -3.
  m_pCameras->GetCurrentCamera()->SetPosition(Point(0.0f, ShooterY() - 3.5f, -5.5f));
  m_pFire->Update(kFrame);
  const TVector4 vEye = Eye();
  EXPECT_NEAR(vEye.z, -3.0f * 0.99f, 1e-3f);
  EXPECT_NEAR(vEye.y, ShooterY() - 2.0f - 1.5f * 3.0f / 5.5f * 0.99f, 1e-3f);
}

TEST_F(AProjectileFireCameraHelperTest, TheSharedInstanceFollowsFiveTimesFasterThanTheSplitScreenOnes)
{
  Start();
  auto* pSplit = static_cast<AProjectileFireCameraHelper*>(m_pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_PROJECTILEFIRE));
  ASSERT_NE(pSplit, nullptr);
  EXPECT_FLOAT_EQ(m_pFire->GetFollowRate(), 5.0f);
  EXPECT_FLOAT_EQ(pSplit->GetFollowRate(), 1.0f);
  // The first step closes rate x dt of the way from (0, y, 0) to the rest.
  for (float fRate : {5.0f, 1.0f})
  {
    m_pFire->SetFollowRate(fRate);
    m_pCameras->GetCurrentCamera()->SetPosition(Point(0.0f, ShooterY() - 3.5f, 0.0f));
    m_pFire->Update(0.1f);
    EXPECT_NEAR(Eye().z, -5.5f * fRate * 0.1f, 1e-4f) << fRate;
  }
}

}  // namespace playertest
