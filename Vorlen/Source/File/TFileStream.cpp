#include "File/TFileStream.h"

#include "Thread/TSemaphore.h"
#include "Thread/TThreadManager.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

void TFileStream::Main()
{
  for (;;)
  {
    TFileStreamJob* pJob = TNULL;
    if (!m_oJobs.Pop(&pJob, 0) || !pJob) return;

    pJob->Process();
    // Once the flag is set the poster may free the job: read it first.
    TSemaphore* pSemaphore = pJob->m_pSemaphore;
    pJob->m_bIsProcessed.store(TTRUE, std::memory_order_release);
    if (pSemaphore) pSemaphore->Signal();

    // Destroy after a Stop that timed out: end between jobs.
    if (IsStopRequested()) return;
  }
}

TFileStream::~TFileStream()
{
  // Both return at once when no thread runs.
  Stop();
  Destroy();
}

TBOOL TFileStream::AddJob(TFileStreamJob* a_pJob)
{
  if (!TVERIFY(a_pJob != TNULL)) return TFALSE;
  a_pJob->m_bIsProcessed.store(TFALSE, std::memory_order_relaxed);
  return m_oJobs.Push(&a_pJob, 0);
}

void TFileStream::Stop()
{
  // The thread closes its own handle when it ends: read and duplicate it
  // under the thread list's lock, which the ending thread takes too.
  HANDLE hThread = NULL;
  TThreadManager* pManager = TThreadManager::GetSingleton();
  if (pManager) pManager->Lock();
  const TBOOL bRunning = m_hThreadHnd != NULL;
  if (bRunning) DuplicateHandle(GetCurrentProcess(), m_hThreadHnd, GetCurrentProcess(), &hThread, SYNCHRONIZE, FALSE, 0);
  if (pManager) pManager->Unlock();
  if (!bRunning || !hThread) return;

  TFileStreamJob* pEnd = TNULL;
  m_oJobs.Push(&pEnd, 0);

  DWORD uiResult = WaitForSingleObject(hThread, kStopWait);
  TASSERT_MSG(uiResult == WAIT_OBJECT_0, "TFileStream::Stop: the thread didn't finish its jobs");
  CloseHandle(hThread);
}

}  // namespace Vorlen
