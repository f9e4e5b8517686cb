/*
 * Shows one menu of a tree in a dialog, passes key and button input on to that tree, and positions
 * itself on the screen. The show methods store the menu and the highlighted entry, BuildItems
 * finds the named parts and fills the bucket, and SetHighlightWidget then restyles the entry's
 * widget and switches the marker parts. That order matters, since each step reads what the one
 * before it stored. Place runs on the finished sizes and hands a position on to the next dialog
 * through its arguments.
 */
#include "Plugins/PGUI/PGUIMenuDialog.h"

#include <algorithm>

#include "Plugins/PGUI/PGUIButton.h"
#include "Plugins/PGUI/PGUIElementSizing.h"
#include "Plugins/PGUI/PGUIMenuTree.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIStyle.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIMenuDialog)
TDEFINE_CLASS_RECORD(PGUIMenuDialog, PGUIDialog, 0, 1)

PGUIClassRecord PGUIMenuDialog::ms_oRecord;
TPString8 PGUIMenuDialog::ms_oBucketName;
TPString8 PGUIMenuDialog::ms_oHeadingName;
TPString8 PGUIMenuDialog::ms_oItemSelectedName;
TPString8 PGUIMenuDialog::ms_oItemBackName;

void PGUIMenuDialog::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(PGUIDialog));
  ms_oBucketName = TPString8("_MenuBucket");
  ms_oHeadingName = TPString8("_MenuHeading");
  ms_oItemSelectedName = TPString8("_ItemSelected");
  ms_oItemBackName = TPString8("_ItemBack");
  // After the dialog's "background" and "border".
  ms_oRecord.BeginWidget(&ms_oClass, "Menu Dialog", PGUIDialog::GetDialogClassInfo());
  ms_oRecord.AddElement("menubackground");
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIMenuDialog::DeinitialiseClass()
{
  ms_oRecord.Destroy();
  ms_oBucketName = TPString8();
  ms_oHeadingName = TPString8();
  ms_oItemSelectedName = TPString8();
  ms_oItemBackName = TPString8();
}

PGUIMenuDialog::PGUIMenuDialog() : m_oItemWidgets(this, &OnItemPressed) {}

// The copied part pointers stay null until FindParts runs, and the item-widget helper is built
// around this dialog, so presses in a copy call back with the copy.
PGUIMenuDialog::PGUIMenuDialog(const PGUIMenuDialog& a_rOther)
    : PGUIDialog(a_rOther), m_pTree(a_rOther.m_pTree), m_iKind(a_rOther.m_iKind), m_oItemWidgets(this, &OnItemPressed)
{
}

TBOOL PGUIMenuDialog::OnItemPressed(void* a_pCaller, void* a_pOwner, void*)
{
  PGUIMenuDialog* pThis = static_cast<PGUIMenuDialog*>(a_pCaller);
  const TGUIWidget* pButton = static_cast<PGUIButton*>(a_pOwner);
  if (pThis->m_pTree && pThis->GetItemAtWidget(pButton)) pThis->m_pTree->Activate();
  return TTRUE;
}

TBOOL PGUIMenuDialog::OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  // The widget's handling: the dialog's press capture is not used here.
  if (TGUIWidget::OnButtonDown(a_pEvent, a_uiActions)) return TTRUE;
  if (!m_pTree) return TFALSE;
  // Up wins if both bits are set. These are the only actions that start a repeat, matching
  // OnButtonRepeat, which handles just these two.
  if (a_uiActions & (TGUIScreen::ACTION_UP | TGUIScreen::ACTION_DOWN))
  {
    if (a_pEvent) a_pEvent->StartRepeat(0.5f, 0.25f);
    m_pTree->Navigate((a_uiActions & TGUIScreen::ACTION_UP) ? -1 : 1);
    return TTRUE;
  }
  if (a_uiActions & TGUIScreen::ACTION_RIGHT)
  {
    m_pTree->Descend();
    return TTRUE;
  }
  if (a_uiActions & TGUIScreen::ACTION_LEFT)
  {
    m_pTree->Ascend();
    return TTRUE;
  }
  if (a_uiActions & TGUIScreen::ACTION_ACCEPT)
  {
    // While nothing is highlighted the back part is the one shown, so accept then means back. A
    // dialog without that part activates in either case.
    if (m_pHighlightedItem || !m_pItemBack)
      m_pTree->Activate();
    else
      m_pTree->Back();
    return TTRUE;
  }
  if (a_uiActions & TGUIScreen::ACTION_BACK)
  {
    m_pTree->Back();
    return TTRUE;
  }
  return TFALSE;
}

TBOOL PGUIMenuDialog::OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (TGUIWidget::OnButtonRepeat(a_pEvent, a_uiActions)) return TTRUE;
  if (!m_pTree || !(a_uiActions & (TGUIScreen::ACTION_UP | TGUIScreen::ACTION_DOWN))) return TFALSE;
  m_pTree->Navigate((a_uiActions & TGUIScreen::ACTION_UP) ? -1 : 1);
  return TTRUE;
}

TBOOL PGUIMenuDialog::OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  // Skips the dialog's own release handling, as OnButtonDown skipped its press handling; the two
  // have to stay paired.
  return TGUIWidget::OnButtonUp(a_pEvent, a_uiActions);
}

void PGUIMenuDialog::UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight)
{
  SetSizeValid(TTRUE);
  ComputeSize(a_iMaxWidth, a_iMaxHeight);
  if (GetHorizontalSizeMode() == SIZE_FIXED && GetVerticalSizeMode() == SIZE_FIXED) return;
  // Starts from the size left by ComputeSize, so the elements can only enlarge it: 200x100 with a
  // border needing 120x140 becomes 200x140.
  TINT32 iWidth = GetWidth(), iHeight = GetHeight();
  // Elements 0 and 1 are the inherited background and border; "menubackground" follows them and
  // does not count towards the size.
  for (TINT32 iElement : {0, 1})
  {
    TINT32 iElementWidth, iElementHeight;
    PGUIElementMinSize(this, iElement, iElementWidth, iElementHeight);
    iWidth = std::max(iWidth, iElementWidth);
    iHeight = std::max(iHeight, iElementHeight);
  }
  SetWidthIfAuto(iWidth);
  SetHeightIfAuto(iHeight);
}

void PGUIMenuDialog::ShowMenu(PGUIMenuTreeItem* a_pMenu)
{
  m_pMenu = a_pMenu;
  m_pHighlightedItem = TNULL;
  BuildItems();
  // Needed even with no highlight: it replaces the pointer to the previous widget and switches the
  // marker parts over.
  SetHighlightWidget(TNULL);
}

void PGUIMenuDialog::ShowMenuWithHighlight(PGUIMenuTreeItem* a_pEntry)
{
  m_pMenu = a_pEntry ? a_pEntry->GetParent() : TNULL;
  m_pHighlightedItem = a_pEntry;
  BuildItems();
  // Looked up only now because BuildItems both finds the bucket and fills it with the widgets of
  // this menu.
  SetHighlightWidget(PGUIMenuItemWidgets::FindWidget(m_pBucket, m_pMenu, m_iKind, a_pEntry));
}

PGUIMenuTreeItem* PGUIMenuDialog::GetItemAtWidget(const TGUIWidget* a_pWidget) const
{
  return PGUIMenuItemWidgets::FindItem(m_pBucket, m_pMenu, m_iKind, a_pWidget);
}

PGUIMenuTreeItem* PGUIMenuDialog::GetVisibleItem(TINT32 a_iIndex) const
{
  return PGUIMenuItemWidgets::GetShownItem(m_pMenu, m_iKind, a_iIndex);
}

void PGUIMenuDialog::FindParts()
{
  // A part that was found is kept, while a missing one is searched for again at the next build.
  if (!m_pBucket) m_pBucket = FindChild(ms_oBucketName);
  if (!m_pHeading) m_pHeading = FindChild(ms_oHeadingName);
  if (!m_pItemSelected) m_pItemSelected = FindChild(ms_oItemSelectedName);
  if (!m_pItemBack) m_pItemBack = FindChild(ms_oItemBackName);
}

void PGUIMenuDialog::BuildItems()
{
  FindParts();
  // With a null menu the heading keeps what it showed before.
  if (m_pHeading && m_pMenu) m_pMenu->ApplyTo(m_pHeading);
  if (m_pBucket)
    m_oItemWidgets.Fill(m_pBucket, m_pMenu, m_iKind);
  else if (!m_bReportedNoBucket)
  {
    m_bReportedNoBucket = TTRUE;
    TUtil::Log(TUtil::LogType_Warning, "Menu dialog '%s' has no _MenuBucket: its menu shows no entries\n", GetName().GetString());
  }
  UpdateSize(0xFFFF, 0xFFFF);
  Layout();
}

void PGUIMenuDialog::SetHighlightWidget(TGUIWidget* a_pWidget)
{
  m_pHighlightedWidget = a_pWidget;
  if (a_pWidget)
  {
    // Reads both the highlighted widget and the highlighted entry, so callers must have set the
    // entry before they get here.
    UpdateHighlight();
    if (m_pItemSelected && m_pHighlightedItem)
    {
      m_pHighlightedItem->ApplyTo(m_pItemSelected);
      m_pItemSelected->SetVisible(TTRUE);
    }
    if (m_pItemBack) m_pItemBack->SetVisible(TFALSE);
  }
  else
  {
    if (m_pItemSelected) m_pItemSelected->SetVisible(TFALSE);
    if (m_pItemBack)
    {
      m_pItemBack->SetVisible(TTRUE);
      // The back part stands in for a highlighted entry, so it carries the dialog's focus state as
      // that entry's widget would.
      m_pItemBack->SetFlags(STATE_FOCUSED, GetFlags() & STATE_FOCUSED);
    }
  }
  // Switching the markers and restyling the widget can change the space needed, so the dialog is
  // measured and laid out again.
  UpdateSize(0xFFFF, 0xFFFF);
  Layout();
}

// The highlighted widget must not be null here; UpdateHighlight checks it before calling.
TINT32 PGUIMenuDialog::RestyleHighlight()
{
  m_pHighlightedWidget->SetFlags(STATE_FOCUSED, GetFlags() & STATE_FOCUSED);
  // Taken before the style changes, so that the caller can keep the widget centred on its old
  // place.
  const TINT32 iOldHeight = m_pHighlightedWidget->GetHeight();
  const PGUIMenuItemType* pType = m_pHighlightedItem ? m_pHighlightedItem->GetType() : TNULL;
  // A type without a highlight style keeps the item style.
  TGUIStyle* pStyle = pType ? pType->GetHighlightStyle(m_iKind) : TNULL;
  if (pStyle && pStyle != m_pHighlightedWidget->GetStyle()) m_pHighlightedWidget->SetStyle(pStyle);
  return iOldHeight;
}

void PGUIMenuDialog::UpdateHighlight()
{
  if (!m_pHighlightedWidget) return;
  const TINT32 iOldHeight = RestyleHighlight();
  TGUIWidget* pWidget = m_pHighlightedWidget;
  pWidget->UpdateSize(0xFFFF, 0xFFFF);
  pWidget->SetSize(std::max(pWidget->GetWidth(), GetWidth()), pWidget->GetHeight());
  // Half the height difference keeps the vertical centre: a widget at y 50 growing from 20 to 30
  // moves to 45, and its middle stays at 60.
  pWidget->SetPosition(pWidget->GetX(), pWidget->GetY() + (iOldHeight - pWidget->GetHeight()) / 2);
  pWidget->Layout();
}

void PGUIMenuDialog::GetPlacementArea(TINT32& a_rLeft, TINT32& a_rRight, TINT32& a_rTop, TINT32& a_rBottom, TINT32& a_rWidth,
                                      TINT32& a_rHeight) const
{
  a_rLeft = a_rRight = a_rTop = a_rBottom = a_rWidth = a_rHeight = 0;
  if (m_pTree)
  {
    a_rLeft = m_pTree->GetMarginLeft();
    a_rRight = m_pTree->GetMarginRight();
    a_rTop = m_pTree->GetMarginTop();
    a_rBottom = m_pTree->GetMarginBottom();
  }
  // The tree's screen takes precedence over the dialog's own.
  TGUIScreen* pScreen = m_pTree && m_pTree->GetScreen() ? m_pTree->GetScreen() : GetScreen();
  if (pScreen)
  {
    a_rWidth = pScreen->GetWidth();
    a_rHeight = pScreen->GetHeight();
  }
}

void PGUIMenuDialog::Place(TINT32& a_rX, TINT32& a_rY)
{
  // An ancestor dialog is not moved, and x and y pass through unchanged.
  if (m_iKind != KIND_PREVIEW && m_iKind != KIND_CURRENT) return;
  TINT32 iLeft, iRight, iTop, iBottom, iScreenWidth, iScreenHeight;
  GetPlacementArea(iLeft, iRight, iTop, iBottom, iScreenWidth, iScreenHeight);
  TINT32 iX = a_rX, iY = a_rY;
  if (m_iKind == KIND_PREVIEW)
  {
    // A preview starts at the middle of the screen whatever x came in, and is centred vertically
    // on the incoming y.
    iX = iScreenWidth / 2;
    iY = a_rY - GetHeight() / 2;
  }
  // The left and top margins win.
  if (iX + GetWidth() > iScreenWidth - iRight) iX = iScreenWidth - iRight - GetWidth();
  // Checked after the right edge so that it wins for an oversized dialog: with a screen width of
  // 800, margins of 20 and a dialog width of 790, the line above gives -10 and this one 20.
  if (iX < iLeft) iX = iLeft;
  if (iY + GetHeight() > iScreenHeight - iBottom) iY = iScreenHeight - iBottom - GetHeight();
  if (iY < iTop) iY = iTop;
  SetPosition(iX, iY);
  if (m_iKind != KIND_CURRENT || !m_pHighlightedWidget) return;
  // After the clamping iLeft - iX is zero or less, so only a widget with a negative x can move: a
  // dialog at 50 with a margin of 20 allows it down to -30.
  m_pHighlightedWidget->SetPosition(std::max(iLeft - iX, m_pHighlightedWidget->GetX()), m_pHighlightedWidget->GetY());
  TINT32 iScreenX, iScreenY;
  // Converted only after the dialog and the widget have been moved, since the result depends on
  // both positions.
  m_pHighlightedWidget->LocalToScreen(0, 0, iScreenX, iScreenY);
  a_rX = iScreenWidth / 2 + 8;
  // The middle of the highlighted widget, on which a preview placed next centres itself.
  a_rY = iScreenY + m_pHighlightedWidget->GetHeight() / 2;
}
