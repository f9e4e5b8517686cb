// Every collider against a test of every triangle, on random meshes and
// random queries, with and without placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "OpcodeTestSupport.h"

using namespace Opcode;
using namespace opcodetest;

namespace {

// Margins within 1e-4 of zero are not judged. The colliders report in single precision and the
// reference works in double, so a face with a margin of 0.00005 may be reported or not. RayMargin
// also returns exactly 0 for cases it cannot decide, which land in this band.
constexpr double kBand = 1e-4;

// Tallies of one test. Compare adds to them query after query, and the test asks at its end that
// iMismatches is still 0.
struct Counts
{
  int iQueries = 0;
  int iContacts = 0;
  int iMismatches = 0;
};

// Faces surely hit must be reported, faces surely missed must not.
template <typename Margin>
void Compare(const TestMesh& a_rMesh, const std::set<uint32_t>& a_rReported, Margin a_fnMargin, Counts& a_rCounts, const char* a_szWhat)
{
  a_rCounts.iQueries++;
  if (!a_rReported.empty()) a_rCounts.iContacts++;
  for (uint32_t f = 0; f < a_rMesh.NbTriangles(); f++)
  {
    Vec a, b, c;
    a_rMesh.Corners(f, a, b, c);
    const double fMargin = a_fnMargin(a, b, c);
    const bool bReported = a_rReported.count(f) != 0;
    if ((fMargin > kBand && !bReported) || (fMargin < -kBand && bReported))
    {
      // Five failures are printed at most, but the increment runs for every mismatch, so the check
      // at the end of the test still shows the full number.
      if (a_rCounts.iMismatches++ < 5) ADD_FAILURE() << a_szWhat << ": face " << f << " margin " << fMargin << " reported " << bReported;
    }
  }
}

// Copies the result, so it outlives the next Collide on the same cache. A set drops duplicates:
// callers compare its size with GetNbTouchedPrimitives to catch a face reported twice.
std::set<uint32_t> Touched(const VolumeCollider& a_rCollider)
{
  return std::set<uint32_t>(a_rCollider.GetTouchedPrimitives(), a_rCollider.GetTouchedPrimitives() + a_rCollider.GetNbTouchedPrimitives());
}

// A null placement means the model already stands in the world. The corners began as single
// precision values, so narrowing them again loses nothing; the transform's own rounding is left to
// kBand.
Vec ToWorld(const Matrix4x4* a_pWorld, const Vec& a_rP)
{
  if (!a_pWorld) return a_rP;
  const Point p = a_pWorld->TransformPoint(Point(float(a_rP.x), float(a_rP.y), float(a_rP.z)));
  return Vec(p);
}

// The test parameter alone decides the seed, the number of triangles and whether there is a
// placement. SetUp has to finish before the helpers are used, since both InWorld and NearMesh read
// m_pWorld.
class OpcodeColliders : public testing::TestWithParam<int>
{
protected:
  // A mesh in model space and, every other run, a placement of the model
  // with a scale; queries are made in the world.
  void SetUp() override
  {
    // Each parameter has a seed of its own, so a failing case can be run again by itself:
    // parameter 2 seeds with 15839.
    m_oRandom.seed(uint32_t(GetParam()) * 7919u + 1);
    const uint32_t auiSizes[] = {1, 2, 7, 150, 2500};
    // Bind ran inside RandomMesh. Moving the vectors hands over their buffers, so the addresses
    // given to the interface still hold here; a copied mesh would need a Bind of its own.
    m_oMesh = RandomMesh(m_oRandom, auiSizes[GetParam() % 5], 30.0f);
    BuildSettings oSettings;
    oSettings.m_pMesh = &m_oMesh.oInterface;
    ASSERT_TRUE(m_oModel.Build(oSettings));
    if (GetParam() % 2)
    {
      // The scale is the same on all axes, so a sphere in the world is still a sphere seen from
      // the model.
      m_oPlacement = RandomPlacement(m_oRandom, RandomFloat(m_oRandom, 0.5f, 2.0f), 10.0f);
      m_pWorld = &m_oPlacement;
    }
  }

  // The corners of a face in the world.
  template <typename Margin>
  auto InWorld(Margin a_fnMargin)
  {
    // Compare hands out corners in model space, and this moves them before the margin is taken.
    // The wrapped lambdas hold their query by reference, so the result must be used while that
    // query is alive.
    return [this, a_fnMargin](const Vec& a, const Vec& b, const Vec& c) { return a_fnMargin(ToWorld(m_pWorld, a), ToWorld(m_pWorld, b), ToWorld(m_pWorld, c)); };
  }

  // Triangle centres lie within 30 of the model's origin and these points within 40 of where the
  // placement puts it, so queries fall both among the triangles and outside them.
  Point NearMesh() { return RandomPoint(m_oRandom, 40.0f) + (m_pWorld ? m_pWorld->Row(3) : Point(0, 0, 0)); }

  std::mt19937 m_oRandom;
  TestMesh m_oMesh;
  Model m_oModel;
  Matrix4x4 m_oPlacement;
  const Matrix4x4* m_pWorld = nullptr;
};

}  // namespace

// Each ray is cast twice: first for all its hits, checked against every face, then for the
// closest, checked against the first result.
TEST_P(OpcodeColliders, RaysAgreeWithEveryTriangle)
{
  RayCollider oCollider;
  CollisionFaces oFaces;
  oCollider.SetDestination(&oFaces);
  Counts oCounts;
  for (int q = 0; q < 300; q++)
  {
    const Point o = NearMesh();
    const Point d = RandomUnit(m_oRandom);
    // Culling changes every second ray and the length limit comes every third, so six rays cover
    // all four pairings: ray 0 has both, ray 1 neither, ray 2 only culling, ray 3 only the limit.
    // The other length is the largest float, which is no limit.
    const bool bCull = q % 2 == 0;
    const float fMax = q % 3 == 0 ? RandomFloat(m_oRandom, 1.0f, 60.0f) : 3.4028235e38f;
    oCollider.SetCulling(bCull);
    oCollider.SetMaxDist(fMax);
    oCollider.SetClosestHit(false);
    ASSERT_TRUE(oCollider.Collide(Ray{o, d}, m_oModel, m_pWorld));
    std::set<uint32_t> oReported;
    for (uint32_t i = 0; i < oFaces.GetNbFaces(); i++) oReported.insert(oFaces.GetFaces()[i].m_uiFaceID);
    EXPECT_EQ(oReported.size(), oFaces.GetNbFaces()) << "a face reported twice";
    EXPECT_EQ(oCollider.GetContactStatus(), !oReported.empty());
    Compare(
        m_oMesh, oReported, InWorld([&](const Vec& a, const Vec& b, const Vec& c) { return RayMargin(Vec(o), Vec(d), fMax, bCull, a, b, c); }),
        oCounts, "ray");

    // The distances are the world's, and closest hit keeps the nearest.
    float fNearest = 3.4028235e38f;
    for (uint32_t i = 0; i < oFaces.GetNbFaces(); i++)
    {
      const CollisionFace& rFace = oFaces.GetFaces()[i];
      Vec a, b, c;
      m_oMesh.Corners(rFace.m_uiFaceID, a, b, c);
      double t = 0;
      RayMargin(Vec(o), Vec(d), fMax, bCull, ToWorld(m_pWorld, a), ToWorld(m_pWorld, b), ToWorld(m_pWorld, c), &t);
      // The tolerance grows with the distance, as rounding does: at t = 50 it is 0.051.
      EXPECT_NEAR(rFace.m_fDistance, t, 1e-3 * (1 + t));
      fNearest = std::min(fNearest, rFace.m_fDistance);
    }
    // Must come after the loop above, because this second cast refills oFaces.
    oCollider.SetClosestHit(true);
    ASSERT_TRUE(oCollider.Collide(Ray{o, d}, m_oModel, m_pWorld));
    if (oReported.empty())
      EXPECT_EQ(oFaces.GetNbFaces(), 0u);
    else
    {
      ASSERT_EQ(oFaces.GetNbFaces(), 1u);
      // Exact equality is meant: the same ray and face should give the same float in both modes.
      // The face number is not compared, since two faces may lie at the same distance.
      EXPECT_EQ(oFaces.GetFaces()[0].m_fDistance, fNearest);
    }
  }
  EXPECT_EQ(oCounts.iMismatches, 0);
}

TEST_P(OpcodeColliders, SpheresAgreeWithEveryTriangle)
{
  SphereCollider oCollider;
  // One cache serves all 300 spheres, so anything left over from the query before would show up as
  // a mismatch.
  SphereCache oCache;
  Counts oCounts;
  for (int q = 0; q < 300; q++)
  {
    const Sphere oSphere{NearMesh(), RandomFloat(m_oRandom, 0.05f, 8.0f)};
    ASSERT_TRUE(oCollider.Collide(oCache, oSphere, m_oModel, nullptr, m_pWorld));
    const std::set<uint32_t> oReported = Touched(oCollider);
    EXPECT_EQ(oReported.size(), oCollider.GetNbTouchedPrimitives());
    EXPECT_EQ(oCollider.GetContactStatus(), !oReported.empty());
    Compare(
        m_oMesh, oReported, InWorld([&](const Vec& a, const Vec& b, const Vec& c) { return SphereMargin(Vec(oSphere.m_Center), oSphere.m_fRadius, a, b, c); }),
        oCounts, "sphere");
  }
  EXPECT_EQ(oCounts.iMismatches, 0);
}

TEST_P(OpcodeColliders, BoxesAgreeWithEveryTriangle)
{
  OBBCollider oCollider;
  OBBCache oCache;
  Counts oCounts;
  for (int q = 0; q < 300; q++)
  {
    OBB oBox = RandomBox(m_oRandom, 40.0f);
    // RandomBox places its box around the world's origin, so it is moved along with the model as
    // NearMesh does for points.
    oBox.m_Center += m_pWorld ? m_pWorld->Row(3) : Point(0, 0, 0);
    ASSERT_TRUE(oCollider.Collide(oCache, oBox, m_oModel, nullptr, m_pWorld));
    const std::set<uint32_t> oReported = Touched(oCollider);
    EXPECT_EQ(oReported.size(), oCollider.GetNbTouchedPrimitives());
    Compare(m_oMesh, oReported, InWorld([&](const Vec& a, const Vec& b, const Vec& c) { return BoxMargin(oBox, a, b, c); }), oCounts, "box");
  }
  EXPECT_EQ(oCounts.iMismatches, 0);
}

TEST_P(OpcodeColliders, CapsulesAgreeWithEveryTriangle)
{
  LSSCollider oCollider;
  LSSCache oCache;
  Counts oCounts;
  for (int q = 0; q < 300; q++)
  {
    const Point p0 = NearMesh();
    // Now and then a capsule of no length.
    const Point p1 = q % 10 == 0 ? p0 : p0 + RandomUnit(m_oRandom) * RandomFloat(m_oRandom, 0.0f, 12.0f);
    // When both ends are the same the capsule is a sphere: CapsuleMargin then finds a determinant
    // of 0 and SegSegDist2 takes its branch for a first segment without length.
    const LSS oCapsule{p0, p1, RandomFloat(m_oRandom, 0.02f, 5.0f)};
    ASSERT_TRUE(oCollider.Collide(oCache, oCapsule, m_oModel, nullptr, m_pWorld));
    const std::set<uint32_t> oReported = Touched(oCollider);
    EXPECT_EQ(oReported.size(), oCollider.GetNbTouchedPrimitives());
    Compare(
        m_oMesh, oReported,
        InWorld([&](const Vec& a, const Vec& b, const Vec& c) { return CapsuleMargin(Vec(p0), Vec(p1), oCapsule.m_fRadius, a, b, c); }), oCounts,
        "capsule");
  }
  EXPECT_EQ(oCounts.iMismatches, 0);
}

TEST_P(OpcodeColliders, FirstContactCoherenceAndBoxOnlyModes)
{
  SphereCollider oCollider;
  SphereCache oCache;
  for (int q = 0; q < 100; q++)
  {
    const Sphere oSphere{NearMesh(), RandomFloat(m_oRandom, 1.0f, 10.0f)};
    // The collider keeps its modes between queries, and the round before ended with first contact
    // and coherence on. All three are set again so that oAll is the full answer.
    oCollider.SetFirstContact(false);
    oCollider.SetTemporalCoherence(false);
    oCollider.SetPrimitiveTests(true);
    oCollider.Collide(oCache, oSphere, m_oModel, nullptr, m_pWorld);
    const std::set<uint32_t> oAll = Touched(oCollider);

    // Box-only mode reports a superset.
    oCollider.SetPrimitiveTests(false);
    oCollider.Collide(oCache, oSphere, m_oModel, nullptr, m_pWorld);
    const std::set<uint32_t> oBoxes = Touched(oCollider);
    // std::includes needs both ranges sorted, which a std::set gives.
    EXPECT_TRUE(std::includes(oBoxes.begin(), oBoxes.end(), oAll.begin(), oAll.end()));
    EXPECT_EQ(oCollider.GetNbPrimitiveTests(), 0u);

    // First contact: one of them; asked again with coherence, found by
    // testing that one face only.
    oCollider.SetPrimitiveTests(true);
    oCollider.SetFirstContact(true);
    oCollider.SetTemporalCoherence(true);
    oCollider.Collide(oCache, oSphere, m_oModel, nullptr, m_pWorld);
    ASSERT_EQ(oCollider.GetNbTouchedPrimitives(), oAll.empty() ? 0u : 1u);
    // Without a contact there is no face to ask about again.
    if (oAll.empty()) continue;
    const uint32_t uiFirst = oCollider.GetTouchedPrimitives()[0];
    EXPECT_TRUE(oAll.count(uiFirst));
    // The same sphere and the same cache: one triangle test and no box tests show that the answer
    // came from the remembered face and not from a walk of the tree.
    oCollider.Collide(oCache, oSphere, m_oModel, nullptr, m_pWorld);
    ASSERT_EQ(oCollider.GetNbTouchedPrimitives(), 1u);
    EXPECT_EQ(oCollider.GetTouchedPrimitives()[0], uiFirst);
    EXPECT_EQ(oCollider.GetNbPrimitiveTests(), 1u);
    EXPECT_EQ(oCollider.GetNbVolumeTests(), 0u);
  }

  // The ray's first contact and its cache.
  RayCollider oRay;
  oRay.SetCulling(false);
  oRay.SetFirstContact(true);
  oRay.SetTemporalCoherence(true);
  CollisionFaces oFaces;
  oRay.SetDestination(&oFaces);
  for (int q = 0; q < 100; q++)
  {
    const Point o = NearMesh();
    const Point d = RandomUnit(m_oRandom);
    // Set anew for each ray, to a number no face of these meshes has, so the face of the ray
    // before is not tried first.
    uint32_t uiCache = 0xFFFFFFFFu;
    oRay.Collide(Ray{o, d}, m_oModel, m_pWorld, &uiCache);
    EXPECT_LE(oFaces.GetNbFaces(), 1u);
    if (oFaces.GetNbFaces() == 0) continue;
    EXPECT_EQ(uiCache, oFaces.GetFaces()[0].m_uiFaceID);
    oRay.Collide(Ray{o, d}, m_oModel, m_pWorld, &uiCache);
    EXPECT_EQ(oRay.GetNbPrimitiveTests(), 1u);
    EXPECT_EQ(oFaces.GetFaces()[0].m_uiFaceID, uiCache);
  }
}

// Range leaves out its end, so the parameters are 0 to 9. Sizes repeat every five and placements
// every two, which gives each size once with and once without: 3 is 150 triangles placed, 8 is 150
// triangles unplaced.
INSTANTIATE_TEST_SUITE_P(RandomMeshes, OpcodeColliders, testing::Range(0, 10));

TEST(OpcodeCollidersFixed, ContainersKeepTheirRoomAndGrowPastIt)
{
  // A fan of 600 triangles around the origin: a sphere there touches all.
  TestMesh oMesh;
  oMesh.oVertices.push_back(Point(0, 0, 0));
  // 601 rim points at steps of 0.01 radians reach an angle of 6, short of a full turn, so the fan
  // does not overlap itself.
  for (int i = 0; i <= 600; i++) oMesh.oVertices.push_back(Point(std::cos(i * 0.01f), std::sin(i * 0.01f), 0));
  for (int i = 0; i < 600; i++)
    for (int k : {0, i + 1, i + 2}) oMesh.oIndices.push_back(uint16_t(k));
  oMesh.Bind();
  BuildSettings oSettings;
  oSettings.m_pMesh = &oMesh.oInterface;
  Model oModel;
  ASSERT_TRUE(oModel.Build(oSettings));

  SphereCollider oCollider;
  SphereCache oCache;
  // Room for fewer than the 600 faces to come, so the container has to grow during the query.
  ASSERT_TRUE(oCache.TouchedPrimitives.SetSize(256));
  oCollider.Collide(oCache, Sphere{Point(0, 0, 0), 0.5f}, oModel);
  EXPECT_EQ(oCollider.GetNbTouchedPrimitives(), 600u);
  EXPECT_FALSE(oCache.TouchedPrimitives.HasOverflowed());
  EXPECT_GE(oCache.TouchedPrimitives.GetCapacity(), 600u);

  // A ray down the middle of the fan's first face, from both sides.
  RayCollider oRay;
  CollisionFaces oFaces;
  oRay.SetDestination(&oFaces);
  oRay.SetCulling(true);
  // The point (0.5, 0.002) lies at an angle of about 0.004, between the first face's edges at 0
  // and 0.01. It is on no shared edge, so exactly one face can be hit.
  oRay.Collide(Ray{Point(0.5f, 0.002f, 5), Point(0, 0, -1)}, oModel);
  // (b - a) x (c - a) points along +z: a ray going down meets the front.
  EXPECT_EQ(oFaces.GetNbFaces(), 1u);
  // From below, the same face shows its back and is culled.
  oRay.Collide(Ray{Point(0.5f, 0.002f, -5), Point(0, 0, 1)}, oModel);
  EXPECT_EQ(oFaces.GetNbFaces(), 0u);
  oRay.SetCulling(false);
  oRay.Collide(Ray{Point(0.5f, 0.002f, -5), Point(0, 0, 1)}, oModel);
  ASSERT_EQ(oFaces.GetNbFaces(), 1u);
  EXPECT_FLOAT_EQ(oFaces.GetFaces()[0].m_fDistance, 5.0f);
  // The plane is 5 away, so a limit of 4.9 ends just before it. The contact status must fall back
  // too, after the hit of the query before.
  oRay.SetMaxDist(4.9f);
  oRay.Collide(Ray{Point(0.5f, 0.002f, -5), Point(0, 0, 1)}, oModel);
  EXPECT_EQ(oFaces.GetNbFaces(), 0u);
  EXPECT_FALSE(oRay.GetContactStatus());
}
