// The chase camera on the player test world: a floor, and walls made as
// terrain meshes.
#include "Cameras/AGTAStyleCameraHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Cameras/ACamera.h"
#include "Game/Player/PlayerTestSupport.h"
#include "Input/TInputDeviceMouse.h"
#include "Math/TMath.h"
#include "Platform/Windows/TInputDXDeviceMouse.h"
#include "Units/Core/AUnitHash.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace playertest {

class AGTAStyleCameraHelperTest : public PlayerTest
{
protected:
  // The player at the origin facing +Z, the chase camera following it.
  void Start(const collisiontest::MeshDesc* a_pWall = nullptr)
  {
    AddMesh(collisiontest::Patch(-50.0f, -50.0f, 50.0f, 50.0f, kFloorY));
    if (a_pWall) AddMesh(*a_pWall);
    m_pPlayer = SpawnPlayer(Point(0.0f, kFloorY, 0.0f));
    ASSERT_NE(m_pPlayer, nullptr);
    m_pChase->SetTargetUnit(m_pPlayer);
    m_pCameras->SetCameraHelper(m_pChase);
    m_pChase->SnapToTarget(TTRUE);
  }
  // The bearing of the eye around the pivot, in degrees.
  float Bearing() const
  {
    const TVector4 v = m_pChase->GetEyePosition() - m_pChase->GetPivot();
    return TMath::ATan2F(v.x, v.z) * 57.295776f;
  }

  AUnit* m_pPlayer = nullptr;
};

TEST_F(AGTAStyleCameraHelperTest, HeldKeysTurnTheCameraAtUpToOneHundredAndTwentyDegreesASecond)
{
  Start();
  // At rest behind the target, 5 away at the default pitch.
  EXPECT_NEAR(Bearing(), 180.0f, 0.01f);
  EXPECT_NEAR(m_pChase->GetCurrentDistance(), 5.0f, 1e-4f);
  for (int i = 0; i < 60; i++)
  {
    EXPECT_TRUE(m_pChase->ProcessCommand(AInputCommand_RotateCameraCW, nullptr));
    m_pCameras->OnUpdate(kFrame);
  }
  EXPECT_NEAR(m_pChase->GetYawSpeed(), 1.0f, 1e-4f);
  EXPECT_EQ(m_pChase->GetCameraInputTime(), kFrame);
  const float fBefore = Bearing();
  m_pChase->ProcessCommand(AInputCommand_RotateCameraCW, nullptr);
  m_pCameras->OnUpdate(kFrame);
  EXPECT_NEAR(std::fabs(Bearing() - fBefore), 120.0f * kFrame, 0.01f);

  // Reversing stops the yaw at once before it builds up the other way.
  m_pChase->ProcessCommand(AInputCommand_RotateCameraCCW, nullptr);
  m_pCameras->OnUpdate(kFrame);
  EXPECT_NEAR(m_pChase->GetYawSpeed(), -10.0f * kFrame, 1e-5f);
  // Released, the speed falls at rate 8.
  m_pCameras->OnUpdate(kFrame);
  EXPECT_NEAR(m_pChase->GetYawSpeed(), -10.0f * kFrame * (1.0f - 8.0f * kFrame), 1e-5f);
}

TEST_F(AGTAStyleCameraHelperTest, AWallBehindPullsTheCameraInAndLiftsItsPitch)
{
  const collisiontest::MeshDesc oWall = WallAt(-0.8f);
  Start(&oWall);
  for (int i = 0; i < 30; i++) m_pCameras->OnUpdate(kFrame);
  EXPECT_LE(m_pChase->GetAllowedDistance(), 1.0f);
  EXPECT_GE(m_pChase->GetAllowedDistance(), 0.01f);
  EXPECT_NEAR(m_pChase->GetCurrentDistance(), m_pChase->GetAllowedDistance(), 0.01f);
  EXPECT_EQ(m_pChase->GetMaxPitch(), 80.0f);
  EXPECT_GT(m_pChase->GetPitch(), 22.0f);
  // The target stood still all along: the eye has the lifted pitch all the
  // same (its rise over the flat is the arc tangent of the pitch in
  // radians), looking down on it.
  const TVector4 vEye = m_pChase->GetEyePosition() - m_pChase->GetPivot();
  EXPECT_NEAR(-vEye.y / std::sqrt(vEye.x * vEye.x + vEye.z * vEye.z), TMath::ATan(m_pChase->GetPitch() * 0.017453292f), 1e-3f);

  // Away from the wall the default pitch is free: the ceiling sinks by 40
  // degrees a second back to 22.
  Steer(m_pPlayer)->SetPosition(Point(0.0f, kFloorY, 20.0f));
  m_pCameras->OnUpdate(kFrame);
  EXPECT_NEAR(m_pChase->GetMaxPitch(), 80.0f - 40.0f * kFrame, 1e-3f);
  for (int i = 0; i < 60; i++)
  {
    Steer(m_pPlayer)->SetPosition(Point(0.0f, kFloorY, 20.0f + 0.1f * float(i)));
    m_pCameras->OnUpdate(kFrame);
  }
  EXPECT_EQ(m_pChase->GetMaxPitch(), 22.0f);
  EXPECT_LE(m_pChase->GetPitch(), 22.0f);
}

TEST_F(AGTAStyleCameraHelperTest, VeryCloseTheTargetFadesAndTheNearPlaneComesIn)
{
  // Squeezed between a wall behind and a ceiling just over the pivot.
  const collisiontest::MeshDesc oWall = WallAt(-0.45f);
  AddMesh(collisiontest::Patch(-20.0f, -20.0f, 20.0f, 20.0f, kFloorY - 2.05f));
  Start(&oWall);
  for (int i = 0; i < 20; i++) m_pCameras->OnUpdate(0.1f);
  EXPECT_LT(m_pChase->GetCurrentDistance(), 0.3f);
  EXPECT_EQ(m_pChase->GetTargetOpacity(), 0.0f);

  const struct
  {
    float fDistance, fNear;
  } aCases[] = {{2.0f, 0.5f}, {0.9f, 0.5f}, {0.89f, 0.89f / 9.0f}, {0.45f, 0.05f}, {0.0f, 0.01f}};
  for (const auto& rCase : aCases) EXPECT_NEAR(AGTAStyleCameraHelper::GetNearPlane(rCase.fDistance), rCase.fNear, 1e-5f) << rCase.fDistance;
}

TEST_F(AGTAStyleCameraHelperTest, TheYawLimitKeepsTheBearingInItsArc)
{
  Start();
  // The camera looks along +Z, outside the arc of headings 0 to 1 radian:
  // the nearer limit replaces it.
  m_pChase->SetYawLimits(TTRUE, 0.0f, 1.0f);
  m_pChase->ForcePitchCheck(TTRUE);
  m_pCameras->OnUpdate(kFrame);
  EXPECT_NEAR(Bearing(), std::atan2(-std::cos(1.0f), -std::sin(1.0f)) * 57.295776f, 0.01f);
  for (AInputCommand eCommand : {AInputCommand_RotateCameraCW, AInputCommand_RotateCameraCCW})
    for (int i = 0; i < 40; i++)
    {
      m_pChase->ProcessCommand(eCommand, nullptr);
      m_pCameras->OnUpdate(kFrame);
      // The heading (from the eye to the pivot) stays within the arc.
      const float fHeading = std::atan2(-std::cos(Bearing() / 57.295776f), -std::sin(Bearing() / 57.295776f));
      EXPECT_GE(fHeading, -0.001f);
      EXPECT_LE(fHeading, 1.001f);
    }
}

TEST_F(AGTAStyleCameraHelperTest, SnappingAimsFromBehindTheTarget)
{
  Start();
  m_pChase->SnapToTarget(TTRUE);
  EXPECT_NEAR(Bearing(), 180.0f, 0.01f);
  EXPECT_NEAR(m_pChase->GetPivot().y, Steer(m_pPlayer)->GetPositionRef().y - m_pChase->GetHeightOffset(), 1e-4f);
  // Kept camera false: the camera itself stays as it was.
  m_pCameras->GetCurrentCamera()->SetPosition(Point(7.0f, 0.0f, 7.0f));
  m_pChase->SnapToTarget(TFALSE);
  EXPECT_EQ(m_pCameras->GetCurrentCamera()->GetPosition().x, 7.0f);
  EXPECT_TRUE(m_pChase->AddTerrainCollisionFlag(33));
  EXPECT_EQ(m_pChase->GetTerrainCollisionFlags(), 0x90002u);
  EXPECT_TRUE(m_pChase->RemoveTerrainCollisionFlag(1));
  EXPECT_FALSE(m_pChase->RemoveTerrainCollisionFlag(1));
}

TEST_F(AGTAStyleCameraHelperTest, TheMouseTurnsTheCameraByItsMotionAndPitchesItAtOnce)
{
  Start();
  TInputDXDeviceMouse oMouse;
  // Sideways motion: 0.15 degrees of bearing a unit at the next update.
  const float fBearing = Bearing();
  const TInputInterface::InputEvent oSideways(&oMouse, TInputDeviceMouse::AXIS_CURSOR, TInputInterface::EVENT_TYPE_MOTION, 10.0f, 0.0f);
  EXPECT_TRUE(m_pChase->ProcessCommand(AInputCommand_RotateCamera, &oSideways));
  EXPECT_EQ(m_pChase->GetCameraInputTime(), 0.0f);
  m_pCameras->OnUpdate(kFrame);
  const float fTurn = std::fabs(Bearing() - fBearing);
  EXPECT_NEAR(std::fmin(fTurn, 360.0f - fTurn), 1.5f, 0.01f);
  // Upward motion: the pitch moves by 0.2 degrees a unit at once.
  const float fPitch = m_pChase->GetPitch();
  const TInputInterface::InputEvent oUp(&oMouse, TInputDeviceMouse::AXIS_CURSOR, TInputInterface::EVENT_TYPE_MOTION, 0.0f, 5.0f);
  EXPECT_TRUE(m_pChase->ProcessCommand(AInputCommand_RotateCamera, &oUp));
  EXPECT_NEAR(m_pChase->GetPitch(), fPitch + 1.0f, 1e-4f);
  // Anything but motion from the mouse is not the camera's.
  const TInputInterface::InputEvent oRepeat(&oMouse, TInputDeviceMouse::AXIS_CURSOR, TInputInterface::EVENT_TYPE_REPEAT, 10.0f, 0.0f);
  EXPECT_FALSE(m_pChase->ProcessCommand(AInputCommand_RotateCamera, &oRepeat));
}

TEST_F(AGTAStyleCameraHelperTest, ACameraPointOnTheTargetKeepsThePitchAndEveryLaterView)
{
  testsupport::TAssertCounter oAsserts;
  Start();
  const float fPitch = m_pChase->GetPitch();
  const TVector4 vTarget = m_pChase->GetPivot();
  m_pChase->SetFromTargetAndCamera(vTarget, vTarget, TTRUE);
  EXPECT_EQ(m_pChase->GetPitch(), fPitch);
  for (int i = 0; i < 30; i++) m_pCameras->OnUpdate(kFrame);
  const TVector4 vEye = m_pCameras->GetCurrentCamera()->GetPosition();
  EXPECT_TRUE(std::isfinite(m_pChase->GetPitch()));
  EXPECT_TRUE(std::isfinite(vEye.x) && std::isfinite(vEye.y) && std::isfinite(vEye.z));
  EXPECT_NEAR(m_pChase->GetCurrentDistance(), 5.0f, 1e-3f) << "back at its distance";
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
  // Straight above the target the pitch is the steepest allowed.
  m_pChase->SetFromTargetAndCamera(vTarget + TVector4(0.0f, -4.0f, 0.0f, 0.0f), vTarget, TTRUE);
  EXPECT_TRUE(std::isfinite(m_pChase->GetPitch()));
}

TEST_F(AGTAStyleCameraHelperTest, CharactersBetweenPivotAndCameraBlockButChicksNever)
{
  Start();
  auto Character = [this](const char* a_szType, float a_fX) {
    AUnitType* pType = m_pUnits->Units().FindUnitType(a_szType);
    if (!pType) pType = m_pUnits->MakeType(unittest::TypeBlock(a_szType, "AStationarySteer", "ACharacterUnit"));
    return pType ? m_pUnits->Spawn(pType, Point(a_fX, kFloorY, 3.0f)) : nullptr;
  };
  AUnit* pChick = Character("generic_chick", 0.2f);
  AUnit* pHen = Character("hen", 1.2f);
  ASSERT_NE(pChick, nullptr);
  ASSERT_NE(pHen, nullptr);
  // The segment runs along z at x = 0, the camera far from both.
  const TVector4 vB = Point(0.0f, 0.0f, 0.0f), vC = Point(0.0f, 0.0f, 6.0f), vCamera = Point(0.0f, 0.0f, -20.0f);
  const AUnitHashResult aChick[] = {{pChick, 0.0f}};
  EXPECT_FALSE(AGTAStyleCameraHelper::IsViewBlockedByUnits(aChick, 1, vB, vC, vCamera, m_pPlayer, 1.5f)) << "a chick right on the line";
  const AUnitHashResult aBoth[] = {{pChick, 0.0f}, {pHen, 0.0f}};
  EXPECT_TRUE(AGTAStyleCameraHelper::IsViewBlockedByUnits(aBoth, 2, vB, vC, vCamera, m_pPlayer, 1.5f));
  EXPECT_FALSE(AGTAStyleCameraHelper::IsViewBlockedByUnits(aBoth, 2, vB, vC, vCamera, m_pPlayer, 1.0f)) << "the hen 1.2 off the line";
  EXPECT_FALSE(AGTAStyleCameraHelper::IsViewBlockedByUnits(aBoth, 2, vB, vC, vCamera, pHen, 1.5f)) << "the target never blocks";
}

}  // namespace playertest

namespace playertest {

TEST_F(AGTAStyleCameraHelperTest, WithoutUserTurnTheMouseAndStickLeaveTheCameraAlone)
{
  Start();
  TInputDXDeviceMouse oMouse;
  const TInputInterface::InputEvent oSideways(&oMouse, TInputDeviceMouse::AXIS_CURSOR, TInputInterface::EVENT_TYPE_MOTION, 10.0f, 5.0f);
  const float fBearing = Bearing();
  const float fPitch = m_pChase->GetPitch();
  m_pChase->SetUserTurn(TFALSE);
  EXPECT_FALSE(m_pChase->IsUserTurnAllowed());
  EXPECT_FALSE(m_pChase->ProcessCommand(AInputCommand_RotateCamera, &oSideways));
  m_pCameras->OnUpdate(kFrame);
  EXPECT_NEAR(Bearing(), fBearing, 0.01f);
  EXPECT_EQ(m_pChase->GetPitch(), fPitch);
  // Allowed again, the same motion turns it.
  m_pChase->SetUserTurn(TTRUE);
  EXPECT_TRUE(m_pChase->ProcessCommand(AInputCommand_RotateCamera, &oSideways));
  m_pCameras->OnUpdate(kFrame);
  EXPECT_GT(std::fabs(Bearing() - fBearing), 1.0f);
}

TEST_F(AGTAStyleCameraHelperTest, ALookAtPointStandsInForTheTargetUntilTheZeroVectorClearsIt)
{
  Start();
  TVector4 vLook;
  EXPECT_FALSE(m_pChase->GetLookAt(vLook));
  const TVector4 vPoint(6.0f, kFloorY, 4.0f, 0.0f);
  m_pChase->SetLookAt(vPoint);
  ASSERT_TRUE(m_pChase->GetLookAt(vLook));
  EXPECT_EQ(vLook.x, 6.0f);
  EXPECT_EQ(vLook.w, 1.0f);
  for (int i = 0; i < 120; i++) m_pCameras->OnUpdate(kFrame);
  // The pivot sits over the point, not over the player at the origin.
  EXPECT_NEAR(m_pChase->GetPivot().x, 6.0f, 1e-3f);
  EXPECT_NEAR(m_pChase->GetPivot().z, 4.0f, 1e-3f);
  EXPECT_NEAR(m_pChase->GetPivot().y, kFloorY - m_pChase->GetHeightOffset(), 1e-3f);

  m_pChase->SetLookAt(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_FALSE(m_pChase->GetLookAt(vLook));
  for (int i = 0; i < 120; i++) m_pCameras->OnUpdate(kFrame);
  const TVector4& rPlayer = Steer(m_pPlayer)->GetPositionRef();
  EXPECT_NEAR(m_pChase->GetPivot().x, rPlayer.x, 1e-3f);
  EXPECT_NEAR(m_pChase->GetPivot().z, rPlayer.z, 1e-3f);
}

}  // namespace playertest
