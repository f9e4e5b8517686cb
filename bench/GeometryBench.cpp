// Ray-triangle and swept-sphere-triangle tests per second (items_per_second),
// over the same set of random triangles and rays aimed near them.
// The ray test comes in two forms: the plane distance followed by
// TMath::IsPointInTriangle, and TMath::SweptSphereTriangle with radius 0.
// The hits counter is the fraction of tests that found a contact.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Math/TMath.h"
#include "Math/TPlane.h"
#include "Math/TVector4.h"

using namespace Vorlen;

namespace {

constexpr int kCount = 1024;
constexpr float kReach = 20.0f;

struct Triangle
{
  TVector4 avVertices[3];
  const TVector4* apVertices[3];
  TPlane oPlane;
};

struct Ray
{
  TVector4 vStart, vDir;
};

struct Inputs
{
  std::vector<Triangle> oTriangles;
  std::vector<Ray> oRays;
};

Inputs& Data()
{
  static Inputs s_oInputs = [] {
    Inputs oInputs;
    std::mt19937 oRandom(5);
    std::uniform_real_distribution<float> oCoord(-1.0f, 1.0f);
    oInputs.oTriangles.resize(kCount);
    for (Triangle& rTri : oInputs.oTriangles)
    {
      // Triangles about 2 units across, near the origin.
      for (int k = 0; k < 3; k++)
      {
        rTri.avVertices[k] = TVector4(oCoord(oRandom) * 2, oCoord(oRandom) * 2, oCoord(oRandom) * 0.5f, 1.0f);
        rTri.apVertices[k] = &rTri.avVertices[k];
      }
      TMath::PlaneFromTriangle(rTri.oPlane, rTri.avVertices[0].AsVector3(), rTri.avVertices[1].AsVector3(), rTri.avVertices[2].AsVector3());
    }
    for (int i = 0; i < kCount; i++)
    {
      // From a few units out, towards a point near the origin.
      TVector4 vStart(oCoord(oRandom) * 3, oCoord(oRandom) * 3, 6.0f + oCoord(oRandom), 1.0f);
      TVector4 vTarget(oCoord(oRandom), oCoord(oRandom), 0.0f, 1.0f);
      TVector4 vDir = vTarget - vStart;
      vDir.Normalise();
      oInputs.oRays.push_back({vStart, vDir});
    }
    return oInputs;
  }();
  return s_oInputs;
}

// The ray against the triangle's plane, then the barycentric test.
bool RayTriangle(const Ray& a_rRay, const Triangle& a_rTri, float& a_rfT)
{
  const TVector3& rN = a_rTri.oPlane.GetNormal();
  float fDenom = TVector3::DotProduct(rN, a_rRay.vDir.AsVector3());
  if (fDenom == 0.0f) return false;
  float t = (a_rTri.oPlane.GetD() - TVector3::DotProduct(rN, a_rRay.vStart.AsVector3())) / fDenom;
  if (t < 0.0f || t > a_rfT) return false;
  if (!TMath::IsPointInTriangle(a_rTri.avVertices[0], a_rTri.avVertices[1], a_rTri.avVertices[2], a_rRay.vStart + a_rRay.vDir * t)) return false;
  a_rfT = t;
  return true;
}

void BM_RayTrianglePlaneAndBarycentric(benchmark::State& a_rState)
{
  Inputs& rData = Data();
  int64_t iHits = 0;
  for (auto _ : a_rState)
  {
    for (int i = 0; i < kCount; i++)
    {
      float t = kReach;
      iHits += RayTriangle(rData.oRays[i], rData.oTriangles[i], t);
      benchmark::DoNotOptimize(t);
    }
  }
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kCount);
  a_rState.counters["hits"] = double(iHits) / double(a_rState.iterations() * kCount);
}

void SweepAll(benchmark::State& a_rState, float a_fRadius)
{
  Inputs& rData = Data();
  int64_t iHits = 0;
  for (auto _ : a_rState)
  {
    for (int i = 0; i < kCount; i++)
    {
      const Triangle& rTri = rData.oTriangles[i];
      float t = kReach;
      TVector4 vNormal;
      iHits += TMath::SweptSphereTriangle(rData.oRays[i].vStart, a_fRadius, rData.oRays[i].vDir, rTri.apVertices, t, rTri.oPlane, vNormal) != 0;
      benchmark::DoNotOptimize(t);
      benchmark::DoNotOptimize(vNormal);
    }
  }
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kCount);
  a_rState.counters["hits"] = double(iHits) / double(a_rState.iterations() * kCount);
}

void BM_RayTrianglePointSweep(benchmark::State& a_rState) { SweepAll(a_rState, 0.0f); }
void BM_SweptSphereTriangle(benchmark::State& a_rState) { SweepAll(a_rState, 0.5f); }

}  // namespace

BENCHMARK(BM_RayTrianglePlaneAndBarycentric);
BENCHMARK(BM_RayTrianglePointSweep);
BENCHMARK(BM_SweptSphereTriangle);
BENCHMARK_MAIN();
