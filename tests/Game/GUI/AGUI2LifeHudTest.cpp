// The life counter: a gain's spin, sounds and number pop, a loss's red
// spin backwards, the limits, and the frame table and sparkle mends.
#include "GameGUISupport.h"
#include "support/TScreenBox.h"

#include "GUI/AGUI2LifeHud.h"
#include "GUI/AGUI2Sections.h"

using namespace guigame;

namespace {

// Runs a life counter on a simulated clock and checks what it shows, plays and draws. The fixture
// creates one counter under the GUI's root; the tests change its lives or its effects, tick it by
// fixed steps, then read the icon's colour and frame position, the number's text and scale, or the
// recorded draw calls. Sounds are judged through the fixture's sound object, by cues in use, last
// cue and number of requests. Effects advance only in the ticks, so the number of steps before a
// check is part of what is checked.
class AGUI2LifeHudTest : public GameGUITest
{
protected:
  AGUI2LifeHudTest()
  {
    m_oHud.Create(m_pGUI->GetRootElement(), nullptr, 8, "Score_Wood_Thin", T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT, 1.0f, TFALSE);
  }
  // Cues of the sound in use.
  int Playing(int a_iSound) const
  {
    int iCount = 0;
    // The condition is a bool added as 0 or 1. IsCueUsed comes first, so the number is read just
    // for cues in use; cue 0 is not looked at.
    for (int i = 1; i < 128; i++) iCount += m_oSound.IsCueUsed(i) && m_oSound.GetCueNumber(i) == a_iSound;
    return iCount;
  }
  AGUI2LifeHud m_oHud;
};

}  // namespace

TEST_F(AGUI2LifeHudTest, AGainOfThreeSpinsOnceAndPopsTheNumber)
{
  // 128 * 5 / 7 is about 91.43.
  EXPECT_EQ(m_oHud.GetWidth(), 128.0f * 0.71428573f) << "five sevenths of the plank";
  EXPECT_EQ(m_oHud.GetTransform().GetTranslation().x, 0.5f * m_oHud.GetHeight()) << "inset by half its height";
  m_oHud.ChangeLives(3);
  EXPECT_EQ(m_oHud.GetLives(), 3);
  EXPECT_EQ(Playing(AGUI2LifeHud::SOUND_GAIN), 1) << "the gain cue unless it is playing";
  EXPECT_EQ(Playing(AGUI2LifeHud::SOUND_GAIN_FEMALE), 3) << "the voice once a life";
  // The last cue also gives the order: the voice is requested after the gain cue.
  EXPECT_EQ(m_oSound.GetLastCue(), AGUI2LifeHud::SOUND_GAIN_FEMALE) << "no profile: not the male voice";
  EXPECT_EQ(std::u16string(m_oHud.GetCountText()), u"0") << "the old value while it shrinks";

  float fPeak = 0.0f, fPeakTime = 0.0f, fTime = 0.0f;
  // 240 steps of 1/240 s cover one second; the peak at 0.8333 s falls at about step 200.
  for (int i = 0; i < 240; i++)
  {
    m_oHud.Tick(1.0f / 240.0f);
    fTime += 1.0f / 240.0f;
    if (m_oHud.GetCountScale() > fPeak)
    {
      fPeak = m_oHud.GetCountScale();
      fPeakTime = fTime;
    }
    // A step is about 0.0042 s, so the narrow tolerance picks a single step, the 144th (144 / 240
    // = 0.6). By then the number has changed from the old value to the new one.
    if (std::fabs(fTime - 0.6f) < 1e-4f)
    {
      EXPECT_EQ(std::u16string(m_oHud.GetCountText()), u"3");
    }
  }
  EXPECT_NEAR(fPeak, 2.1213f, 0.01f);
  EXPECT_NEAR(fPeakTime, 0.8333f, 0.01f);
  m_oHud.Tick(0.01f);
  EXPECT_EQ(m_oHud.GetCountScale(), AGUI2LifeHud::COUNT_SCALE);
  // Three more seconds let the spin finish. A gain of three lives ends at 3, not 9, so the passes
  // belong to the change as a whole and not to each life.
  for (int i = 0; i < 300; i++) m_oHud.Tick(0.01f);
  EXPECT_EQ(m_oHud.GetFramePos(), 3.0f) << "one spin of three passes";
  EXPECT_EQ(m_oHud.GetIcon().GetColour(), 0xFFFFFFFFu);
}

TEST_F(AGUI2LifeHudTest, ALossSpinsBackwardsThroughRedAndLimitsHold)
{
  m_oHud.SetLives(1);
  m_oHud.ChangeLives(-1);
  TUINT32 uiReddest = 0xFFFFFFFF;
  for (int i = 0; i < 400; i++)
  {
    m_oHud.Tick(0.01f);
    const TUINT32 uiColour = m_oHud.GetIcon().GetColour();
    // Blue is the low byte and falls as white turns red, so the colour with the least blue is the
    // reddest one seen.
    if ((uiColour & 0xFF) < (uiReddest & 0xFF)) uiReddest = uiColour;
  }
  EXPECT_EQ(m_oHud.GetFramePos(), -3.0f);
  // The shift by 8 brings green down to the low byte; 2 to 8 is accepted.
  EXPECT_NEAR(int(uiReddest >> 8 & 0xFF), 5, 3) << "about (255, 5, 0) halfway";
  EXPECT_LE(int(uiReddest & 0xFF), 3);
  EXPECT_EQ(m_oHud.GetIcon().GetColour(), 0xFFFFFFFFu) << "white again";
  m_oHud.ChangeLives(-1);
  EXPECT_EQ(m_oHud.GetLives(), 0) << "0 stays";

  m_oHud.SetLives(AGUI2LifeHud::MAX_LIVES);
  // Requests are counted because the last cue alone could not tell a new request from an earlier
  // one.
  const int iCues = m_oSound.GetNumCuesRequested();
  m_oHud.AddLife();
  EXPECT_EQ(m_oHud.GetLives(), AGUI2LifeHud::MAX_LIVES);
  EXPECT_EQ(m_oSound.GetNumCuesRequested(), iCues) << "no sound";
  EXPECT_EQ(m_oHud.GetFramePos(), 0.0f) << "no spin";
}

TEST_F(AGUI2LifeHudTest, WobbleFramesAndSparkles)
{
  // 5 is above the limit: over the six seconds below the turn peaks near 2, the value it is held
  // to.
  m_oHud.SetWobble(5.0f);
  float fLargest = 0.0f;
  for (int i = 0; i < 600; i++)
  {
    m_oHud.Tick(0.01f);
    fLargest = std::max(fLargest, std::fabs(m_oHud.GetRotation()));
  }
  EXPECT_NEAR(fLargest, 2.0f, 0.05f) << "a wobble of 2 turns by up to 2 radians";

  T2GUITextureSection* apLoop[2] = {AGUI2Sections::Find("Loading_1"), AGUI2Sections::Find("Loading_2")};
  T2GUITextureSection* apIntro[1] = {AGUI2Sections::Find("Loading_8")};
  m_oHud.PlayFrames(apLoop, apIntro, 2, 1, 2.0f, 1.0f);
  m_oHud.Tick(0.5f);
  EXPECT_EQ(m_oHud.GetIcon().GetMaterial(), apIntro[0]->GetMaterial());
  // 0.5 + 0.6 = 1.1 s, just past the one second given to the intro.
  m_oHud.Tick(0.6f);
  EXPECT_TRUE(m_oHud.IsPlayingFrames(apLoop)) << "the loop after the intro";
  EXPECT_FALSE(m_oHud.IsPlayingFrames(apIntro));
  m_oHud.PlayFrames(nullptr, nullptr, 0, 0, 0.0f, 0.0f);
  EXPECT_FALSE(m_oHud.IsPlayingFrames(apLoop));

  m_oHud.SetSparkles("Flare", 2.0f);
  for (int i = 0; i < 100; i++) m_oHud.Tick(0.01f);
  int iSparkles = 0;
  for (const auto& rCall : Draw())
    iSparkles += rCall.eKind == Kind::Rectangle && rCall.pMaterial == AGUI2Sections::Material(AGUI2Sections::Find("Flare"));
  EXPECT_EQ(iSparkles, 3 * 3) << "under the plank, with it, and once more brighter";
  EXPECT_NEAR(m_oHud.GetSparkle(0).GetTransform().GetXAxis().x, 1.0f, 0.12f) << "full size for the first second";
  // Two more seconds after the first reach 3 s: one at full size, then the duration of 2 in which
  // the sparkle shrinks to nothing.
  for (int i = 0; i < 200; i++) m_oHud.Tick(0.01f);
  EXPECT_NEAR(m_oHud.GetSparkle(0).GetTransform().GetXAxis().x, 0.0f, 1e-3f) << "gone at 3 s";
  Draw();
  m_oHud.SetSparkles("Flare", 0.0f);
  m_oHud.Tick(0.01f);
  // An exact comparison with 0 also fails for NaN, which compares unequal to everything.
  EXPECT_EQ(m_oHud.GetSparkle(1).GetTransform().GetXAxis().x, 0.0f) << "without a duration: no life, no NaN";
  Draw();
  m_oHud.SetSparkles(nullptr, 0.0f);
  EXPECT_FALSE(m_oHud.GetSparkle(2).IsVisible());
}

TEST_F(AGUI2LifeHudTest, TheNumberStandsOnItsPlankInEveryCornerAtBothDisplaySizes)
{
  // The GUI is drawn at 0.8 on a 640 x 480 display, at 1 on 800 x 600.
  for (float fDisplay : {0.8f, 1.0f})
    for (T2GUIATTACHMENT eCorner : {T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_BOTTOMRIGHT})
    {
      SCOPED_TRACE(testing::Message() << fDisplay << ", corner " << int(eCorner));
      T2GUIElement oScreen;
      oScreen.SetDimensions(800.0f, 600.0f);
      // Scaling an 800 x 600 element by 0.8 gives the 640 x 480 display without changing the root.
      oScreen.GetTransform().Scale(fDisplay, fDisplay);
      m_pGUI->GetRootElement()->AddChildTail(oScreen);
      AGUI2LifeHud oHud;
      oHud.Create(&oScreen, nullptr, 8, "Score_Wood_Thin", eCorner, eCorner, 1.0f, TFALSE);
      // One digit and two, since the wider number is the likelier to leave the plank.
      for (int iLives : {3, 20})
      {
        oHud.SetLives(iLives);
        const testsupport::TScreenBox oPlank = testsupport::ScreenBoxOf(oHud);
        const testsupport::TScreenBox oNumber = testsupport::ScreenBoxOf(oHud.GetCount());
        // A box without width could lie inside the plank and prove nothing, so the number must
        // have a size first.
        ASSERT_GT(oNumber.Width(), 0.0f);
        EXPECT_TRUE(oNumber.Inside(oPlank)) << iLives << ": number (" << oNumber.fLeft << ", " << oNumber.fTop << ")-(" << oNumber.fRight << ", "
                                            << oNumber.fBottom << ") on the plank (" << oPlank.fLeft << ", " << oPlank.fTop << ")-("
                                            << oPlank.fRight << ", " << oPlank.fBottom << ")";
        EXPECT_TRUE(oPlank.Inside(testsupport::ScreenBoxOf(oScreen)));
      }
      // Both elements are locals of the loop body, so they are taken down before the next corner
      // builds its own.
      oHud.Destroy();
      oScreen.RemoveSelf();
    }
}

TEST_F(AGUI2LifeHudTest, AFrameTableOfNoFramesIsRefused)
{
  const char* const aszFrames[1] = {"Place_Holder"};
  AGUI2LifeHud oHud;
  // The table pointer is valid but its count is 0; the counter must fall back to its default
  // frames, and the spin below must still run on them.
  oHud.Create(m_pGUI->GetRootElement(), aszFrames, 0, "Score_Wood_Thin", T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT, 0.47f, TTRUE);
  EXPECT_EQ(oHud.GetNumFrames(), AGUI2LifeHud::DEFAULT_NUM_FRAMES);
  oHud.ChangeLives(1);
  for (int i = 0; i < 100; i++) oHud.Tick(0.02f);
  EXPECT_EQ(oHud.GetLives(), 1);
  oHud.Destroy();
  EXPECT_EQ(oHud.GetParent(), nullptr);
}
