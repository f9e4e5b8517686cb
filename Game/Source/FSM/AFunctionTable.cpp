#include "FSM/AFunctionTable.h"

#include "Vorlen/TString8.h"

using namespace Vorlen;

AFunctionTable::AFunctionTable(TClass* a_pClass, AFunctionTable* a_pParent)
    : m_pClass(a_pClass), m_pParent(a_pParent), m_aFunctions(10), m_fnGetInstance(TNULL)
{
}

AFunctionTable::~AFunctionTable()
{
  for (TINT32 i = 0; i < m_aFunctions.Size(); i++) delete m_aFunctions[i];
  m_aFunctions.Clear();
}

void AFunctionTable::Initialise(t_GetInstance a_fnGetInstance)
{
  TString8 oName(m_pClass ? m_pClass->GetName() : "");
  oName.MakeLower();
  m_Name = oName.GetString();

  if (m_pParent)
  {
    for (TINT32 i = 0; i < m_aFunctions.Size(); i++) delete m_aFunctions[i];
    m_aFunctions.Clear();
    for (TINT32 i = 0; i < m_pParent->m_aFunctions.Size(); i++) AddFunction(m_pParent->m_aFunctions[i]->Clone());
  }

  m_fnGetInstance = a_fnGetInstance;
  if (!m_fnGetInstance && m_pParent) m_fnGetInstance = m_pParent->m_fnGetInstance;
}

void AFunctionTable::AddFunction(AFunction* a_pFunction)
{
  if (!TVERIFY(a_pFunction != TNULL)) return;
  const TINT32 iSize = m_aFunctions.Size();
  m_aFunctions.Push(a_pFunction);
  // No room could be made: the table does not keep it.
  if (m_aFunctions.Size() == iSize) delete a_pFunction;
}

void AFunctionTable::Deinitialise()
{
  for (TINT32 i = 0; i < m_aFunctions.Size(); i++) delete m_aFunctions[i];
  m_aFunctions.Resize(0);
  m_Name = TNULL;
}

AFunction* AFunctionTable::FindFunction(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_aFunctions.Size(); i++)
    if (m_aFunctions[i]->GetName() == a_rName) return m_aFunctions[i];
  return TNULL;
}

void* AFunctionTable::GetInstance(void* a_pContext)
{
  return m_fnGetInstance ? m_fnGetInstance(this, a_pContext) : TNULL;
}
