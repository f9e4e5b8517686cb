// The coin spawners of free roaming: a stump and a lever at each "stumppos"
// goal of the current network, turned to the goal's facing (+X when it has
// none), the first eight kept and taken away again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "Game/UnitMovement/NavTestSupport.h"
#include "MiniGame/ACoinPickupMicroGame.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/AUnitManager.h"
#include "Units/AUnitType.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace {

class CoinSpawners : public navtest::NavTest
{
protected:
  // Set in the constructor so that it is already in place when SetUp calls the base class's SetUp.
  CoinSpawners() { m_bWithUnits = true; }

  void SetUp() override
  {
    navtest::NavTest::SetUp();
    // Nine stumps along a row of three areas, the first facing +Z, the
    // second with no facing; a goal of another name.
    fixtures::Network oFarm = navtest::Row(3);
    // Goal i stands at x = 1 + i, so the row runs from 2 to 10. The integer division puts three
    // goals in each area: 1 to 3 in area 0, 4 to 6 in area 1 and 7 to 9 in area 2.
    for (int i = 1; i <= 9; i++)
    {
      fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(1.0f + float(i), 2.0f, (i - 1) / 3, "stumppos0" + std::to_string(i));
      oGoal.fFloorY = 0.0f;
      if (i == 1) std::copy_n(std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}.data(), 4, oGoal.afFacing);
      // A direction of zero length stands for a goal without a facing, which the first test
      // expects to turn into +X.
      if (i == 2) std::copy_n(std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}.data(), 4, oGoal.afFacing);
      oFarm.oGoals.push_back(oGoal);
    }
    // This goal's name does not match, so it must get no spawner.
    oFarm.oGoals.push_back(fixtures::NetworkGoal::At(5.0f, 3.0f, 1, "trough"));
    // The network has to be written before LoadNetwork can read it by name, and loaded before it
    // is made current.
    Write("farm", oFarm);
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    ASSERT_NE(m_pNetworks->LoadNetwork(TPString8("farm")), nullptr);
    ASSERT_NE(m_pNetworks->SetCurrentNetwork(TPString8("farm")), nullptr);
    // Both unit types must exist before a test spawns, since the spawners are units of these
    // types.
    for (const char* szType : {"coinspawnerstump", "coinspawnerlever"}) m_pUnits->MakeType(unittest::TypeBlock(szType, "AStationarySteer", "TTestVisibleUnit"));
    testsupport::TGameServices::Set();
  }

  void TearDown() override
  {
    // The spawners are held behind static functions rather than by the fixture, so they are
    // removed here, while the units and networks still exist, and do not carry over into the next
    // test.
    ACoinPickupMicroGame::RemoveCoinSpawners();
    testsupport::TGameServices::Clear();
    m_pUnits->Units().DestroyAllUnits();
    m_pNetworks.reset();
    navtest::NavTest::TearDown();
  }

  int CountStumps()
  {
    int iCount = 0;
    AUnitManager& rUnits = m_pUnits->Units();
    // Units marked for deletion are skipped, so the count drops as soon as spawners are removed
    // even if the units are still in the list. Levers are not counted, so eight pairs give 8.
    for (AUnitManager::UnitIterator it = rUnits.GetUnitListBegin(); it != rUnits.GetUnitListEnd(); ++it)
      if (!it->IsMarkedForDeletion() && it->GetUnitType() && it->GetUnitType()->GetName() == TPString8("coinspawnerstump")) iCount++;
    return iCount;
  }

  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
};

}  // namespace

TEST_F(CoinSpawners, EachStumpGoalHasAStumpAndALeverUpToEight)
{
  ACoinPickupMicroGame::SpawnCoinSpawners();
  // The proxies are taken while the stumps are alive, so that after the removal they can show that
  // the units themselves are gone and not just the game's pointers to them.
  TRef<AUnitProxy> aoProxies[ACoinPickupMicroGame::MAX_COIN_SPAWNERS];
  for (int i = 0; i < ACoinPickupMicroGame::MAX_COIN_SPAWNERS; i++)
  {
    AUnit* pStump = ACoinPickupMicroGame::GetCoinStump(i);
    AUnit* pLever = ACoinPickupMicroGame::GetCoinLever(i);
    ASSERT_TRUE(pStump && pLever) << i;
    EXPECT_EQ(pStump->GetUnitType()->GetName(), TPString8("coinspawnerstump"));
    EXPECT_EQ(pLever->GetUnitType()->GetName(), TPString8("coinspawnerlever"));
    TVector4 vAt;
    pStump->GetSteer()->GetPosition(vAt);
    // Spawner i belongs to goal i + 1, so the eight kept stumps stand at x = 2 to 9 and the goal
    // at x = 10 gets none.
    EXPECT_NEAR(vAt.x, 2.0f + float(i), 1e-4f) << i;
    EXPECT_NEAR(vAt.z, 2.0f, 1e-4f) << i;
    pStump->GetProxyRef(aoProxies[i]);
  }
  EXPECT_EQ(CountStumps(), 8) << "the ninth goal is left empty";
  TVector4 vFacing;
  // The facing is checked on a lever for the first goal and on a stump for the second, so both
  // halves of a pair are covered.
  ACoinPickupMicroGame::GetCoinLever(0)->GetSteer()->GetFacing(vFacing);
  EXPECT_NEAR(vFacing.z, 1.0f, 1e-4f);
  ACoinPickupMicroGame::GetCoinStump(1)->GetSteer()->GetFacing(vFacing);
  EXPECT_NEAR(vFacing.x, 1.0f, 1e-4f) << "no facing: +X";
  EXPECT_EQ(ACoinPickupMicroGame::GetPlayerLocBone(), -1) << "the lever has no model";

  ACoinPickupMicroGame::RemoveCoinSpawners();
  for (int i = 0; i < ACoinPickupMicroGame::MAX_COIN_SPAWNERS; i++)
  {
    EXPECT_EQ(ACoinPickupMicroGame::GetCoinStump(i), nullptr);
    EXPECT_EQ(ACoinPickupMicroGame::GetCoinLever(i), nullptr);
    EXPECT_EQ(aoProxies[i]->GetUnit(), nullptr) << i;
  }
  EXPECT_EQ(m_pAsserts->Count(), 0);
}

TEST_F(CoinSpawners, TheSpawnersArePropsOfThePlayWorld)
{
  // The play state places and removes the games' props without knowing the
  // coin game; the game added its pair once.
  AMiniGameCallbacks::PlacePlayWorldProps();
  EXPECT_EQ(CountStumps(), 8);
  // The pair is already registered, so adding it again is refused and returns false.
  EXPECT_FALSE(AMiniGameCallbacks::AddPlayWorldProps(&ACoinPickupMicroGame::SpawnCoinSpawners, &ACoinPickupMicroGame::RemoveCoinSpawners));
  AMiniGameCallbacks::RemovePlayWorldProps();
  EXPECT_EQ(ACoinPickupMicroGame::GetCoinStump(0), nullptr);
  EXPECT_EQ(CountStumps(), 0);
}

TEST_F(CoinSpawners, NoNetworkNoSpawners)
{
  // Destroying the manager leaves no current network to take goals from. The unit manager stays,
  // so the stumps can still be counted, and the reset in TearDown then finds an empty pointer and
  // does nothing.
  m_pNetworks.reset();
  ACoinPickupMicroGame::SpawnCoinSpawners();
  EXPECT_EQ(ACoinPickupMicroGame::GetCoinStump(0), nullptr);
  EXPECT_EQ(CountStumps(), 0);
}
