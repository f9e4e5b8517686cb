#include "FSM/AFunctionTable.h"

#include <cstdint>

#include "Vorlen/TString8.h"

using namespace Vorlen;

namespace {

TPString8 LowerCaseName(const char* a_szName)
{
  TString8 oName(a_szName ? a_szName : "");
  oName.MakeLower();
  return TPString8(oName.GetString());
}

// Pooled names are ordered by their pool entries.
uintptr_t Key(const TPString8& a_rName)
{
  return reinterpret_cast<uintptr_t>(a_rName.GetPooledString());
}

}  // namespace

// AFunction

AFunction::AFunction(const char* a_szName) : m_pName(new TPString8(LowerCaseName(a_szName))) {}

AFunction::AFunction(const AFunction& a_rOther) : m_pName(new TPString8(*a_rOther.m_pName)) {}

AFunction::~AFunction()
{
  delete m_pName;
}

// AFunctionTable

AFunctionTable::AFunctionTable(TClass* a_pClass, AFunctionTable* a_pParent)
    : m_pClass(a_pClass), m_pParent(a_pParent), m_aFunctions(10), m_fnGetInstance(TNULL)
{
}

AFunctionTable::~AFunctionTable()
{
  Deinitialise();
}

void AFunctionTable::Initialise(t_GetInstance a_fnGetInstance)
{
  m_Name = LowerCaseName(m_pClass ? m_pClass->GetName() : "");
  if (m_pParent)
  {
    for (TINT32 i = 0; i < m_aFunctions.Size(); i++) delete m_aFunctions[i];
    m_aFunctions.Clear();
    for (TINT32 i = 0; i < m_pParent->m_aFunctions.Size(); i++) AddFunction(m_pParent->m_aFunctions[i]->Clone());
  }
  m_fnGetInstance = a_fnGetInstance;
  if (!m_fnGetInstance && m_pParent) m_fnGetInstance = m_pParent->m_fnGetInstance;
}

TINT32 AFunctionTable::Search(const TPString8& a_rName, TBOOL a_bAfterEqual) const
{
  const uintptr_t uiKey = Key(a_rName);
  TINT32 iLow = 0;
  TINT32 iHigh = m_aFunctions.Size();
  while (iLow < iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    const uintptr_t uiMiddle = Key(m_aFunctions[iMiddle]->GetName());
    if (uiMiddle < uiKey || (a_bAfterEqual && uiMiddle == uiKey))
      iLow = iMiddle + 1;
    else
      iHigh = iMiddle;
  }
  return iLow;
}

void AFunctionTable::AddFunction(AFunction* a_pFunction)
{
  if (!a_pFunction) return;
  const TINT32 iIndex = Search(a_pFunction->GetName(), TTRUE);
  if (!m_aFunctions.InsertGap(iIndex, 1))
  {
    delete a_pFunction;
    return;
  }
  m_aFunctions[iIndex] = a_pFunction;
}

void AFunctionTable::Deinitialise()
{
  for (TINT32 i = 0; i < m_aFunctions.Size(); i++) delete m_aFunctions[i];
  m_aFunctions.Clear();
  m_Name = TPString8();
}

AFunction* AFunctionTable::FindFunction(const TPString8& a_rName) const
{
  const TINT32 iIndex = Search(a_rName, TFALSE);
  if (iIndex < m_aFunctions.Size() && m_aFunctions[iIndex]->GetName() == a_rName) return m_aFunctions[iIndex];
  return TNULL;
}

void* AFunctionTable::GetInstance(void* a_pContext)
{
  return m_fnGetInstance ? m_fnGetInstance(this, a_pContext) : TNULL;
}
