// Collision data: pushing a sphere out, sliding a sphere along faces, and the
// hit list.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Physics/CollisionTestSupport.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Terrain/ATerrainInterface.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using namespace collisiontest;

namespace {

// A wall across y and z at x, facing along a_fFacing (+1 or -1 in x).
void CollisionDataAddWall(MeshDesc& a_rMesh, float a_fX, float a_fFacing, float a_fHalf = 10.0f)
{
  const TVector3 a(a_fX, -a_fHalf, -a_fHalf), b(a_fX, a_fHalf, -a_fHalf), c(a_fX, a_fHalf, a_fHalf), d(a_fX, -a_fHalf, a_fHalf);
  if (a_fFacing > 0)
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

class CollisionDataTest : public CollisionTest
{
};

}  // namespace

TEST_F(CollisionDataTest, PushOutMovesASphereClearOfAWall)
{
  MeshDesc oMesh;
  CollisionDataAddWall(oMesh, 0.5f, -1.0f);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  Place(&oModel);

  TVector4 vOut;
  EXPECT_TRUE(m_oData.PushOutSphere(TVector4(0, 0, 0, 1.0f), vOut, -1, 0));
  EXPECT_NEAR(vOut.x, -0.51f, 1e-5f);
  EXPECT_EQ(vOut.w, 1.0f);
  // Clear of it, nothing moves.
  EXPECT_FALSE(m_oData.PushOutSphere(TVector4(-2.0f, 0, 0, 1.0f), vOut, -1, 0));
  EXPECT_EQ(vOut.x, -2.0f);
  EXPECT_EQ(vOut.w, 1.0f);
}

TEST_F(CollisionDataTest, PushOutFromASlotItCannotLeaveGivesTheFourthCorrection)
{
  // Two walls 1 apart around a sphere of radius 1: every correction lands
  // against the other wall.
  MeshDesc oMesh;
  CollisionDataAddWall(oMesh, -0.5f, 1.0f);
  CollisionDataAddWall(oMesh, 0.5f, -1.0f);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  Place(&oModel);

  // The same corrections, one by one, from the centre passed in.
  const TVector4 vSphere(0, 0, 0, 1.0f);
  std::vector<TVector4> oCorrections;
  TVector4 vAt = vSphere;
  for (int i = 0; i < 4; i++)
  {
    TFLOAT fDepth;
    TVector4 vNormal;
    ASSERT_TRUE(m_oData.CollideSphere(vAt, fDepth, vNormal, -1, 0));
    vAt = vSphere + vNormal * (vSphere.w - fDepth + 0.01f);
    vAt.w = vSphere.w;
    oCorrections.push_back(vAt);
  }

  TVector4 vOut;
  EXPECT_TRUE(m_oData.PushOutSphere(vSphere, vOut, -1, 0));
  EXPECT_EQ(vOut.x, oCorrections[3].x);
  EXPECT_EQ(vOut.y, oCorrections[3].y);
  EXPECT_EQ(vOut.z, oCorrections[3].z);
  EXPECT_EQ(vOut.w, 1.0f);
  EXPECT_NEAR(std::fabs(vOut.x), 1.0f, 1e-5f);
  // Still against a wall there.
  TFLOAT fDepth;
  TVector4 vNormal;
  EXPECT_TRUE(m_oData.CollideSphere(TVector4(vOut.x, vOut.y, vOut.z, 1.0f), fDepth, vNormal, -1, 0));
}

TEST_F(CollisionDataTest, SlidingFromAContactWithinTheSkinReportsNoDistanceAndSlides)
{
  // A wall 0.05 in front of the sphere's surface, met at 45 degrees. (The
  // first sweep leaves out faces of type 0.)
  MeshDesc oMesh;
  CollisionDataAddWall(oMesh, 1.05f, -1.0f, 50.0f);
  oMesh.oGroups = {{2, 1}};
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  Place(&oModel);

  TVector4 vDirection(1.0f, 1.0f, 0.0f, 1.0f);
  vDirection.Normalise();
  TFLOAT fDistance = 1.0f, fGap = 0.0f;
  TVector4 vOut;
  testsupport::TAssertCounter oCounter;
  ASSERT_TRUE(m_oData.SlideSweptSphere(TVector4(0, 0, 0, 1), 1.0f, vDirection, fDistance, 0.0f, 1.0f, fGap, vOut, -2.0f, -2.0f));
  EXPECT_EQ(fDistance, 0.0f);
  // It slid along the wall from where it started, not through it.
  EXPECT_GT(vOut.y, 0.3f);
  EXPECT_LT(vOut.x, 0.06f);
  EXPECT_EQ(oCounter.Count(), 0);

  // Nothing in the way: false, and the sphere moves the whole distance.
  fDistance = 2.0f;
  ASSERT_FALSE(m_oData.SlideSweptSphere(TVector4(0, 0, 0, 1), 1.0f, TVector4(-1, 0, 0, 1), fDistance, 0.0f, 1.0f, fGap, vOut, -2.0f, -2.0f));
  EXPECT_NEAR(vOut.x, -2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(fDistance, 2.0f);
}

TEST_F(CollisionDataTest, SlopesSlowOrStopASlide)
{
  TFLOAT fSpeed = 2.0f;
  ATerrainInterface::ScaleSpeedBySlopeSoft(fSpeed, TVector4(0, 0.3f, 0, 1), 0.4f, 0.6f);
  EXPECT_EQ(fSpeed, 2.0f);
  ATerrainInterface::ScaleSpeedBySlopeSoft(fSpeed, TVector4(0, 0.5f, 0, 1), 0.4f, 0.6f);
  EXPECT_EQ(fSpeed, 0.0f);
  fSpeed = 2.0f;
  ATerrainInterface::ScaleSpeedBySlopeSoft(fSpeed, TVector4(0, 0.7f, 0, 1), 0.4f, 0.6f);
  EXPECT_FLOAT_EQ(fSpeed, 2.0f * std::min(1.0f, std::pow(0.1f, 0.25f) / 0.4f));
}

TEST_F(CollisionDataTest, TheHitListDropsFartherHitsAndClosesGaps)
{
  ACollisionModelRayHitList oHits;
  for (int i = 0; i < 4; i++) EXPECT_TRUE(oHits.Add(&m_oData, 0, i, float(i), TNULL));
  oHits.RemoveAt(1);
  ASSERT_EQ(oHits.m_iNumHits, 3);
  EXPECT_EQ(oHits.m_aHits[1].m_iFaceIndex, 2);
  EXPECT_EQ(oHits.m_aHits[2].m_iFaceIndex, 3);
  EXPECT_EQ(oHits.m_aHits[3].m_pData, nullptr);
  EXPECT_EQ(oHits.m_aHits[3].m_fDistance, 0.0f);
  while (!oHits.IsFull()) oHits.Add(&m_oData, 0, 9, 9.0f, TNULL);
  EXPECT_FALSE(oHits.Add(&m_oData, 0, 10, 10.0f, TNULL));
  EXPECT_EQ(oHits.m_iNumHits, ACollisionModelRayHitList::MAX_HITS);

  // A model's hit removes the farther ones first; a full list takes no more.
  MeshDesc oMesh;
  CollisionDataAddWall(oMesh, 5.0f, -1.0f);
  TTestModel oModel;
  oModel.SetMeshes({oMesh});
  Place(&oModel);
  oHits.Clear();
  oHits.Add(&m_oData, 0, 0, 2.0f, TNULL);
  oHits.Add(&m_oData, 0, 0, 7.0f, TNULL);
  TFLOAT fDistance = 10.0f;
  ASSERT_TRUE(m_oData.CollideRayHits(TVector4(0, 0.5f, 0.5f, 1), TVector4(1, 0, 0, 1), fDistance, &oHits, 0, TFALSE));
  ASSERT_EQ(oHits.m_iNumHits, 2);
  EXPECT_EQ(oHits.m_aHits[0].m_fDistance, 2.0f);
  EXPECT_FLOAT_EQ(oHits.m_aHits[1].m_fDistance, 5.0f);
}
