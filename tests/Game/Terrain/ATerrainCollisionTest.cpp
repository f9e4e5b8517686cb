// Collision and ground queries against the loaded sections: heights, rays,
// spheres, boxes, pushing out and sliding, sections by point, and placing
// things on the ground with their tilt.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Terrain/TerrainTestSupport.h"
#include "Math/TOBBox.h"
#include "Physics/ACollisionModelRayHitList.h"

using namespace terraintest;

namespace {

// A small terrain is written, loaded and then probed at points whose answers follow from simple
// arithmetic. World y grows downwards: the flat ground lies at y = 2, things above it have smaller
// y, and an upward normal has y = -1. Most tests start with LoadSmall, one runs without terrain,
// and the last writes its own sloped collision. Each ends by checking that no engine assert was
// raised, so a right answer reached through an assert still fails.
const TVector4 kDown(0.0f, 1.0f, 0.0f, 1.0f);

class TerrainCollision : public TerrainTest
{
protected:
  // The small terrain with every section's collision in (loaded whole).
  void LoadSmall()
  {
    // The files have to be written before LoadFromFile opens them by path.
    WriteSmall();
    Create(0);
    m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TFALSE, TFALSE);
    ASSERT_TRUE(m_pTerrain->IsLoaded());
  }
};

// World (x, y, z) in the model space of terrain models, which stand a
// quarter turn about x: (x, z, -y).
Vorlen::TVector3 ToModel(const TVector4& a_rWorld)
{
  // World up (0, -1, 0) becomes (0, 0, 1), so models have z up. The mapping is a pure rotation and
  // keeps the winding of triangles; w is dropped.
  return Vorlen::TVector3(a_rWorld.x, a_rWorld.z, -a_rWorld.y);
}

}  // namespace

TEST_F(TerrainCollision, GroundHeights)
{
  LoadSmall();
  EXPECT_NEAR(m_pTerrain->GetGroundHeightTop(50.0f, 50.0f, 0), fixtures::kSmallTerrainGround, 1e-4f);
  EXPECT_NEAR(m_pTerrain->GetGroundHeightBottom(350.0f, 50.0f, 0), fixtures::kSmallTerrainGround, 1e-4f);
  // From y = -10 the ground is 12 below, within the probe's reach. From y = -50 it is 52 below,
  // and the answer is 0, which stands for a miss and not for a surface at 0.
  EXPECT_NEAR(m_pTerrain->GetGroundHeight(150.0f, -10.0f, 50.0f, 0), fixtures::kSmallTerrainGround, 1e-4f);
  EXPECT_FLOAT_EQ(m_pTerrain->GetGroundHeight(150.0f, -50.0f, 50.0f, 0), 0.0f) << "the ground lies beyond the probe's 40";
  // No collision between y = -40 and 40 there.
  EXPECT_EQ(m_pTerrain->GetGroundHeightTop(-50.0f, 50.0f, 0), 0.0f);
  EXPECT_EQ(m_pTerrain->GetGroundHeightBottom(-50.0f, 50.0f, 0), 0.0f);
  // The height of -7 is overwritten with the ground's.
  TVector4 vPosition(250.0f, -7.0f, 20.0f, 1.0f);
  m_pTerrain->SetToGroundHeightTop(vPosition, 0);
  EXPECT_NEAR(vPosition.y, fixtures::kSmallTerrainGround, 1e-4f);
  // From y = -3 down to y = 2 is 5. A miss, as in the next check, returns the maximum distance
  // passed in.
  EXPECT_NEAR(m_pTerrain->GetRayHitDistance(TVector4(50.0f, -3.0f, 50.0f, 1.0f), kDown, 100.0f, 0, TFALSE), 5.0f, 1e-4f);
  EXPECT_EQ(m_pTerrain->GetRayHitDistance(TVector4(-50.0f, -3.0f, 50.0f, 1.0f), kDown, 100.0f, 0, TFALSE), 100.0f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainCollision, QueriesWithoutTerrainFindNothing)
{
  Create(0);
  TFLOAT fDistance = 10.0f;
  EXPECT_FALSE(m_pTerrain->CollideRay(TVector4(0, -5, 0, 1), kDown, fDistance, 0, TFALSE));
  EXPECT_EQ(m_pTerrain->GetGroundHeightTop(50.0f, 50.0f, 0), 0.0f);
  TVector4 vOut, vNormal;
  TVector3 vAngles;
  TINT32 iAlpha = -1;
  EXPECT_FALSE(m_pTerrain->FindGroundPlacement(TVector4(50, 0, 50, 1), 0.0f, vOut, iAlpha, vAngles, vNormal, 1.0f, 10.0f));
  EXPECT_EQ(m_pTerrain->FindSectionAtPoint(TVector4(50, 0, 50, 1), TFALSE), nullptr);
  // IsLoaded is true here with no terrain loaded, so on its own it does not tell that there is
  // ground to hit.
  EXPECT_TRUE(m_pTerrain->IsLoaded());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainCollision, RaysSpheresAndBoxes)
{
  LoadSmall();
  ACollisionModelRayHitList oHits;
  // The distance goes both ways: 20 is the reach going in, and 5 is the distance to the hit coming
  // out.
  TFLOAT fDistance = 20.0f;
  EXPECT_TRUE(m_pTerrain->CollideRay(TVector4(150.0f, -3.0f, 50.0f, 1.0f), kDown, fDistance, &oHits, 0, TFALSE));
  EXPECT_EQ(oHits.m_iNumHits, 1);
  EXPECT_NEAR(fDistance, 5.0f, 1e-4f);

  TFLOAT fSphereDistance = 0.0f;
  TVector4 vNormal(0, 0, 0, 1);
  // The w of the position is the radius. A sphere of radius 1 at y = 1.5 reaches down to 2.5; its
  // centre is 0.5 above the ground and it overlaps by 0.5 too.
  ASSERT_TRUE(m_pTerrain->CollideSphere(TVector4(50.0f, 1.5f, 50.0f, 1.0f), fSphereDistance, vNormal, -1, 0));
  EXPECT_NEAR(fSphereDistance, 0.5f, 1e-4f);
  EXPECT_NEAR(vNormal.y, -1.0f, 1e-4f) << "up";
  EXPECT_FALSE(m_pTerrain->CollideSphere(TVector4(50.0f, -5.0f, 50.0f, 1.0f), fSphereDistance, vNormal, -1, 0));

  // Without this the ray's hit would still be in the list and satisfy the count check below.
  oHits.Clear();
  TMatrix44 oBoxMatrix = TMatrix44::IDENTITY;
  // The box is centred on the ground plane itself, so it reaches both above and below it.
  oBoxMatrix.SetTranslation(TVector4(250.0f, 2.0f, 50.0f, 1.0f));
  EXPECT_TRUE(m_pTerrain->CollideBox(TOBBox(oBoxMatrix, TVector4(1.0f, 1.0f, 1.0f, 0.0f)), &oHits, -1, 0));
  EXPECT_GT(oHits.m_iNumHits, 0);

  TVector4 vPushed;
  // With radius 0.5 the sphere is clear only at y = 1.5 or less. The bounds allow the push to go
  // up to 0.1 further than that.
  EXPECT_TRUE(m_pTerrain->PushOutSphere(TVector4(50.0f, 1.8f, 50.0f, 0.5f), vPushed, -1, 0));
  EXPECT_LE(vPushed.y, 1.5f);
  EXPECT_GT(vPushed.y, 1.4f);
  EXPECT_FALSE(m_pTerrain->PushOutSphere(TVector4(50.0f, -3.0f, 50.0f, 0.5f), vPushed, -1, 0));
  // When nothing is touched the result is false, but the output still receives the unchanged
  // position.
  EXPECT_EQ(vPushed.y, -3.0f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainCollision, SlidingSpheres)
{
  LoadSmall();
  TFLOAT fGap = 0.0f;
  TVector4 vOut, vDirection;
  // Across, clear of the ground: the whole way.
  TFLOAT fDistance = 5.0f;
  EXPECT_FALSE(m_pTerrain->SlideSweptSphere(TVector4(50.0f, 0.0f, 50.0f, 1.0f), 0.5f, TVector4(1.0f, 0.0f, 0.0f, 1.0f), fDistance, 0.0f, 1.0f,
                                            fGap, vOut, vDirection, 0.4f, 0.6f));
  EXPECT_NEAR(vOut.x, 55.0f, 1e-3f);
  // Down onto it: stops at the contact.
  fDistance = 5.0f;
  // The distance is filled in again before each call because the slide can write to it. Contact
  // comes at 2 - 0.5 = 1.5, and the lower bound leaves room for stopping short of the surface.
  EXPECT_TRUE(m_pTerrain->SlideSweptSphere(TVector4(50.0f, 0.0f, 50.0f, 1.0f), 0.5f, kDown, fDistance, 0.0f, 1.0f, fGap, vOut, vDirection,
                                           0.4f, 0.6f));
  EXPECT_GT(vOut.y, 1.2f);
  EXPECT_LE(vOut.y, 1.5f);
  // Touching within the skin: no distance, from where it stands.
  fDistance = 1.0f;
  // The sphere's lowest point is at 1.95, just 0.05 above the ground. That already counts as a
  // hit, and the distance comes back as 0.
  EXPECT_TRUE(m_pTerrain->SlideSweptSphere(TVector4(50.0f, 1.45f, 50.0f, 1.0f), 0.5f, kDown, fDistance, 0.0f, 1.0f, fGap, vOut, 0.4f, 0.6f));
  EXPECT_EQ(fDistance, 0.0f);
  EXPECT_NEAR(vOut.y, 1.45f, 1e-3f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainCollision, SectionsByPoint)
{
  LoadSmall();
  struct Case
  {
    TFLOAT fX;
    // -1 means that no section contains the point.
    TINT32 iSection;
  };
  // x = 105: Hilltop's strip and Pond; the first in index order.
  for (const Case& rCase : {Case{50.0f, 0}, Case{105.0f, 0}, Case{150.0f, 1}, Case{399.0f, 3}, Case{-50.0f, -1}})
    EXPECT_EQ(m_pTerrain->GetSectionIndexAtPoint(TVector4(rCase.fX, 0.0f, 50.0f, 1.0f), TFALSE), rCase.iSection) << rCase.fX;
  EXPECT_EQ(m_pTerrain->FindSectionAtPoint(TVector4(250.0f, 0.0f, 50.0f, 1.0f), TFALSE), Section(2));
  // A collision node leads back to the index of its section, and null gives -1.
  EXPECT_EQ(m_pTerrain->GetCollisionModelSectionIndex(Section(3)->GetCollisionNode()), 3);
  EXPECT_EQ(m_pTerrain->GetCollisionModelSectionIndex(nullptr), -1);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainCollision, GroundPlacementUpToTheMaximumDistance)
{
  LoadSmall();
  TVector4 vOut, vNormal(9, 9, 9, 9);
  TVector3 vAngles(9, 9, 9);
  TINT32 iAlpha = -1;
  // From y = 0.2 the probe starts at y = 0, 2 above the ground: at the
  // distance the probe's own ray measures.
  const TVector4 vPosition(50.0f, 0.2f, 50.0f, 1.0f);
  // The limit is compared exactly, so it is measured with the same start height arithmetic instead
  // of being written as 2. A rounding difference could put a literal on either side.
  const TFLOAT fGround = m_pTerrain->GetRayHitDistance(TVector4(50.0f, 0.2f - 0.2f, 50.0f, 1.0f), kDown, 100.0f, 0, TFALSE);
  ASSERT_NEAR(fGround, 2.0f, 1e-4f);
  // The maximum is exclusive, and a failed placement leaves iAlpha at the value it had.
  EXPECT_FALSE(m_pTerrain->FindGroundPlacement(vPosition, 0.0f, vOut, iAlpha, vAngles, vNormal, 1.0f, fGround)) << "the ground exactly at the maximum";
  EXPECT_EQ(iAlpha, -1);
  ASSERT_TRUE(m_pTerrain->FindGroundPlacement(vPosition, -0.5f, vOut, iAlpha, vAngles, vNormal, 1.0f, 4.0f));
  // The offset of -0.5 lifts the result off the ground: 2 - 0.5.
  EXPECT_NEAR(vOut.y, 1.5f, 1e-4f);
  EXPECT_EQ(iAlpha, 127) << "(1 - 2 / 4) x 255, truncated";
  EXPECT_NEAR(vNormal.y, -1.0f, 1e-5f);
  // The same half-way value, 127.5, is truncated by the placement and rounded up by the shadow.
  ASSERT_TRUE(m_pTerrain->GetGroundShadowInfo(vPosition, 0.0f, vOut, iAlpha, vAngles, vNormal, 1.0f, 4.0f, 0));
  EXPECT_EQ(iAlpha, 128) << "rounded";
  EXPECT_EQ(vNormal.w, 0.0f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The faces tilt opposite ways and meet beside the probe. Placement answers with plain up, while
// the shadow query blends both normals.
TEST_F(TerrainCollision, NormalsOutsideOneBandGiveStraightUp)
{
  // One section whose collision is a ridge: a face whose normal is 0.9 up
  // under the probe and one 0.65 up beside it.
  fixtures::Terrain oTerrain = fixtures::SmallTerrainDescription();
  oTerrain.oOrderedVIS.reset();
  oTerrain.bPreloadCollision = true;
  oTerrain.oSections.resize(1);
  fixtures::TerrainSection& rSection = oTerrain.oSections[0];
  rSection.oName = "Ridge";
  rSection.aLevels[0] = fixtures::TerrainLevel();
  rSection.aLevels[1] = fixtures::TerrainLevel();
  rSection.oCollision = "Data/Terrain/farm/ridge.kvz";
  // Only section 0 is left, so it is the only index the list can name.
  rSection.oVisibility = {0};
  Write(oTerrain);

  // Unit normals: 0.81 and 0.4225 are the squares of 0.9 and 0.65, which makes x about 0.436 and
  // -0.760.
  const TVector4 nA(std::sqrt(1.0f - 0.81f), -0.9f, 0.0f, 0.0f), nB(-std::sqrt(1.0f - 0.4225f), -0.65f, 0.0f, 0.0f);
  // The face's plane solved for y, anchored at y = 2 straight under the probe. It gives about
  // 2.145 at x = 50.3, where HeightB starts so that both faces share an edge.
  auto HeightA = [&](TFLOAT x) { return 2.0f - nA.x / nA.y * (x - 50.0f); };
  const TFLOAT fRidgeX = 50.3f, fRidgeY = HeightA(fRidgeX);
  auto HeightB = [&](TFLOAT x) { return fRidgeY - nB.x / nB.y * (x - fRidgeX); };
  const TVector4 aCorners[6] = {TVector4(48.0f, HeightA(48.0f), 48.0f, 1), TVector4(fRidgeX, fRidgeY, 48.0f, 1), TVector4(48.0f, HeightA(48.0f), 52.0f, 1),
                                TVector4(fRidgeX, fRidgeY, 52.0f, 1),      TVector4(51.3f, HeightB(51.3f), 48.0f, 1), TVector4(51.3f, HeightB(51.3f), 52.0f, 1)};
  fixtures::CollisionMesh oMesh;
  for (const TVector4& rCorner : aCorners) oMesh.oVertices.push_back(ToModel(rCorner));
  // Each face wound to face up (negative world y).
  auto AddFace = [&](uint16_t a, uint16_t b, uint16_t c) {
    TVector4 vNormal;
    vNormal.CrossProduct(aCorners[b] - aCorners[a], aCorners[c] - aCorners[a]);
    // Swapping two corners turns the normal round. The test is made in world space and still holds
    // for the converted vertices.
    if (vNormal.y > 0.0f) std::swap(b, c);
    oMesh.oIndices.insert(oMesh.oIndices.end(), {a, b, c});
  };
  // Two triangles for each face: the first pair is the 0.9 side, the second the 0.65 side. The
  // group below covers all four.
  AddFace(0, 1, 2);
  AddFace(1, 3, 2);
  AddFace(1, 4, 3);
  AddFace(4, 5, 3);
  oMesh.oGroups = {{"collision_Ridge", 0, 4, {}}};
  fixtures::Model oModel;
  oModel.oCollision = {oMesh};
  assettest::WriteModel("Data/Terrain/farm/ridge.kvz", oModel);

  Create(0);
  m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TFALSE, TTRUE);
  ASSERT_NE(m_pTerrain->GetVIS(), nullptr);
  ASSERT_NE(Section(0)->GetCollisionNode(), nullptr);

  const TVector4 vPosition(50.0f, 0.0f, 50.0f, 1.0f);
  TVector4 vOut, vNormal;
  TVector3 vAngles;
  TINT32 iAlpha;
  ASSERT_TRUE(m_pTerrain->FindGroundPlacement(vPosition, 0.0f, vOut, iAlpha, vAngles, vNormal, 1.0f, 10.0f));
  EXPECT_NEAR(vOut.y, 2.0f, 1e-4f);
  // The face that was hit leans by 0.436 in x, far outside this tolerance, so its own normal was
  // not used.
  EXPECT_NEAR(vNormal.x, 0.0f, 1e-5f);
  EXPECT_NEAR(vNormal.y, -1.0f, 1e-5f);
  // The shadow sums every face that looks up.
  ASSERT_TRUE(m_pTerrain->GetGroundShadowInfo(vPosition, 0.0f, vOut, iAlpha, vAngles, vNormal, 1.0f, 10.0f, 0));
  // The sum is about (-0.324, -1.55), which normalises to (-0.205, -0.979): both faces weigh the
  // same.
  TVector4 vSum = nA + nB;
  vSum.Normalise();
  EXPECT_NEAR(vNormal.x, vSum.x, 1e-3f);
  EXPECT_NEAR(vNormal.y, vSum.y, 1e-3f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
