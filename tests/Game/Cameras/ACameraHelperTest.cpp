/*
 * Checks what camera helpers share through their base: the guard on looking along the camera's up,
 * the range test and the stepping of a value towards a target. The base refuses creation by class,
 * so the look tests go through ALerpCameraHelper bound to a local camera. The range and approach
 * tests call static functions on tables of cases and need no camera.
 */
#include "Cameras/ACameraHelper.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Cameras/ACamera.h"
#include "Cameras/ALerpCameraHelper.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace cameratest {

TEST(ACameraHelperTest, ThePoleGuardRefusesDirectionsNearTheCamerasUp)
{
  ACamera oCamera;
  ALerpCameraHelper oHelper;
  oHelper.SetCamera(&oCamera);
  const TMatrix44 oBefore = oCamera.GetMatrix();

  // From the origin nearly straight up: nothing changes, position included.
  oHelper.LookAt(TVector4(3.0f, 0.0f, 0.0f, 1.0f), TVector4(3.0f, -10.0f, 0.1f, 1.0f));
  // Comparing the whole matrix byte for byte shows that the refusal comes before the position is
  // written.
  EXPECT_EQ(std::memcmp(&oBefore, &oCamera.GetMatrix(), sizeof(TMatrix44)), 0);

  // A dot of 0.89 with the up passes.
  TVector4 vSteep(0.0f, -0.89f, 0.456f, 0.0f);
  vSteep.Normalise();
  oHelper.LookAtDirection(vSteep);
  EXPECT_NEAR(oCamera.GetOrientation().y, vSteep.y, 1e-6f);

  // LookAt passes and moves the camera.
  oHelper.LookAt(TVector4(1.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 5.0f, 1.0f));
  EXPECT_EQ(oCamera.GetPosition().x, 1.0f);
  EXPECT_NEAR(oCamera.GetOrientation().z, 1.0f, 1e-6f);
}

TEST(ACameraHelperTest, InRangeIsWithinOnePointSixAcrossAndTwoPointFiveUp)
{
  const TVector4 vOrigin(0.0f, 0.0f, 0.0f, 1.0f);
  const struct
  {
    TVector4 vPoint;
    bool bInRange;
  } aCases[] = {
      {{1.5f, 2.5f, 0.0f, 1.0f}, true},
      {{1.5f, 2.6f, 0.0f, 1.0f}, false},
      {{1.3f, 0.0f, 1.0f, 1.0f}, false},
      // 1.6 squared in single precision exceeds 2.56.
      {{1.6f, 0.0f, 0.0f, 1.0f}, false},
      {{0.0f, -2.5f, 1.5f, 1.0f}, true},
  };
  // The two ground axes count together: 1.3 and 1.0 are each below 1.6, but 1.69 + 1.0 = 2.69
  // exceeds 2.56. Height is judged apart, and exactly 2.5 still passes.
  for (const auto& rCase : aCases) EXPECT_EQ(ACameraHelper::IsInRange(vOrigin, rCase.vPoint), rCase.bInRange) << rCase.vPoint.x;
}

TEST(ACameraHelperTest, ApproachValueStepsByTheDifferenceAndStopsOnTheTarget)
{
  const struct
  {
    float fTarget, fCurrent, fFall, fRise, fDt;
    float fOut;
    bool bReached;
  } aCases[] = {
      {10.0f, 0.0f, 0.1f, 0.5f, 0.1f, 0.5f, false},
      {10.0f, 0.0f, 0.1f, 0.5f, 3.0f, 10.0f, true},
      {10.0f, 10.0f, 0.1f, 0.5f, 0.1f, 10.0f, true},
      // Falling uses the other rate.
      {0.0f, 10.0f, 2.0f, 0.5f, 0.1f, 8.0f, false},
      // Landing exactly on the target reports false that frame.
      {0.0f, 10.0f, 10.0f, 0.5f, 0.1f, 0.0f, false},
  };
  // The step is difference * rate * time: 10 * 0.5 * 0.1 = 0.5. With 3 s it would be 15, past the
  // target, so the result is held at 10 and reported as reached.
  for (const auto& rCase : aCases)
  {
    float fOut = -1.0f;
    EXPECT_EQ(ACameraHelper::ApproachValue(&fOut, rCase.fTarget, rCase.fCurrent, rCase.fFall, rCase.fRise, rCase.fDt), rCase.bReached);
    EXPECT_FLOAT_EQ(fOut, rCase.fOut);
  }
}

TEST(ACameraHelperTest, TheBaseCannotBeCreatedByClass)
{
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TGetClass(ACameraHelper).CreateObject(), nullptr);
  EXPECT_TRUE(oCounter.Saw("This class cannot be created at runtime!"));
}

}  // namespace cameratest
