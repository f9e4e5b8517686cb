// The row of glasses: shattering, regaining a life mid-shatter, and counts
// taken into 0..5.
#include "GameGUISupport.h"

#include "GUI/AGUI2RowLifeHud.h"

using namespace guigame;

namespace {

class AGUI2RowLifeHudTest : public GameGUITest
{
protected:
  // Each test starts from a full row of five glasses, set without animation.
  AGUI2RowLifeHudTest()
  {
    m_oRow.Create(m_pGUI->GetRootElement(), T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT, 5, "Tap_Glass", 1.0f, 10.0f, TFALSE);
    m_oRow.SetLives(5, TFALSE);
  }
  void Run(float a_fSeconds)
  {
    // The margin keeps rounding in the summed steps from adding one more: 0.05 seconds is five
    // updates, not six.
    for (float f = 0.0f; f < a_fSeconds - 1e-4f; f += 0.01f) m_oRow.Update(0.01f);
  }
  AGUI2RowLifeHud m_oRow;
};

}  // namespace

TEST_F(AGUI2RowLifeHudTest, TwoLossesShatterTheirGlassesInFourTenths)
{
  EXPECT_EQ(m_oRow.GetPlank().GetWidth(), 5.0f + 5 * (24.0f * 0.55f + 5.0f) + 10.0f);
  EXPECT_EQ(m_oRow.GetIcon(1).GetTransform().GetTranslation().y, 2.0f - 8.0f) << "every second glass lower";
  // Lives are lost from the high end of the row: going from 5 to 3 breaks slots 4 and 3. The
  // checks then follow one shatter at 0.05, 0.15, 0.35 and 0.41 seconds, the last just past its
  // end at 0.4.
  m_oRow.ChangeLives(-2);
  EXPECT_EQ(m_oRow.GetLives(), 3);
  EXPECT_TRUE(m_oRow.IsBreaking(3) && m_oRow.IsBreaking(4));
  EXPECT_TRUE(m_oRow.GetBreaking(4).IsVisible());
  Run(0.05f);
  EXPECT_TRUE(m_oRow.GetIcon(4).IsVisible()) << "the first crack over the glass";
  Run(0.1f);
  EXPECT_FALSE(m_oRow.GetIcon(4).IsVisible());
  EXPECT_FALSE(m_oRow.GetBroken(4).IsVisible());
  Run(0.2f);
  EXPECT_TRUE(m_oRow.GetBroken(4).IsVisible()) << "the last frame with the broken glass";
  EXPECT_TRUE(m_oRow.IsBreaking(3));
  Run(0.06f);
  EXPECT_FALSE(m_oRow.IsBreaking(3));
  EXPECT_FALSE(m_oRow.GetBreaking(3).IsVisible());
  EXPECT_TRUE(m_oRow.GetBroken(3).IsVisible());
}

TEST_F(AGUI2RowLifeHudTest, ALifeRegainedMidShatterShowsTheFullGlass)
{
  m_oRow.ChangeLives(-1);
  // At 0.15 seconds the full glass is already hidden and the broken one not yet shown, so the
  // regained life has to bring the glass back and end the shatter.
  Run(0.15f);
  m_oRow.ChangeLives(1);
  m_oRow.Update(0.01f);
  EXPECT_FALSE(m_oRow.IsBreaking(4));
  EXPECT_TRUE(m_oRow.GetIcon(4).IsVisible());
  EXPECT_FALSE(m_oRow.GetBreaking(4).IsVisible());
  EXPECT_FALSE(m_oRow.GetBroken(4).IsVisible());
}

TEST_F(AGUI2RowLifeHudTest, CountsAreTakenIntoZeroToFive)
{
  m_oRow.SetLives(9, TFALSE);
  EXPECT_EQ(m_oRow.GetLives(), 5);
  m_oRow.ChangeLives(1);
  EXPECT_EQ(m_oRow.GetLives(), 5) << "no gain at five";
  m_oRow.SetLives(-3, TTRUE);
  EXPECT_EQ(m_oRow.GetLives(), 0);
  EXPECT_FALSE(m_oRow.GetBroken(0).IsVisible()) << "empty slots hidden";
  m_oRow.ChangeLives(-1);
  EXPECT_EQ(m_oRow.GetLives(), 0);
  EXPECT_FALSE(m_oRow.IsBreaking(0)) << "a loss at 0 animates nothing";

  AGUI2RowLifeHud oWide;
  oWide.Create(m_pGUI->GetRootElement(), T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT, 8, "Tap_Glass", 1.0f, 0.0f, TTRUE);
  // The width is 5 + 5 * (13.2 + 5) + 10 = 106, as for the fixture's row, though that one was
  // created with 10.0 where this has 0.0: the closing 10 does not come from that argument.
  EXPECT_EQ(oWide.GetPlank().GetWidth(), 5.0f + 5 * (24.0f * 0.55f + 5.0f) + 10.0f) << "five slots at most";
  oWide.SetLives(0, TFALSE);
  for (int i = 0; i < 9; i++) oWide.ChangeLives(1);
  EXPECT_EQ(oWide.GetLives(), 5);
}
