// The player panel: stamina segments, the stamina flash and the new-message
// icon.
#include "support/TScreenTest.h"

#include "GameInterface/Play/ASSeqState.h"
#include "HUD/ASimPlayerMainHudElement.h"

using namespace Vorlen;

namespace {

// Checks the panel by stepping its Update() directly instead of running whole frames, so fades and
// pops can be sampled at chosen times. Run() advances the panel by a number of seconds in small
// steps. The tests set stamina, start the flash or show the message icon, then read alpha, scale
// and colour from the parts. The panel is a member of the fixture, so it is taken off the HUD
// before the base class tears down.
class ASimPlayerMainHudElementTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { ASSERT_TRUE(m_pHud->AddElement(&m_oPanel, false, true, true)); }
  void TearDown() override
  {
    m_oPanel.RemoveFromHud();
    TScreenTest::TearDown();
  }
  void Run(float a_fSeconds, float a_fStep = 0.05f)
  {
    // The 0.001 margin absorbs rounding in the summed steps: Run(1.0f) makes 20 updates of 0.05,
    // not 21.
    for (float t = 0.0f; t < a_fSeconds - 0.001f; t += a_fStep) m_oPanel.Update(a_fStep);
  }

  ASimPlayerMainHudElement m_oPanel;
};

}  // namespace

TEST_F(ASimPlayerMainHudElementTest, LightsTheSegmentsOfTheStamina)
{
  struct Case
  {
    float m_fStamina;
    int m_iLit;
  };
  // 0.1 counts as low: every segment fades.
  for (const Case& rCase : {Case{0.5f, 3}, Case{0.1f, 0}, Case{1.0f, 5}, Case{0.11f, 1}})
  {
    // Each case starts from an empty bar and gets a second to settle, so segments lit by the
    // previous case cannot pass for this one's. Above the low mark the lit count is stamina * 5
    // rounded up: 0.5 gives 2.5, so 3, and 0.11 gives 0.55, so 1.
    m_oPanel.SetStamina(0.0f);
    Run(1.0f);
    m_oPanel.SetStamina(rCase.m_fStamina);
    Run(1.0f);
    for (int i = 0; i < ASimPlayerMainHudElement::NUM_SEGMENTS; i++)
      EXPECT_NEAR(m_oPanel.GetSegment(i).GetAlpha(), i < rCase.m_iLit ? 1.0f : 0.3f, 0.01f) << rCase.m_fStamina << " segment " << i;
  }
  m_oPanel.SetStamina(7.0f);
  EXPECT_EQ(m_oPanel.GetStamina(), 1.0f);
  // The last case left segment 4 faded. It must be at full alpha at once, without an Update().
  m_oPanel.ShowStaminaNow();
  EXPECT_EQ(m_oPanel.GetSegment(4).GetAlpha(), 1.0f);
}

TEST_F(ASimPlayerMainHudElementTest, TheFlashRunsOneAndAQuarterSecondsSegmentBySegment)
{
  m_oPanel.StartStaminaFlash();
  float afStarts[ASimPlayerMainHudElement::NUM_SEGMENTS] = {-1, -1, -1, -1, -1};
  float fTime = 0.0f;
  // GetFlashTime() turns negative when the flash is over; the three-second limit keeps a flash
  // that never ends from hanging the test.
  while (m_oPanel.GetFlashTime() >= 0.0f && fTime < 3.0f)
  {
    m_oPanel.Update(0.01f);
    fTime += 0.01f;
    for (int i = 0; i < ASimPlayerMainHudElement::NUM_SEGMENTS; i++)
      if (afStarts[i] < 0.0f && m_oPanel.GetSegment(i).GetTransform().GetScaleX() > 1.0f) afStarts[i] = fTime;
  }
  EXPECT_NEAR(fTime, 1.26f, 0.011f) << "over once the flash time passes 1.25";
  // A segment's start is the first update that finds it enlarged; segment 4 follows segment 0 by
  // 0.4 s.
  EXPECT_NEAR(afStarts[4] - afStarts[0], 0.4f, 0.011f);
  // Compares the low 24 bits only, leaving the top byte out.
  EXPECT_EQ(m_oPanel.GetSegment(0).GetColour() & 0x00FFFFFF, ASimPlayerMainHudElement::STAMINA_COLOUR & 0x00FFFFFF);
}

TEST_F(ASimPlayerMainHudElementTest, TheMessageIconPopsWithItsCueButNotDuringASequence)
{
  {
    ASSeqState oSequence("lib", "seq", "cam", TVector4::VEC_ZERO, 0, 0, 0, 0, 0, TFALSE, 0, 0, 0);
    // Between OnInsertion() and OnRemoval() the icon is refused, and its cue with it.
    oSequence.OnInsertion();
    const int iCues = m_oSound.GetNumCuesPlayed();
    m_oPanel.ShowMessageIcon();
    EXPECT_FALSE(m_oPanel.GetMessageIcon().IsVisible());
    EXPECT_EQ(m_oSound.GetNumCuesPlayed(), iCues);
    oSequence.OnRemoval();
  }
  m_oPanel.SetHidden(TTRUE);
  m_oPanel.ShowMessageIcon();
  EXPECT_FALSE(m_oPanel.GetMessageIcon().IsVisible());
  m_oPanel.SetHidden(TFALSE);

  m_oPanel.ShowMessageIcon();
  EXPECT_EQ(m_oSound.GetLastCue(), ASimPlayerMainHudElement::SOUND_MESSAGE);
  EXPECT_TRUE(m_oPanel.GetMessageIcon().IsVisible());
  EXPECT_FLOAT_EQ(m_oPanel.GetMessageIcon().GetTransform().GetScaleX(), 1.25f);
  // Three seconds at full alpha, then half a second of fading.
  Run(2.9f);
  EXPECT_EQ(m_oPanel.GetMessageIcon().GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(m_oPanel.GetMessageIcon().GetTransform().GetScaleX(), 1.0f);
  // Brings the total to 3.6 s, just past the 3.5 s of showing and fading.
  Run(0.7f);
  EXPECT_FALSE(m_oPanel.GetMessageIcon().IsVisible());
}

TEST_F(ASimPlayerMainHudElementTest, BuildsTheBoardWithBottlesAndSegments)
{
  EXPECT_EQ(m_oPanel.GetPanel().GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(m_oPanel.GetMilkBar().GetParent(), &m_oPanel.GetPanel());
  EXPECT_EQ(m_oPanel.GetPanel().GetHeight(), 65.0f);
  // Segments 0, 2 and 4 sit 1.3 lower.
  EXPECT_NEAR(m_oPanel.GetSegment(0).GetTransform().GetTranslation().y - m_oPanel.GetSegment(1).GetTransform().GetTranslation().y, 1.3f, 1e-5f);
}
