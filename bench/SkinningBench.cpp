// Skinning on the processor (the low-end path of the skin and effects
// families).
//
// BM_SkinVertices: one mesh of 4,000 vertices in two sub-meshes of 28 bones
// each, every vertex blended from two bones, skinned into 32-byte vertices;
// the argument is the SSE flag (1: the two-bone blend four elements at a
// time, 0: scalar). "vertices_per_us" is the rate.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/AnimationWriter.h"
#include "Fixtures/KVZWriter.h"
#include "File/TFileManager.h"
#include "File/TKVZ.h"
#include "Render/ASkinSubMesh.h"
#include "Render/ASkinVertexBlend.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"

using namespace Vorlen;

namespace {

constexpr int kVertices = 4000;
// Must equal kSubMeshes * ASkinSubMesh::MAX_BONES (2 * 28), because the sub-mesh tables below name
// bones 0 to 55.
constexpr int kBones = 56;
constexpr int kSubMeshes = 2;

class TBenchScene
{
public:
  TBenchScene()
  {
    std::string oTemplate = (std::filesystem::temp_directory_path() / "vorlen-bench-XXXXXX").string();
    if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
    m_oPath = oTemplate;
    fixtures::Skeleton oSkeleton;
    // The bones are all roots at the origin, since their transforms are overwritten with random
    // values below and the hierarchy plays no part in the skinning.
    for (int i = 0; i < kBones; i++) oSkeleton.oBones.push_back({"bone" + std::to_string(i), -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}});
    fixtures::KVZWriter oWriter;
    auto& rSection = oWriter.AddSection();
    oWriter.AddSymbol("Skeleton", rSection, fixtures::AddSkeleton(rSection, oSkeleton).uiRecord);
    oWriter.WriteFile("skeleton.kvz");
    TFileManager::Create();
    if (m_oKVZ.Load("skeleton.kvz", 0) != TKVZ::LOAD_OK) abort();
    TSkeleton* pSkeleton = TSkeleton::FromKVZ(m_oKVZ, "Skeleton");
    // A missing skeleton gives a null instance, so the one check below covers both failures.
    m_pInstance = pSkeleton ? pSkeleton->CreateInstance(TFALSE) : TNULL;
    if (!m_pInstance) abort();

    std::mt19937 oRandom(11);
    std::uniform_real_distribution<float> oValue(-1.0f, 1.0f);
    for (int b = 0; b < kBones; b++)
    {
      TMatrix44& rBone = m_pInstance->GetBones()[b].m_Transform;
      // Fills the matrix as 16 consecutive floats starting at m_f11. The values are no real pose,
      // but nothing here updates the instance afterwards, so they stay as the skinning input.
      float* pf = &rBone.m_f11;
      for (int e = 0; e < 16; e++) pf[e] = oValue(oRandom);
    }
    m_aVertices.resize(kVertices);
    for (ASkinVertexBlend::SkinVertex& rVertex : m_aVertices)
    {
      for (float& f : rVertex.aPosition) f = oValue(oRandom);
      for (float& f : rVertex.aNormal) f = oValue(oRandom);
      // The first weight is 1 to 254 and the second is the rest of 255, so neither is zero and the
      // sum stays exact: a draw of 300 gives 300 % 254 + 1 = 47 and 208.
      const TUINT8 uiWeight = TUINT8(1 + oRandom() % 254);
      rVertex.auiWeights[0] = uiWeight;
      rVertex.auiWeights[1] = TUINT8(255 - uiWeight);
      rVertex.auiWeights[2] = rVertex.auiWeights[3] = 0;
      // Bone slots are stored times three, so the highest, 27, becomes 81 and fits a byte. They
      // are local to the sub-mesh, which lets a vertex fall in either one. The last two slots
      // carry zero weight.
      for (int k = 0; k < 4; k++) rVertex.auiBones[k] = TUINT8(3 * (oRandom() % ASkinSubMesh::MAX_BONES));
    }
    for (int s = 0; s < kSubMeshes; s++)
    {
      // The ends are cumulative, 2000 and then 4000, so the last one must equal kVertices.
      m_aSubMeshes[s].uiVertexRangeEnd = TUINT16((s + 1) * kVertices / kSubMeshes);
      m_aSubMeshes[s].uiNumBones = ASkinSubMesh::MAX_BONES;
      // Maps a local slot to a skeleton bone: slot 5 of sub-mesh 1 is bone 1 * 28 + 5 = 33.
      for (TUINT32 k = 0; k < ASkinSubMesh::MAX_BONES; k++) m_aSubMeshes[s].auiBones[k] = TUINT32(s) * ASkinSubMesh::MAX_BONES + k;
    }
    // Sized once in bytes, so no allocation falls inside the timed loop.
    m_aOutput.resize(size_t(kVertices) * sizeof(ASkinVertexBlend::OutputVertex));
  }

  ~TBenchScene()
  {
    // The instance goes before the file its skeleton came from is closed, and the folder last.
    TSkeletonInstance::Delete(m_pInstance);
    m_oKVZ.Close();
    TFileManager::Destroy();
    std::filesystem::remove_all(m_oPath);
  }

  // Reads the same vertices and bones on each call and overwrites the same output, so the SSE and
  // scalar runs do equal work.
  void Skin(TBOOL a_bSSE)
  {
    ASkinVertexBlend::SkinVertices(m_pInstance, m_aSubMeshes, kSubMeshes, kVertices, reinterpret_cast<const TUINT8*>(m_aVertices.data()),
                                   m_aOutput.data(), a_bSSE);
  }
  const std::vector<TUINT8>& Output() const { return m_aOutput; }

private:
  std::string m_oPath;
  TKVZ m_oKVZ;
  TSkeletonInstance* m_pInstance = TNULL;
  std::vector<ASkinVertexBlend::SkinVertex> m_aVertices;
  ASkinSubMesh m_aSubMeshes[kSubMeshes];
  std::vector<TUINT8> m_aOutput;
};

TBenchScene& Scene()
{
  static TBenchScene s_oScene;
  return s_oScene;
}

void BM_SkinVertices(benchmark::State& a_rState)
{
  TBenchScene& rScene = Scene();
  const TBOOL bSSE = a_rState.range(0) != 0;
  for (auto _ : a_rState)
  {
    rScene.Skin(bSSE);
    // Exposes the output buffer to the optimiser, and ClobberMemory then makes the writes to it
    // count as used. Without the pair the skinning could be dropped as dead work.
    benchmark::DoNotOptimize(rScene.Output().data());
    benchmark::ClobberMemory();
  }
  // The rate is per second, so the 1e-6 turns it into vertices per microsecond: a pass of 20
  // microseconds gives 0.004 / 0.00002 = 200.
  a_rState.counters["vertices_per_us"] =
      benchmark::Counter(double(kVertices) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kVertices);
}

}  // namespace

BENCHMARK(BM_SkinVertices)->ArgName("sse")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
