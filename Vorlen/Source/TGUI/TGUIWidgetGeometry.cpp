// The widget's geometry, hit testing, layout and drawing walk.
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIDisplayContext.h"
#include "TGUI/TGUILayoutManager.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIWidget.h"
#include "TGUI/TGUIWidgetClassInfo.h"

namespace Vorlen {

void TGUIWidget::SetPosition(TINT32 a_iX, TINT32 a_iY)
{
  // The comparison is made after narrowing, on the values that would be stored. Moving a widget
  // leaves its layout valid, because its children are placed relative to it.
  if (m_iX == TINT16(a_iX) && m_iY == TINT16(a_iY)) return;
  m_iX = TINT16(a_iX);
  m_iY = TINT16(a_iY);
}

void TGUIWidget::CenterInParent()
{
  if (!m_pParent) return;
  // Works on the full sizes, not the client area. A widget larger than its parent gets a negative
  // position: width 100 in a parent of 50 gives x = -25.
  SetPosition((m_pParent->m_iWidth - m_iWidth) / 2, (m_pParent->m_iHeight - m_iHeight) / 2);
}

void TGUIWidget::StoreWidth(TINT32 a_iWidth)
{
  // Only a real change of the stored 16-bit value invalidates the layout. The size mode is left
  // alone, so automatic sizing can store a result without turning the axis into a fixed one.
  if (m_iWidth == TINT16(a_iWidth)) return;
  m_iWidth = TINT16(a_iWidth);
  m_uiLayoutValid = 0;
}

void TGUIWidget::StoreHeight(TINT32 a_iHeight)
{
  if (m_iHeight == TINT16(a_iHeight)) return;
  m_iHeight = TINT16(a_iHeight);
  m_uiLayoutValid = 0;
}

void TGUIWidget::SetSize(TINT32 a_iWidth, TINT32 a_iHeight)
{
  SetWidth(a_iWidth);
  SetHeight(a_iHeight);
}

void TGUIWidget::SetWidth(TINT32 a_iWidth)
{
  StoreWidth(a_iWidth);
  // An explicit width pins the axis: from here on ComputeSize and SetWidthIfAuto leave it alone
  // until SetSizeModes changes the mode.
  m_uiSizeModeX = SIZE_FIXED;
}

void TGUIWidget::SetHeight(TINT32 a_iHeight)
{
  StoreHeight(a_iHeight);
  m_uiSizeModeY = SIZE_FIXED;
}

void TGUIWidget::SetSizeIfAuto(TINT32 a_iWidth, TINT32 a_iHeight)
{
  // One fixed axis blocks both, unlike calling SetWidthIfAuto and SetHeightIfAuto in turn, which
  // would still change the automatic one.
  if (m_uiSizeModeX == SIZE_FIXED || m_uiSizeModeY == SIZE_FIXED) return;
  StoreWidth(a_iWidth);
  StoreHeight(a_iHeight);
}

void TGUIWidget::SetWidthIfAuto(TINT32 a_iWidth)
{
  if (m_uiSizeModeX != SIZE_FIXED) StoreWidth(a_iWidth);
}

void TGUIWidget::SetHeightIfAuto(TINT32 a_iHeight)
{
  if (m_uiSizeModeY != SIZE_FIXED) StoreHeight(a_iHeight);
}

void TGUIWidget::GetStyleMargins(TINT32& a_rLeft, TINT32& a_rRight, TINT32& a_rTop, TINT32& a_rBottom) const
{
  a_rLeft = m_pStyle ? m_pStyle->GetMarginLeft() : 0;
  a_rRight = m_pStyle ? m_pStyle->GetMarginRight() : 0;
  a_rTop = m_pStyle ? m_pStyle->GetMarginTop() : 0;
  a_rBottom = m_pStyle ? m_pStyle->GetMarginBottom() : 0;
}

TINT32 TGUIWidget::GetClientWidth() const
{
  TINT32 iLeft, iRight, iTop, iBottom;
  GetStyleMargins(iLeft, iRight, iTop, iBottom);
  // Goes negative when the margins are wider than the widget; callers get the value unclamped.
  return m_iWidth - iLeft - iRight;
}

TINT32 TGUIWidget::GetClientHeight() const
{
  TINT32 iLeft, iRight, iTop, iBottom;
  GetStyleMargins(iLeft, iRight, iTop, iBottom);
  return m_iHeight - iTop - iBottom;
}

void TGUIWidget::GetClientSize(TINT32& a_rWidth, TINT32& a_rHeight) const
{
  a_rWidth = GetClientWidth();
  a_rHeight = GetClientHeight();
}

TBOOL TGUIWidget::CanSetWidth() const
{
  // A free width may be set by hand only while no layout manager of the parent is in charge of it.
  // A preferred width is refused in either case, since ComputeSize derives it from the content.
  return m_uiSizeModeX == SIZE_FIXED || (m_uiSizeModeX == SIZE_FREE && (!m_pParent || !m_pParent->m_pLayout));
}

TBOOL TGUIWidget::CanSetHeight() const
{
  return m_uiSizeModeY == SIZE_FIXED || (m_uiSizeModeY == SIZE_FREE && (!m_pParent || !m_pParent->m_pLayout));
}

TBOOL TGUIWidget::CanSetPosition() const
{
  return m_uiPlaceMode == PLACE_FIXED || (m_uiPlaceMode == PLACE_MANAGED && (!m_pParent || !m_pParent->m_pLayout));
}

void TGUIWidget::LocalToScreen(TINT32 a_iX, TINT32 a_iY, TINT32& a_rX, TINT32& a_rY) const
{
  a_rX = a_iX;
  a_rY = a_iY;
  // The walk starts at this widget, because the point is relative to its own top left corner, and
  // it includes the root's position. ScreenToLocal subtracts the same offsets.
  for (const TGUIWidget* pWidget = this; pWidget; pWidget = pWidget->m_pParent)
  {
    a_rX += pWidget->m_iX;
    a_rY += pWidget->m_iY;
  }
}

void TGUIWidget::ScreenToLocal(TINT32 a_iX, TINT32 a_iY, TINT32& a_rX, TINT32& a_rY) const
{
  a_rX = a_iX;
  a_rY = a_iY;
  for (const TGUIWidget* pWidget = this; pWidget; pWidget = pWidget->m_pParent)
  {
    a_rX -= pWidget->m_iX;
    a_rY -= pWidget->m_iY;
  }
}

TBOOL TGUIWidget::ContainsPoint(TINT32 a_iX, TINT32 a_iY, TINT32& a_rLocalX, TINT32& a_rLocalY) const
{
  const TINT32 iX = a_iX - m_iX;
  const TINT32 iY = a_iY - m_iY;
  // The right and bottom edges are outside: x 10 with width 20 covers 10 to 29, local 0 to 19. The
  // outputs are written only on a hit, which GetDeepestChildAt relies on to keep its last good
  // point.
  if (iX < 0 || iX >= m_iWidth || iY < 0 || iY >= m_iHeight) return TFALSE;
  a_rLocalX = iX;
  a_rLocalY = iY;
  return TTRUE;
}

TGUIWidget* TGUIWidget::HitTest(TINT32 a_iX, TINT32 a_iY, TINT32& a_rLocalX, TINT32& a_rLocalY, TUINT32 a_uiMask, TUINT32 a_uiValue)
{
  // From the tail, so the child drawn on top is asked first. A child whose rectangle holds the
  // point may still return null, and then the siblings beneath it get their turn.
  for (TGUIWidget* pChild = m_oChildren.Tail(); pChild != m_oChildren.End(); pChild = pChild->Prev())
  {
    TINT32 iX = 0, iY = 0;
    if ((pChild->m_uiState & a_uiMask) != a_uiValue || !pChild->ContainsPoint(a_iX, a_iY, iX, iY)) continue;
    if (TGUIWidget* pHit = pChild->HitTest(iX, iY, a_rLocalX, a_rLocalY, a_uiMask, a_uiValue)) return pHit;
  }
  const TGUIWidgetClassInfo* pClass = GetWidgetClassInfo();
  // A class with component slots leaves the decision to its style, so without a style it cannot be
  // hit itself, though its children can. A class without slots accepts the point as it is; its
  // rectangle was checked by the parent's loop, and for the starting widget not at all.
  if (pClass && pClass->GetNumComponentSlots() > 0)
  {
    if (!m_pStyle || !m_pStyle->HitTest(this, a_iX, a_iY, m_uiState, m_pParameterValues, m_pComponentData)) return TNULL;
  }
  a_rLocalX = a_iX;
  a_rLocalY = a_iY;
  return this;
}

TGUIWidget* TGUIWidget::GetChildAt(TINT32 a_iX, TINT32 a_iY, TUINT32 a_uiMask, TUINT32 a_uiValue) const
{
  TINT32 iX = 0, iY = 0;
  return GetChildAt(a_iX, a_iY, iX, iY, a_uiMask, a_uiValue);
}

TGUIWidget* TGUIWidget::GetChildAt(TINT32 a_iX, TINT32 a_iY, TINT32& a_rLocalX, TINT32& a_rLocalY, TUINT32 a_uiMask, TUINT32 a_uiValue) const
{
  // Topmost match among the direct children, by rectangle and state bits only. Mask 5 with value 5
  // asks for enabled and visible.
  for (TGUIWidget* pChild = m_oChildren.Tail(); pChild != m_oChildren.End(); pChild = pChild->Prev())
    if ((pChild->m_uiState & a_uiMask) == a_uiValue && pChild->ContainsPoint(a_iX, a_iY, a_rLocalX, a_rLocalY)) return pChild;
  return TNULL;
}

TGUIWidget* TGUIWidget::GetDeepestChildAt(TINT32 a_iX, TINT32 a_iY, TUINT32 a_uiMask, TUINT32 a_uiValue)
{
  TGUIWidget* pWidget = this;
  // The pair is input and output of each GetChildAt call: every step down turns it into the
  // coordinates of the child found. The descent never backs up to a lower sibling, and it returns
  // this widget when no child matches.
  TINT32 iX = a_iX, iY = a_iY;
  while (TGUIWidget* pChild = pWidget->GetChildAt(iX, iY, iX, iY, a_uiMask, a_uiValue)) pWidget = pChild;
  return pWidget;
}

void TGUIWidget::LayoutChildren()
{
  if (m_pLayout)
  {
    // The manager takes over completely; this method then calls no child's Layout itself.
    m_pLayout->ArrangeChildren(this);
    return;
  }
  for (TGUIWidget* pChild = m_oChildren.Begin(); pChild != m_oChildren.End(); pChild = pChild->Next()) pChild->Layout();
}

void TGUIWidget::ComputeSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight)
{
  const TBOOL bAuto = m_uiSizeModeX != SIZE_FIXED || m_uiSizeModeY != SIZE_FIXED;
  // Children are updated before the measuring below, so that the layout manager sees their current
  // sizes.
  for (TGUIWidget* pChild = m_oChildren.Begin(); pChild != m_oChildren.End(); pChild = pChild->Next())
  {
    pChild->UpdateSize(TUINT16(a_iMaxWidth), TUINT16(a_iMaxHeight));
    // Validity is only withdrawn here, never granted. A widget fixed on both axes does not depend
    // on its children's sizes and keeps its flag.
    if (!pChild->m_uiSizeValid && bAuto) m_uiSizeValid = 0;
  }
  if (!bAuto) return;
  // Without a layout manager the zeros remain, so an automatic axis shrinks to 0.
  TINT32 iWidth = 0, iHeight = 0;
  if (m_pLayout) m_pLayout->MeasureChildren(this, iWidth, iHeight);
  if (m_uiSizeModeX != SIZE_FIXED) StoreWidth(iWidth);
  if (m_uiSizeModeY != SIZE_FIXED) StoreHeight(iHeight);
}

TBOOL TGUIWidget::Render(TGUIDisplayContext* a_pContext)
{
  // The style draws first, so whatever the emitter's listeners draw comes on top of it.
  if (m_pStyle && a_pContext) m_pStyle->Render(*a_pContext, this, m_uiState, m_pParameterValues, m_pComponentData);
  m_oRenderEmitter.Throw(a_pContext);
  return TFALSE;
}

namespace {

TColor WidgetAlphaColour(TFLOAT a_fAlpha)
{
  // The fraction is cut off, so 0.5 gives 127. Alpha has to lie between 0 and 1 for the product to
  // fit the byte.
  return TColor(255, 255, 255, TUINT8(TINT32(a_fAlpha * 255.0f)));
}

}  // namespace

// Walks the tree without recursion, using the parent and sibling links. Every region pushed on the
// way down stays on the context until the walk climbs out of that widget, so children are drawn
// inside their ancestors' regions.
TGUIWidget* TGUIWidget::RenderTree(TGUIDisplayContext* a_pContext, TGUIWidget* a_pResumeFrom)
{
  if (m_oChildren.IsEmpty() || !a_pContext) return TNULL;
  TGUIWidget* pCurrent = a_pResumeFrom;
  // Only a fresh walk pushes this widget's own region. A resumed one relies on the context still
  // holding the regions and colours that the suspended call left pushed.
  if (!pCurrent)
  {
    pCurrent = m_oChildren.Head();
    a_pContext->PushRegion(m_iX, m_iY, m_iWidth, m_iHeight);
  }
  TBOOL bSuspend = TFALSE;
  for (;;)
  {
    // A hidden widget is skipped with its whole subtree, since the descent to its children lies
    // inside this branch.
    if (pCurrent->m_uiState & STATE_VISIBLE)
    {
      a_pContext->PushRegion(pCurrent->m_iX, pCurrent->m_iY, pCurrent->m_iWidth, pCurrent->m_iHeight);
      a_pContext->SetTime(pCurrent->m_fAnimSync);
      // The same test decides the matching pop, so a widget's alpha must not change to or from 1
      // while its subtree is being drawn, or the colour stack loses its balance.
      if (pCurrent->m_fAlpha != 1.0f) a_pContext->PushColour(WidgetAlphaColour(pCurrent->m_fAlpha));
      bSuspend = pCurrent->Render(a_pContext);
      // With children the pops are put off: region and colour stay in force for the subtree and
      // are undone in the climb below.
      if (!pCurrent->m_oChildren.IsEmpty())
      {
        pCurrent = pCurrent->m_oChildren.Head();
        continue;
      }
      a_pContext->PopRegion();
      if (pCurrent->m_fAlpha != 1.0f) a_pContext->PopColour();
    }
    // The last sibling is done, so the walk climbs, undoing one ancestor per step until one has a
    // next sibling. For a first child with one child of its own and a second child, the order is
    // first, grandchild, one climb, second.
    while (pCurrent->Next() == pCurrent->m_pParent->m_oChildren.End())
    {
      pCurrent = pCurrent->m_pParent;
      a_pContext->PopRegion();
      // No colour was pushed for the starting widget, so none is popped for it. Its region is
      // popped before the return, which leaves the stack as it was before the walk.
      if (pCurrent->m_fAlpha != 1.0f && pCurrent != this) a_pContext->PopColour();
      if (pCurrent == this) return TNULL;
    }
    pCurrent = pCurrent->Next();
    // Checked after the step to the next widget, so that resuming does not draw the same widget
    // twice.
    if (bSuspend) return pCurrent;
  }
}

// Component slots

void TGUIWidget::InvalidateComponentData(TBOOL a_bRecursive)
{
  if (m_pStyle)
    for (TINT32 i = 0; i < m_uiNumComponentData; i++) m_pComponentData[i].ClearCachedData();
  if (!a_bRecursive) return;
  // Recursion goes on through children even when this widget has no style and thus nothing of its
  // own to clear.
  for (TGUIWidget* pChild = m_oChildren.Begin(); pChild != m_oChildren.End(); pChild = pChild->Next()) pChild->InvalidateComponentData(TTRUE);
}

void TGUIWidget::SetComponentRect(TINT32 a_iSlot, TINT32 a_iX, TINT32 a_iY, TINT32 a_iWidth, TINT32 a_iHeight)
{
  if (a_iSlot < 0 || a_iSlot >= m_uiNumComponentData) return;
  m_pComponentData[a_iSlot].SetRect(TGUIRect(a_iX, a_iY, a_iWidth, a_iHeight));
}

void TGUIWidget::GetComponentRect(TINT32 a_iSlot, TINT32& a_rX, TINT32& a_rY, TINT32& a_rWidth, TINT32& a_rHeight) const
{
  // Zeroed first, so a slot out of range yields an empty rectangle rather than leaving the
  // caller's variables untouched.
  a_rX = a_rY = a_rWidth = a_rHeight = 0;
  if (a_iSlot < 0 || a_iSlot >= m_uiNumComponentData) return;
  const TGUIRect& rRect = m_pComponentData[a_iSlot].GetRect();
  a_rX = rRect.x;
  a_rY = rRect.y;
  a_rWidth = rRect.width;
  a_rHeight = rRect.height;
}

void TGUIWidget::GetComponentInnerRect(TINT32 a_iSlot, TINT32& a_rX, TINT32& a_rY, TINT32& a_rWidth, TINT32& a_rHeight) const
{
  GetComponentRect(a_iSlot, a_rX, a_rY, a_rWidth, a_rHeight);
  const TGUIStyle::SlotStyle* pSlot = m_pStyle ? m_pStyle->GetSlotStyle(a_iSlot) : TNULL;
  if (!pSlot) return;
  a_rX += pSlot->GetMarginLeft();
  a_rY += pSlot->GetMarginTop();
  // Both margins come off the size because the origin has already moved by the near one. A
  // rectangle at 10, 10 of 100 by 20 with margins of 4 becomes 14, 14 of 92 by 12.
  a_rWidth -= pSlot->GetMarginLeft() + pSlot->GetMarginRight();
  a_rHeight -= pSlot->GetMarginTop() + pSlot->GetMarginBottom();
}

void TGUIWidget::SetLayout(TGUILayoutManager* a_pLayout)
{
  // Setting the current manager again must not delete it, as the pointer stored next would dangle.
  // Passing null removes the manager.
  if (m_pLayout && m_pLayout != a_pLayout) m_pLayout->Delete();
  m_pLayout = a_pLayout;
}

}  // namespace Vorlen
