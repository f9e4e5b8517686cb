// The target arrow's ring: modes, flying to a radius, blending the colour,
// finishing its turn, and the clamped mode and centre.
#include "Game/GUI/GameGUISupport.h"

#include <cmath>

#include "GUI/AGUI2TargetArrow.h"

using namespace Vorlen;

namespace {

class AGUI2TargetArrowTest : public guigame::GameGUITest
{
protected:
  void TearDown() override
  {
    AGUI2TargetArrow::ResetTextures();
    GameGUITest::TearDown();
  }
};

}  // namespace

TEST_F(AGUI2TargetArrowTest, FromModeFourToModeZeroTheRingClosesInAndStopsItsTurn)
{
  AGUI2TargetArrow oArrow;
  oArrow.Create(m_pGUI->GetRootElement());
  EXPECT_EQ(oArrow.GetMode(), 4);
  EXPECT_EQ(oArrow.GetNumArrows(), 4);
  EXPECT_FALSE(oArrow.GetArrow(0).IsVisible());
  oArrow.SetVisible(TTRUE, TTRUE, 30.0f);
  EXPECT_TRUE(oArrow.GetArrow(3).IsVisible());
  EXPECT_FALSE(oArrow.GetArrow(4).IsVisible());
  EXPECT_TRUE(oArrow.IsSettled());
  oArrow.Update(0.1f);

  oArrow.SetMode(0);
  EXPECT_FLOAT_EQ(oArrow.GetSpinSpeed(), -4.0f * 3.1415927f);
  EXPECT_FALSE(oArrow.IsSettled());
  oArrow.Update(0.035f);
  EXPECT_NEAR(oArrow.GetSpread(), 26.5f, 1e-4f);
  EXPECT_FALSE(oArrow.IsSettled());
  oArrow.Update(0.035f);
  EXPECT_TRUE(oArrow.IsSettled());
  EXPECT_FLOAT_EQ(oArrow.GetSpread(), 23.0f);
  // At rest the ring finishes its quarter turn, then stops.
  for (int i = 0; i < 20 && oArrow.GetSpin() != 0.0f; i++) oArrow.Update(0.01f);
  EXPECT_EQ(oArrow.GetSpin(), 0.0f);
  oArrow.Update(0.2f);
  EXPECT_EQ(oArrow.GetSpin(), 0.0f);
  // The colour has blended to (255, 50, 0, 190) after 2/3 s.
  for (int i = 0; i < 10; i++) oArrow.Update(0.05f);
  EXPECT_EQ(oArrow.GetColour(), 0xBEFF3200u);
  EXPECT_EQ(oArrow.GetArrow(2).GetColour(), 0xBEFF3200u);
  // The same mode again restarts nothing.
  oArrow.SetMode(0);
  EXPECT_EQ(oArrow.GetColour(), 0xBEFF3200u);
}

TEST_F(AGUI2TargetArrowTest, ThePiecesStandOnTheRingAroundTheCentre)
{
  AGUI2TargetArrow oArrow;
  oArrow.Create(m_pGUI->GetRootElement());
  oArrow.SetCentre(-5.0f, 10.0f);
  TVector2 vCentre;
  oArrow.GetCentre(vCentre);
  EXPECT_EQ(vCentre.x, 0.0f);
  EXPECT_EQ(vCentre.y, 10.0f);
  // Nor past the GUI's right or bottom edge.
  const TFLOAT fWidth = m_pGUI->GetRootElement()->GetWidth(), fHeight = m_pGUI->GetRootElement()->GetHeight();
  ASSERT_GT(fWidth, 0.0f);
  oArrow.SetCentre(fWidth + 60.0f, fHeight + 5.0f);
  oArrow.GetCentre(vCentre);
  EXPECT_EQ(vCentre.x, fWidth);
  EXPECT_EQ(vCentre.y, fHeight);
  oArrow.SetCentre(TVector2(100.0f, 80.0f));
  oArrow.SetVisible(TTRUE, TTRUE, 30.0f);
  oArrow.Layout();
  // Piece 0 straight above, piece 1 a quarter turn counterclockwise.
  EXPECT_NEAR(oArrow.GetPosition(0).x, 100.0f, 1e-4f);
  EXPECT_NEAR(oArrow.GetPosition(0).y, 50.0f, 1e-4f);
  EXPECT_NEAR(oArrow.GetPosition(1).x, 70.0f, 1e-4f);
  EXPECT_NEAR(oArrow.GetPosition(1).y, 80.0f, 1e-4f);
  // Size 19.2 x the scale at distance 0.
  EXPECT_NEAR(oArrow.GetArrow(0).GetWidth(), 19.2f, 1e-4f);
  // Disabled, the radius is 0 and nothing moves.
  oArrow.SetVisible(TFALSE, TFALSE, 0.0f);
  EXPECT_EQ(oArrow.GetSpread(), 0.0f);
  oArrow.Update(1.0f);
  EXPECT_EQ(oArrow.GetSpread(), 0.0f);
}

TEST_F(AGUI2TargetArrowTest, ModesOutsideTheTableAreClipped)
{
  AGUI2TargetArrow oArrow;
  oArrow.Create(m_pGUI->GetRootElement());
  oArrow.SetMode(12);
  EXPECT_EQ(oArrow.GetMode(), 9);
  EXPECT_FLOAT_EQ(oArrow.GetSpreadTarget(), 20.0f);
  // Mode 9's radius stands still.
  oArrow.SetVisible(TTRUE, TTRUE, 5.0f);
  oArrow.Update(1.0f);
  EXPECT_EQ(oArrow.GetSpread(), 5.0f);
  oArrow.SetMode(-1);
  EXPECT_EQ(oArrow.GetMode(), 0);
  EXPECT_FLOAT_EQ(oArrow.GetSpreadTarget(), 23.0f);
  // SetColour takes the colour at once.
  oArrow.SetColour(150, 10, 20, 30);
  EXPECT_EQ(oArrow.GetColour(), 0x960A141Eu);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
