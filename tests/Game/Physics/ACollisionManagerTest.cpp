// The collision manager: its task and vehicle clock, the world's hash, and
// rays, spheres and swept spheres against objects and the terrain; the
// collision interface on top of it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Assets/AModelInstance.h"
#include "Math/TMath.h"
#include "Game/Physics/CollisionWorldSupport.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/AObjectHash.h"
#include "Physics/APastrelCollision.h"
#include "Physics/AVehicleManager.h"
#include "Render/TSceneObject.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;
using namespace collisiontest;

namespace {

const TVector4 kDown(0.0f, 1.0f, 0.0f, 1.0f);

// Counts its updates; may leave the manager's list in one.
class CountingObject : public ACollisionObjectSimple
{
public:
  void Update(TFLOAT) override
  {
    m_iUpdates++;
    if (m_bDisableInUpdate) Disable();
  }
  int m_iUpdates = 0;
  bool m_bDisableInUpdate = false;
};

}  // namespace

TEST_F(CollisionWorld, TheVehicleClockRunsWholeStepsAndObjectsFollowTheirOwners)
{
  ASSERT_NE(ACollisionManager::ms_pRayHits, nullptr);
  EXPECT_EQ(ACollisionManager::ms_pRayHits->Capacity(), 64);
  ASSERT_NE(AVehicleManager::ms_pContacts, nullptr);
  EXPECT_EQ(AVehicleManager::ms_iMaxContacts, 32);
  EXPECT_EQ(AVehicleManager::GetIterationCount(), 1);
  EXPECT_FLOAT_EQ(m_pManager->GetStep(), 0.016666668f);

  // 0.01 carried and a frame of 0.05: three steps, about 0.01 left.
  m_pManager->SetAccumulator(0.01f);
  TUINT32 uiSteps = AVehicleManager::GetNumSteps();
  m_pManager->OnUpdate(0.05f);
  EXPECT_EQ(AVehicleManager::GetNumSteps() - uiSteps, 3u);
  EXPECT_NEAR(m_pManager->GetAccumulator(), 0.01f, 1e-5f);
  // From nothing, 0.05 falls just short of three steps.
  m_pManager->OnDeactivate();
  EXPECT_EQ(m_pManager->GetAccumulator(), 0.0f);
  uiSteps = AVehicleManager::GetNumSteps();
  m_pManager->OnUpdate(0.05f);
  EXPECT_EQ(AVehicleManager::GetNumSteps() - uiSteps, 2u);
  m_pManager->OnActivate();
  EXPECT_EQ(m_pManager->GetAccumulator(), 0.0f);
  m_pManager->SetVehicleStepEnabled(TFALSE);
  uiSteps = AVehicleManager::GetNumSteps();
  m_pManager->OnUpdate(1.0f);
  EXPECT_EQ(AVehicleManager::GetNumSteps(), uiSteps);

  // Every enabled object is updated, also when one leaves during its own.
  CountingObject oA, oB, oC;
  oA.Create(Point(0, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  oB.Create(Point(5, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  oC.Create(Point(9, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  oB.m_bDisableInUpdate = true;
  m_pManager->OnUpdate(0.1f);
  m_pManager->OnUpdate(0.1f);
  EXPECT_EQ(oA.m_iUpdates, 2);
  EXPECT_EQ(oB.m_iUpdates, 1);
  EXPECT_EQ(oC.m_iUpdates, 2);
  // Switched off, no object is updated.
  ASSERT_TRUE(m_pManager->IsObjectUpdateEnabled());
  m_pManager->SetObjectUpdateEnabled(TFALSE);
  m_pManager->OnUpdate(0.1f);
  EXPECT_EQ(oA.m_iUpdates, 2);
  m_pManager->SetObjectUpdateEnabled(TTRUE);
  m_pManager->OnUpdate(0.1f);
  EXPECT_EQ(oA.m_iUpdates, 3);

  // The contact pool gives 32 records a step.
  for (int i = 0; i < 32; i++) ASSERT_NE(AVehicleManager::AllocContact(), nullptr);
  EXPECT_EQ(AVehicleManager::AllocContact(), nullptr);
  AVehicleManager::Update(m_pManager->GetStep());
  EXPECT_NE(AVehicleManager::AllocContact(), nullptr);
}

TEST(CollisionManagerLife, ObjectsStillEnabledAreUnlinkedWhenTheManagerGoes)
{
  testsupport::TAssertCounter oAsserts;
  auto* pManager = new ACollisionManager;
  ACollisionObjectSimple oObject;
  oObject.Create(Point(0, 0, 0), 1.0f, 0.0f, 0.0f, 0, TNULL);
  ASSERT_TRUE(oObject.IsEnabled());
  delete pManager;
  EXPECT_EQ(oAsserts.Count(), 1);
  EXPECT_TRUE(oAsserts.Saw("IsEmpty()"));
  EXPECT_FALSE(oObject.IsEnabled());
}

TEST(CollisionManagerLife, WorldHashesCoverTheirKindsBox)
{
  testsupport::TAssertCounter oAsserts;
  struct Case
  {
    TINT32 iKind;
    float fMinX, fMinZ, fMaxX, fMaxZ;
    TINT32 iCells;
  };
  for (const Case& rCase : {Case{3, -1250, -1000, 1150, 1950, 24}, Case{0, -400, -200, 400, 200, 18}, Case{1, -400, -200, 400, 200, 18},
                            Case{7, -400, -200, 400, 200, 18}})
  {
    AObjectHashMain* pHash = ACollisionManager::CreateObjectHash(rCase.iKind);
    ASSERT_EQ(pHash, AObjectHashMain::GetSingleton());
    EXPECT_EQ(pHash->GetCellX(rCase.fMinX), 0) << rCase.iKind;
    EXPECT_EQ(pHash->GetCellZ(rCase.fMinZ), 0) << rCase.iKind;
    EXPECT_FLOAT_EQ(pHash->GetCellSizeX(), rCase.fMaxX / float(rCase.iCells)) << rCase.iKind;
    EXPECT_FLOAT_EQ(pHash->GetCellSizeZ(), rCase.fMaxZ / float(rCase.iCells)) << rCase.iKind;
    EXPECT_EQ(pHash->GetNumFreeEntries(), ACollisionManager::NUM_HASH_ENTRIES);
    // A second world hash while one exists: reported, the first kept.
    EXPECT_EQ(ACollisionManager::CreateObjectHash(0), pHash);
    ACollisionManager::DestroyObjectHash();
    EXPECT_EQ(AObjectHashMain::GetSingleton(), nullptr);
  }
  EXPECT_EQ(oAsserts.Count(), 4);
  EXPECT_TRUE(oAsserts.Saw("Singleton instance is already created"));
}

TEST_F(CollisionWorld, RaysReportTheNearestHitButNotTheIgnoredUnit)
{
  const APhysics::ARay oRay(Point(0, -3, 0), kDown, 20.0f);
  TFLOAT fDistance = 0.0f;
  EXPECT_TRUE(m_pManager->CollideRay(TNULL, oRay, fDistance, 0, 0));
  EXPECT_NEAR(fDistance, 5.0f, 1e-4f);

  // An object with its top at y = 0: 3 along the ray.
  ACollisionObjectSimple oBall;
  oBall.Create(Point(0, 0.5f, 0), 0.5f, 0.0f, 0.0f, 0, TNULL);
  EXPECT_TRUE(m_pManager->CollideRay(TNULL, oRay, fDistance, 0, 0));
  EXPECT_NEAR(fDistance, 3.0f, 2e-3f);
  // Masked out: the terrain again.
  EXPECT_TRUE(m_pManager->CollideRay(TNULL, oRay, fDistance, 0, ACollisionObject::Flags_Primitive));
  EXPECT_NEAR(fDistance, 5.0f, 1e-4f);
  oBall.Disable();

  unittest::UnitWorld oUnits;
  BodyUnit oUnit(oUnits, Point(0, 0.5f, 0), 0.5f);
  EXPECT_TRUE(m_pManager->CollideRay(TNULL, oRay, fDistance, 0, 0));
  EXPECT_NEAR(fDistance, 3.0f, 2e-3f);
  EXPECT_TRUE(m_pManager->CollideRay(oUnit.pUnit, oRay, fDistance, 0, 0));
  EXPECT_NEAR(fDistance, 5.0f, 1e-4f) << "the ignored unit's body is not reported";

  // The terrain alone.
  EXPECT_TRUE(m_pManager->CollideRayWithTerrain(oUnit.pUnit, oRay, fDistance, 0));
  EXPECT_NEAR(fDistance, 5.0f, 1e-4f);
  fDistance = -1.0f;
  EXPECT_FALSE(m_pManager->CollideRayWithTerrain(APhysics::ARay(Point(0, -3, 0), TVector4(0, -1, 0, 1), 20.0f), fDistance, 0));
  EXPECT_EQ(fDistance, -1.0f) << "a miss writes nothing";
  EXPECT_FALSE(m_pManager->CollideRayWithTerrain(TNULL, APhysics::ARay(Point(0, -3, 0), TVector4(0, -1, 0, 1), 20.0f), fDistance, 0));
  EXPECT_EQ(fDistance, 20.0f);
}

TEST_F(CollisionWorld, SlopingRaysFindObjectsAlongTheirWholeLength)
{
  // Rays rise (y grows downward) from the origin at an angle; a small ball
  // sits on each at a fraction of its length.
  const float aAngles[] = {0.0f, 30.0f, 45.0f, 60.0f, 90.0f};
  const float aFractions[] = {0.1f, 0.5f, 0.95f};
  const float fLength = 40.0f;
  const float fRadius = 0.25f;
  for (float fAngle : aAngles)
    for (float fFraction : aFractions)
    {
      SCOPED_TRACE(testing::Message() << fAngle << " degrees, object at " << fFraction);
      const float fRadians = fAngle * 3.14159265f / 180.0f;
      const TVector4 vDirection(std::cos(fRadians) * 0.6f, -std::sin(fRadians), std::cos(fRadians) * 0.8f, 1.0f);
      const TVector4 vOrigin = Point(-10.0f, -1.0f, -12.0f);
      const APhysics::ARay oRay(vOrigin, vDirection, fLength);
      const float fAlong = fLength * fFraction;
      ACollisionObjectSimple oBall;
      oBall.Create(Point(vOrigin.x + vDirection.x * fAlong, vOrigin.y + vDirection.y * fAlong, vOrigin.z + vDirection.z * fAlong), fRadius, 0.0f,
                   0.0f, 0, TNULL);
      TFLOAT fDistance = 0.0f;
      EXPECT_TRUE(m_pManager->CollideRay(TNULL, oRay, fDistance, 0, 0));
      EXPECT_NEAR(fDistance, fAlong - fRadius, 2e-3f);
      AHitResult oNearest;
      EXPECT_TRUE(m_pManager->CollideRayWithObjects(TNULL, oRay, nullptr, oNearest, 0, 0));
      EXPECT_EQ(oNearest.m_pObject, &oBall);
      oBall.Disable();
    }
}

TEST_F(CollisionWorld, ObjectHitsBehindTheTerrainAreListedButNotReported)
{
  // Two balls on the ray: one above the ground, one below it.
  ACollisionObjectSimple oNear, oFar;
  oNear.Create(Point(0, 0.5f, 0), 0.5f, 0.0f, 0.0f, 0, TNULL);
  oFar.Create(Point(0, 4.5f, 0), 0.5f, 0.0f, 0.0f, 0, TNULL);
  const APhysics::ARay oRay(Point(0, -3, 0), kDown, 20.0f);
  ACollisionManager::HitVector& rHits = *ACollisionManager::ms_pRayHits;
  AHitResult oNearest;
  rHits.Clear();
  EXPECT_TRUE(m_pManager->CollideRayWithObjects(TNULL, oRay, &rHits, oNearest, 0, 0));
  EXPECT_EQ(rHits.Size(), 2);
  EXPECT_NEAR(oNearest.m_fDistance, 3.0f, 2e-3f);
  EXPECT_EQ(oNearest.m_pObject, &oNear);

  // Only the one under the ground: hit and listed, but the ground is nearer.
  oNear.Disable();
  rHits.Clear();
  EXPECT_FALSE(m_pManager->CollideRayWithObjects(TNULL, oRay, &rHits, oNearest, 0, 0));
  ASSERT_EQ(rHits.Size(), 1);
  EXPECT_EQ(rHits[0].m_pObject, &oFar);
  EXPECT_NEAR(oNearest.m_fDistance, 7.0f, 2e-3f);
  rHits.Clear();
}

TEST_F(CollisionWorld, WhatQueriesMayTest)
{
  ACollisionObjectSimple oPlain;
  EXPECT_TRUE(ACollisionManager::IsCollidable(&oPlain, 0));
  EXPECT_FALSE(ACollisionManager::IsCollidable(&oPlain, 0x802));
  ACollisionObjectMesh oMesh;
  EXPECT_FALSE(ACollisionManager::IsCollidable(&oMesh, 0)) << "a mesh without a skeleton-updating scene object";

  unittest::UnitWorld oUnits;
  BodyUnit oUnit(oUnits, Point(0, 0, 0));
  EXPECT_TRUE(ACollisionManager::IsCollidable(oUnit.pBody, 0));
  oUnit.pUnit->SetStateBit5(TTRUE);
  EXPECT_FALSE(ACollisionManager::IsCollidable(oUnit.pBody, 0)) << "unit flag 0x20";
  oUnit.pUnit->SetStateBit5(TFALSE);

  TTestVisibleUnit oVisible;
  ACollisionObjectSimple oShape;
  struct OwnedShape : ACollisionObjectSimple
  {
    AUnit* m_pOwner = TNULL;
    AUnit* GetUnit() override { return m_pOwner; }
  } oOwned;
  oOwned.m_pOwner = &oVisible;
  EXPECT_TRUE(ACollisionManager::IsCollidable(&oOwned, 0));
  oVisible.m_oInstance.SetVisible(TFALSE);
  EXPECT_FALSE(ACollisionManager::IsCollidable(&oOwned, 0)) << "the unit's model is hidden";
}

TEST_F(CollisionWorld, SweptSpheresMeetObjectsFirstAndTheTerrainUpToThem)
{
  ACollisionObjectSimpleDummy oMover;
  oMover.Setup(Point(0, -3, 0), 0.5f, 0.0f, 0.0f, 0, TNULL);
  TVector4 vNormal(0, 0, 0, 0);
  TFLOAT fT = 20.0f, fGap = -1.0f, fPlane = 0.0f;
  // The floor: 4.5 down to touch it.
  EXPECT_EQ(m_pManager->CollideSweptSphere(Point(0, -3, 0), 0.5f, &oMover, kDown, fT, vNormal, 0.0f, fGap, fPlane, TNULL, 0, TNULL, 0),
            ACollisionManager::HIT_TERRAIN);
  EXPECT_NEAR(fT, 4.5f, 1e-2f);
  EXPECT_LT(vNormal.y, -0.99f);
  // Bit 0x1 of the object mask leaves the terrain out.
  fT = 20.0f;
  EXPECT_EQ(m_pManager->CollideSweptSphere(Point(0, -3, 0), 0.5f, &oMover, kDown, fT, vNormal, 0.0f, fGap, fPlane, TNULL, 1, TNULL, 0), 0u);
  EXPECT_EQ(fT, 20.0f);

  // A ball in front of the floor: its flag word, and no terrain behind it.
  ACollisionObjectSimple oBall;
  oBall.Create(Point(0, 0, 0), 0.5f, 0.0f, 0.0f, 0x100, TNULL);
  ACollisionObject* pHit = TNULL;
  fT = 20.0f;
  EXPECT_EQ(m_pManager->CollideSweptSphere(Point(0, -3, 0), 0.5f, &oMover, kDown, fT, vNormal, 0.0f, fGap, fPlane, TNULL, 0, &pHit, 0), 0x102u);
  EXPECT_EQ(pHit, &oBall);
  EXPECT_NEAR(fT, 2.0f, 2e-3f);

  // Starting inside two objects ahead: the deepest overlap is kept.
  ACollisionObjectSimple oShallow, oDeep;
  oShallow.Create(Point(9.8f, -3, 0.8f), 0.5f, 0.0f, 0.0f, 0, TNULL);
  oDeep.Create(Point(9.2f, -3, 0.5f), 0.6f, 0.0f, 0.0f, 0, TNULL);
  ACollisionObjectSimpleDummy oInside;
  oInside.Setup(Point(9.5f, -3, 0), 0.5f, 0.0f, 0.0f, 0, TNULL);
  fT = 2.0f;
  ASSERT_NE(m_pManager->SweepObject(&oInside, vNormal, fT, TVector4(0, 0, 1, 1), Point(9.5f, -3, 0), 0, 0.0f, TNULL), nullptr);
  EXPECT_NEAR(fT, TMath::Sqrt(0.34f) - 1.1f - 0.001f, 1e-4f);
  EXPECT_GT(vNormal.x, 0.4f) << "the deeper object's normal";

  // Nothing near: no hit, t kept.
  fT = 2.0f;
  EXPECT_EQ(m_pManager->SweepSphere(Point(30, -3, 30), TVector4(1, 0, 0, 1), 0.5f, fT, vNormal, 0, 0.0f, TNULL), nullptr);
  EXPECT_EQ(fT, 2.0f);
}

TEST_F(CollisionWorld, TheCollisionInterfaceMeetsTheTerrainAndMarkedObjectsAreLeftOut)
{
  APastrelCollision oBackEnd;
  ACollisionObjectSimple oBall;
  oBall.Create(Point(0, 0.5f, 0), 0.5f, 0.0f, 0.0f, 0, TNULL);

  // Rays and swept spheres see the terrain through every object.
  APhysics::ACollisionInterface<APhysics::ARay>* pRays = &oBackEnd;
  TVector4 vNormal(0, 0, 0, 0);
  TFLOAT fDistance = 20.0f;
  EXPECT_TRUE(pRays->Collide(APhysics::ARay(Point(0, -3, 0), kDown, 20.0f), fDistance, vNormal));
  EXPECT_NEAR(fDistance, 5.0f, 1e-2f);
  EXPECT_FALSE(pRays->Collide(APhysics::ARay(Point(0, -3, 0), kDown, 4.0f)));
  APhysics::ACollisionInterface<APhysics::ASweptSphere>* pSweeps = &oBackEnd;
  EXPECT_TRUE(pSweeps->Collide(APhysics::ASweptSphere{Point(0, -3, 0), kDown, 20.0f, 1.0f}, vNormal));
  EXPECT_LT(vNormal.y, -0.99f);

  // Spheres meet objects, unless marked 0x800, and the terrain.
  APhysics::ACollisionInterface<APhysics::ASphere>* pSpheres = &oBackEnd;
  EXPECT_TRUE(pSpheres->Collide(APhysics::ASphere{Point(0.8f, 0.5f, 0), 0.5f}));
  oBall.SetFlags(oBall.GetFlags() | 0x800);
  EXPECT_FALSE(pSpheres->Collide(APhysics::ASphere{Point(0.8f, 0.5f, 0), 0.5f}));
  EXPECT_TRUE(pSpheres->Collide(APhysics::ASphere{Point(0.8f, 1.8f, 0), 0.5f}, vNormal)) << "the terrain still";
  EXPECT_LT(vNormal.y, -0.99f);

  // Through the singleton.
  EXPECT_EQ(APastrelCollision::GetSingleton(), &oBackEnd);
}

TEST_F(CollisionWorld, UnitsAreFoundByRayAndNearAPoint)
{
  unittest::UnitWorld oUnits;
  AUnitType* pType = oUnits.MakeType(unittest::TypeBlock("cow", "AStationarySteer", "TTestVisibleUnit")
                                         .Block("AUnitCollisionComponentData", unittest::BlockBuilder().Float("CollisionRadius", 0.5f).Int("CollideFlags", -1)));
  // Two visible units on the ray, the nearer one skipped.
  std::vector<TTestVisibleUnit*> apUnits;
  for (float fZ : {4.0f, 8.0f})
  {
    auto* pUnit = static_cast<TTestVisibleUnit*>(oUnits.Spawn(pType, Point(0, 0, fZ)));
    ASSERT_NE(pUnit, nullptr);
    auto* pBody = new ACollisionObjectUnit;
    pBody->Create(pUnit, TNULL, TFALSE);
    pUnit->SetCollisionObject(pBody);
    apUnits.push_back(pUnit);
  }

  const APhysics::ARay oRay(Point(0, 0, 0), TVector4(0, 0, 1, 1), 20.0f);
  TRef<AUnitProxy> oFound;
  AHitResult oResult;
  ASSERT_TRUE(ACollisionManager::FindUnitHitByRay(oRay, 20.0f, oFound, oResult, 0, TNULL));
  EXPECT_EQ(oFound->GetUnit(), apUnits[0]);
  AUnit* apSkip[1] = {apUnits[0]};
  ASSERT_TRUE(ACollisionManager::FindUnitHitByRay(oRay, 20.0f, oFound, oResult, 1, apSkip));
  EXPECT_EQ(oFound->GetUnit(), apUnits[1]);
  EXPECT_NEAR(oResult.m_fDistance, 7.5f, 1e-3f);
  // A hidden model is not found; out of the radius neither.
  apUnits[1]->m_oInstance.SetVisible(TFALSE);
  EXPECT_FALSE(ACollisionManager::FindUnitHitByRay(oRay, 20.0f, oFound, oResult, 1, apSkip));
  EXPECT_FALSE(ACollisionManager::FindUnitHitByRay(oRay, 2.0f, oFound, oResult, 0, TNULL));

  // Near a point: within two radii of the body.
  EXPECT_TRUE(ACollisionManager::FindUnitNearPoint(Point(0.5f, 0, 4.5f), 0.5f, oFound, 0, TNULL));
  EXPECT_EQ(oFound->GetUnit(), apUnits[0]);
  EXPECT_FALSE(ACollisionManager::FindUnitNearPoint(Point(0, 0, 6.1f), 0.5f, oFound, 0, TNULL));

  // A visible unit found by the body its collision data made at spawn,
  // the unit's one body (a squirt on the farm's cow).
  auto* pOwnBody = static_cast<TTestVisibleUnit*>(oUnits.Spawn(pType, Point(0, 0, 12.0f)));
  ASSERT_NE(pOwnBody, nullptr);
  ASSERT_NE(static_cast<AUnit*>(pOwnBody)->GetCollisionObject(), nullptr);
  AUnit* apSkipBoth[2] = {apUnits[0], apUnits[1]};
  ASSERT_TRUE(ACollisionManager::FindUnitHitByRay(oRay, 20.0f, oFound, oResult, 2, apSkipBoth));
  EXPECT_EQ(oFound->GetUnit(), pOwnBody);
  EXPECT_NEAR(oResult.m_fDistance, 11.5f, 1e-3f);
  EXPECT_TRUE(ACollisionManager::FindUnitNearPoint(Point(0.5f, 0, 12.5f), 0.5f, oFound, 2, apSkipBoth));
  oFound = TNULL;
}

// The path test on an interface whose world is a plane x = a_fWall.
class WallInterface : public APhysics::ACollisionInterface<APhysics::ASweptSphere>
{
public:
  explicit WallInterface(float a_fWall) : m_fWall(a_fWall) {}
  using APhysics::ACollisionInterface<APhysics::ASweptSphere>::Collide;
  TBOOL Collide(const APhysics::ASweptSphere& a_rQuery, TFLOAT&, TVector4& a_rResult) override
  {
    m_aOrigins.push_back(a_rQuery.m_vOrigin);
    if (a_rQuery.m_vOrigin.x + a_rQuery.m_fRadius < m_fWall) return TFALSE;
    a_rResult.Set(-1.0f, 0.0f, 0.0f, 0.0f);
    return TTRUE;
  }
  float m_fWall;
  std::vector<TVector4> m_aOrigins;
};

TEST(CollisionInterface, SweepingASphereAlongAPath)
{
  EXPECT_EQ(APhysics::PathSteps(0.25f, 0.1f), 3);
  EXPECT_EQ(APhysics::PathSteps(0.0f, 0.1f), 1);
  const APhysics::ASweptSphere oSphere{Point(0, 0, 0), TVector4(0, 0, 1, 1), 0.0f, 0.25f};
  TMatrix44 oStart = TMatrix44::IDENTITY, oEnd = TMatrix44::IDENTITY, oOut;
  TVector4 vResult(7, 7, 7, 7);

  // No motion: the start, without a test.
  WallInterface oWall(0.95f);
  EXPECT_FALSE(APhysics::SweepSphereAlongPath(oSphere, &oWall, oStart, oEnd, oOut, vResult, 4, 4));
  EXPECT_TRUE(oWall.m_aOrigins.empty());
  EXPECT_TRUE(oOut.GetTranslation().IsEqual(oStart.GetTranslation()));

  // One step hitting at the end: the search runs between 0 and 1 and stops
  // short of the hit.
  oEnd.SetTranslation(Point(1, 0, 0));
  ASSERT_TRUE(APhysics::SweepSphereAlongPath(oSphere, &oWall, oStart, oEnd, oOut, vResult, 1, 4));
  ASSERT_EQ(oWall.m_aOrigins.size(), 5u);
  EXPECT_FLOAT_EQ(oWall.m_aOrigins[1].x, 0.5f);
  EXPECT_FLOAT_EQ(oOut.GetTranslation().x, 0.6875f);
  EXPECT_LT(oOut.GetTranslation().x + 0.25f, 0.95f);
  EXPECT_TRUE(vResult.IsEqual(TVector4(-1, 0, 0, 0))) << "the normal of the last hit of the search";

  // A miss all the way: the end. A hit with no refinement keeps the result.
  WallInterface oFarWall(5.0f);
  EXPECT_FALSE(APhysics::SweepSphereAlongPath(oSphere, &oFarWall, oStart, oEnd, oOut, vResult, 3, 4));
  EXPECT_EQ(oFarWall.m_aOrigins.size(), 3u);
  EXPECT_FLOAT_EQ(oOut.GetTranslation().x, 1.0f);
  vResult.Set(7, 7, 7, 7);
  ASSERT_TRUE(APhysics::SweepSphereAlongPath(oSphere, &oWall, oStart, oEnd, oOut, vResult, 4, 0));
  EXPECT_FLOAT_EQ(oOut.GetTranslation().x, 0.5f);
  EXPECT_TRUE(vResult.IsEqual(TVector4(7, 7, 7, 7)));

  // The query turns with the body: a quarter turn about y sends +z to +x.
  TMatrix44 oTurned = TMatrix44::IDENTITY;
  oTurned.RotateY(1.5707964f);
  APhysics::ASweptSphere oTurnedQuery = oSphere;
  APhysics::TransformQuery(oTurnedQuery, oTurned);
  EXPECT_NEAR(TMath::Abs(oTurnedQuery.m_vDirection.x), 1.0f, 1e-5f);
  EXPECT_NEAR(oTurnedQuery.m_vDirection.z, 0.0f, 1e-5f);
}
