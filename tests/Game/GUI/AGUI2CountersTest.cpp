// The kid counter's rolling icons and modes, the day's name and its fade,
// and the direction arrow's turn toward a target.
#include "Game/GUI/GameGUISupport.h"

#include "GUI/AGUI2DayOfWeek.h"
#include "GUI/AGUI2DirectionArrow.h"
#include "GUI/AGUI2KidCounter.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

namespace {

class AGUI2CountersTest : public guigame::GameGUITest
{
protected:
  static std::u16string String(TINT32 a_iString) { return std::u16string(T2Locale::GetSingleton()->GetString(a_iString)); }

  // The lit icons among the entries: those whose lit target is 1.
  std::vector<int> Lit() const
  {
    std::vector<int> aLit;
    for (int i = 0; i < AGUI2KidCounter::NUM_ENTRIES; i++)
      if (m_oCounter.GetEntry(i).m_fOnTarget == 1.0f) aLit.push_back(i);
    return aLit;
  }

  AGUI2KidCounter m_oCounter;
};

}  // namespace

TEST_F(AGUI2CountersTest, TheKidCounterLightsOneIconEveryTwentiethOfASecond)
{
  m_oCounter.Create(m_pGUI->GetRootElement());
  m_oCounter.Init(0, 7);
  for (int i = 0; i < AGUI2KidCounter::NUM_ENTRIES; i++) EXPECT_EQ(m_oCounter.IsEntryInUse(i), i >= 13) << i;
  EXPECT_TRUE(Lit().empty());
  m_oCounter.SetTarget(7);
  m_oCounter.Update(0.05f);
  EXPECT_EQ(Lit(), (std::vector<int>{13}));
  m_oCounter.Update(0.03f);
  EXPECT_EQ(m_oCounter.GetShown(), 1);
  m_oCounter.Update(0.03f);
  EXPECT_EQ(Lit(), (std::vector<int>{13, 14}));
  for (int i = 0; i < 10; i++) m_oCounter.Update(0.05f);
  EXPECT_EQ(m_oCounter.GetShown(), 7);
  EXPECT_EQ(Lit().size(), 7u);
  // Settled: each used icon at 32, the counter 4.5 icons wide by one row.
  m_oCounter.Update(1.0f);
  EXPECT_FLOAT_EQ(m_oCounter.GetEntry(19).m_oOn.GetWidth(), 32.0f);
  EXPECT_FLOAT_EQ(m_oCounter.GetWidth(), 4.5f * 32.0f + 8.0f);
  EXPECT_FLOAT_EQ(m_oCounter.GetHeight(), 32.0f + 8.0f);

  // A lower capacity lowers the target; a target above it lights at most it.
  m_oCounter.SetCapacity(3);
  EXPECT_EQ(m_oCounter.GetTarget(), 3);
  m_oCounter.SetTarget(9);
  m_oCounter.Update(1.0f);
  EXPECT_EQ(m_oCounter.GetShown(), 3);
  EXPECT_EQ(Lit(), (std::vector<int>{17, 18, 19}));
}

TEST_F(AGUI2CountersTest, TheKidCounterSeekerModeAndItsCapacityLimits)
{
  m_oCounter.Create(m_pGUI->GetRootElement());
  m_oCounter.Init(3, 12);
  EXPECT_EQ(m_oCounter.GetCapacity(), 1);
  EXPECT_EQ(Lit(), (std::vector<int>{13}));
  EXPECT_FLOAT_EQ(m_oCounter.GetWidth(), 250.0f);
  EXPECT_FLOAT_EQ(m_oCounter.GetHeight(), 98.0f);
  EXPECT_FALSE(m_oCounter.GetEntry(13).m_oOff.IsVisible());
  EXPECT_TRUE(m_oCounter.GetEntry(13).m_oOn.IsVisible());

  // Capacities are clamped to the twenty icons.
  for (const std::pair<int, int>& rCase : {std::pair<int, int>{0, 1}, {-4, 1}, {25, 20}, {20, 20}})
  {
    m_oCounter.Init(0, rCase.first);
    EXPECT_EQ(m_oCounter.GetCapacity(), rCase.second) << rCase.first;
  }
  // Over ten the grid starts at the top: entries 0 to 11.
  m_oCounter.Init(1, 12);
  EXPECT_TRUE(m_oCounter.IsEntryInUse(0));
  EXPECT_FALSE(m_oCounter.IsEntryInUse(12));
  EXPECT_FLOAT_EQ(m_oCounter.GetIconSize(), 50.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AGUI2CountersTest, TheDayOfTheWeekFadesFromFourSecondsAndHidesAtSix)
{
  AGUI2DayOfWeek oDay;
  oDay.Create();
  oDay.Show(6);
  EXPECT_EQ(std::u16string(oDay.GetText().GetText()), String(1168));
  EXPECT_TRUE(oDay.GetText().IsVisible());
  // Steps of 1/8 s add up exactly: 4 s fully shown, then the fade.
  for (int i = 0; i < 33; i++) oDay.Tick(0.125f);
  EXPECT_FLOAT_EQ(oDay.GetText().GetAlpha(), 1.0f);
  oDay.Tick(0.125f);
  EXPECT_LT(oDay.GetText().GetAlpha(), 1.0f);
  for (int i = 34; i < 48; i++) oDay.Tick(0.125f);
  EXPECT_TRUE(oDay.GetText().IsVisible());
  oDay.Tick(0.125f);
  EXPECT_FALSE(oDay.GetText().IsVisible());
  oDay.Show(0);
  EXPECT_EQ(std::u16string(oDay.GetText().GetText()), String(1169));
}

TEST_F(AGUI2CountersTest, TheDirectionArrowTurnsFromTheCamerasViewTowardTheTarget)
{
  struct Case
  {
    TVector4 vTo, vCamera, vExpected;
  };
  const Case aCases[] = {
      {TVector4(0, 5, 10, 1), TVector4(0, -1, 1, 0), TVector4(0, 0, 1, 0)},
      {TVector4(10, 0, 0, 1), TVector4(0, 0, 1, 0), TVector4(1, 0, 0, 0)},
      {TVector4(-10, 0, 0, 1), TVector4(0, 0, 1, 0), TVector4(-1, 0, 0, 0)},
      {TVector4(0, 0, -10, 1), TVector4(1, 0, 0, 0), TVector4(1, 0, 0, 0)},
      // On the spot: straight ahead.
      {TVector4(0, 3, 0, 1), TVector4(0, 0, 1, 0), TVector4(0, 0, 1, 0)},
  };
  for (const Case& rCase : aCases)
  {
    TVector4 vOut;
    AGUI2DirectionArrow::DirectionFromPositions(TVector4(0, 0, 0, 1), rCase.vTo, rCase.vCamera, vOut);
    EXPECT_NEAR(vOut.x, rCase.vExpected.x, 1e-5f);
    EXPECT_NEAR(vOut.y, rCase.vExpected.y, 1e-5f);
    EXPECT_NEAR(vOut.z, rCase.vExpected.z, 1e-5f);
  }
  // Without a camera the view looks along +z.
  AGUI2DirectionArrow oArrow;
  oArrow.SetDirectionFromPositions(TVector4(0, 0, 0, 1), TVector4(0, 0, 4, 1));
  EXPECT_EQ(oArrow.GetDirection(), TVector4(0, 0, 1, 0));
}
