#include "Cameras/APoolCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Cameras/ACamera.h"

using namespace Vorlen;

namespace cameratest {

class APoolCameraTest : public testing::Test
{
protected:
  // Two setups on opposite sides of a table at the origin, 4 away and 2 up.
  void SetUp() override
  {
    m_oPool.SetCamera(&m_oCamera);
    m_oPool.AddSetup(&m_vEyeA, &m_vLook, 10);
    m_oPool.AddSetup(&m_vEyeB, &m_vLook, 20);
  }

  ACamera m_oCamera;
  APoolCamera m_oPool;
  TVector4 m_vLook = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  TVector4 m_vEyeA = TVector4(4.0f, -2.0f, 0.0f, 1.0f);
  TVector4 m_vEyeB = TVector4(-4.0f, -2.0f, 0.0f, 1.0f);
};

TEST(APoolCameraSetupsTest, WithoutASetupNothingHappensAndATenthSetupIsIgnored)
{
  ACamera oCamera;
  APoolCamera oPool;
  oPool.SetCamera(&oCamera);
  oCamera.SetPosition(TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  EXPECT_TRUE(oPool.Update(0.1f));
  EXPECT_EQ(oCamera.GetPosition().y, 2.0f);
  EXPECT_EQ(oPool.GetCurrentSetupValue(), -1);

  TVector4 vPoint(0.0f, 0.0f, 0.0f, 1.0f);
  for (int i = 0; i < 10; i++) oPool.AddSetup(&vPoint, &vPoint, i);
  EXPECT_EQ(oPool.GetSetupCount(), 9);
  EXPECT_EQ(oPool.GetCurrentSetupValue(), 0);
  oPool.ClearSetups();
  EXPECT_EQ(oPool.GetCurrentSetup(), -1);
}

TEST_F(APoolCameraTest, TheCameraSwingsAroundTheTableAtPiRadiansASecond)
{
  m_oPool.CutToSetup(0);
  m_oPool.Update(0.1f);
  EXPECT_EQ(m_oCamera.GetPosition().x, 4.0f);
  // Reached: nothing moves.
  m_oPool.MoveToSetup(0);
  m_oPool.Update(0.1f);
  EXPECT_FALSE(m_oPool.IsMoving());
  // Indices of no setup are ignored.
  m_oPool.MoveToSetup(2);
  m_oPool.CutToSetup(-1);
  EXPECT_EQ(m_oPool.GetCurrentSetupValue(), 10);

  // The other side: around at the radius, not through the table.
  m_oPool.MoveToSetup(1);
  EXPECT_EQ(m_oPool.GetCurrentSetupValue(), 20);
  float fAngle = 0.0f;
  for (int i = 0; i < 5; i++)
  {
    m_oPool.Update(0.1f);
    const TVector4& rEye = m_oPool.GetEye();
    EXPECT_NEAR(std::sqrt(rEye.x * rEye.x + rEye.z * rEye.z), 4.0f, 1e-3f);
    EXPECT_NEAR(rEye.y, -2.0f, 1e-4f);
    fAngle = std::atan2(std::fabs(rEye.z), rEye.x);
  }
  EXPECT_NEAR(fAngle, 5 * 0.1f * APoolCamera::ms_fSwingRate, 1e-3f);
  for (int i = 0; i < 10; i++) m_oPool.Update(0.1f);
  EXPECT_NEAR(m_oPool.GetEye().x, -4.0f, 1e-3f);
}

// A look point recomputed every frame differs from the last by rounding
// only: the camera has arrived (a computer's shot waits for that).
TEST_F(APoolCameraTest, ALookPointThatOnlyJittersCountsAsReached)
{
  m_oPool.CutToSetup(0);
  m_oPool.Update(0.1f);
  for (int i = 0; i < 4; i++)
  {
    m_vLook.x = (i % 2) ? 1e-5f : -1e-5f;
    m_oPool.Update(1.0f / 30.0f);
    EXPECT_FALSE(m_oPool.IsMoving()) << i;
  }
  m_vLook.x = 0.5f;
  m_oPool.Update(1.0f / 30.0f);
  EXPECT_TRUE(m_oPool.IsMoving()) << "a real move of the look point";
}

}  // namespace cameratest
