// The asset streamer: runs main-thread jobs. Queued jobs wait first in first
// out; up to MAX_RUNNING_JOBS started jobs sit in slots and are retired
// strictly in the order they were started, so a job that only reads what the
// jobs before it produced needs no further synchronisation. It owns the
// engine's loader thread (the file stream), to which jobs hand their reads.
// Main thread only; it never waits: an unfinished job ends the retiring of
// that update.
#pragma once

#include "Assets/AMainThreadJob.h"
#include "File/TFileStream.h"
#include "Vorlen/TSingleton.h"

class AAssetStreamer : public Vorlen::TSingleton<AAssetStreamer>
{
public:
  static constexpr Vorlen::TINT32 MAX_RUNNING_JOBS = 16;

  // Starts the loader thread.
  AAssetStreamer();
  // Jobs still queued are reported, cancelled and unlinked (marked
  // finished); then the loader thread finishes what it was given and ends.
  ~AAssetStreamer();
  AAssetStreamer(const AAssetStreamer&) = delete;
  AAssetStreamer& operator=(const AAssetStreamer&) = delete;

  // Appends the job to the waiting queue (clearing its finished flag); it
  // starts at a later Update. A job already queued is refused.
  void AddMainThreadJob(AMainThreadJob* a_pJob);
  // Starts queued jobs into the free slots, retires finished jobs in slot
  // order up to the first unfinished one, then packs the slots.
  void Update();
  // False only when nothing is queued or running.
  Vorlen::TBOOL HasActiveJobs() const { return !m_oQueue.IsEmpty() || m_iNumRunningJobs > 0; }
  // Drops every queued job whose CancelJob agrees; started jobs go on.
  void CancelQueuedJobs();

  Vorlen::TFileStream& GetFileStream() { return m_oFileStream; }
  Vorlen::TINT32 GetNumRunningJobs() const { return m_iNumRunningJobs; }
  Vorlen::TINT32 GetNumQueuedJobs() const { return m_oQueue.Size(); }
  AMainThreadJob* GetRunningJob(Vorlen::TINT32 a_iSlot) const;

private:
  Vorlen::T2DList<AMainThreadJob> m_oQueue;
  AMainThreadJob* m_apRunningJobs[MAX_RUNNING_JOBS];
  Vorlen::TINT32 m_iNumRunningJobs;
  Vorlen::TFileStream m_oFileStream;
};
