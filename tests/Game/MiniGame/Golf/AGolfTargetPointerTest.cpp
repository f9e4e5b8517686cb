// The golf target pointer's placement: a disabled pointer shows nothing, a
// target on screen hides the edge marker, one off screen puts it on the
// border turned towards the target with the icon kept upright; one behind
// the camera lands on the border opposite its raw projection.
#include <gtest/gtest.h>

#include "Cameras/ACamera.h"
#include "Game/GameTestSupport.h"
#include "Game/Render/RendererTestSupport.h"
#include "MiniGame/Golf/AGolfGame.h"
#include "MiniGame/Golf/AGolfTargetPointer.h"
#include "Render/ARenderer.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

TEST(AGolfTargetPointerTest, DisabledPointerReturnsFalse)
{
  AGolfTargetPointer oPointer;
  EXPECT_FALSE(oPointer.Update(TVector4(1000.0f, 0.0f, 1000.0f, 1.0f), 0.1f));
  EXPECT_FALSE(oPointer.GetMarker().IsVisible());
}

TEST(AGolfTargetPointerTest, OffScreenTargetShowsTheMarkerOnTheBorder)
{
  AGolfTargetPointer oPointer;
  oPointer.SetEnabled(TTRUE);
  oPointer.GetMarker().SetDimensions(24.0f, 24.0f);
  EXPECT_FALSE(oPointer.Place(TVector2(400.0f, 300.0f), 800.0f, 600.0f, 0.1f)) << "the centre";
  EXPECT_FALSE(oPointer.GetMarker().IsVisible());
  // Straight right of the centre, far off: the right border, turned by pi/2.
  EXPECT_TRUE(oPointer.Place(TVector2(2000.0f, 300.0f), 800.0f, 600.0f, 0.1f));
  EXPECT_TRUE(oPointer.GetMarker().IsVisible());
  EXPECT_FLOAT_EQ(oPointer.GetMarkerTurn(), AGolfRules::PI * 0.5f);
  EXPECT_FLOAT_EQ(oPointer.GetMarker().GetTransform().GetTranslation().x, 388.0f);
  EXPECT_FLOAT_EQ(oPointer.GetMarker().GetTransform().GetTranslation().y, 0.0f);
  // Left: -pi/2.
  EXPECT_TRUE(oPointer.Place(TVector2(-2000.0f, 300.0f), 800.0f, 600.0f, 0.1f));
  EXPECT_FLOAT_EQ(oPointer.GetMarkerTurn(), -AGolfRules::PI * 0.5f);
  EXPECT_FLOAT_EQ(oPointer.GetMarker().GetTransform().GetTranslation().x, -388.0f);
  oPointer.SetEnabled(TFALSE);
  EXPECT_FALSE(oPointer.GetMarker().IsVisible());
}

TEST(AGolfTargetPointerTest, TargetBehindTheCameraLandsOnTheOppositeBorder)
{
  testsupport::TTempFolder oFolder;
  const gametest::ChildResult oResult = gametest::RunInChild([]() {
    rendertest::ProjectionScene oScene;
    oScene.m_pCamera->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    oScene.m_pCamera->LookAtDirection(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
    AGolfTargetPointer oPointer;
    oPointer.SetEnabled(TTRUE);
    oPointer.GetMarker().SetDimensions(24.0f, 24.0f);
    // Ahead and to the right, then behind and to the right: the raw
    // projection of the second falls far left.
    for (const float fZ : {5.0f, -5.0f})
    {
      const TVector4 vTarget(100.0f, 0.0f, fZ, 1.0f);
      TVector2 vRaw;
      CHILD_CHECK(oScene.m_pRenderer->ProjectToGUI(oScene.m_pCamera, vTarget, vRaw) == (fZ > 0.0f));
      CHILD_CHECK(oPointer.Update(vTarget, 0.1f, oScene.m_pCamera));
      CHILD_CHECK(oPointer.GetMarker().IsVisible());
      CHILD_CHECK(oPointer.GetMarker().GetTransform().GetTranslation().x > 100.0f);
      CHILD_CHECK(oPointer.GetMarkerTurn() > 0.0f);
    }
    return gametest::g_iChildFailures;
  });
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
}
