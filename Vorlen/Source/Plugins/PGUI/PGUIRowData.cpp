/*
 * Makes each row a handle on storage that its clones share, so a value or flag changed through one
 * row shows in all of them. The share count is allocated apart from the table and drops with each
 * destructor; the last one frees everything. All cell access goes through HasColumn, which also
 * covers a row whose allocation failed.
 */
#include "Plugins/PGUI/PGUIRowData.h"

#include "Core/TMemory.h"
#include "Plugins/PGUI/PGUIPropertyValueFactory.h"

using namespace Vorlen;

PGUIRowData::PGUIRowData(TINT32 a_iNumColumns, const TUINT32* a_puiCounts, TUINT32 a_uiInitialFlags)
    : m_iNumColumns(a_iNumColumns > 0 && a_puiCounts ? a_iNumColumns : 0), m_ppValues(TNULL), m_piCellFlags(TNULL), m_piShareCount(TNULL)
{
  PGUIPropertyValueFactory::GetInstance()->CreateTable(a_puiCounts, TUINT32(m_iNumColumns), m_ppValues, m_piCellFlags);
  m_piShareCount = static_cast<TINT32*>(TMalloc(sizeof(TINT32)));
  // Releases whatever was made and clears the fields, leaving a row of no columns whose destructor
  // does nothing.
  if (!m_ppValues || !m_piCellFlags || !m_piShareCount)
  {
    PGUIPropertyValueFactory::GetInstance()->DestroyTable(m_iNumColumns, m_ppValues, m_piCellFlags);
    if (m_piShareCount) TFree(m_piShareCount);
    m_iNumColumns = 0;
    m_ppValues = TNULL;
    m_piCellFlags = TNULL;
    m_piShareCount = TNULL;
    return;
  }
  *m_piShareCount = 1;
  // CreateTable leaves the flag words uninitialised, so they must be set before anything reads
  // them.
  SetAllFlags(a_uiInitialFlags);
}

// The list node starts afresh and does not copy the other row's links.
PGUIRowData::PGUIRowData(const PGUIRowData& a_rOther)
    : TNodeList<PGUIRowData>::TNode(),
      m_iNumColumns(a_rOther.m_iNumColumns),
      m_ppValues(a_rOther.m_ppValues),
      m_piCellFlags(a_rOther.m_piCellFlags),
      m_piShareCount(a_rOther.m_piShareCount)
{
  if (m_piShareCount) ++*m_piShareCount;
}

PGUIRowData::~PGUIRowData()
{
  // With a row and two clones the count goes 3, 2, 1, 0, and only the last step gets past this
  // line. The count is a plain integer, so sharing rows must not be cloned or destroyed on several
  // threads at once.
  if (!m_piShareCount || --*m_piShareCount > 0) return;
  PGUIPropertyValueFactory::GetInstance()->DestroyTable(m_iNumColumns, m_ppValues, m_piCellFlags);
  TFree(m_piShareCount);
}

PGUIRowData* PGUIRowData::Clone() const
{
  return new PGUIRowData(*this);
}

PPropertyValue* PGUIRowData::GetValues(TINT32 a_iColumn) const
{
  return HasColumn(a_iColumn) ? m_ppValues[a_iColumn] : TNULL;
}

TUINT32 PGUIRowData::GetNumValues(TINT32 a_iColumn) const
{
  // Outside the row GetValues gives null, which GetCount takes as 0.
  return PGUIPropertyValueFactory::GetCount(GetValues(a_iColumn));
}

void PGUIRowData::SetAllFlags(TUINT32 a_uiFlags)
{
  for (TINT32 i = 0; i < m_iNumColumns; i++) SetCellFlags(i, a_uiFlags);
}

void PGUIRowData::AddAllFlags(TUINT32 a_uiBits)
{
  for (TINT32 i = 0; i < m_iNumColumns; i++) AddCellFlags(i, a_uiBits);
}

void PGUIRowData::RemoveAllFlags(TUINT32 a_uiBits)
{
  for (TINT32 i = 0; i < m_iNumColumns; i++) RemoveCellFlags(i, a_uiBits);
}

TUINT32 PGUIRowData::SetCellFlags(TINT32 a_iColumn, TUINT32 a_uiFlags)
{
  if (!HasColumn(a_iColumn)) return 0;
  return m_piCellFlags[a_iColumn] = a_uiFlags;
}

TUINT32 PGUIRowData::AddCellFlags(TINT32 a_iColumn, TUINT32 a_uiBits)
{
  return SetCellFlags(a_iColumn, GetCellFlags(a_iColumn) | a_uiBits);
}

TUINT32 PGUIRowData::RemoveCellFlags(TINT32 a_iColumn, TUINT32 a_uiBits)
{
  // Flags 7 without bit 2 leave 5. Outside the row nothing is written.
  return SetCellFlags(a_iColumn, GetCellFlags(a_iColumn) & ~a_uiBits);
}

TUINT32 PGUIRowData::GetCellFlags(TINT32 a_iColumn) const
{
  return HasColumn(a_iColumn) ? m_piCellFlags[a_iColumn] : 0;
}
