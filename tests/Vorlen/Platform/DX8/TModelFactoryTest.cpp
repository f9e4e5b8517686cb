// The Direct3D back end's model factories.
#include <gtest/gtest.h>

#include "../DX8TestSupport.h"
#include "File/TKVZ.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Platform/DX8/TModelHAL.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// A file-wide counter, since the loader callback is a plain function without a place for user
// data. SetUp puts it back to zero for each test.
int s_iLoads = 0;

// Stands in for the game's loader: it counts the call, gives the model its one level of detail and
// reports success.
TBOOL CountLoad(TModel* a_pModel)
{
  s_iLoads++;
  a_pModel->SetNumLODs(1);
  return TTRUE;
}

// A model without skeleton: one collision mesh of one face.
void WriteModelFile(const char* a_szPath)
{
  // The collision mesh is the triangle (0,0,0), (1,0,0), (0,1,0) with the indices 0, 1, 2, and it
  // is what the tests later count as one collision mesh.
  fixtures::Model oModel;
  oModel.oLODs = {{0, 0, 2, {0, 0, 0, 1}}};
  oModel.oCollision = {{-1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{"grass", 1, 1, {}}}}};
  fixtures::KVZWriter oWriter;
  fixtures::AddModel(oWriter, oWriter.AddSection(), oModel);
  fixtures::WriteBytes(a_szPath, oWriter.Write(false));
}

class ModelFactories : public dx8test::TRendererTest
{
protected:
  void SetUp() override
  {
    dx8test::TRendererTest::SetUp();
    s_iLoads = 0;
    // The callback is set on the class and not on a model, so it would outlive the test; TearDown
    // takes it out again before the renderer's own teardown.
    TModel::SetLoaderKVZCallback(CountLoad);
  }
  void TearDown() override
  {
    TModel::SetLoaderKVZCallback(TNULL);
    dx8test::TRendererTest::TearDown();
  }
};

}  // namespace

TEST_F(ModelFactories, AResourceFileSymbolMakesALoadedModel)
{
  WriteModelFile("barrel.kvz");
  // With TTRUE the file is loaded during creation, so the model comes back both created and
  // loaded, after exactly one call of the loader.
  TModel* pModel = m_pRenderer->CreateModelKVZ("barrel.kvz", TTRUE, TNULL, 255);
  ASSERT_NE(pModel, nullptr);
  EXPECT_NE(dynamic_cast<TModelHAL*>(pModel), nullptr);
  EXPECT_TRUE(pModel->IsCreated());
  EXPECT_TRUE(pModel->IsLoaded());
  EXPECT_EQ(s_iLoads, 1);
  EXPECT_EQ(pModel->GetNumCollisionMeshes(), 1);
  EXPECT_TRUE(pModel->GetUnknownFlag(TNULL, TNULL));
  pModel->Delete();
}

TEST_F(ModelFactories, AnUnloadableFileGivesNullAndLeavesNothingBehind)
{
  // A file that can't be opened fails before the loader callback is reached, which is why the
  // count stays at zero; the caller gets null instead of a half-made model.
  EXPECT_EQ(m_pRenderer->CreateModelKVZ("Data/nothing.kvz", TTRUE, TNULL, 255), nullptr);
  EXPECT_EQ(s_iLoads, 0);

  // A file that is no resource file.
  fixtures::WriteBytes("garbage.kvz", std::vector<uint8_t>(64, 0xAB));
  EXPECT_EQ(m_pRenderer->CreateModelKVZ("garbage.kvz", TTRUE, TNULL, 255), nullptr);
  EXPECT_EQ(s_iLoads, 0);
}

TEST_F(ModelFactories, AModelMadeWithoutLoadingTakesAStreamedFile)
{
  WriteModelFile("barrel.kvz");
  // With TFALSE the model is created but stays unloaded until LoadKVZ below gives it an opened
  // file.
  TModel* pModel = m_pRenderer->CreateModelZMVFile("barrel.kvz", TFALSE);
  ASSERT_NE(pModel, nullptr);
  EXPECT_TRUE(pModel->IsCreated());
  EXPECT_FALSE(pModel->IsLoaded());

  // Allocated with new because the model keeps this very object: GetKVZ returns the same pointer,
  // not marked as shared.
  TKVZ* pKVZ = new TKVZ();
  ASSERT_EQ(pKVZ->Load(TString8("barrel.kvz"), 0), TKVZ::LOAD_OK);
  EXPECT_TRUE(pModel->LoadKVZ(pKVZ));
  EXPECT_TRUE(pModel->IsLoaded());
  EXPECT_EQ(pModel->GetKVZ(), pKVZ);
  EXPECT_FALSE(pModel->IsSharedKVZ());
  // The model owns the file from now on.
  pModel->Delete();
}

TEST_F(ModelFactories, WithdrawnEntryPoints)
{
  testsupport::TAssertCounter oCounter;
  // Asking these two to load gives null and one assertion each, two in all; with TFALSE, as below,
  // the result is an empty but created model.
  EXPECT_EQ(m_pRenderer->CreateModelZMVFile("barrel.kvz", TTRUE), nullptr);
  EXPECT_EQ(m_pRenderer->CreateModelZMV(TNULL, TTRUE), nullptr);
  EXPECT_TRUE(oCounter.Saw("Deprecated!"));
  EXPECT_EQ(oCounter.Count(), 2);

  TModel* pEmpty = m_pRenderer->CreateModelZMV(TNULL, TFALSE);
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_TRUE(pEmpty->IsCreated());
  pEmpty->Delete();

  // On a loaded model they only say so.
  WriteModelFile("barrel.kvz");
  TModelHAL* pModel = static_cast<TModelHAL*>(m_pRenderer->CreateModelKVZ("barrel.kvz", TTRUE, TNULL, 255));
  ASSERT_NE(pModel, nullptr);
  // Starts the count afresh, so the zero below speaks only for the two load calls that follow.
  oCounter.Clear();
  // The cast gives the null pointer a definite type for the call.
  EXPECT_TRUE(pModel->LoadZMVHAL(static_cast<TZMV*>(TNULL)));
  EXPECT_TRUE(pModel->LoadFromFile("other.kvz"));
  EXPECT_EQ(oCounter.Count(), 0);
  pModel->Delete();

  EXPECT_EQ(m_pRenderer->CreateUnknown("Render", 1, 2, 3), nullptr);
}
