// One row of a table box: for each column a list of property values (the
// style-parameter values of that column's cell widget) and a word of state
// flags in the bits of the widget states. The storage comes from the
// property-value factory and is shared by counted reference between a row
// and its clones: whichever goes last releases it.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/TNodeList.h"

class PGUIRowData : public Vorlen::TNodeList<PGUIRowData>::TNode
{
public:
  // Column c holds a_puiCounts[c] empty values; every cell starts with the flags.
  PGUIRowData(Vorlen::TINT32 a_iNumColumns, const Vorlen::TUINT32* a_puiCounts, Vorlen::TUINT32 a_uiInitialFlags);
  virtual ~PGUIRowData();
  PGUIRowData& operator=(const PGUIRowData&) = delete;

  // A new row sharing this row's storage, in no list.
  virtual PGUIRowData* Clone() const;

  Vorlen::TINT32 GetNumColumns() const { return m_iNumColumns; }
  PPropertyValue** GetValueArrays() const { return m_ppValues; }
  // Null for a column outside the row.
  PPropertyValue* GetValues(Vorlen::TINT32 a_iColumn) const;
  // The values of the column; 0 outside the row.
  Vorlen::TUINT32 GetNumValues(Vorlen::TINT32 a_iColumn) const;

  void SetAllFlags(Vorlen::TUINT32 a_uiFlags);
  void AddAllFlags(Vorlen::TUINT32 a_uiBits);
  void RemoveAllFlags(Vorlen::TUINT32 a_uiBits);
  // The flags of cell 0; 0 for a row of no columns.
  Vorlen::TUINT32 GetFirstFlags() const { return GetCellFlags(0); }
  // Each returns the cell's new flags; 0 for a column outside the row.
  Vorlen::TUINT32 SetCellFlags(Vorlen::TINT32 a_iColumn, Vorlen::TUINT32 a_uiFlags);
  Vorlen::TUINT32 AddCellFlags(Vorlen::TINT32 a_iColumn, Vorlen::TUINT32 a_uiBits);
  Vorlen::TUINT32 RemoveCellFlags(Vorlen::TINT32 a_iColumn, Vorlen::TUINT32 a_uiBits);
  Vorlen::TUINT32 GetCellFlags(Vorlen::TINT32 a_iColumn) const;

private:
  PGUIRowData(const PGUIRowData& a_rOther);
  Vorlen::TBOOL HasColumn(Vorlen::TINT32 a_iColumn) const { return a_iColumn >= 0 && a_iColumn < m_iNumColumns && m_piCellFlags; }

  Vorlen::TINT32 m_iNumColumns;
  PPropertyValue** m_ppValues;
  Vorlen::TUINT32* m_piCellFlags;
  // The rows that share the storage.
  Vorlen::TINT32* m_piShareCount;
};
