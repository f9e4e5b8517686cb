// The coin spawners of free roaming: a stump and a lever at each "stumppos"
// goal of the current network, turned to the goal's facing (+X when it has
// none), the first eight kept and taken away again, the nearest found; the
// script functions' clamps, the coins' places on the trail and the pickup
// radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "FSM/AFunction.h"
#include "FSM/AFunctionTable.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "MiniGame/CoinPickup/ACoinPickupMicroGame.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace {

// Drives the coin game through its class-level functions, with no scene inserted or updated. The
// fixture writes a network with ten goals, makes it current and registers the two unit types; the
// tests then spawn, find or remove spawners and read them back by slot index. The slots and the
// next run's parameters are static and outlive a test, so the teardown empties the slots and the
// script test leaves the parameters at the values it expects other tests to start from. Stumps are
// also counted in the unit manager's list, which would show a stump that no slot names.
class CoinSpawners : public navtest::NavTest
{
protected:
  // Set in the constructor so that it already holds when SetUp calls the base fixture; m_pUnits is
  // used straight after that call.
  CoinSpawners() { m_bWithUnits = true; }

  void SetUp() override
  {
    navtest::NavTest::SetUp();
    // Nine stumps along a row of three areas, the first facing +Z, the
    // second with no facing; a goal of another name.
    fixtures::Network oFarm = navtest::Row(3);
    // Goal i stands at x = 1 + i, z = 2, in area (i - 1) / 3: goals 1 to 3 (x 2 to 4) lie in area
    // 0, 4 to 6 in area 1, 7 to 9 in area 2. Nine is one more than the slots can hold.
    for (int i = 1; i <= 9; i++)
    {
      fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(1.0f + float(i), 2.0f, (i - 1) / 3, "stumppos0" + std::to_string(i));
      oGoal.fFloorY = 0.0f;
      // The temporary array lives until the end of the statement, so copy_n may read through its
      // data().
      if (i == 1) std::copy_n(std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}.data(), 4, oGoal.afFacing);
      if (i == 2) std::copy_n(std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}.data(), 4, oGoal.afFacing);
      oFarm.oGoals.push_back(oGoal);
    }
    oFarm.oGoals.push_back(fixtures::NetworkGoal::At(5.0f, 3.0f, 1, "trough"));
    Write("farm", oFarm);
    // Spawning reads the current network, so the file has to be written, then loaded, then made
    // current before a test begins.
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    ASSERT_NE(m_pNetworks->LoadNetwork(TPString8("farm")), nullptr);
    ASSERT_NE(m_pNetworks->SetCurrentNetwork(TPString8("farm")), nullptr);
    // Both types get a steer because the tests read position and facing from it.
    for (const char* szType : {"coinspawnerstump", "coinspawnerlever"}) m_pUnits->MakeType(unittest::TypeBlock(szType, "AStationarySteer", "TTestVisibleUnit"));
    testsupport::TGameServices::Set();
  }

  void TearDown() override
  {
    // Goes first, while the units that the static slots point to still exist. The base teardown
    // comes last because m_pUnits is used until then.
    ACoinPickupMicroGame::RemoveCoinSpawners();
    testsupport::TGameServices::Clear();
    m_pUnits->Units().DestroyAllUnits();
    m_pNetworks.reset();
    navtest::NavTest::TearDown();
  }

  // A unit marked for deletion can still be in the list, so it is passed over and counts as gone.
  // A unit without a type is skipped before its name is read.
  int CountStumps()
  {
    int iCount = 0;
    AUnitManager& rUnits = m_pUnits->Units();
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
  // The proxies are held across the removal, so the test can ask them whether a stump is gone
  // without touching a pointer to a deleted unit.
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
    // Slot i holds goal i + 1, hence x = 1 + (i + 1): slot 3 stands at x = 5. The slots are filled
    // in the order of the goals.
    EXPECT_NEAR(vAt.x, 2.0f + float(i), 1e-4f) << i;
    EXPECT_NEAR(vAt.z, 2.0f, 1e-4f) << i;
    pStump->GetProxyRef(aoProxies[i]);
  }
  EXPECT_EQ(CountStumps(), 8) << "the ninth goal is left empty";
  TVector4 vFacing;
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
  // The pair is already registered, so adding it again is refused and the props are not placed
  // twice.
  EXPECT_FALSE(AMiniGameCallbacks::AddPlayWorldProps(&ACoinPickupMicroGame::SpawnCoinSpawners, &ACoinPickupMicroGame::RemoveCoinSpawners));
  AMiniGameCallbacks::RemovePlayWorldProps();
  EXPECT_EQ(ACoinPickupMicroGame::GetCoinStump(0), nullptr);
  EXPECT_EQ(CountStumps(), 0);
}

TEST_F(CoinSpawners, NoNetworkNoSpawners)
{
  // Without the manager there is no current network. The teardown's own reset of the empty pointer
  // then does nothing.
  m_pNetworks.reset();
  ACoinPickupMicroGame::SpawnCoinSpawners();
  EXPECT_EQ(ACoinPickupMicroGame::GetCoinStump(0), nullptr);
  EXPECT_EQ(CountStumps(), 0);
}

TEST_F(CoinSpawners, ScriptFunctionsClampAndKeepTheNextRunsParameters)
{
  ACoinPickupMicroGame::InitialiseClass();
  // The temporary scene ends with this statement while the table is used below, so the table has
  // to belong to the class and not to the object.
  AFunctionTable* pTable = ACoinPickupMicroGame().GetFunctionTable();
  // The table keeps its names lower-cased.
  auto Find = [pTable](const char* a_szName) {
    std::string strLower(a_szName);
    std::transform(strLower.begin(), strLower.end(), strLower.begin(), ::tolower);
    return pTable->FindFunction(TPString8(strLower.c_str()));
  };
  // Passes one argument as an array of one, with no object to call on, and drops the result.
  auto Call = [](AFunction* a_pFunction, PPropertyValue a_oArg) {
    PProperties::PPropertyValueArray oArgs(&a_oArg, 1);
    PPropertyValue oResult;
    a_pFunction->Call(nullptr, &oResult, oArgs);
  };
  AFunction* pSpline = Find("SetSplineID");
  AFunction* pCoins = Find("SetNumberOfCoins");
  AFunction* pTime = Find("SetTimeLimit");
  ASSERT_TRUE(pSpline && pCoins && pTime);
  EXPECT_EQ(ACoinPickupMicroGame::GetTrailIndex(), 0) << "without a call the first trail";
  // Spline IDs are held to 0..7 and coin counts to 1..200: 9 becomes 7, 500 becomes 200. The last
  // case of each setter leaves 0 and 60 behind for the tests that follow.
  const struct
  {
    AFunction* m_pFunction;
    int m_iArg;
    int (*m_pfnGet)();
    int m_iStored;
  } aCases[] = {
      {pSpline, 9, [] { return int(ACoinPickupMicroGame::GetSplineID()); }, 7},
      {pSpline, -5, [] { return int(ACoinPickupMicroGame::GetSplineID()); }, 0},
      {pCoins, 0, [] { return int(ACoinPickupMicroGame::GetNumberOfCoins()); }, 1},
      {pCoins, 500, [] { return int(ACoinPickupMicroGame::GetNumberOfCoins()); }, 200},
      {pCoins, 60, [] { return int(ACoinPickupMicroGame::GetNumberOfCoins()); }, 60},
  };
  for (const auto& rCase : aCases)
  {
    Call(rCase.m_pFunction, PPropertyValue(rCase.m_iArg));
    EXPECT_EQ(rCase.m_pfnGet(), rCase.m_iStored) << rCase.m_iArg << " through " << rCase.m_pFunction->GetName().GetCString();
  }
  Call(pTime, PPropertyValue(45.5f));
  EXPECT_FLOAT_EQ(ACoinPickupMicroGame::GetTimeLimit(), 45.5f) << "unclamped";
  ACoinPickupMicroGame::SetTimeLimit(30.0f);
  ACoinPickupMicroGame::DeinitialiseClass();
}

TEST(ACoinPickupMicroGame, CoinsSitAlongTheTrailAndAreTakenStrictlyWithinTheRadius)
{
  const int n = 60;
  // A coin's parameter is its index divided by the count, not by the count less one, so the last
  // of 60 stays one step short of 1.
  EXPECT_FLOAT_EQ(ACoinPickupMicroGame::GetCoinParameter(0, n), 0.0f);
  EXPECT_FLOAT_EQ(ACoinPickupMicroGame::GetCoinParameter(30, n), 0.5f);
  EXPECT_FLOAT_EQ(ACoinPickupMicroGame::GetCoinParameter(n - 1, n), 59.0f / 60.0f) << "none at the trail's end";
  const struct
  {
    float m_fDistance;
    bool m_bOnBike;
    bool m_bTaken;
  } aCases[] = {{2.49f, false, true}, {2.5f, false, false}, {2.5f, true, true}, {3.99f, true, true}, {4.0f, true, false}};
  // The function takes a squared distance. On foot the limit is 2.5 squared = 6.25: 2.49 gives
  // about 6.2 and is taken, 2.5 gives exactly 6.25 and is not. On a bike the limit is 4 squared =
  // 16.
  for (const auto& rCase : aCases)
  {
    EXPECT_EQ(ACoinPickupMicroGame::IsWithinPickup(rCase.m_fDistance * rCase.m_fDistance, rCase.m_bOnBike), rCase.m_bTaken)
        << rCase.m_fDistance << (rCase.m_bOnBike ? " on a bike" : "");
  }
}

TEST_F(CoinSpawners, TheNearestStumpIsFoundWithItsLever)
{
  // Left uninitialised: with no spawners the search itself has to set both to null.
  AUnit *pStump, *pLever;
  ACoinPickupMicroGame::FindNearestCoinSpawner(TVector4(5.0f, 0.0f, 2.0f, 1.0f), pStump, pLever);
  EXPECT_EQ(pStump, nullptr);
  EXPECT_EQ(pLever, nullptr);
  ACoinPickupMicroGame::SpawnCoinSpawners();
  ACoinPickupMicroGame::FindNearestCoinSpawner(TVector4(5.1f, 0.0f, 2.0f, 1.0f), pStump, pLever);
  EXPECT_EQ(pStump, ACoinPickupMicroGame::GetCoinStump(3));
  EXPECT_EQ(pLever, ACoinPickupMicroGame::GetCoinLever(3));
  // x = 5.5 lies exactly 0.5 from slot 3 (x = 5) and slot 4 (x = 6), so a later stump must be
  // strictly nearer to replace the one found.
  ACoinPickupMicroGame::FindNearestCoinSpawner(TVector4(5.5f, 0.0f, 2.0f, 1.0f), pStump, pLever);
  EXPECT_EQ(pStump, ACoinPickupMicroGame::GetCoinStump(3)) << "a tie: the lower index";
}
