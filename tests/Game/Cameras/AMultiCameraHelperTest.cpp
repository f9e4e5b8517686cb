// The framing camera over the renderer's main view (800 x 600, field of
// view pi / 3) with no terrain: the ground is the plane y = 0. Each case
// runs in a child process with the engine.
#include "Cameras/AMultiCameraHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Game/GameTestSupport.h"
#include "Game/Render/RendererTestSupport.h"
#include "support/TAssertCounter.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

// The scene's camera looking down at 45 degrees (up is -y), with the
// framing helper current.
struct FramingScene : rendertest::ProjectionScene
{
  FramingScene()
  {
    m_pCamera->SetPosition(TVector4(0.0f, -30.0f, 0.0f, 1.0f));
    TVector4 vDown(0.0f, 1.0f, 1.0f, 0.0f);
    vDown.Normalise();
    m_pCamera->LookAtDirection(vDown);
    m_pFraming = static_cast<AMultiCameraHelper*>(m_pCameras->GetCameraHelper(ACameraManager::CAMERAHELPER_MULTI));
    m_pCameras->SetCameraHelper(m_pFraming);
  }
  void Settle(int a_iFrames = 400)
  {
    for (int i = 0; i < a_iFrames; i++) m_pFraming->Update(1.0f / 30.0f);
  }
  TVector2 Screen(const TVector4& a_rPoint) const
  {
    TVector2 vOut;
    m_pRenderer->ProjectToScreen(m_pCamera, a_rPoint, vOut);
    return vOut;
  }

  AMultiCameraHelper* m_pFraming = nullptr;
};

class AMultiCameraHelperTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

TEST_F(AMultiCameraHelperTest, OnePointEndsCentredAtTheSmallestDistance)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    FramingScene oScene;
    testsupport::TAssertCounter oCounter;
    const TVector4 vPoint(3.0f, 0.0f, 40.0f, 1.0f);
    CHILD_CHECK(oScene.m_pFraming->AddPoint(vPoint, TFALSE));
    oScene.Settle();
    const TVector2 vScreen = oScene.Screen(vPoint);
    CHILD_CHECK(std::fabs(vScreen.x - 400.0f) < 0.5f && std::fabs(vScreen.y - 300.0f) < 0.5f);
    // The bisection stops within 0.1 of the lower bound 0.
    CHILD_CHECK(oScene.m_pFraming->GetCurrentDistance() > 0.0f && oScene.m_pFraming->GetCurrentDistance() <= 0.1f);
    // The view keeps its direction.
    TVector4 vDirection;
    oScene.m_pCamera->GetDirection(vDirection);
    CHILD_CHECK(std::fabs(vDirection.y - 0.70710677f) < 1e-4f && std::fabs(vDirection.z - 0.70710677f) < 1e-4f);
    CHILD_CHECK(oCounter.Count() == 0);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(AMultiCameraHelperTest, TwoPointsFitTheMiddleThreeQuartersAtTheShortestDistance)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    FramingScene oScene;
    const TVector4 vLeft(-10.0f, 0.0f, 40.0f, 1.0f), vRight(10.0f, 0.0f, 40.0f, 1.0f);
    oScene.m_pFraming->AddPoint(vLeft, TFALSE);
    oScene.m_pFraming->AddPoint(vRight, TFALSE);
    oScene.Settle();
    CHILD_CHECK(oScene.m_pFraming->AllOnScreen(TFALSE));
    const TVector2 vA = oScene.Screen(vLeft), vB = oScene.Screen(vRight);
    CHILD_CHECK(std::fabs((vA.x + vB.x) * 0.5f - 400.0f) < 0.5f);
    // 0.2 closer, they no longer fit.
    const TVector4 vEye = oScene.m_pCamera->GetPosition();
    oScene.m_pCamera->SetPosition(vEye + oScene.m_pFraming->GetViewDirection() * 0.2f);
    CHILD_CHECK(!oScene.m_pFraming->AllOnScreen(TFALSE));
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(AMultiCameraHelperTest, OptionalPointsThatCannotFitDropAndTheSearchStartsHalfway)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    FramingScene oScene;
    const TVector4 vNear(0.0f, 0.0f, 40.0f, 1.0f), vFar(5000.0f, 0.0f, 40.0f, 1.0f);
    oScene.m_pFraming->AddPoint(vNear, TFALSE);
    oScene.m_pFraming->AddPoint(vFar, TTRUE);
    oScene.Settle();
    // Only the required point is framed, from about 500 away.
    const TVector2 vScreen = oScene.Screen(vNear);
    CHILD_CHECK(std::fabs(vScreen.x - 400.0f) < 0.5f && std::fabs(vScreen.y - 300.0f) < 0.5f);
    const float fDistance = oScene.m_pFraming->GetCurrentDistance();
    CHILD_CHECK(fDistance >= 500.0f && fDistance <= 500.1f);
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

TEST_F(AMultiCameraHelperTest, PointsAreKeptInOrderAndANinthIsRefused)
{
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    FramingScene oScene;
    testsupport::TAssertCounter oCounter;
    AMultiCameraHelper* pFraming = oScene.m_pFraming;
    // Without points nothing moves.
    const TVector4 vEye = oScene.m_pCamera->GetPosition();
    CHILD_CHECK(!pFraming->Update(0.1f));
    CHILD_CHECK(oScene.m_pCamera->GetPosition().y == vEye.y);

    for (int i = 0; i < 8; i++) CHILD_CHECK(pFraming->AddPoint(TVector4(float(i), 0.0f, 40.0f, 1.0f), TFALSE));
    CHILD_CHECK(!pFraming->AddPoint(TVector4(9.0f, 0.0f, 40.0f, 1.0f), TFALSE));
    CHILD_CHECK(oCounter.Count() == 1 && pFraming->GetPointCount() == 8);
    // Only an exact match goes; the later points shift down.
    pFraming->RemovePoint(TVector4(2.0f, 0.0f, 40.0f, 0.0f));
    CHILD_CHECK(pFraming->GetPointCount() == 8);
    pFraming->RemovePoint(TVector4(2.0f, 0.0f, 40.0f, 1.0f));
    CHILD_CHECK(pFraming->GetPointCount() == 7 && pFraming->GetPoint(2).m_vPosition.x == 3.0f);
    pFraming->OnDetach();
    CHILD_CHECK(pFraming->GetPointCount() == 0);

    // A level view: the centre's ray never meets the ground, the camera
    // aims at the ray's origin and stays finite.
    oScene.m_pCamera->LookAtDirection(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
    pFraming->OnAttach();
    pFraming->AddPoint(TVector4(0.0f, -30.0f, 40.0f, 1.0f), TFALSE);
    CHILD_CHECK(pFraming->Update(1.0f / 30.0f));
    const TVector4 vAfter = oScene.m_pCamera->GetPosition();
    CHILD_CHECK(std::isfinite(vAfter.x) && std::isfinite(vAfter.y) && std::isfinite(vAfter.z));
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}

}  // namespace
