// The speedometer: the truncated number and its unit word.
#include "GameGUISupport.h"

#include "GUI/AGUI2Speedometer.h"

using namespace guigame;

TEST_F(GameGUITest, SpeedometerShowsTheWholeSpeedAndItsUnit)
{
  AGUI2Speedometer oSpeed;
  oSpeed.Create(m_pGUI->GetRootElement());
  EXPECT_EQ(std::u16string(oSpeed.GetUnitBox().GetText()), u"mph");
  EXPECT_EQ(oSpeed.GetUnitBox().GetParent(), &oSpeed.GetSpeedBox());
  struct Case
  {
    // Speeds are cut towards zero, not rounded: 57.9 shows 57, -12.7 shows -12, and -0.5 shows 0
    // without a minus sign. Six digits are shown in full.
    float fSpeed;
    const char16_t* wszShown;
  } aCases[] = {{57.9f, u"57"}, {-0.5f, u"0"}, {-12.7f, u"-12"}, {123456.0f, u"123456"}};
  oSpeed.SetVisible(TTRUE);
  for (const Case& rCase : aCases)
  {
    oSpeed.SetSpeed(rCase.fSpeed);
    // The text is read only after an update has followed the new speed.
    oSpeed.Update(0.1f);
    EXPECT_EQ(std::u16string(oSpeed.GetSpeedText()), rCase.wszShown) << rCase.fSpeed;
  }
  EXPECT_GT(oSpeed.GetSpeedBox().GetWidth(), 0.0f) << "fitted to the number";
  oSpeed.SetVisible(TFALSE);
  EXPECT_FALSE(oSpeed.GetSpeedBox().IsVisible());
}
