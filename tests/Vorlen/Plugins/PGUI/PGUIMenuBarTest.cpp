// A menu bar shows one menu's entries as its children and activates exactly
// the entry whose button is pressed.
#include <vector>

#include "Plugins/PGUI/PGUIButton.h"
#include "Plugins/PGUI/PGUIMenuBar.h"
#include "Plugins/PGUI/PGUIStackLayout.h"
#include "PGUIMenuTestSupport.h"
#include "TGUI/TGUIScreen.h"

using namespace Vorlen;

namespace pguitest {

TEST_F(PGUIMenuTest, ABarButtonActivatesExactlyItsEntry)
{
  PGUIMenuTreeItem* pMenu = AddMenu(u"Bar", 3);
  MenuEvents oEvents(*m_pTree);
  PGUIMenuBar* pBar = new PGUIMenuBar;
  pBar->SetLayout(new PGUIStackLayout);
  m_pScreen->AddChild(pBar);
  EXPECT_EQ(pBar->GetTree(), nullptr);
  pBar->SetTree(m_pTree);
  pBar->ShowMenu(pMenu);
  ASSERT_EQ(pBar->GetChildCount(), 3);
  EXPECT_EQ(pBar->GetHighlightedItem(), nullptr);
  EXPECT_EQ(pBar->GetWidth(), 48);
  std::vector<TGUIWidget*> apWidgets;
  for (TINT32 i = 0; i < 3; i++) apWidgets.push_back(pBar->GetChild(i));

  m_pTree->Highlight(pMenu->GetChild(0));
  const TInputInterface::InputEvent oPress{TNULL, 5, TInputInterface::EVENT_TYPE_DOWN};
  const TInputInterface::InputEvent oRelease{TNULL, 5, TInputInterface::EVENT_TYPE_UP};
  PGUIButton* pButton = static_cast<PGUIButton*>(pBar->GetChild(2));
  pButton->OnButtonDown(&oPress, TGUIScreen::ACTION_ACCEPT);
  pButton->OnButtonUp(&oRelease, TGUIScreen::ACTION_ACCEPT);
  EXPECT_EQ(oEvents.apActivated, std::vector<PGUIMenuTreeItem*>({pMenu->GetChild(2)}));
  EXPECT_EQ(oEvents.aClosed, std::vector<bool>({false}));

  // Shown again: the same widgets come back from the free list.
  pBar->ShowMenu(pMenu);
  EXPECT_EQ(pBar->GetItemWidgets().GetNumFree(), 0);
  EXPECT_EQ(pBar->GetItemWidgets().GetNumListeners(), 3);
  for (TINT32 i = 0; i < 3; i++) EXPECT_EQ(pBar->GetChild(i), apWidgets[i]) << i;
  pBar->ShowMenuWithHighlight(pMenu->GetChild(1));
  EXPECT_EQ(pBar->GetHighlightedWidget(), pBar->GetChild(1));

  // A clone keeps the tree and menu but makes no widgets of its own.
  PGUIMenuBar* pCopy = static_cast<PGUIMenuBar*>(pBar->Clone());
  EXPECT_EQ(pCopy->GetTree(), m_pTree);
  EXPECT_EQ(pCopy->GetMenu(), pMenu);
  EXPECT_EQ(pCopy->GetItemWidgets().GetNumListeners(), 0);
  pCopy->Delete();
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

}  // namespace pguitest
