// Collision models: placement, distances, face selection, hit lists, the
// swept sphere's step gap, and trees stored in resource files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

#include "Game/Physics/CollisionTestSupport.h"
#include "Math/TMath.h"
#include "Math/TOBBox.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Render/TModelCollision.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using namespace collisiontest;

namespace {

// A square of two faces across x and y at height z, facing +z or -z.
void AddSquare(MeshDesc& a_rMesh, float a_fZ, float a_fHalf, bool a_bFacingUp = true)
{
  const TVector3 a(-a_fHalf, -a_fHalf, a_fZ), b(a_fHalf, -a_fHalf, a_fZ), c(a_fHalf, a_fHalf, a_fZ), d(-a_fHalf, a_fHalf, a_fZ);
  if (a_bFacingUp)
  {
    a_rMesh.AddTriangle(a, b, c);
    a_rMesh.AddTriangle(a, c, d);
  }
  else
  {
    a_rMesh.AddTriangle(a, c, b);
    a_rMesh.AddTriangle(a, d, c);
  }
}

// A wall across y and z at x, its normal along -x, its top at a_fTop.
void CollisionModelAddWall(MeshDesc& a_rMesh, float a_fX, float a_fBottom, float a_fTop, float a_fHalfWidth = 10.0f)
{
  const TVector3 a(a_fX, -a_fHalfWidth, a_fBottom), b(a_fX, a_fHalfWidth, a_fBottom), c(a_fX, a_fHalfWidth, a_fTop), d(a_fX, -a_fHalfWidth, a_fTop);
  a_rMesh.AddTriangle(a, c, b);
  a_rMesh.AddTriangle(a, d, c);
}

// The nearest face a ray meets, by brute force over the faces: its
// distance (1e30 for none) and how clearly it is met or missed. A face is
// met clearly when the point lies inside it by more than a small margin of
// its barycentric coordinates, missed clearly when every face misses by
// more than the margin; a ray that grazes an edge is neither.
struct ReferenceRayHit
{
  double fDistance = 1e30;
  bool bClear = true;
};

ReferenceRayHit NearestRayHit(const MeshDesc& a_rMesh, const TVector4& o, const TVector4& d, float a_fScale, const TVector3& a_rShift)
{
  constexpr double kMargin = 1e-4;
  ReferenceRayHit oResult;
  double fNearestInside = 1e30, fNearestGrazing = 1e30;
  for (TUINT32 f = 0; f < a_rMesh.NumFaces(); f++)
  {
    TVector4 aCorners[3];
    for (int k = 0; k < 3; k++)
    {
      const TVector3& v = a_rMesh.oVertices[a_rMesh.oIndices[f * 3 + k]];
      aCorners[k].Set(v.x * a_fScale + a_rShift.x, v.y * a_fScale + a_rShift.y, v.z * a_fScale + a_rShift.z, 1.0f);
    }
    const TVector4 e1 = aCorners[1] - aCorners[0], e2 = aCorners[2] - aCorners[0];
    TVector4 p;
    p.CrossProduct(d, e2);
    const double det = TVector4::DotProduct3(e1, p);
    if (std::fabs(det) < 1e-9) continue;
    const TVector4 s = o - aCorners[0];
    const double u = TVector4::DotProduct3(s, p) / det;
    TVector4 q;
    q.CrossProduct(s, e1);
    const double v = TVector4::DotProduct3(d, q) / det;
    const double t = TVector4::DotProduct3(e2, q) / det;
    if (t < -kMargin) continue;
    const double fInside = std::min({u, v, 1.0 - u - v});
    if (fInside > kMargin && t > kMargin)
      fNearestInside = std::min(fNearestInside, t);
    else if (fInside >= -kMargin)
      fNearestGrazing = std::min(fNearestGrazing, t);
  }
  oResult.fDistance = std::min(fNearestInside, fNearestGrazing);
  // A grazed face in front of the nearest clear one may or may not stop the ray.
  oResult.bClear = fNearestGrazing >= 1e29 || fNearestGrazing > fNearestInside;
  return oResult;
}

class CollisionModels : public CollisionTest
{
};

}  // namespace

TEST_F(CollisionModels, ARayStopsAtItsDistanceAndScaleMultipliesWhatItFinds)
{
  MeshDesc oMesh;
  AddSquare(oMesh, 12.0f, 5.0f, false);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  Place(&oModel);
  testsupport::TAssertCounter oCounter;

  const TVector4 o(0.0f, 0.0f, 0.0f, 1.0f), d(0.0f, 0.0f, 1.0f, 1.0f);
  TFLOAT fDistance = 10.0f;
  EXPECT_FALSE(m_oData.CollideRay(o, d, fDistance, 0, TFALSE));
  EXPECT_EQ(fDistance, 10.0f);
  fDistance = 20.0f;
  EXPECT_TRUE(m_oData.CollideRay(o, d, fDistance, 0, TFALSE));
  EXPECT_FLOAT_EQ(fDistance, 12.0f);

  // Culling: the square faces down, towards the ray.
  fDistance = 20.0f;
  EXPECT_TRUE(m_oData.CollideRay(o, d, fDistance, 0, TTRUE));
  fDistance = 20.0f;
  EXPECT_FALSE(m_oData.CollideRay(TVector4(0, 0, 30, 1), TVector4(0, 0, -1, 1), fDistance, 0, TTRUE));

  // Twice the size: twice the distance; the list keeps the model's.
  Place(&oModel, TVector3(0, 0, 0), 2.0f);
  ACollisionModelRayHitList oHits;
  fDistance = 100.0f;
  EXPECT_TRUE(m_oData.CollideRayHits(o, d, fDistance, &oHits, 0, TFALSE));
  EXPECT_FLOAT_EQ(fDistance, 24.0f);
  ASSERT_EQ(oHits.m_iNumHits, 1);
  EXPECT_FLOAT_EQ(oHits.m_aHits[0].m_fDistance, 12.0f);
  EXPECT_EQ(oHits.m_aHits[0].m_pData, &m_oData);
  EXPECT_EQ(oHits.m_aHits[0].m_iMeshIndex, 0);
  EXPECT_EQ(oHits.m_aHits[0].m_pTransform, &m_oSceneObject.GetTransform());
  // The hit's face in the world.
  TVector4 vNormal, a, b, c;
  oHits.m_aHits[0].GetNormal(vNormal);
  EXPECT_NEAR(vNormal.z, -1.0f, 1e-5f);
  ASSERT_TRUE(oHits.m_aHits[0].GetTriangle(a, b, c));
  EXPECT_FLOAT_EQ(a.z, 24.0f);
  EXPECT_FLOAT_EQ(std::fabs(a.x), 10.0f);
  EXPECT_EQ(oCounter.Count(), 0);
}

TEST_F(CollisionModels, TypeMasksAndSurfaceTypesChooseFaces)
{
  // Face pair 0 (type 3) at z 5, pair 1 (type 40, bit 8) at z 8.
  MeshDesc oMesh;
  AddSquare(oMesh, 5.0f, 5.0f);
  AddSquare(oMesh, 8.0f, 5.0f);
  oMesh.oGroups = {{2, 3}, {2, 40}};
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  Place(&oModel);

  const TVector4 o(0.1f, 0.2f, 0.0f, 1.0f), d(0.0f, 0.0f, 1.0f, 1.0f);
  TFLOAT fDistance = 50.0f;
  EXPECT_TRUE(m_oData.CollideRay(o, d, fDistance, 1u << 3, TFALSE));
  EXPECT_FLOAT_EQ(fDistance, 8.0f);
  fDistance = 50.0f;
  EXPECT_FALSE(m_oData.CollideRay(o, d, fDistance, (1u << 3) | (1u << 8), TFALSE));

  // A sphere touching both squares: the surface type picks.
  ACollisionModelRayHitList oHits;
  EXPECT_TRUE(m_oData.CollideSphereHits(TVector4(0, 0, 6.5f, 2.0f), &oHits, 40, 0));
  ASSERT_EQ(oHits.m_iNumHits, 2);
  for (TINT32 i = 0; i < oHits.m_iNumHits; i++)
  {
    EXPECT_GE(oHits.m_aHits[i].m_iFaceIndex, 2);
    EXPECT_EQ(oHits.m_aHits[i].m_fDistance, 0.0f);
  }
  oHits.Clear();
  // Every face filtered: still the collider's contact.
  EXPECT_TRUE(m_oData.CollideSphereHits(TVector4(0, 0, 6.5f, 2.0f), &oHits, -1, (1u << 3) | (1u << 8)));
  EXPECT_EQ(oHits.m_iNumHits, 0);

  // The resting sphere: the nearest face below the radius, its normal.
  TFLOAT fDepth;
  TVector4 vNormal(0, 0, 0, 1);
  EXPECT_TRUE(m_oData.CollideSphere(TVector4(0, 0, 5.4f, 1.0f), fDepth, vNormal, -1, 0));
  EXPECT_NEAR(fDepth, 0.4f, 1e-5f);
  EXPECT_NEAR(vNormal.z, 1.0f, 1e-5f);
  EXPECT_FALSE(m_oData.CollideSphere(TVector4(0, 0, 5.4f, 1.0f), fDepth, vNormal, 40, 0));
  EXPECT_EQ(fDepth, 1.0f);
}

TEST_F(CollisionModels, BoxesAndSweptBoxesListTheFacesTheyTouch)
{
  MeshDesc oMesh;
  AddSquare(oMesh, 0.0f, 5.0f);
  AddSquare(oMesh, 10.0f, 5.0f);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  Place(&oModel, TVector3(100.0f, 0.0f, 0.0f), 2.0f);

  // In the world the squares are 20 wide, at z 0 and z 20, around x 100.
  TMatrix44 oTransform = TMatrix44::IDENTITY;
  oTransform.RotateZ(0.3f);
  oTransform.SetTranslation(TVector4(105.0f, 3.0f, 0.5f, 1.0f));
  const TOBBox oBox(oTransform, TVector4(1.0f, 1.0f, 1.0f, 1.0f));
  ACollisionModelRayHitList oHits;
  EXPECT_TRUE(m_oData.CollideBoxHits(oBox, &oHits, -1, 0));
  EXPECT_GE(oHits.m_iNumHits, 1);
  for (TINT32 i = 0; i < oHits.m_iNumHits; i++) EXPECT_LT(oHits.m_aHits[i].m_iFaceIndex, 2);

  // Moved up half way: it meets nothing.
  oTransform.SetTranslation(TVector4(105.0f, 3.0f, 10.0f, 1.0f));
  oHits.Clear();
  EXPECT_FALSE(m_oData.CollideBoxHits(TOBBox(oTransform, TVector4(1.0f, 1.0f, 1.0f, 1.0f)), &oHits, -1, 0));
  EXPECT_EQ(oHits.m_iNumHits, 0);

  // A sweep from there up past the upper square touches it.
  TMatrix44 oEnd = oTransform;
  oEnd.SetTranslation(TVector4(105.0f, 3.0f, 22.0f, 1.0f));
  EXPECT_TRUE(m_oData.CollideSweptBoxHits(TOBBox(oTransform, TVector4(1, 1, 1, 1)), TOBBox(oEnd, TVector4(1, 1, 1, 1)), &oHits, -1, 0));
  EXPECT_GE(oHits.m_iNumHits, 1);
}

// The model's hits and the brute-force reference's are counted and
// compared both ways: a hit either misses, or a hit at another distance,
// fails (rays that graze an edge may go either way).
TEST_F(CollisionModels, RaysFindTheNearestFaceOfRandomMeshes)
{
  std::mt19937 oRandom(17);
  const MeshDesc oMesh = RandomMesh(oRandom, 800, 20.0f);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  const TVector3 vShift(3.0f, -7.0f, 11.0f);
  for (float fScale : {1.0f, 0.5f, 3.0f})
  {
    SCOPED_TRACE(fScale);
    Place(&oModel, vShift, fScale);
    std::uniform_real_distribution<float> oSpread(-30.0f, 30.0f);
    int iReferenceHits = 0, iModelHits = 0, iGrazing = 0, iMissed = 0, iInvented = 0, iElsewhere = 0;
    for (int q = 0; q < 500; q++)
    {
      const TVector4 o(oSpread(oRandom) + vShift.x, oSpread(oRandom) + vShift.y, oSpread(oRandom) + vShift.z, 1.0f);
      // Aimed at a point inside the mesh's cube.
      const TVector4 vTarget(oSpread(oRandom) * fScale * 0.6f + vShift.x, oSpread(oRandom) * fScale * 0.6f + vShift.y,
                             oSpread(oRandom) * fScale * 0.6f + vShift.z, 1.0f);
      TVector4 d = vTarget - o;
      d.Normalise();
      TFLOAT fDistance = 1000.0f;
      const ReferenceRayHit oExpected = NearestRayHit(oMesh, o, d, fScale, vShift);
      const bool bExpected = oExpected.fDistance < 1e29;
      const bool bHit = m_oData.CollideRay(o, d, fDistance, 0, TFALSE);
      iReferenceHits += bExpected;
      iModelHits += bHit;
      if (!oExpected.bClear)
      {
        iGrazing++;
        continue;
      }
      if (bExpected && !bHit) iMissed++;
      if (!bExpected && bHit) iInvented++;
      if (bExpected && bHit && std::fabs(fDistance - oExpected.fDistance) > 1e-3 * (1.0 + oExpected.fDistance)) iElsewhere++;
    }
    EXPECT_EQ(iMissed, 0) << iReferenceHits << " reference hits, " << iModelHits << " model hits";
    EXPECT_EQ(iInvented, 0) << iReferenceHits << " reference hits, " << iModelHits << " model hits";
    EXPECT_EQ(iElsewhere, 0);
    EXPECT_LE(std::abs(iModelHits - iReferenceHits), iGrazing);
    EXPECT_GT(iReferenceHits, 100);
    EXPECT_LT(iGrazing, 5);
  }
}

TEST_F(CollisionModels, ASweptSphereReportsTheStepGapOfItsContactFace)
{
  // The sphere (radius 1) leaves the origin along +x; the wall's top lies
  // 0.3 above the sphere's lowest point.
  MeshDesc oWall;
  CollisionModelAddWall(oWall, 5.0f, -10.0f, -0.7f);
  TTestModel oModel;
  oModel.SetMeshes({oWall});
  Place(&oModel);

  const TVector4 vStart(0, 0, 0, 1), vAlongX(1, 0, 0, 1);
  TFLOAT t = 10.0f, fGap = 99.0f, fPlane = 0.0f;
  TBOOL bEdge = TFALSE;
  TVector4 vNormal(0, 0, 0, 1);
  ASSERT_TRUE(m_oData.CollideSweptSphere(vStart, 1.0f, vAlongX, t, vNormal, 0.4f, fGap, fPlane, bEdge, 0));
  EXPECT_NEAR(fGap, -0.3f, 1e-5f);
  // It meets the top edge, 0.7 above its centre's path: at 5 - sqrt(1 - 0.49)
  // less the engine's back-off; the normal is the face's.
  EXPECT_NEAR(t, 5.0f - std::sqrt(0.51f) - 0.005f, 0.002f);
  EXPECT_NEAR(vNormal.x, -1.0f, 1e-5f);
  EXPECT_TRUE(bEdge);

  // A wall whose top lies 0.5 below the sphere's lowest point, met on the
  // way down: a gap over the step limit of 0.4 is reported as -1.
  MeshDesc oLow;
  CollisionModelAddWall(oLow, 3.0f, -20.0f, -1.5f);
  TTestModel oLowModel;
  oLowModel.SetMeshes({oLow});
  ACollisionModelSet oSet;
  ASSERT_TRUE(oSet.Create(&oLowModel));
  ACollisionData oData;
  oData.Setup(&oSet, &m_oSceneObject);
  TVector4 vDown(1, 0, -1, 1);
  vDown.Normalise();
  t = 20.0f;
  fGap = 99.0f;
  ASSERT_TRUE(oData.CollideSweptSphere(vStart, 1.0f, vDown, t, vNormal, 0.4f, fGap, fPlane, bEdge, 0));
  EXPECT_EQ(fGap, -1.0f);
  t = 20.0f;
  ASSERT_TRUE(oData.CollideSweptSphere(vStart, 1.0f, vDown, t, vNormal, 0.6f, fGap, fPlane, bEdge, 0));
  EXPECT_NEAR(fGap, 0.5f, 1e-5f);

  // Placed at twice the size, the gap is a world length; -1 stays -1.
  SetPlacement(m_oSceneObject, TVector3(0, 0, 0), 2.0f);
  oData.Setup(&oSet, &m_oSceneObject);
  t = 40.0f;
  ASSERT_TRUE(oData.CollideSweptSphere(vStart, 2.0f, vDown, t, vNormal, 1.2f, fGap, fPlane, bEdge, 0));
  EXPECT_NEAR(fGap, 1.0f, 1e-4f);
  t = 40.0f;
  ASSERT_TRUE(oData.CollideSweptSphere(vStart, 2.0f, vDown, t, vNormal, 0.8f, fGap, fPlane, bEdge, 0));
  EXPECT_EQ(fGap, -1.0f);
}

TEST_F(CollisionModels, ASweptSphereExaminesOnlyTheFirst200FacesItTouches)
{
  // 300 walls behind one another along -x, every one in the sweep's way.
  MeshDesc oMesh;
  for (int i = 0; i < 150; i++) CollisionModelAddWall(oMesh, -5.0f - 0.02f * i, -10.0f, 10.0f);
  // Their normals face -x: turn them round to face the sphere.
  for (size_t f = 0; f < oMesh.oIndices.size(); f += 3) std::swap(oMesh.oIndices[f + 1], oMesh.oIndices[f + 2]);
  ASSERT_EQ(oMesh.NumFaces(), 300u);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  Place(&oModel);

  TFLOAT t = 20.0f, fGap, fPlane;
  TBOOL bEdge;
  TVector4 vNormal(0, 0, 0, 1);
  ASSERT_TRUE(m_oData.CollideSweptSphere(TVector4(0, 0, 0, 1), 1.0f, TVector4(-1, 0, 0, 1), t, vNormal, 0.0f, fGap, fPlane, bEdge, 0));

  // The capsule's faces in the order they were touched: the nearest wall
  // among the first 200 decides, not the nearest of all.
  const Opcode::LSSCollider& rCollider = ACollisionModel::s_pCache->m_oLSSCollider;
  ASSERT_EQ(rCollider.GetNbTouchedPrimitives(), 300u);
  TUINT32 uiNearestExamined = 300, uiNearestOfAll = 300;
  for (TUINT32 i = 0; i < 300; i++)
  {
    const TUINT32 uiWall = rCollider.GetTouchedPrimitives()[i] / 2;
    uiNearestOfAll = std::min(uiNearestOfAll, uiWall);
    if (i < 200) uiNearestExamined = std::min(uiNearestExamined, uiWall);
  }
  ASSERT_NE(uiNearestExamined, uiNearestOfAll) << "the walk's order no longer shows the limit";
  EXPECT_NEAR(t, 4.0f + 0.02f * uiNearestExamined, 0.01f);
}

TEST_F(CollisionModels, AnEmptyMeshGivesAModelThatFindsNothing)
{
  MeshDesc oEmpty;
  MeshDesc oSquare;
  AddSquare(oSquare, 1.0f, 1.0f);
  TTestModel oModel;
  oModel.SetMeshes({oEmpty, oSquare, oSquare});
  Place(&oModel);
  EXPECT_TRUE(m_oSet.HasSeveral());
  ASSERT_EQ(m_oSet.GetNumModels(), 3);
  EXPECT_TRUE(m_oSet.GetCollisionModel(0)->IsEmpty());
  EXPECT_EQ(m_oSet.GetCollisionModel(0)->GetBoundingRadius(), 3.4028235e38f);
  EXPECT_FALSE(m_oSet.GetCollisionModel(1)->IsEmpty());
  EXPECT_FLOAT_EQ(m_oSet.GetCollisionModel(1)->GetBoundingCentre().z, 1.0f);

  TFLOAT fDistance = 5.0f;
  EXPECT_TRUE(m_oData.CollideRay(TVector4(0.2f, 0.1f, 0, 1), TVector4(0, 0, 1, 1), fDistance, 0, TFALSE));
  EXPECT_FLOAT_EQ(fDistance, 1.0f);

  TTestModel oOne;
  oOne.SetMeshes({oSquare});
  ACollisionModelSet oSet;
  EXPECT_TRUE(oSet.Create(&oOne));
  EXPECT_FALSE(oSet.HasSeveral());
}

TEST_F(CollisionModels, ASetRefusesItsThirtyThirdModelAndDeletesIt)
{
  MeshDesc oSquare;
  AddSquare(oSquare, 1.0f, 1.0f);
  TTestModel oModel;
  oModel.SetMeshes(std::vector<MeshDesc>(33, oSquare));
  testsupport::TAssertCounter oCounter;
  ACollisionModelSet oSet;
  EXPECT_FALSE(oSet.Create(&oModel));
  EXPECT_EQ(oSet.GetNumModels(), 32);
  EXPECT_EQ(oSet.GetNumCollisionMeshes(), 33);
  EXPECT_TRUE(oCounter.Saw("m_iNumElements < CAPACITY"));
  EXPECT_TRUE(oCounter.Saw("a_pModel->GetNumCollisionMeshes() == m_vecCollModels.Size()"));
}

TEST_F(CollisionModels, QueriesBelongToTheThreadThatMadeTheCache)
{
  MeshDesc oMesh;
  AddSquare(oMesh, 2.0f, 5.0f);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  Place(&oModel);

  testsupport::TAssertCounter oCounter;
  TBOOL bHit = TTRUE;
  TFLOAT fDistance = 10.0f;
  std::thread oOther([&] { bHit = m_oData.CollideRay(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1), fDistance, 0, TFALSE); });
  oOther.join();
  EXPECT_FALSE(bHit);
  EXPECT_EQ(fDistance, 10.0f);
  EXPECT_TRUE(oCounter.Saw("ACollisionModel: a query from another thread"));
  EXPECT_TRUE(m_oData.CollideRay(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1), fDistance, 0, TFALSE));
}
