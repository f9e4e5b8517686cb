// A dialog takes the primary press that no child took, with its release,
// and measures to at least what its border needs.
#include <string>
#include <vector>

#include "Plugins/PGUI/PGUIDialog.h"
#include "Plugins/PGUI/PGUIOverlayLayout.h"
#include "PGUITestSupport.h"

using namespace Vorlen;

namespace pguitest {

namespace {

const char* const kDialogStyle =
    "[texturesections]\n\t\"Bar\" \"sheet.tga\" 0 0 30 10 0 false false false;\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUIDialog;\nname = Framed;\n"
    "component[border] { marginleft = 2; marginright = 3; state { component { type = TGUIIconComponent; element[icon] { texture { name = Bar; } } } } }\n";

// A widget that takes the presses of one doodad and tells every press and
// release it hears.
class DialogProbe : public testsupport::TTestGUIButton
{
public:
  DialogProbe(const char* a_szName, std::vector<std::string>* a_pLog) : TTestGUIButton(a_szName, a_pLog), m_pLog(a_pLog) {}
  TBOOL OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions) override
  {
    m_pLog->push_back(std::string(GetName().GetString()) + " up");
    return TTestGUIButton::OnButtonUp(a_pEvent, a_uiActions);
  }

private:
  std::vector<std::string>* m_pLog;
};

}  // namespace

TEST_F(PGUIScreenTest, ADialogConsumesAPrimaryPressAndItsReleaseOnly)
{
  std::vector<std::string> aLog;
  DialogProbe* pOuter = new DialogProbe("outer", &aLog);
  PGUIDialog* pDialog = new PGUIDialog;
  DialogProbe* pInner = new DialogProbe("inner", &aLog);
  pInner->m_iTakes = 3;
  m_pScreen->AddChild(pOuter);
  pOuter->AddChild(pDialog);
  pDialog->AddChild(pInner);
  m_pScreen->SetFocus(pInner, TFALSE);
  ASSERT_EQ(m_pScreen->GetFocus(), pInner);
  aLog.clear();
  const TInputInterface::InputEvent oPress{TNULL, 7, TInputInterface::EVENT_TYPE_DOWN};
  const TInputInterface::InputEvent oRelease{TNULL, 7, TInputInterface::EVENT_TYPE_UP};

  // The child goes first; what it leaves stops at the dialog.
  EXPECT_TRUE(m_pScreen->RouteButtonDown(&oPress, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_TRUE(pDialog->IsPressCaptured());
  EXPECT_TRUE(m_pScreen->RouteButtonUp(&oRelease, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_FALSE(pDialog->IsPressCaptured());
  EXPECT_EQ(aLog, std::vector<std::string>({"inner down", "inner up"}));

  // A release with no press taken, a secondary press and a key go on up.
  aLog.clear();
  EXPECT_FALSE(m_pScreen->RouteButtonUp(&oRelease, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_FALSE(m_pScreen->RouteButtonDown(&oPress, TGUIScreen::ACTION_POINTER_SECONDARY));
  EXPECT_FALSE(m_pScreen->RouteButtonDown(&oPress, TGUIScreen::ACTION_ACCEPT));
  EXPECT_FALSE(pDialog->IsPressCaptured());
  EXPECT_EQ(aLog, std::vector<std::string>({"inner up", "outer up", "inner down", "outer down", "inner down", "outer down"}));

  // A press the child takes never reaches the dialog.
  const TInputInterface::InputEvent oTaken{TNULL, 3, TInputInterface::EVENT_TYPE_DOWN};
  EXPECT_TRUE(m_pScreen->RouteButtonDown(&oTaken, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_FALSE(pDialog->IsPressCaptured());

  // A clone starts with no press taken.
  pDialog->OnButtonDown(&oPress, TGUIScreen::ACTION_POINTER_PRIMARY);
  TGUIWidget* pCopy = pDialog->Clone();
  EXPECT_FALSE(static_cast<PGUIDialog*>(pCopy)->IsPressCaptured());
  EXPECT_EQ(pCopy->GetChildCount(), 1);
  pCopy->Delete();
  // The probes log into this test's vector.
  m_pScreen.reset();
}

TEST_F(PGUITest, ADialogIsAtLeastAsLargeAsItsBorderUnlessFixed)
{
  ASSERT_TRUE(Load(kDialogStyle));
  PGUIDialog oDialog;
  oDialog.SetStyle(m_pManager->FindStyle(TPString8("Framed")));
  ASSERT_NE(oDialog.GetStyle(), nullptr);
  oDialog.SetSizeModes(TGUIWidget::SIZE_PREFERRED, TGUIWidget::SIZE_FREE);
  oDialog.UpdateSize(0xFFFF, 0xFFFF);
  EXPECT_TRUE(oDialog.IsSizeValid());
  EXPECT_EQ(oDialog.GetWidth(), 35);
  EXPECT_EQ(oDialog.GetHeight(), 10);
  // Children larger than the border win on their axis.
  oDialog.SetLayout(new PGUIOverlayLayout);
  oDialog.AddChild(new PGUITestBox(50, 4));
  oDialog.UpdateSize(0xFFFF, 0xFFFF);
  EXPECT_EQ(oDialog.GetWidth(), 50);
  EXPECT_EQ(oDialog.GetHeight(), 10);

  // Background and border cover the whole dialog.
  oDialog.SetSize(60, 40);
  oDialog.Layout();
  EXPECT_TRUE(oDialog.IsLayoutValid());
  for (TINT32 iElement : {0, 1})
  {
    TINT32 iX, iY, iWidth, iHeight;
    oDialog.GetComponentRect(iElement, iX, iY, iWidth, iHeight);
    EXPECT_EQ(iWidth, 60) << iElement;
    EXPECT_EQ(iHeight, 40) << iElement;
  }

  // Fixed on both axes: the definition's size stays.
  oDialog.SetSize(5, 4);
  oDialog.UpdateSize(0xFFFF, 0xFFFF);
  EXPECT_EQ(oDialog.GetWidth(), 5);
  EXPECT_EQ(oDialog.GetHeight(), 4);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

}  // namespace pguitest
