/*
 * Places managed children on top of one another, so the widget needs room for the largest child,
 * not for their sum. Measuring takes the largest width and height and adds the style margins.
 * Arranging first finds the largest extents again, then sends each managed child through
 * OverlayFit once per axis, and only then sets its size and position and lays out its own content.
 * Both read the children's current sizes, which must be measured by then.
 */
#include "Plugins/PGUI/PGUIOverlayLayout.h"

#include "Plugins/PGUI/PGUILayoutManager.h"
#include "TGUI/TGUIWidget.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIOverlayLayout)
TDEFINE_CLASS_RECORD(PGUIOverlayLayout, TGUILayoutManager, 0, 1)

PGUIClassRecord PGUIOverlayLayout::ms_oRecord;

namespace {

// The extent and near position of a child on one axis of the interior.
void OverlayFit(TBOOL a_bFree, TBOOL a_bSame, TBOOL a_bFill, TINT32 a_eJustify, TINT32 a_iLargest, TINT32 a_iNear, TINT32 a_iFar,
                TINT32 a_iWidgetExtent, TINT32 a_iInterior, TINT32& a_rExtent, TINT32& a_rPosition)
{
  // On entry a_rExtent holds the child's own extent, and a child that is not free keeps it. Same
  // size is tested before fill, so when it is set the fill flag has no say. Without either, a
  // child is only cut down to the interior, not stretched.
  if (a_bFree)
  {
    if (a_bSame)
      a_rExtent = a_iLargest;
    else if (a_bFill || a_iInterior < a_rExtent)
      a_rExtent = a_iInterior;
  }
  // With a widget of 120, margins of 10, an interior of 100 and a child of 40, the position is 120
  // - 10 - 40 = 70 for justification 2, 10 + (100 - 40) / 2 = 40 for 1, and 10 otherwise.
  if (a_eJustify == 2)
    a_rPosition = a_iWidgetExtent - a_iFar - a_rExtent;
  else if (a_eJustify == 1)
    a_rPosition = a_iNear + (a_iInterior - a_rExtent) / 2;
  else
    a_rPosition = a_iNear;
}

}  // namespace

void PGUIOverlayLayout::InitialiseClass()
{
  // The base class must be ready first, because BeginLists starts from its property specs.
  TClass::TryInitialize(&TGetClass(TGUILayoutManager));
  ms_oRecord.BeginLists(&ms_oClass, TGUILayoutManager::GetClassPropertySpecs());
  ms_oRecord.AddProperty("samewidth", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUIOverlayLayout, m_bSameWidth));
  ms_oRecord.AddProperty("sameheight", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUIOverlayLayout, m_bSameHeight));
  ms_oRecord.AddProperty("fillhorizontal", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUIOverlayLayout, m_bFillHorizontal));
  ms_oRecord.AddProperty("fillvertical", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUIOverlayLayout, m_bFillVertical));
  ms_oRecord.AddEnumProperty("justifyhoriz", PGUI_FIELD_ACCESSORS(PGUIOverlayLayout, m_eJustifyHoriz), 3, g_apPGUIJustifyHorizNames);
  ms_oRecord.AddEnumProperty("justifyvert", PGUI_FIELD_ACCESSORS(PGUIOverlayLayout, m_eJustifyVert), 3, g_apPGUIJustifyVertNames);
  ms_oRecord.RegisterLayout("Overlay Layout");
}

void PGUIOverlayLayout::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIOverlayLayout::MeasureChildren(TGUIWidget* a_pWidget, TINT32& a_rWidth, TINT32& a_rHeight)
{
  a_rWidth = a_rHeight = 0;
  // A widget without children measures 0 by 0, margins left out; one whose children are all
  // unmanaged still measures its margins.
  if (a_pWidget->GetChildren().IsEmpty()) return;
  TINT32 iMaxWidth = 0, iMaxHeight = 0;
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    // One negative extent drops the child from both axes.
    if (pChild->GetPlaceMode() != TGUIWidget::PLACE_MANAGED || pChild->GetWidth() < 0 || pChild->GetHeight() < 0) continue;
    if (pChild->GetWidth() > iMaxWidth) iMaxWidth = pChild->GetWidth();
    if (pChild->GetHeight() > iMaxHeight) iMaxHeight = pChild->GetHeight();
  }
  TINT32 iLeft, iRight, iTop, iBottom;
  a_pWidget->GetStyleMargins(iLeft, iRight, iTop, iBottom);
  // Children of 40 by 10 and 30 by 20 with margins of 5 on every side give 50 by 30.
  a_rWidth = iLeft + iRight + iMaxWidth;
  a_rHeight = iTop + iBottom + iMaxHeight;
}

void PGUIOverlayLayout::ArrangeChildren(TGUIWidget* a_pWidget)
{
  if (a_pWidget->GetChildren().IsEmpty()) return;
  TINT32 iLeft, iRight, iTop, iBottom, iInteriorWidth, iInteriorHeight;
  a_pWidget->GetStyleMargins(iLeft, iRight, iTop, iBottom);
  a_pWidget->GetClientSize(iInteriorWidth, iInteriorHeight);
  // The largest extents must be complete before the first child is fitted, hence the two passes.
  TINT32 iMaxWidth = 0, iMaxHeight = 0;
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    if (pChild->GetPlaceMode() != TGUIWidget::PLACE_MANAGED)
    {
      pChild->Layout();
      continue;
    }
    if (pChild->GetWidth() > iMaxWidth) iMaxWidth = pChild->GetWidth();
    if (pChild->GetHeight() > iMaxHeight) iMaxHeight = pChild->GetHeight();
  }
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    if (pChild->GetPlaceMode() != TGUIWidget::PLACE_MANAGED)
    {
      pChild->Layout();
      continue;
    }
    const TBOOL bFreeX = pChild->GetHorizontalSizeMode() == TGUIWidget::SIZE_FREE;
    const TBOOL bFreeY = pChild->GetVerticalSizeMode() == TGUIWidget::SIZE_FREE;
    TINT32 iWidth = pChild->GetWidth(), iHeight = pChild->GetHeight(), iX, iY;
    OverlayFit(bFreeY, m_bSameHeight, m_bFillVertical, m_eJustifyVert, iMaxHeight, iTop, iBottom, a_pWidget->GetHeight(), iInteriorHeight, iHeight, iY);
    OverlayFit(bFreeX, m_bSameWidth, m_bFillHorizontal, m_eJustifyHoriz, iMaxWidth, iLeft, iRight, a_pWidget->GetWidth(), iInteriorWidth, iWidth, iX);
    if (bFreeX) pChild->SetWidthIfAuto(iWidth);
    if (bFreeY) pChild->SetHeightIfAuto(iHeight);
    pChild->SetPosition(iX, iY);
    // Comes after the size and position are set, so the child arranges its content with its new
    // extents.
    pChild->Layout();
  }
}
