// The model repository: resident, on-demand and cached models, and the
// order of its updates and drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Assets/AssetTestSupport.h"
#include "Assets/AModel.h"
#include "Assets/AModelLoader.h"
#include "Assets/AModelRepos.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace assettest;

namespace {

// Fixture for the repository tests. SetUp writes the model files, the tests reach the repository
// through Repos(), and a model is followed by comparing its pointer and the loaded, used and
// unused counts after each step. Each test ends by checking that no assert was recorded on the
// way.
class ModelRepository : public AssetTest
{
protected:
  void SetUp() override
  {
    AssetTest::SetUp();
    // Twelve files, m0 to m11. ResidentModels uses index 11, so a test that needs a higher one has
    // to raise this bound too.
    for (int i = 0; i < 12; i++) WriteModel("data/models/m" + std::to_string(i) + ".kvz", SkinModel(1));
    testsupport::TGameServices::Set();
  }

  // Builds the path with backslashes, while SetUp writes the same files with forward slashes.
  static TPString8 Name(int a_iIndex) { return TPString8(("data\\models\\m" + std::to_string(a_iIndex)).c_str()); }
  AModelRepos& Repos() { return *m_pRepos; }
};

}  // namespace

TEST_F(ModelRepository, OnDemandModelsAndTheirCache)
{
  AModelInstance* pA = Repos().InstantiateNewModel(Name(0), TNULL);
  AModelInstance* pB = Repos().InstantiateNewModel(Name(0), TNULL);
  // Stops the test here on a null instance, since the next lines dereference both.
  ASSERT_TRUE(pA && pB);
  AModel* pModel = pA->GetModel();
  EXPECT_EQ(pB->GetModel(), pModel);
  EXPECT_EQ(Repos().GetModel(Name(0)), pModel);
  // The first release leaves pB on the model, so nothing is cached yet; only the release of the
  // last instance moves it to the cache.
  Repos().DestroyModelInstance(pA);
  EXPECT_EQ(Repos().GetNumUnusedModels(), 0);
  Repos().DestroyModelInstance(pB);
  EXPECT_EQ(Repos().GetNumUnusedModels(), 1);
  EXPECT_TRUE(Repos().IsModelCached(pModel));
  EXPECT_EQ(Repos().GetModel(Name(0)), nullptr) << "the cache is not searched";
  EXPECT_EQ(Repos().GetUnusedModel(Name(0)), pModel);

  // Instantiating does not take the cached model back: a second one.
  AModelInstance* pC = Repos().InstantiateNewModel(Name(0), TNULL);
  EXPECT_NE(pC->GetModel(), pModel);
  EXPECT_TRUE(Repos().IsModelCached(pModel));
  // Loading does, the most recently cached of the name.
  AModel* pSecond = pC->GetModel();
  Repos().DestroyModelInstance(pC);
  EXPECT_EQ(Repos().GetNumUnusedModels(), 2);
  // Both cached models carry the name m0. pSecond was cached last and becomes resident, which
  // leaves pModel as the one unused entry.
  Repos().LoadModel(Name(0), TNULL);
  EXPECT_EQ(Repos().GetModel(Name(0)), pSecond);
  EXPECT_EQ(Repos().GetNumLoadedModels(), 1);
  EXPECT_EQ(Repos().GetNumUnusedModels(), 1);
  EXPECT_EQ(Repos().GetUnusedModel(Name(0)), pModel);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(ModelRepository, TheCacheKeepsTheNineMostRecent)
{
  std::vector<AModel*> oModels;
  std::vector<AModelInstance*> oInstances;
  // All eleven instances are made before the first is released, so the models are alive together
  // and the release order alone decides the cache order.
  for (int i = 0; i < 11; i++)
  {
    oInstances.push_back(Repos().InstantiateNewModel(Name(i), TNULL));
    oModels.push_back(oInstances.back()->GetModel());
  }
  for (int i = 0; i < 11; i++)
  {
    Repos().DestroyModelInstance(oInstances[i]);
    // The count climbs from 1 to 9 for i = 0 to 8 and then stays: releasing m9 pushes out m0, and
    // releasing m10 pushes out m1.
    EXPECT_EQ(Repos().GetNumUnusedModels(), i < 9 ? i + 1 : 9);
  }
  EXPECT_EQ(Repos().GetUnusedModel(Name(0)), nullptr);
  EXPECT_EQ(Repos().GetUnusedModel(Name(1)), nullptr);
  // Only pointers are compared. The entries for m0 and m1 are left out because those models have
  // already dropped out of the cache.
  for (int i = 2; i < 11; i++) EXPECT_EQ(Repos().GetUnusedModel(Name(i)), oModels[i]);
  EXPECT_EQ(Repos().GetNumUsedModels(), 0);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(ModelRepository, ResidentModels)
{
  Repos().LoadModel(Name(0), TNULL);
  AModel* pModel = Repos().GetModel(Name(0));
  ASSERT_NE(pModel, nullptr);
  // Loading a name that is already resident adds no second entry.
  Repos().LoadModel(Name(0), TNULL);
  EXPECT_EQ(Repos().GetNumLoadedModels(), 1);

  // An instance of a resident model never sends it to the cache.
  AModelInstance* pInstance = Repos().InstantiateNewModel(Name(0), TNULL);
  EXPECT_EQ(pInstance->GetModel(), pModel);
  Repos().UnloadModel(Name(0), TFALSE);
  EXPECT_EQ(Repos().GetModel(Name(0)), pModel) << "refused while it has an instance";
  Repos().DestroyModelInstance(pInstance);
  EXPECT_EQ(pModel->GetNumInstances(), 0);
  EXPECT_EQ(Repos().GetNumUnusedModels(), 0);

  // A model made on demand becomes resident with its instances.
  AModelInstance* pOther = Repos().InstantiateNewModel(Name(1), TNULL);
  // The model moves from the used list to the loaded one as the same object, so pOther stays valid
  // and is still counted as its instance.
  Repos().LoadModel(Name(1), TNULL);
  EXPECT_EQ(Repos().GetNumUsedModels(), 0);
  EXPECT_EQ(Repos().GetModel(Name(1)), pOther->GetModel());
  EXPECT_EQ(Repos().GetModel(Name(1))->GetNumInstances(), 1);

  // Unloaded resident models go to the cache without trimming.
  Repos().DestroyModelInstance(pOther);
  for (int i = 2; i < 11; i++) Repos().LoadModel(Name(i), TNULL);
  // m1 to m10 make ten cached models, one above the nine that releasing an instance keeps.
  for (int i = 1; i < 11; i++) Repos().UnloadModel(Name(i), TFALSE);
  EXPECT_EQ(Repos().GetNumUnusedModels(), 10);
  AModelInstance* pLast = Repos().InstantiateNewModel(Name(11), TNULL);
  Repos().DestroyModelInstance(pLast);
  EXPECT_EQ(Repos().GetNumUnusedModels(), 10) << "the next release trims one";

  // With TTRUE the model skips the cache: m0 leaves the loaded list and the unused count stays at
  // 10, where TFALSE would have made it 11.
  Repos().UnloadModel(Name(0), TTRUE);
  EXPECT_EQ(Repos().GetNumLoadedModels(), 0);
  EXPECT_EQ(Repos().GetNumUnusedModels(), 10);
  Repos().UnloadAllModels();
  Repos().MarkAllModelsUnused();
  Repos().UnloadUnusedModels();
  EXPECT_EQ(Repos().GetNumUnusedModels(), 0);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(ModelRepository, EveryModelIsUpdatedDrawnAndVisited)
{
  Repos().LoadModel(Name(0), TNULL);
  // Instances 0 and 1 belong to the resident m0, 2 and 3 to m1, which is made on demand.
  AModelInstance* apInstances[4] = {Repos().InstantiateNewModel(Name(0), TNULL), Repos().InstantiateNewModel(Name(0), TNULL),
                                    Repos().InstantiateNewModel(Name(1), TNULL), Repos().InstantiateNewModel(Name(1), TNULL)};
  // A different scale for each instance, none of them 1, so that a recorded matrix tells which
  // instance was drawn.
  const float afScales[4] = {2.0f, 3.0f, 4.0f, 5.0f};
  for (int i = 0; i < 4; i++)
  {
    apInstances[i]->SetScale(TVector4(afScales[i], afScales[i], afScales[i], 1.0f));
    // The odd instances, with scales 3 and 5, go to the second pass.
    apInstances[i]->SetSecondPass(i % 2 == 1);
    apInstances[i]->SetVisible(TTRUE);
  }
  Repos().Update(0.1f);
  // Drops whatever was recorded before, so that only the matrices of RenderModels are read below.
  m_pContext->m_aModelViews.clear();
  Repos().RenderModels(3);
  std::vector<float> oScales;
  for (const TMatrix44& rMatrix : m_pContext->m_aModelViews)
    if (rMatrix.AsBasisVector4(0).x != 1.0f) oScales.push_back(rMatrix.AsBasisVector4(0).x);
  // On-demand models first, then resident ones; per model the second pass
  // before the first.
  EXPECT_EQ(oScales, (std::vector<float>{5.0f, 4.0f, 3.0f, 2.0f}));

  // Static so that the lambda can count without a capture. It is reset separately because a static
  // keeps its value if the test is run again in the same process.
  static int s_iVisited;
  s_iVisited = 0;
  Repos().ForEachModel([](AModel*) { s_iVisited++; });
  // One visit for each model, not for each of the four instances.
  EXPECT_EQ(s_iVisited, 2);
  for (AModelInstance* pInstance : apInstances) Repos().DestroyModelInstance(pInstance);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(ModelRepository, ReleasingEverything)
{
  Repos().LoadModel(Name(0), TNULL);
  AModel* pResident = Repos().InstantiateNewModel(Name(0), TNULL)->GetModel();
  Repos().InstantiateNewModel(Name(1), TNULL);
  Repos().LoadModel(Name(2), TNULL);
  // m2 has no instances and goes to the cache; m0 has one and stays loaded; m1 is on demand and
  // isn't touched.
  Repos().UnloadAllModels();
  EXPECT_EQ(Repos().GetNumLoadedModels(), 1) << "a resident model with instances stays";
  EXPECT_EQ(Repos().GetNumUnusedModels(), 1);
  // Moves m1 to the cache although its instance was never destroyed, which makes two unused models
  // with m2.
  Repos().MarkAllModelsUnused();
  EXPECT_EQ(Repos().GetNumUsedModels(), 0);
  EXPECT_EQ(Repos().GetNumUnusedModels(), 2);
  Repos().UnloadUnusedModels();
  EXPECT_EQ(Repos().GetNumUnusedModels(), 0);

  // The destructor keeps a resident model that still has instances: its
  // owner deletes it.
  delete m_pRepos;
  // Cleared so that the deleted repository can't be reached through the fixture any more.
  m_pRepos = nullptr;
  EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), 1) << "the resident model's material";
  delete pResident;
  EXPECT_EQ(AModelLoader::GetNumCreatedMaterials(), 0);
  EXPECT_EQ(Asserts().Count(), 0);
}
