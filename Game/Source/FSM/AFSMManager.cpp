/*
 * Keeps machines in numbered lists, finds them by a linear search on the name and creates them on
 * demand. GetFSM may leave an empty machine behind for a name; CreateFSM later returns that same
 * object for its definition, so pointers handed out before stay valid. Creating the task loads the
 * scripts, and destroying it empties the lists.
 */
#include "FSM/AFSMManager.h"

#include "FSM/AFSMParser.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AFSMManager, TTask, 0, 1)

AFSMManager::AFSMManager() : m_pMiscFunctions(TNULL)
{
  // If no such class is found, the pointer stays null.
  if (TClass* pClass = TClass::Find("AMiscFunctions")) m_pMiscFunctions = pClass->CreateObject();
}

AFSMManager::~AFSMManager()
{
  DeleteAll();
}

void AFSMManager::DeleteAll()
{
  delete m_pMiscFunctions;
  // OnDestroy and the destructor both come here; without the reset the second call would delete
  // the object again.
  m_pMiscFunctions = TNULL;
  for (TNodeList<AFSM>& rList : m_aFSMLists) rList.DeleteAll();
}

TNodeList<AFSM>* AFSMManager::GetList(TINT32 a_iList) const
{
  if (a_iList < 0 || a_iList >= NUM_LISTS) return TNULL;
  return const_cast<TNodeList<AFSM>*>(&m_aFSMLists[a_iList]);
}

AFSM* AFSMManager::FindFSM(TINT32 a_iList, const TPString8& a_rName) const
{
  TNodeList<AFSM>* pList = GetList(a_iList);
  if (!pList) return TNULL;
  for (AFSM* pFSM = pList->Begin(); pFSM != pList->End(); pFSM = pFSM->Next())
    if (pFSM->GetName() == a_rName) return pFSM;
  return TNULL;
}

AFSM* AFSMManager::CreateFSM(TINT32 a_iList, const TPString8& a_rName)
{
  AFSM* pFSM = FindFSM(a_iList, a_rName);
  // A machine that has states is already defined, and null reports the duplicate to the caller.
  if (pFSM) return pFSM->HasStates() ? TNULL : pFSM;
  return GetFSM(a_iList, a_rName);
}

AFSM* AFSMManager::GetFSM(TINT32 a_iList, const TPString8& a_rName)
{
  if (AFSM* pFSM = FindFSM(a_iList, a_rName)) return pFSM;
  TNodeList<AFSM>* pList = GetList(a_iList);
  if (!pList) return TNULL;
  AFSM* pFSM = new AFSM(a_rName);
  pList->InsertTail(pFSM);
  return pFSM;
}

void AFSMManager::DeleteFSM(AFSM* a_pFSM)
{
  // A machine that is in no list is left alone, not deleted.
  if (!a_pFSM || !a_pFSM->IsLinked()) return;
  a_pFSM->GetList()->Delete(a_pFSM);
}

TINT32 AFSMManager::GetNumFSMs(TINT32 a_iList) const
{
  TNodeList<AFSM>* pList = GetList(a_iList);
  return pList ? pList->Count() : 0;
}

void AFSMManager::LoadFSMs(TINT32 a_iList, const char* a_szListName)
{
  char szTokenFile[256];
  char szLineFile[256];
  // "allfsms" gives "Data/Units/allfsms.kvz" here and "Data/Units/allfsmsD.kvz" for the lines.
  T2String8::Format(szTokenFile, sizeof(szTokenFile), TOKEN_FILE_FORMAT, a_szListName);
  T2String8::Format(szLineFile, sizeof(szLineFile), LINE_FILE_FORMAT, a_szListName);
  AFSMParser oParser;
  oParser.Parse(this, szTokenFile, szLineFile, a_iList);
}

TBOOL AFSMManager::Reset()
{
  for (TNodeList<AFSM>& rList : m_aFSMLists)
    for (AFSM* pFSM = rList.Begin(); pFSM != rList.End(); pFSM = pFSM->Next()) pFSM->Reset();
  return TTask::Reset();
}

TBOOL AFSMManager::OnCreate()
{
  LoadFSMs(0, LIST_NAME);
  return TTask::OnCreate();
}

void AFSMManager::OnDestroy()
{
  DeleteAll();
  TTask::OnDestroy();
}
