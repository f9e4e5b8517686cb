// The attach activity without a mode (or with "attachtolocator") places its
// unit at the small terrain's locator named by "parentbonename":
// "hilltop_spawn" stands at (20, -1, 30), turned a quarter about x, so
// that its second basis row points down.
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "Assets/AAssetStreamer.h"
#include "Fixtures/TerrainWriter.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/AAttachActivity.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace unitmodels;
using unittest::BlockBuilder;

namespace {

// Loads a small terrain from files written for the test, puts a calf into an interaction sequence
// by hand, and checks where the attach activity leaves it. SetUp has to wait for the terrain to
// finish loading, because the activity looks for its locator by name. The test then parses an
// activity from a property block, runs it against the sequence, and reads position, facing and
// flags back from the calf. The activity is driven directly, so one Update call is its whole run.
class AAttachActivityLocatorTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    for (const auto& rFile : fixtures::WriteSmallTerrain(fixtures::SmallTerrainDescription()).oFiles) assettest::WriteFile(rFile.first, rFile.second);
    if (!m_pStreamer) CreateStreamer();
    m_pTerrain = std::make_unique<ATerrainInterface>(4, 5242880, 7340032, 0);
    m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TTRUE, TTRUE);
    const auto oEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Loading goes on over many passes, so both the terrain and the streamer must be updated until
    // the jobs are done and the locator can be found. After 30 seconds the loop gives up, and a
    // failed load shows in the assertion below instead of hanging.
    while (std::chrono::steady_clock::now() < oEnd && (m_pStreamer->HasActiveJobs() || !m_pTerrain->IsLoaded() || !m_pTerrain->FindLocator("hilltop_spawn")))
    {
      m_pTerrain->Update();
      m_pStreamer->Update();
      std::this_thread::yield();
    }
    ASSERT_NE(m_pTerrain->FindLocator("hilltop_spawn"), nullptr);
    AUnitType* pType = MakeUnitType("calf", "AMovableUnit", {"cowtype"}, {{"AInteractionComponentData", PropertyBlock()}});
    ASSERT_NE(pType, nullptr);
    m_pCalf = Spawn(pType, TVector4(1.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(m_oSequence.AddParticipant(m_pCalf));
  }
  void TearDown() override
  {
    // The sequence is a member and outlives TearDown, so it must let go of the calf before the
    // base class tears down.
    m_oSequence.ReleaseParticipants(TFALSE);
    m_pTerrain.reset();
    UnitModelTest::TearDown();
  }

  std::unique_ptr<ATerrainInterface> m_pTerrain;
  AUnit* m_pCalf = nullptr;
  AInteractionSequence m_oSequence;
};

TEST_F(AAttachActivityLocatorTest, WithoutAModeTheUnitStandsAtTheLocatorFacingItsSecondRow)
{
  // No mode, the named mode and an unknown mode must all end at the locator.
  const BlockBuilder aBlocks[] = {BlockBuilder().String("parentbonename", "hilltop_spawn"),
                                  BlockBuilder().String("mode", "attachtolocator").String("parentbonename", "hilltop_spawn"),
                                  BlockBuilder().String("mode", "nosuchmode").String("parentbonename", "hilltop_spawn")};
  for (const BlockBuilder& rBlock : aBlocks)
  {
    // Position and state bit are set again for each block, so a pass cannot succeed on what the
    // previous one left behind.
    m_pCalf->GetSteer()->SetPosition(TVector4(1.0f, 0.0f, 1.0f, 1.0f));
    m_pCalf->SetStateBit5(TTRUE);
    unittest::TreePtr pTree(rBlock.Build());
    AAttachActivity oAttach;
    ASSERT_TRUE(oAttach.Parse(pTree.get()));
    EXPECT_EQ(oAttach.Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
    TVector4 vAt;
    m_pCalf->GetSteer()->GetPosition(vAt);
    EXPECT_NEAR(vAt.x, 20.0f, 1e-4f);
    EXPECT_NEAR(vAt.y, -1.0f, 1e-4f);
    EXPECT_NEAR(vAt.z, 30.0f, 1e-4f);
    TVector4 vFacing;
    m_pCalf->GetSteer()->GetFacing(vFacing);
    EXPECT_NEAR(vFacing.y, -1.0f, 1e-4f) << "the locator's second row";
    EXPECT_FALSE(m_pCalf->GetFlags() & AUnit::STATE_HIDDEN);
  }
}

}  // namespace
