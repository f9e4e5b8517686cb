// The loader thread: runs TFileStreamJobs one at a time, in the order they
// were posted.
//
//   TFileStream oStream;
//   oStream.Create(0, THREAD_PRIORITY_NORMAL, 0);
//   oStream.AddJob(&oJob);                  // waits while 32 jobs are queued
//   ... poll oJob.IsProcessed() ...
//   oStream.Stop();                         // finishes the queued jobs
//   oStream.Destroy();
#pragma once

#include "File/TFileStreamJob.h"
#include "Thread/TFifo.h"
#include "Thread/TThread.h"

namespace Vorlen {

class TFileStream : public TThread
{
public:
  static constexpr TINT32 kMaxJobs = 32;
  // How long Stop waits for the queued jobs.
  static constexpr DWORD kStopWait = 10000;

  // The thread is not started: call Create.
  TFileStream() = default;

  // Takes jobs until it meets the order to end.
  void Main() override;
  // Ends a thread the owner left running, so that it never outlives the
  // object.
  ~TFileStream() override;

  // Marks the job unprocessed and queues it, waiting while the queue is
  // full. A null job is refused (it would be the order to end).
  TBOOL AddJob(TFileStreamJob* a_pJob);
  // Queues the order to end behind the jobs already queued and waits for the
  // thread to end. Returns at once when no thread runs.
  void Stop();

private:
  TFifo<TFileStreamJob*, kMaxJobs> m_oJobs;
};

}  // namespace Vorlen
