// The seven concrete components: their class records and their layouts.
#include <initializer_list>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIDisplayContext.h"
#include "TGUI/TGUIFrameComponent.h"
#include "TGUI/TGUIHorizontalTripletComponent.h"
#include "TGUI/TGUIIconComponent.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStretch1x5Component.h"
#include "TGUI/TGUIStretch5x1Component.h"
#include "TGUI/TGUITextComponent.h"
#include "TGUI/TGUITextLine.h"
#include "TGUI/TGUIVerticalTripletComponent.h"

namespace Vorlen {

namespace {

// Builds a class record from scratch and hands it to the manager; each InitialiseClass made by the
// macro below ends up here.
void ComponentKindRegister(TGUIComponentClassInfo& a_rInfo, const char* a_szType, const char* a_szDisplay,
                           std::initializer_list<const char*> a_aSlots)
{
  // Slot names are appended, so a record initialised a second time would hold every name twice
  // without this. Clearing also takes the record off the list it may still be linked in.
  a_rInfo.Clear();
  // The position in the list becomes the slot index, so the names must come in the order in which
  // the layouts number their elements.
  for (const char* szSlot : a_aSlots) a_rInfo.AddElementSlot(TPString8(szSlot));
  a_rInfo.SetTypeName(TPString8(a_szType));
  a_rInfo.SetDisplayName(TPString8(a_szDisplay));
  TGUIManager::RegisterComponentClass(&a_rInfo);
}

TINT32 ComponentKindMax(TINT32 a_iA, TINT32 a_iB)
{
  return a_iA > a_iB ? a_iA : a_iB;
}

// The pieces of a row (or column) of three or five along one axis: the
// ends shrink in proportion when they do not fit, and ends that sum to 0
// or less are 0 long.
struct ComponentKindStrip
{
  // Positions are absolute along the axis, not relative to the strip's start. Only the first
  // iCount entries of both arrays are filled.
  TINT32 aPos[5];
  TINT32 aLen[5];
  TINT32 iCount;
};

// Lays the pieces between the two margins. The ends have first claim on the length: in a row of
// three the middle gets what they leave and a_iMiddle is not read, in a row of five the middle
// keeps its own length and pieces 1 and 3 share the rest.
void ComponentKindLayStrip(TINT32 a_iStart, TINT32 a_iLength, TINT32 a_iMarginNear, TINT32 a_iMarginFar, TINT32 a_iNear, TINT32 a_iMiddle,
                           TINT32 a_iFar, TINT32 a_iCount, ComponentKindStrip& a_rStrip)
{
  const TINT32 iAvailable = a_iLength - a_iMarginNear - a_iMarginFar;
  if (iAvailable < a_iNear + a_iFar)
  {
    // Reached only when the available length is negative too; it keeps the division below from
    // having a zero divisor.
    if (a_iNear + a_iFar <= 0)
      a_iNear = a_iFar = 0;
    else
    {
      // With length 30, margins 2 and 2, near 20 and far 12, 26 is available for 32: near becomes
      // 20 * 0.8125 = 16 after truncation.
      a_iNear = TINT32(TFLOAT(a_iNear) * (TFLOAT(iAvailable) / TFLOAT(a_iNear + a_iFar)));
      // The far end takes the remainder instead of being scaled itself, so rounding loses nothing:
      // 26 - 16 = 10 in the example, and the middle of a triplet is left with 0.
      a_iFar = iAvailable - a_iNear;
    }
  }
  const TINT32 iOrigin = a_iStart + a_iMarginNear;
  // Measured from the far edge, so the last piece stays flush with its margin whatever the middle
  // does.
  const TINT32 iFarPos = a_iStart + a_iLength - a_iFar - a_iMarginFar;
  a_rStrip.iCount = a_iCount;
  if (a_iCount == 3)
  {
    const TINT32 aPos[] = {iOrigin, iOrigin + a_iNear, iFarPos};
    const TINT32 aLen[] = {a_iNear, a_iLength - a_iNear - a_iFar - a_iMarginNear - a_iMarginFar, a_iFar};
    for (TINT32 i = 0; i < 3; i++)
    {
      a_rStrip.aPos[i] = aPos[i];
      a_rStrip.aLen[i] = aLen[i];
    }
    return;
  }
  // The shrinking above looks at the ends only, so this goes below zero when the middle does not
  // fit as well. The stretch pieces then get lengths of 0 or less, while the middle keeps its
  // length.
  const TINT32 iSpare = a_iLength - a_iNear - a_iMiddle - a_iFar - a_iMarginNear - a_iMarginFar;
  const TINT32 iMiddlePos = iOrigin + a_iNear + iSpare / 2;
  const TINT32 aPos[] = {iOrigin, iOrigin + a_iNear, iMiddlePos, iMiddlePos + a_iMiddle, iFarPos};
  // The odd unit goes to piece 3, which closes the gap to the far end. Length 100 with ends of 10
  // and a middle of 21 leaves 59: the pieces start at 0, 10, 39, 60 and 90 and are 10, 29, 21, 30
  // and 10 long.
  const TINT32 aLen[] = {a_iNear, iSpare / 2, a_iMiddle, iSpare - iSpare / 2, a_iFar};
  for (TINT32 i = 0; i < 5; i++)
  {
    a_rStrip.aPos[i] = aPos[i];
    a_rStrip.aLen[i] = aLen[i];
  }
}

}  // namespace

// Draws the pieces of a strip: across the axis they fill the rectangle
// less the margins; with functions the first piece moves back by the
// growth and the last forward. a_bDrawEmpty: with functions, pieces of
// length 0 are drawn too.
class TGUIComponentStripDrawer
{
public:
  // One routine serves both directions: the axis values are picked by a_bHorizontal and the
  // rectangle is put together again at the end. It is a member of a named class because the base
  // class grants friendship to that name, which opens its protected MakeEffect and DrawElement.
  static void Draw(const TGUIComponent& a_rComponent, TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters,
                   const TGUIRect& a_rRect, TBOOL a_bHorizontal, TINT32 a_iNear, TINT32 a_iMiddle, TINT32 a_iFar, TINT32 a_iCount,
                   TBOOL a_bDrawEmpty)
  {
    ComponentKindStrip oStrip;
    const TINT32 iStart = a_bHorizontal ? a_rRect.x : a_rRect.y;
    const TINT32 iLength = a_bHorizontal ? a_rRect.width : a_rRect.height;
    const TINT32 iNearMargin = a_bHorizontal ? a_rComponent.GetMarginLeft() : a_rComponent.GetMarginTop();
    const TINT32 iFarMargin = a_bHorizontal ? a_rComponent.GetMarginRight() : a_rComponent.GetMarginBottom();
    ComponentKindLayStrip(iStart, iLength, iNearMargin, iFarMargin, a_iNear, a_iMiddle, a_iFar, a_iCount, oStrip);
    const TINT32 iCross = a_bHorizontal ? a_rRect.y + a_rComponent.GetMarginTop() : a_rRect.x + a_rComponent.GetMarginLeft();
    const TINT32 iCrossLength = a_bHorizontal ? a_rRect.height - a_rComponent.GetMarginTop() - a_rComponent.GetMarginBottom()
                                              : a_rRect.width - a_rComponent.GetMarginLeft() - a_rComponent.GetMarginRight();
    const TGUIComponent::Effect oEffect = a_rComponent.MakeEffect(a_rContext);
    // The adjustment rectangle has the same width and height, so the width serves for columns too.
    const TINT32 iGrowth = oEffect.oAdjust.width;
    // The index of a piece is also its element slot, so the slots of a row or column must be
    // registered from the near end to the far end.
    for (TINT32 i = 0; i < oStrip.iCount; i++)
    {
      const TINT32 iLen = oStrip.aLen[i];
      // Negative lengths are dropped in every case; a length of 0 passes only with an effect on
      // and the caller's consent.
      if (!(iLen > 0 || (oEffect.bOn && a_bDrawEmpty && iLen == 0))) continue;
      TINT32 iPos = oStrip.aPos[i];
      // Only the outer pieces are moved here. With a growth of 4, a first piece at 10 goes to 6
      // and a last piece at 90 goes to 94; the effect itself is still handed to DrawElement for
      // each piece.
      if (oEffect.bOn && i == 0) iPos -= iGrowth;
      if (oEffect.bOn && i == oStrip.iCount - 1) iPos += iGrowth;
      const TGUIRect oPiece = a_bHorizontal ? TGUIRect(iPos, iCross, iLen, iCrossLength) : TGUIRect(iCross, iPos, iCrossLength, iLen);
      a_rComponent.DrawElement(a_rContext, a_pParameters, i, oPiece, oEffect);
    }
  }
};

// Writes the class definitions and the initialise and deinitialise pair for one component. The
// class name is also turned into the type name string by which the record finds its run-time
// class, so both stay the same when a class is renamed.
#define VORLEN_GUI_COMPONENT_CLASS(CLASS, DISPLAY, ...)           \
  TDEFINE_CLASS_CREATE(CLASS)                                     \
  TDEFINE_CLASS_RECORD(CLASS, TGUIComponent, 0, 1)                \
  void CLASS::InitialiseClass()                                   \
  {                                                               \
    ComponentKindRegister(GetClassInfo(), #CLASS, DISPLAY, {__VA_ARGS__}); \
  }                                                               \
  void CLASS::DeinitialiseClass() { GetClassInfo().Clear(); }

// These nine names are in slot order, corners first, then edges, then the middle; Draw uses a
// different order, row by row.
VORLEN_GUI_COMPONENT_CLASS(TGUIFrameComponent, "3x3 Frame", "topleft", "topright", "bottomleft", "bottomright", "top", "bottom", "left", "right",
                           "middle")
VORLEN_GUI_COMPONENT_CLASS(TGUIHorizontalTripletComponent, "1x3 Horizontal Stretch", "left", "middle", "right")
VORLEN_GUI_COMPONENT_CLASS(TGUIVerticalTripletComponent, "3x1 Vertical Stretch", "top", "middle", "bottom")
VORLEN_GUI_COMPONENT_CLASS(TGUIIconComponent, "1x1 Icon", "icon")
VORLEN_GUI_COMPONENT_CLASS(TGUITextComponent, "Multiline Text", "text")
VORLEN_GUI_COMPONENT_CLASS(TGUIStretch1x5Component, "1x5 Horizontal Stretch", "left", "leftish", "middle", "rightish", "right")
VORLEN_GUI_COMPONENT_CLASS(TGUIStretch5x1Component, "5x1 Vertical Stretch", "top", "upper", "middle", "lower", "bottom")

#undef VORLEN_GUI_COMPONENT_CLASS

// 3x3 frame: slots topleft 0, topright 1, bottomleft 2, bottomright 3,
// top 4, bottom 5, left 6, right 7, middle 8.

void TGUIFrameComponent::GetMetrics(const PPropertyValue* a_pParameters, Metrics& a_rMetrics) const
{
  // Each border is as thick as the thickest of the three pieces along it: top pieces 8, 8 and 6
  // high give a top border of 8, and all three are then drawn 8 high.
  TINT32 aW[9], aH[9];
  for (TINT32 i = 0; i < 9; i++) ElementSize(a_pParameters, i, aW[i], aH[i]);
  a_rMetrics.uiTop = TUINT16(ComponentKindMax(ComponentKindMax(aH[0], aH[1]), aH[4]));
  a_rMetrics.uiBottom = TUINT16(ComponentKindMax(ComponentKindMax(aH[2], aH[3]), aH[5]));
  a_rMetrics.uiLeft = TUINT16(ComponentKindMax(ComponentKindMax(aW[0], aW[2]), aW[6]));
  a_rMetrics.uiRight = TUINT16(ComponentKindMax(ComponentKindMax(aW[1], aW[3]), aW[7]));
  // The middle depends on the rectangle, which is not known here; Draw fills it in before caching
  // the metrics.
  a_rMetrics.uiMiddleWidth = a_rMetrics.uiMiddleHeight = 0;
}

TBOOL TGUIFrameComponent::GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16, TINT16) const
{
  // Without the option the incoming size is ignored and the result is the smallest frame: borders
  // and margins, with nothing for the middle.
  if (!IsOptimiseSize())
  {
    Metrics oMetrics;
    GetMetrics(a_pParameters, oMetrics);
    a_rWidth = oMetrics.uiLeft + oMetrics.uiRight + GetMarginLeft() + GetMarginRight();
    a_rHeight = oMetrics.uiTop + oMetrics.uiBottom + GetMarginTop() + GetMarginBottom();
    return TTRUE;
  }
  // Corners plus whole repeats of the top (left) piece covering the size.
  TINT32 aW[9], aH[9];
  for (TINT32 i = 0; i < 9; i++) ElementSize(a_pParameters, i, aW[i], aH[i]);
  const auto Fit = [](TINT32 a_iSize, TINT32 a_iCornerA, TINT32 a_iCornerB, TINT32 a_iRepeat) {
    // An edge piece without length cannot be repeated and would be a zero divisor, so only the
    // corners count.
    if (a_iRepeat <= 0) return a_iCornerA + a_iCornerB;
    const TINT32 iRest = ComponentKindMax(a_iSize - a_iCornerA - a_iCornerB, 0);
    // One repeat is added after truncating, so an exact fit also gains one. Corners of 10 and 10
    // with a repeat of 16 turn 90 into 20 + 5 * 16 = 100, and turn 100 into 20 + 6 * 16 = 116.
    return a_iCornerA + a_iCornerB + (TINT32(TFLOAT(iRest) / TFLOAT(a_iRepeat)) + 1) * a_iRepeat;
  };
  // The incoming size is fitted without regard to the margins, which are added on top. The corners
  // are those of the top row here and of the left column below, not the border maxima used without
  // the option.
  a_rWidth = Fit(a_rWidth, aW[0], aW[1], aW[4]) + GetMarginLeft() + GetMarginRight();
  a_rHeight = Fit(a_rHeight, aH[0], aH[2], aH[6]) + GetMarginTop() + GetMarginBottom();
  return TTRUE;
}

void TGUIFrameComponent::FreeCachedData(void* a_pData) const
{
  // Must name the type that Draw stores, because the cache keeps only a void pointer and returns
  // it here to be freed.
  delete static_cast<Metrics*>(a_pData);
}

// Element sizes are measured on the first draw and then reused from the widget's data, which drops
// them when its size changes. Whatever else alters the element sizes needs that cache cleared
// before it shows. Position and margins are read afresh, so moving a widget costs no new
// measuring.
void TGUIFrameComponent::Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
                              TGUIComponentData& a_rData) const
{
  const TINT32 ml = GetMarginLeft(), mr = GetMarginRight(), mt = GetMarginTop(), mb = GetMarginBottom();
  Metrics* pMetrics = static_cast<Metrics*>(a_rData.FindCachedData(this));
  if (!pMetrics)
  {
    pMetrics = new (std::nothrow) Metrics;
    if (!pMetrics) return;
    GetMetrics(a_pParameters, *pMetrics);
    // Clamped before the cast, since a negative value would wrap in 16 unsigned bits: width 20
    // with borders of 16 and 16 gives -12, which would become 65524.
    pMetrics->uiMiddleWidth = TUINT16(ComponentKindMax(a_rRect.width - pMetrics->uiLeft - pMetrics->uiRight - ml - mr, 0));
    pMetrics->uiMiddleHeight = TUINT16(ComponentKindMax(a_rRect.height - pMetrics->uiTop - pMetrics->uiBottom - mt - mb, 0));
    // The component data holds the metrics from here on and frees them through FreeCachedData, so
    // they are not deleted in this method.
    a_rData.SetCachedData(this, pMetrics);
  }
  const TINT32 iLeft = pMetrics->uiLeft, iRight = pMetrics->uiRight, iTop = pMetrics->uiTop, iBottom = pMetrics->uiBottom;
  const TINT32 iMidW = pMetrics->uiMiddleWidth, iMidH = pMetrics->uiMiddleHeight;
  // The right column is placed from the right edge. Width 100 with borders 16 and 12 and no
  // margins puts the columns at 0, 16 and 88 with a middle of 72; in a rectangle too narrow for
  // both borders the outer columns overlap instead of leaving it.
  const TINT32 xL = a_rRect.x + ml, xM = xL + iLeft, xR = a_rRect.x + a_rRect.width - iRight - mr;
  const TINT32 yT = a_rRect.y + mt, yM = yT + iTop, yB = a_rRect.y + a_rRect.height - iBottom - mb;
  // In drawing order: topleft, top, topright, left, middle, right,
  // bottomleft, bottom, bottomright.
  const struct
  {
    TINT32 iSlot;
    TGUIRect oRect;
  } aPieces[] = {{0, {xL, yT, iLeft, iTop}},    {4, {xM, yT, iMidW, iTop}},    {1, {xR, yT, iRight, iTop}},
                 {6, {xL, yM, iLeft, iMidH}},   {8, {xM, yM, iMidW, iMidH}},   {7, {xR, yM, iRight, iMidH}},
                 {2, {xL, yB, iLeft, iBottom}}, {5, {xM, yB, iMidW, iBottom}}, {3, {xR, yB, iRight, iBottom}}};
  // Worked out once, so that all nine pieces share the same opacity and growth.
  const Effect oEffect = MakeEffect(a_rContext);
  for (const auto& rPiece : aPieces) DrawElement(a_rContext, a_pParameters, rPiece.iSlot, rPiece.oRect, oEffect);
}

// Rows and columns.

void TGUIHorizontalTripletComponent::GetMetrics(const PPropertyValue* a_pParameters, TINT32& a_rHeight, TINT32& a_rLeft, TINT32& a_rMiddle,
                                                TINT32& a_rRight) const
{
  // Widths are passed out one by one because they add up along the row; heights only matter as
  // their maximum.
  TINT32 aH[3];
  ElementSize(a_pParameters, 0, a_rLeft, aH[0]);
  ElementSize(a_pParameters, 1, a_rMiddle, aH[1]);
  ElementSize(a_pParameters, 2, a_rRight, aH[2]);
  a_rHeight = ComponentKindMax(ComponentKindMax(aH[0], aH[1]), aH[2]);
}

TBOOL TGUIHorizontalTripletComponent::GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16, TINT16) const
{
  TINT32 iHeight, iLeft, iMiddle, iRight;
  GetMetrics(a_pParameters, iHeight, iLeft, iMiddle, iRight);
  // At exactly this width Draw gives the middle piece its own width; any more goes to the middle
  // alone.
  a_rWidth = iLeft + iMiddle + iRight + GetMarginLeft() + GetMarginRight();
  a_rHeight = GetMarginTop() + iHeight + GetMarginBottom();
  return TTRUE;
}

void TGUIHorizontalTripletComponent::Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
                                          TGUIComponentData&) const
{
  TINT32 iHeight, iLeft, iMiddle, iRight;
  GetMetrics(a_pParameters, iHeight, iLeft, iMiddle, iRight);
  // The row's height is not passed on, as the pieces fill the rectangle across the axis. Empty
  // pieces are let through when an effect is on, unlike in the columns.
  TGUIComponentStripDrawer::Draw(*this, a_rContext, a_pParameters, a_rRect, TTRUE, iLeft, iMiddle, iRight, 3, TTRUE);
}

void TGUIVerticalTripletComponent::GetMetrics(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rTop, TINT32& a_rMiddle,
                                              TINT32& a_rBottom) const
{
  // The row's measuring with the axes swapped: heights are kept apart, and the widest piece sets
  // the width.
  TINT32 aW[3];
  ElementSize(a_pParameters, 0, aW[0], a_rTop);
  ElementSize(a_pParameters, 1, aW[1], a_rMiddle);
  ElementSize(a_pParameters, 2, aW[2], a_rBottom);
  a_rWidth = ComponentKindMax(ComponentKindMax(aW[0], aW[1]), aW[2]);
}

TBOOL TGUIVerticalTripletComponent::GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16, TINT16) const
{
  TINT32 iWidth, iTop, iMiddle, iBottom;
  GetMetrics(a_pParameters, iWidth, iTop, iMiddle, iBottom);
  a_rWidth = GetMarginLeft() + iWidth + GetMarginRight();
  a_rHeight = iTop + iMiddle + iBottom + GetMarginTop() + GetMarginBottom();
  return TTRUE;
}

void TGUIVerticalTripletComponent::Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
                                        TGUIComponentData&) const
{
  TINT32 iWidth, iTop, iMiddle, iBottom;
  GetMetrics(a_pParameters, iWidth, iTop, iMiddle, iBottom);
  // The last argument keeps pieces of height 0 out even when an effect is on.
  TGUIComponentStripDrawer::Draw(*this, a_rContext, a_pParameters, a_rRect, TFALSE, iTop, iMiddle, iBottom, 3, TFALSE);
}

void TGUIStretch1x5Component::GetMetrics(const PPropertyValue* a_pParameters, TINT32& a_rHeight, TINT32& a_rLeft, TINT32& a_rMiddle,
                                         TINT32& a_rRight) const
{
  // Only slots 0, 2 and 4 are measured. The stretch pieces in slots 1 and 3 take whatever length
  // is spare, so their own sizes affect neither the width nor the height.
  TINT32 aH[3];
  ElementSize(a_pParameters, 0, a_rLeft, aH[0]);
  ElementSize(a_pParameters, 2, a_rMiddle, aH[1]);
  ElementSize(a_pParameters, 4, a_rRight, aH[2]);
  a_rHeight = ComponentKindMax(ComponentKindMax(aH[0], aH[1]), aH[2]);
}

TBOOL TGUIStretch1x5Component::GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16, TINT16) const
{
  TINT32 iHeight, iLeft, iMiddle, iRight;
  GetMetrics(a_pParameters, iHeight, iLeft, iMiddle, iRight);
  // This is the width at which the stretch pieces vanish: 10, 20 and 10 give 40 without margins,
  // which leaves nothing spare.
  a_rWidth = iLeft + iMiddle + iRight + GetMarginLeft() + GetMarginRight();
  a_rHeight = GetMarginTop() + iHeight + GetMarginBottom();
  return TTRUE;
}

void TGUIStretch1x5Component::Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
                                   TGUIComponentData&) const
{
  TINT32 iHeight, iLeft, iMiddle, iRight;
  GetMetrics(a_pParameters, iHeight, iLeft, iMiddle, iRight);
  // The count of 5 selects the layout with a fixed middle and two stretch pieces.
  TGUIComponentStripDrawer::Draw(*this, a_rContext, a_pParameters, a_rRect, TTRUE, iLeft, iMiddle, iRight, 5, TTRUE);
}

void TGUIStretch5x1Component::GetMetrics(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rTop, TINT32& a_rMiddle,
                                         TINT32& a_rBottom) const
{
  // As in the row of five, slots 1 and 3 are left out, so a wide stretch piece does not widen the
  // column.
  TINT32 aW[3];
  ElementSize(a_pParameters, 0, aW[0], a_rTop);
  ElementSize(a_pParameters, 2, aW[1], a_rMiddle);
  ElementSize(a_pParameters, 4, aW[2], a_rBottom);
  a_rWidth = ComponentKindMax(ComponentKindMax(aW[0], aW[1]), aW[2]);
}

TBOOL TGUIStretch5x1Component::GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16, TINT16) const
{
  TINT32 iWidth, iTop, iMiddle, iBottom;
  GetMetrics(a_pParameters, iWidth, iTop, iMiddle, iBottom);
  a_rWidth = GetMarginLeft() + iWidth + GetMarginRight();
  a_rHeight = iTop + iMiddle + iBottom + GetMarginTop() + GetMarginBottom();
  return TTRUE;
}

void TGUIStretch5x1Component::Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
                                   TGUIComponentData&) const
{
  TINT32 iWidth, iTop, iMiddle, iBottom;
  GetMetrics(a_pParameters, iWidth, iTop, iMiddle, iBottom);
  TGUIComponentStripDrawer::Draw(*this, a_rContext, a_pParameters, a_rRect, TFALSE, iTop, iMiddle, iBottom, 5, TFALSE);
}

// Icon and text.

TBOOL TGUIIconComponent::GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16, TINT16) const
{
  ElementSize(a_pParameters, 0, a_rWidth, a_rHeight);
  a_rWidth += GetMarginLeft() + GetMarginRight();
  a_rHeight += GetMarginTop() + GetMarginBottom();
  return TTRUE;
}

void TGUIIconComponent::Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
                             TGUIComponentData&) const
{
  // Tests the rectangle before the margins are taken off, so nothing is drawn for a slot without
  // area.
  if (a_rRect.width <= 0 || a_rRect.height <= 0) return;
  const TGUIRect oInner(a_rRect.x + GetMarginLeft(), a_rRect.y + GetMarginTop(), a_rRect.width - GetMarginLeft() - GetMarginRight(),
                        a_rRect.height - GetMarginTop() - GetMarginBottom());
  DrawElement(a_rContext, a_pParameters, 0, oInner, MakeEffect(a_rContext));
}

TBOOL TGUITextComponent::GetSize(const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                                 TINT16 a_iHeightLimit) const
{
  // Text has no size of its own until a width is set for its lines, so without a limit the size is
  // 0 by 0 and the call fails. The other six components return true in every case.
  if (a_iWidthLimit == -1)
  {
    a_rWidth = a_rHeight = 0;
    return TFALSE;
  }
  // The margins come off the limit before the layout and go back onto its result: a limit of 200
  // with margins of 5 and 5 lays out in 190, and text 150 wide reports 160.
  const TINT16 iMaxWidth = TINT16(a_iWidthLimit - GetMarginRight() - GetMarginLeft());
  const TINT16 iMaxHeight = TINT16(a_iHeightLimit - GetMarginBottom() - GetMarginTop());
  // No line list is passed, because only the measured size is wanted here; Draw makes and keeps
  // its own lines.
  GetElement(0)->LayoutText(a_pParameters, TNULL, a_rWidth, a_rHeight, iMaxWidth, iMaxHeight);
  a_rWidth += GetMarginLeft() + GetMarginRight();
  a_rHeight += GetMarginTop() + GetMarginBottom();
  return TTRUE;
}

void TGUITextComponent::FreeCachedData(void* a_pData) const
{
  // Matches the list allocated in Draw; the cast has to change along with the type stored there.
  delete static_cast<TGUITextLineList*>(a_pData);
}

// Lays the text out on the first draw and reuses the lines until the widget's data empties its
// cache, which a change of size does. The drawing position is not part of the cached lines, so a
// moved widget keeps them.
void TGUITextComponent::Draw(TGUIDisplayContext& a_rContext, const PPropertyValue* a_pParameters, const TGUIRect& a_rRect,
                             TGUIComponentData& a_rData) const
{
  if (a_rRect.width < 1 || a_rRect.height < 1) return;
  const TINT32 iWidth = a_rRect.width - GetMarginLeft() - GetMarginRight();
  const TINT32 iHeight = a_rRect.height - GetMarginTop() - GetMarginBottom();
  TGUITextLineList* pLines = static_cast<TGUITextLineList*>(a_rData.FindCachedData(this));
  if (!pLines)
  {
    pLines = new (std::nothrow) TGUITextLineList;
    // When memory runs out nothing is drawn or cached, so the next draw tries again.
    if (!pLines) return;
    TINT32 iTextWidth = 0, iTextHeight = 0;
    // The measured size is not needed, since the lines are drawn into the inner rectangle and not
    // into the text's own extent.
    GetElement(0)->LayoutText(a_pParameters, pLines, iTextWidth, iTextHeight, iWidth, iHeight);
    a_rData.SetCachedData(this, pLines);
  }
  a_rContext.DrawTextLines(*pLines, a_rRect.x + GetMarginLeft(), a_rRect.y + GetMarginTop(), iWidth, iHeight);
}

}  // namespace Vorlen
