/*
 * Takes jobs from a waiting list into a row of slots and polls them on each Update. A job is begun
 * once, then asked through RunJob until it returns true, and only then is it marked finished and
 * dropped. The streamer keeps bare pointers, so a job must outlive its stay here.
 */
#include "Assets/AAssetStreamer.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

AAssetStreamer::AAssetStreamer() : m_apRunningJobs(), m_iNumRunningJobs(0)
{
  m_oFileStream.Create(0, THREAD_PRIORITY_NORMAL, 0);
}

AAssetStreamer::~AAssetStreamer()
{
  // Queued jobs must not stay linked to a queue that goes away.
  TASSERT(m_oQueue.IsEmpty());
  // Ends because every pass unlinks the head.
  while (AMainThreadJob* pJob = m_oQueue.Head())
  {
    pJob->CancelJob();
    pJob->Remove();
    pJob->SetFinished(TTRUE);
  }
  m_oFileStream.Stop();
  m_oFileStream.Destroy();
}

void AAssetStreamer::AddMainThreadJob(AMainThreadJob* a_pJob)
{
  if (!TVERIFY(a_pJob != TNULL)) return;
  if (!TVERIFY(!a_pJob->IsLinked())) return;
  a_pJob->SetFinished(TFALSE);
  m_oQueue.PushBack(a_pJob);
}

void AAssetStreamer::Update()
{
  for (TINT32 i = 0; i < MAX_RUNNING_JOBS; i++)
  {
    if (m_apRunningJobs[i] || m_oQueue.IsEmpty()) continue;
    AMainThreadJob* pJob = m_oQueue.PopFront();
    pJob->BeginJob();
    m_apRunningJobs[i] = pJob;
    m_iNumRunningJobs++;
  }

  for (TINT32 i = 0; i < MAX_RUNNING_JOBS; i++)
  {
    AMainThreadJob* pJob = m_apRunningJobs[i];
    if (!pJob) continue;
    // With A done, B unfinished and C done, A is retired and C is not even polled until B
    // finishes.
    if (!pJob->RunJob()) break;
    pJob->SetFinished(TTRUE);
    m_apRunningJobs[i] = TNULL;
    m_iNumRunningJobs--;
  }

  TINT32 iKept = 0;
  for (TINT32 i = 0; i < MAX_RUNNING_JOBS; i++)
  {
    if (!m_apRunningJobs[i]) continue;
    // Closing the gaps keeps older jobs in lower slots; otherwise a new job could take slot 0 and
    // be retired before them.
    m_apRunningJobs[iKept] = m_apRunningJobs[i];
    if (iKept != i) m_apRunningJobs[i] = TNULL;
    iKept++;
  }
}

void AAssetStreamer::CancelQueuedJobs()
{
  for (auto it = m_oQueue.Begin(); it != m_oQueue.End();)
  {
    AMainThreadJob* pJob = &*it;
    // Step on first, since Remove unlinks the current job.
    ++it;
    if (!pJob->CancelJob()) continue;
    pJob->Remove();
    pJob->SetFinished(TTRUE);
  }
}

AMainThreadJob* AAssetStreamer::GetRunningJob(TINT32 a_iSlot) const
{
  if (!TVERIFY(a_iSlot >= 0 && a_iSlot < MAX_RUNNING_JOBS)) return TNULL;
  return m_apRunningJobs[a_iSlot];
}
