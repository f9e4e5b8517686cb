// The small HUD elements: the menu navigation prompts, the letter box and
// the terrain-section label.
#include "support/TScreenTest.h"

#include <string>

#include "HUD/ALetterBoxHudElement.h"
#include "HUD/AMenuNavHudElement.h"
#include "HUD/ATerrainSectionHudElement.h"

using namespace Vorlen;

namespace {

using AHudElementsTest = testsupport::TScreenTest;

// Returns an empty string for a prompt without text, because building a std::u16string from a null
// pointer is undefined.
std::u16string PromptText(AMenuNavHudElement& a_rPrompts, int a_iIndex)
{
  const TWCHAR* wszText = a_rPrompts.GetPrompt(a_iIndex).GetText();
  return wszText ? std::u16string(wszText) : std::u16string();
}

}  // namespace

TEST_F(AHudElementsTest, PromptsTakeLocaleStringsWithTheirInputTagsAndMinusOneHides)
{
  AMenuNavHudElement& rPrompts = *m_pHud->FindMenuNavElement();
  const std::u16string oSelect = PromptText(rPrompts, 0), oBack = PromptText(rPrompts, 1);
  // The text starts with an input tag, so just the tail is compared: two spaces and six letters
  // make 8. On a shorter text the subtraction wraps round and substr throws, so the test cannot
  // pass by accident.
  EXPECT_EQ(oSelect.substr(oSelect.size() - 8), u"  Select");
  EXPECT_EQ(oBack.substr(oBack.size() - 6), u"  Back");
  EXPECT_TRUE(rPrompts.GetPrompt(0).IsVisible());
  EXPECT_FALSE(rPrompts.GetPrompt(2).IsVisible());
  EXPECT_EQ(rPrompts.GetPrompt(0).GetParent(), &rPrompts.GetBar());
  EXPECT_EQ(rPrompts.GetPrompt(0).GetScale(), 0.75f);
  // Prompts 0 and 1 stand a quarter of the root's width to the left and right of the middle.
  const TFLOAT fQuarter = 0.25f * m_pGUI->GetRootElement()->GetWidth();
  EXPECT_EQ(rPrompts.GetPrompt(0).GetTransform().GetTranslation().x, -fQuarter);
  EXPECT_EQ(rPrompts.GetPrompt(1).GetTransform().GetTranslation().x, fQuarter);

  // The arguments are locale ids, one for each prompt. 1047 is the "Select" text that prompt 0
  // began with, which is why prompt 2 is compared with oSelect below.
  rPrompts.SetPrompts(1050, -1, 1047);
  const std::u16string oKeep = PromptText(rPrompts, 0);
  EXPECT_EQ(oKeep.substr(oKeep.size() - 6), u"  Keep");
  EXPECT_FALSE(rPrompts.GetPrompt(1).IsVisible());
  EXPECT_EQ(PromptText(rPrompts, 1), oBack) << "hidden, it keeps its text";
  EXPECT_TRUE(rPrompts.GetPrompt(2).IsVisible());

  // Hiding does not clear: the texts checked below are those from the call before.
  rPrompts.SetPrompts(-1, -1, -1);
  for (int i = 0; i < AMenuNavHudElement::NUM_PROMPTS; i++) EXPECT_FALSE(rPrompts.GetPrompt(i).IsVisible()) << i;
  EXPECT_EQ(PromptText(rPrompts, 0), oKeep);
  EXPECT_EQ(PromptText(rPrompts, 2), oSelect);

  // The refresh brings back the first two and leaves the third alone.
  rPrompts.SetPromptTexts(nullptr, nullptr, u"Third");
  AHudManager::RefreshMenuNavPrompts();
  EXPECT_TRUE(rPrompts.GetPrompt(0).IsVisible() && rPrompts.GetPrompt(1).IsVisible());
  EXPECT_EQ(PromptText(rPrompts, 2), u"Third");
  // ResetPrompts goes further than the refresh above and hides the third prompt too.
  AMenuNavHudElement::ResetPrompts();
  EXPECT_FALSE(rPrompts.GetPrompt(2).IsVisible());

  rPrompts.SetPromptSpread(2.0f);
  // The spread multiplies the quarter-width offset, so 2 puts prompt 1 half a width from the
  // middle.
  EXPECT_EQ(rPrompts.GetPrompt(1).GetTransform().GetTranslation().x, 2.0f * fQuarter);
  rPrompts.SetPromptScale(0.5f);
  EXPECT_EQ(rPrompts.GetPromptScale(), 0.5f);
}

TEST_F(AHudElementsTest, TheLetterBoxLeavesA16By9PictureAndNoBarsOnWiderScreens)
{
  TFLOAT fWidth, fHeight;
  m_pGUI->GetDimensions(fWidth, fHeight);
  // The bar heights below are worked out from this shape; another one would make the cases
  // meaningless.
  ASSERT_FLOAT_EQ(fHeight, 0.75f * fWidth) << "the test GUI is 4:3";
  m_oWorld.m_pStates->PushState(new AGameState);
  struct Case
  {
    TFLOAT fHeightShare;
    TFLOAT fBar;
  };
  // A 16:9 picture is 0.5625 of the width high. At 0.75 the remaining 0.1875 is split into two
  // bars of 0.09375; at 0.5625 nothing remains, and at 0.5 the negative rest is held at 0.
  for (const Case& rCase : {Case{0.75f, 0.09375f}, Case{0.5625f, 0.0f}, Case{0.5f, 0.0f}})
  {
    // The root is resized before the letter box is added, because the bars are measured right
    // after AddElement with no frame in between.
    m_pGUI->GetRootElement()->SetDimensions(fWidth, rCase.fHeightShare * fWidth);
    ALetterBoxHudElement oLetterBox;
    ASSERT_TRUE(m_pHud->AddElement(&oLetterBox, false, true, false));
    for (T2GUIRectangle* pBar : {&oLetterBox.GetTopBar(), &oLetterBox.GetBottomBar()})
    {
      EXPECT_FLOAT_EQ(pBar->GetHeight(), rCase.fBar * fWidth) << rCase.fHeightShare;
      EXPECT_EQ(pBar->GetWidth(), fWidth);
      EXPECT_EQ(pBar->GetColour(), 0xFF000000u);
    }
    // A new element's shown flag starts out set, and no Show follows while it is. A frame with
    // mask 0 clears it, so bit 8 in the next frame really shows the bars.
    Current()->GetHUDParams().SetFlags(0);
    Frame();
    Current()->GetHUDParams().SetFlags(8);
    Frame();
    EXPECT_TRUE(oLetterBox.GetTopBar().IsVisible());
    Current()->GetHUDParams().SetFlags(0);
    Frame();
    EXPECT_FALSE(oLetterBox.GetBottomBar().IsVisible());
    EXPECT_TRUE(oLetterBox.RemoveFromHud());
  }
  // Gives the root its own size back, so that teardown finds the GUI as SetUp left it.
  m_pGUI->GetRootElement()->SetDimensions(fWidth, fHeight);
}

TEST_F(AHudElementsTest, TheSectionLabelFadesInHoldsAndFadesOut)
{
  ATerrainSectionHudElement& rLabel = *static_cast<ATerrainSectionHudElement*>(m_pHud->FindElement(&TGetClass(ATerrainSectionHudElement)));
  EXPECT_EQ(rLabel.GetLabel().GetParent(), m_pGUI->GetRootElement());
  EXPECT_FALSE(rLabel.GetLabel().IsVisible());
  rLabel.SetText(u"Pond Meadow");
  EXPECT_TRUE(rLabel.GetLabel().IsVisible());
  // Update is called directly, not through Frame, so that each step has a known length. The limit
  // of 100 steps ends the loops if the alpha never gets there.
  const float kStep = 0.05f;
  int iFadeIn = 0, iHold = 0, iFadeOut = 0;
  while (rLabel.GetLabel().GetAlpha() < 1.0f && iFadeIn < 100)
  {
    rLabel.Update(kStep);
    iFadeIn++;
  }
  while (rLabel.GetLabel().GetAlpha() >= 1.0f && iHold < 100)
  {
    rLabel.Update(kStep);
    iHold++;
  }
  while (rLabel.GetLabel().IsVisible() && iFadeOut < 100)
  {
    rLabel.Update(kStep);
    iFadeOut++;
  }
  // Steps of 0.05 s: 0.5 s, 2 s and 0.5 s, give or take the step that
  // crosses a limit.
  EXPECT_NEAR(iFadeIn, 10, 1);
  // 2 s are 40 steps of 0.05 s, and the 41st is the first to take the alpha below 1.
  EXPECT_NEAR(iHold, 41, 1);
  EXPECT_NEAR(iFadeOut, 10, 1);
  rLabel.SetText(nullptr);
  EXPECT_FALSE(rLabel.HasText());
}
