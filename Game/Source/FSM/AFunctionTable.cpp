/*
 * Builds, orders and searches the script functions of each table and links the initialised tables
 * into one shared list. A parent must be initialised and filled before its children, because
 * Initialise clones its functions and may take its getter at that moment; later additions to the
 * parent do not reach a child until it is initialised again. AddFunction and FindFunction rely on
 * the same name order, so each insertion takes its place from FindInsertIndex.
 */
#include "FSM/AFunctionTable.h"

#include "Vorlen/TString8.h"

using namespace Vorlen;

namespace AFunctionTableDetail {

// The list lives until the end of the program; it leaves the tables (static
// objects of their classes) alone when it goes.
struct TableList : AFunctionTable::t_TableList
{
  ~TableList() { RemoveAll(); }
};

TINT32 Compare(const TPString8& a_rA, const TPString8& a_rB)
{
  return TPString8::Comparator::Compare(a_rA, a_rB);
}

}  // namespace AFunctionTableDetail

AFunctionTable::t_TableList& AFunctionTable::GetTableList()
{
  static AFunctionTableDetail::TableList s_oList;
  return s_oList;
}

AFunctionTable::AFunctionTable(TClass* a_pClass, AFunctionTable* a_pParent)
    : m_pClass(a_pClass), m_pParent(a_pParent), m_aFunctions(10), m_fnGetInstance(TNULL)
{
}

AFunctionTable::~AFunctionTable()
{
  DeleteFunctions();
  if (IsLinked()) GetList()->Remove(this);
}

// Each table owns its clones, so the parent's functions survive this; pointers handed out by
// FindFunction do not.
void AFunctionTable::DeleteFunctions()
{
  for (TINT32 i = 0; i < m_aFunctions.Size(); i++) delete m_aFunctions[i];
  m_aFunctions.Clear();
}

void AFunctionTable::Initialise(t_GetInstance a_fnGetInstance)
{
  TString8 oName(m_pClass ? m_pClass->GetName() : "");
  oName.MakeLower();
  m_Name = oName.GetString();

  DeleteFunctions();
  if (m_pParent)
  {
    m_aFunctions.Grow(m_pParent->m_aFunctions.Size());
    for (TINT32 i = 0; i < m_pParent->m_aFunctions.Size(); i++) AddFunction(m_pParent->m_aFunctions[i]->Clone());
  }

  m_fnGetInstance = a_fnGetInstance;
  if (!m_fnGetInstance && m_pParent) m_fnGetInstance = m_pParent->m_fnGetInstance;

  // Unlinking first lets a table that is initialised again move to the tail instead of being
  // linked twice.
  if (IsLinked()) GetList()->Remove(this);
  GetTableList().InsertTail(this);
}

// Upper-bound search: an equal name sends it right. With names ranked 1, 2, 2, 3, a new 2 probes
// index 2, then 3, and goes in at 3, behind its equals.
TINT32 AFunctionTable::FindInsertIndex(const TPString8& a_rName) const
{
  TINT32 iLow = 0, iHigh = m_aFunctions.Size();
  while (iLow < iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    if (AFunctionTableDetail::Compare(m_aFunctions[iMiddle]->GetName(), a_rName) <= 0)
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  return iLow;
}

void AFunctionTable::AddFunction(AFunction* a_pFunction)
{
  if (!TVERIFY(a_pFunction != TNULL)) return;
  const TINT32 iIndex = FindInsertIndex(a_pFunction->GetName());
  // No room could be made: the table does not keep it.
  if (m_aFunctions.Insert(TArray<AFunction*>::Iterator(&m_aFunctions, iIndex), a_pFunction).IsOver()) delete a_pFunction;
}

void AFunctionTable::Deinitialise()
{
  DeleteFunctions();
  m_aFunctions.Resize(0);
  if (IsLinked()) GetList()->Remove(this);
  m_Name = TNULL;
}

// Binary search that may hit any of several equal names, hence the walk back: with ranks 2, 2, 3,
// a search for 2 hits index 1 and returns index 0.
AFunction* AFunctionTable::FindFunction(const TPString8& a_rName) const
{
  TINT32 iLow = 0, iHigh = m_aFunctions.Size() - 1;
  while (iLow <= iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    const TINT32 iOrder = AFunctionTableDetail::Compare(m_aFunctions[iMiddle]->GetName(), a_rName);
    if (iOrder < 0)
      iLow = iMiddle + 1;
    else if (iOrder > 0)
      iHigh = iMiddle - 1;
    else
    {
      // The earliest of equal names: a parent's copy before a child's own.
      TINT32 iFirst = iMiddle;
      while (iFirst > 0 && m_aFunctions[iFirst - 1]->GetName() == a_rName) iFirst--;
      return m_aFunctions[iFirst];
    }
  }
  return TNULL;
}

void* AFunctionTable::GetInstance(const ATaggedObjectRef* a_pContext)
{
  // The getter receives this table, even when it was inherited from the parent.
  return m_fnGetInstance ? m_fnGetInstance(this, const_cast<ATaggedObjectRef*>(a_pContext)) : TNULL;
}
