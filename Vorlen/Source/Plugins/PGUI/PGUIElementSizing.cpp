/*
 * Asks a widget's style how large its elements must be, and sets or tests the rectangles those
 * elements occupy. A widget without a style counts as needing no room.
 */
#include "Plugins/PGUI/PGUIElementSizing.h"

#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIWidget.h"

using namespace Vorlen;

void PGUIElementMinSize(const TGUIWidget* a_pWidget, TINT32 a_iElement, TINT32& a_rWidth, TINT32& a_rHeight)
{
  // Zeroed first, because nothing else writes the outputs when there is no style.
  a_rWidth = a_rHeight = 0;
  if (const TGUIStyle* pStyle = a_pWidget->GetStyle()) pStyle->GetSlotSize(a_iElement, a_pWidget->GetStyleParameterValues(), a_rWidth, a_rHeight);
}

void PGUIFillElements(TGUIWidget* a_pWidget, TINT32 a_iCount)
{
  if (!a_pWidget->GetStyle()) return;
  for (TINT32 i = 0; i < a_iCount; i++) a_pWidget->SetComponentRect(i, 0, 0, a_pWidget->GetWidth(), a_pWidget->GetHeight());
}

// A fixed axis replaces the caller's limit with the widget's own extent, so elements are tested
// against the room they will really get. Without a style the non-fixed axes become 0 and the
// result is true.
TBOOL PGUIMeasureElements(TGUIWidget* a_pWidget, TINT32 a_iMaxWidth, TINT32 a_iMaxHeight, TINT32 a_iCount)
{
  const TBOOL bFixedX = a_pWidget->GetHorizontalSizeMode() == TGUIWidget::SIZE_FIXED;
  const TBOOL bFixedY = a_pWidget->GetVerticalSizeMode() == TGUIWidget::SIZE_FIXED;
  if (bFixedX) a_iMaxWidth = a_pWidget->GetWidth();
  if (bFixedY) a_iMaxHeight = a_pWidget->GetHeight();
  if (bFixedX && bFixedY) return TTRUE;
  TBOOL bValid = TTRUE;
  TINT32 iWidth = 0, iHeight = 0;
  if (const TGUIStyle* pStyle = a_pWidget->GetStyle())
  {
    for (TINT32 i = 0; i < a_iCount; i++)
    {
      TINT32 iElementWidth = 0, iElementHeight = 0;
      TBOOL bFits = TTRUE;
      // The casts turn an unbounded 65535 into -1.
      pStyle->GetSlotSize(i, a_pWidget->GetStyleParameterValues(), iElementWidth, iElementHeight, TINT16(a_iMaxWidth), TINT16(a_iMaxHeight), bFits);
      if (!bFits)
      {
        // An element that does not fit makes the result false but adds nothing to the size: of
        // widths 40 and 60 where the 60 fails, 40 is stored.
        bValid = TFALSE;
        continue;
      }
      if (iElementWidth > iWidth) iWidth = iElementWidth;
      if (iElementHeight > iHeight) iHeight = iElementHeight;
    }
  }
  a_pWidget->SetWidthIfAuto(iWidth);
  a_pWidget->SetHeightIfAuto(iHeight);
  return bValid;
}

// The point must be in the same coordinates as the component rectangle. An element of zero width
// or height contains no point.
TBOOL PGUIElementContains(const TGUIWidget* a_pWidget, TINT32 a_iElement, TINT32 a_iX, TINT32 a_iY)
{
  TINT32 iX, iY, iWidth, iHeight;
  a_pWidget->GetComponentRect(a_iElement, iX, iY, iWidth, iHeight);
  return a_iX >= iX && a_iY >= iY && a_iX < iX + iWidth && a_iY < iY + iHeight;
}
