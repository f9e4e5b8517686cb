#include "FSM/AFSMManager.h"

#include "FSM/AFSM.h"

using namespace Vorlen;

TDEFINE_CLASS(AFSMManager, TTask, 0, 1)

AFSMManager::~AFSMManager()
{
  RemoveAllFSMs();
}

AFSM* AFSMManager::FindFSM(TINT32 a_iList, const TPString8& a_rName) const
{
  if (a_iList < 0 || a_iList >= NUM_LISTS || a_rName.IsEmpty()) return TNULL;
  TArray<AFSM*>& rList = const_cast<TArray<AFSM*>&>(m_aLists[a_iList]);
  for (TINT32 i = 0; i < rList.Size(); i++)
    if (rList[i]->GetName() == a_rName) return rList[i];
  return TNULL;
}

TBOOL AFSMManager::AddFSM(TINT32 a_iList, AFSM* a_pFSM)
{
  if (!a_pFSM) return TFALSE;
  if (a_iList < 0 || a_iList >= NUM_LISTS)
  {
    delete a_pFSM;
    return TFALSE;
  }
  m_aLists[a_iList].Push(a_pFSM);
  return TTRUE;
}

void AFSMManager::RemoveAllFSMs()
{
  for (TArray<AFSM*>& rList : m_aLists)
  {
    for (TINT32 i = 0; i < rList.Size(); i++) delete rList[i];
    rList.Clear();
  }
}
