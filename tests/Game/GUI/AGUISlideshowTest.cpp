// Full-screen pictures and slideshows: the picture's drawing, names by
// language, fades and timing, input and commands, looping.
#include <memory>

#include "GUI/AGUIPicture.h"
#include "GUI/AGUISlideshow.h"
#include "GUI/AGUISystem.h"
#include "Game/GUI/GameGUISupport.h"
#include "Input/AInputCommand.h"

namespace guigame {

namespace {

// A picture whose tiles are there without a library.
class SlideshowTestPicture : public AGUIPicture
{
public:
  // Fills the base class's arrays by hand: each quad takes its place from GetTile and points to
  // the texture entry of the same index, so Render has six tiles to draw with no library loaded.
  void Load() override
  {
    m_pQuads = new Quad[NUM_TILES];
    m_pTextures = new TextureEntry[NUM_TILES];
    for (TINT32 i = 0; i < NUM_TILES; i++)
    {
      m_pQuads[i] = GetTile(i);
      m_pQuads[i].pEntry = &m_pTextures[i];
    }
    m_iNumQuads = m_iNumTextures = NUM_TILES;
  }
  void Unload() override {}
  void SetName(const TPString8& a_rName) override { m_oName = a_rName; }
  // Unload leaves the arrays alone, so they are freed here. Clearing the pointers leaves no stale
  // address for the base class's destructor.
  ~SlideshowTestPicture() override
  {
    delete[] m_pQuads;
    delete[] m_pTextures;
    m_pQuads = nullptr;
    m_pTextures = nullptr;
  }
};

// With these values a picture fades in for 1 second, holds for 2 and fades out for 0.5, 3.5 in
// all. The default duration of -1 sets no limit on the whole show.
AGUISlideshow::Settings SlideshowSettings(bool a_bAdvance, bool a_bCancel, bool a_bLoop, float a_fDuration = -1.0f)
{
  return AGUISlideshow::Settings{0, a_bAdvance, a_bCancel, false, true, true, a_bLoop, false, 2.0f, 1.0f, 0.5f, a_fDuration};
}

class SlideshowTest : public GameGUITest
{
protected:
  SlideshowTest()
  {
    // Language 1 adds no letter to picture names, so the tests can compare them as given.
    m_oLocale.SetLanguage(1);
    m_pSystem = std::make_unique<AGUISystem>();
  }
  const char* Picture() const { return m_pSystem->GetPicture().GetString(); }
  // The alpha is the colour's top byte: 255 hides the picture completely and 0 shows it clear.
  TUINT32 FadeAlpha(const AGUISlideshow& a_rShow) const { return a_rShow.GetFade().GetColour() >> 24; }

  std::unique_ptr<AGUISystem> m_pSystem;
};

}  // namespace

TEST_F(SlideshowTest, APictureDrawsSixQuadsScaledOverTheGUIArea)
{
  SlideshowTestPicture oPicture;
  oPicture.Load();
  m_pGUI->Renderer().Clear();
  m_pGUI->Renderer().BeginScene();
  oPicture.Render();
  const auto& aCalls = m_pGUI->Renderer().Calls();
  ASSERT_EQ(m_pGUI->Renderer().CallsOf(Kind::Rectangle).size(), 6u);
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  m_pGUI->GetDimensions(fWidth, fHeight);
  const auto aPushes = m_pGUI->Renderer().CallsOf(Kind::PushTransform);
  ASSERT_EQ(aPushes.size(), 1u);
  // The pushed transform already contains the GUI's own scale. Dividing by the first call's
  // transform leaves the picture's part, which stretches an area of 638 x 477 over the GUI's size.
  const T2GUITransform& rBase = aCalls.front().oTop;
  EXPECT_NEAR(aPushes[0].oTop.GetXAxis().x / rBase.GetXAxis().x, fWidth / 638.0f, 1e-5f);
  EXPECT_NEAR(aPushes[0].oTop.GetYAxis().y / rBase.GetYAxis().y, fHeight / 477.0f, 1e-5f);
  const auto aRectangles = m_pGUI->Renderer().CallsOf(Kind::Rectangle);
  EXPECT_FLOAT_EQ(aRectangles[2].vMax.x, 320.0f);
  // This is 65 / 64, a little past the texture's edge.
  EXPECT_FLOAT_EQ(aRectangles[2].vUV1.x, 1.015625f);
  EXPECT_FLOAT_EQ(aRectangles[4].vUV1.y, 225.0f / 256.0f);
  EXPECT_EQ(m_pGUI->Renderer().CallsOf(Kind::PopTransform).size(), 1u);
  oPicture.m_bVisible = TFALSE;
  m_pGUI->Renderer().Clear();
  oPicture.Render();
  // A hidden picture records nothing at all, not even a transform push.
  EXPECT_TRUE(m_pGUI->Renderer().Calls().empty());
}

TEST_F(SlideshowTest, NamesTakeTheLanguagesFirstLetter)
{
  TPString8 oName;
  AGUISlideshow::LocaliseName(oName, TPString8("bkg_pz_legal1"));
  EXPECT_STREQ(oName.GetString(), "bkg_pz_legal1");
  m_oLocale.SetLanguage(3);
  AGUISlideshow::LocaliseName(oName, TPString8("bkg_pz_legal1"));
  // Language 3 adds its letter at the end of the name, while language 1 above left the name
  // unchanged.
  EXPECT_STREQ(oName.GetString(), "bkg_pz_legal1D");
  m_oLocale.SetLanguage(1);
}

TEST_F(SlideshowTest, EachPictureFadesInHoldsAndFadesOut)
{
  AGUISlideshow oShow;
  ASSERT_TRUE(oShow.Setup(this, SlideshowSettings(true, false, false), TFALSE));
  // A show that is already set up refuses a second Setup.
  EXPECT_FALSE(oShow.Setup(this, SlideshowSettings(true, false, false), TFALSE));
  oShow.AddImage(TPString8("first"));
  oShow.AddImage(TPString8("second"));
  oShow.Start();
  EXPECT_STREQ(Picture(), "first");
  // The picture is set while the fade covers it completely, so it does not flash up before the
  // fade-in.
  EXPECT_EQ(FadeAlpha(oShow), 255u);
  EXPECT_EQ(oShow.GetFade().GetParent(), m_pGUI->GetRootElement());
  oShow.Update(0.5f);
  // Halfway through the 1 second fade-in: 255 * 0.5 = 127.5, cut to 127.
  EXPECT_EQ(FadeAlpha(oShow), 127u);
  oShow.Update(2.0f);
  // 2.5 seconds in, within the hold that lasts from 1.0 to 3.0.
  EXPECT_EQ(FadeAlpha(oShow), 0u);
  oShow.Update(0.75f);
  // 3.25 seconds in, halfway through the fade-out that lasts from 3.0 to 3.5.
  EXPECT_EQ(FadeAlpha(oShow), 127u);
  EXPECT_STREQ(Picture(), "first");
  oShow.Update(0.25f);
  EXPECT_STREQ(Picture(), "second");
  // The four steps add up to 0.5 + 2.0 + 0.75 + 0.25 = 3.5, exactly one picture's length, so the
  // next picture starts on this update and is covered again.
  EXPECT_FLOAT_EQ(oShow.GetTotalTime(), 3.5f);
  EXPECT_EQ(FadeAlpha(oShow), 255u);
  // A press starts the next picture at once; after the last it is finished.
  TInputInterface::InputEvent oPress = Press();
  EXPECT_TRUE(oShow.ProcessInput(&oPress));
  EXPECT_TRUE(oShow.IsFinished());
  oShow.Update(0.1f);
  // Once the show is over the fade no longer hangs on the GUI's root, so it cannot cover what is
  // drawn next.
  EXPECT_EQ(oShow.GetFade().GetParent(), nullptr);
  oShow.Stop();
  EXPECT_STREQ(Picture(), "");
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(SlideshowTest, CancelEndsOnlyWithItsFlagAndLoopsEndByDuration)
{
  AGUISlideshow oShow;
  ASSERT_TRUE(oShow.Setup(this, SlideshowSettings(true, true, true, 10.0f), TFALSE));
  oShow.AddImage(TPString8("only"));
  oShow.Start();
  // Two full rounds of the only picture, 7 seconds. The loop brings the same picture back.
  for (int i = 0; i < 2; i++) oShow.Update(3.5f);
  EXPECT_FALSE(oShow.IsFinished());
  EXPECT_STREQ(Picture(), "only");
  oShow.Update(3.0f);
  // At exactly 10 seconds the show still runs. It ends only when the time goes past the duration,
  // at 10.1.
  EXPECT_FALSE(oShow.IsFinished());
  oShow.Update(0.1f);
  EXPECT_TRUE(oShow.IsFinished());
  oShow.Stop();
  oShow.Reset();

  AGUISlideshow oEndless;
  ASSERT_TRUE(oEndless.Setup(this, SlideshowSettings(true, false, true), TFALSE));
  oEndless.AddImage(TPString8("a"));
  oEndless.Start();
  // 70 seconds without an end, since the duration is -1.
  for (int i = 0; i < 20; i++) oEndless.Update(3.5f);
  EXPECT_FALSE(oEndless.IsFinished());
  // Back without its flag counts as any other command: the next picture.
  EXPECT_TRUE(oEndless.ProcessCommand(AInputCommand_Back));
  // The next picture after the only one is the same one again, because the show loops.
  EXPECT_FALSE(oEndless.IsFinished());
  oEndless.Stop();

  AGUISlideshow oCancel;
  ASSERT_TRUE(oCancel.Setup(this, SlideshowSettings(true, true, true), TFALSE));
  oCancel.AddImage(TPString8("a"));
  oCancel.Start();
  EXPECT_TRUE(oCancel.ProcessCommand(AInputCommand_Back));
  // With the cancel flag Back ends the show, even one that loops without a limit.
  EXPECT_TRUE(oCancel.IsFinished());
  oCancel.Stop();

  AGUISlideshow oDeaf;
  ASSERT_TRUE(oDeaf.Setup(this, SlideshowSettings(false, false, false), TFALSE));
  // With neither the advance nor the cancel flag, commands and presses are returned as not
  // handled, so they stay free for others.
  EXPECT_FALSE(oDeaf.ProcessCommand(AInputCommand_OK));
  TInputInterface::InputEvent oPress = Press();
  EXPECT_FALSE(oDeaf.ProcessInput(&oPress));
  AGUISlideshow::Settings oBad = SlideshowSettings(true, false, false);
  oBad.eType = 1;
  AGUISlideshow oRefused;
  EXPECT_FALSE(oRefused.Setup(this, oBad, TFALSE));
}

TEST_F(SlideshowTest, FadesOfNoLengthAreInstant)
{
  AGUISlideshow oShow;
  // Both fades are 0 seconds long, a case where progress cannot be found by dividing by the
  // length. The hold is 1 second.
  AGUISlideshow::Settings oSettings{0, false, false, false, false, false, false, true, 1.0f, 0.0f, 0.0f, -1.0f};
  ASSERT_TRUE(oShow.Setup(this, oSettings, TFALSE));
  oShow.AddImage(TPString8("black"));
  oShow.Start();
  EXPECT_STREQ(Picture(), "black");
  EXPECT_EQ(FadeAlpha(oShow), 255u);
  oShow.Update(0.5f);
  // The start still covers the picture, and the first update clears it in one step.
  EXPECT_EQ(FadeAlpha(oShow), 0u);
  oShow.Update(0.6f);
  // 0.5 + 0.6 = 1.1 passes the 1 second hold, and with no loop and no further picture the show
  // ends.
  EXPECT_TRUE(oShow.IsFinished());
  oShow.Stop();
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

}  // namespace guigame
