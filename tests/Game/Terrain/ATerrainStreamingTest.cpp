// Loading and streaming the small terrain through the asset streamer: what
// the start section brings in, the persistent block, the order and pace of
// levels, block steals, exhausted job pools and missing files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Assets/AAssetStreamer.h"
#include "Assets/AMaterialLibrary.h"
#include "Game/Terrain/TerrainTestSupport.h"
#include "Render/TModel.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "support/TFakeLocale.h"
#include "GameInterface/Play/ATerrainLoadingStallState.h"
#include "HUD/AHudManager.h"
#include "HUD/ATerrainSectionHudElement.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreeManager.h"
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"
#include "Terrain/ATerrainLODBlock.h"

using namespace terraintest;

namespace {

// The fixture adds nothing to TerrainTest and gives these tests a suite of their own. A test
// writes the terrain files first, then creates and loads the terrain, and moves the current
// section through s_iSection or, where the real callback is used, through the camera.
class TerrainStreaming : public TerrainTest
{
};

const ATerrainLODType kTerrainStreamingHigh = ATerrainLODType_High;
const ATerrainLODType kTerrainStreamingLow = ATerrainLODType_Low;

}  // namespace

// Creates the terrain before loading it, so that the ready callback is in place when the first
// node arrives. The load returns while work is still open, which lets the test look at the state
// both before and after Settle.
TEST_F(TerrainStreaming, LoadsTheStartSectionThroughTheStreamer)
{
  WriteSmall();
  // The callback is a lambda without captures, so the counter it raises must be static. A static
  // outlives the test body, hence the separate reset for a repeated run.
  static int s_iReadyNodes = 0;
  s_iReadyNodes = 0;
  ATerrainSectionHudElement oSectionName;
  // Any address stands for the section shown last: it is only compared.
  alignas(8) static char s_aWoods[8];
  // A non-null start value is needed: without it the null found after the load would not show that
  // the load cleared it.
  oSectionName.SetCurrentSection(reinterpret_cast<ATerrainSection*>(s_aWoods));
  m_pHud->AddElement(&oSectionName, false, true, true);
  Create(0);
  m_pTerrain->SetOnModelNodeReadyCallback([](ATerrainSection::ModelNode*) { s_iReadyNodes++; });
  m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TTRUE, TTRUE);
  EXPECT_EQ(oSectionName.GetCurrentSection(), nullptr) << "a new terrain, no section shown yet";
  // Done before the first ASSERT, because a failing ASSERT returns from the test and the element
  // is a local that ends with it.
  oSectionName.RemoveFromHud();
  ASSERT_NE(m_pTerrain->GetVIS(), nullptr);
  EXPECT_FALSE(m_pTerrain->IsLoaded()) << "the locators are not in yet";
  EXPECT_EQ(m_pTerrain->GetNumSections(), 4);

  ASSERT_TRUE(Settle());
  EXPECT_TRUE(m_pTerrain->IsLoaded());
  // Hilltop shows itself at high detail and Pond at low detail.
  EXPECT_TRUE(Section(0)->IsLODLoaded(kTerrainStreamingHigh) && Section(0)->IsLODReady(kTerrainStreamingHigh));
  EXPECT_TRUE(Section(1)->IsLODLoaded(kTerrainStreamingLow) && Section(1)->IsLODReady(kTerrainStreamingLow));
  EXPECT_FALSE(Section(1)->IsLODLoaded(kTerrainStreamingHigh));
  EXPECT_FALSE(Section(2)->IsLODLoaded(kTerrainStreamingHigh) || Section(2)->IsLODLoaded(kTerrainStreamingLow));
  // Hilltop's two high models and Pond's one low model make three; the collision node does not add
  // to the count.
  EXPECT_EQ(s_iReadyNodes, 3);
  for (TINT32 m = 0; m < 2; m++)
  {
    ATerrainSection::ModelNode* pNode = Section(0)->GetLODModelNode(kTerrainStreamingHigh, m);
    ASSERT_NE(pNode, nullptr);
    EXPECT_TRUE(pNode->IsCreated());
    ASSERT_NE(pNode->GetModel(), nullptr);
    EXPECT_EQ(pNode->GetModel()->GetNumLODs(), 1);
    // For model 1 this only says that the two properties are not both set; for model 0 it demands
    // both.
    EXPECT_EQ(pNode->IsLit() && pNode->IsGlow(), m == 0) << "flag bit 0 makes a node lit and glowing";
  }
  // Collision streams with the high level, into its block.
  ATerrainSection::ModelNode* pCollision = Section(0)->GetCollisionNode();
  ASSERT_NE(pCollision, nullptr);
  EXPECT_STREQ(pCollision->GetTypeName(), "collision");
  EXPECT_NE(pCollision->GetCollisionSet(), nullptr);
  // Pond is in at low detail only, and collision comes with the high level.
  EXPECT_EQ(Section(1)->GetCollisionNode(), nullptr);
  // The libraries: the terrain's and Hilltop's high level's.
  EXPECT_NE(m_pTerrain->GetVIS()->m_pMatlib.Get(), nullptr);
  EXPECT_TRUE(Section(0)->IsMatlibLoaded(kTerrainStreamingHigh));
  ASSERT_NE(m_pTerrain->GetLocatorList(), nullptr);
  EXPECT_TRUE(m_pTerrain->GetLocatorList()->HasLocators());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// With TFALSE as the second argument the load comes back finished, so the levels are checked at
// once, without Settle or a frame in between. Golf is the start section and shows its neighbours
// Pond and Woods at low detail.
TEST_F(TerrainStreaming, LoadingWithoutNoWaitReturnsLoaded)
{
  WriteSmall();
  Create(2);
  m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TFALSE, TTRUE);
  EXPECT_TRUE(m_pTerrain->IsLoaded());
  EXPECT_TRUE(Section(2)->IsLODLoaded(kTerrainStreamingHigh));
  EXPECT_TRUE(Section(1)->IsLODLoaded(kTerrainStreamingLow) && Section(3)->IsLODLoaded(kTerrainStreamingLow));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, PersistentBlockSizeByPreloadAndStreamFlag)
{
  struct Case
  {
    // bPreload goes into the terrain file and bStream into the load call; uiSize, in bytes, and
    // bStreamed are the results expected from the pair.
    bool bPreload;
    TBOOL bStream;
    TUINT32 uiSize;
    TBOOL bStreamed;
  };
  // The file says 512 KiB; the game loader's size is 7 MiB.
  const Case aCases[] = {{true, TTRUE, 512 * 1024, TFALSE}, {true, TFALSE, 512 * 1024, TFALSE}, {false, TFALSE, 7340032, TFALSE},
                         {false, TTRUE, 512 * 1024, TTRUE}};
  // The stream flag matters only without preload. With preload both rows give 512 * 1024 = 524288
  // bytes and unstreamed collision; without it, streaming keeps the file's size, and not streaming
  // takes 7 * 1024 * 1024 = 7340032 bytes.
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << "preload " << rCase.bPreload << ", stream " << rCase.bStream);
    fixtures::SmallTerrainOptions oOptions;
    oOptions.bPreloadCollision = rCase.bPreload;
    WriteSmall(oOptions);
    Load(0, rCase.bStream);
    ASSERT_NE(m_pTerrain->GetPersistentBlock(), nullptr);
    EXPECT_EQ(m_pTerrain->GetPersistentBlock()->GetSize(), rCase.uiSize);
    EXPECT_EQ(m_pTerrain->IsCollisionStreamed(), rCase.bStreamed);
    ASSERT_TRUE(Settle());
    // Collision loaded whole comes in for every section at once.
    for (TINT32 i = 0; i < 4; i++) EXPECT_EQ(Section(i)->GetCollisionNode() != nullptr, !rCase.bStreamed || i == 0) << i;
    // The terrain goes before the next case writes its files and loads again, so that no block or
    // collision node carries over.
    DestroyTerrain();
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, TheCurrentSectionWantsItsHighLevelWhateverItsOwnEntry)
{
  // An entry of -1 hides a section, 0 asks for its high level and 1 for its low level. Both values
  // here therefore ask for something other than high detail in Golf's view of itself.
  for (int8_t iOwnEntry : {int8_t(-1), int8_t(1)})
  {
    SCOPED_TRACE(int(iOwnEntry));
    fixtures::Terrain oTerrain = fixtures::SmallTerrainDescription();
    oTerrain.oSections[2].oVisibility[2] = iOwnEntry;
    Write(oTerrain);
    Load(2);
    s_iSection = 2;
    m_pTerrain->Update();
    // A single update decides what is wanted. Whether the level has also started by then is left
    // open, so queued and loading both pass.
    EXPECT_TRUE(Section(2)->IsLODQueued(kTerrainStreamingHigh) || Section(2)->IsLODLoading(kTerrainStreamingHigh));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Section(2)->IsLODLoaded(kTerrainStreamingHigh));
    // An entry of 1 is still honoured beside the forced high level, so both levels come in; with
    // -1 the high level comes alone.
    EXPECT_EQ(Section(2)->IsLODLoaded(kTerrainStreamingLow), iOwnEntry == 1);
    DestroyTerrain();
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, VisibilityEntriesAreWrittenAndTheNightBarnHidesItsFloorsFromEachOther)
{
  fixtures::Terrain oTerrain = fixtures::SmallTerrainDescription();
  ASSERT_GE(oTerrain.oSections.size(), 4u);
  const char* const aszNames[3] = {"stairs", "basement", "barn"};
  for (int i = 0; i < 3; i++)
  {
    // SetupNightVisibility and SetStairsVisibility are given no section indices, so the checks
    // rely on this order: stairs 0, basement 1, barn 2. The fourth section keeps its name and
    // stands for a section that is no part of the barn.
    oTerrain.oSections[i].oName = aszNames[i];
    // The nine entries among the three sections start at 0, so a -1 found later must have been
    // written by the calls under test.
    for (int j = 0; j < 3; j++) oTerrain.oSections[i].oVisibility[j] = 0;
  }
  Write(oTerrain);
  Load(0);
  auto Entries = [this](int a_iFrom) {
    std::string oText;
    for (int j = 0; j < 4; j++) oText += std::to_string(int(Section(a_iFrom)->GetVisibility(j))) + " ";
    return oText;
  };
  // Both values are taken before the night setup, to show afterwards that it left the stairs' row
  // and the barn's view of the fourth section alone.
  const std::string oStairs = Entries(0);
  const int iFourth = Section(2)->GetVisibility(3);

  // Outside the sections nothing is written.
  Section(1)->SetSectionVisibility(-1, 1);
  // With four sections this index is 4, one past the last. The two calls outside the range must
  // also pass without an assert, which the count at the end would show.
  Section(1)->SetSectionVisibility(m_pTerrain->GetNumSections(), 1);
  Section(1)->SetSectionVisibility(0, 1);
  EXPECT_EQ(Section(1)->GetVisibility(0), 1);
  // Back to 0, so that the night setup starts from the table written above.
  Section(1)->SetSectionVisibility(0, 0);

  ABarnExploreMinigameState::SetupNightVisibility();
  EXPECT_EQ(Section(2)->GetVisibility(1), -1) << "the barn does not see the basement";
  EXPECT_EQ(Section(1)->GetVisibility(2), -1) << "the basement does not see the barn";
  EXPECT_EQ(Section(2)->GetVisibility(3), iFourth);
  EXPECT_EQ(Entries(0), oStairs) << "the stairs see both until a floor is entered";
  EXPECT_EQ(m_pTerrain->GetGetCurrentVISGroupCallback(), &ABarnExploreMinigameState::GetBarnVisGroup);

  // From the basement the stairs show the basement only, from the floors
  // above the barn only.
  ABarnExploreMinigameState::SetStairsVisibility(-1, 0);
  // The first argument lands in the stairs' entry for the barn (2) and the second in the one for
  // the basement (1), so (-1, 0) hides the barn and shows the basement.
  EXPECT_EQ(Section(0)->GetVisibility(2), -1);
  EXPECT_EQ(Section(0)->GetVisibility(1), 0);
  ABarnExploreMinigameState::SetStairsVisibility(0, -1);
  EXPECT_EQ(Section(0)->GetVisibility(2), 0);
  EXPECT_EQ(Section(0)->GetVisibility(1), -1);
  // The night setup has put the barn's own callback in place; the fixture's is restored so that
  // s_iSection chooses the section again.
  m_pTerrain->SetGetCurrentVISGroupCallback(ChosenSection);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// s_iSection is what the section callback answers, so a test can hand the terrain a value it must
// refuse. The valid sections are 0 to 3; after -1 and after 9 the last accepted one, 1, has to
// remain.
TEST_F(TerrainStreaming, ACallbackResultOfMinusOneKeepsTheSection)
{
  WriteSmall();
  Load(0);
  s_iSection = 1;
  ASSERT_TRUE(Settle());
  EXPECT_EQ(m_pTerrain->GetSectionID(), 1);
  s_iSection = -1;
  Frame();
  EXPECT_EQ(m_pTerrain->GetSectionID(), 1);
  // A section outside the terrain is not taken either.
  s_iSection = 9;
  Frame();
  EXPECT_EQ(m_pTerrain->GetSectionID(), 1);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, OneLevelStartsPerFrameAndOnlyWhenNoneIsLoading)
{
  WriteSmall();
  Load(1);
  // Pond wants its high level, Hilltop's and Golf's low levels.
  m_pTerrain->Update();
  EXPECT_EQ(NumLoading(), 1);
  EXPECT_TRUE(Section(1)->IsLODLoading(kTerrainStreamingHigh)) << "the ordered list starts with the section itself";
  EXPECT_TRUE(Section(0)->IsLODQueued(kTerrainStreamingLow) && Section(2)->IsLODQueued(kTerrainStreamingLow));
  // The streamer is not updated between these two calls, so Pond's level cannot finish and the
  // second update has to hold the others back.
  m_pTerrain->Update();
  EXPECT_EQ(NumLoading(), 1) << "nothing starts while a level loads";
  EXPECT_TRUE(Section(0)->IsLODQueued(kTerrainStreamingLow));

  // Looked at after each decision, before the streamer runs the jobs.
  auto LoadingLevels = [&]() {
    // One bit for each section and level, at position 2 * i + l: section 2 at level 1 is bit 5,
    // and the four sections fill eight bits.
    unsigned uiMask = 0;
    for (TINT32 i = 0; i < 4; i++)
      for (TINT32 l = 0; l < 2; l++) uiMask |= unsigned(Section(i)->IsLODLoading(ATerrainLODType(l))) << (2 * i + l);
    return uiMask;
  };
  int iMaxLoading = 0, iStarts = 0;
  // The first mask already holds Pond's high level, which started above. It is therefore not
  // counted as a start, and only the two low levels remain.
  unsigned uiWasLoading = LoadingLevels();
  // The loop is written out here instead of calling Settle, because the levels must be looked at
  // between the terrain's update and the streamer's.
  while (m_pStreamer->HasActiveJobs() || !m_pTerrain->IsLoaded())
  {
    m_pTerrain->Update();
    iMaxLoading = std::max(iMaxLoading, NumLoading());
    const unsigned uiLoading = LoadingLevels();
    // Counts the bits set now that were clear before. If the mask goes from 0001 to 0100, the
    // number of loading levels stays at one, yet this finds the one new start.
    iStarts += __builtin_popcount(uiLoading & ~uiWasLoading);
    uiWasLoading = uiLoading;
    m_pStreamer->Update();
  }
  EXPECT_EQ(iMaxLoading, 1);
  EXPECT_EQ(iStarts, 2) << "the two low levels, one after the other";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, TakingAReadyBlockTakesOneStepPerRequest)
{
  struct Case
  {
    TINT32 iOwner;
    TINT32 iRequester;
    // How many requests come back empty before the block is handed over. With a library there are
    // three steps: the level stops being ready, the library goes, the models go. Without one there
    // are two.
    int iNullRequests;
  };
  // Hilltop's high level has a material library; Pond's has none.
  for (const Case& rCase : {Case{0, 2, 3}, Case{1, 3, 2}})
  {
    SCOPED_TRACE(rCase.iOwner);
    fixtures::SmallTerrainOptions oOptions;
    // With a single high block the requester has no other choice than the one its owner still
    // holds.
    oOptions.iNumHighBlocks = 1;
    WriteSmall(oOptions);
    Load(rCase.iOwner);
    ASSERT_TRUE(Settle());
    ATerrainLODBlock* pBlock = m_pTerrain->GetVIS()->m_ppHighBlocks.Get()[0].Get();
    ASSERT_EQ(pBlock->GetSection(), Section(rCase.iOwner));
    // Marking the block free only allows it to be taken: the owner keeps it and its level stays
    // loaded until the requests below take it apart step by step.
    pBlock->MarkFree();

    ATerrainSection* pOwner = Section(rCase.iOwner);
    for (int i = 0; i < rCase.iNullRequests; i++)
    {
      EXPECT_EQ(m_pTerrain->AllocateLODBlock(kTerrainStreamingHigh, Section(rCase.iRequester)), nullptr) << i;
      EXPECT_FALSE(pOwner->IsLODReady(kTerrainStreamingHigh)) << "no longer drawn";
      // Only the owner with a library needs three requests. Its library is gone after the second,
      // while the level itself still counts as loaded.
      if (rCase.iNullRequests == 3 && i == 1)
      {
        EXPECT_FALSE(pOwner->IsMatlibLoaded(kTerrainStreamingHigh));
      }
      // With three requests the level is still loaded after i = 0 and i = 1; the last request
      // unloads it, which is checked behind the loop.
      if (i < rCase.iNullRequests - 1)
      {
        EXPECT_TRUE(pOwner->IsLODLoaded(kTerrainStreamingHigh));
      }
    }
    EXPECT_FALSE(pOwner->IsLODLoaded(kTerrainStreamingHigh));
    EXPECT_EQ(pBlock->GetSection(), nullptr);
    // The block has no owner any more, so this request gets it at once and the requester becomes
    // its owner.
    EXPECT_EQ(m_pTerrain->AllocateLODBlock(kTerrainStreamingHigh, Section(rCase.iRequester)), pBlock);
    EXPECT_EQ(pBlock->GetSection(), Section(rCase.iRequester));
    DestroyTerrain();
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, AnOwnerlessBlockIsTakenBeforeTheLeastRecentlyUsed)
{
  WriteSmall();
  Load(0);
  ASSERT_TRUE(Settle());
  TPtr32<ATerrainLODBlock>* pBlocks = m_pTerrain->GetVIS()->m_ppHighBlocks.Get();
  ASSERT_EQ(pBlocks[0]->GetSection(), Section(0));
  ASSERT_EQ(pBlocks[1]->GetSection(), nullptr);
  // Makes Hilltop's block a candidate as well. Without this, getting the second block would not
  // show that an ownerless one is preferred.
  pBlocks[0]->MarkFree();
  EXPECT_EQ(m_pTerrain->AllocateLODBlock(kTerrainStreamingHigh, Section(3)), pBlocks[1].Get());
  EXPECT_TRUE(Section(0)->IsLODReady(kTerrainStreamingHigh)) << "the owned block was not touched";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, MovingOnWithFewBlocksStealsThemAndSettles)
{
  fixtures::SmallTerrainOptions oOptions;
  oOptions.iNumHighBlocks = 1;
  // Pond and Golf each show two neighbours at low detail, so two low blocks are just enough for
  // them to settle.
  oOptions.iNumLowBlocks = 2;
  WriteSmall(oOptions);
  Load(0);
  ASSERT_TRUE(Settle());
  // The last move, from Woods to Hilltop, joins two sections that do not show each other, so there
  // the levels wanted change completely.
  for (TINT32 iSection : {1, 2, 3, 0})
  {
    s_iSection = iSection;
    ASSERT_TRUE(Settle()) << iSection;
    EXPECT_TRUE(Section(iSection)->IsLODLoaded(kTerrainStreamingHigh) && Section(iSection)->IsLODReady(kTerrainStreamingHigh)) << iSection;
    for (TINT32 i = 0; i < 4; i++) EXPECT_EQ(Section(i)->IsLODLoaded(kTerrainStreamingHigh), i == iSection) << "the one high block moved on";
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, AnExhaustedJobPoolLeavesTheLevelQueuedAndRetries)
{
  WriteSmall();
  Load(0);
  std::vector<AModelLoaderJob*> oTaken;
  while (m_pTerrain->GetNumFreeJobs(ATerrainInterface::JobKind_Model) > 0) oTaken.push_back(m_pTerrain->GetFreeModelLoaderJob());
  // Nothing has taken a job since the load, so emptying the pool must yield its full size.
  EXPECT_EQ(oTaken.size(), size_t(ATerrainInterface::MAX_NUM_MODEL_LOADER_JOBS));
  // Frames are run by hand, because the terrain cannot settle while the pool is empty. The level
  // must stay queued through all five and neither start nor be dropped.
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_TRUE(Section(0)->IsLODQueued(kTerrainStreamingHigh));
  EXPECT_FALSE(Section(0)->IsLODLoading(kTerrainStreamingHigh));
  EXPECT_FALSE(m_pTerrain->IsLoaded());

  // Finished jobs go back to the pool: the level starts.
  for (AModelLoaderJob* pJob : oTaken) pJob->SetFinished(TTRUE);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Section(0)->IsLODLoaded(kTerrainStreamingHigh));
  // The count covers the jobs taken by the test and those the level used afterwards: all have to
  // be back.
  EXPECT_EQ(m_pTerrain->GetNumFreeJobs(ATerrainInterface::JobKind_Model), ATerrainInterface::MAX_NUM_MODEL_LOADER_JOBS);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, AMissingModelFileStillFinishesTheLevel)
{
  WriteSmall();
  // Removed after the files are written, so the terrain still names the model and its loader job
  // meets a missing file.
  std::remove("Data/Terrain/farm/hilltop_h1.kvz");
  Create(0);
  m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TFALSE, TTRUE);
  EXPECT_TRUE(m_pTerrain->IsLoaded());
  EXPECT_TRUE(Section(0)->IsLODLoaded(kTerrainStreamingHigh));
  EXPECT_TRUE(Section(0)->GetLODModelNode(kTerrainStreamingHigh, 0)->IsCreated());
  EXPECT_FALSE(Section(0)->GetLODModelNode(kTerrainStreamingHigh, 1)->IsCreated()) << "loaded without that model";
  EXPECT_EQ(m_pLog->Count("hilltop_h1.kvz' could not be loaded"), 1);
  // Destroyed before the assert count is read, so that the teardown of a level with an uncreated
  // node is covered by the check too.
  DestroyTerrain();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, AFileWithoutTerrainVISIsNoTerrain)
{
  fixtures::Terrain oTerrain = fixtures::SmallTerrainDescription();
  oTerrain.bTerrainVIS = false;
  Write(oTerrain);
  Create(0);
  m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TFALSE, TTRUE);
  EXPECT_EQ(m_pTerrain->GetVIS(), nullptr);
  // A terrain without data has nothing to wait for and counts as loaded; otherwise code that waits
  // for IsLoaded would wait forever.
  EXPECT_TRUE(m_pTerrain->IsLoaded());
  EXPECT_EQ(m_pLog->Count("has no \"terrainvis\""), 1);
  // Nothing to do, nothing to find.
  m_pTerrain->Update();
  EXPECT_EQ(m_pTerrain->FindSection("Hilltop"), nullptr);
  EXPECT_EQ(m_pTerrain->GetGroundHeightTop(50.0f, 50.0f, 0), 0.0f);

  // The same object loads a second time after the failed first load, now from a path with no file.
  // The two failures are told apart by their log messages.
  m_pTerrain->LoadFromFile("Data/Terrain/none/none.kvz", TFALSE, TTRUE);
  EXPECT_EQ(m_pTerrain->GetVIS(), nullptr);
  EXPECT_EQ(m_pLog->Count("could not be read"), 1);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, LeavingASectionCancelsItsUnneededWork)
{
  WriteSmall();
  Load(0);
  // Only the terrain is updated, not the streamer, so Hilltop's jobs are still waiting when the
  // current section changes.
  m_pTerrain->Update();
  ASSERT_TRUE(Section(0)->IsLODLoading(kTerrainStreamingHigh));
  // Woods does not show Hilltop: its queued jobs go.
  s_iSection = 3;
  m_pTerrain->Update();
  ASSERT_TRUE(Settle());
  // The level was already loading when it was dropped. It must not turn up as loaded later, nor
  // leave its collision or its library behind.
  EXPECT_FALSE(Section(0)->IsLODLoaded(kTerrainStreamingHigh));
  EXPECT_EQ(Section(0)->GetCollisionNode(), nullptr);
  EXPECT_FALSE(Section(0)->IsMatlibLoaded(kTerrainStreamingHigh));
  EXPECT_TRUE(Section(3)->IsLODLoaded(kTerrainStreamingHigh));
  EXPECT_TRUE(Section(2)->IsLODLoaded(kTerrainStreamingLow));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, AForcedSectionHoldsUntilLoaded)
{
  WriteSmall();
  Load(0);
  ASSERT_TRUE(Settle());
  // The call returns at once and puts a callback of its own in place of the fixture's until the
  // section is loaded. Meanwhile the 0 in s_iSection is not heeded.
  m_pTerrain->ForceSection(2, TFALSE);
  EXPECT_NE(m_pTerrain->GetGetCurrentVISGroupCallback(), &TerrainTest::ChosenSection);
  s_iSection = 0;
  Frame();
  EXPECT_EQ(m_pTerrain->GetSectionID(), 2);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(m_pTerrain->GetGetCurrentVISGroupCallback(), &TerrainTest::ChosenSection) << "the callback came back";
  // The restored callback has to be asked once more before the section follows it back to 0.
  Frame();
  EXPECT_EQ(m_pTerrain->GetSectionID(), 0);

  // There are only sections 0 to 3. A refused force must leave the callback alone, since no load
  // would follow to bring it back.
  m_pTerrain->ForceSection(7, TFALSE);
  EXPECT_EQ(m_pLog->Count("section 7 cannot be forced"), 1);
  EXPECT_EQ(m_pTerrain->GetGetCurrentVISGroupCallback(), &TerrainTest::ChosenSection);

  Section(3)->ForceIfNotLoaded(kTerrainStreamingHigh);
  EXPECT_NE(m_pTerrain->GetGetCurrentVISGroupCallback(), &TerrainTest::ChosenSection);
  // This force comes while Woods is still being forced. If it saved the callback in place at that
  // moment, the terrain would later return to the first force and not to ChosenSection. With TTRUE
  // the call itself waits until the section is loaded.
  m_pTerrain->ForceSection(1, TTRUE);
  EXPECT_TRUE(Section(1)->IsLODLoaded(kTerrainStreamingHigh));
  EXPECT_TRUE(m_pTerrain->IsLoaded());
  Frame();
  EXPECT_EQ(m_pTerrain->GetGetCurrentVISGroupCallback(), &TerrainTest::ChosenSection) << "back to the callback before both forces";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, LevelsMadeNotReadyAreLoadedAgainOnceSettled)
{
  WriteSmall();
  Load(0);
  ASSERT_TRUE(Settle());
  Section(1)->SetLODReady(kTerrainStreamingLow, TFALSE);
  Frame();
  // After one frame the level may be unloaded or already ready again; what must not remain is a
  // level loaded but not ready, which would never be taken up again.
  EXPECT_FALSE(Section(1)->IsLODLoaded(kTerrainStreamingLow) && !Section(1)->IsLODReady(kTerrainStreamingLow));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Section(1)->IsLODLoaded(kTerrainStreamingLow) && Section(1)->IsLODReady(kTerrainStreamingLow));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, ABlockTooSmallCancelsTheLevelAndGivesItsBlocksBack)
{
  fixtures::SmallTerrainOptions oOptions;
  // Too small for Hilltop's high level. The low blocks keep their usual size, so Pond can show
  // that only the level that does not fit is given up.
  oOptions.uiHighBlockSize = 256;
  WriteSmall(oOptions);
  Load(0);
  // Settling must still succeed: a level that can never fit may not keep the terrain waiting.
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Section(0)->IsLODLoaded(kTerrainStreamingHigh));
  EXPECT_TRUE(Section(1)->IsLODLoaded(kTerrainStreamingLow)) << "the low level fits its blocks";
  // How often the level is tried is left open, so one message or more will do.
  EXPECT_GE(m_pLog->Count("are too small"), 1);
  // A block that kept its owner after the cancelled level would be lost to the other sections.
  for (TINT32 b = 0; b < m_pTerrain->GetVIS()->m_iNumHighBlocks; b++)
    EXPECT_EQ(m_pTerrain->GetVIS()->m_ppHighBlocks.Get()[b]->GetSection(), nullptr);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, DestroyingWhileLoadingDrainsTheWork)
{
  WriteSmall();
  Load(0);
  m_pTerrain->Update();
  ASSERT_TRUE(m_pStreamer->HasActiveJobs());
  ASSERT_TRUE(Section(0)->IsLODLoading(kTerrainStreamingHigh));
  DestroyTerrain();
  // A job still active here could reach into a terrain that no longer exists, so the destruction
  // has to wait for them or drop them.
  EXPECT_FALSE(m_pStreamer->HasActiveJobs());
  // Right after the load: the library and locator reads end first.
  Load(0);
  ASSERT_TRUE(m_pStreamer->HasActiveJobs());
  DestroyTerrain();
  EXPECT_FALSE(m_pStreamer->HasActiveJobs());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, StandingWhereHighDetailIsMissingPushesOneStallState)
{
  WriteSmall();
  Load(0);
  ASSERT_TRUE(Settle());
  // Over Hilltop's strip named for Pond, whose high level is not in.
  PlaceCamera(105.0f, 0.0f, 50.0f);
  // Woods is not wanted from Hilltop, so its level is marked queued by hand as a probe: if the
  // mark survives, the update ended before it came to deal with the queue.
  Section(3)->SetLODQueued(kTerrainStreamingHigh, TTRUE);
  m_pTerrain->Update();
  // Above the stack's bottom state.
  ASSERT_EQ(m_pStates->GetNumStates(), 2);
  EXPECT_EQ(m_pStates->GetCurrentState()->GetClass(), &TGetClass(ATerrainLoadingStallState));
  EXPECT_TRUE(Section(3)->IsLODQueued(kTerrainStreamingHigh)) << "the stall ends the update";
  m_pTerrain->Update();
  EXPECT_EQ(m_pStates->GetNumStates(), 2) << "no second stall";
  ASSERT_TRUE(Settle());
  // The state ends itself once the terrain is loaded.
  m_pStates->OnUpdate(0.0f);
  // The update passed no time, so it is the loaded terrain and not a delay that ended the state.
  EXPECT_EQ(m_pStates->GetNumStates(), 1);
  // Over Hilltop's own ground nothing stalls.
  PlaceCamera(50.0f, 0.0f, 50.0f);
  // The same mark as in the stall case, so that the place of the camera is what makes the
  // difference.
  Section(3)->SetLODQueued(kTerrainStreamingHigh, TTRUE);
  m_pTerrain->Update();
  EXPECT_EQ(m_pStates->GetNumStates(), 1);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, TheCameraFindsItsSectionAndTheCurrentOneWinsOverlaps)
{
  WriteSmall();
  Create(0);
  // The real callback, which looks at the camera, replaces the fixture's. It is set before the
  // load so that the section is found this way from the start.
  m_pTerrain->SetGetCurrentVISGroupCallback(ATerrainInterface::GetSectionPlayerIsIn);
  m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TFALSE, TFALSE);
  ASSERT_TRUE(m_pTerrain->IsLoaded());
  // The cases build on each other and must stay in this order: x = 105 gives 0 after 50 but 1
  // after 150. At -50 no section is found, so the 2 from x = 250 remains.
  struct Case
  {
    TFLOAT fX;
    TINT32 iSection;
  };
  // x = 105 lies in Hilltop's strip and in Pond: the current section keeps
  // it, whichever that is.
  for (const Case& rCase : {Case{50.0f, 0}, Case{105.0f, 0}, Case{150.0f, 1}, Case{105.0f, 1}, Case{250.0f, 2}, Case{-50.0f, 2}})
  {
    PlaceCamera(rCase.fX, 0.0f, 50.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(m_pTerrain->GetSectionID(), rCase.iSection) << rCase.fX;
  }
  // The camera still stands at x = -50 from the last case. The callback answers -1 there, while
  // the terrain keeps its section.
  EXPECT_EQ(ATerrainInterface::GetSectionPlayerIsIn(), -1) << "outside every section";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, ReloadingTheSkeletonReplacesTheLocators)
{
  WriteSmall();
  fixtures::LocatorFile oOther;
  // The other file holds this one locator only. Losing pond_a after the reload therefore shows
  // that the old locators were replaced and not added to.
  oOther.oLocators = {fixtures::TerrainLocator{"gate", {0.0f, 0.0f, 0.0f, 1.0f}, {5.0f, 6.0f, 7.0f}}};
  oOther.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"Hilltop", 0, 1}};
  fixtures::KVZWriter oWriter;
  fixtures::AddLocators(oWriter, oWriter.AddSection(), oOther);
  assettest::WriteFile("Data/Terrain/farm/other_loc.kvz", oWriter);

  Load(0);
  ASSERT_TRUE(Settle());
  EXPECT_NE(m_pTerrain->FindLocator("pond_a"), nullptr);
  m_pTerrain->ReloadSkeleton("Data/Terrain/farm/other_loc.kvz");
  // Checked without Settle: the reload has to be complete when the call returns.
  EXPECT_TRUE(m_pTerrain->IsLoaded());
  EXPECT_STREQ(m_pTerrain->GetSkeletonFilePath(), "Data/Terrain/farm/other_loc.kvz");
  EXPECT_EQ(m_pTerrain->FindLocator("pond_a"), nullptr);
  // Written as "gate" and asked for as "GATE": the search ignores case.
  ASSERT_NE(m_pTerrain->FindLocator("GATE"), nullptr);
  EXPECT_NE(m_pTerrain->GetLocatorList(), nullptr);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, SectionsByNameAndTheirLocalisedNames)
{
  std::vector<std::u16string> oStrings(270, u"");
  // Fills the eleven strings 256 to 266 with "namea" to "namek". String 262, for example, gets 'a'
  // + 6 and reads "nameg", the text expected for Golf.
  for (int i = 256; i <= 266; i++) oStrings[size_t(i)] = u"name" + std::u16string(1, char16_t(u'a' + (i - 256)));
  testsupport::TFakeLocale oLocale(oStrings);
  struct Case
  {
    const char* szName;
    const char16_t* szText;
  };
  // Golf and Golfnorth share a text, as do the four woods.
  for (const Case& rCase : {Case{"Hilltop", u"namea"}, Case{"GOLF", u"nameg"}, Case{"golfnorth", u"nameg"}, Case{"Woodspellow", u"namei"},
                            Case{"Gulchbridge", u"namek"}, Case{"Farm", nullptr}, Case{nullptr, nullptr}})
  {
    const TWCHAR* szText = ATerrainInterface::GetSectionLocalisedName(rCase.szName);
    if (!rCase.szText)
    {
      EXPECT_EQ(szText, nullptr);
      // The lines below build a string from the text and print the name, and neither may be given
      // a null pointer.
      continue;
    }
    ASSERT_NE(szText, nullptr) << rCase.szName;
    EXPECT_EQ(std::u16string(szText), std::u16string(rCase.szText)) << rCase.szName;
  }

  WriteSmall();
  Load(0);
  // The sections can be found right after the load, before anything has settled, and in any mix of
  // upper and lower case.
  EXPECT_EQ(m_pTerrain->FindSection("pOND"), Section(1));
  EXPECT_EQ(m_pTerrain->GetSectionIndex("woods"), 3);
  EXPECT_EQ(m_pTerrain->GetSectionIndex("Farm"), -1);
  EXPECT_EQ(m_pTerrain->FindSection(nullptr), nullptr);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
