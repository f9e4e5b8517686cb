// Labels and text boxes measure by their background and foreground; the
// text box puts its cursor after the foreground, inside the box.
#include "Plugins/PGUI/PGUILabel.h"
#include "Plugins/PGUI/PGUITextBox.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUITextureSection.h"

using namespace Vorlen;

namespace pguitest {

namespace {

const char* const kTextBoxStyles =
    "[texturesections]\n\t\"Tile\" \"sheet.tga\" 0 0 16 16 0 false false false;\n\t\"Text\" \"sheet.tga\" 0 0 100 8 0 false false false;\n"
    "\t\"Caret\" \"sheet.tga\" 0 0 8 12 0 false false false;\n\t\"Block\" \"sheet.tga\" 0 0 60 12 0 false false false;\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUITextBox;\nname = Field;\n"
    "component[foreground] { state { component { type = TGUIIconComponent; element[icon] { param = text; texture {} } } } }\n"
    "component[cursor] { state { component { type = TGUIIconComponent; element[icon] { param = caret; texture {} } } } }\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUILabel;\nname = Caption;\n"
    "component[background] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Tile; } } } } }\n"
    "component[foreground] { state { component { type = TGUITextComponent; element[text] { param = caption; label { font = none; } } } } }\n";

}  // namespace

TEST_F(PGUITest, TheTextBoxCursorFollowsTheTextInsideTheBox)
{
  ASSERT_TRUE(Load(kTextBoxStyles));
  TGUIStyle* pStyle = m_pManager->FindStyle(TPString8("Field"));
  ASSERT_NE(pStyle, nullptr);
  PGUITextBox oBox;
  oBox.SetStyle(pStyle);
  oBox.SetSize(50, 20);
  const TINT32 iText = pStyle->FindParameter(TPString8("text"));
  const TINT32 iCaret = pStyle->FindParameter(TPString8("caret"));
  const struct
  {
    const char* szText;
    const char* szCaret;
    TINT32 iX, iWidth;
  } aCases[] = {{nullptr, "Caret", 0, 8}, {"Caret", "Caret", 8, 8}, {"Text", "Caret", 42, 8}, {"Text", "Block", 0, 60}};
  for (const auto& rCase : aCases)
  {
    PPropertyValue oText, oCaret;
    if (rCase.szText) oText.SetObject(m_pManager->FindTextureSection(TPString8(rCase.szText)));
    oCaret.SetObject(m_pManager->FindTextureSection(TPString8(rCase.szCaret)));
    oBox.SetStyleParameter(iText, oText);
    oBox.SetStyleParameter(iCaret, oCaret);
    oBox.Layout();
    TINT32 iX, iY, iWidth, iHeight;
    oBox.GetComponentRect(2, iX, iY, iWidth, iHeight);
    EXPECT_EQ(iX, rCase.iX) << rCase.szCaret;
    EXPECT_EQ(iWidth, rCase.iWidth);
    EXPECT_EQ(iHeight, 20);
  }
  EXPECT_TRUE(oBox.IsLayoutValid());
  EXPECT_TRUE(oBox.CanFocus());
  EXPECT_FALSE(PGUILabel().CanFocus());
}

TEST_F(PGUITest, ALabelWhoseForegroundDoesNotFitSizesByItsBackground)
{
  ASSERT_TRUE(Load(kTextBoxStyles));
  PGUILabel oLabel;
  oLabel.SetStyle(m_pManager->FindStyle(TPString8("Caption")));
  oLabel.UpdateSize(0xFFFF, 0xFFFF);
  EXPECT_FALSE(oLabel.IsSizeValid());
  EXPECT_EQ(oLabel.GetWidth(), 16);
  EXPECT_EQ(oLabel.GetHeight(), 16);
  // A fixed label keeps its size and measures as valid.
  oLabel.SetSize(30, 12);
  oLabel.UpdateSize(0xFFFF, 0xFFFF);
  EXPECT_TRUE(oLabel.IsSizeValid());
  EXPECT_EQ(oLabel.GetWidth(), 30);
  EXPECT_STREQ(oLabel.GetWidgetClassInfo()->GetComponentSlot(1).GetString(), "foreground");
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

}  // namespace pguitest
