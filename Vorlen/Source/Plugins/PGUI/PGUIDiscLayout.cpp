/*
 * Places a widget's managed children, centred on slots, around an ellipse given by two radii and a
 * start angle. MeasureChildren and ArrangeChildren both rely on ComputeBounds, which finds the box
 * around the slots in coordinates centred on the ellipse. Arranging then subtracts that box's
 * corner to get positions inside the widget. GetStep and GetSlotCentre serve both passes, so a
 * child is measured and placed at the same angle.
 */
#include "Plugins/PGUI/PGUIDiscLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Math/TMath.h"
#include "TGUI/TGUIWidget.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIDiscLayout)
TDEFINE_CLASS_RECORD(PGUIDiscLayout, TGUILayoutManager, 0, 1)

PGUIClassRecord PGUIDiscLayout::ms_oRecord;

namespace {

const char* const s_apDiscFlowNames[2] = {"clockwise", "anticlockwise"};
const char* const s_apDiscAllocationNames[2] = {"sequential", "distributed"};

// Children in other place modes take no slot and do not widen the box; they are only told to lay
// themselves out.
TBOOL DiscIsManaged(const TGUIWidget* a_pChild)
{
  return a_pChild->GetPlaceMode() == TGUIWidget::PLACE_MANAGED;
}

// Truncated toward zero; radii from a file may put centres far beyond the
// 16-bit widget space, which saturates well inside the integer range (not a
// number gives 0).
TINT32 DiscTruncate(double a_dValue)
{
  // This is 2 to the power 30, which leaves room in a 32-bit integer for the margins added
  // afterwards.
  constexpr double dLimit = 1073741824.0;
  // Tested first, because a NaN fails both limit comparisons and would reach the integer cast,
  // which is undefined for it.
  if (std::isnan(a_dValue)) return 0;
  if (a_dValue >= dLimit) return TINT32(dLimit);
  if (a_dValue <= -dLimit) return -TINT32(dLimit);
  return TINT32(a_dValue);
}

}  // namespace

void PGUIDiscLayout::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUILayoutManager));
  ms_oRecord.BeginLists(&ms_oClass, TGUILayoutManager::GetClassPropertySpecs());
  ms_oRecord.AddProperty("samewidth", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUIDiscLayout, m_bSameWidth));
  ms_oRecord.AddProperty("sameheight", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUIDiscLayout, m_bSameHeight));
  ms_oRecord.AddProperty("fullwidth", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUIDiscLayout, m_bFullWidth));
  ms_oRecord.AddProperty("fullheight", &PPropertyValue::TYPE_BOOL, PGUI_FIELD_ACCESSORS(PGUIDiscLayout, m_bFullHeight));
  ms_oRecord.AddProperty("radiusx", &PPropertyValue::TYPE_FLOAT, PGUI_FIELD_ACCESSORS(PGUIDiscLayout, m_fRadiusX));
  ms_oRecord.AddProperty("radiusy", &PPropertyValue::TYPE_FLOAT, PGUI_FIELD_ACCESSORS(PGUIDiscLayout, m_fRadiusY));
  // The angle needs its own accessors, because the property is in degrees and the field in
  // radians.
  ms_oRecord.AddProperty("offsetangle", &PPropertyValue::TYPE_FLOAT, &SetOffsetAngleOf, &GetOffsetAngleOf);
  ms_oRecord.AddProperty("slotcount", &PPropertyValue::TYPE_INT, PGUI_FIELD_ACCESSORS(PGUIDiscLayout, m_iSlotCount));
  ms_oRecord.AddEnumProperty("flowdirection", PGUI_FIELD_ACCESSORS(PGUIDiscLayout, m_eFlowDirection), 2, s_apDiscFlowNames);
  ms_oRecord.AddEnumProperty("slotallocation", PGUI_FIELD_ACCESSORS(PGUIDiscLayout, m_eSlotAllocation), 2, s_apDiscAllocationNames);
  ms_oRecord.RegisterLayout("Disc Layout");
}

void PGUIDiscLayout::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

TBOOL PGUIDiscLayout::SetOffsetAngleOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  // The factor is pi / 180: 90 degrees are stored as about 1.5708.
  static_cast<PGUIDiscLayout*>(a_pObject)->m_fOffsetAngle = a_rValue.GetFloat() * 0.017453294f;
  return TTRUE;
}

PPropertyValue& PGUIDiscLayout::GetOffsetAngleOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  // The inverse factor, 180 / pi; in float, a value read back may differ from the one set in its
  // last digits.
  a_rOut.SetFloat(static_cast<PGUIDiscLayout*>(a_pObject)->m_fOffsetAngle * 57.295776f);
  return a_rOut;
}

TFLOAT PGUIDiscLayout::GetStep(TINT32 a_iNumManaged) const
{
  // A slot count of 0 or less means one slot per managed child. Four children then stand a quarter
  // turn apart, while a slot count of 8 puts them an eighth of a turn apart and leaves the other
  // slots empty.
  const TINT32 iSlots = m_iSlotCount > 0 ? m_iSlotCount : a_iNumManaged;
  // No slot at all: nothing is placed, so the step is never used.
  if (iSlots <= 0) return 0.0f;
  const TFLOAT fStep = TMath::TWO_PI / TFLOAT(iSlots);
  return m_eFlowDirection == FLOW_ANTICLOCKWISE ? -fStep : fStep;
}

void PGUIDiscLayout::GetSlotCentre(TINT32 a_iSlot, TFLOAT a_fStep, TFLOAT& a_rX, TFLOAT& a_rY) const
{
  // Slot 0 lies at the offset angle, and the centre of the ellipse is the origin. With both radii
  // 100, no offset and a step of a quarter turn, slot 1 is at about (0, 100).
  const double dAngle = double(a_iSlot) * double(a_fStep) + double(m_fOffsetAngle);
  a_rX = TFLOAT(std::cos(dAngle) * double(m_fRadiusX));
  a_rY = TFLOAT(std::sin(dAngle) * double(m_fRadiusY));
}

PGUIDiscLayout::Bounds PGUIDiscLayout::ComputeBounds(TGUIWidget* a_pWidget) const
{
  // The braces zero the counters and maxima, which the first loop then raises.
  Bounds oBounds{};
  TINT32 iLeft, iRight, iTop, iBottom;
  a_pWidget->GetStyleMargins(iLeft, iRight, iTop, iBottom);
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    if (!DiscIsManaged(pChild)) continue;
    if (pChild->GetWidth() > oBounds.iMaxChildWidth) oBounds.iMaxChildWidth = pChild->GetWidth();
    if (pChild->GetHeight() > oBounds.iMaxChildHeight) oBounds.iMaxChildHeight = pChild->GetHeight();
    if (++oBounds.iNumManaged > m_iSlotCount && m_iSlotCount > 0) break;
  }
  // The step may depend on the number of managed children, so they are counted in a pass of their
  // own before any slot is located.
  const TFLOAT fStep = GetStep(oBounds.iNumManaged);
  TFLOAT fMinX = FLT_MAX, fMinY = FLT_MAX, fMaxX = -FLT_MAX, fMaxY = -FLT_MAX;
  TINT32 j = 0;
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    if (!DiscIsManaged(pChild))
    {
      // This also runs when the parent is only being measured, so the method has an effect on the
      // children although it is const.
      pChild->Layout();
      continue;
    }
    TFLOAT fWidth = TFLOAT(pChild->GetWidth()), fHeight = TFLOAT(pChild->GetHeight());
    // With samewidth, a free child counts as wide as the widest one, the width ArrangeChildren
    // gives it.
    if (pChild->GetHorizontalSizeMode() == TGUIWidget::SIZE_FREE && m_bSameWidth) fWidth = TFLOAT(oBounds.iMaxChildWidth);
    if (pChild->GetVerticalSizeMode() == TGUIWidget::SIZE_FREE && m_bSameHeight) fHeight = TFLOAT(oBounds.iMaxChildHeight);
    TFLOAT fX, fY;
    GetSlotCentre(j++, fStep, fX, fY);
    fMinX = std::min(fMinX, fX - fWidth / 2);
    fMaxX = std::max(fMaxX, fX + fWidth / 2);
    fMinY = std::min(fMinY, fY - fHeight / 2);
    fMaxY = std::max(fMaxY, fY + fHeight / 2);
  }
  // j goes on from the last child through the empty slots, which widen the box only with fullwidth
  // or fullheight. For one 20 x 20 child, 4 slots, radius 100 and no offset, fullwidth stretches x
  // from 90..110 to -110..110, so the width is 220 instead of 20.
  for (; j < m_iSlotCount; j++)
  {
    TFLOAT fX, fY;
    GetSlotCentre(j, fStep, fX, fY);
    if (m_bFullWidth)
    {
      fMinX = std::min(fMinX, fX - TFLOAT(oBounds.iMaxChildWidth) / 2);
      fMaxX = std::max(fMaxX, fX + TFLOAT(oBounds.iMaxChildWidth) / 2);
    }
    if (m_bFullHeight)
    {
      fMinY = std::min(fMinY, fY - TFLOAT(oBounds.iMaxChildHeight) / 2);
      fMaxY = std::max(fMaxY, fY + TFLOAT(oBounds.iMaxChildHeight) / 2);
    }
  }
  // Nothing widened an axis (no managed child, no full-size slot): it is
  // empty, so the children sit at the margins.
  if (fMinX > fMaxX) fMinX = fMaxX = 0.0f;
  if (fMinY > fMaxY) fMinY = fMaxY = 0.0f;
  // The corner moves out by the margin: a left edge of -110 and a margin of 5 give -115.
  // Subtracting that from a child's left edge of -110 puts the child at 5, just inside the margin.
  oBounds.iX = DiscTruncate(fMinX) - iLeft;
  oBounds.iY = DiscTruncate(fMinY) - iTop;
  oBounds.iWidth = DiscTruncate(double(fMaxX - fMinX)) + iRight + iLeft;
  oBounds.iHeight = DiscTruncate(double(fMaxY - fMinY)) + iBottom + iTop;
  return oBounds;
}

void PGUIDiscLayout::MeasureChildren(TGUIWidget* a_pWidget, TINT32& a_rWidth, TINT32& a_rHeight)
{
  // Cleared before the early return, so a widget without children measures 0 x 0, without margins.
  a_rWidth = a_rHeight = 0;
  if (a_pWidget->GetChildren().IsEmpty()) return;
  const Bounds oBounds = ComputeBounds(a_pWidget);
  a_rWidth = oBounds.iWidth;
  a_rHeight = oBounds.iHeight;
}

void PGUIDiscLayout::ArrangeChildren(TGUIWidget* a_pWidget)
{
  if (a_pWidget->GetChildren().IsEmpty()) return;
  TINT32 iClientWidth, iClientHeight;
  a_pWidget->GetClientSize(iClientWidth, iClientHeight);
  const Bounds oBounds = ComputeBounds(a_pWidget);
  // The same step and the same child order as in ComputeBounds, so the box fits the places handed
  // out here.
  const TFLOAT fStep = GetStep(oBounds.iNumManaged);
  TINT32 j = 0;
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    if (!DiscIsManaged(pChild))
    {
      pChild->Layout();
      continue;
    }
    const TBOOL bFreeX = pChild->GetHorizontalSizeMode() == TGUIWidget::SIZE_FREE;
    const TBOOL bFreeY = pChild->GetVerticalSizeMode() == TGUIWidget::SIZE_FREE;
    TINT32 iWidth = pChild->GetWidth(), iHeight = pChild->GetHeight();
    // A free child is held to the client width, but samewidth gives it the widest child's width
    // without that limit.
    if (bFreeX) iWidth = m_bSameWidth ? oBounds.iMaxChildWidth : std::min(iWidth, iClientWidth);
    if (bFreeY) iHeight = m_bSameHeight ? oBounds.iMaxChildHeight : std::min(iHeight, iClientHeight);
    TFLOAT fX, fY;
    GetSlotCentre(j++, fStep, fX, fY);
    // From the slot's centre back to the child's left edge, then from ellipse to widget
    // coordinates.
    const TINT32 iX = DiscTruncate(double(fX) - double(iWidth) / 2 - double(oBounds.iX));
    const TINT32 iY = DiscTruncate(double(fY) - double(oBounds.iY) - double(iHeight) / 2);
    // The size is set before Layout, so that the child arranges its own contents in its new size.
    if (bFreeX) pChild->SetWidthIfAuto(iWidth);
    if (bFreeY) pChild->SetHeightIfAuto(iHeight);
    pChild->SetPosition(iX, iY);
    pChild->Layout();
  }
}
