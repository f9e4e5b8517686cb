// The screen pick ray: computed once per request, through the cursor's place
// on the screen, with the camera current at the update.
#include <gtest/gtest.h>

#include "Services/ACameraService.h"
#include "Units/Player/ATarget.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Cameras that answer a ray from the screen point and count the rays asked.
class TargetCameras : public ACameraService
{
public:
  // ATarget is handed no camera, so the fake must reach it through the service slot. Building one
  // installs it and destroying it leaves the slot null, so it has to outlive every update that
  // needs a ray.
  TargetCameras() { ACameraService::Set(this); }
  ~TargetCameras() override { ACameraService::Set(nullptr); }

  const TMatrix44* GetCameraMatrix() const override { return nullptr; }
  TVector4 GetCameraFlatDirection() const override { return INITIAL_LOOK_DIRECTION; }
  TBOOL IsPointNearCamera(const TVector4&) const override { return TFALSE; }
  // The origin repeats the screen point it was given, so a test can read back from the ray which
  // cursor place was used. The fixed z and direction carry no meaning beyond being recognisable.
  TBOOL GetScreenRay(const TVector2& a_rScreen, TVector4& a_rOrigin, TVector4& a_rDirection) const override
  {
    m_iNumRays++;
    a_rOrigin.Set(a_rScreen.x, a_rScreen.y, -10.0f, 1.0f);
    a_rDirection.Set(0.0f, 0.0f, 1.0f, 0.0f);
    return TTRUE;
  }
  TBOOL GetCursorScreenPosition(TVector2& a_rScreen) const override
  {
    a_rScreen = m_vCursor;
    return TTRUE;
  }
  TBOOL IsInMainView(const TVector4&, TFLOAT) const override { return TTRUE; }
  TGenericEmitter* GetAnimationUpdateEndEmitter() override { return nullptr; }
  void SetCamerasActive(TBOOL) override {}
  TBOOL HasCameraHelper() const override { return TFALSE; }
  TBOOL IsSplitscreenHelperCurrent(TUINT32) const override { return TFALSE; }
  TFLOAT GetCameraInputTime() const override { return 1000.0f; }
  void FollowRider(AUnit*, TFLOAT) override {}
  void FollowOnFoot(AUnit*, TFLOAT, TBOOL) override {}
  void BlendRiderCameraToChase(TFLOAT) override {}
  TFLOAT GetNearPlane() const override { return 1.0f; }
  TFLOAT GetFarPlane() const override { return 1000.0f; }
  void SetNearPlane(TFLOAT) override {}
  TBOOL ProcessCameraCommand(AInputCommand, const TInputInterface::InputEvent*) override { return TFALSE; }
  void DetachCameraHelpers() override {}
  void FollowWithSplitscreenHelper(TUINT32, AUnit*) override {}
  TBOOL GetChaseHeightOffset(TFLOAT&) const override { return TFALSE; }
  void SetChaseYawLimits(TBOOL, TFLOAT, TFLOAT) override {}
  void AimChase(const TVector4&, const TVector4&, TBOOL) override {}

  TVector2 m_vCursor = TVector2(320.0f, 240.0f);
  // Mutable because the ray is asked for through a const method, which still has to count its
  // calls.
  mutable int m_iNumRays = 0;
};

TEST(Target, ComputesTheRayOncePerRequest)
{
  testsupport::TAssertCounter oAsserts;
  TargetCameras oCameras;
  ATarget oTarget;
  EXPECT_EQ(ATarget::GetSingleton(), &oTarget);
  // With no request pending, an update asks for no ray and leaves the target's starting values as
  // they were: origin w 1, direction x and w 1.
  oTarget.OnUpdate(0.1f);
  EXPECT_EQ(oCameras.m_iNumRays, 0);
  EXPECT_EQ(oTarget.m_iRayReady, 0);
  EXPECT_EQ(oTarget.m_vRayOrigin.x + oTarget.m_vRayOrigin.y + oTarget.m_vRayOrigin.z, 0.0f);
  EXPECT_EQ(oTarget.m_vRayOrigin.w, 1.0f);
  EXPECT_EQ(oTarget.m_vRayDirection.x, 1.0f);
  EXPECT_EQ(oTarget.m_vRayDirection.w, 1.0f);

  // Two requests before one update: one ray.
  oTarget.m_bRayRequested = TTRUE;
  // The request is a flag and not a counter, so setting it again before the update changes
  // nothing.
  oTarget.m_bRayRequested = TTRUE;
  oTarget.OnUpdate(0.1f);
  // The first update cleared the flag, so this one finds no request and the ray count stays at 1.
  oTarget.OnUpdate(0.1f);
  EXPECT_EQ(oCameras.m_iNumRays, 1);
  EXPECT_EQ(oTarget.m_iRayReady, 1);
  EXPECT_FALSE(oTarget.m_bRayRequested);
  // The default cursor (320, 240) comes back as the origin, which shows that the cursor's place
  // was passed to the camera unchanged.
  EXPECT_EQ(oTarget.m_vRayOrigin.x, 320.0f);
  EXPECT_EQ(oTarget.m_vRayOrigin.y, 240.0f);
  EXPECT_EQ(oTarget.m_vRayDirection.z, 1.0f);

  // The next request uses the cursor of its update; ready stays set.
  oCameras.m_vCursor = TVector2(10.0f, 20.0f);
  // Moving the cursor alone would not refresh the ray; it takes a new request, and that raises the
  // count from 1 to 2.
  oTarget.m_bRayRequested = TTRUE;
  oTarget.OnUpdate(0.1f);
  EXPECT_EQ(oCameras.m_iNumRays, 2);
  EXPECT_EQ(oTarget.m_vRayOrigin.x, 10.0f);
  EXPECT_EQ(oTarget.m_iRayReady, 1);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

}  // namespace
