// The animal population placing its units: characters with an interior
// steer on their network at their goal or in their area, types that name no
// steer given one, units off the network waiting on a goal whose floor is
// not known yet, also when a saved quest unit comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Fixtures/StoryWriter.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "Quests/AQuestManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Win32/Win32File.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using fixtures::AnimalSpawnDesc;
using fixtures::SpawnDataDesc;

namespace {

// Fixture with a small farm network and three unit types that differ in their steer. Tests
// describe spawns by table positions, let the population place them, and then compare the unit's
// steer or goal with the network's own records.
class AAnimalPopulationPlacementTest : public navtest::NavTest
{
protected:
  // Set in the constructor because the base SetUp runs first in ours and must already find it;
  // m_pUnits is used right after.
  AAnimalPopulationPlacementTest() { m_bWithUnits = true; }

  void SetUp() override
  {
    navtest::NavTest::SetUp();
    std::filesystem::create_directories("Data/Units");
    if (!AUnitNameManager::GetSingleton()) m_pNames = std::make_unique<AUnitNameManager>();
    // Three areas in a row; the beds: one known, one whose floor waits for
    // its collision section (group 3).
    fixtures::Network oFarm = navtest::Row(3);
    // The arguments are x, z, area and name: the bed lies at x 6, z 2 in area 1. Areas count from
    // 0, so that is the middle one of three.
    fixtures::NetworkGoal oBed = fixtures::NetworkGoal::At(6.0f, 2.0f, 1, "bed");
    oBed.fFloorY = 0.5f;
    fixtures::NetworkGoal oHayloft = fixtures::NetworkGoal::At(10.0f, 3.0f, 2, "hayloft");
    oHayloft.iGroup = 3;
    oFarm.oGoals = {oBed, oHayloft};
    // The file must be on disk before the network manager is asked to load "farm".
    Write("farm", oFarm);
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    m_pFarm = m_pNetworks->LoadNetwork(TPString8("farm"));
    ASSERT_NE(m_pFarm, nullptr);
    ASSERT_TRUE(m_pFarm->HasData());
    m_pQuests = std::make_unique<AQuestManager>();
    // Types: a character with an interior steer, one that names no steer,
    // a stationary one; all visible.
    m_pUnits->MakeType(unittest::TypeBlock("cow", "AInteriorSteer", "TTestVisibleUnit"));
    // The null steer name is the case under test: the population itself has to give the hen a
    // steer.
    m_pUnits->MakeType(unittest::TypeBlock("hen", nullptr, "TTestVisibleUnit"));
    m_pUnits->MakeType(unittest::TypeBlock("post", "AStationarySteer", "TTestVisibleUnit"));
    testsupport::TGameServices::Set();
  }

  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    m_pPopulation.reset();
    m_pQuests.reset();
    // Units are destroyed while the networks still exist, since their steers and goals point into
    // the farm network. The name manager goes after them.
    m_pUnits->Units().DestroyAllUnits();
    m_pNetworks.reset();
    m_pNames.reset();
    navtest::NavTest::TearDown();
  }

  // Tables: types cow, hen, post; names bessie, clucky, stake; network
  // farm; area area2; goals bed, hayloft.
  fixtures::AnimalSpawnFile Farm()
  {
    fixtures::AnimalSpawnFile oFile;
    // Spawn data refers to these entries by position counted from 1, so their order matters: type
    // 3 is "post" and goal 2 is "hayloft". Reordering a table changes what every test here places.
    oFile.aTables[fixtures::kTableUnitType] = {"cow", "hen", "post"};
    oFile.aTables[fixtures::kTableUnitName] = {"bessie", "clucky", "stake"};
    oFile.aTables[fixtures::kTableNetwork] = {"farm"};
    oFile.aTables[fixtures::kTableArea] = {"area2"};
    oFile.aTables[fixtures::kTableGoal] = {"bed", "hayloft"};
    return oFile;
  }

  void MakePopulation(const fixtures::AnimalSpawnFile& a_rFile)
  {
    fixtures::WriteBytes("Data/Units/AnimalSpawn.kvz", fixtures::WriteAnimalSpawnFile(a_rFile));
    Win32Layer::FlushPathCache();
    m_pPopulation = std::make_unique<AAnimalPopulationManager>();
    ASSERT_TRUE(m_pPopulation->LoadSpawnData());
  }

  AUnit* Named(const char* a_szName) const { return AUnitNameManager::GetSingleton()->FindUnit(TPString8(a_szName)); }

  std::unique_ptr<AUnitNameManager> m_pNames;
  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
  std::unique_ptr<AQuestManager> m_pQuests;
  std::unique_ptr<AAnimalPopulationManager> m_pPopulation;
  // Borrowed from m_pNetworks, so it dangles once that is reset.
  AInteriorNetwork* m_pFarm = nullptr;
};

TEST_F(AAnimalPopulationPlacementTest, CharactersArePutOnTheirNetworkAtTheirGoalOrInTheirArea)
{
  fixtures::AnimalSpawnFile oFile = Farm();
  // Type 1 and name 1 make this the cow "bessie". It has both a network and a goal, so its exact
  // place is known: the bed.
  SpawnDataDesc oBessie = SpawnDataDesc::Of(0x05, 1, 1, 1);
  oBessie.uiNetwork = 1;
  oBessie.uiGoal = 1;
  // The hen "clucky" gets a network and an area but no goal, so only the area it ends up in can be
  // foretold, not the spot.
  SpawnDataDesc oClucky = SpawnDataDesc::Of(0x05, 1, 2, 2);
  oClucky.uiNetwork = 1;
  oClucky.uiArea = 1;
  oFile.aSpawns = {AnimalSpawnDesc::Active(oBessie), AnimalSpawnDesc::Active(oClucky)};
  MakePopulation(oFile);
  ASSERT_TRUE(m_pPopulation->Populate(5, TFALSE));

  AUnit* pBessie = Named("bessie");
  ASSERT_NE(pBessie, nullptr);
  // The cast below is unchecked, so the steer's class is confirmed first.
  ASSERT_TRUE(pBessie->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  AInteriorSteer* pCowSteer = static_cast<AInteriorSteer*>(pBessie->GetSteer());
  EXPECT_EQ(pCowSteer->GetNetwork(), m_pFarm);
  EXPECT_FLOAT_EQ(pCowSteer->GetPositionRef().x, 6.0f);
  EXPECT_FLOAT_EQ(pCowSteer->GetPositionRef().z, 2.0f);
  EXPECT_EQ(pCowSteer->GetPathState().m_iArea, 1);

  // The hen's type names no steer: it walks the network, in area 2.
  AUnit* pClucky = Named("clucky");
  ASSERT_NE(pClucky, nullptr);
  ASSERT_TRUE(pClucky->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  AInteriorSteer* pHenSteer = static_cast<AInteriorSteer*>(pClucky->GetSteer());
  EXPECT_EQ(pHenSteer->GetNetwork(), m_pFarm);
  // The two numbers count differently: uiArea 1 is the first entry of the area table, "area2",
  // while the path state holds the area's index in the network, which is 2.
  EXPECT_EQ(pHenSteer->GetPathState().m_iArea, 2);
  // Area 2 is checked as a range in x, from 8 to 12, because any place inside it will do.
  EXPECT_GE(pHenSteer->GetPositionRef().x, 8.0f);
  EXPECT_LE(pHenSteer->GetPositionRef().x, 12.0f);
}

TEST_F(AAnimalPopulationPlacementTest, AUnitOffTheNetworkWaitsOnAGoalWhoseFloorIsNotKnown)
{
  fixtures::AnimalSpawnFile oFile = Farm();
  // The post "stake" is sent to goal 2, the hayloft, whose floor waits for group 3. Its steer is
  // stationary, so it takes its place from the network without walking on it.
  SpawnDataDesc oStake = SpawnDataDesc::Of(0x05, 1, 3, 3);
  oStake.uiNetwork = 1;
  oStake.uiGoal = 2;
  oFile.aSpawns = {AnimalSpawnDesc::Active(oStake)};
  MakePopulation(oFile);
  // The network's own record of the goal waits there already.
  const TINT32 iWaiting = m_pFarm->GetGroupSize(3);
  ASSERT_TRUE(m_pPopulation->Populate(5, TFALSE));
  AUnit* pStake = Named("stake");
  ASSERT_NE(pStake, nullptr);
  EXPECT_TRUE(pStake->GetSteer()->IsA(&TGetClass(AStationarySteer)));
  // The goal's x is taken at once; only the floor height is still to come.
  EXPECT_FLOAT_EQ(pStake->GetSteer()->GetPositionRef().x, 10.0f);
  EXPECT_EQ(m_pFarm->GetGroupSize(3), iWaiting + 1);
  // Goal records count from 0 while the goal table counts from 1, so uiGoal 2 and record 1 are
  // both the hayloft.
  EXPECT_EQ(static_cast<AVisibleUnit*>(pStake)->GetGoal(), m_pFarm->GetGoalRecord(1));
}

TEST_F(AAnimalPopulationPlacementTest, ASavedQuestUnitOffTheNetworkWaitsOnItsGoal)
{
  // The stake is out for the quest of tier 2 ("Q"), at the hayloft.
  fixtures::AnimalSpawnFile oFile = Farm();
  oFile.aTables[fixtures::kTableQuest] = {"Q"};
  // The regular spawn data names no network or goal. Only the quest data below does, so a stake
  // that ends up waiting at the hayloft must have been placed from the quest data.
  AnimalSpawnDesc oRegular = AnimalSpawnDesc::Active(SpawnDataDesc::Of(0x06, 1, 3, 3));
  oRegular.uiState = 0x02 | 0x08;
  oRegular.iQuestTierSpawn = 1;
  oFile.aSpawns = {oRegular};
  SpawnDataDesc oQuestData = SpawnDataDesc::Of(0x01 | 0x04 | 0x40, 1, 3, 3);
  oQuestData.uiNetwork = 1;
  oQuestData.uiGoal = 2;
  oFile.aQuestTierSpawns = {{2, 1, oQuestData}};
  oFile.aSaveableUnits = {{3, 3, 0, 0}};
  MakePopulation(oFile);

  // The unit is spawned by hand at (1, 0, 1), well away from the hayloft, so the load has
  // something to change.
  AUnit* pStake = m_pUnits->Spawn(m_pUnits->Units().GetUnitFactory()->FindUnitType("post"), TVector4(1.0f, 0.0f, 1.0f, 1.0f));
  ASSERT_NE(pStake, nullptr);
  // The population knows its units by name, so the stake has to be named before SaveUnits can find
  // it.
  AUnitNameManager::GetSingleton()->SetUnitName(TPString8("stake"), pStake->GetId());
  std::vector<TUINT8> aBytes(1024, 0);
  AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
  ASSERT_TRUE(m_pPopulation->SaveUnits(&oBuffer));
  const TUINT32 uiEnd = oBuffer.GetCursor();
  ASSERT_GT(uiEnd, 4u) << "the quest unit is written";
  // Read between saving and loading, so the growth by one is due to the load alone.
  const TINT32 iWaiting = m_pFarm->GetGroupSize(3);
  // Loading reads from the cursor, which saving left at the end of the data, so it is wound back
  // to the start.
  oBuffer.SetCursor(0);
  ASSERT_TRUE(m_pPopulation->LoadUnits(&oBuffer));
  // Loading must consume exactly what saving wrote; otherwise whatever follows in the same buffer
  // would be read from the wrong place.
  EXPECT_EQ(oBuffer.GetCursor(), uiEnd);
  EXPECT_EQ(m_pFarm->GetGroupSize(3), iWaiting + 1);
  // The goal is read through the pointer taken before the save, so the load has to have worked on
  // the living stake and not on a new unit.
  EXPECT_EQ(static_cast<AVisibleUnit*>(pStake)->GetGoal(), m_pFarm->GetGoalRecord(1));
}

}  // namespace
