// The collision kit on a 200,000-triangle terrain: the tree's build time,
// then 1,000,000 random rays and 1,000,000 random spheres against it
// (items_per_second is queries per second). On a 2,000-triangle terrain the
// same queries through the tree and by testing every triangle, with the
// ratio of their rates (tree_speedup).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "Opcode/Opcode.h"
#include "Opcode/OpcodePrimitives.h"

using namespace Opcode;

namespace {

// A rolling height field of a_iSide x a_iSide vertices (at most 255 x 255
// for 16-bit indices), each cell split both ways (four triangles), cut to
// a_uiNbTriangles.
struct Terrain
{
  // The grid has to hold at least a_uiNbTriangles triangles and keep its vertex numbers within 16
  // bits. For 225 a side that is 225 * 225 = 50,625 vertices and 224 * 224 * 4 = 200,704
  // triangles, cut to 200,000; for 24 a side it is 23 * 23 * 4 = 2,116, cut to 2,000.
  Terrain(int a_iSide, uint32_t a_uiNbTriangles)
  {
    for (int z = 0; z < a_iSide; z++)
      for (int x = 0; x < a_iSide; x++)
        oVertices.push_back(Point(float(x), 3.0f * std::sin(x * 0.13f) * std::cos(z * 0.07f) + 0.5f * std::sin(x * z * 0.01f), float(z)));
    for (int z = 0; z + 1 < a_iSide; z++)
    {
      for (int x = 0; x + 1 < a_iSide; x++)
      {
        // Vertices are stored row by row along x, so the neighbour in the next z row is a_iSide
        // further on: with a side of 24, the cell at x = 2, z = 1 has the corners 26, 27, 50 and
        // 51.
        const uint16_t a = uint16_t(z * a_iSide + x), b = uint16_t(a + 1), c = uint16_t(a + a_iSide), d = uint16_t(c + 1);
        // The first two triangles share the diagonal a-d, the last two the diagonal b-c. Both
        // pairs cover the whole cell, so one ray through a cell can hit more than one face.
        for (uint16_t i : {a, b, d, a, d, c, a, b, c, b, d, c}) oIndices.push_back(i);
      }
    }
    // The surplus comes off the end, so the cells missing their triangles are the last ones of the
    // highest z row. On too small a grid, resize would instead append zero indices, which make
    // triangles without area.
    oIndices.resize(size_t(a_uiNbTriangles) * 3);
    oInterface.SetNbTriangles(a_uiNbTriangles);
    oInterface.SetNbVertices(uint32_t(oVertices.size()));
    // The interface gets the addresses of the vectors' storage, so this comes after the last
    // change to their size. Growing either vector later, or copying the terrain, would leave it
    // with addresses that belong to something else.
    oInterface.SetPointers(oIndices.data(), oVertices.data());
    fSize = float(a_iSide - 1);
  }

  bool Build(Model& a_rModel) const
  {
    BuildSettings oSettings;
    oSettings.m_pMesh = &oInterface;
    return a_rModel.Build(oSettings);
  }

  std::vector<Point> oVertices;
  std::vector<uint16_t> oIndices;
  MeshInterface oInterface;
  float fSize;
};

struct Queries
{
  // The fixed seed gives the same rays and spheres on each run of one build, so rates can be
  // compared between runs. The distributions share one generator, so adding or reordering a draw
  // changes the queries after it.
  Queries(const Terrain& a_rTerrain, size_t a_uiCount)
  {
    std::mt19937 oRandom(42);
    std::uniform_real_distribution<float> oAcross(0.0f, a_rTerrain.fSize), oUnit(-1.0f, 1.0f), oRadius(0.2f, 3.0f);
    for (size_t i = 0; i < a_uiCount; i++)
    {
      // Rays from above at a slant; spheres resting about the surface.
      Point d(oUnit(oRandom) * 0.5f, -1.0f, oUnit(oRandom) * 0.5f);
      // The y component is -1 before scaling, so the length is at least 1 and the division cannot
      // fail.
      d = d * (1.0f / d.Magnitude());
      // The start height of 10 clears the surface, which stays within 3.5 of zero. The steepest
      // slant has length sqrt(1.5), about 1.22, so even the lowest ground is reached within 13.5 *
      // 1.22 = 16.5 units, well inside the 50 allowed by the benchmarks. A ray near the border can
      // still leave the terrain and miss.
      oRays.push_back(Ray{Point(oAcross(oRandom), 10.0f, oAcross(oRandom)), d});
      oSpheres.push_back(Sphere{Point(oAcross(oRandom), oUnit(oRandom) * 3.0f, oAcross(oRandom)), oRadius(oRandom)});
    }
  }

  std::vector<Ray> oRays;
  std::vector<Sphere> oSpheres;
};

const Terrain& BigTerrain()
{
  static const Terrain s_oTerrain(225, 200000);
  return s_oTerrain;
}

const Terrain& SmallTerrain()
{
  static const Terrain s_oTerrain(24, 2000);
  return s_oTerrain;
}

constexpr size_t kQueries = 1000000;

void BM_TreeBuild200k(benchmark::State& a_rState)
{
  const Terrain& rTerrain = BigTerrain();
  for (auto _ : a_rState)
  {
    // A new model for each iteration makes each one build from nothing; its destruction is timed
    // as well.
    Model oModel;
    if (!rTerrain.Build(oModel)) a_rState.SkipWithError("the tree was not built");
    benchmark::DoNotOptimize(oModel.GetTreeDepth());
  }
  a_rState.counters["triangles"] = double(rTerrain.oInterface.GetNbTriangles());
}
BENCHMARK(BM_TreeBuild200k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Rays200k(benchmark::State& a_rState)
{
  // The queries are made before the timed loop and kept in a static, so repeated calls of this
  // function reuse them.
  static const Queries s_oQueries(BigTerrain(), kQueries);
  Model oModel;
  BigTerrain().Build(oModel);
  RayCollider oCollider;
  CollisionFaces oFaces;
  oCollider.SetDestination(&oFaces);
  oCollider.SetCulling(false);
  oCollider.SetMaxDist(50.0f);
  size_t uiHits = 0;
  for (auto _ : a_rState)
  {
    for (const Ray& rRay : s_oQueries.oRays)
    {
      oCollider.Collide(rRay, oModel);
      uiHits += oCollider.GetContactStatus();
    }
  }
  // One iteration is the whole pass over a million rays, hence the multiplication.
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * int64_t(kQueries));
  a_rState.counters["hit_fraction"] = double(uiHits) / double(a_rState.iterations() * kQueries);
}
BENCHMARK(BM_Rays200k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Spheres200k(benchmark::State& a_rState)
{
  static const Queries s_oQueries(BigTerrain(), kQueries);
  Model oModel;
  BigTerrain().Build(oModel);
  SphereCollider oCollider;
  SphereCache oCache;
  oCache.TouchedPrimitives.SetSize(256);
  size_t uiTouched = 0;
  for (auto _ : a_rState)
  {
    for (const Sphere& rSphere : s_oQueries.oSpheres)
    {
      oCollider.Collide(oCache, rSphere, oModel);
      // The count belongs to the query just made, so it is read before the next Collide.
      uiTouched += oCollider.GetNbTouchedPrimitives();
    }
  }
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * int64_t(kQueries));
  a_rState.counters["faces_per_query"] = double(uiTouched) / double(a_rState.iterations() * kQueries);
}
BENCHMARK(BM_Spheres200k)->Unit(benchmark::kMillisecond)->Iterations(1);

// Queries per second through the tree and by a scan of every triangle.
void BM_TreeVersusScan2k(benchmark::State& a_rState)
{
  const Terrain& rTerrain = SmallTerrain();
  static const Queries s_oQueries(SmallTerrain(), 20000);
  Model oModel;
  rTerrain.Build(oModel);
  RayCollider oRay;
  CollisionFaces oFaces;
  oRay.SetDestination(&oFaces);
  oRay.SetCulling(false);
  oRay.SetMaxDist(50.0f);
  SphereCollider oSphere;
  SphereCache oCache;
  typedef std::chrono::steady_clock Clock;
  double fTreeSeconds = 0.0, fScanSeconds = 0.0;
  size_t uiTree = 0, uiScan = 0;
  for (auto _ : a_rState)
  {
    const Clock::time_point oStart = Clock::now();
    for (size_t i = 0; i < s_oQueries.oRays.size(); i++)
    {
      oRay.Collide(s_oQueries.oRays[i], oModel);
      oSphere.Collide(oCache, s_oQueries.oSpheres[i], oModel);
      // The sum needs the face list to hold the current ray's faces alone; faces left from earlier
      // rays would be counted again and break the comparison with the scan.
      uiTree += oFaces.GetNbFaces() + oSphere.GetNbTouchedPrimitives();
    }
    const Clock::time_point oMiddle = Clock::now();
    for (size_t i = 0; i < s_oQueries.oRays.size(); i++)
    {
      const Ray& rRay = s_oQueries.oRays[i];
      const Sphere& rSphere = s_oQueries.oSpheres[i];
      for (uint32_t f = 0; f < rTerrain.oInterface.GetNbTriangles(); f++)
      {
        const Point *pA, *pB, *pC;
        rTerrain.oInterface.GetTriangle(f, pA, pB, pC);
        float t, u, v;
        // The distance limit repeats SetMaxDist above, and the two must change together. The &&
        // reads t after a hit only, and the whole expression adds 0 or 1.
        uiScan += RayTriangle(rRay.m_Origin, rRay.m_Direction, *pA, *pB, *pC, false, t, u, v) && t <= 50.0f;
        uiScan += SphereTriangle(rSphere.m_Center, rSphere.m_fRadius, *pA, *pB, *pC);
      }
    }
    const Clock::time_point oEnd = Clock::now();
    fTreeSeconds += std::chrono::duration<double>(oMiddle - oStart).count();
    fScanSeconds += std::chrono::duration<double>(oEnd - oMiddle).count();
  }
  // The speed-up means something only if both halves did the same work, so their face totals must
  // agree.
  if (uiTree != uiScan) a_rState.SkipWithError("the tree and the scan found different faces");
  // Each index stands for one ray and one sphere: 2 * 20,000 = 40,000 queries per iteration. Both
  // halves answer the same number, so the ratio of their times below is also the ratio of their
  // rates.
  const double fQueries = double(a_rState.iterations()) * double(2 * s_oQueries.oRays.size());
  a_rState.counters["tree_queries_per_second"] = fQueries / fTreeSeconds;
  a_rState.counters["scan_queries_per_second"] = fQueries / fScanSeconds;
  a_rState.counters["tree_speedup"] = fScanSeconds / fTreeSeconds;
}
BENCHMARK(BM_TreeVersusScan2k)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
