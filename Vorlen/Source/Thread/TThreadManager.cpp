/*
 * Keeps the threads in an intrusive list, linked through the thread objects themselves, so listing
 * one allocates nothing. Adding, removing, counting and looking up each take the critical section.
 */
#include "Thread/TThreadManager.h"

namespace Vorlen {

// Built before main, destroyed at exit.
static TThreadManager s_oThreadManager;

TThreadManager::TThreadManager()
{
  InitializeCriticalSection(&m_oSection);
}

TThreadManager::~TThreadManager()
{
  DeleteCriticalSection(&m_oSection);
  while (!m_oThreads.IsEmpty()) m_oThreads.PopFront();
}

void TThreadManager::AddThread(TThread* a_pThread)
{
  Lock();
  m_oThreads.PushBack(a_pThread);
  Unlock();
}

void TThreadManager::RemoveThread(TThread* a_pThread)
{
  // TThread's Destroy and Exit already hold this lock here; its owner may enter again.
  Lock();
  if (a_pThread->IsLinked()) a_pThread->Remove();
  Unlock();
}

TINT32 TThreadManager::GetThreadCount()
{
  Lock();
  TINT32 iCount = m_oThreads.Size();
  Unlock();
  return iCount;
}

TBOOL TThreadManager::IsListed(const TThread* a_pThread)
{
  Lock();
  TBOOL bListed = m_oThreads.Find(a_pThread);
  Unlock();
  return bListed;
}

}  // namespace Vorlen
