// The interaction prompt's two lines.
#include "support/TScreenTest.h"

#include "HUD/AInteractionHudElement.h"

using namespace Vorlen;

namespace {

class AInteractionHudElementTest : public testsupport::TScreenTest
{
protected:
  // The prompt is one of the elements the HUD starts with, so the tests look it up and do not add
  // or remove it.
  AInteractionHudElement* Prompt() { return m_pHud->FindInteractionElement(); }
};

}  // namespace

TEST_F(AInteractionHudElementTest, LinesShowWhileInUseAndKeepTheirWidthUnlessGivenOne)
{
  AInteractionHudElement* pPrompt = Prompt();
  ASSERT_NE(pPrompt, nullptr);
  AGUI2TextBox& rLine0 = pPrompt->GetLineBox(0);
  AGUI2TextBox& rLine1 = pPrompt->GetLineBox(1);
  EXPECT_EQ(rLine0.GetParent(), m_pGUI->GetRootElement());
  EXPECT_EQ(rLine1.GetParent(), &rLine0) << "line 1 sits above line 0 and moves with it";
  EXPECT_FLOAT_EQ(rLine0.GetWidth(), 0.7f * m_pGUI->GetRootElement()->GetWidth());

  // The fifth argument picks the line, the sixth is its colour and the last its width. A negative
  // width means "keep the present one".
  pPrompt->SetLine(u"Milk the cow", 2, nullptr, -1, 0, 0xFFFFFFFF, -1.0f);
  pPrompt->Show();
  EXPECT_TRUE(rLine0.IsVisible());
  EXPECT_FALSE(rLine1.IsVisible()) << "no text was set for line 1";
  EXPECT_EQ(std::u16string(pPrompt->GetLine(0)), u"Milk the cow");
  EXPECT_FLOAT_EQ(rLine0.GetWidth(), 0.7f * m_pGUI->GetRootElement()->GetWidth()) << "-1 keeps the width";
  for (float fWidth : {-5.0f, -1.0f})
  {
    pPrompt->SetLine(u"x", 0, nullptr, 0, 0, 0xFFFFFFFF, fWidth);
    EXPECT_FLOAT_EQ(rLine0.GetWidth(), 0.7f * m_pGUI->GetRootElement()->GetWidth()) << fWidth;
  }
  pPrompt->SetLine(u"y", 0, nullptr, 0, 1, 0xFF00FF00, 0.0f);
  EXPECT_EQ(rLine1.GetWidth(), 0.0f);
  EXPECT_EQ(rLine1.GetColour(), 0xFF00FF00u);
  // A line that has text comes back after a hide and show.
  pPrompt->Hide();
  pPrompt->Show();
  EXPECT_TRUE(rLine1.IsVisible());

  // A null text empties the line and hides it; GetLine then returns null, not an empty string.
  pPrompt->SetLine(nullptr, 0, nullptr, 0, 1, 0xFFFFFFFF, -1.0f);
  EXPECT_FALSE(rLine1.IsVisible());
  EXPECT_EQ(pPrompt->GetLine(1), nullptr);
  pPrompt->FitToScreen();
  EXPECT_FLOAT_EQ(rLine1.GetWidth(), 0.7f * m_pGUI->GetRootElement()->GetWidth());
}
