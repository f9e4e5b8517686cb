/*
 * Takes the panes' current extents as a base, shares out the room left over (or lacking) by the
 * stretch factors, and writes the resulting sizes, positions and element rectangles. The panes are
 * laid out last, when their sizes and places are set.
 */
#include "Plugins/PGUI/PGUISplitPanes.h"

#include <cmath>

#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIWidget.h"

using namespace Vorlen;

TINT32 PGUISplitterThickness(const TGUIWidget* a_pSplit, TBOOL a_bSideBySide)
{
  const TGUIStyle* pStyle = a_pSplit->GetStyle();
  if (!pStyle) return 0;
  TINT32 iWidth = 0, iHeight = 0;
  pStyle->GetSlotSize(1, a_pSplit->GetStyleParameterValues(), iWidth, iHeight);
  return a_bSideBySide ? iWidth : iHeight;
}

void PGUIArrangeSplitPanes(TGUIWidget* a_pSplit, TFLOAT a_fStretchA, TFLOAT a_fStretchB, TBOOL a_bSideBySide)
{
  TGUIWidget* pA = a_pSplit->GetChild(0);
  TGUIWidget* pB = pA ? a_pSplit->GetChild(1) : TNULL;
  const TINT32 iThickness = PGUISplitterThickness(a_pSplit, a_bSideBySide);
  // "Along" is the shared extent: the height of a split with the panes one
  // above the other, the width of one with them side by side.
  const TINT32 iAlong = a_bSideBySide ? a_pSplit->GetWidth() : a_pSplit->GetHeight();
  const TINT32 iAcross = a_bSideBySide ? a_pSplit->GetHeight() : a_pSplit->GetWidth();
  const TINT32 iA = pA ? (a_bSideBySide ? pA->GetWidth() : pA->GetHeight()) : 64;
  const TINT32 iB = pB ? (a_bSideBySide ? pB->GetWidth() : pB->GetHeight()) : 64;
  const TINT32 iSpare = iAlong - iB - iThickness - iA;
  const TFLOAT fSum = a_fStretchA + a_fStretchB;
  TINT32 iPosition;
  // A width of 300, a splitter of 4 and panes of 100 and 96 leave 100 to share. Stretches of 1 and
  // 3 put the splitter at 0.25 * 100 + 100 = 125. With a sum of 0, which can't be divided by, the
  // panes share equally.
  if (fSum != 0.0f)
    iPosition = TINT32(std::floor(double(a_fStretchA / fSum) * double(iSpare) + double(iA)));
  else
    iPosition = iSpare / 2 + iA;

  const auto Place = [a_bSideBySide](TGUIWidget* a_pPane, TINT32 a_iAlongPos, TINT32 a_iAlongSize, TINT32 a_iAcrossSize) {
    if (a_bSideBySide)
    {
      a_pPane->SetSizeIfAuto(a_iAlongSize, a_iAcrossSize);
      a_pPane->SetPosition(a_iAlongPos, 0);
    }
    else
    {
      a_pPane->SetSizeIfAuto(a_iAcrossSize, a_iAlongSize);
      a_pPane->SetPosition(0, a_iAlongPos);
    }
  };
  if (pA) Place(pA, 0, iPosition, iAcross);
  // The second pane gets the remainder, 300 - 4 - 125 = 171 in that example, so rounding leaves no
  // gap.
  if (pB) Place(pB, iPosition + iThickness, iAlong - iThickness - iPosition, iAcross);
  if (a_pSplit->GetStyle())
  {
    a_pSplit->SetComponentRect(0, 0, 0, a_pSplit->GetWidth(), a_pSplit->GetHeight());
    if (a_bSideBySide)
      a_pSplit->SetComponentRect(1, iPosition, 0, iThickness, iAcross);
    else
      a_pSplit->SetComponentRect(1, 0, iPosition, iAcross, iThickness);
  }
  if (pA) pA->Layout();
  if (pB) pB->Layout();
}
