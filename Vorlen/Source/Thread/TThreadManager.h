// Lists every thread that has been created and has not ended.
#pragma once

#include "Thread/TThread.h"
#include "Vorlen/TSingleton.h"
#include "Win32/Win32.h"

namespace Vorlen {

class TThreadManager : public TSingleton<TThreadManager>
{
public:
  TThreadManager();
  ~TThreadManager();

  void AddThread(TThread* a_pThread);
  void RemoveThread(TThread* a_pThread);

  // The list's critical section (recursive), for a thread's own bookkeeping.
  void Lock() { EnterCriticalSection(&m_oSection); }
  void Unlock() { LeaveCriticalSection(&m_oSection); }

  TINT32 GetThreadCount();
  TBOOL IsListed(const TThread* a_pThread);

private:
  CRITICAL_SECTION m_oSection;
  T2DList<TThread> m_oThreads;
};

}  // namespace Vorlen
