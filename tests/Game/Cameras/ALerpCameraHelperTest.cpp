/*
 * Checks the move towards a target point, first as the static step on bare points and then through
 * a helper that drives a camera. Each step closes a share of the remaining gap, so a snap at short
 * range is what lets it finish.
 */
#include "Cameras/ALerpCameraHelper.h"

#include <gtest/gtest.h>

#include "Cameras/ACamera.h"

using namespace Vorlen;

namespace cameratest {

TEST(ALerpCameraHelperTest, PointsCloseAtRateTwoAndSnapWithinATenth)
{
  TVector4 vCurrent(0.0f, 0.0f, 0.0f, 1.0f);
  const TVector4 vTarget(10.0f, 0.0f, 0.0f, 1.0f);
  // 2 x 0.25 = 0.5 of the gap of 10, so x becomes 5.
  EXPECT_FALSE(ALerpCameraHelper::MoveTowards(vCurrent, vTarget, 0.25f));
  EXPECT_EQ(vCurrent.x, 5.0f);
  for (int i = 0; i < 20; i++)
  {
    ALerpCameraHelper::MoveTowards(vCurrent, vTarget, 0.25f);
    EXPECT_LE(vCurrent.x, 10.0f);
  }
  TVector4 vNear(9.95f, 0.0f, 0.0f, 1.0f);
  EXPECT_TRUE(ALerpCameraHelper::MoveTowards(vNear, vTarget, 0.01f));
  EXPECT_EQ(vNear.x, 10.0f);

  ACamera oCamera;
  ALerpCameraHelper oLerp;
  oLerp.SetCamera(&oCamera);
  oLerp.SetPositions(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 5.0f, 1.0f));
  oLerp.SetTargets(TVector4(0.05f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 5.0f, 1.0f));
  // The eye is only 0.05 from its target, yet arrival is not reported until an Update has made the
  // snap.
  EXPECT_FALSE(oLerp.HasArrived());
  oLerp.Update(0.1f);
  EXPECT_TRUE(oLerp.HasArrived());
  EXPECT_EQ(oCamera.GetPosition().x, 0.05f);
  EXPECT_TRUE(oLerp.ProcessCommand(AInputCommand_ZoomOut, nullptr));
  EXPECT_FALSE(oLerp.ProcessCommand(AInputCommand_RotateCamera, nullptr));
}

}  // namespace cameratest
