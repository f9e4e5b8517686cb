// The static world's frame on the farm through the recording render
// context: 5,000 scenery instances, 1,302 trees and 1,727 regrowth objects
// (every pool full) spread over a field ahead of the camera, each manager's
// Render timed apart (microseconds per frame). The engine and the render
// interface are made as the static world's tests make theirs, so the
// program runs as one test that runs the benchmarks.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures/AnimationWriter.h"
#include "Game/Helpers/WorldTestSupport.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreeManager.h"
#include "Terrain/ATerrainLocatorList.h"

using namespace Vorlen;
using namespace worldtest;

namespace {

constexpr int kInstances = AInstanceManager::MAX_INSTANCES;
constexpr int kTrees = ATreeManager::MAX_INSTANCES;
constexpr int kRegrowth = 1727;

// Locators on a grid of 100 x 100 units in front of the camera.
std::vector<fixtures::TerrainLocator> Field(const std::string& a_rName, int a_iFirst, int a_iCount, int a_iTotal)
{
  std::vector<fixtures::TerrainLocator> oLocators;
  int iSide = 1;
  while (iSide * iSide < a_iTotal) iSide++;
  for (int i = a_iFirst; i < a_iFirst + a_iCount; i++)
  {
    const float fStep = 100.0f / float(iSide);
    oLocators.push_back(WorldLocator(a_rName, -50.0f + fStep * float(i % iSide), 0.0f, 2.0f + fStep * float(i / iSide)));
  }
  return oLocators;
}

class StaticWorldFrame : public WorldTest
{
protected:
  void SetUp() override
  {
    WorldTest::SetUp();
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    fixtures::KeyLibrary oLibrary{"instancessh", {{0.0f, 0.0f, 0.0f}}, {TQuaternion::IDENTITY}, {1.0f}};
    oWriter.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, oLibrary).uiHeader);
    assettest::WriteFile("data/models/instancessh.kfb", oWriter);
  }
};

TEST_F(StaticWorldFrame, Benchmarks)
{
  // Regrowth: a carrot of 3 stage models, every object ripe.
  fixtures::RegrowthFile oFile;
  fixtures::RegrowthType& rCarrot = oFile.oTypes.emplace_back();
  rCarrot.oName = "carrot";
  rCarrot.oBonePrefix = "carrot";
  rCarrot.iNumStages = 4;
  rCarrot.fGrowRate = 1.0f;
  rCarrot.uiFirstModel = 0;
  oFile.oModels = {"data/models/carrot1.kvz", "data/models/carrot2.kvz", "data/models/carrot3.kvz"};
  MakeRegrowth(oFile);
  for (const std::string& rModel : oFile.oModels) assettest::WriteModel(rModel, assettest::SkinModel(1));
  m_pRegrowth->LoadModels();

  // Instances: one loaded model. Names are matched by the first prefix in
  // table order, so "bale01car" is a "bale01", and with the regrowth in use
  // every name beginning with a regrowth name ("bale01", "barrel", ...) is
  // left to it; "junkpile" is neither.
  AInstanceManager* pInstances = new AInstanceManager;
  TINT32 iJunk = AInstanceManager::FindModelIndex("junkpile");
  assettest::WriteModel(AInstanceManager::ms_aModelDefinitions[iJunk].m_szFile, assettest::SkinModel(1));
  pInstances->LoadModels(0, 1, &iJunk, TFALSE, TFALSE, 16);

  // Trees: the standard tree with two foliage bones.
  fixtures::Model oTrunk = assettest::SkinModel(1);
  fixtures::Skeleton oSkeleton;
  oSkeleton.oBones = {{"Root", -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}},
                      {"FOB01", 0, TQuaternion::IDENTITY, {0.0f, 0.0f, 3.0f}},
                      {"fob02", 0, TQuaternion::IDENTITY, {1.0f, 0.0f, 3.0f}}};
  oTrunk.oSkeleton = std::make_pair(fixtures::KeyWindow{}, oSkeleton);
  assettest::WriteModel("data/models/tree_standard_trunk.kvz", oTrunk);
  assettest::WriteModel("data/models/tree_standard_fob.kvz", assettest::SkinModel(1));
  ATreeManager* pTrees = new ATreeManager;
  pTrees->Initialise();

  m_pContext->SetModelViewMatrix(TMatrix44::IDENTITY);
  // Trees come at most 1,300 a list.
  std::vector<ATerrainLocatorList*> apLists = {MakeList(Field("carrot", 0, kRegrowth, kRegrowth)), MakeList(Field("junkpile", 0, kInstances, kInstances)),
                                               MakeList(Field("tree_standard", 0, kTrees / 2, kTrees)),
                                               MakeList(Field("tree_standard", kTrees / 2, kTrees - kTrees / 2, kTrees))};
  ASSERT_EQ(m_pRegrowth->GetTypeLists(0)->m_oGrowing.Size(), kRegrowth);
  ASSERT_EQ(pInstances->GetStaticInstances().Size(), kInstances);
  ASSERT_EQ(pTrees->GetTrees().Size(), kTrees);

  // "drawn": the model views a frame records.
  auto Frame = [this](benchmark::State& a_rState, auto a_fnRender) {
    for (auto _ : a_rState)
    {
      a_fnRender();
      a_rState.PauseTiming();
      a_rState.counters["drawn"] = double(m_pContext->m_aModelViews.size());
      m_pContext->m_aModelViews.clear();
      m_pContext->m_aAlphas.clear();
      a_rState.ResumeTiming();
    }
  };
  benchmark::RegisterBenchmark("BM_RegrowthRender", [&](benchmark::State& s) { Frame(s, [&] { m_pRegrowth->Render(); }); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_InstancesRender", [&](benchmark::State& s) { Frame(s, [&] { pInstances->Render(); }); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_TreesRender", [&](benchmark::State& s) { Frame(s, [&] { pTrees->Render(); }); })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_StaticWorldFrame", [&](benchmark::State& s) {
    Frame(s, [&] {
      pTrees->Render();
      pInstances->Render();
      m_pRegrowth->Render();
    });
  })->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::ClearRegisteredBenchmarks();

  for (ATerrainLocatorList* pList : apLists) delete pList;
  delete pTrees;
  delete pInstances;
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
