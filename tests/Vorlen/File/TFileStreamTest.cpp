/*
 * Exercises a loader thread fed through a bounded queue, using small recording jobs and real
 * resource files. AddJob queues a pointer to a job that belongs to the test, the thread calls
 * Process in queue order, and IsProcessed then turns true, followed by a signal if the job has a
 * semaphore. A job therefore has to outlive its run. Several tests hold the thread at a shut gate,
 * which turns questions of timing into fixed states. Stop and the stream's destructor both let the
 * queue run empty before the thread ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "File/TFileManager.h"
#include "File/TFileStream.h"
#include "File/TKVZ.h"
#include "File/TKVZStreamJob.h"
#include "Thread/TSemaphore.h"
#include "support/TAssertCounter.h"
#include "support/TStubAssetStreamer.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::KVZWriter;
using testsupport::TStubAssetStreamer;
using testsupport::TTempFolder;

namespace {

// The limit counts sleeps of nominally one millisecond, so the real wait can run longer. A loader
// that hangs fails the test instead of blocking it, and the check after the loop still accepts a
// condition that came true during the last sleep.
bool WaitFor(const std::function<bool()>& a_fnCondition, int a_iMilliseconds = 5000)
{
  for (int i = 0; i < a_iMilliseconds; i++)
  {
    if (a_fnCondition()) return true;
    Sleep(1);
  }
  return a_fnCondition();
}

// Jobs of the tests: record the order and thread of their runs, and may wait
// at a gate the test opens.
struct TJobLog
{
  // Guards both vectors, because the loader thread appends to them while a test may be reading.
  std::mutex oMutex;
  std::vector<int> oOrder;
  std::vector<DWORD> oThreads;

  void Add(int a_iId)
  {
    std::lock_guard<std::mutex> oLock(oMutex);
    oOrder.push_back(a_iId);
    oThreads.push_back(GetCurrentThreadId());
  }
  std::vector<int> Order()
  {
    std::lock_guard<std::mutex> oLock(oMutex);
    return oOrder;
  }
};

// Stays inside Process while its gate is shut, then logs its id and counts the run. Log and gate
// may both be null; without a gate there is no wait.
class TTestJob : public TFileStreamJob
{
public:
  TTestJob(TJobLog* a_pLog, int a_iId, TSemaphore* a_pSemaphore = nullptr) : TFileStreamJob(a_pSemaphore), m_pLog(a_pLog), m_iId(a_iId) {}

  void Process() override
  {
    // Set before the wait at the gate, so a test can tell that the thread has taken this job and
    // is now held by it.
    m_bStarted = true;
    while (m_pGate && !m_pGate->load()) Sleep(1);
    if (m_pLog) m_pLog->Add(m_iId);
    m_iRuns++;
  }

  TJobLog* m_pLog;
  int m_iId;
  std::atomic<bool>* m_pGate = nullptr;
  std::atomic<bool> m_bStarted{false};
  std::atomic<int> m_iRuns{0};
};

class TFileStreamTest : public testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(TFileManager::Create()); }
  void TearDown() override { TFileManager::Destroy(); }

  // As a member it is built before SetUp and destroyed after TearDown, so it outlives the file
  // manager.
  TTempFolder m_oFolder;
};

// A file whose symbol "Main" holds a_uiValue, a pointer to a text in a second
// section, and a_uiPadding bytes of filler (to make the load take a while).
void WriteValueFile(const std::string& a_rName, uint32_t a_uiValue, bool a_bCompressed, uint32_t a_uiPadding = 0)
{
  KVZWriter oWriter;
  auto& rMain = oWriter.AddSection();
  auto& rText = oWriter.AddSection();
  rMain.Put<uint32_t>(a_uiValue);
  rMain.PutPointer(rText, rText.PutString("file " + std::to_string(a_uiValue)));
  // The i >> 9 term shifts the pattern by one every 512 bytes, so the filler is not one 256-byte
  // cycle repeated throughout.
  for (uint32_t i = 0; i < a_uiPadding; i++) rText.Put<uint8_t>(uint8_t(i * 7 + (i >> 9)));
  oWriter.AddSymbol("Main", rMain, 0);
  oWriter.WriteFile(a_rName, a_bCompressed);
}

// Overlay for the "Main" symbol. The fields have to match the order in which WriteValueFile puts
// them: the value first, then the 32-bit pointer to the text.
struct TMainRecord
{
  uint32_t m_uiValue;
  TPtr32<const char> m_pText;
};

}  // namespace

TEST_F(TFileStreamTest, TheLoaderThreadLoadsResourceFilesWhileTheMainThreadPolls)
{
  constexpr int kFiles = 20;
  // Odd files are compressed and even ones are not. File 0 carries 1 MiB of filler, so the first
  // load is by far the largest and the later ones queue up behind it.
  for (int i = 0; i < kFiles; i++) WriteValueFile("file" + std::to_string(i) + ".kvz", uint32_t(100 + i), i % 2 == 1, i == 0 ? 1 << 20 : 0);

  const DWORD uiMainThread = GetCurrentThreadId();
  std::vector<std::unique_ptr<TKVZ>> oFiles;
  std::vector<std::unique_ptr<TStubAssetStreamer::KVZLoaderJob>> oJobs;
  std::vector<int> oFinished;
  std::vector<std::string> oTexts;
  bool bOnMainThread = true;

  // Declared after the files and jobs, so it is destroyed before them and never outlives the
  // objects it points to.
  TStubAssetStreamer oStreamer;
  ASSERT_NE(oStreamer.GetStream().GetHandle(), nullptr);
  for (int i = 0; i <= kFiles; i++)
  {
    oFiles.push_back(std::make_unique<TKVZ>());
    // The last file is missing: its job still ends, the failure shows on its TKVZ.
    const std::string oName = i < kFiles ? "file" + std::to_string(i) + ".kvz" : "missing.kvz";
    // The index is captured by value because the callback runs after the loop has moved on. The
    // other captures are plain unguarded locals, which works because the callbacks are expected on
    // the main thread; bOnMainThread checks just that.
    oJobs.push_back(std::make_unique<TStubAssetStreamer::KVZLoaderJob>(oFiles.back().get(), oName, [&, i](TKVZ& a_rKVZ) {
      bOnMainThread = bOnMainThread && GetCurrentThreadId() == uiMainThread;
      oFinished.push_back(i);
      const TMainRecord* pMain = a_rKVZ.CastSymbol<TMainRecord>("Main");
      oTexts.push_back(pMain ? std::to_string(pMain->m_uiValue) + ":" + pMain->m_pText.Get() : "none");
    }));
    EXPECT_TRUE(oJobs.back()->GetStreamJob().IsProcessed());
    oStreamer.QueueJob(oJobs.back().get());
  }

  int iUpdates = 0;
  // The cap on updates turns a job that never retires into a failed assertion instead of an
  // endless loop.
  for (; !oStreamer.IsIdle() && iUpdates < 100000; iUpdates++)
  {
    oStreamer.Update();
    EXPECT_LE(oStreamer.GetRunningCount(), TStubAssetStreamer::kMaxRunning);
    Sleep(0);
  }
  ASSERT_TRUE(oStreamer.IsIdle());
  EXPECT_GT(iUpdates, 1);
  EXPECT_TRUE(bOnMainThread);

  // Retired in the order they were queued, each with its own file's data.
  ASSERT_EQ(oFinished.size(), size_t(kFiles + 1));
  for (int i = 0; i <= kFiles; i++)
  {
    EXPECT_EQ(oFinished[i], i);
    if (i < kFiles)
    {
      EXPECT_EQ(oTexts[i], std::to_string(100 + i) + ":file " + std::to_string(100 + i));
    }
  }
  EXPECT_EQ(oTexts[kFiles], "none");
  EXPECT_EQ(oFiles[kFiles]->GetHeader(), nullptr);
}

TEST_F(TFileStreamTest, JobsRunOnTheLoaderThreadInOrderAndAFullQueueHoldsThePoster)
{
  TJobLog oLog;
  std::atomic<bool> bGate{false};
  TTestJob oBlocker(&oLog, -1);
  oBlocker.m_pGate = &bGate;

  TFileStream oStream;
  ASSERT_TRUE(oStream.Create(0, THREAD_PRIORITY_NORMAL, 0));
  const DWORD uiLoader = oStream.GetThreadID();
  ASSERT_TRUE(oStream.AddJob(&oBlocker));
  EXPECT_FALSE(oBlocker.IsProcessed());
  // Once started, the blocker no longer takes up a place in the queue. If it did, the last of the
  // 32 posts below would wait for a gate that is still shut.
  ASSERT_TRUE(WaitFor([&] { return oBlocker.m_bStarted.load(); }));

  // The thread is busy: 32 jobs fill the queue without waiting.
  std::vector<std::unique_ptr<TTestJob>> oJobs;
  // Makes one job more than the queue holds; the last one, at index kMaxJobs, is left for the
  // poster thread.
  for (int i = 0; i <= TFileStream::kMaxJobs; i++) oJobs.push_back(std::make_unique<TTestJob>(&oLog, i));
  for (int i = 0; i < TFileStream::kMaxJobs; i++) ASSERT_TRUE(oStream.AddJob(oJobs[i].get()));

  // The next one waits until the thread takes a job.
  std::atomic<bool> bPosted{false};
  // Posting needs its own thread: the call blocks until the gate opens, and it is this thread that
  // opens it.
  std::thread oPoster([&] {
    oStream.AddJob(oJobs[TFileStream::kMaxJobs].get());
    bPosted = true;
  });
  Sleep(100);
  EXPECT_FALSE(bPosted.load());
  EXPECT_FALSE(oBlocker.IsProcessed());

  bGate = true;
  oPoster.join();
  EXPECT_TRUE(bPosted.load());
  ASSERT_TRUE(WaitFor([&] { return oJobs.back()->IsProcessed(); }));

  // The blocker's -1 comes first, then 0 to 32. The late job is last although it was posted from
  // another thread.
  std::vector<int> oExpected{-1};
  for (int i = 0; i <= TFileStream::kMaxJobs; i++) oExpected.push_back(i);
  EXPECT_EQ(oLog.Order(), oExpected);
  for (DWORD uiThread : oLog.oThreads) EXPECT_EQ(uiThread, uiLoader);
  for (auto& rJob : oJobs) EXPECT_EQ(rJob->m_iRuns, 1);

  oStream.Stop();
  EXPECT_EQ(oStream.GetHandle(), nullptr);
  oStream.Destroy();
}

TEST_F(TFileStreamTest, StopFinishesTheQueuedJobsFirst)
{
  TJobLog oLog;
  std::atomic<bool> bGate{false};
  TTestJob oBlocker(&oLog, -1);
  oBlocker.m_pGate = &bGate;
  std::vector<std::unique_ptr<TTestJob>> oJobs;
  for (int i = 0; i < 10; i++) oJobs.push_back(std::make_unique<TTestJob>(&oLog, i));

  TFileStream oStream;
  ASSERT_TRUE(oStream.Create(0, THREAD_PRIORITY_NORMAL, 0));
  oStream.AddJob(&oBlocker);
  for (auto& rJob : oJobs) oStream.AddJob(rJob.get());

  std::atomic<bool> bStopped{false};
  // Stop blocks until the queue is empty, and the shut gate prevents that, so it runs on a second
  // thread while this one checks that it has not returned.
  std::thread oStopper([&] {
    oStream.Stop();
    bStopped = true;
  });
  Sleep(50);
  EXPECT_FALSE(bStopped.load());
  bGate = true;
  oStopper.join();

  // Every job queued before the stop ran, in order, before the thread ended.
  EXPECT_EQ(oLog.Order(), (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (auto& rJob : oJobs) EXPECT_TRUE(rJob->IsProcessed());
  EXPECT_EQ(oStream.GetHandle(), nullptr);
  // Stop has already ended the thread, so Destroy finds nothing to end and returns false.
  EXPECT_FALSE(oStream.Destroy());

  // Stopped again, or never started: returns at once.
  oStream.Stop();
  TFileStream oIdle;
  const DWORD uiStart = GetTickCount();
  oIdle.Stop();
  EXPECT_LT(GetTickCount() - uiStart, 100u);
}

TEST_F(TFileStreamTest, DestroyingARunningStreamFinishesItsJobs)
{
  TJobLog oLog;
  std::vector<std::unique_ptr<TTestJob>> oJobs;
  for (int i = 0; i < 5; i++) oJobs.push_back(std::make_unique<TTestJob>(&oLog, i));
  {
    // The end of this scope runs the destructor, possibly with jobs still queued. The log and the
    // jobs are declared outside it and so are still alive while the queue drains.
    TFileStream oStream;
    ASSERT_TRUE(oStream.Create(0, THREAD_PRIORITY_NORMAL, 0));
    for (auto& rJob : oJobs) oStream.AddJob(rJob.get());
  }
  EXPECT_EQ(oLog.Order(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(TFileStreamTest, ASemaphoreIsSignalledOncePerRunAfterTheFlagIsSet)
{
  TSemaphore oSemaphore;
  oSemaphore.Create(0, 100);
  TTestJob oJob(nullptr, 0, &oSemaphore);
  EXPECT_TRUE(oJob.IsProcessed());
  EXPECT_EQ(oJob.GetSemaphore(), &oSemaphore);

  TFileStream oStream;
  ASSERT_TRUE(oStream.Create(0, THREAD_PRIORITY_NORMAL, 0));
  for (int iRun = 1; iRun <= 3; iRun++)
  {
    ASSERT_TRUE(oStream.AddJob(&oJob));
    ASSERT_TRUE(oSemaphore.Wait());
    // Checked straight after the wait, without polling: this holds only if the flag is set before
    // the semaphore is signalled.
    EXPECT_TRUE(oJob.IsProcessed());
    EXPECT_EQ(oJob.m_iRuns, iRun);
    Sleep(5);
    // The wait has taken the run's one signal. The short sleep gives a surplus signal time to show
    // up as a count above zero.
    EXPECT_EQ(oSemaphore.GetCount(), 0);
  }

  // A null job would be the order to end: it is refused.
  testsupport::TAssertCounter oCounter;
  EXPECT_FALSE(oStream.AddJob(nullptr));
  EXPECT_EQ(oCounter.Count(), 1);
  Sleep(5);
  EXPECT_NE(oStream.GetHandle(), nullptr);

  oStream.Stop();
  oStream.Destroy();
}

namespace {

// Writes a block of data, then its run number last.
class TPayloadJob : public TFileStreamJob
{
public:
  static constexpr int kWords = 4096;
  TPayloadJob() : TFileStreamJob(nullptr) {}
  void Process() override
  {
    // The run number goes up first and the words are derived from it: run 2 leaves 2 * 31 + 5 = 67
    // in word 5. The members are plain ints, so the reader depends on IsProcessed alone to see
    // them complete.
    m_iRun++;
    for (int i = 0; i < kWords; i++) m_aiWords[i] = m_iRun * 31 + i;
  }
  int m_iRun = 0;
  int m_aiWords[kWords] = {};
};

}  // namespace

TEST_F(TFileStreamTest, AJobIsSeenProcessedOnlyWithAllItsResults)
{
  TFileStream oStream;
  ASSERT_TRUE(oStream.Create(0, THREAD_PRIORITY_NORMAL, 0));
  auto pJob = std::make_unique<TPayloadJob>();
  bool bComplete = true;
  for (int iRun = 1; iRun <= 300 && bComplete; iRun++)
  {
    oStream.AddJob(pJob.get());
    // Spins without sleeping, to look at the results as soon as possible after the flag turns
    // true.
    while (!pJob->IsProcessed()) {}
    bComplete = pJob->m_iRun == iRun;
    // A word left over from the run before would be 31 too small, so stale data cannot pass for
    // new.
    for (int i = 0; i < TPayloadJob::kWords && bComplete; i++) bComplete = pJob->m_aiWords[i] == iRun * 31 + i;
  }
  EXPECT_TRUE(bComplete);

  // Loads too: once processed, the file is relocated and its symbols kept.
  WriteValueFile("value.kvz", 77, true, 200000);
  for (int iRun = 0; iRun < 20; iRun++)
  {
    // A new TKVZ and job for each pass, so data from an earlier load cannot hide an incomplete
    // one. Both live on the stack, and the spin below keeps them alive until the run is over.
    TKVZ oKVZ;
    TKVZStreamJob oJob;
    oJob.Init(&oKVZ, "value.kvz");
    oStream.AddJob(&oJob);
    while (!oJob.IsProcessed()) {}
    const TMainRecord* pMain = oKVZ.CastSymbol<TMainRecord>("Main");
    ASSERT_NE(pMain, nullptr);
    EXPECT_EQ(pMain->m_uiValue, 77u);
    EXPECT_STREQ(pMain->m_pText.Get(), "file 77");
  }

  oStream.Stop();
  oStream.Destroy();
}

TEST_F(TFileStreamTest, AKVZJobKeepsItsFileAndNameAndRefusesLongNames)
{
  TKVZStreamJob oJob;
  EXPECT_TRUE(oJob.IsProcessed());
  EXPECT_EQ(oJob.GetKVZ(), nullptr);
  EXPECT_STREQ(oJob.GetFileName(), "");

  TKVZ oKVZ;
  // kMaxFileName includes the terminating zero, so the longest accepted name has one character
  // less.
  const std::string oLongest(TKVZStreamJob::kMaxFileName - 1, 'a');
  testsupport::TAssertCounter oCounter;
  oJob.Init(&oKVZ, oLongest.c_str());
  EXPECT_EQ(oCounter.Count(), 0);
  EXPECT_EQ(oJob.GetKVZ(), &oKVZ);
  EXPECT_EQ(oJob.GetFileName(), oLongest);

  oJob.Init(&oKVZ, (oLongest + "a").c_str());
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_STREQ(oJob.GetFileName(), "");
  // Refusing the name does not undo the rest of Init: the job still points to the file, and just
  // the name is empty.
  EXPECT_EQ(oJob.GetKVZ(), &oKVZ);

  // Run in place: an empty name fails to load, and says so on the TKVZ only.
  WriteValueFile("value.kvz", 5, false);
  oJob.Process();
  EXPECT_EQ(oKVZ.GetHeader(), nullptr);
  // The same TKVZ and job are used again, so a failed load leaves both fit for another try.
  oJob.Init(&oKVZ, "value.kvz");
  oJob.Process();
  ASSERT_NE(oKVZ.CastSymbol<TMainRecord>("Main"), nullptr);
  EXPECT_EQ(oKVZ.CastSymbol<TMainRecord>("Main")->m_uiValue, 5u);
}
