// Places the managed children of a widget row by row into a table of rows
// and columns: each row as tall as its tallest child, each column as wide as
// its widest, spare room going to the rows and columns that hold only "free"
// children, and everything shrunk in proportion when the room is too small.
#pragma once

#include "Plugins/PGUI/PGUILayoutManager.h"

class PGUIGridLayout : public PGUILayoutManager
{
  TDECLARE_CLASS(PGUIGridLayout, PGUILayoutManager)

public:
  static constexpr Vorlen::TINT32 MAX_ROWS = 64;
  static constexpr Vorlen::TINT32 MAX_COLUMNS = 16;

  PGUIGridLayout() = default;
  PGUIGridLayout(const PGUIGridLayout& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUILayoutManager* Clone() const override { return new PGUIGridLayout(*this); }
  void ArrangeChildren(Vorlen::TGUIWidget* a_pWidget) override;
  // Leaves the outputs as they are for a widget without children.
  void MeasureChildren(Vorlen::TGUIWidget* a_pWidget, Vorlen::TINT32& a_rWidth, Vorlen::TINT32& a_rHeight) override;

  Vorlen::TINT32 GetRows() const { return m_iRows; }
  Vorlen::TINT32 GetColumns() const { return m_iColumns; }
  // Clamped to 1..64 rows and 1..16 columns.
  void SetRows(Vorlen::TINT32 a_iRows);
  void SetColumns(Vorlen::TINT32 a_iColumns);

private:
  // One row or column of the working table.
  struct Line
  {
    Vorlen::TINT16 iSize;
    Vorlen::TINT16 iMode;
  };
  struct Table;
  // Rows and columns sized from the valid children that take cells.
  void MeasureCells(Vorlen::TGUIWidget* a_pWidget, Table& a_rTable) const;
  void PlaceCells(Vorlen::TGUIWidget* a_pWidget, const Table& a_rTable) const;
  static Vorlen::TBOOL SetRowsOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static Vorlen::TBOOL SetColumnsOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  // Spreads the interior over the lines (growing the free ones or shrinking all).
  static void FitLines(Line* a_pLines, Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iTotal, Vorlen::TINT32 a_iInterior, Vorlen::TBOOL a_bFill);

  static PGUIClassRecord ms_oRecord;

  Vorlen::TINT16 m_iRows = 1;
  Vorlen::TINT16 m_iColumns = 1;
};
