// The asset streamer and its jobs: slots, start order, cancelling, the
// loader thread, and the terrain's done jobs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AssetTestSupport.h"
#include "Assets/AAssetStreamer.h"
#include "Assets/ACollisionDoneJob.h"
#include "Assets/AKVZLoaderJob.h"
#include "Assets/AKeyLibLoaderJob.h"
#include "Assets/AMatLibLoaderJob.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Assets/AModelLoaderJob.h"
#include "Assets/ASectionDoneJob.h"
#include "Assets/ASkeletonDoneJob.h"
#include "Fixtures/AnimationWriter.h"
#include "Render/TKeyframeLibrary.h"
#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainSection.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// A job finished when the test says so; it records its calls.
class TStepJob : public AMainThreadJob
{
public:
  // The log is shared by a test's jobs and not owned, so it has to outlive them; its order is what
  // the tests compare.
  TStepJob(std::vector<std::string>* a_pLog, std::string a_oName, bool a_bCancellable = false)
      : m_pLog(a_pLog), m_oName(std::move(a_oName)), m_bCancellable(a_bCancellable)
  {
  }
  void BeginJob() override { m_pLog->push_back("begin " + m_oName); }
  // RunJob is asked again on later updates until it returns true. The done line is written only
  // with a true result, so a job that is still waiting leaves no trace in the log.
  TBOOL RunJob() override
  {
    if (m_bDone) m_pLog->push_back("done " + m_oName);
    return m_bDone;
  }
  TBOOL CancelJob() override { return m_bCancellable; }

  std::vector<std::string>* m_pLog;
  std::string m_oName;
  bool m_bCancellable;
  bool m_bDone = false;
};

class AssetStreamer : public AssetTest
{
protected:
  void SetUp() override
  {
    AssetTest::SetUp();
    CreateStreamer();
  }

  // Updates until nothing is active (at most ten seconds).
  void Drain()
  {
    // The limit keeps a job that never ends from hanging the test run. Running out of time is not
    // reported here, so callers check IsFinished or the job's result afterwards.
    const auto oEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_pStreamer->HasActiveJobs() && std::chrono::steady_clock::now() < oEnd)
    {
      m_pStreamer->Update();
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
  for (int i = 0; i < 20; i++)
  {
    // The streamer only gets a plain pointer, so oJobs has to keep every job until it has retired;
    // holding them by unique_ptr keeps their addresses fixed while the vector grows.
    oJobs.push_back(std::make_unique<TStepJob>(&m_oLog, std::to_string(i)));
    m_pStreamer->AddMainThreadJob(oJobs.back().get());
    EXPECT_TRUE(m_pStreamer->HasActiveJobs());
    EXPECT_FALSE(oJobs.back()->IsFinished());
  }

  m_pStreamer->Update();
  EXPECT_EQ(m_pStreamer->GetNumRunningJobs(), 16);
  EXPECT_EQ(m_pStreamer->GetNumQueuedJobs(), 4);
  EXPECT_EQ(m_oLog.size(), 16u);
  EXPECT_EQ(m_oLog.front(), "begin 0");
  EXPECT_EQ(m_oLog.back(), "begin 15");

  // Slot 5 finishes first: it waits for slot 0 to 4.
  m_oLog.clear();
  oJobs[5]->m_bDone = true;
  m_pStreamer->Update();
  EXPECT_FALSE(oJobs[5]->IsFinished());
  // Jobs 0, 1, 3 and 4 are finished now and 2 is not. The update retires 0 and 1 and stops at 2,
  // so 3, 4 and 5 keep their slots: 16 - 2 = 14 still run.
  for (int i = 0; i < 5; i++) oJobs[i]->m_bDone = i != 2;
  m_pStreamer->Update();
  EXPECT_TRUE(oJobs[0]->IsFinished() && oJobs[1]->IsFinished());
  EXPECT_FALSE(oJobs[5]->IsFinished()) << "slot 2 has not finished";
  EXPECT_EQ(m_pStreamer->GetRunningJob(0), oJobs[2].get()) << "the slots are packed in start order";
  // The two free slots are not refilled although four jobs wait, because an update starts queued
  // jobs before it retires finished ones.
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
  ASSERT_EQ(oLong.size(), 64u);
  TKVZ oLongFile;
  AKVZLoaderJob oLongJob;
  oLongJob.Init(&oLongFile, oLong.c_str());
  // The error comes from Init, before the job is queued. The job can still be added and then ends
  // without loading, so code waiting for IsFinished does not hang.
  EXPECT_EQ(m_pLog->Count("is too long to be read"), 1);
  m_pStreamer->AddMainThreadJob(&oLongJob);
  Drain();
  EXPECT_TRUE(oLongJob.IsFinished());
  EXPECT_FALSE(oLongJob.HasLoaded());
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(AssetStreamer, CancellingDropsModelAndLibraryJobsAndUndoesSections)
{
  ATerrainInterface oTerrain;
  ATerrainSection oSection;
  oSection.CreateLODModels(ATerrainLODType_High, 2, TNULL);
  oSection.SetLODFlag(ATerrainLODType_High, ATerrainSection::LODFLAG_QUEUED, TTRUE);
  oSection.SetLODFlag(ATerrainLODType_High, ATerrainSection::LODFLAG_LOADING, TTRUE);

  // One job holds the only slot's worth of attention: the rest wait.
  std::vector<std::unique_ptr<TStepJob>> oBlockers;
  // Every slot is taken by a job that does not finish, so all jobs added below stay queued, where
  // cancelling can reach them.
  for (int i = 0; i < AAssetStreamer::MAX_RUNNING_JOBS; i++)
  {
    oBlockers.push_back(std::make_unique<TStepJob>(&m_oLog, "blocker"));
    m_pStreamer->AddMainThreadJob(oBlockers.back().get());
  }
  // Moves the blockers from the queue into the slots; otherwise they would count among the queued
  // jobs below.
  m_pStreamer->Update();

  AModelLoaderJob oModelJobs[3];
  for (int i = 0; i < 3; i++)
  {
    // i % 2 gives nodes 0, 1 and 0, so the third job shares a node with the first. The last
    // argument is true for the first two and false for the third, which cancelling therefore has
    // to leave queued.
    oModelJobs[i].Init(&oSection.GetModelNode(ATerrainLODType_High, i % 2)->GetManagedModel(), new TKVZ, "Data/none.kvz", i != 2);
    m_pStreamer->AddMainThreadJob(&oModelJobs[i]);
  }
  AMatLibLoaderJob oLibraryJob;
  oLibraryJob.Init("data/matlibs/farm.mlq", new TKVZ, TNULL, TMemory::GetMemory()->GetGlobalBlock());
  m_pStreamer->AddMainThreadJob(&oLibraryJob);
  ASectionDoneJob oSectionJob;
  oSectionJob.Init(&oSection, ATerrainLODType_High);
  m_pStreamer->AddMainThreadJob(&oSectionJob);

  m_pStreamer->CancelQueuedJobs();
  EXPECT_TRUE(oModelJobs[0].IsFinished() && oModelJobs[1].IsFinished()) << "cancellable model jobs are dropped";
  EXPECT_EQ(oModelJobs[0].GetKVZ(), nullptr) << "with their files";
  EXPECT_FALSE(oModelJobs[2].IsFinished());
  EXPECT_TRUE(oLibraryJob.IsFinished());
  // A cancelled section job is only marked and stays queued, as it still has to run; the checks on
  // the undone section come after that run.
  EXPECT_FALSE(oSectionJob.IsFinished());
  EXPECT_TRUE(oSectionJob.IsCancelled());
  EXPECT_EQ(m_pStreamer->GetNumQueuedJobs(), 2);
  // A dropped library job still has its file, unlike the model jobs, so the test deletes it.
  delete oLibraryJob.GetKVZ();

  for (auto& rJob : oBlockers) rJob->m_bDone = true;
  // Start order matters here: model job 2 ends before the section job removes the nodes, one of
  // which it loads into.
  Drain();
  EXPECT_TRUE(oSectionJob.IsFinished());
  EXPECT_FALSE(oSection.HasLODFlag(ATerrainLODType_High, ATerrainSection::LODFLAG_LOADING));
  EXPECT_FALSE(oSection.HasLODFlag(ATerrainLODType_High, ATerrainSection::LODFLAG_QUEUED));
  EXPECT_FALSE(oSection.HasLODFlag(ATerrainLODType_High, ATerrainSection::LODFLAG_COMPLETED));
  EXPECT_FALSE(oSection.HasLODFlag(ATerrainLODType_High, ATerrainSection::LODFLAG_LOADED));
  EXPECT_EQ(oSection.GetNumModels(ATerrainLODType_High), 0) << "the level's model data are gone";
  EXPECT_EQ(oTerrain.GetNumQueueRequests(), 1);
  // The job that could not be cancelled ran: its file did not load.
  EXPECT_TRUE(oModelJobs[2].IsFinished());
  // One message only, so the two dropped jobs never tried to load their file.
  EXPECT_EQ(m_pLog->Count("could not be loaded"), 1);
}

TEST_F(AssetStreamer, SectionJobsRunAfterTheirModelsAndCreateTheInstances)
{
  WriteModel("Data/Terrain/tree.kvz", SkinModel(1));
  ATerrainInterface oTerrain;
  // Being static, the list can be used by a lambda without captures. It also outlives the test, so
  // it is cleared first in case the test is repeated.
  static std::vector<ATerrainModelNode*> s_oReady;
  s_oReady.clear();
  oTerrain.SetOnModelNodeReadyCallback([](ATerrainModelNode* a_pNode) { s_oReady.push_back(a_pNode); });

  ATerrainSection oSection;
  oSection.CreateLODModels(ATerrainLODType_Low, 2, TNULL);
  // Only node 1 gets flag 1; the check at the end expects 3 there, so bit 2 is added to it on the
  // way, while node 0 stays at 0.
  oSection.SetModelFlags(ATerrainLODType_Low, 1, 1);
  oSection.SetLODFlag(ATerrainLODType_Low, ATerrainSection::LODFLAG_LOADING, TTRUE);
  AModelLoaderJob oModelJobs[2];
  for (int i = 0; i < 2; i++)
  {
    oModelJobs[i].Init(&oSection.GetModelNode(ATerrainLODType_Low, i)->GetManagedModel(), new TKVZ, "Data/Terrain/tree.kvz", TTRUE);
    m_pStreamer->AddMainThreadJob(&oModelJobs[i]);
  }
  ASectionDoneJob oSectionJob;
  oSectionJob.Init(&oSection, ATerrainLODType_Low);
  // Added last, the section job cannot retire before both model jobs, so their models are there
  // when it creates the instances.
  m_pStreamer->AddMainThreadJob(&oSectionJob);

  // Drain would only show the end state. This loop looks after every update, so LOADED showing up
  // before the section job has finished is caught.
  while (m_pStreamer->HasActiveJobs())
  {
    m_pStreamer->Update();
    if (!oSectionJob.IsFinished()) EXPECT_FALSE(oSection.HasLODFlag(ATerrainLODType_Low, ATerrainSection::LODFLAG_LOADED));
    if (oSectionJob.IsFinished()) EXPECT_TRUE(oModelJobs[0].IsFinished() && oModelJobs[1].IsFinished());
  }
  EXPECT_TRUE(oSection.HasLODFlag(ATerrainLODType_Low, ATerrainSection::LODFLAG_LOADED));
  EXPECT_TRUE(oSection.HasLODFlag(ATerrainLODType_Low, ATerrainSection::LODFLAG_COMPLETED));
  EXPECT_FALSE(oSection.HasLODFlag(ATerrainLODType_Low, ATerrainSection::LODFLAG_LOADING));
  for (int i = 0; i < 2; i++)
  {
    ATerrainModelNode* pNode = oSection.GetModelNode(ATerrainLODType_Low, i);
    ASSERT_NE(pNode->GetManagedModel().GetModel(), nullptr);
    EXPECT_EQ(pNode->GetManagedModel().GetModel()->GetNumLODs(), 1);
    EXPECT_NE(pNode->GetSceneObject(), nullptr);
    EXPECT_EQ(pNode->GetFlags(), i == 1 ? 3 : 0);
  }
  EXPECT_EQ(s_oReady, (std::vector<ATerrainModelNode*>{oSection.GetModelNode(ATerrainLODType_Low, 0), oSection.GetModelNode(ATerrainLODType_Low, 1)}));
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(AssetStreamer, CollisionSkeletonAndKeyframeJobs)
{
  // Collision: the instance "collision" of the section's collision node.
  WriteModel("Data/Terrain/coll.kvz", SkinModel(1));
  ATerrainInterface oTerrain;
  ATerrainSection oSection;
  oSection.SetCollisionPending(TTRUE);
  AModelLoaderJob oModelJob;
  oModelJob.Init(&oSection.GetCollisionNode()->GetManagedModel(), new TKVZ, "Data/Terrain/coll.kvz", TFALSE);
  ACollisionDoneJob oCollisionJob;
  oCollisionJob.Init(&oSection, TFALSE);
  m_pStreamer->AddMainThreadJob(&oModelJob);
  m_pStreamer->AddMainThreadJob(&oCollisionJob);
  // CancelJob is called directly, so the streamer has no part in it. The refusal leaves the job
  // unmarked, and the drain below runs it as usual.
  EXPECT_FALSE(oCollisionJob.CancelJob()) << "collision that is not streamed stays";
  EXPECT_FALSE(oCollisionJob.IsCancelled());
  Drain();
  EXPECT_FALSE(oSection.IsCollisionPending());
  EXPECT_NE(oSection.GetCollisionNode()->GetSceneObject(), nullptr);

  // Skeleton: the locator list takes the file read before.
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  oWriter.AddSymbol("Locators", rSection, rSection.Put<uint32_t>(1));
  oWriter.AddSymbol("LocatorVIS", rSection, rSection.Put<uint32_t>(2));
  WriteFile("Data/Terrain/skel.kvz", oWriter);
  TKVZ oSkeletonFile;
  AKVZLoaderJob oReadJob;
  oReadJob.Init(&oSkeletonFile, "Data/Terrain/skel.kvz");
  ASkeletonDoneJob oSkeletonJob;
  // The skeleton job is given the read job and not the file, so the read job has to be queued
  // first and be finished when this one runs.
  oSkeletonJob.Init(oTerrain.GetLocatorList(), &oReadJob);
  m_pStreamer->AddMainThreadJob(&oReadJob);
  m_pStreamer->AddMainThreadJob(&oSkeletonJob);
  Drain();
  EXPECT_TRUE(oTerrain.GetLocatorList()->IsLoaded());

  // Keyframe library: read on the loader thread, handed out on the main one.
  fixtures::KVZWriter oLibraryWriter;
  auto& rLibrarySection = oLibraryWriter.AddSection();
  fixtures::KeyLibrary oLibrary{"Hens", {{0.0f, 0.0f, 0.0f}}, {TQuaternion::IDENTITY}, {1.0f}};
  oLibraryWriter.AddSymbol("keylib", rLibrarySection, fixtures::AddKeyLibrary(rLibrarySection, oLibrary).uiHeader);
  WriteFile("data/models/hens.kfb", oLibraryWriter);
  TKeyframeLibrary* pLibrary = nullptr;
  AKeyLibLoaderJob oKeyJob;
  oKeyJob.Init("data/models/hens.kfb");
  // The job writes through this address when it finishes, so pLibrary has to outlive it and is
  // read only after the drain.
  oKeyJob.SetOutLibrary(&pLibrary);
  m_pStreamer->AddMainThreadJob(&oKeyJob);
  Drain();
  ASSERT_NE(pLibrary, nullptr);
  EXPECT_STREQ(pLibrary->GetName(), "Hens");
  Renderer()->GetKeyframeLibraryManager().UnloadLibrary(pLibrary);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(AssetStreamer, DestroyingWithQueuedJobsUnlinksThem)
{
  TStepJob oJob(&m_oLog, "queued");
  m_pStreamer->AddMainThreadJob(&oJob);
  // There was no update, so the job is still in the queue. The pointer is cleared next so that
  // nothing later uses the deleted streamer.
  delete m_pStreamer;
  m_pStreamer = nullptr;
  EXPECT_TRUE(Asserts().Saw("IsEmpty()"));
  // Without unlinking, oJob would still be tied to a queue that is gone when it is destroyed. It
  // counts as finished although it never began, which releases code waiting on it.
  EXPECT_FALSE(oJob.IsLinked());
  EXPECT_TRUE(oJob.IsFinished());
}
