// The start countdown: its steps at 0.1 s frames, its cues, the single-
// picture modes, and the time-left display.
#include "support/TScreenTest.h"
#include "support/TScreenBox.h"

#include "HUD/AStartMiniGameHudElement.h"
#include "HUD/ATimeLeftHudElement.h"

using namespace Vorlen;

namespace {

// Runs the countdown frame by frame through the HUD and checks when its steps change, which cues
// sound and what is visible. Start() only arms it; the first picture and its cue come with the
// next frame. The frame-counting helpers measure each phase from wherever the countdown stands, so
// their calls must follow the order of the steps. The countdown is a fixture member and leaves the
// HUD before the base class tears down.
class AStartMiniGameHudElementTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    Current()->GetHUDParams().SetFlags(0x6);
    ASSERT_TRUE(m_pHud->AddElement(&m_oCountdown, false, true, false));
  }
  void TearDown() override
  {
    m_oCountdown.RemoveFromHud();
    TScreenTest::TearDown();
  }
  // Frames of 0.1 s until the countdown has finished, or -1.
  int FramesToFinish()
  {
    // Gives up after 100 frames, ten seconds, so a countdown that never finishes fails the
    // caller's range check with -1 instead of looping for ever. The count includes the frame in
    // which it finishes.
    for (int i = 1; i <= 100; i++)
    {
      Frame(0.1f);
      if (m_oCountdown.IsFinished()) return i;
    }
    return -1;
  }
  // Frames until the step changes, or -1.
  int FramesToStep(int a_iStep)
  {
    // Counts from 1 for the next frame, so frames run before the call have to be added by the
    // caller.
    for (int i = 1; i <= 100; i++)
    {
      Frame(0.1f);
      if (m_oCountdown.GetStep() == a_iStep) return i;
    }
    return -1;
  }

  AStartMiniGameHudElement m_oCountdown;
};

}  // namespace

TEST_F(AStartMiniGameHudElementTest, CountsReadySetGoWithItsCues)
{
  m_oCountdown.Start(1, 0);
  // Taken after Start(), so the single extra cue below belongs to the first frame.
  const int iCues = m_oSound.GetNumCuesPlayed();
  Frame(0.1f);
  EXPECT_EQ(m_oSound.GetLastCue(), AStartMiniGameHudElement::SOUND_STEP) << "shown at elapsed 0";
  EXPECT_EQ(m_oSound.GetNumCuesPlayed(), iCues + 1);
  EXPECT_TRUE(m_oCountdown.GetCurrentPicture().IsVisible());
  EXPECT_EQ(m_oCountdown.GetCurrentPicture().GetParent(), m_pGUI->GetRootElement());
  EXPECT_TRUE(m_oCountdown.GetText().IsVisible());
  // The text of whose turn it is hangs under the pictures.
  EXPECT_GT(m_oCountdown.GetText().GetTransform().GetTranslation().y, m_oCountdown.GetCurrentPicture().GetTransform().GetTranslation().y);

  // The frame that showed it updated it too: "Set" comes with the 13th.
  EXPECT_EQ(FramesToStep(1), 12);
  EXPECT_EQ(m_oSound.GetLastCue(), AStartMiniGameHudElement::SOUND_STEP);
  EXPECT_TRUE(m_oCountdown.GetPreviousPicture().IsVisible());
  // Thirteen frames again, the same as the first step's 1 + 12.
  EXPECT_EQ(FramesToStep(2), 13);
  EXPECT_EQ(m_oSound.GetLastCue(), AStartMiniGameHudElement::SOUND_GO);
  EXPECT_FLOAT_EQ(m_oCountdown.GetCurrentPicture().GetTransform().GetScaleX(), 2.0f);
  // A second, then 0.2 s of fading.
  const int iFade = FramesToFinish();
  // 1.2 s makes 12 frames of 0.1 s; 11 is allowed because the frame that switched to this step may
  // count towards it.
  EXPECT_GE(iFade, 11);
  EXPECT_LE(iFade, 12);
  EXPECT_TRUE(m_oCountdown.IsHidden());
  Frame(0.1f);
  EXPECT_FALSE(m_oCountdown.GetCurrentPicture().IsVisible());

  // Started again: from "Ready" at alpha 1.
  m_oCountdown.Start(1, 0);
  // A finished countdown can be started again without being added to the HUD anew.
  EXPECT_EQ(m_oCountdown.GetStep(), 0);
  EXPECT_FALSE(m_oCountdown.IsHidden());
  EXPECT_EQ(m_oCountdown.GetCurrentPicture().GetAlpha(), 1.0f);
}

TEST_F(AStartMiniGameHudElementTest, WhoseTurnItIsStaysClearOfEveryPictureAsTheyZoom)
{
  // Supplies real strings, since a text without width could not meet any picture and the check
  // would prove nothing.
  m_oLocale.SetString(987, u"Get ready!");
  m_oLocale.SetString(984, u"Player %1, get ready!");
  for (int iMode : {0, 2})
  {
    SCOPED_TRACE(iMode);
    m_oCountdown.SetMode(iMode);
    m_oCountdown.Start(2, 1);
    int iFrames = 0;
    // At 30 frames a second the limit of 200 is about 6.7 s. The check after the loop tells a
    // finished countdown from one that ran into the limit.
    for (; iFrames < 200 && !m_oCountdown.IsFinished(); iFrames++)
    {
      Frame(1.0f / 30.0f);
      const testsupport::TScreenBox oText = testsupport::ScreenBoxOf(m_oCountdown.GetText());
      ASSERT_GT(oText.Width(), 0.0f);
      // Both pictures are tested because the previous one can still be visible while the next
      // zooms. Hidden or fully transparent ones cannot cover the text and are passed over.
      for (T2GUIRectangle* pPicture : {&m_oCountdown.GetCurrentPicture(), &m_oCountdown.GetPreviousPicture()})
      {
        if (!pPicture->IsVisible() || pPicture->GetAlpha() <= 0.0f) continue;
        ASSERT_FALSE(testsupport::ScreenBoxOf(*pPicture).Meets(oText)) << "step " << m_oCountdown.GetStep() << ", frame " << iFrames;
      }
    }
    EXPECT_TRUE(m_oCountdown.IsFinished());
  }
}

TEST_F(AStartMiniGameHudElementTest, SinglePictureModes)
{
  struct Case
  {
    int m_iMode;
    // Whether the first frame plays a cue, and whether it shows the text.
    bool m_bCue, m_bText;
  };
  for (const Case& rCase : {Case{5, true, false}, Case{1, false, true}, Case{3, false, true}, Case{4, true, true}})
  {
    m_oCountdown.SetMode(rCase.m_iMode);
    m_oCountdown.Start(2, 1);
    const int iCues = m_oSound.GetNumCuesPlayed();
    Frame(0.1f);
    EXPECT_EQ(m_oSound.GetNumCuesPlayed(), iCues + (rCase.m_bCue ? 1 : 0)) << rCase.m_iMode;
    // Mode 5 goes straight to the last step; the other modes here stay on step 0.
    EXPECT_EQ(m_oCountdown.GetStep(), rCase.m_iMode == 5 ? 2 : 0);
    EXPECT_EQ(m_oCountdown.GetText().IsVisible(), rCase.m_bText) << rCase.m_iMode;
    // A second, then a third of a second of fading at 3 per second.
    const int iFrames = FramesToFinish();
    // 1 s plus 1/3 s is about 13.3 frames, one of which has already run; the range leaves a frame
    // of slack either way.
    EXPECT_GE(iFrames, 12) << rCase.m_iMode;
    EXPECT_LE(iFrames, 14) << rCase.m_iMode;
    EXPECT_EQ(m_oSound.GetNumCuesPlayed(), iCues + (rCase.m_bCue ? 1 : 0)) << "no cue for the single picture's fade";
    Frame(0.1f);
  }
}

TEST_F(AStartMiniGameHudElementTest, TheTimeLeftDisplayWrapsTheTimer)
{
  ATimeLeftHudElement oTimeLeft;
  ASSERT_TRUE(m_pHud->AddElement(&oTimeLeft, false, true, false));
  EXPECT_FALSE(oTimeLeft.GetTimer().IsVisible()) << "hidden until the HUD shows it";
  EXPECT_EQ(oTimeLeft.GetTimer().GetParent(), m_pGUI->GetRootElement());
  TINT32 iWidth = 0, iHeight = 0;
  oTimeLeft.GetDimensions(iWidth, iHeight);
  // The dimensions are whole numbers, rounded to the nearest and not cut off.
  EXPECT_EQ(iWidth, TINT32(std::lround(oTimeLeft.GetTimer().GetWidth())));
  Current()->GetHUDParams().SetFlags(0x40);
  Frame(0.1f);
  // Being on the HUD is not enough: the timer stays hidden with flag 0x40 and appears with
  // 0x80000000.
  EXPECT_FALSE(oTimeLeft.GetTimer().IsVisible());
  Current()->GetHUDParams().SetFlags(0x80000000);
  Frame(0.1f);
  EXPECT_TRUE(oTimeLeft.GetTimer().IsVisible());
  oTimeLeft.SetTotalTime(10.0f);
  oTimeLeft.SetTimeLeft(5.0f);
  // 5 of 10 seconds left gives a fraction of one half.
  EXPECT_NEAR(oTimeLeft.GetTimer().GetFraction(), 0.5f, 0.01f);
  oTimeLeft.SetScale(2.0f, 3.0f);
  EXPECT_EQ(oTimeLeft.GetTimer().GetTransform().GetScaleY(), 3.0f);
  // The element is a local that the HUD knows by address, so it has to be removed before it goes
  // out of scope.
  oTimeLeft.RemoveFromHud();
}
