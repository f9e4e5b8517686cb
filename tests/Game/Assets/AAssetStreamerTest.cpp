// The asset streamer and its jobs: slots, start order, cancelling, the
// loader thread. The terrain's done jobs are tested with the terrain.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/AKVZLoaderJob.h"
#include "Assets/AKeyLibLoaderJob.h"
#include "Assets/AMatLibLoaderJob.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoaderJob.h"
#include "Fixtures/AnimationWriter.h"
#include "Render/TKeyframeLibrary.h"
#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// A job finished when the test says so; it records its calls.
class TStepJob : public AMainThreadJob
{
public:
  // The log belongs to the test and must outlive the job, which keeps only the pointer.
  TStepJob(std::vector<std::string>* a_pLog, std::string a_oName, bool a_bCancellable = false)
      : m_pLog(a_pLog), m_oName(std::move(a_oName)), m_bCancellable(a_bCancellable)
  {
  }
  void BeginJob() override { m_pLog->push_back("begin " + m_oName); }
  TBOOL RunJob() override
  {
    // Polls of an unfinished job leave no trace, so the log holds just the starts and the
    // completions, in the order they happened.
    if (m_bDone) m_pLog->push_back("done " + m_oName);
    return m_bDone;
  }
  TBOOL CancelJob() override { return m_bCancellable; }

  std::vector<std::string>* m_pLog;
  std::string m_oName;
  bool m_bCancellable;
  bool m_bDone = false;
};

// Gives each test a fresh streamer. The jobs stay owned by the tests, which must keep them alive
// until the streamer has let go of them.
class AssetStreamer : public AssetTest
{
protected:
  void SetUp() override
  {
    AssetTest::SetUp();
    CreateStreamer();
    testsupport::TGameServices::Set();
  }

  // Updates until nothing is active (at most ten seconds).
  void Drain()
  {
    // The limit turns a job that never ends into failed expectations instead of a test run that
    // hangs.
    const auto oEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_pStreamer->HasActiveJobs() && std::chrono::steady_clock::now() < oEnd)
    {
      m_pStreamer->Update();
      // Gives the loader thread a chance to run while this thread does nothing but poll.
      std::this_thread::yield();
    }
  }

  std::vector<std::string> m_oLog;
};

}  // namespace

TEST_F(AssetStreamer, StartsSixteenAndRetiresInStartOrder)
{
  EXPECT_FALSE(m_pStreamer->HasActiveJobs());
  std::vector<std::unique_ptr<TStepJob>> oJobs;
  // Four jobs more than the 16 slots, so that some have to wait. Adding a job only queues it:
  // nothing begins before the first update.
  for (int i = 0; i < 20; i++)
  {
    oJobs.push_back(std::make_unique<TStepJob>(&m_oLog, std::to_string(i)));
    m_pStreamer->AddMainThreadJob(oJobs.back().get());
    EXPECT_TRUE(m_pStreamer->HasActiveJobs());
    EXPECT_FALSE(oJobs.back()->IsFinished());
  }

  m_pStreamer->Update();
  EXPECT_EQ(m_pStreamer->GetNumRunningJobs(), 16);
  EXPECT_EQ(m_pStreamer->GetNumQueuedJobs(), 4);
  // Jobs 0 to 15 have begun and been polled, but a poll of an unfinished job writes nothing, so 16
  // entries remain.
  EXPECT_EQ(m_oLog.size(), 16u);
  EXPECT_EQ(m_oLog.front(), "begin 0");
  EXPECT_EQ(m_oLog.back(), "begin 15");

  // Slot 5 finishes first: it waits for slot 0 to 4.
  m_oLog.clear();
  oJobs[5]->m_bDone = true;
  m_pStreamer->Update();
  EXPECT_FALSE(oJobs[5]->IsFinished());
  // Jobs 0, 1, 3 and 4 are done and job 2 is not. Only 0 and 1 can retire, as 2 holds back
  // everything behind it.
  for (int i = 0; i < 5; i++) oJobs[i]->m_bDone = i != 2;
  m_pStreamer->Update();
  EXPECT_TRUE(oJobs[0]->IsFinished() && oJobs[1]->IsFinished());
  EXPECT_FALSE(oJobs[5]->IsFinished()) << "slot 2 has not finished";
  EXPECT_EQ(m_pStreamer->GetRunningJob(0), oJobs[2].get()) << "the slots are packed in start order";
  // 16 - 2 = 14: the freed slots are not refilled in the same update, because starting jobs comes
  // before retiring them.
  EXPECT_EQ(m_pStreamer->GetNumRunningJobs(), 14);

  oJobs[2]->m_bDone = true;
  m_oLog.clear();
  m_pStreamer->Update();
  // Two slots freed before: 16 and 17 start; then 2, 3, 4, 5 retire.
  EXPECT_EQ(m_oLog, (std::vector<std::string>{"begin 16", "begin 17", "done 2", "done 3", "done 4", "done 5"}));
  EXPECT_TRUE(oJobs[5]->IsFinished());

  for (auto& rJob : oJobs) rJob->m_bDone = true;
  Drain();
  for (auto& rJob : oJobs) EXPECT_TRUE(rJob->IsFinished());
  EXPECT_FALSE(m_pStreamer->HasActiveJobs());
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(AssetStreamer, TheLoaderThreadReadsResourceFiles)
{
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  oWriter.AddSymbol("Answer", rSection, rSection.Put<uint32_t>(42));
  WriteFile("Data/answer.kvz", oWriter);

  // The test owns the files and the jobs only fill them, so each file has to live until its job
  // has finished.
  TKVZ oFile;
  AKVZLoaderJob oJob;
  oJob.Init(&oFile, "Data/answer.kvz");
  TKVZ oMissingFile;
  AKVZLoaderJob oMissing;
  oMissing.Init(&oMissingFile, "Data/missing.kvz");
  m_pStreamer->AddMainThreadJob(&oJob);
  m_pStreamer->AddMainThreadJob(&oMissing);
  Drain();
  ASSERT_TRUE(oJob.IsFinished());
  EXPECT_TRUE(oJob.HasLoaded());
  ASSERT_NE(oFile.GetSymbolAddress("Answer"), nullptr);
  EXPECT_EQ(*static_cast<uint32_t*>(oFile.GetSymbolAddress("Answer")), 42u);
  EXPECT_TRUE(oMissing.IsFinished()) << "a file that cannot be read still ends its job";
  EXPECT_FALSE(oMissing.HasLoaded());
  EXPECT_EQ(oMissingFile.GetSymbolAddress("Answer"), nullptr);

  // Names of 64 characters and more are refused with an error.
  const std::string oLong = "Data/" + std::string(55, 'x') + ".kvz";
  // 5 + 55 + 4 = 64, the shortest length that is refused.
  ASSERT_EQ(oLong.size(), 64u);
  TKVZ oLongFile;
  AKVZLoaderJob oLongJob;
  oLongJob.Init(&oLongFile, oLong.c_str());
  // The error comes from Init, before the job is queued. The refused job can still be added and
  // ends normally, without having loaded anything.
  EXPECT_EQ(m_pLog->Count("is too long to be read"), 1);
  m_pStreamer->AddMainThreadJob(&oLongJob);
  Drain();
  EXPECT_TRUE(oLongJob.IsFinished());
  EXPECT_FALSE(oLongJob.HasLoaded());
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(AssetStreamer, CancellingDropsModelAndLibraryJobs)
{
  // Every slot is busy: the rest wait.
  std::vector<std::unique_ptr<TStepJob>> oBlockers;
  for (int i = 0; i < AAssetStreamer::MAX_RUNNING_JOBS; i++)
  {
    oBlockers.push_back(std::make_unique<TStepJob>(&m_oLog, "blocker"));
    m_pStreamer->AddMainThreadJob(oBlockers.back().get());
  }
  // Moves the blockers out of the queue into the slots. Without this update they would still be
  // queued and would be counted among the jobs to cancel.
  m_pStreamer->Update();

  TManagedModel aModels[3];
  AModelLoaderJob oModelJobs[3];
  for (int i = 0; i < 3; i++)
  {
    // The last argument says whether the job may be cancelled: true for jobs 0 and 1, false for 2.
    oModelJobs[i].Init(&aModels[i], new TKVZ, "Data/none.kvz", i != 2);
    m_pStreamer->AddMainThreadJob(&oModelJobs[i]);
  }
  AMatLibLoaderJob oLibraryJob;
  oLibraryJob.Init("data/matlibs/farm.mlq", new TKVZ, static_cast<AMaterialLibrary**>(nullptr), TMemory::GetMemory()->GetGlobalBlock());
  m_pStreamer->AddMainThreadJob(&oLibraryJob);

  m_pStreamer->CancelQueuedJobs();
  EXPECT_TRUE(oModelJobs[0].IsFinished() && oModelJobs[1].IsFinished()) << "cancellable model jobs are dropped";
  EXPECT_EQ(oModelJobs[0].GetKVZ(), nullptr) << "with their files";
  EXPECT_FALSE(oModelJobs[2].IsFinished());
  EXPECT_TRUE(oLibraryJob.IsFinished());
  // Just model job 2 is left; the blockers are running and do not count as queued.
  EXPECT_EQ(m_pStreamer->GetNumQueuedJobs(), 1);
  // Unlike a cancelled model job, the library job leaves its file behind, so the test has to
  // delete it.
  delete oLibraryJob.GetKVZ();

  for (auto& rJob : oBlockers) rJob->m_bDone = true;
  Drain();
  // The job that could not be cancelled ran: its file did not load.
  EXPECT_TRUE(oModelJobs[2].IsFinished());
  EXPECT_EQ(aModels[2].GetModel(), nullptr);
  EXPECT_EQ(m_pLog->Count("could not be loaded"), 1);
}

TEST_F(AssetStreamer, KeyframeLibraryJobs)
{
  // Read on the loader thread, handed out on the main one.
  fixtures::KVZWriter oLibraryWriter;
  auto& rLibrarySection = oLibraryWriter.AddSection();
  fixtures::KeyLibrary oLibrary{"Hens", {{0.0f, 0.0f, 0.0f}}, {TQuaternion::IDENTITY}, {1.0f}};
  // In a file of its own the library's symbol is plain "keylib", without the name in front that
  // the packed models file uses.
  oLibraryWriter.AddSymbol("keylib", rLibrarySection, fixtures::AddKeyLibrary(rLibrarySection, oLibrary).uiHeader);
  WriteFile("data/models/hens.kfb", oLibraryWriter);
  TKeyframeLibrary* pLibrary = nullptr;
  AKeyLibLoaderJob oKeyJob;
  oKeyJob.Init("data/models/hens.kfb");
  // The job writes its result through this pointer, so the variable must stay alive until the job
  // has finished.
  oKeyJob.SetOutLibrary(&pLibrary);
  m_pStreamer->AddMainThreadJob(&oKeyJob);
  Drain();
  ASSERT_NE(pLibrary, nullptr);
  EXPECT_STREQ(pLibrary->GetName(), "Hens");
  // The job hands the library over loaded, and the test gives it back to the renderer's manager.
  Renderer()->GetKeyframeLibraryManager().UnloadLibrary(pLibrary);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(AssetStreamer, DestroyingWithQueuedJobsUnlinksThem)
{
  // No update follows, so the job is still waiting in the queue when the streamer goes.
  TStepJob oJob(&m_oLog, "queued");
  m_pStreamer->AddMainThreadJob(&oJob);
  delete m_pStreamer;
  // The fixture's pointer must not keep pointing at the deleted streamer when the test is torn
  // down.
  m_pStreamer = nullptr;
  // Destroying a streamer with work left raises an assertion, which is expected here.
  EXPECT_TRUE(Asserts().Saw("IsEmpty()"));
  // The job outlives the streamer, so a link left in place would lead into a destroyed queue. It
  // then counts as finished although it never began.
  EXPECT_FALSE(oJob.IsLinked());
  EXPECT_TRUE(oJob.IsFinished());
}
