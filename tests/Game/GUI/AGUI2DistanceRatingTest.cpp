// The star rating's verdicts and flying stars, and the distance marker's
// text and its place on screen.
#include "Game/GUI/GameGUISupport.h"

#include <string>

#include "GUI/AGUI2DistanceMarker.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/AGUI2StarRating.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

namespace {

// Covers two widgets that share no state; the helpers Settle and At serve the star rating only.
class AGUI2DistanceRatingTest : public guigame::GameGUITest
{
protected:
  void TearDown() override
  {
    // The marker's sections are static and would outlive the test, so they are reset before the
    // base class takes its GUI down.
    AGUI2DistanceMarker::ResetSections();
    GameGUITest::TearDown();
  }
  static std::u16string String(TINT32 a_iString) { return std::u16string(T2Locale::GetSingleton()->GetString(a_iString)); }
  // Updates until no star flies in (at most 5 s).
  void Settle(AGUI2StarRating& a_rRating)
  {
    // Relies on Update returning true only while a star is flying in. Stars on their way out don't
    // count, so this can't be used to wait for them.
    for (int i = 0; i < 100 && a_rRating.Update(0.05f); i++)
    {
    }
  }
  // An exact comparison is enough, because stars at rest stand precisely on their home or exit
  // position.
  static bool At(const TVector2& a_rA, const TVector2& a_rB) { return a_rA.x == a_rB.x && a_rA.y == a_rB.y; }
};

}  // namespace

TEST_F(AGUI2DistanceRatingTest, ARecordBringsFiveStarsOneAfterAnother)
{
  AGUI2StarRating oRating;
  ASSERT_TRUE(oRating.Create(0.5f, 0.2f, 0.1f));
  oRating.SetActive(TTRUE);
  TFLOAT fBest = 48.0f;
  // Beating the best distance returns true, writes the new best back through the reference and
  // gives five stars.
  EXPECT_TRUE(oRating.Rate(50.0f, fBest));
  EXPECT_EQ(fBest, 50.0f);
  EXPECT_EQ(oRating.GetRating(), 5);
  // The verdict's text is set as soon as the distance is rated; only its visibility waits for the
  // stars.
  EXPECT_EQ(std::u16string(oRating.GetLabel().GetText()), String(326));
  // The first star flies alone; the verdict waits for the last.
  EXPECT_TRUE(oRating.Update(0.05f));
  EXPECT_FALSE(At(oRating.GetStarPosition(0), oRating.GetExit()));
  // The stars not yet launched wait at the exit position.
  EXPECT_TRUE(At(oRating.GetStarPosition(1), oRating.GetExit()));
  EXPECT_TRUE(oRating.GetPlank().IsVisible());
  EXPECT_FALSE(oRating.GetLabel().IsVisible());
  Settle(oRating);
  for (int i = 0; i < AGUI2StarRating::NUM_STARS; i++) EXPECT_TRUE(At(oRating.GetStarPosition(i), oRating.GetStarHome(i))) << i;
  EXPECT_TRUE(oRating.GetLabel().IsVisible());
}

// The best distance of 60 is never beaten here, so each rating comes from the distance alone.
TEST_F(AGUI2DistanceRatingTest, FewerStarsFlyOutTogether)
{
  AGUI2StarRating oRating;
  oRating.Create(0.5f, 0.2f, 0.1f);
  oRating.SetActive(TTRUE);
  TFLOAT fBest = 60.0f;
  EXPECT_FALSE(oRating.Rate(41.0f, fBest));
  EXPECT_EQ(oRating.GetRating(), 3);
  EXPECT_EQ(std::u16string(oRating.GetLabel().GetText()), String(702));
  // All three stars have to be home before the lower rating, or the positions checked after it
  // would start from somewhere in between.
  Settle(oRating);
  EXPECT_FALSE(oRating.Rate(31.0f, fBest));
  EXPECT_EQ(oRating.GetRating(), 1);
  EXPECT_EQ(fBest, 60.0f);
  // Going from three stars to one only sends stars away, so nothing is flying in and Update
  // returns false.
  EXPECT_FALSE(oRating.Update(0.05f));
  // Stars 1 and 2 leave together; star 0 stays.
  EXPECT_TRUE(At(oRating.GetStarPosition(0), oRating.GetStarHome(0)));
  // One step of 0.05 s moves both leaving stars by the same 80 units.
  EXPECT_FLOAT_EQ(oRating.GetStarPosition(1).x, oRating.GetStarHome(1).x + 80.0f);
  EXPECT_FLOAT_EQ(oRating.GetStarPosition(2).x, oRating.GetStarHome(2).x + 80.0f);
  // Two seconds in fixed steps, since the return value doesn't tell when a leaving star has
  // arrived.
  for (int i = 0; i < 40; i++) oRating.Update(0.05f);
  EXPECT_TRUE(At(oRating.GetStarPosition(2), oRating.GetExit()));
  // The thresholds are strict.
  for (const std::pair<float, int>& rCase : {std::pair<float, int>{45.0f, 3}, {45.5f, 4}, {35.0f, 1}, {30.0f, 0}})
  {
    // A distance equal to a threshold gets the lower rating: 45 gives 3 while 45.5 gives 4, and 30
    // gives 0 while 31 gave 1 above.
    oRating.Rate(rCase.first, fBest);
    EXPECT_EQ(oRating.GetRating(), rCase.second) << rCase.first;
  }
  // The last case left the rating at 0, which has no verdict to show; the order of the cases
  // matters for this line and the next.
  EXPECT_FALSE(oRating.GetLabel().IsVisible());
  EXPECT_FALSE(oRating.SetRating(0));
}

TEST_F(AGUI2DistanceRatingTest, TheMarkerWritesTheDistanceInTheLanguagesWay)
{
  AGUI2DistanceMarker oMarker;
  ASSERT_TRUE(oMarker.Create(nullptr));
  EXPECT_EQ(oMarker.GetArrangement(), 8);
  EXPECT_FALSE(oMarker.GetFrame().IsVisible());
  oMarker.SetDistance(TVector4(1, 2, 3, 1), 7.5f);
  // SetDistance adds the localised unit after the number; FormatDistance, tested below, writes the
  // number alone.
  EXPECT_EQ(std::u16string(oMarker.GetText()), u"7.50" + String(1181));
  // Languages 4 and 5 write a decimal comma and cut the hundredths.
  struct Case
  {
    TINT32 iLanguage;
    float fDistance;
    const char16_t* wszText;
  };
  // 12.345 shows the difference: cut it is 12,34, rounded it is 12.35. As a float it lies slightly
  // above 12.345, so the rounding goes up.
  for (const Case& rCase : {Case{4, 7.5f, u"7,50"}, Case{5, 12.345f, u"12,34"}, Case{1, 12.345f, u"12.35"}, Case{0, 12.5f, u"12.50"}})
  {
    TWCHAR wszText[AGUI2DistanceMarker::TEXT_SIZE];
    AGUI2DistanceMarker::FormatDistance(wszText, rCase.fDistance, rCase.iLanguage);
    EXPECT_EQ(std::u16string(wszText), rCase.wszText) << rCase.iLanguage;
  }
}

// The arrangement tells on which side of the point the frame hangs, chosen by the room around it.
// A point off the screen is also moved to the edge, and the pointer then changes from the red to
// the yellow section.
TEST_F(AGUI2DistanceRatingTest, TheMarkerHangsWhereThereIsRoomAndPinsToTheEdge)
{
  AGUI2DistanceMarker oMarker;
  oMarker.Create(nullptr);
  oMarker.SetVisible(TTRUE);
  const TFLOAT fW = m_pGUI->GetRootElement()->GetWidth();
  const TFLOAT fH = m_pGUI->GetRootElement()->GetHeight();
  oMarker.PlaceAt(fW * 0.5f, fH * 0.5f);
  EXPECT_EQ(oMarker.GetArrangement(), 8);
  EXPECT_EQ(oMarker.GetPointer().GetMaterial(), AGUI2Sections::Material(AGUI2DistanceMarker::GetRedSection()));
  EXPECT_EQ(oMarker.GetPointerHolder().GetAnchor(), T2GUIATTACHMENT_TOPLEFT);

  oMarker.PlaceAt(fW + 100.0f, fH * 0.5f);
  // The point 100 beyond the right edge is held at the edge itself.
  EXPECT_EQ(oMarker.GetScreenPosition().x, fW);
  EXPECT_EQ(oMarker.GetArrangement(), 7);
  EXPECT_EQ(oMarker.GetPointer().GetMaterial(), AGUI2Sections::Material(AGUI2DistanceMarker::GetYellowSection()));
  // The pivot on its right side makes the frame extend back into the screen.
  EXPECT_EQ(oMarker.GetFrame().GetPivot(), T2GUIATTACHMENT_MIDDLERIGHT);
  // y = 1 is still on the screen, but too close to the edge for the frame to be centred on it, so
  // the arrangement changes from 7 to 0.
  oMarker.PlaceAt(fW + 100.0f, 1.0f);
  EXPECT_EQ(oMarker.GetArrangement(), 0);
  oMarker.PlaceAt(fW + 100.0f, fH);
  EXPECT_EQ(oMarker.GetArrangement(), 6);
  oMarker.PlaceAt(-4.0f, fH * 0.5f);
  EXPECT_EQ(oMarker.GetArrangement(), 3);
  EXPECT_EQ(oMarker.GetScreenPosition().x, 0.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}
