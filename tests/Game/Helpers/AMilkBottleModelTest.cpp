// The milk bottles' one model instance: made by the first adding call from
// a network or locators, kept across a removal, reused by the next
// insertion and destroyed with the manager.
#include <gtest/gtest.h>

#include <memory>

#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Fixtures/NetworkWriter.h"
#include "Game/Helpers/WorldTestSupport.h"
#include "Helpers/AMilkBottleManager.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"

namespace {

using namespace worldtest;

// It adds nothing to WorldTest and only gives the test a suite name of its own.
class MilkBottleModel : public WorldTest
{
};

TEST_F(MilkBottleModel, OneModelServesEveryInsertionOfTheState)
{
  // The model file is written before the first adding call that can make an instance.
  assettest::WriteModel("data/models/milk_bottle_01.kvz", assettest::SkinModel(1));
  fixtures::Network oNetwork;
  fixtures::NetworkGoal oGoal;
  oGoal.oName = "powerup_full_milk";
  oGoal.fFloorY = 4.0f;
  oNetwork.oGoals.push_back(oGoal);
  assettest::WriteFile("Data/milk.kvz", fixtures::NetworkFile(oNetwork));
  AInteriorNetwork oGoals;
  ASSERT_TRUE(oGoals.Load(TPString8("milk"), "Data/milk.kvz"));
  std::unique_ptr<ATerrainLocatorList> pList(MakeList({WorldLocator("powerup_full_milk_01", 1.0f, 2.0f, 3.0f)}));

  // A baseline count, because the checks below compare against it instead of assuming that the
  // repository starts empty.
  const TINT32 iUsed = m_pRepos->GetNumUsedModels();
  auto pBottles = std::make_unique<AMilkBottleManager>();
  EXPECT_EQ(pBottles->AddBottlesFromLocators(nullptr), 0);
  EXPECT_EQ(pBottles->GetModel(), nullptr) << "nothing to add makes no model";
  EXPECT_EQ(pBottles->AddBottlesFromNetwork(&oGoals), 1);
  AModelInstance* pModel = pBottles->GetModel();
  ASSERT_NE(pModel, nullptr);
  // The return value is the running total, not the number just added: one bottle from the network
  // plus one from the list gives 2.
  EXPECT_EQ(pBottles->AddBottlesFromLocators(pList.get()), 2);
  EXPECT_EQ(pBottles->GetModel(), pModel);
  // The state removed and inserted again.
  pBottles->RemoveAll();
  EXPECT_EQ(pBottles->GetModel(), pModel);
  // RemoveAll set the total back to zero, so the same two calls give 1 and then 2 again.
  EXPECT_EQ(pBottles->AddBottlesFromNetwork(&oGoals), 1);
  EXPECT_EQ(pBottles->AddBottlesFromLocators(pList.get()), 2);
  EXPECT_EQ(pBottles->GetModel(), pModel);
  // Three bottles' worth of calls and a second insertion still cost a single used model.
  EXPECT_EQ(m_pRepos->GetNumUsedModels(), iUsed + 1);
  EXPECT_EQ(pModel->GetModel()->GetNumInstances(), 1) << "one instance for every bottle";
  pBottles->RemoveAll();
  // From here pModel may no longer be dereferenced, so only the repository's count is checked.
  pBottles.reset();
  EXPECT_EQ(m_pRepos->GetNumUsedModels(), iUsed) << "destroyed with the manager";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
