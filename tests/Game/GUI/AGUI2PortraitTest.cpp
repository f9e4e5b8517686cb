// The portrait panel: its layouts and sizes, the name, the stopwatch's
// stages and sector, and the sector's fade.
#include "GameGUISupport.h"

#include "ClockStagesSupport.h"
#include "GUI/AGUI2Portrait.h"
#include "GUI/AGUI2Sections.h"
#include "Fixtures/GUIDemoData.h"

#include <cstring>
#include <set>
#include <string>

using namespace guigame;

namespace {

// The base fixture supplies the GUI and the recording sound; each test calls Create itself,
// because the flags given there decide the layout.
class AGUI2PortraitTest : public GameGUITest
{
protected:
  // Picture and plank sizes of the demo sections.
  static constexpr float kPictureW = 32.0f, kWoodW = 128.0f, kWoodH = 48.0f;
  AGUI2Portrait m_oPortrait;
};

}  // namespace

TEST_F(AGUI2PortraitTest, FlagsChooseTheSideTheDigitsAndTheStopwatch)
{
  // No digit flag is given here, and the panel comes out with three drums.
  m_oPortrait.Create("Place_Holder", AGUI2Portrait::FLAGS_RIGHT | AGUI2Portrait::FLAGS_STOPWATCH | 0x20);
  EXPECT_EQ(m_oPortrait.GetNumDigits(), 3);
  // Half the picture's width counts towards the plank: 32 / 2 + 128 = 144. The panel is 1.2 times
  // that, 172.8, and the plank 1.1 times the panel, 190.08. The plain left portrait below keeps
  // the bare 144.
  EXPECT_FLOAT_EQ(m_oPortrait.GetPlank().GetWidth(), (kPictureW * 0.5f + kWoodW) * 1.2f * 1.1f);
  EXPECT_FLOAT_EQ(m_oPortrait.GetPanel().GetWidth(), (kPictureW * 0.5f + kWoodW) * 1.2f);
  EXPECT_FLOAT_EQ(m_oPortrait.GetWidth(), (kPictureW * 0.5f + kWoodW) * 1.2f);
  EXPECT_EQ(m_oPortrait.GetPicture().GetParent(), &m_oPortrait.GetStopwatch()) << "in the stopwatch";
  // A mirrored picture is told by its texture coordinates: the first u is greater than the second,
  // so the section is read from right to left.
  EXPECT_GT(m_oPortrait.GetPicture().GetUV1().x, m_oPortrait.GetPicture().GetUV1().z) << "mirrored";
  EXPECT_EQ(m_oPortrait.GetTransform().GetScaleX(), 0.75f);

  AGUI2Portrait oLeft;
  oLeft.Create("Place_Holder", AGUI2Portrait::FLAGS_LEFT);
  EXPECT_EQ(oLeft.GetPicture().GetParent(), &oLeft.GetPanel()) << "no stopwatch";
  EXPECT_EQ(oLeft.GetStopwatchHolder().GetParent(), nullptr);
  EXPECT_EQ(oLeft.GetPicture().GetAnchor(), T2GUIATTACHMENT_BOTTOMLEFT);
  EXPECT_EQ(oLeft.GetNameBox().GetTextAlign(), T2GUIFont::TextAlign_Left);
  EXPECT_FLOAT_EQ(oLeft.GetPlank().GetWidth(), kPictureW * 0.5f + kWoodW);

  AGUI2Portrait oTwo;
  // With both digit flags set, two digits win over four.
  oTwo.Create("Place_Holder", AGUI2Portrait::FLAGS_TWO_DIGITS | AGUI2Portrait::FLAGS_FOUR_DIGITS);
  EXPECT_EQ(oTwo.GetNumDigits(), 2);
  EXPECT_EQ(oTwo.GetScoreTicker().GetNumDigits(), 2);
}

TEST_F(AGUI2PortraitTest, TheNameItsColourAndTheScore)
{
  m_oPortrait.Create("Place_Holder", AGUI2Portrait::FLAGS_LEFT);
  m_oPortrait.SetName(u"Pat");
  EXPECT_EQ(std::u16string(m_oPortrait.GetNameBox().GetText()), u"Pat");
  EXPECT_EQ(m_oPortrait.GetNameBox().GetScale(), 0.8f);
  m_oPortrait.SetNameColour(1.0f, 0.5f, 0.0f);
  // Each channel is scaled by 255 and truncated: 0.5 gives 127.5 and so 0x7F, under a full alpha
  // of 0xFF.
  EXPECT_EQ(m_oPortrait.GetNameBox().GetColour(), 0xFFFF7F00u);
  EXPECT_TRUE(m_oPortrait.SetScore(42)->IsEnabled()) << "the drums roll";
  // The value is the new score at once, while the drums are still rolling towards it.
  EXPECT_EQ(m_oPortrait.GetScoreTicker().GetValue(), 42);
  m_oPortrait.SetTime(0.0f);
  EXPECT_EQ(m_oPortrait.GetCue(), -1) << "no stopwatch: no clock";
}

TEST_F(AGUI2PortraitTest, SixtySecondsRunThroughEachStageOnce)
{
  m_oPortrait.Create("Place_Holder", AGUI2Portrait::FLAGS_LEFT | AGUI2Portrait::FLAGS_STOPWATCH);
  m_oPortrait.SetTotalTime(60.0f);
  // The probe hands the shared clock check five ways into this portrait: set the time, tick, and
  // read the sector's colour, the shake interval and the stopwatch's transform. The last lambda
  // spells out its reference return type, since a deduced one would return a copy.
  const ClockProbe oProbe{[&](float t) { m_oPortrait.SetTime(t); }, [&](float dt) { m_oPortrait.Tick(dt); },
                          [&] { return m_oPortrait.GetFirstHalf().GetColour(); }, [&] { return m_oPortrait.GetShakeInterval(); },
                          [&]() -> const T2GUITransform& { return m_oPortrait.GetStopwatch().GetTransform(); }};
  ExpectClockStages(RunClock(oProbe, m_oSound), AGUI2Portrait::SHAKE_ANGLE);
  EXPECT_EQ(m_oPortrait.GetStopwatch().GetTransform().GetScaleX(), 0.75f) << "upright at three quarters";

  // The run above has ended with the fraction at 0. The reset takes back the cue but leaves the
  // fraction, so the 0 checked here comes from the run.
  m_oPortrait.ResetClock(TTRUE);
  EXPECT_EQ(m_oPortrait.GetCue(), -1);
  EXPECT_EQ(m_oPortrait.GetFraction(), 0.0f) << "the fraction stays";
  // From more than a fifth straight to 0: the expired cue, still green.
  m_oPortrait.SetTime(30.0f);
  // The fraction falls from 30 / 60 = 0.5 to 0 in one call, so the stages between are never
  // entered: the expired cue plays, but no colour change has happened. The mask below leaves out
  // the alpha.
  m_oPortrait.SetTime(0.0f);
  EXPECT_EQ(m_oSound.GetLastCue(), 176);
  EXPECT_EQ(m_oPortrait.GetFirstHalf().GetColour() & 0xFFFFFF, 0x00FF00u);
}

TEST_F(AGUI2PortraitTest, TheSectorFadesAndAFadeWithoutDurationJumpsToItsEnd)
{
  m_oPortrait.Create("Place_Holder", AGUI2Portrait::FLAGS_RIGHT | AGUI2Portrait::FLAGS_STOPWATCH);
  // The arguments are start, end and duration. Two quarter-second ticks bring the alpha to about
  // 0.25, half of the way to 0.5, and the four after them bring it to the end value and not past
  // it.
  m_oPortrait.FadeClock(0.0f, 0.5f, 0.5f);
  EXPECT_EQ(m_oPortrait.GetFirstHalf().GetAlpha(), 0.0f);
  m_oPortrait.Tick(0.25f);
  m_oPortrait.Tick(0.25f);
  EXPECT_NEAR(m_oPortrait.GetFirstHalf().GetAlpha(), 0.25f, 0.01f) << "halfway";
  for (int i = 0; i < 4; i++) m_oPortrait.Tick(0.25f);
  EXPECT_NEAR(m_oPortrait.GetSecondHalf().GetAlpha(), 0.5f, 0.01f);

  // A duration of 0 gives no rate to fade by, so the first tick must land on the end value. The
  // second tick checks that the alpha stays there.
  m_oPortrait.FadeClock(0.5f, 0.0f, 0.0f);
  m_oPortrait.Tick(0.1f);
  EXPECT_EQ(m_oPortrait.GetFirstHalf().GetAlpha(), 0.0f);
  m_oPortrait.Tick(0.1f);
  EXPECT_EQ(m_oPortrait.GetFirstHalf().GetAlpha(), 0.0f);

  m_oPortrait.SetClockVisible(TFALSE);
  // Setting the time decides the visibility of the second half anew, so it undoes the hiding for
  // that half, while the first stays hidden. Code that wants the whole sector hidden has to hide
  // it after setting the time.
  m_oPortrait.SetTime(0.8f);
  EXPECT_TRUE(m_oPortrait.GetSecondHalf().IsVisible()) << "shown again past half a turn";
  EXPECT_FALSE(m_oPortrait.GetFirstHalf().IsVisible());
}

TEST_F(AGUI2PortraitTest, APanelDrawsItsPlankDrumsStopwatchAndSector)
{
  m_oPortrait.Create("Place_Holder", AGUI2Portrait::FLAGS_LEFT | AGUI2Portrait::FLAGS_STOPWATCH);
  // The total comes first because the time is measured against it: 7.5 of 10 is three quarters,
  // past the half turn from which both halves of the sector are drawn.
  m_oPortrait.SetTotalTime(10.0f);
  m_oPortrait.SetTime(7.5f);
  m_pGUI->GetRootElement()->AddChildTail(m_oPortrait);
  const auto& rCalls = Draw();
  // Counts the recorded calls of one kind that use the section's material; a match adds 1, since
  // the whole comparison is the right side of the +=. Sections sharing a material would be counted
  // together.
  auto Drawn = [&](const char* a_szSection, Kind a_eKind) {
    int iCount = 0;
    for (const auto& rCall : rCalls) iCount += rCall.eKind == a_eKind && rCall.pMaterial == AGUI2Sections::Material(AGUI2Sections::Find(a_szSection));
    return iCount;
  };
  EXPECT_EQ(Drawn("Score_Wood", Kind::Rectangle), 1);
  EXPECT_EQ(Drawn("Score_Drum", Kind::Rectangle), 3);
  EXPECT_EQ(Drawn("Wheel_Numbers", Kind::Rectangle), 1) << "a single 0";
  EXPECT_EQ(Drawn("stopwatch", Kind::Rectangle), 1);
  EXPECT_EQ(Drawn("clockred", Kind::Rectangle), 1);
  EXPECT_EQ(Drawn("clockyellow", Kind::TriStrip), 2) << "both halves past half a turn";
  m_oPortrait.RemoveElements();
  EXPECT_EQ(m_oPortrait.GetPanel().GetParent(), nullptr);
  // Undoes the AddChildTail above, so the root no longer links to the portrait when the test ends.
  m_oPortrait.RemoveSelf();
}

// The demo's costume portraits: a boy's and a girl's share one picture of
// their own (no other section on it), a face rather than a flat box.
TEST(AGUI2PortraitDemoData, EveryCostumeHasAFaceOfItsOwn)
{
  const std::vector<fixtures::TextureSectionRecord> aSections = fixtures::DemoWidgetSections();
  const std::vector<fixtures::LibraryTexture> aTextures = fixtures::DemoWidgetTextures();
  ASSERT_FALSE(aTextures.empty());
  const std::vector<uint8_t>& rDDS = aTextures[0].oData;
  ASSERT_EQ(aTextures[0].oName, fixtures::kDemoWidgetTextures[0]);
  // Reads one pixel of an uncompressed DDS: 128 bytes of magic and header, then rows of 256 pixels
  // of 4 bytes. Pixel (10, 2) lies at 128 + (2 * 256 + 10) * 4 = 2216. The bytes are copied
  // because the buffer need not be aligned for a 32-bit read.
  auto Pixel = [&](int x, int y) {
    uint32_t uiPixel = 0;
    memcpy(&uiPixel, rDDS.data() + 128 + (size_t(y) * 256 + size_t(x)) * 4, 4);
    return uiPixel;
  };
  std::set<uint32_t> oHideColours;
  for (const char* szCostume : {"American", "Angus", "Beefmaster", "Spaniard", "Longhorn", "Brahman", "Holsien"})
  {
    const std::string oBoy = std::string("Hide_") + szCostume, oGirl = std::string("Hide_Girl_") + szCostume;
    const fixtures::TextureSectionRecord* pBoy = nullptr;
    const fixtures::TextureSectionRecord* pGirl = nullptr;
    for (const fixtures::TextureSectionRecord& rSection : aSections)
    {
      if (rSection.oName == oBoy) pBoy = &rSection;
      if (rSection.oName == oGirl) pGirl = &rSection;
    }
    // Must stop the test here, as both pointers are dereferenced below and stay null when a name
    // is not in the table.
    ASSERT_TRUE(pBoy && pGirl) << szCostume;
    EXPECT_EQ(pBoy->oTexture, fixtures::kDemoWidgetTextures[0]);
    EXPECT_TRUE(pGirl->iLeft == pBoy->iLeft && pGirl->iTop == pBoy->iTop && pGirl->iRight == pBoy->iRight && pGirl->iBottom == pBoy->iBottom)
        << szCostume;
    for (const fixtures::TextureSectionRecord& rSection : aSections)
    {
      if (rSection.oTexture != pBoy->oTexture || rSection.oName == oBoy || rSection.oName == oGirl) continue;
      // Two boxes overlap when each starts before the other ends, on both axes. Right and bottom
      // are exclusive, so a box starting at 64 beside one ending at 64 is no overlap.
      EXPECT_FALSE(rSection.iLeft < pBoy->iRight && pBoy->iLeft < rSection.iRight && rSection.iTop < pBoy->iBottom &&
                   pBoy->iTop < rSection.iBottom)
          << rSection.oName << " lies on " << oBoy;
    }
    std::set<uint32_t> oColours;
    for (int y = pBoy->iTop; y < pBoy->iBottom; y++)
      for (int x = pBoy->iLeft; x < pBoy->iRight; x++) oColours.insert(Pixel(x, y));
    EXPECT_GE(oColours.size(), 5u) << oBoy << ": rim, hide, skin, hair, shirt";
    // Clear over the frame: pool's panels draw a portrait a tenth of its
    // height above the top of the screen.
    for (int y = pBoy->iTop; y < pBoy->iTop + 3; y++) EXPECT_EQ(Pixel(pBoy->iLeft + 1, y) >> 24, 0u) << oBoy << " row " << y;
    EXPECT_EQ(Pixel(pBoy->iLeft + 1, pBoy->iTop + 3) >> 24, 0xFFu) << oBoy << ": its frame";
    // One row below the frame's, in the same column, lies the hide; the set keeps one entry per
    // distinct colour, so two costumes alike would leave fewer than seven.
    oHideColours.insert(Pixel(pBoy->iLeft + 1, pBoy->iTop + 4));
  }
  EXPECT_EQ(oHideColours.size(), 7u) << "each costume its own colour";
}
