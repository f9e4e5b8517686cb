/*
 * Drives the model registry through TManagedModel: names are turned into registry entries, entries
 * are counted by reference, and they go back to a free list when the last holder lets go. The
 * fixture starts the registry after the base set-up and takes it down before the base tear-down.
 * Loads are followed by the loader's call count, the number of live meshes and the key library's
 * reference count. Assertions are caught in counters: a local one takes those a test provokes,
 * while the fixture's own must end at zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "Render/TManagedModel.h"
#include "Render/TModelManager.h"
#include "Render/TSceneObject.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using modeltest::TModelMesh;

namespace {

class ModelManager : public modeltest::ModelTest
{
protected:
  void SetUp() override
  {
    modeltest::ModelTest::SetUp();
    // Reports a test does not expect (its own counters take those it does).
    m_pUnexpected = std::make_unique<testsupport::TAssertCounter>();
    TModelManager::Initialise();
  }
  void TearDown() override
  {
    TModelManager::Uninitialise();
    modeltest::ModelTest::TearDown();
    // Read only after both tear-downs, so a report made while the registry or the base fixture
    // shuts down fails the test too.
    EXPECT_EQ(m_pUnexpected->Count(), 0) << m_pUnexpected->Describe();
    m_pUnexpected.reset();
  }

  std::unique_ptr<testsupport::TAssertCounter> m_pUnexpected;
};

}  // namespace

TEST_F(ModelManager, TheFirstManagedModelFillsTheFreeList)
{
  EXPECT_TRUE(TModelManager::GetFreeList().IsEmpty());
  {
    // Initialise alone leaves the free list empty; constructing a managed model fills it. The
    // construction takes no entry, so all 500 are still free.
    TManagedModel oModel;
    EXPECT_EQ(TModelManager::GetFreeList().Size(), 500);
    EXPECT_EQ(oModel.GetModel(), nullptr);
    EXPECT_EQ(oModel.GetRegistryEntry(), nullptr);
  }
  TManagedModel oSecond;
  EXPECT_EQ(TModelManager::GetFreeList().Size(), 500);

  testsupport::TAssertCounter oCounter;
  // A second Initialise while the entries exist trips the assertion. The local counter takes the
  // report, or TearDown would fail the test.
  TModelManager::Initialise();
  EXPECT_TRUE(oCounter.Saw("ms_pEntries == TNULL"));
}

TEST_F(ModelManager, BothSlashesNameOneSharedModel)
{
  WriteModel(modeltest::StandardModel(), "Data/Models/Cow.kvz");

  auto pFirst = std::make_unique<TManagedModel>();
  auto pSecond = std::make_unique<TManagedModel>();
  ASSERT_TRUE(pFirst->Create("Data/Models/Cow.kvz", TNULL));
  ASSERT_TRUE(pSecond->Create("Data\\Models\\Cow.kvz", TNULL));
  EXPECT_EQ(pFirst->GetModel(), pSecond->GetModel());
  EXPECT_EQ(pFirst->GetRegistryEntry(), pSecond->GetRegistryEntry());
  EXPECT_EQ(pFirst->GetRegistryEntry()->GetRefCount(), 2u);
  // One loader call for two Create calls: the second found the entry of the first despite its
  // backslashes and only raised the count from 1 to 2.
  EXPECT_EQ(modeltest::g_oLoader.iCalls, 1);
  EXPECT_EQ(TModelManager::GetUsedList().Size(), 1);

  // Another letter case is another name: a second model (the file layer
  // finds the file all the same).
  TManagedModel oOtherCase;
  ASSERT_TRUE(oOtherCase.Create("data/models/cow.kvz", TNULL));
  EXPECT_NE(oOtherCase.GetModel(), pFirst->GetModel());
  EXPECT_EQ(TModelManager::GetUsedList().Size(), 2);

  // The model lives while one reference is left.
  pFirst.reset();
  EXPECT_EQ(pSecond->GetRegistryEntry()->GetRefCount(), 1u);
  // Each standard model has three meshes, two in level 0 and one in level 1, so two loaded models
  // make six.
  EXPECT_EQ(TModelMesh::ms_iLive, 6);
  // Fetched before the reset: the entry belongs to the registry and outlives its last holder, so
  // the test can look for it in the free list.
  TModelManager::ModelNode* pEntry = pSecond->GetRegistryEntry();
  pSecond.reset();
  EXPECT_EQ(TModelMesh::ms_iLive, 3);
  EXPECT_EQ(TModelManager::GetUsedList().Size(), 1);
  EXPECT_TRUE(TModelManager::GetFreeList().Find(pEntry));
  EXPECT_EQ(m_pLibrary->GetReferenceCount(), 1);
}

TEST_F(ModelManager, AFullRegistryRefusesTheNextModel)
{
  std::vector<std::unique_ptr<TManagedModel>> oModels;
  // Models that fail to load keep their entries.
  for (int i = 0; i < 499; i++)
  {
    oModels.push_back(std::make_unique<TManagedModel>());
    EXPECT_FALSE(oModels.back()->Create(("missing" + std::to_string(i) + ".kvz").c_str(), TNULL));
  }
  EXPECT_EQ(TModelManager::GetUsedList().Size(), 499);

  // A name already there finds its entry, without a model.
  TManagedModel oAgain;
  EXPECT_FALSE(oAgain.Create("missing7.kvz", TNULL));
  EXPECT_EQ(oAgain.GetRegistryEntry(), oModels[7]->GetRegistryEntry());

  // The 500th name takes the last entry; the next model is refused.
  TManagedModel oLast;
  EXPECT_FALSE(oLast.Create("missing499.kvz", TNULL));
  EXPECT_TRUE(TModelManager::GetFreeList().IsEmpty());
  testsupport::TAssertCounter oCounter;
  // The file exists, so the refusal comes from the full registry and not from a missing file.
  WriteModel(modeltest::StandardModel(), "cow.kvz");
  TManagedModel oRefused;
  EXPECT_FALSE(oRefused.Create("cow.kvz", TNULL));
  EXPECT_EQ(oRefused.GetRegistryEntry(), nullptr);
  EXPECT_TRUE(oCounter.Saw("Couldn't create new model since the registry is all used"));
  EXPECT_EQ(modeltest::g_oLoader.iCalls, 0);
}

TEST_F(ModelManager, ModelsOfASharedFileAreLoadedFromIt)
{
  fixtures::KVZWriter oWriter;
  fixtures::AddModel(oWriter, oWriter.AddSection(), modeltest::StandardModel(), "cow_");
  TKVZ oPack;
  ASSERT_TRUE(Load(oPack, oWriter, "pack.kvz"));
  WriteModel(modeltest::StandardModel(), "Data/Models/Pig.kvz");
  {
    // The inner scope ends both models before the pack is closed, since the cow's model reads its
    // data from the pack.
    TManagedModel oCow, oPig;
    ASSERT_TRUE(oCow.Create("Data/Models/Cow.kvz", &oPack));
    EXPECT_EQ(oCow.GetModel()->GetKVZ(), &oPack);
    EXPECT_EQ(oCow.GetModel()->GetSymbolPrefixLength(), 4);
    // Not in the pack: the model's own file.
    ASSERT_TRUE(oPig.Create("Data/Models/Pig.kvz", &oPack));
    EXPECT_NE(oPig.GetModel()->GetKVZ(), &oPack);
    EXPECT_FALSE(oPig.GetModel()->IsSharedKVZ());
  }
  EXPECT_NE(oPack.GetSymbolAddress("cow_Header"), nullptr);
  oPack.Close();
}

TEST_F(ModelManager, ManagedModelsCopyAndSetModels)
{
  WriteModel(modeltest::StandardModel(), "cow.kvz");
  TManagedModel oFirst;
  ASSERT_TRUE(oFirst.Create("cow.kvz", TNULL));
  {
    TManagedModel oCopy;
    oCopy = oFirst;
    EXPECT_EQ(oCopy.GetModel(), oFirst.GetModel());
    EXPECT_EQ(oFirst.GetRegistryEntry()->GetRefCount(), 2u);
  }
  EXPECT_EQ(oFirst.GetRegistryEntry()->GetRefCount(), 1u);

  // A model set directly has one owner, which deletes it.
  TModel* pOwn = m_oRenderer.CreateModelKVZ("cow.kvz", TTRUE, TNULL, 255);
  ASSERT_NE(pOwn, nullptr);
  EXPECT_EQ(TModelMesh::ms_iLive, 6);
  {
    TManagedModel oDirect;
    oDirect.SetModel(pOwn);
    testsupport::TAssertCounter oCounter;
    TManagedModel oNotShared;
    // A model set directly cannot gain a second holder by assignment: the attempt is reported once
    // and the target stays without a model.
    oNotShared = oDirect;
    EXPECT_EQ(oNotShared.GetModel(), nullptr);
    EXPECT_EQ(oCounter.Count(), 1);
  }
  EXPECT_EQ(TModelMesh::ms_iLive, 3);

  // Creating again gives the earlier reference back.
  TManagedModel oTwice;
  ASSERT_TRUE(oTwice.Create("cow.kvz", TNULL));
  ASSERT_TRUE(oTwice.Create("cow.kvz", TNULL));
  // oFirst and oTwice hold one reference each. Had the second Create kept the reference of the
  // first, the count would be 3.
  EXPECT_EQ(oFirst.GetRegistryEntry()->GetRefCount(), 2u);

  TSceneObject* pObject = oFirst.CreateSceneObject("ignored");
  ASSERT_NE(pObject, nullptr);
  EXPECT_EQ(pObject->GetModelRef(), &oFirst);
  ASSERT_NE(pObject->GetInstance(), nullptr);
  EXPECT_EQ(oFirst.GetModel()->GetInstanceCount(), 1);
  pObject->Delete();
  EXPECT_EQ(oFirst.GetModel()->GetInstanceCount(), 0);
}

TEST_F(ModelManager, AReferenceCountAtZeroIsNotLowered)
{
  TModelManager::ModelNode oNode;
  testsupport::TAssertCounter oCounter;
  oNode.DecRefCount();
  EXPECT_EQ(oNode.GetRefCount(), 0u);
  EXPECT_TRUE(oCounter.Saw("m_uiRefCount > 0"));
}
