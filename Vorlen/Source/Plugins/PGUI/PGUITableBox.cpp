/*
 * Draws a scrolling list of data rows with a single set of cell widgets, one per column, which is
 * filled anew for each row. SetupColumns takes the cells from the child widgets, and MeasureRow
 * loads a row into them and gives its height. From the top row, RefreshVisibleRows works out how
 * many rows show, their rectangles and the scroll flags, which HitTest, Render and Step then rely
 * on. Input runs through Navigate to Step or to a hit row. SetSelectedRow and EnsureRowVisible may
 * move the top row but leave the refresh to their caller.
 */
#include "Plugins/PGUI/PGUITableBox.h"

#include "Core/TMemory.h"
#include "Plugins/PGUI/PGUICore.h"
#include "Plugins/PGUI/PGUIElementSizing.h"
#include "TGUI/TGUIDisplayContext.h"
#include "TGUI/TGUIInputContext.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUITableBox)
TDEFINE_CLASS_RECORD(PGUITableBox, PGUIPanel, 0, 1)

PGUIClassRecord PGUITableBox::ms_oRecord;

namespace {

const char* const s_apTableSelectionNames[4] = {"None", "Enabled", "Disabled", "Any"};

}  // namespace

// Construction

PGUITableBox::PGUITableBox() : m_oSelectionEmitter(this), m_oActivateEmitter(this), m_aRowRects(10, 0) {}

// Rows and cells are cloned, so the two tables share none of them. The emitters are built anew for
// this table, and the first row becomes top and selected row wherever the other table stood.
PGUITableBox::PGUITableBox(const PGUITableBox& a_rOther)
    : PGUIPanel(a_rOther),
      m_oSelectionEmitter(this),
      m_oActivateEmitter(this),
      m_iNumColumns(a_rOther.m_iNumColumns),
      m_eSelectionMode(a_rOther.m_eSelectionMode),
      m_aRowRects(10, 0)
{
  for (PGUIRowData* pRow = a_rOther.m_oRows.Begin(); pRow != a_rOther.m_oRows.End(); pRow = pRow->Next()) m_oRows.InsertTail(pRow->Clone());
  m_pTopRow = m_pSelectedRow = m_oRows.IsEmpty() ? TNULL : m_oRows.Head();
  if (!a_rOther.m_ppCellWidgets || !a_rOther.m_piColumnWidths) return;
  m_ppCellWidgets = static_cast<TGUIWidget**>(TMalloc(TUINT32(sizeof(TGUIWidget*)) * TUINT32(m_iNumColumns)));
  m_piColumnWidths = static_cast<TINT32*>(TMalloc(TUINT32(sizeof(TINT32)) * TUINT32(m_iNumColumns)));
  if (!m_ppCellWidgets || !m_piColumnWidths)
  {
    DeleteColumns();
    return;
  }
  for (TINT32 i = 0; i < m_iNumColumns; i++)
  {
    m_ppCellWidgets[i] = a_rOther.m_ppCellWidgets[i] ? a_rOther.m_ppCellWidgets[i]->Clone() : TNULL;
    // Widths start at 0 and are read from the children by UpdateColumnWidths in the next Layout.
    m_piColumnWidths[i] = 0;
  }
}

PGUITableBox::~PGUITableBox()
{
  m_pTopRow = m_pLastVisibleRow = m_pSelectedRow = TNULL;
  m_oRows.DeleteAll();
  DeleteColumns();
}

void PGUITableBox::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(PGUIPanel));
  ms_oRecord.BeginWidget(&ms_oClass, "Table Box", PGUIPanel::GetPanelClassInfo());
  // Set through SetNumColumnsOf and not straight into the field, so that SetNumColumns can turn a
  // negative count into 0 and ignore a late change.
  ms_oRecord.AddProperty("columns", &PPropertyValue::TYPE_INT, &SetNumColumnsOf, &PGUIGetField<PGUITableBox, TINT32, &PGUITableBox::m_iNumColumns>);
  ms_oRecord.AddEnumProperty("selectionmode", PGUI_FIELD_ACCESSORS(PGUITableBox, m_eSelectionMode), 4, s_apTableSelectionNames);
  ms_oRecord.AddStateVar("scrollableback", STATE_SCROLLABLE_BACK);
  ms_oRecord.AddStateVar("scrollableforward", STATE_SCROLLABLE_FORWARD);
  ms_oRecord.AddElements({"bucket", "scrollback", "scrollforward"});
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUITableBox::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

TBOOL PGUITableBox::SetNumColumnsOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<PGUITableBox*>(a_pObject)->SetNumColumns(a_rValue.GetInteger());
  return TTRUE;
}

void PGUITableBox::SetNumColumns(TINT32 a_iCount)
{
  // The count is also the length of both column arrays, so it must not change while the cells
  // exist. ReleaseColumns lifts the lock.
  if (m_ppCellWidgets) return;
  m_iNumColumns = a_iCount > 0 ? a_iCount : 0;
}

// Columns

TGUIWidget* PGUITableBox::GetCellWidget(TINT32 a_iColumn) const
{
  // Null before SetupColumns has run as well as for a column out of range.
  return m_ppCellWidgets && a_iColumn >= 0 && a_iColumn < m_iNumColumns ? m_ppCellWidgets[a_iColumn] : TNULL;
}

TINT32 PGUITableBox::GetColumnWidth(TINT32 a_iColumn) const
{
  return m_piColumnWidths && a_iColumn >= 0 && a_iColumn < m_iNumColumns ? m_piColumnWidths[a_iColumn] : 0;
}

// Until this has succeeded, MeasureRow gives 0 and Render draws no rows. The number of children
// picks the form: with 3 columns, 6 or more children mean that the first three are headers and the
// next three cells, while 3 to 5 children are read as templates alone.
void PGUITableBox::SetupColumns()
{
  if (m_ppCellWidgets || m_piColumnWidths || m_iNumColumns <= 0) return;
  const TINT32 iChildren = GetChildCount();
  // Too few children for the columns: no cells rather than missing ones.
  if (iChildren < m_iNumColumns) return;
  m_ppCellWidgets = static_cast<TGUIWidget**>(TMalloc(TUINT32(sizeof(TGUIWidget*)) * TUINT32(m_iNumColumns)));
  m_piColumnWidths = static_cast<TINT32*>(TMalloc(TUINT32(sizeof(TINT32)) * TUINT32(m_iNumColumns)));
  if (!m_ppCellWidgets || !m_piColumnWidths)
  {
    DeleteColumns();
    return;
  }
  TGUIWidget* pChild = GetChildren().Begin();
  if (iChildren >= 2 * m_iNumColumns)
  {
    // Headers, then the cell templates.
    for (TINT32 i = 0; i < m_iNumColumns; i++, pChild = pChild->Next()) m_piColumnWidths[i] = pChild->GetWidth();
    for (TINT32 i = 0; i < m_iNumColumns; i++)
    {
      TGUIWidget* pCell = pChild;
      // The next child is fetched before RemoveChild unlinks this one. The removed cell now
      // belongs to the table, which has to delete it or hand it back.
      pChild = pChild->Next();
      RemoveChild(pCell);
      m_ppCellWidgets[i] = pCell;
    }
    return;
  }
  // Templates only: they stay as hidden children that give the widths.
  for (TINT32 i = 0; i < m_iNumColumns; i++, pChild = pChild->Next())
  {
    m_ppCellWidgets[i] = pChild->Clone();
    // GetRowsTop adds the first child's height even when that child is hidden, so a template left
    // at full height would push the rows down.
    pChild->SetHeight(1);
    pChild->SetVisible(TFALSE);
    m_piColumnWidths[i] = pChild->GetWidth();
  }
}

// Hands the cells back as children instead of deleting them, which also unlocks the column count.
// After the templates-only form with 3 children, the 3 returned clones make 6, so the next
// SetupColumns takes the header form.
void PGUITableBox::ReleaseColumns()
{
  if (m_ppCellWidgets)
  {
    for (TINT32 i = 0; i < m_iNumColumns; i++)
    {
      TGUIWidget* pCell = m_ppCellWidgets[i];
      if (!pCell) continue;
      const PPropertyValue oNull;
      // The cells still hold the values of the row measured last; null values clear them before
      // the cells live on as ordinary children.
      for (TINT32 j = 0; j < pCell->GetNumStyleParameters(); j++) pCell->SetStyleParameter(j, oNull);
      pCell->InvalidateComponentData(TFALSE);
      AddChild(pCell);
    }
    TFree(m_ppCellWidgets);
    m_ppCellWidgets = TNULL;
  }
  if (m_piColumnWidths) TFree(m_piColumnWidths);
  m_piColumnWidths = TNULL;
  // m_iNumVisibleRows keeps its old value here, which is why HitTest also checks the number of
  // rectangles.
  m_aRowRects.FreeArray();
}

void PGUITableBox::DeleteColumns()
{
  if (m_ppCellWidgets)
  {
    // The cells are not children of the table, so nothing else deletes them.
    for (TINT32 i = 0; i < m_iNumColumns; i++) delete m_ppCellWidgets[i];
    TFree(m_ppCellWidgets);
  }
  if (m_piColumnWidths) TFree(m_piColumnWidths);
  m_ppCellWidgets = TNULL;
  m_piColumnWidths = TNULL;
}

void PGUITableBox::UpdateColumnWidths()
{
  // In both forms of SetupColumns the first m_iNumColumns children carry the widths, so reading
  // them in order is enough.
  if (m_iNumColumns <= 0 || !m_ppCellWidgets || !m_piColumnWidths) return;
  TINT32 i = 0;
  for (TGUIWidget* pChild = GetChildren().Begin(); pChild != GetChildren().End() && i < m_iNumColumns; pChild = pChild->Next()) m_piColumnWidths[i++] = pChild->GetWidth();
}

void PGUITableBox::ApplyCell(PGUIRowData* a_pRow, TINT32 a_iColumn)
{
  // Expects a column whose cell exists; MeasureRow checks that before the call.
  TGUIWidget* pCell = m_ppCellWidgets[a_iColumn];
  // A cell's style may ask for more values than the row has: the rest are null.
  const PPropertyValue* pValues = a_pRow->GetValues(a_iColumn);
  const TUINT32 uiValues = a_pRow->GetNumValues(a_iColumn);
  const PPropertyValue oNull;
  for (TINT32 j = 0; j < pCell->GetNumStyleParameters(); j++) pCell->SetStyleParameter(j, TUINT32(j) < uiValues ? pValues[j] : oNull);
}

// The height of a row is that of its tallest cell. The cells are shared by all rows, so each call
// overwrites the values, flags and widths of the row before, and a caller that wants to draw a row
// must measure that same row last.
TINT32 PGUITableBox::MeasureRow(PGUIRowData* a_pRow)
{
  TINT32 iHeight = 0;
  if (!m_ppCellWidgets || !a_pRow) return 0;
  for (TINT32 c = 0; c < m_iNumColumns; c++)
  {
    TGUIWidget* pCell = m_ppCellWidgets[c];
    if (!pCell) continue;
    ApplyCell(a_pRow, c);
    pCell->SetFlags(~(STATE_FOCUSED | STATE_VISIBLE), a_pRow->GetCellFlags(c));
    // The column's width is set before UpdateSize and Layout, so that the height read below
    // belongs to that width.
    pCell->SetWidth(GetColumnWidth(c));
    pCell->SetVisible(TTRUE);
    pCell->UpdateSize(65535, 65535);
    pCell->Layout();
    if (pCell->GetHeight() > iHeight) iHeight = pCell->GetHeight();
  }
  return iHeight;
}

// Rows

PGUIRowData* PGUITableBox::NextRow(PGUIRowData* a_pRow) const
{
  if (!a_pRow) return TNULL;
  PGUIRowData* pNext = a_pRow->Next();
  // The list's end marker is not a row; it becomes null here so that loops can simply stop on
  // null.
  return pNext == m_oRows.End() ? TNULL : pNext;
}

PGUIRowData* PGUITableBox::PrevRow(PGUIRowData* a_pRow) const
{
  if (!a_pRow) return TNULL;
  PGUIRowData* pPrev = a_pRow->Prev();
  // Stepping back from the first row also arrives at the end marker.
  return pPrev == m_oRows.End() ? TNULL : pPrev;
}

TINT32 PGUITableBox::GetRowsTop() const
{
  if (GetChildren().IsEmpty()) return 0;
  const TGUIWidget* pFirst = GetChildren().Head();
  return pFirst->GetY() + pFirst->GetHeight();
}

void PGUITableBox::GetBucketRect(TINT32& a_rX, TINT32& a_rY, TINT32& a_rWidth, TINT32& a_rHeight) const
{
  a_rX = a_rY = a_rWidth = a_rHeight = 0;
  if (GetStyle()) GetComponentInnerRect(ELEMENT_BUCKET, a_rX, a_rY, a_rWidth, a_rHeight);
}

// Has to run after any change to the rows, the top row or the layout. Measuring leaves the last
// tested row in the shared cells, which may be one that does not show.
void PGUITableBox::RefreshVisibleRows()
{
  m_iNumVisibleRows = 0;
  m_aRowRects.Clear();
  if (m_oRows.IsEmpty() || !m_pTopRow)
  {
    m_pLastVisibleRow = TNULL;
    SetFlags(STATE_SCROLLABLE_BACK | STATE_SCROLLABLE_FORWARD, 0);
    return;
  }
  TINT32 iBucketX, iBucketY, iBucketWidth, iBucketHeight;
  GetBucketRect(iBucketX, iBucketY, iBucketWidth, iBucketHeight);
  TINT32 iY = GetRowsTop();
  TBOOL bMore = TFALSE;
  TINT32 iCount = 0;
  PGUIRowData* pLast = TNULL;
  for (PGUIRowData* pRow = m_pTopRow; pRow; pRow = NextRow(pRow))
  {
    const TINT32 iHeight = MeasureRow(pRow);
    // The loop stops at the first row whose bottom edge passes the bucket's height. With a height
    // of 100, rows from 20 and 30 per row, two rows end at 50 and 80; the third would end at 110,
    // so two are visible and forward scrolling is on. If even the top row is too tall, the count
    // is 0 and the last visible row null.
    if (iBucketHeight < iY + iHeight)
    {
      bMore = TTRUE;
      break;
    }
    m_aRowRects.Push(TGUIRect(iBucketX, iY, iBucketWidth, iHeight));
    iY += iHeight;
    pLast = pRow;
    iCount++;
  }
  m_iNumVisibleRows = iCount;
  m_pLastVisibleRow = pLast;
  SetFlags(STATE_SCROLLABLE_BACK | STATE_SCROLLABLE_FORWARD,
           (m_pTopRow != m_oRows.Head() ? STATE_SCROLLABLE_BACK : 0) | (bMore ? STATE_SCROLLABLE_FORWARD : 0));
}

// Null clears the selection, and a row of another list is ignored. Selecting the current row again
// does nothing, so no event is thrown for it.
void PGUITableBox::SetSelectedRow(PGUIRowData* a_pRow)
{
  if (a_pRow == m_pSelectedRow) return;
  if (a_pRow && a_pRow->GetList() != &m_oRows) return;
  if (m_pSelectedRow) m_pSelectedRow->RemoveAllFlags(STATE_SELECTED);
  m_pSelectedRow = a_pRow;
  if (a_pRow)
  {
    a_pRow->AddAllFlags(STATE_SELECTED);
    EnsureRowVisible(a_pRow);
  }
  for (TGUIWidgetAction* pAction = GetActions().Begin(); pAction != GetActions().End(); pAction = pAction->Next()) pAction->uiEnabled = a_pRow ? 1 : 0;
  // Thrown after the flags, the top row and the actions are up to date, so a listener sees the new
  // selection. The row rectangles may still be those of the last refresh.
  m_oSelectionEmitter.Throw(a_pRow);
  if (TGUIScreen* pScreen = GetScreen())
    if (TGUIInputContext* pContext = pScreen->GetInputContext()) pContext->OnFocusChanged();
}

TBOOL PGUITableBox::IsRowVisible(PGUIRowData* a_pRow) const
{
  if (!a_pRow) return TFALSE;
  PGUIRowData* pRow = m_pTopRow;
  // Counts from the current top row with the number of rows from the last refresh, so the answer
  // is an estimate while row heights differ.
  for (TINT32 i = 0; pRow && i < m_iNumVisibleRows; i++, pRow = NextRow(pRow))
    if (pRow == a_pRow) return TTRUE;
  return TFALSE;
}

void PGUITableBox::EnsureRowVisible(PGUIRowData* a_pRow)
{
  if (!a_pRow || IsRowVisible(a_pRow)) return;
  // Meeting the top row on the way down means that a_pRow lies above it, and it then becomes the
  // top row itself.
  for (PGUIRowData* pRow = a_pRow; pRow; pRow = NextRow(pRow))
    if (pRow == m_pTopRow)
    {
      m_pTopRow = a_pRow;
      return;
    }
  m_pTopRow = a_pRow;
  // A row below the view should end up as the last visible one. With 4 visible rows and row 6
  // wanted, three steps back put row 3 on top, so 3 to 6 show if the heights are equal. At the
  // first row the steps have no more effect.
  for (TINT32 i = 0; i < m_iNumVisibleRows - 1; i++)
    if (PGUIRowData* pPrev = PrevRow(m_pTopRow)) m_pTopRow = pPrev;
}

void PGUITableBox::AddRow(PGUIRowData* a_pRow)
{
  // A row that already sits in a list is refused and stays with its owner; an accepted one is
  // deleted by the table later. There is no refresh here, so a new row shows only after the next
  // one.
  if (!a_pRow || a_pRow->IsLinked()) return;
  m_oRows.InsertTail(a_pRow);
  if (!m_pTopRow) m_pTopRow = a_pRow;
  if (!m_pSelectedRow) SetSelectedRow(a_pRow);
}

void PGUITableBox::RemoveRow(PGUIRowData* a_pRow)
{
  if (!a_pRow || a_pRow->GetList() != &m_oRows) return;
  // The selection moves on while the row is still linked, because its neighbours are found through
  // it and SetSelectedRow still clears a flag on it.
  if (a_pRow == m_pSelectedRow)
  {
    PGUIRowData* pNew = NextRow(a_pRow);
    SetSelectedRow(pNew ? pNew : PrevRow(a_pRow));
  }
  const TUINT32 uiFlags = GetFlags();
  // At the end of the list the view moves up by one to fill the gap. With rows 0 to 9, four
  // visible and 6 on top, removing 8 makes 5 the top row, and 5, 6, 7 and 9 show.
  if ((uiFlags & STATE_SCROLLABLE_BACK) && !(uiFlags & STATE_SCROLLABLE_FORWARD) && a_pRow != m_pTopRow)
  {
    if (PGUIRowData* pPrev = PrevRow(m_pTopRow)) m_pTopRow = pPrev;
  }
  else if (a_pRow == m_pTopRow)
  {
    PGUIRowData* pNew = NextRow(a_pRow);
    m_pTopRow = pNew ? pNew : PrevRow(a_pRow);
  }
  // Stepping back from the top may land on the row itself (it lay just above).
  if (m_pTopRow == a_pRow) m_pTopRow = NextRow(a_pRow) ? NextRow(a_pRow) : PrevRow(a_pRow);
  if (a_pRow == m_pLastVisibleRow) m_pLastVisibleRow = TNULL;
  m_oRows.Delete(a_pRow);
  RefreshVisibleRows();
}

void PGUITableBox::ClearRows()
{
  // The pointers are cleared before their rows are deleted. No selection event is thrown.
  m_pTopRow = m_pLastVisibleRow = m_pSelectedRow = TNULL;
  m_oRows.DeleteAll();
  RefreshVisibleRows();
}

void PGUITableBox::SelectRow(PGUIRowData* a_pRow)
{
  SetSelectedRow(a_pRow);
  RefreshVisibleRows();
}

void PGUITableBox::ScrollToRow(PGUIRowData* a_pRow)
{
  EnsureRowVisible(a_pRow);
  RefreshVisibleRows();
}

TBOOL PGUITableBox::HitTest(TINT32 a_iX, TINT32 a_iY, PGUIRowData*& a_rpRow, TINT32& a_riColumn) const
{
  a_rpRow = TNULL;
  a_riColumn = -1;
  PGUIRowData* pRow = m_pTopRow;
  PGUIRowData* pHit = TNULL;
  for (TINT32 i = 0; pRow && i < m_iNumVisibleRows && i < m_aRowRects.Size(); i++, pRow = NextRow(pRow))
  {
    const TGUIRect& rRect = m_aRowRects[i];
    if (a_iX >= rRect.x && a_iY >= rRect.y && a_iX < rRect.x + rRect.width && a_iY < rRect.y + rRect.height)
    {
      pHit = pRow;
      break;
    }
  }
  if (!pHit) return TFALSE;
  TINT32 iBucketX, iBucketY, iBucketWidth, iBucketHeight;
  GetBucketRect(iBucketX, iBucketY, iBucketWidth, iBucketHeight);
  TINT32 iDX = a_iX - iBucketX;
  for (TINT32 c = 0; c < m_iNumColumns; c++)
  {
    // Subtracts the widths until the rest turns negative. With widths 50, 60 and 70, an offset of
    // 130 becomes 80, 20 and then -50, which is column 2. A point right of the last column counts
    // as a miss, even inside a row.
    iDX -= GetColumnWidth(c);
    if (iDX < 0)
    {
      a_rpRow = pHit;
      a_riColumn = c;
      return TTRUE;
    }
  }
  return TFALSE;
}

// Input

void PGUITableBox::PlaySound(const char* a_szSound)
{
  PGUIPlayWidgetSound(GetScreen(), "PGUITableBox", a_szSound);
}

void PGUITableBox::ThrowActivate(PGUIRowData* a_pRow, TINT32 a_iColumn, TINT32 a_iKind)
{
  // The event lives on the stack, so a listener must not keep the pointer after the call.
  PGUITableBoxEvent oEvent{a_pRow, a_iColumn, a_iKind};
  m_oActivateEmitter.Throw(&oEvent);
}

// Moves the selection by one row, or only the view when there is no row to select in that
// direction. It returns true even at the end of the list, so the press counts as handled.
TBOOL PGUITableBox::Step(TINT32 a_iDirection, const InputEvent* a_pEvent)
{
  if (a_iDirection < 0)
  {
    if (PGUIRowData* pPrev = PrevRow(m_pSelectedRow))
    {
      PlaySound("decrement");
      // Scrolls one row early, so that a row stays visible above the selected one. With 3 on top
      // and 4 selected, a step up selects 3 and puts 2 on top.
      if (pPrev == m_pTopRow && PrevRow(pPrev)) m_pTopRow = PrevRow(pPrev);
      SetSelectedRow(pPrev);
    }
    else if (!m_pTopRow || !PrevRow(m_pTopRow))
    {
      PlaySound("decrement_fail");
      return TTRUE;
    }
    else
    {
      PlaySound("decrement");
      m_pTopRow = PrevRow(m_pTopRow);
    }
  }
  else
  {
    if (PGUIRowData* pNext = NextRow(m_pSelectedRow))
    {
      PlaySound("increment");
      // The same going down: with rows 0 to 3 visible and 2 selected, the step selects 3 and puts
      // 1 on top, provided that a row 4 exists.
      if (pNext == m_pLastVisibleRow && NextRow(pNext) && NextRow(m_pTopRow)) m_pTopRow = NextRow(m_pTopRow);
      SetSelectedRow(pNext);
    }
    else if (!m_pTopRow || !m_pLastVisibleRow || !NextRow(m_pLastVisibleRow))
    {
      PlaySound("increment_fail");
      return TTRUE;
    }
    else
    {
      PlaySound("increment");
      m_pTopRow = NextRow(m_pTopRow) ? NextRow(m_pTopRow) : m_pTopRow;
    }
  }
  RefreshVisibleRows();
  // A repeat arrives in OnButtonRepeat and leads back here through Navigate. The failing branches
  // return earlier and so start no further repeat.
  if (a_pEvent) a_pEvent->StartRepeat(0.25f, 0.1f);
  return TTRUE;
}

TBOOL PGUITableBox::Navigate(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (a_uiActions & TGUIScreen::ACTION_UP) return Step(-1, a_pEvent);
  if (a_uiActions & TGUIScreen::ACTION_DOWN) return Step(1, a_pEvent);
  const TINT32 iDoodad = a_pEvent ? a_pEvent->GetDoodad() : 0;
  if (iDoodad == 0x30009) return Step(-1, a_pEvent);
  if (iDoodad == 0x3000A) return Step(1, a_pEvent);
  if (!(a_uiActions & TGUIScreen::ACTION_POINTER_PRIMARY)) return TFALSE;
  TGUIScreen* pScreen = GetScreen();
  // A pointer press is taken as handled even when it cannot be placed or hits no row.
  if (!pScreen || !GetStyle()) return TTRUE;
  TINT32 iX, iY;
  ScreenToLocal(pScreen->GetPointerX(), pScreen->GetPointerY(), iX, iY);
  if (PGUIElementContains(this, ELEMENT_SCROLLBACK, iX, iY)) return Step(-1, a_pEvent);
  if (PGUIElementContains(this, ELEMENT_SCROLLFORWARD, iX, iY)) return Step(1, a_pEvent);
  PGUIRowData* pRow;
  TINT32 iColumn;
  if (PGUIElementContains(this, ELEMENT_BUCKET, iX, iY) && HitTest(iX, iY, pRow, iColumn))
  {
    // A pointer hit throws the event with its column and without looking at the selection mode,
    // which only the accept action in OnButtonDown tests.
    SetSelectedRow(pRow);
    RefreshVisibleRows();
    PlaySound("select");
    ThrowActivate(pRow, iColumn, PGUITableBoxEvent::KIND_POINTER);
  }
  return TTRUE;
}

TBOOL PGUITableBox::OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (TGUIWidget::OnButtonDown(a_pEvent, a_uiActions) || Navigate(a_pEvent, a_uiActions)) return TTRUE;
  if (!(a_uiActions & TGUIScreen::ACTION_ACCEPT)) return TFALSE;
  if (!m_pSelectedRow)
  {
    PlaySound("select_fail");
    return TTRUE;
  }
  const TBOOL bEnabled = (m_pSelectedRow->GetFirstFlags() & STATE_ENABLED) != 0;
  // The mode is tested as two separate bits, one for enabled and one for disabled rows. A row that
  // the mode leaves out gives neither sound nor event, but the press is still handled.
  if ((bEnabled && (m_eSelectionMode & SELECTION_ENABLED)) || (!bEnabled && (m_eSelectionMode & SELECTION_DISABLED)))
  {
    PlaySound("select");
    ThrowActivate(m_pSelectedRow, -1, PGUITableBoxEvent::KIND_ACCEPT);
  }
  return TTRUE;
}

TBOOL PGUITableBox::OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  return TGUIWidget::OnButtonRepeat(a_pEvent, a_uiActions) || Navigate(a_pEvent, a_uiActions);
}

// Layout and drawing

void PGUITableBox::Layout()
{
  if (GetStyle())
  {
    const TINT32 iWidth = GetWidth(), iHeight = GetHeight();
    TINT32 iBackWidth, iBackHeight, iForwardWidth, iForwardHeight;
    PGUIElementMinSize(this, ELEMENT_SCROLLBACK, iBackWidth, iBackHeight);
    PGUIElementMinSize(this, ELEMENT_SCROLLFORWARD, iForwardWidth, iForwardHeight);
    SetComponentRect(ELEMENT_BACKGROUND, 0, 0, iWidth, iHeight);
    SetComponentRect(ELEMENT_SCROLLBACK, 0, 0, iWidth, iBackHeight);
    SetComponentRect(ELEMENT_SCROLLFORWARD, 0, iHeight - iForwardHeight, iWidth, iForwardHeight);
    // The bucket gets what the two scroll elements leave: at height 200 with 20 for back and 30
    // for forward, it starts at 20 and is 150 high.
    SetComponentRect(ELEMENT_BUCKET, 0, iBackHeight, iWidth, iHeight - iForwardHeight - iBackHeight);
  }
  PGUIPanel::Layout();
  // The order counts: the panel's layout settles the children, their widths become the column
  // widths, and only then can the rows be measured.
  UpdateColumnWidths();
  RefreshVisibleRows();
  SetLayoutValid(TTRUE);
}

void PGUITableBox::UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight)
{
  PGUIPanel::UpdateSize(a_iMaxWidth, a_iMaxHeight);
  if (GetHorizontalSizeMode() == SIZE_FIXED && GetVerticalSizeMode() == SIZE_FIXED) return;
  TINT32 iWidth = GetWidth(), iHeight = GetHeight();
  if (GetStyle())
  {
    // The scroll elements lie above and below the content, so their heights add up while the
    // widths only compete. A panel of 100 x 80 with elements of 120 x 20 and 90 x 20 becomes 120 x
    // 120. No height is added for the rows.
    for (TINT32 iElement : {ELEMENT_SCROLLBACK, ELEMENT_SCROLLFORWARD})
    {
      TINT32 iElementWidth, iElementHeight;
      PGUIElementMinSize(this, iElement, iElementWidth, iElementHeight);
      if (iElementWidth > iWidth) iWidth = iElementWidth;
      iHeight += iElementHeight;
    }
  }
  SetWidthIfAuto(iWidth);
  SetHeightIfAuto(iHeight);
}

TBOOL PGUITableBox::Render(TGUIDisplayContext* a_pContext)
{
  const TBOOL bResult = PGUIPanel::Render(a_pContext);
  if (!a_pContext || !m_ppCellWidgets || m_oRows.IsEmpty() || !m_pTopRow) return bResult;
  TINT32 iY = GetRowsTop();
  const TINT32 iLeft = GetStyle() ? GetStyle()->GetMarginLeft() : 0;
  PGUIRowData* pRow = m_pTopRow;
  for (TINT32 i = 0; pRow && i < m_iNumVisibleRows; i++, pRow = NextRow(pRow))
  {
    // Measured again just before drawing, because the shared cells still hold whichever row was
    // loaded last.
    const TINT32 iHeight = MeasureRow(pRow);
    TINT32 iX = iLeft;
    for (TINT32 c = 0; c < m_iNumColumns; c++)
    {
      TGUIWidget* pCell = m_ppCellWidgets[c];
      if (!pCell) continue;
      TUINT32 uiFlags = pRow->GetCellFlags(c);
      // Only the selected row takes over the table's focus, and a disabled table turns the enabled
      // flag off in all its cells.
      if (pRow == m_pSelectedRow) uiFlags |= STATE_SELECTED | (GetFlags() & STATE_FOCUSED);
      if (!(GetFlags() & STATE_ENABLED)) uiFlags &= ~STATE_ENABLED;
      pCell->SetPosition(iX, iY);
      // MeasureRow made the cell visible to size it; here the row's own visible flag takes effect
      // again. A hidden cell still moves iX on, so the later columns keep their places.
      pCell->SetFlags(STATE_ENABLED | STATE_FOCUSED | STATE_VISIBLE | STATE_SELECTED, uiFlags);
      a_pContext->PushRegion(iX, iY, pCell->GetWidth(), pCell->GetHeight());
      pCell->Render(a_pContext);
      a_pContext->PopRegion();
      iX += pCell->GetWidth();
    }
    iY += iHeight;
  }
  return bResult;
}
