// The coop's fence models take their nearest level-of-detail distance from
// the instance manager; a fence model that is not loaded is skipped.
#include <gtest/gtest.h>

#include <memory>

#include "Assets/AModel.h"
#include "Assets/AModelRepos.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Helpers/AInstanceManager.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefender.h"
#include "Render/TModel.h"

using namespace Vorlen;

namespace {

// Loads one fence model, gives its first level of detail a distance of its own, then calls the
// static fence setter once without an instance manager and once with one. Only the second call may
// change the distance.
class CoopFenceDistances : public assettest::AssetTest
{
};

TEST_F(CoopFenceDistances, TheLoadedFenceModelsEndTheirFirstLevelWhereTheInstancesDo)
{
  assettest::WriteModel("data/models/fncp01.kvz", assettest::SkinModel(1));
  const TPString8 oName("data\\models\\fncp01");
  m_pRepos->LoadModel(oName, TNULL);
  AModel* pModel = m_pRepos->GetModel(oName);
  ASSERT_NE(pModel, nullptr);
  ASSERT_NE(pModel->GetLoadedModel(), nullptr);
  // A starting value unlike the 42 used below, so an untouched distance can be told from an
  // overwritten one.
  pModel->GetLoadedModel()->SetLODDistance(0, 5.0f);
  AChickenCoopDefender::SetFenceLODDistance();
  EXPECT_FLOAT_EQ(pModel->GetLoadedModel()->GetLODDistance(0), 5.0f) << "no instance manager: left alone";
  auto pInstances = std::make_unique<AInstanceManager>();
  // Three different distances: the first, 42, is the one that has to reach level 0 of the fence
  // model.
  pInstances->SetVisibilityDistances(42.0f, 85.0f, 75.0f);
  AChickenCoopDefender::SetFenceLODDistance();
  EXPECT_FLOAT_EQ(pModel->GetLoadedModel()->GetLODDistance(0), 42.0f);
  EXPECT_EQ(m_pRepos->GetModel(TPString8("data\\models\\fncp03")), nullptr) << "the other fence is not loaded and not made";
  pInstances.reset();
  m_pRepos->UnloadModel(oName, TTRUE);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
