// The message pop-up's timing: the flares' rise and fall, the text's flight
// and the target shown again when the text arrives.
#include <algorithm>
#include <cmath>

#include "GUI/AGUI2MessagePopupFlare.h"
#include "GameGUISupport.h"

using namespace guigame;

// Plays the pop-up's whole run from idle back to idle in fixed steps, noting in locals the flare's
// highest level and the first moments at which the flare is gone and the score is back.
TEST_F(GameGUITest, MessageFlaresPeakAtNineTenthsAndTheTargetWaitsForTheText)
{
  T2GUIElement* pRoot = m_pGUI->GetRootElement();
  T2GUIRectangle oScore;
  oScore.SetDimensions(40.0f, 20.0f);
  oScore.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
  pRoot->AddChildTail(oScore);
  AGUI2MessagePopupFlare oMessage;
  pRoot->AddChildTail(oMessage);
  oMessage.InitFlares();
  EXPECT_EQ(oMessage.GetState(), AGUI2MessagePopupFlare::STATE_IDLE);

  oMessage.ShowMessage(u"Bonus!", 0.5f, &oScore, 0xFFFFFF00, 0xFFFF0000);
  EXPECT_FALSE(oScore.IsVisible());
  EXPECT_EQ(oMessage.GetPopup().GetParent(), &oMessage);
  // The score's centre, measured from the screen's.
  EXPECT_EQ(oMessage.GetPopup().m_vEndPosition.x, 400.0f - 20.0f);
  // The expected numbers are for a root of 800 x 600 with y growing downwards. The score is 40 x
  // 20 in the top-right corner, so its centre is at (380, -290).
  EXPECT_EQ(oMessage.GetPopup().m_vEndPosition.y, -300.0f + 10.0f);

  // A negative time means not seen yet, so each of the two moments is stored once and not
  // overwritten by later steps.
  float fPeak = 0.0f, fGoneAt = -1.0f, fShownAt = -1.0f;
  // 180 steps are three seconds, long enough to pass the text's arrival at about 2.1 s.
  for (int i = 1; i <= 180; i++)
  {
    oMessage.Tick(1.0f / 60.0f);
    const float fTime = float(i) / 60.0f;
    fPeak = std::max(fPeak, oMessage.GetFlare(0).GetLevel());
    // The first tenth of a second is left out, so that a sprite not yet showing is not taken for
    // one that has already faded.
    if (fGoneAt < 0.0f && fTime > 0.1f && !oMessage.GetFlare(0).GetSprite().IsVisible()) fGoneAt = fTime;
    if (fShownAt < 0.0f && oScore.IsVisible()) fShownAt = fTime;
  }
  EXPECT_NEAR(fPeak, 0.9f, 0.03f);
  EXPECT_NEAR(fGoneAt, 0.77f, 0.04f);
  EXPECT_NEAR(fShownAt, 2.1f, 0.05f);
  EXPECT_EQ(oMessage.GetState(), AGUI2MessagePopupFlare::STATE_IDLE);
  EXPECT_EQ(oMessage.GetPopup().GetPopupText(), nullptr);
  // Both elements are locals in a tree owned by the fixture, so they are unlinked before they go
  // out of scope.
  oMessage.RemoveSelf();
  oScore.RemoveSelf();
}

TEST_F(GameGUITest, AFlareBreathesWithinItsPulse)
{
  AGUI2Flare oFlare;
  oFlare.Create("Flare", 0.0f, 0.1f, 0.0f, 0.2f, 0.1f, 0.5f, 5.0f);
  EXPECT_EQ(oFlare.GetSprite().GetWidth(), 16.0f);
  EXPECT_EQ(oFlare.GetTransform().GetScaleX(), 5.0f);
  oFlare.SetActive(TTRUE, 0.0f);
  for (int i = 0; i < 300; i++)
  {
    oFlare.Tick(1.0f / 30.0f);
    const T2GUITransform& rSprite = oFlare.GetSprite().GetTransform();
    // The length of the x axis is the scale whatever the sprite's rotation, which a single matrix
    // element would not give.
    const float fScale = std::sqrt(rSprite.GetXAxis().x * rSprite.GetXAxis().x + rSprite.GetXAxis().y * rSprite.GetXAxis().y);
    EXPECT_GE(fScale, 0.9f - 1e-5f);
    EXPECT_LE(fScale, 1.0f + 1e-5f);
    // Half of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(oFlare.GetSprite().GetColour() >> 24, 127u) << "alpha 0.5, always";
  }
  // Off: fades out from where it is and hides.
  oFlare.SetActive(TFALSE, 4.0f);
  for (int i = 0; i < 8; i++) oFlare.Tick(1.0f / 30.0f);
  EXPECT_FALSE(oFlare.GetSprite().IsVisible());
}
