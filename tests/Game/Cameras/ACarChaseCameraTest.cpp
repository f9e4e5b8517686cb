#include "Cameras/ACarChaseCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Cameras/ACamera.h"

using namespace Vorlen;

namespace cameratest {

namespace {

TVector4 CarPoint(float x, float y, float z)
{
  return TVector4(x, y, z, 1.0f);
}

}  // namespace

class ACarChaseCameraTest : public testing::Test
{
protected:
  // The car at the origin heading +Z; shot 0 from 10 ahead, held within 6.
  void SetUp() override
  {
    m_oChase.SetCamera(&m_oCamera);
    m_oChase.SetShot(0, CarPoint(0, -2, 10), CarPoint(0, 0, 0), 6.0f);
    m_oChase.SetShot(1, CarPoint(3, 0, 0), CarPoint(0, 0, 0), 1.0f);
    m_oChase.SetCar(CarPoint(0, 0, 0), CarPoint(0, 0, 1), CarPoint(0, 0, -1));
  }

  ACamera m_oCamera;
  ACarChaseCamera m_oChase;
};

TEST_F(ACarChaseCameraTest, OutsideTheCameraIndicesNothingIsFilmed)
{
  m_oCamera.SetPosition(CarPoint(1, 2, 3));
  EXPECT_TRUE(m_oChase.Update(0.1f));
  m_oChase.SetCameraIndex(9);
  EXPECT_TRUE(m_oChase.Update(0.1f));
  EXPECT_EQ(m_oCamera.GetPosition().y, 2.0f);
}

TEST_F(ACarChaseCameraTest, AChangeOfIndexCutsAndAHeldCameraLetsGoAtTheHoldDistancePlusThree)
{
  m_oChase.SetCameraIndex(0);
  m_oChase.Update(0.01f);
  // A cut: the eye on the (smoothed) offset at once.
  const TVector4 vFirst = m_oChase.GetEye();
  EXPECT_EQ(m_oCamera.GetPosition().x, vFirst.x);
  EXPECT_TRUE(m_oChase.IsHolding());

  // The car drives on: the eye holds while the squared distance stays below
  // 36 + 3.
  m_oChase.Update(1.0f);
  const float fEyeZ = m_oChase.GetEye().z;
  for (float fAway : {2.0f, 6.05f})
  {
    const float z = fEyeZ + fAway;
    m_oChase.SetCar(CarPoint(0, 0, z), CarPoint(0, 0, z + 1), CarPoint(0, 0, z - 1));
    m_oChase.Update(0.1f);
    EXPECT_EQ(m_oChase.GetEye().z, fEyeZ) << fAway;
    EXPECT_TRUE(m_oChase.IsHolding());
  }
  const float fLetGo = fEyeZ + std::sqrt(39.0f - 0.25f) + 0.01f;
  m_oChase.SetCar(CarPoint(0, 0, fLetGo), CarPoint(0, 0, fLetGo + 1), CarPoint(0, 0, fLetGo - 1));
  m_oChase.Update(0.1f);
  EXPECT_FALSE(m_oChase.IsHolding());
  EXPECT_GT(m_oChase.GetEye().z, fEyeZ);
}

TEST_F(ACarChaseCameraTest, StepsNeverPassTheirTarget)
{
  const TVector4 vOut = ACarChaseCamera::StepTowards(CarPoint(0, 10, -5), CarPoint(4, 0, 5), 30.0f);
  EXPECT_EQ(vOut.x, 4.0f);
  EXPECT_EQ(vOut.y, 0.0f);
  EXPECT_EQ(vOut.z, 5.0f);
  const TVector4 vHalf = ACarChaseCamera::StepTowards(CarPoint(0, 10, -5), CarPoint(4, 0, 5), 0.5f);
  EXPECT_EQ(vHalf.x, 2.0f);
  // Right is +X for a car heading +Z; a local y points down.
  const TVector4 vWorld = ACarChaseCamera().ToCarFrame(CarPoint(1, 2, 3));
  EXPECT_EQ(vWorld.x, 1.0f);
  EXPECT_EQ(vWorld.y, 2.0f);
  EXPECT_EQ(vWorld.z, 3.0f);
}

}  // namespace cameratest
