/*
 * Drives a camera manager through its switches between helpers and watches the camera they share.
 * An instant switch attaches and starts a helper at once, while a smooth one blends position, view
 * and field of view over time and then leaves the camera to the new helper. The blend advances
 * through OnUpdate, so the tests count frames to know where the camera should be. Further tests
 * cover pausing, the service interface used by the world, the resetting of targets and the refusal
 * of bad indices.
 */
#include "Cameras/ACameraManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cameras/ACamera.h"
#include "Cameras/ALerpCameraHelper.h"
#include "Math/TMath.h"
#include "Services/AGameMode.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace cameratest {

namespace {

// Records the manager's calls.
class RecordingCameraHelper : public ALerpCameraHelper
{
public:
  // Passes the call on, so the camera is still moved as by a plain lerp helper. The other
  // overrides only record.
  TBOOL Update(TFLOAT a_fDeltaTime) override
  {
    m_oCalls.push_back("Update");
    return ALerpCameraHelper::Update(a_fDeltaTime);
  }
  void OnAttach() override { m_oCalls.push_back("OnAttach"); }
  void OnStart() override { m_oCalls.push_back("OnStart"); }
  void OnDetach() override { m_oCalls.push_back("OnDetach"); }

  std::vector<std::string> m_oCalls;
};

}  // namespace

class ACameraManagerTest : public testing::Test
{
protected:
  // The camera at the origin looking along +Z with a narrow view; the lerp
  // helper wants it at (30, 0, 0) looking along +X.
  void SetUp() override
  {
    m_pCamera = m_oCameras.GetCurrentCamera();
    // The blend tests start from this angle and expect it to move towards ACamera::sm_fCurrentFOV.
    m_pCamera->SetFOV(1.0f);
    m_pLerp = static_cast<ALerpCameraHelper*>(m_oCameras.GetCameraHelper(ACameraManager::CAMERAHELPER_LERP));
    m_pLerp->SetPositions(TVector4(30.0f, 0.0f, 0.0f, 1.0f), TVector4(40.0f, 0.0f, 0.0f, 1.0f));
    m_pLerp->SetTargets(TVector4(30.0f, 0.0f, 0.0f, 1.0f), TVector4(40.0f, 0.0f, 0.0f, 1.0f));
  }

  ACameraManager m_oCameras;
  ACamera* m_pCamera = nullptr;
  ALerpCameraHelper* m_pLerp = nullptr;
};

TEST_F(ACameraManagerTest, EveryHelperIsMadeAndBoundAtConstruction)
{
  EXPECT_EQ(m_oCameras.GetCurrentCamera(), m_oCameras.GetCamera(0));
  EXPECT_EQ(m_oCameras.GetCurrentCameraHelper(), nullptr);
  for (TUINT32 i = 0; i < ACameraManager::CAMERAHELPER_NUM_OF; i++)
  {
    ASSERT_NE(m_oCameras.GetCameraHelper(i), nullptr);
    // The single helpers share camera 0, whereas a split-screen helper is bound to the camera of
    // its own player index.
    EXPECT_EQ(m_oCameras.GetCameraHelper(i)->GetCamera(), m_oCameras.GetCamera(0));
  }
  for (TUINT32 k = 0; k < ACameraManager::SPLITSCREENHELPER_NUM_OF; k++)
    for (TUINT32 c = 0; c < ACameraManager::SPLITSCREEN_MAX_CAMERAS; c++)
      EXPECT_EQ(m_oCameras.GetSplitscreenCameraHelper(k, c)->GetCamera(), m_oCameras.GetCamera(c));
  // Leaving out the camera index means camera 0.
  EXPECT_EQ(m_oCameras.GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE),
            m_oCameras.GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE, 0));
  EXPECT_STREQ(m_oCameras.GetCameraHelper(ACameraManager::CAMERAHELPER_GTASTYLE)->GetClass()->GetName(), "AGTAStyleCameraHelper");
}

TEST_F(ACameraManagerTest, ASmoothTransitionStartsInPlaceAndHandsOverWhenItsTimeIsUp)
{
  m_oCameras.SetSmoothTransition(m_pLerp, 1.0f);
  EXPECT_TRUE(m_oCameras.IsLerping());
  // The first 1/30 s step is at t = 0: the start, field of view included.
  EXPECT_EQ(m_pCamera->GetPosition().x, 0.0f);
  EXPECT_EQ(m_pCamera->GetFOV(), 1.0f);
  EXPECT_NEAR(m_pCamera->GetOrientation().z, 1.0f, 1e-6f);

  m_oCameras.OnUpdate(0.5f);
  const float t = 0.0333333f;
  // A frame blends at the time elapsed before it and adds its own time afterwards. This first 0.5
  // s frame therefore shows t = 0.0333333, where x is 1.
  EXPECT_NEAR(m_pCamera->GetPosition().x, 30.0f * t, 1e-4f);
  EXPECT_NEAR(m_pCamera->GetFOV(), 1.0f + (ACamera::sm_fCurrentFOV - 1.0f) * t, 1e-6f);
  m_oCameras.OnUpdate(0.5f);
  // The second frame was shown at 0.5333 s, and its own 0.5 s brings the elapsed time to 1.0333 s.
  // The end is noticed on the next frame, so the transition still counts as running.
  EXPECT_TRUE(m_oCameras.IsLerping());
  // The elapsed time has reached 1 s: the helper places the camera.
  m_oCameras.OnUpdate(0.5f);
  EXPECT_FALSE(m_oCameras.IsLerping());
  EXPECT_EQ(m_pCamera->GetPosition().x, 30.0f);
  EXPECT_NEAR(m_pCamera->GetOrientation().x, 1.0f, 1e-6f);
}

TEST_F(ACameraManagerTest, APauseFreezesTheTransition)
{
  m_oCameras.SetSmoothTransition(m_pLerp, 1.0f);
  m_oCameras.OnUpdate(0.5f);
  const TVector4 vPaused = m_pCamera->GetPosition();
  AGameMode::SetRootTaskPresent(TTRUE);
  AGameMode::SetPaused(TTRUE);
  // These frames add up to 2.5 s, more than the whole transition, so it would have ended if any of
  // that time had counted.
  for (int i = 0; i < 5; i++) m_oCameras.OnUpdate(0.5f);
  // Taking the root task away is enough to let time run again; SetPaused is not called a second
  // time.
  AGameMode::SetRootTaskPresent(TFALSE);
  EXPECT_EQ(m_pCamera->GetPosition().x, vPaused.x);
  EXPECT_TRUE(m_oCameras.IsLerping());
  // The elapsed time did not run: the next frame is halfway plus a thirtieth.
  m_oCameras.OnUpdate(0.5f);
  EXPECT_NEAR(m_pCamera->GetPosition().x, 30.0f * (0.5f + 0.0333333f), 1e-3f);
}

TEST_F(ACameraManagerTest, ATransitionOfNoDurationHandsOverAtOnce)
{
  m_oCameras.SetSmoothTransition(m_pLerp, 0.0f);
  // The handover happens within SetSmoothTransition, without waiting for an OnUpdate, and the
  // helper has already placed the camera at 30.
  EXPECT_FALSE(m_oCameras.IsLerping());
  EXPECT_EQ(m_pCamera->GetPosition().x, 30.0f);
  EXPECT_EQ(m_oCameras.GetCurrentCameraHelper(), m_pLerp);

  // With the helper already current nothing starts.
  m_pCamera->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  m_oCameras.SetSmoothTransition(m_pLerp, 1.0f);
  // The camera was put back at the origin first. Had the helper been started or updated again, x
  // would not have stayed 0.
  EXPECT_FALSE(m_oCameras.IsLerping());
  EXPECT_EQ(m_pCamera->GetPosition().x, 0.0f);
}

TEST_F(ACameraManagerTest, SwitchesAttachStartAndDetachTheHelpers)
{
  RecordingCameraHelper oFirst, oSecond;
  // Bound as the manager binds its own helpers.
  oSecond.SetCamera(m_pCamera);
  m_oCameras.SetCameraHelper(&oFirst);
  // SetCameraHelper binds the camera itself, as oFirst was not given one.
  EXPECT_EQ(oFirst.GetCamera(), m_pCamera);
  m_oCameras.SetCameraHelper(&oFirst);
  // Setting the current helper again attaches and starts it once more, with no OnDetach in
  // between.
  EXPECT_EQ(oFirst.m_oCalls, (std::vector<std::string>{"OnAttach", "OnStart", "OnAttach", "OnStart"}));
  // Leaves Update as the last call of oFirst, which the next check uses to show that a smooth
  // switch does not detach the old helper.
  m_oCameras.OnUpdate(0.1f);

  // A smooth switch only starts the new helper.
  m_oCameras.SetSmoothTransition(&oSecond, 0.5f);
  EXPECT_EQ(oFirst.m_oCalls.back(), "Update");
  // OnAttach is missing on purpose. The Update comes from the transition's first step, which is
  // made within the call.
  EXPECT_EQ(oSecond.m_oCalls, (std::vector<std::string>{"OnStart", "Update"}));
  EXPECT_EQ(m_oCameras.GetPreviousCameraHelper(), &oFirst);

  // An instant switch drops the transition.
  m_oCameras.SetCameraHelper(&oFirst);
  EXPECT_FALSE(m_oCameras.IsLerping());
  // Though its transition was unfinished, oSecond was already the current helper and is detached
  // like any other.
  EXPECT_EQ(oSecond.m_oCalls.back(), "OnDetach");
  // The manager belongs to the fixture and outlives the two local helpers, so it has to let go of
  // them before the test ends.
  m_oCameras.DetachCameraHelpers();
  EXPECT_EQ(oFirst.m_oCalls.back(), "OnDetach");
  EXPECT_EQ(m_oCameras.GetCurrentCameraHelper(), nullptr);
  // Without a helper a frame moves nothing.
  m_pCamera->SetPosition(TVector4(1.0f, 2.0f, 3.0f, 1.0f));
  m_oCameras.OnUpdate(0.1f);
  EXPECT_EQ(m_pCamera->GetPosition().y, 2.0f);
}

TEST_F(ACameraManagerTest, TheWorldSwitchesToTheSharedHelpersAndAsksWhatIsInViewThroughTheFace)
{
  ACameraService& rFace = m_oCameras;
  rFace.UseCameraHelper(ACameraService::HELPER_CONVERSATION);
  EXPECT_EQ(m_oCameras.GetCurrentCameraHelper(), m_oCameras.GetCameraHelper(ACameraManager::CAMERAHELPER_CONVERSATION));
  rFace.UseCameraHelper(ACameraService::HELPER_FOLLOW);
  EXPECT_EQ(m_oCameras.GetCurrentCameraHelper(), m_oCameras.GetCameraHelper(ACameraManager::CAMERAHELPER_FOLLOW));
  // With no current helper, the camera stays as constructed for the view checks.
  m_oCameras.DetachCameraHelpers();
  // The camera at the origin looks along +Z.
  EXPECT_TRUE(rFace.IsPointInView(TVector4(0.0f, 0.0f, 10.0f, 1.0f), 20.0f));
  EXPECT_FALSE(rFace.IsPointInView(TVector4(0.0f, 0.0f, 30.0f, 1.0f), 20.0f)) << "beyond the distance";
  EXPECT_FALSE(rFace.IsPointInView(TVector4(0.0f, 0.0f, -10.0f, 1.0f), 20.0f)) << "behind";
  // This point is about 10 away, well within 20, so the angle alone rules it out: some 84 degrees
  // off the view axis.
  EXPECT_FALSE(rFace.IsPointInView(TVector4(10.0f, 0.0f, 1.0f, 1.0f), 20.0f)) << "outside the field of view";
}

TEST_F(ACameraManagerTest, ResettingTargetsReachesAllTwentySixHelpers)
{
  TRef<AUnitProxy> oProxy(new AUnitProxy);
  std::vector<ACameraHelper*> apHelpers;
  for (TUINT32 i = 0; i < ACameraManager::CAMERAHELPER_NUM_OF; i++) apHelpers.push_back(m_oCameras.GetCameraHelper(i));
  for (TUINT32 k = 0; k < ACameraManager::SPLITSCREENHELPER_NUM_OF; k++)
    for (TUINT32 c = 0; c < ACameraManager::SPLITSCREEN_MAX_CAMERAS; c++) apHelpers.push_back(m_oCameras.GetSplitscreenCameraHelper(k, c));
  // Guards the list itself: a helper added to or dropped from either set changes this count.
  ASSERT_EQ(apHelpers.size(), 26u);
  for (ACameraHelper* pHelper : apHelpers) pHelper->SetTarget(oProxy);
  EXPECT_TRUE(m_oCameras.Reset());
  // The proxy is still held by oProxy, so an empty target comes from Reset and not from the
  // proxy's end.
  for (ACameraHelper* pHelper : apHelpers) EXPECT_FALSE(pHelper->GetTarget()) << pHelper->GetClass()->GetName();
}

TEST_F(ACameraManagerTest, IndicesOfNoCameraOrHelperAreRefused)
{
  testsupport::TAssertCounter oCounter;
  // Each limit is the first index past the end, and it is refused with null and an assert.
  EXPECT_EQ(m_oCameras.GetCamera(ACameraManager::SPLITSCREEN_MAX_CAMERAS), nullptr);
  EXPECT_EQ(m_oCameras.GetCameraHelper(ACameraManager::CAMERAHELPER_NUM_OF), nullptr);
  EXPECT_EQ(m_oCameras.GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_NUM_OF), nullptr);
  m_oCameras.SetCameraHelper(ACameraManager::CAMERAHELPER_NUM_OF);
  m_oCameras.SetSplitscreenCameraHelper(7);
  // The refused switches leave the manager as it was, with no current helper.
  EXPECT_EQ(m_oCameras.GetCurrentCameraHelper(), nullptr);
  EXPECT_TRUE(oCounter.Saw("a_uiCameraIndex < SPLITSCREEN_MAX_CAMERAS"));
  EXPECT_TRUE(oCounter.Saw("a_eCameraHelper < CAMERAHELPER_NUM_OF"));
}

}  // namespace cameratest
