/*
 * Checks the camera that takes over the view on a pair of mirrored staircases: its path, its
 * changes of state and its hold on the player's input. The first test looks at the bare object.
 * The ride tests spawn a player, put the current camera near the foot of the path and call Update
 * by hand with fixed time steps. Between calls they move the player, and the next Update reacts:
 * it takes control and blends in, follows the path, or blends out once the player has left the
 * stairs.
 */
#include "Cameras/ABarnStairCamera.h"

#include <gtest/gtest.h>

#include "Cameras/ACamera.h"
#include "Game/Player/PlayerTestSupport.h"
#include "Units/Player/ASimplePlayerControlComponent.h"

using namespace Vorlen;

namespace playertest {

TEST(ABarnStairCameraTest, ThePathsAreTheStaircaseAndItsMirror)
{
  ABarnStairCamera oStairs;
  EXPECT_FALSE(oStairs.IsEnabled());
  // The paths are empty until the camera is enabled, so they must not be evaluated before that.
  EXPECT_EQ(oStairs.GetPathLeft().GetNumSegments(), 0);
  oStairs.SetEnabled(TTRUE);
  ASSERT_EQ(oStairs.GetPathLeft().GetNumSegments(), 13);
  const ACameraSplineSegment& rFirst = oStairs.GetPathLeft().GetSegment(0);
  EXPECT_EQ(rFirst.GetStart().x, 4.0f);
  EXPECT_EQ(rFirst.GetStart().y, -8.3f);
  EXPECT_EQ(rFirst.GetStart().z, 30.0f);
  EXPECT_EQ(rFirst.GetStartTangent().x, -1.0f);
  EXPECT_EQ(oStairs.GetPathRight().GetSegment(12).GetEnd().x, 26.0f);
  // Lengths are normalised: the running total after the last of the 13 segments is 1, so a path
  // position lies between 0 and 1.
  EXPECT_EQ(oStairs.GetPathLeft().GetCumulativeLength(12), 1.0f);

  // Between the staircases the player is off them whatever the path says.
  EXPECT_TRUE(ABarnStairCamera::IsOffStairs(Point(20.0f, -5.0f, 35.0f), 0.5f));
  EXPECT_TRUE(ABarnStairCamera::IsOffStairs(Point(20.0f, 2.0f, 35.0f), 0.5f));
  // At x 36 the path position decides: -1 is off the stairs, 0.5 is on them.
  EXPECT_TRUE(ABarnStairCamera::IsOffStairs(Point(36.0f, -5.0f, 35.0f), -1.0f));
  EXPECT_FALSE(ABarnStairCamera::IsOffStairs(Point(36.0f, -5.0f, 35.0f), 0.5f));
}

// Gives the ride tests the player and cameras of PlayerTest. It needs its own name because
// GoogleTest does not allow TEST and TEST_F in one suite.
class ABarnStairCameraRideTest : public PlayerTest
{
};

TEST_F(ABarnStairCameraRideTest, TheCameraRidesThePathAtMostPointOneThreeASecond)
{
  ABarnStairCamera oStairs;
  const TVector4 vStart = Point(36.5f, -8.3f, 36.0f);
  AUnit* pPlayer = SpawnPlayer(vStart);
  ASSERT_NE(pPlayer, nullptr);
  Steer(pPlayer)->SetPosition(vStart);
  ACamera* pCamera = m_pCameras->GetCurrentCamera();
  // With up along -Y, the camera starts 2 units above the player and slightly to the side.
  pCamera->SetPosition(Point(36.0f, -10.3f, 34.0f));

  // Disabled, nothing changes.
  oStairs.Update(0.1f, pPlayer);
  EXPECT_FALSE(oStairs.IsControlling());
  EXPECT_EQ(pCamera->GetPosition().z, 34.0f);

  oStairs.SetEnabled(TTRUE);
  oStairs.Update(0.1f, pPlayer);
  ASSERT_TRUE(oStairs.IsControlling());
  EXPECT_TRUE(oStairs.IsBlendingIn());

  // The player half the path ahead: the step is capped at 0.13 a second.
  TVector4 vAhead;
  // Half the path is far more than one step can cover, so the cap decides the movement: 0.13 * 0.1
  // = 0.013.
  oStairs.GetPathRight().Evaluate(vAhead, oStairs.GetPathPosition() + 0.5f);
  Steer(pPlayer)->SetPosition(vAhead);
  const float fBefore = oStairs.GetPathPosition();
  oStairs.Update(0.1f, pPlayer);
  EXPECT_NEAR(oStairs.GetPathPosition() - fBefore, 0.013f, 1e-5f);
  // The Update that took control started the blend at 0; only this second one adds its 0.1.
  EXPECT_NEAR(oStairs.GetBlendTime(), 0.1f, 1e-6f);

  // Off the stairs (between the staircases): the blend out starts.
  Steer(pPlayer)->SetPosition(Point(20.0f, -5.0f, 35.0f));
  // This Update only switches the state. The blend-out time starts at 0 and first grows in the
  // next call.
  oStairs.Update(0.1f, pPlayer);
  EXPECT_FALSE(oStairs.IsControlling());
  EXPECT_TRUE(oStairs.IsBlendingOut());
  // Nothing blocks the line to the stair camera: a tenth of the way a tenth
  // of a second.
  oStairs.Update(0.1f, pPlayer);
  EXPECT_NEAR(oStairs.GetBlendTime(), 0.1f, 1e-6f);
}

TEST_F(ABarnStairCameraRideTest, ABlockedBlendOutEndsThreeTimesFaster)
{
  // A wall between the player and the stair camera.
  collisiontest::MeshDesc oWall;
  // The corners of a rectangle in the plane x = 28, from y -20 to 5 and z 20 to 50. It cuts the
  // line between the player, later sent to x 20, and the staircase on the far side.
  const TVector3 a(28.0f, 5.0f, 20.0f), b(28.0f, 5.0f, 50.0f), c(28.0f, -20.0f, 50.0f), d(28.0f, -20.0f, 20.0f);
  // Each triangle is added in both windings, so the wall blocks from either side.
  oWall.AddTriangle(a, b, c);
  oWall.AddTriangle(a, c, b);
  oWall.AddTriangle(a, c, d);
  oWall.AddTriangle(a, d, c);
  // One group covers all four faces; it has to come after the triangles, since it takes their
  // count.
  oWall.oGroups.push_back({oWall.NumFaces(), 0});
  AddMesh(oWall);

  ABarnStairCamera oStairs;
  const TVector4 vStart = Point(36.5f, -8.3f, 36.0f);
  AUnit* pPlayer = SpawnPlayer(vStart);
  ASSERT_NE(pPlayer, nullptr);
  Steer(pPlayer)->SetPosition(vStart);
  m_pCameras->GetCurrentCamera()->SetPosition(Point(36.0f, -10.3f, 34.0f));
  oStairs.SetEnabled(TTRUE);
  oStairs.Update(0.1f, pPlayer);
  ASSERT_TRUE(oStairs.IsControlling());
  Steer(pPlayer)->SetPosition(Point(20.0f, -5.0f, 35.0f));
  oStairs.Update(0.1f, pPlayer);
  ASSERT_TRUE(oStairs.IsBlendingOut());
  oStairs.Update(0.1f, pPlayer);
  // One step of 0.1 counts as 3 * 0.1 = 0.3, where the open line in the test above gave 0.1.
  EXPECT_NEAR(oStairs.GetBlendTime(), 0.3f, 1e-6f);
}

TEST_F(ABarnStairCameraRideTest, ThePlayersInputIsOffWhileTheStairCameraHasTheView)
{
  ABarnStairCamera oStairs;
  const TVector4 vStart = Point(36.5f, -8.3f, 36.0f);
  // Spawned with a manual control component, because the input switch under test sits there; the
  // lookup below finds it by ASimplePlayerControlComponent.
  AUnit* pPlayer = SpawnPlayer(vStart, kRun, false, false, "AUnitPlayer", "AManualPlayerControlComponent");
  ASSERT_NE(pPlayer, nullptr);
  ASimplePlayerControlComponent* pControl = pPlayer->GetComponent<ASimplePlayerControlComponent>();
  ASSERT_NE(pControl, nullptr);
  Steer(pPlayer)->SetPosition(vStart);
  m_pCameras->GetCurrentCamera()->SetPosition(Point(36.0f, -10.3f, 34.0f));
  EXPECT_TRUE(pControl->IsInputEnabled());
  oStairs.SetEnabled(TTRUE);
  oStairs.Update(0.1f, pPlayer);
  ASSERT_TRUE(oStairs.IsControlling());
  EXPECT_FALSE(pControl->IsInputEnabled()) << "taken as the camera takes the view";
  // Off the stairs: given back only once the blend out has ended.
  Steer(pPlayer)->SetPosition(Point(20.0f, -5.0f, 35.0f));
  oStairs.Update(0.1f, pPlayer);
  ASSERT_TRUE(oStairs.IsBlendingOut());
  // Half a second leaves the blend out unfinished; the next 0.6 brings it to 1.1, past its end at
  // 1, and only then does the input come back.
  oStairs.Update(0.5f, pPlayer);
  EXPECT_FALSE(pControl->IsInputEnabled());
  oStairs.Update(0.6f, pPlayer);
  EXPECT_FALSE(oStairs.IsBlendingOut());
  EXPECT_TRUE(pControl->IsInputEnabled());
}

}  // namespace playertest
