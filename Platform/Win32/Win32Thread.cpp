/*
 * Builds Win32 threads and critical sections on POSIX threads. CreateThread starts a detached
 * thread that shares a reference-counted ThreadObject with its handles; Run publishes the thread's
 * id, waits out a suspended start, calls the start routine and stores the exit code. The object's
 * mutex guards its changing state, and one condition variable announces the id, the resume and the
 * end. Whether the routine returns or calls ExitThread, unwinding runs the Finisher, which wakes
 * waiters and drops the thread's reference. Critical sections are recursive mutexes placed in the
 * caller's own structure.
 */
#include "Win32/Win32Handle.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

class ThreadObject : public Win32Layer::KernelObject
{
public:
  ThreadObject(LPTHREAD_START_ROUTINE a_pfnStart, LPVOID a_pParameter, DWORD a_uiSuspendCount)
      : m_pfnStart(a_pfnStart), m_pParameter(a_pParameter), m_uiSuspendCount(a_uiSuspendCount)
  {
  }

  // A time of 0 only polls. The finished state is never reset, so every wait after the end
  // succeeds at once.
  DWORD Wait(DWORD a_uiMilliseconds) override
  {
    std::unique_lock<std::mutex> oLock(m_oMutex);
    auto fnFinished = [this] { return m_bFinished; };
    if (a_uiMilliseconds == INFINITE)
      m_oChanged.wait(oLock, fnFinished);
    else if (!m_oChanged.wait_for(oLock, std::chrono::milliseconds(a_uiMilliseconds), fnFinished))
      return WAIT_TIMEOUT;
    return WAIT_OBJECT_0;
  }

  static void* Run(void* a_pSelf);

  // Unwinding out of the thread (return or ExitThread) marks it finished
  // and drops the thread's own reference.
  struct Finisher
  {
    ThreadObject* pThread;
    ~Finisher()
    {
      {
        std::lock_guard<std::mutex> oLock(pThread->m_oMutex);
        pThread->m_bFinished = true;
      }
      pThread->m_oChanged.notify_all();
      // Comes last and outside the lock, because it may free the object together with its mutex.
      pThread->Release();
    }
  };

  LPTHREAD_START_ROUTINE m_pfnStart;
  LPVOID m_pParameter;
  std::mutex m_oMutex;
  std::condition_variable m_oChanged;
  // Above 0 it holds the thread at the gate in Run. It starts as 1 or 0, and only ResumeThread
  // lowers it.
  DWORD m_uiSuspendCount;
  DWORD m_uiThreadId = 0;
  bool m_bRunning = false;  // the thread has published its id
  bool m_bFinished = false;
  DWORD m_uiExitCode = STILL_ACTIVE;
  int m_iPriority = THREAD_PRIORITY_NORMAL;
};

thread_local ThreadObject* t_pCurrentThread = nullptr;

void* ThreadObject::Run(void* a_pSelf)
{
  ThreadObject* pSelf = static_cast<ThreadObject*>(a_pSelf);
  t_pCurrentThread = pSelf;
  // Declared before the locks of this function, so it is destroyed after they are released; its
  // destructor takes the same mutex and would otherwise block itself.
  Finisher oFinisher{pSelf};
  {
    std::unique_lock<std::mutex> oLock(pSelf->m_oMutex);
    // Published ahead of the gate, so that CreateThread can return the id of a thread that is
    // still suspended.
    pSelf->m_uiThreadId = GetCurrentThreadId();
    pSelf->m_bRunning = true;
    pSelf->m_oChanged.notify_all();
    // The gate of a thread created suspended.
    pSelf->m_oChanged.wait(oLock, [pSelf] { return pSelf->m_uiSuspendCount == 0; });
  }
  DWORD uiExitCode = pSelf->m_pfnStart(pSelf->m_pParameter);
  std::lock_guard<std::mutex> oLock(pSelf->m_oMutex);
  pSelf->m_uiExitCode = uiExitCode;
  return nullptr;
}

bool IsValidPriority(int a_iPriority)
{
  switch (a_iPriority)
  {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
      return true;
    default:
      return false;
  }
}

typedef Win32Layer::HandleRef<ThreadObject> ThreadRef;

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T a_uiStackSize, LPTHREAD_START_ROUTINE a_pfnStart, LPVOID a_pParameter,
                    DWORD a_uiCreationFlags, LPDWORD a_pThreadId)
{
  if (!a_pfnStart)
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }

  ThreadObject* pThread = new ThreadObject(a_pfnStart, a_pParameter, (a_uiCreationFlags & CREATE_SUSPENDED) ? 1 : 0);

  pthread_attr_t oAttr;
  pthread_attr_init(&oAttr);
  // A larger request is rounded up to a multiple of 0x10000: 100000 bytes become 131072.
  size_t uiDefaultStack = 0;
  pthread_attr_getstacksize(&oAttr, &uiDefaultStack);
  // The size asked for is a minimum: never less than the system's default.
  if (a_uiStackSize > uiDefaultStack) pthread_attr_setstacksize(&oAttr, (a_uiStackSize + 0xFFFF) & ~size_t(0xFFFF));
  // Nobody joins the thread; Wait relies on the condition variable instead.
  pthread_attr_setdetachstate(&oAttr, PTHREAD_CREATE_DETACHED);

  // Taken before the thread starts, since a short thread may release it before pthread_create
  // returns.
  pThread->AddRef();  // the thread's own
  pthread_t oThread;
  int iResult = pthread_create(&oThread, &oAttr, &ThreadObject::Run, pThread);
  pthread_attr_destroy(&oAttr);
  if (iResult != 0)
  {
    // No thread will run the Finisher, so its reference is dropped here as well as the creator's.
    pThread->Release();
    pThread->Release();
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }

  DWORD uiThreadId;
  {
    std::unique_lock<std::mutex> oLock(pThread->m_oMutex);
    // The id is known only to the new thread, so creation waits until Run has stored it.
    pThread->m_oChanged.wait(oLock, [pThread] { return pThread->m_bRunning; });
    uiThreadId = pThread->m_uiThreadId;
  }
  if (a_pThreadId) *a_pThreadId = uiThreadId;
  return Win32Layer::RegisterHandle(pThread);
}

DWORD ResumeThread(HANDLE a_hThread)
{
  ThreadRef oThread(a_hThread);
  if (!oThread) return DWORD(-1);
  std::lock_guard<std::mutex> oLock(oThread->m_oMutex);
  DWORD uiPrevious = oThread->m_uiSuspendCount;
  // Only the step from 1 to 0 opens the gate. A count already at 0 stays there and 0 is returned.
  if (uiPrevious > 0 && --oThread->m_uiSuspendCount == 0) oThread->m_oChanged.notify_all();
  return uiPrevious;
}

BOOL SetThreadPriority(HANDLE a_hThread, int a_iPriority)
{
  ThreadRef oThread(a_hThread);
  if (!oThread) return FALSE;
  if (!IsValidPriority(a_iPriority))
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> oLock(oThread->m_oMutex);
  oThread->m_iPriority = a_iPriority;
  return TRUE;
}

int GetThreadPriority(HANDLE a_hThread)
{
  ThreadRef oThread(a_hThread);
  if (!oThread) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> oLock(oThread->m_oMutex);
  return oThread->m_iPriority;
}

BOOL GetExitCodeThread(HANDLE a_hThread, LPDWORD a_pExitCode)
{
  ThreadRef oThread(a_hThread);
  if (!oThread) return FALSE;
  if (!a_pExitCode)
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The exit code may be stored a little before the thread counts as finished; until then the
  // answer is STILL_ACTIVE.
  std::lock_guard<std::mutex> oLock(oThread->m_oMutex);
  *a_pExitCode = oThread->m_bFinished ? oThread->m_uiExitCode : STILL_ACTIVE;
  return TRUE;
}

DWORD GetThreadId(HANDLE a_hThread)
{
  ThreadRef oThread(a_hThread);
  if (!oThread) return 0;
  std::lock_guard<std::mutex> oLock(oThread->m_oMutex);
  return oThread->m_uiThreadId;
}

void ExitThread(DWORD a_uiExitCode)
{
  // Null in a thread that CreateThread did not start; such a thread ends without an exit code
  // being recorded.
  if (ThreadObject* pSelf = t_pCurrentThread)
  {
    std::lock_guard<std::mutex> oLock(pSelf->m_oMutex);
    pSelf->m_uiExitCode = a_uiExitCode;
  }
  // Unwinds the thread's stack, so the finisher of Run still runs.
  pthread_exit(nullptr);
}

// Critical sections

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::Opaque), "CRITICAL_SECTION too small");
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION), "CRITICAL_SECTION misaligned");

// The mutex lives inside the caller's structure, which must be initialised before its first use
// and stay at its address until it is deleted.
static pthread_mutex_t* AsMutex(LPCRITICAL_SECTION a_pSection)
{
  return reinterpret_cast<pthread_mutex_t*>(a_pSection->Opaque);
}

void InitializeCriticalSection(LPCRITICAL_SECTION a_pSection)
{
  pthread_mutexattr_t oAttr;
  pthread_mutexattr_init(&oAttr);
  // The owner may enter again without blocking; each entry needs its own leave.
  pthread_mutexattr_settype(&oAttr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(AsMutex(a_pSection), &oAttr);
  pthread_mutexattr_destroy(&oAttr);
}

void DeleteCriticalSection(LPCRITICAL_SECTION a_pSection)
{
  pthread_mutex_destroy(AsMutex(a_pSection));
}

void EnterCriticalSection(LPCRITICAL_SECTION a_pSection)
{
  pthread_mutex_lock(AsMutex(a_pSection));
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION a_pSection)
{
  return pthread_mutex_trylock(AsMutex(a_pSection)) == 0;
}

void LeaveCriticalSection(LPCRITICAL_SECTION a_pSection)
{
  pthread_mutex_unlock(AsMutex(a_pSection));
}
