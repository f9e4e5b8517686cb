// A stand-in for the game's asset streamer: it owns the loader thread and
// drives its jobs from the test's thread, as the game does once per frame.
//
//   TStubAssetStreamer oStreamer;                      // starts the thread
//   TStubAssetStreamer::KVZLoaderJob oJob(&oKVZ, "a.kvz", [](Vorlen::TKVZ&) { ... });
//   oStreamer.QueueJob(&oJob);
//   while (!oStreamer.IsIdle()) oStreamer.Update();    // follow-ups run here
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "File/TFileStream.h"
#include "File/TKVZStreamJob.h"

namespace testsupport {

class TStubAssetStreamer
{
public:
  static constexpr int kMaxRunning = 16;

  // A main-thread job: started when it gets a slot, retired when finished.
  class Job
  {
  public:
    virtual ~Job() = default;
    virtual void Start(TStubAssetStreamer& a_rStreamer) = 0;
    virtual bool IsFinished() = 0;
    // The follow-up, on the updating thread.
    virtual void Finish() {}
  };

  // Loads a resource file on the loader thread, then runs the follow-up.
  class KVZLoaderJob : public Job
  {
  public:
    KVZLoaderJob(Vorlen::TKVZ* a_pKVZ, const std::string& a_rFileName, std::function<void(Vorlen::TKVZ&)> a_fnFollowUp = {});
    void Start(TStubAssetStreamer& a_rStreamer) override;
    bool IsFinished() override { return m_oJob.IsProcessed(); }
    void Finish() override;
    Vorlen::TKVZStreamJob& GetStreamJob() { return m_oJob; }

  private:
    Vorlen::TKVZStreamJob m_oJob;
    std::string m_oFileName;
    std::function<void(Vorlen::TKVZ&)> m_fnFollowUp;
  };

  TStubAssetStreamer();
  // Stops the thread after its queued jobs and destroys it.
  ~TStubAssetStreamer();

  void QueueJob(Job* a_pJob) { m_oQueue.push_back(a_pJob); }
  // Fills free slots from the queue and starts their jobs, then retires the
  // finished jobs in slot order up to the first unfinished one, then packs
  // the slots.
  void Update();

  bool IsIdle() const { return m_iRunning == 0 && m_oQueue.empty(); }
  int GetRunningCount() const { return m_iRunning; }
  Vorlen::TFileStream& GetStream() { return m_oStream; }

private:
  Vorlen::TFileStream m_oStream;
  Job* m_apSlots[kMaxRunning];
  int m_iRunning;
  std::deque<Job*> m_oQueue;
};

}  // namespace testsupport
