// The milk bar: bottles from the ammunition, faded while dimmed.
#include "Game/GUI/GameGUISupport.h"

#include "GUI/AGUI2MilkAmmoBar.h"

using namespace Vorlen;

namespace {

class AGUI2MilkAmmoBarTest : public guigame::GameGUITest
{
protected:
  void Settle()
  {
    // The alphas move over several ticks, so they are read only after this one second of steps.
    for (int i = 0; i < 20; i++) m_oBar.Tick(0.05f);
  }
  int Lit()
  {
    int iLit = 0;
    // The threshold counts only bottles at practically full alpha; a faded one at 0.3 adds
    // nothing.
    for (int i = 0; i < AGUI2MilkAmmoBar::NUM_BOTTLES; i++) iLit += m_oBar.GetBottle(i).GetAlpha() > 0.99f ? 1 : 0;
    return iLit;
  }
  AGUI2MilkAmmoBar m_oBar;
};

}  // namespace

TEST_F(AGUI2MilkAmmoBarTest, CountsBottlesOfTheAmmunitionAndDims)
{
  m_oBar.Create(32.5f, 1.625f, 0.3f);
  EXPECT_FLOAT_EQ(m_oBar.GetHeight(), 32.5f + 1.625f);
  struct Case
  {
    float m_fAmmo;
    int m_iMaximum, m_iCount;
  };
  // The count is the ammunition's share of five bottles, rounded down: 3 of 10 is 1.5 and gives 1.
  // Too much ammunition stops at 5, and negative ammunition or a maximum of zero or less gives 0.
  for (const Case& rCase : {Case{3, 10, 1}, Case{7, 5, 5}, Case{2, 5, 2}, Case{-1, 10, 0}, Case{4, 0, 0}, Case{-3, -5, 0}})
  {
    m_oBar.SetAmmo(rCase.m_fAmmo, rCase.m_iMaximum);
    EXPECT_EQ(m_oBar.GetCount(), rCase.m_iCount) << rCase.m_fAmmo << "/" << rCase.m_iMaximum;
  }
  m_oBar.SetAmmo(4.0f, 5);
  Settle();
  EXPECT_EQ(Lit(), 4);
  EXPECT_NEAR(m_oBar.GetBottle(4).GetAlpha(), 0.3f, 0.01f);
  m_oBar.SetDimmed(TTRUE);
  Settle();
  EXPECT_EQ(Lit(), 0);
  EXPECT_NEAR(m_oBar.GetBottle(0).GetAlpha(), 0.3f, 0.01f);
}
