// A scrolling table: a panel whose rows are supplied by program code and
// drawn by one cell widget per column, reused for every row (a row's values
// of a column become that cell widget's style-parameter values while the row
// is measured and drawn). The definition gives the number of columns and,
// as children, either the cell templates or the column headers followed by
// the cell templates. One row is selected, highlighted and kept in view; the
// table scrolls a row at a time and announces selection changes and row
// activations through two emitters.
#pragma once

#include "Plugins/PGUI/PGUIPanel.h"
#include "Plugins/PGUI/PGUIRowData.h"
#include "TGUI/TGUIRect.h"
#include "Vorlen/TArray.h"

// The record thrown by a table's activation emitter.
struct PGUITableBoxEvent
{
  static constexpr Vorlen::TINT32 KIND_POINTER = 0;
  static constexpr Vorlen::TINT32 KIND_ACCEPT = 2;

  PGUIRowData* m_pRow;
  // -1 when no column applies.
  Vorlen::TINT32 m_iColumn;
  Vorlen::TINT32 m_iKind;
};

class PGUITableBox : public PGUIPanel
{
  TDECLARE_CLASS(PGUITableBox, PGUIPanel)

public:
  static constexpr Vorlen::TUINT32 STATE_SCROLLABLE_BACK = 64;
  static constexpr Vorlen::TUINT32 STATE_SCROLLABLE_FORWARD = 128;

  enum Element : Vorlen::TINT32
  {
    ELEMENT_BACKGROUND = 0,
    ELEMENT_BUCKET = 1,
    ELEMENT_SCROLLBACK = 2,
    ELEMENT_SCROLLFORWARD = 3,
  };
  // Bit 1 lets rows whose first cell is enabled be activated, bit 2 the others.
  enum SelectionMode : Vorlen::TINT32
  {
    SELECTION_NONE = 0,
    SELECTION_ENABLED = 1,
    SELECTION_DISABLED = 2,
    SELECTION_ANY = 3,
  };

  PGUITableBox();
  // The panel's copy, the settings and clones of the rows (the first one
  // top and selected), clones of the cell widgets; fresh emitters.
  PGUITableBox(const PGUITableBox& a_rOther);
  // Deletes the rows and the cell widgets.
  ~PGUITableBox() override;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUITableBox(*this); }
  Vorlen::TBOOL CanFocus() const override { return TTRUE; }
  Vorlen::TBOOL OnButtonDown(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonRepeat(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnPointerMoved(Vorlen::TINT32, Vorlen::TINT32) override { return TFALSE; }
  // The style's elements, then the visible rows' cells.
  Vorlen::TBOOL Render(Vorlen::TGUIDisplayContext* a_pContext) override;
  void Layout() override;
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;
  // Gives the cell widgets back to the table as children and frees the column arrays.
  virtual void ReleaseColumns();

  // Rows. The table owns the rows added to it.
  void AddRow(PGUIRowData* a_pRow);
  void RemoveRow(PGUIRowData* a_pRow);
  void ClearRows();
  void SelectRow(PGUIRowData* a_pRow);
  void ScrollToRow(PGUIRowData* a_pRow);
  Vorlen::TBOOL IsRowVisible(PGUIRowData* a_pRow) const;
  // (x, y) in table coordinates.
  Vorlen::TBOOL HitTest(Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY, PGUIRowData*& a_rpRow, Vorlen::TINT32& a_riColumn) const;
  // Makes the cell widgets from the children; nothing when the children
  // are fewer than the columns.
  void SetupColumns();
  void RefreshVisibleRows();

  const Vorlen::TNodeList<PGUIRowData>& GetRows() const { return m_oRows; }
  PGUIRowData* GetTopRow() const { return m_pTopRow; }
  PGUIRowData* GetLastVisibleRow() const { return m_pLastVisibleRow; }
  PGUIRowData* GetSelectedRow() const { return m_pSelectedRow; }
  Vorlen::TINT32 GetNumVisibleRows() const { return m_iNumVisibleRows; }
  Vorlen::TINT32 GetNumColumns() const { return m_iNumColumns; }
  // Negative counts give 0; refused while the columns are set up.
  void SetNumColumns(Vorlen::TINT32 a_iCount);
  Vorlen::TINT32 GetSelectionMode() const { return m_eSelectionMode; }
  void SetSelectionMode(Vorlen::TINT32 a_eMode) { m_eSelectionMode = a_eMode; }
  // Null before SetupColumns.
  Vorlen::TGUIWidget* GetCellWidget(Vorlen::TINT32 a_iColumn) const;
  Vorlen::TINT32 GetColumnWidth(Vorlen::TINT32 a_iColumn) const;
  const Vorlen::TGUIRect& GetRowRect(Vorlen::TINT32 a_iIndex) const { return m_aRowRects[a_iIndex]; }

  // Thrown with the new selected row (or null).
  Vorlen::TGenericEmitter& GetSelectionEmitter() { return m_oSelectionEmitter; }
  // Thrown with a PGUITableBoxEvent.
  Vorlen::TGenericEmitter& GetActivateEmitter() { return m_oActivateEmitter; }

  static Vorlen::TGUIWidgetClassInfo* GetTableClassInfo() { return ms_oRecord.GetWidgetInfo(); }

private:
  void SetSelectedRow(PGUIRowData* a_pRow);
  void EnsureRowVisible(PGUIRowData* a_pRow);
  void UpdateColumnWidths();
  // The row's height; its cells set up in the cell widgets.
  Vorlen::TINT32 MeasureRow(PGUIRowData* a_pRow);
  void ApplyCell(PGUIRowData* a_pRow, Vorlen::TINT32 a_iColumn);
  Vorlen::TBOOL Step(Vorlen::TINT32 a_iDirection, const InputEvent* a_pEvent);
  Vorlen::TBOOL Navigate(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions);
  // The row after (before) one, null at the list's end.
  PGUIRowData* NextRow(PGUIRowData* a_pRow) const;
  PGUIRowData* PrevRow(PGUIRowData* a_pRow) const;
  // Where the rows start: the bottom of the first child.
  Vorlen::TINT32 GetRowsTop() const;
  void GetBucketRect(Vorlen::TINT32& a_rX, Vorlen::TINT32& a_rY, Vorlen::TINT32& a_rWidth, Vorlen::TINT32& a_rHeight) const;
  void DeleteColumns();
  void PlaySound(const char* a_szSound);
  void ThrowActivate(PGUIRowData* a_pRow, Vorlen::TINT32 a_iColumn, Vorlen::TINT32 a_iKind);

  static Vorlen::TBOOL SetNumColumnsOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);

  static PGUIClassRecord ms_oRecord;

  Vorlen::TGenericEmitter m_oSelectionEmitter;
  Vorlen::TGenericEmitter m_oActivateEmitter;
  Vorlen::TINT32 m_iNumColumns = 0;
  Vorlen::TNodeList<PGUIRowData> m_oRows;
  Vorlen::TGUIWidget** m_ppCellWidgets = TNULL;
  Vorlen::TINT32* m_piColumnWidths = TNULL;
  PGUIRowData* m_pTopRow = TNULL;
  PGUIRowData* m_pLastVisibleRow = TNULL;
  PGUIRowData* m_pSelectedRow = TNULL;
  Vorlen::TINT32 m_iNumVisibleRows = 0;
  Vorlen::TINT32 m_eSelectionMode = SELECTION_ENABLED;
  Vorlen::TArray<Vorlen::TGUIRect> m_aRowRects;
};
