// The golf target pointer's placement: a disabled pointer shows nothing, a
// target on screen hides the edge marker, one off screen puts it on the
// border turned towards the target with the icon kept upright.
#include <gtest/gtest.h>

#include "MiniGame/Golf/AGolfGame.h"
#include "MiniGame/Golf/AGolfTargetPointer.h"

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
