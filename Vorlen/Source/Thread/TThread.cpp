/*
 * Runs a Win32 thread for an object, from creation to a cooperative stop. Create makes the thread
 * and lists it with the manager; ThreadEntry runs Main and finishes in Exit, which closes the
 * handle and unlists the object. Destroy works from another thread: it sets the stop flag and
 * waits for the end. The manager's lock guards the handle and the ID where Destroy and Exit could
 * meet.
 */
#include "Thread/TThread.h"

#include "Thread/TThreadManager.h"

namespace Vorlen {

namespace {

// The manager is gone once static destruction has passed it.
void LockManager()
{
  if (TThreadManager* pManager = TThreadManager::GetSingleton()) pManager->Lock();
}

void UnlockManager()
{
  if (TThreadManager* pManager = TThreadManager::GetSingleton()) pManager->Unlock();
}

void Unlist(TThread* a_pThread)
{
  if (TThreadManager* pManager = TThreadManager::GetSingleton()) pManager->RemoveThread(a_pThread);
}

}  // namespace

TBOOL TThread::Create(TUINT32 a_uiStackSize, TINT32 a_iPriority, TUINT32 a_uiFlags)
{
  // A second thread on one object would lose the first.
  if (!TVERIFY_MSG(m_hThreadHnd == NULL, "Thread already created")) return TFALSE;

  // A request left over from an earlier Destroy would make ThreadEntry skip Main.
  m_oStopRequest.Exchange(0);
  m_iThreadID = kNoThreadID;
  DWORD uiThreadID = kNoThreadID;
  // Created suspended whatever the flags say, so that the ID, the priority and the manager's entry
  // are in place before Main or Exit can run.
  m_hThreadHnd = CreateThread(NULL, a_uiStackSize, &ThreadEntry, this, CREATE_SUSPENDED, &uiThreadID);
  if (!TVERIFY_MSG(m_hThreadHnd != NULL, "Couldn't create thread")) return TFALSE;
  m_iThreadID = uiThreadID;

  BOOL bResult = SetThreadPriority(m_hThreadHnd, a_iPriority);
  TASSERT_MSG(bResult != TFALSE, "Couldn't set thread priority");

  TThreadManager* pManager = TThreadManager::GetSingletonSafe();
  if (pManager) pManager->AddThread(this);

  if (a_uiFlags & CreateFlags_Suspended) return TTRUE;

  int iResult = int(ResumeThread(m_hThreadHnd));
  TASSERT_MSG(iResult != -1, "Couldn't resume thread");
  return TTRUE;
}

TBOOL TThread::Destroy()
{
  // Exit closes the member handle while the thread is still ending, so the wait below needs a
  // handle of its own.
  HANDLE hThread = NULL;
  LockManager();
  // Waiting for itself would never end.
  if (!TVERIFY(m_iThreadID != GetCurrentThreadId()))
  {
    UnlockManager();
    return TFALSE;
  }
  if (m_hThreadHnd) DuplicateHandle(GetCurrentProcess(), m_hThreadHnd, GetCurrentProcess(), &hThread, SYNCHRONIZE, FALSE, 0);
  // Released before the wait: the ending thread takes the same lock in Exit and could not finish
  // while it is held here.
  UnlockManager();
  if (!hThread) return TFALSE;

  RequestStop();
  // A thread still waiting to start leaves without running Main.
  for (DWORD uiCount = ResumeThread(hThread); uiCount != DWORD(-1) && uiCount > 1; uiCount = ResumeThread(hThread)) {}

  DWORD uiResult = WaitForSingleObject(hThread, kStopTimeout);
  // Freeing the object under a running thread would be worse than waiting on.
  if (!TVERIFY_MSG(uiResult == WAIT_OBJECT_0, "TThread::Destroy: the thread didn't stop")) WaitForSingleObject(hThread, INFINITE);
  CloseHandle(hThread);

  // A thread that ended without Exit is unlisted here.
  LockManager();
  // Exit clears this member under the same lock, so the handle is closed either there or here, not
  // twice.
  if (m_hThreadHnd)
  {
    BOOL bResult = CloseHandle(m_hThreadHnd);
    TASSERT(bResult != FALSE);
    Unlist(this);
    m_hThreadHnd = NULL;
    m_iThreadID = kNoThreadID;
  }
  UnlockManager();
  return TTRUE;
}

void TThread::Exit(TThread* a_pThread)
{
  TASSERT_MSG(a_pThread->m_iThreadID == GetCurrentThreadId(), "Thread cannot be closed outside");

  LockManager();
  BOOL bResult = CloseHandle(a_pThread->m_hThreadHnd);
  TASSERT_MSG(bResult != FALSE, "Couldn't close thread");
  Unlist(a_pThread);
  a_pThread->m_hThreadHnd = NULL;
  a_pThread->m_iThreadID = kNoThreadID;
  // ExitThread does not return, and a critical section still owned by an ended thread would block
  // the others.
  UnlockManager();

  ExitThread(0);
}

TBOOL TThread::GetPriority(HANDLE a_hThreadHnd, TINT32& a_riPriority)
{
  TASSERT_MSG(a_hThreadHnd != NULL, "Thread doesn't exist");
  int iPriority = GetThreadPriority(a_hThreadHnd);
  TASSERT_MSG(iPriority != THREAD_PRIORITY_ERROR_RETURN, "Couldn't get thread priority");
  a_riPriority = iPriority;
  return TTRUE;
}

TBOOL TThread::SetPriority(HANDLE a_hThreadHnd, TINT32 a_iPriority)
{
  TASSERT_MSG(a_hThreadHnd != NULL, "Thread doesn't exist");
  BOOL bResult = SetThreadPriority(a_hThreadHnd, a_iPriority);
  TASSERT_MSG(bResult != FALSE, "Couldn't set priority");
  return TTRUE;
}

DWORD WINAPI TThread::ThreadEntry(LPVOID a_pThread)
{
  TThread* pThread = static_cast<TThread*>(a_pThread);
  if (!pThread->IsStopRequested()) pThread->Main();
  Exit(pThread);
}

void TThread::RequestStop()
{
  // The flag is stored before the wake, so a sleeper in WaitForStop finds it set when it checks
  // again.
  m_oStopRequest.Exchange(1);
  WakeByAddressAll(const_cast<TINT32*>(m_oStopRequest.GetAddress()));
}

TBOOL TThread::WaitForStop(TUINT32 a_uiMilliseconds)
{
  LARGE_INTEGER oFrequency, oStart, oNow;
  QueryPerformanceFrequency(&oFrequency);
  QueryPerformanceCounter(&oStart);
  // The wait in counter ticks: at 10 MHz, 250 ms give 2500000. On the way back, 15000 ticks left
  // are 1.5 ms and round up to 2.
  const LONGLONG iWait = LONGLONG(a_uiMilliseconds) * oFrequency.QuadPart / 1000;
  for (;;)
  {
    if (IsStopRequested()) return TTRUE;
    QueryPerformanceCounter(&oNow);
    LONGLONG iLeft = iWait - (oNow.QuadPart - oStart.QuadPart);
    if (iLeft <= 0) return TFALSE;
    // Whole milliseconds, rounded up, so the wait is never cut short.
    DWORD uiLeft = DWORD((iLeft * 1000 + oFrequency.QuadPart - 1) / oFrequency.QuadPart);
    LONG iNotRequested = 0;
    // Returns at once if the flag is no longer 0, so a request made since the check above is not
    // slept through. It may also wake without cause, which is why the loop checks the flag and the
    // time again.
    WaitOnAddress(m_oStopRequest.GetAddress(), &iNotRequested, sizeof(iNotRequested), uiLeft);
  }
}

}  // namespace Vorlen
