/*
 * Lines up the managed children of a widget in a row or a column. ArrangeChildren runs up to two
 * sizing passes, in which RunSizingPass sums up the children through CollectChildSizes and divides
 * the room; the results travel in a Pass to PlaceChildren, which sets the final sizes and
 * positions. MeasureChildren works the other way, from the children's sizes to the size the parent
 * needs, and is also used between the passes.
 */
#include "Plugins/PGUI/PGUIStackLayout.h"

#include "TGUI/TGUIWidget.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIStackLayout)
TDEFINE_CLASS_RECORD(PGUIStackLayout, PGUILayoutManager, 0, 1)

PGUIClassRecord PGUIStackLayout::ms_oRecord;

namespace {

const char* const s_apStackFlowNames[2] = {"horizontal", "vertical"};

TBOOL StackIsManaged(const TGUIWidget* a_pChild)
{
  return a_pChild->GetPlaceMode() == TGUIWidget::PLACE_MANAGED;
}

}  // namespace

void PGUIStackLayout::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(PGUILayoutManager));
  ms_oRecord.BeginLists(&ms_oClass, GetLayoutManagerSpecs());
  ms_oRecord.AddEnumProperty("justifyhoriz", PGUI_FIELD_ACCESSORS(PGUIStackLayout, m_eJustifyHoriz), 3, g_apPGUIJustifyHorizNames);
  ms_oRecord.AddEnumProperty("justifyvert", PGUI_FIELD_ACCESSORS(PGUIStackLayout, m_eJustifyVert), 3, g_apPGUIJustifyVertNames);
  ms_oRecord.AddEnumProperty("flow", PGUI_FIELD_ACCESSORS(PGUIStackLayout, m_eFlow), 2, s_apStackFlowNames);
  ms_oRecord.RegisterLayout("Stack Layout");
}

void PGUIStackLayout::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIStackLayout::CollectChildSizes(TGUIWidget* a_pWidget, TBOOL a_bSameSize, ChildSizes& a_rSizes) const
{
  // The same Pass object serves both passes, so the sums of the first must not leak into the
  // second.
  a_rSizes = ChildSizes{};
  const TBOOL bHorizontal = IsHorizontal();
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    if (!StackIsManaged(pChild)) continue;
    a_rSizes.iNumManaged++;
    if (!pChild->IsSizeValid()) a_rSizes.iNumInvalid++;
    if (pChild->GetWidth() > a_rSizes.iMaxWidth) a_rSizes.iMaxWidth = pChild->GetWidth();
    if (pChild->GetHeight() > a_rSizes.iMaxHeight) a_rSizes.iMaxHeight = pChild->GetHeight();
    // With equal sizes the sums are set after the loop instead. iNumFree then stays 0, which keeps
    // RunSizingPass from handing out extra room per free child.
    if (a_bSameSize) continue;
    if (bHorizontal)
    {
      const TBOOL bFree = pChild->GetHorizontalSizeMode() == TGUIWidget::SIZE_FREE;
      (bFree ? a_rSizes.iFreeWidth : a_rSizes.iFixedWidth) += pChild->GetWidth();
      if (bFree) a_rSizes.iNumFree++;
    }
    else
    {
      const TBOOL bFree = pChild->GetVerticalSizeMode() == TGUIWidget::SIZE_FREE;
      (bFree ? a_rSizes.iFreeHeight : a_rSizes.iFixedHeight) += pChild->GetHeight();
      if (bFree) a_rSizes.iNumFree++;
    }
  }
  // Equal sizes count as fixed room for the largest child times the number: widths of 30, 50 and
  // 40 need 150.
  if (!a_bSameSize) return;
  if (bHorizontal)
    a_rSizes.iFixedWidth = a_rSizes.iMaxWidth * a_rSizes.iNumManaged;
  else
    a_rSizes.iFixedHeight = a_rSizes.iMaxHeight * a_rSizes.iNumManaged;
}

void PGUIStackLayout::MeasureChildren(TGUIWidget* a_pWidget, TINT32& a_rWidth, TINT32& a_rHeight)
{
  if (a_pWidget->GetChildren().IsEmpty())
  {
    a_rWidth = a_rHeight = 0;
    return;
  }
  const TBOOL bHorizontal = IsHorizontal();
  TINT32 iCount = 0, iMaxWidth = 0, iMaxHeight = 0, iAlong = 0;
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    if (!StackIsManaged(pChild)) continue;
    iCount++;
    // A child with a negative extent adds no size, but it has been counted already and so still
    // takes its gap.
    if (pChild->GetWidth() < 0 || pChild->GetHeight() < 0) continue;
    if (pChild->GetWidth() > iMaxWidth) iMaxWidth = pChild->GetWidth();
    if (pChild->GetHeight() > iMaxHeight) iMaxHeight = pChild->GetHeight();
    iAlong += bHorizontal ? pChild->GetWidth() : pChild->GetHeight();
  }
  TINT32 iContentWidth = bHorizontal ? iAlong : iMaxWidth;
  TINT32 iContentHeight = bHorizontal ? iMaxHeight : iAlong;
  if (m_bSameWidth && bHorizontal)
    iContentWidth = iCount * iMaxWidth;
  else if (m_bSameHeight && !bHorizontal)
    iContentHeight = iCount * iMaxHeight;
  TINT32 iLeft, iRight, iTop, iBottom;
  a_pWidget->GetStyleMargins(iLeft, iRight, iTop, iBottom);
  a_rWidth = iLeft + iRight + iContentWidth;
  a_rHeight = iTop + iBottom + iContentHeight;
  // The padding goes between children, not around them: widths of 30, 50 and 40 with a padding of
  // 5 and margins of 2 on both sides give 4 + 120 + 10 = 134.
  if (bHorizontal)
    a_rWidth += m_iPadX * (iCount - 1);
  else
    a_rHeight += m_iPadY * (iCount - 1);
}

// What the sizing passes leave for placing the children.
struct PGUIStackLayout::Pass
{
  ChildSizes oSizes;
  TINT32 iInteriorWidth, iInteriorHeight;
  // Room left after the children's extents; negative when they need more than there is, and 0 once
  // it has been handed out.
  TINT32 iSpareWidth, iSpareHeight;
  TINT32 iExtraPerFree;
  TINT32 iCommonAlong;
  TINT32 iShare;
};

void PGUIStackLayout::RunSizingPass(TGUIWidget* a_pWidget, TBOOL a_bSameSize, Pass& a_rPass)
{
  const TBOOL bHorizontal = IsHorizontal();
  CollectChildSizes(a_pWidget, a_bSameSize, a_rPass.oSizes);
  const ChildSizes& rSizes = a_rPass.oSizes;
  a_pWidget->GetClientSize(a_rPass.iInteriorWidth, a_rPass.iInteriorHeight);
  if (a_rPass.iInteriorWidth < 0) a_rPass.iInteriorWidth = 0;
  if (a_rPass.iInteriorHeight < 0) a_rPass.iInteriorHeight = 0;
  const TINT32 iGaps = a_pWidget->GetChildCount() - 1;
  if (bHorizontal)
    a_rPass.iInteriorWidth -= m_iPadX * iGaps;
  else
    a_rPass.iInteriorHeight -= m_iPadY * iGaps;
  a_rPass.iSpareWidth = a_rPass.iInteriorWidth - rSizes.iFixedWidth - rSizes.iFreeWidth;
  a_rPass.iSpareHeight = a_rPass.iInteriorHeight - rSizes.iFixedHeight - rSizes.iFreeHeight;

  const TINT32 iInteriorAlong = bHorizontal ? a_rPass.iInteriorWidth : a_rPass.iInteriorHeight;
  const TINT32 iFixedAlong = bHorizontal ? rSizes.iFixedWidth : rSizes.iFixedHeight;
  // A reference into the Pass: setting it to 0 below also tells PlaceChildren that no room is left
  // to justify with.
  TINT32& rSpare = bHorizontal ? a_rPass.iSpareWidth : a_rPass.iSpareHeight;
  const TBOOL bFill = bHorizontal ? m_bFillHorizontal : m_bFillVertical;
  a_rPass.iShare = 0;
  if (iInteriorAlong >= iFixedAlong)
  {
    // Children without a valid size come before the free ones. A spare of 100 among three gives 33
    // apiece, and the remainder is dropped.
    if (rSizes.iNumInvalid > 0 && rSpare > 0)
    {
      a_rPass.iShare = rSpare / rSizes.iNumInvalid;
      rSpare = 0;
    }
    else if (bFill && rSpare != 0 && rSizes.iNumFree > 0)
    {
      // The spare may be negative here, and the free children then shrink. With an interior of
      // 200, 80 fixed and two free children taking 150 together, the spare is -30 and each gets
      // -15.
      a_rPass.iExtraPerFree = rSpare / rSizes.iNumFree;
      rSpare = 0;
    }
  }
  if ((bHorizontal ? m_bSameWidth : m_bSameHeight) && rSizes.iNumManaged > 0) a_rPass.iCommonAlong = iInteriorAlong / rSizes.iNumManaged;
}

void PGUIStackLayout::ArrangeChildren(TGUIWidget* a_pWidget)
{
  if (a_pWidget->GetChildren().IsEmpty()) return;
  const TBOOL bHorizontal = IsHorizontal();
  const TBOOL bSameSize = (m_bSameWidth && bHorizontal) || (m_bSameHeight && !bHorizontal);
  Pass oPass{};
  // The first pass offers room to children without a valid size, and the second measures what they
  // made of it. If the sizes are valid from the start, one pass is enough; after the second,
  // placing goes ahead in any case.
  for (TINT32 iPass = 0; iPass < 2; iPass++)
  {
    RunSizingPass(a_pWidget, bSameSize, oPass);
    if (oPass.oSizes.iNumInvalid == 0) break;
    // Children that could not size themselves get a share of the room.
    for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
    {
      if (!StackIsManaged(pChild) || pChild->IsSizeValid()) continue;
      if ((bHorizontal ? pChild->GetHorizontalSizeMode() : pChild->GetVerticalSizeMode()) == TGUIWidget::SIZE_FIXED) continue;
      if (bHorizontal)
        pChild->UpdateSize(TUINT16(oPass.iShare), TUINT16(oPass.iInteriorHeight));
      else
        pChild->UpdateSize(TUINT16(oPass.iInteriorWidth), TUINT16(oPass.iShare));
    }
    TINT32 iWidth = 0, iHeight = 0;
    // The parent may have to follow its children's new sizes, and it must do so before the next
    // pass reads its client size.
    MeasureChildren(a_pWidget, iWidth, iHeight);
    a_pWidget->SetWidthIfAuto(iWidth);
    a_pWidget->SetHeightIfAuto(iHeight);
  }
  PlaceChildren(a_pWidget, oPass);
}

namespace {

// Where a child of the given extent starts across the interior.
TINT32 StackCrossPosition(TINT32 a_eJustify, TINT32 a_iNear, TINT32 a_iFar, TINT32 a_iWidgetExtent, TINT32 a_iInterior, TINT32 a_iChild)
{
  // Far counts back from the widget's edge: an extent of 100, a far margin of 4 and a child of 20
  // give 76. Centred, with a near margin of 4 and an interior of 92, the child starts at 4 + 36 =
  // 40.
  if (a_eJustify == PGUIStackLayout::JUSTIFY_FAR) return a_iWidgetExtent - a_iFar - a_iChild;
  if (a_eJustify == PGUIStackLayout::JUSTIFY_CENTER) return a_iNear + (a_iInterior - a_iChild) / 2;
  return a_iNear;
}

}  // namespace

void PGUIStackLayout::PlaceChildren(TGUIWidget* a_pWidget, const Pass& a_rPass)
{
  const TBOOL bHorizontal = IsHorizontal();
  TINT32 iLeft, iRight, iTop, iBottom;
  a_pWidget->GetStyleMargins(iLeft, iRight, iTop, iBottom);
  const TINT32 eJustifyAlong = bHorizontal ? m_eJustifyHoriz : m_eJustifyVert;
  const TINT32 iSpare = bHorizontal ? a_rPass.iSpareWidth : a_rPass.iSpareHeight;
  TINT32 iAlong = bHorizontal ? iLeft : iTop;
  // Justifying moves the start of the whole row or column. A spare of 40 after a margin of 4
  // starts it at 24 when centred and at 44 when far; an overfull one starts at the near margin.
  if (iSpare > 0)
  {
    if (eJustifyAlong == JUSTIFY_FAR)
      iAlong += iSpare;
    else if (eJustifyAlong == JUSTIFY_CENTER)
      iAlong += iSpare / 2;
  }
  const TBOOL bSameAlong = bHorizontal ? m_bSameWidth : m_bSameHeight;
  const TBOOL bSameAcross = bHorizontal ? m_bSameHeight : m_bSameWidth;
  const TINT32 iPad = bHorizontal ? m_iPadX : m_iPadY;
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    // Unmanaged children are laid out where they stand and don't move the running position.
    if (!StackIsManaged(pChild))
    {
      pChild->Layout();
      continue;
    }
    const TBOOL bFreeAlong = (bHorizontal ? pChild->GetHorizontalSizeMode() : pChild->GetVerticalSizeMode()) == TGUIWidget::SIZE_FREE;
    const TBOOL bFreeAcross = (bHorizontal ? pChild->GetVerticalSizeMode() : pChild->GetHorizontalSizeMode()) == TGUIWidget::SIZE_FREE;
    TINT32 iExtentAlong = bHorizontal ? pChild->GetWidth() : pChild->GetHeight();
    TINT32 iExtentAcross = bHorizontal ? pChild->GetHeight() : pChild->GetWidth();
    // A child that isn't free along the flow keeps its own extent, even when equal sizes are asked
    // for.
    if (bFreeAlong) iExtentAlong = bSameAlong ? a_rPass.iCommonAlong : iExtentAlong + a_rPass.iExtraPerFree;
    // Across the flow a free child fills the interior, or matches the largest managed child when
    // equal sizes are set for that direction.
    if (bFreeAcross)
      iExtentAcross = bSameAcross ? (bHorizontal ? a_rPass.oSizes.iMaxHeight : a_rPass.oSizes.iMaxWidth)
                                  : (bHorizontal ? a_rPass.iInteriorHeight : a_rPass.iInteriorWidth);
    const TINT32 iAcross = bHorizontal ? StackCrossPosition(m_eJustifyVert, iTop, iBottom, a_pWidget->GetHeight(), a_rPass.iInteriorHeight, iExtentAcross)
                                       : StackCrossPosition(m_eJustifyHoriz, iLeft, iRight, a_pWidget->GetWidth(), a_rPass.iInteriorWidth, iExtentAcross);
    const TINT32 iWidth = bHorizontal ? iExtentAlong : iExtentAcross;
    const TINT32 iHeight = bHorizontal ? iExtentAcross : iExtentAlong;
    if (pChild->GetHorizontalSizeMode() == TGUIWidget::SIZE_FREE) pChild->SetWidthIfAuto(iWidth);
    if (pChild->GetVerticalSizeMode() == TGUIWidget::SIZE_FREE) pChild->SetHeightIfAuto(iHeight);
    if (bHorizontal)
      pChild->SetPosition(iAlong, iAcross);
    else
      pChild->SetPosition(iAcross, iAlong);
    pChild->Layout();
    // Reads the extent back from the child after its layout rather than using the computed one, so
    // the next child follows correctly even if this one kept another size.
    iAlong += (bHorizontal ? pChild->GetWidth() : pChild->GetHeight()) + iPad;
  }
}
