/*
 * Checks ACamera by setting a position and a view, then reading back matrix rows, direction
 * vectors and the in-view test. The world's down is +Y here, so an up vector has a negative y. One
 * camera is carried through the steps of a test, so later expectations build on the position and
 * rows that earlier calls left behind.
 */
#include "Cameras/ACamera.h"

#include <gtest/gtest.h>

#include "Math/TMath.h"

using namespace Vorlen;

namespace cameratest {

TEST(ACameraTest, ANewCameraStandsAtTheOriginWithTheDefaultView)
{
  ACamera oCamera;
  EXPECT_EQ(oCamera.GetPosition().x, 0.0f);
  EXPECT_EQ(oCamera.GetOrientation().z, 1.0f);
  // 60 degrees in radians, pi / 3.
  EXPECT_FLOAT_EQ(oCamera.GetFOV(), 1.0471976f);
  EXPECT_EQ(oCamera.GetProjectionCentreX(), 0.5f);
  EXPECT_EQ(oCamera.GetProjectionCentreY(), 0.5f);
  // No clamping here.
  oCamera.SetFOV(4.0f);
  EXPECT_EQ(oCamera.GetFOV(), 4.0f);
  ACamera oCopy(oCamera);
  EXPECT_EQ(oCopy.GetFOV(), 4.0f);
}

TEST(ACameraTest, LookingSetsTheRowsAndKeepsOrMovesThePosition)
{
  ACamera oCamera;
  oCamera.SetPosition(TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  oCamera.LookAtDirection(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  // Row 1 of the matrix points down, so GetUp has to be its negation: y is 1 here and -1 there.
  const TVector4& rDown = oCamera.GetMatrix().AsBasisVector4(1);
  EXPECT_NEAR(rDown.y, 1.0f, 1e-6f);
  EXPECT_NEAR(oCamera.GetUp().y, -1.0f, 1e-6f);
  EXPECT_EQ(oCamera.GetPosition().z, 3.0f);

  // Towards +X from the position; the direction through the rotation agrees.
  oCamera.LookAtPoint(TVector4(11.0f, 2.0f, 3.0f, 1.0f));
  TVector4 vDirection;
  oCamera.GetDirection(vDirection);
  EXPECT_NEAR(vDirection.x, 1.0f, 1e-5f);
  EXPECT_EQ(vDirection.w, 0.0f);

  // Equal position and target look along +Z from the new position.
  oCamera.LookAt(TVector4(5.0f, 0.0f, 0.0f, 1.0f), TVector4(5.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(oCamera.GetPosition().x, 5.0f);
  EXPECT_NEAR(oCamera.GetOrientation().z, 1.0f, 1e-6f);
}

TEST(ACameraTest, TheRotatedDirectionAndTheFlatHeading)
{
  TVector4 vOut;
  ACamera::CreateCameraDirection_RotateY(vOut, TMath::HALF_PI);
  EXPECT_NEAR(vOut.x, -1.0f, 1e-6f);
  EXPECT_NEAR(vOut.y, 0.0f, 1e-6f);
  EXPECT_NEAR(vOut.z, 0.0f, 1e-6f);
  EXPECT_EQ(vOut.w, 1.0f);

  ACamera oCamera;
  // 45 degrees downward (down is +Y) towards -X.
  TVector4 vDown(-1.0f, 1.0f, 0.0f, 1.0f);
  vDown.Normalise();
  oCamera.LookAtDirection(vDown);
  oCamera.GetFlatDirection(vOut);
  EXPECT_NEAR(vOut.x, -1.0f, 1e-5f);
  EXPECT_NEAR(vOut.y, 0.0f, 1e-6f);
  // Dropping y from (-0.707, 0.707, 0) leaves a length of 0.707, so the heading must be scaled
  // back to 1.
  EXPECT_NEAR(vOut.Magnitude(), 1.0f, 1e-5f);

  // Straight along the world's up: no heading, +Z.
  TMatrix44& rMatrix = oCamera.GetMatrix();
  // Writing the row through the reference changes the camera itself and makes x and z exactly 0,
  // which leaves the flattened vector no length to normalise.
  rMatrix.AsBasisVector4(2) = TVector4(0.0f, -1.0f, 0.0f, 0.0f);
  oCamera.GetFlatDirection(vOut);
  EXPECT_EQ(vOut.z, 1.0f);
}

TEST(ACameraTest, PointsInViewLieInTheConeNoDeeperThanTheDistance)
{
  ACamera oCamera;
  // Depth counts from the camera, not from the world origin: looking along +Z it is z - 2, so z =
  // 12 is depth 10. The last case lies 6 ahead and 1.41 off the axis, about 13 degrees.
  oCamera.SetPosition(TVector4(0.0f, 0.0f, 2.0f, 1.0f));
  const struct
  {
    TVector4 vPoint;
    bool bInView;
  } aCases[] = {
      {{0.0f, 0.0f, 12.0f, 1.0f}, true},   // exactly the maximum depth
      {{0.0f, 0.0f, 12.5f, 1.0f}, false},  // deeper
      {{1.0f, 0.0f, 2.0f, 1.0f}, false},   // depth 0
      {{0.0f, 0.0f, 1.0f, 1.0f}, false},   // behind
      {{5.0f, 0.0f, 3.0f, 1.0f}, false},   // 5 to the side, 1 ahead
      {{1.0f, 1.0f, 8.0f, 1.0f}, true},
  };
  for (const auto& rCase : aCases)
    EXPECT_EQ(oCamera.IsPointInView(rCase.vPoint, 10.0f), rCase.bInView) << rCase.vPoint.x << " " << rCase.vPoint.z;
}

}  // namespace cameratest
