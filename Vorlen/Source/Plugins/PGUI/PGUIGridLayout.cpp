/*
 * Sizes and places children in a table of rows and columns that is built afresh for each pass.
 * Measuring adds up the table's lines, padding and style margins; arranging builds the same table,
 * fits its lines to the client area and then walks the children again to place them. Both walks
 * must hand out cells in the same order, or a child would land in a line sized for another. The
 * row and column counts are clamped in their setters, which keeps the cell indexes inside the
 * table's fixed arrays.
 */
#include "Plugins/PGUI/PGUIGridLayout.h"

#include "TGUI/TGUIWidget.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIGridLayout)
TDEFINE_CLASS_RECORD(PGUIGridLayout, PGUILayoutManager, 0, 1)

PGUIClassRecord PGUIGridLayout::ms_oRecord;

// Working storage for one measuring or arranging pass, held on the stack. The maxima are taken
// over single children, while the totals are sums of line sizes without padding or margins.
struct PGUIGridLayout::Table
{
  Line aRows[MAX_ROWS];
  Line aColumns[MAX_COLUMNS];
  TINT32 iMaxWidth;
  TINT32 iMaxHeight;
  TINT32 iTotalWidth;
  TINT32 iTotalHeight;
};

namespace {

// The lower limit of 1 matters as much as the upper one: padding is counted as lines minus one,
// and FitLines writes to the last line. Rows of 0 become 1 and rows of 100 become 64.
TINT32 GridClamp(TINT32 a_iValue, TINT32 a_iMax)
{
  return a_iValue < 1 ? 1 : (a_iValue > a_iMax ? a_iMax : a_iValue);
}

// A "fixed" child makes its line fixed; a "free" one makes a line that is
// not fixed free; a "preferred" one changes nothing.
TINT16 GridMergeMode(TINT16 a_iLine, TUINT32 a_uiChild)
{
  if (TUINT32(a_iLine) == a_uiChild) return a_iLine;
  if (a_uiChild == TGUIWidget::SIZE_FIXED) return TINT16(TGUIWidget::SIZE_FIXED);
  if (a_uiChild == TGUIWidget::SIZE_FREE && a_iLine != TGUIWidget::SIZE_FIXED) return TINT16(TGUIWidget::SIZE_FREE);
  return a_iLine;
}

}  // namespace

void PGUIGridLayout::InitialiseClass()
{
  // The base layout class must be ready before its property specs are used to start this class's
  // lists.
  TClass::TryInitialize(&TGetClass(PGUILayoutManager));
  ms_oRecord.BeginLists(&ms_oClass, GetLayoutManagerSpecs());
  ms_oRecord.AddProperty("columns", &PPropertyValue::TYPE_INT, &SetColumnsOf, &PGUIGetField<PGUIGridLayout, TINT16, &PGUIGridLayout::m_iColumns>);
  ms_oRecord.AddProperty("rows", &PPropertyValue::TYPE_INT, &SetRowsOf, &PGUIGetField<PGUIGridLayout, TINT16, &PGUIGridLayout::m_iRows>);
  ms_oRecord.RegisterLayout("Grid Layout");
}

void PGUIGridLayout::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIGridLayout::SetRows(TINT32 a_iRows)
{
  m_iRows = TINT16(GridClamp(a_iRows, MAX_ROWS));
}

void PGUIGridLayout::SetColumns(TINT32 a_iColumns)
{
  m_iColumns = TINT16(GridClamp(a_iColumns, MAX_COLUMNS));
}

TBOOL PGUIGridLayout::SetRowsOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<PGUIGridLayout*>(a_pObject)->SetRows(a_rValue.GetInteger());
  return TTRUE;
}

TBOOL PGUIGridLayout::SetColumnsOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<PGUIGridLayout*>(a_pObject)->SetColumns(a_rValue.GetInteger());
  return TTRUE;
}

// Fills the table from the children in list order, moving to the next row when the columns run
// out. With 2 columns and children 30, 50 and 40 wide, the columns become 40 and 50, a total of
// 90; with equal widths both become 50, a total of 100.
void PGUIGridLayout::MeasureCells(TGUIWidget* a_pWidget, Table& a_rTable) const
{
  // The whole table is reset because lines that receive no child are still summed, fitted and read
  // later.
  for (Line& rRow : a_rTable.aRows) rRow = Line{0, TINT16(TGUIWidget::SIZE_PREFERRED)};
  for (Line& rColumn : a_rTable.aColumns) rColumn = Line{0, TINT16(TGUIWidget::SIZE_PREFERRED)};
  a_rTable.iMaxWidth = a_rTable.iMaxHeight = 0;
  TINT32 iRow = 0, iColumn = 0;
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End() && iRow < m_iRows; pChild = pChild->Next())
  {
    if (pChild->GetPlaceMode() != TGUIWidget::PLACE_MANAGED) continue;
    // A child without a valid size still uses up its cell, so those after it keep their places,
    // but it affects neither the line's size nor its mode.
    if (pChild->IsSizeValid())
    {
      Line& rRow = a_rTable.aRows[iRow];
      Line& rColumn = a_rTable.aColumns[iColumn];
      if (pChild->GetHeight() > rRow.iSize) rRow.iSize = TINT16(pChild->GetHeight());
      if (pChild->GetWidth() > rColumn.iSize) rColumn.iSize = TINT16(pChild->GetWidth());
      if (pChild->GetWidth() > a_rTable.iMaxWidth) a_rTable.iMaxWidth = pChild->GetWidth();
      if (pChild->GetHeight() > a_rTable.iMaxHeight) a_rTable.iMaxHeight = pChild->GetHeight();
      rRow.iMode = GridMergeMode(rRow.iMode, pChild->GetVerticalSizeMode());
      rColumn.iMode = GridMergeMode(rColumn.iMode, pChild->GetHorizontalSizeMode());
    }
    if (++iColumn == m_iColumns)
    {
      iColumn = 0;
      iRow++;
    }
  }
  a_rTable.iTotalWidth = a_rTable.iTotalHeight = 0;
  for (TINT32 i = 0; i < m_iColumns; i++)
  {
    // Equal sizing covers empty columns too, so they widen the total.
    if (m_bSameWidth) a_rTable.aColumns[i].iSize = TINT16(a_rTable.iMaxWidth);
    a_rTable.iTotalWidth += a_rTable.aColumns[i].iSize;
  }
  for (TINT32 i = 0; i < m_iRows; i++)
  {
    if (m_bSameHeight) a_rTable.aRows[i].iSize = TINT16(a_rTable.iMaxHeight);
    a_rTable.iTotalHeight += a_rTable.aRows[i].iSize;
  }
}

void PGUIGridLayout::MeasureChildren(TGUIWidget* a_pWidget, TINT32& a_rWidth, TINT32& a_rHeight)
{
  if (a_pWidget->GetChildren().IsEmpty()) return;
  Table oTable;
  MeasureCells(a_pWidget, oTable);
  TINT32 iLeft, iRight, iTop, iBottom;
  a_pWidget->GetStyleMargins(iLeft, iRight, iTop, iBottom);
  // Padding lies only between lines: 3 columns with a padding of 4 add 8. Empty lines count here
  // as well.
  a_rWidth = oTable.iTotalWidth + iLeft + iRight + (m_iColumns - 1) * m_iPadX;
  a_rHeight = oTable.iTotalHeight + iTop + iBottom + (m_iRows - 1) * m_iPadY;
}

// Growing needs the fill flag and at least one free line; shrinking happens regardless of the
// flag. The interior must already exclude padding, as the total does.
void PGUIGridLayout::FitLines(Line* a_pLines, TINT32 a_iCount, TINT32 a_iTotal, TINT32 a_iInterior, TBOOL a_bFill)
{
  if (a_bFill && a_iTotal < a_iInterior)
  {
    TINT32 iFree = 0;
    for (TINT32 i = 0; i < a_iCount; i++)
      if (a_pLines[i].iMode == TGUIWidget::SIZE_FREE) iFree++;
    if (iFree == 0) return;
    // With a total of 70, an interior of 101 and two free lines, each gains 31 / 2 = 15 and the
    // odd pixel stays unused.
    const TINT32 iExtra = (a_iInterior - a_iTotal) / iFree;
    for (TINT32 i = 0; i < a_iCount; i++)
      if (a_pLines[i].iMode == TGUIWidget::SIZE_FREE) a_pLines[i].iSize = TINT16(a_pLines[i].iSize + iExtra);
    return;
  }
  if (a_iInterior >= a_iTotal) return;
  // Every line but the last shrinks in proportion; the last takes the rest.
  const double dScale = double(a_iInterior) / double(a_iTotal);
  TINT32 iSum = 0;
  for (TINT32 i = 0; i + 1 < a_iCount; i++)
  {
    a_pLines[i].iSize = TINT16(TINT32(double(a_pLines[i].iSize) * dScale));
    iSum += a_pLines[i].iSize;
  }
  // Truncation in the loop loses fractions, and giving the remainder to the last line makes the
  // sum exact: 33, 33 and 34 fitted into 50 become 16, 16 and 18.
  a_pLines[a_iCount - 1].iSize = TINT16(a_iInterior - iSum);
}

void PGUIGridLayout::PlaceCells(TGUIWidget* a_pWidget, const Table& a_rTable) const
{
  TINT32 iLeft, iRight, iTop, iBottom;
  a_pWidget->GetStyleMargins(iLeft, iRight, iTop, iBottom);
  TINT32 iX = iLeft, iY = iTop, iRow = 0, iColumn = 0;
  for (TGUIWidget* pChild = a_pWidget->GetChildren().Begin(); pChild != a_pWidget->GetChildren().End(); pChild = pChild->Next())
  {
    // Takes no cell, so it is only arranged and the column does not advance.
    if (pChild->GetPlaceMode() != TGUIWidget::PLACE_MANAGED)
    {
      pChild->Layout();
      continue;
    }
    const TINT32 iColumnWidth = a_rTable.aColumns[iColumn].iSize;
    const TINT32 iRowHeight = a_rTable.aRows[iRow].iSize;
    // Only free children are stretched or shrunk to their cell; the others keep their own size
    // within it.
    if (pChild->GetHorizontalSizeMode() == TGUIWidget::SIZE_FREE) pChild->SetWidthIfAuto(iColumnWidth);
    if (pChild->GetVerticalSizeMode() == TGUIWidget::SIZE_FREE) pChild->SetHeightIfAuto(iRowHeight);
    pChild->SetPosition(iX, iY);
    // A child that could not be sized before is measured again now that its cell gives it definite
    // limits, and this has to happen before it is arranged.
    if (!pChild->IsSizeValid()) pChild->UpdateSize(TUINT16(iColumnWidth), TUINT16(iRowHeight));
    pChild->Layout();
    iX += iColumnWidth + m_iPadX;
    if (++iColumn < m_iColumns) continue;
    iColumn = 0;
    iX = iLeft;
    iY += iRowHeight + m_iPadY;
    // The table is full, and going on would read past the rows that were measured.
    if (++iRow == m_iRows) break;
  }
}

void PGUIGridLayout::ArrangeChildren(TGUIWidget* a_pWidget)
{
  if (a_pWidget->GetChildren().IsEmpty()) return;
  Table oTable;
  MeasureCells(a_pWidget, oTable);
  // An empty total leaves the children as they are, and also keeps the divisor in FitLines above
  // zero.
  if (oTable.iTotalWidth <= 0 || oTable.iTotalHeight <= 0) return;
  TINT32 iClientWidth, iClientHeight;
  a_pWidget->GetClientSize(iClientWidth, iClientHeight);
  // The totals hold line sizes only, so the padding is taken off the client area first: 200 wide
  // with 3 columns and a padding of 5 leaves 190.
  FitLines(oTable.aRows, m_iRows, oTable.iTotalHeight, iClientHeight - m_iPadY * (m_iRows - 1), m_bFillVertical);
  FitLines(oTable.aColumns, m_iColumns, oTable.iTotalWidth, iClientWidth - m_iPadX * (m_iColumns - 1), m_bFillHorizontal);
  PlaceCells(a_pWidget, oTable);
}
