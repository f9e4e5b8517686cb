// The camera manager's least camera: behind a unit at a fixed offset,
// looking at a point above it.
#include <gtest/gtest.h>

#include <cmath>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"

using namespace Vorlen;

namespace cameratest {

TEST(ACameraManagerTest, TheCameraStandsBehindAndAboveTheUnitAndLooksAtIt)
{
  ACameraManager oCameras;
  // Up is -Y: the unit at height 1 faces +x.
  oCameras.FollowFromBehind(TVector4(10.0f, -1.0f, 5.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  const TMatrix44& rMatrix = oCameras.GetCurrentCamera()->GetMatrix();
  const TVector4 vPosition = rMatrix.GetTranslation();
  EXPECT_FLOAT_EQ(vPosition.x, 10.0f - ACameraManager::kFollowDistance);
  EXPECT_FLOAT_EQ(vPosition.y, -1.0f - ACameraManager::kFollowHeight);
  EXPECT_FLOAT_EQ(vPosition.z, 5.0f);
  // Forward: towards the point kLookHeight above the unit.
  const TVector4& rForward = rMatrix.AsBasisVector4(2);
  const float fDrop = ACameraManager::kFollowHeight - ACameraManager::kLookHeight;
  const float fLength = std::sqrt(ACameraManager::kFollowDistance * ACameraManager::kFollowDistance + fDrop * fDrop);
  EXPECT_NEAR(rForward.x, ACameraManager::kFollowDistance / fLength, 1e-5f);
  EXPECT_NEAR(rForward.y, fDrop / fLength, 1e-5f);
  EXPECT_NEAR(rForward.z, 0.0f, 1e-5f);

  // A facing with a slope is flattened; a vertical one looks along +Z.
  for (const TVector4& rFacing : {TVector4(0.0f, 0.8f, -0.6f, 1.0f), TVector4(0.0f, -1.0f, 0.0f, 1.0f)})
  {
    oCameras.FollowFromBehind(TVector4(0.0f, 0.0f, 0.0f, 1.0f), rFacing);
    const TVector4 vAt = oCameras.GetCurrentCamera()->GetMatrix().GetTranslation();
    const float fZ = rFacing.z < 0.0f ? ACameraManager::kFollowDistance : -ACameraManager::kFollowDistance;
    EXPECT_NEAR(vAt.x, 0.0f, 1e-5f);
    EXPECT_NEAR(vAt.z, fZ, 1e-5f);
  }
}

}  // namespace cameratest
