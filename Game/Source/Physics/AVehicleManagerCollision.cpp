// The vehicle simulation's collision: a body's shape swept from its
// previous transform to its current one against the terrain's faces and the
// collision objects, the impulse response to what it hits, the resolution
// of a step's contacts, box contacts between bodies, and the vehicles'
// ground probe.
#include <cfloat>

#include "Math/TMath.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionModelSet.h"
#include "Physics/ACollisionObjectBox.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/AHitResult.h"
#include "Physics/APhysics.h"
#include "Physics/APhysicsVehicle.h"
#include "Physics/AVehicleManager.h"
#include "Render/TModelCollision.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace {

const TVector4 kVehicleManagerCollisionZero(0.0f, 0.0f, 0.0f, 0.0f);
// The world's side of every world contact.
constexpr TFLOAT kWorldFriction = 1.0f;
// The square root of this times the body's own restitution is the bounce used in AddWorldContact.
// A body at 0.4 gives sqrt(0.1 * 0.4) = 0.2.
constexpr TFLOAT kWorldRestitution = 0.1f;
// Objects flagged so are met as a mass of 100 at rest.
constexpr TUINT32 kHeavyObjectFlag = 0x200;
constexpr TFLOAT kHeavyObjectMass = 100.0f;
// The step limit of the swept-sphere query.
constexpr TFLOAT kSweepTolerance = 0.15f;
// Caps the passes that free the start box in SweepBox and the box in PushOutBox. The loops stop
// sooner once a pass finds nothing to leave.
constexpr TINT32 kStartPasses = 10;
constexpr TINT32 kEndPasses = 20;
// Extra distance beyond the measured overlap, so that a pushed box ends clear of the surface and
// the next pass does not find the same contact again.
constexpr TFLOAT kMargin = 0.01f;

TFLOAT VehicleManagerCollisionDot(const TVector4& a_rA, const TVector4& a_rB)
{
  return TVector4::DotProduct3(a_rA, a_rB);
}

TFLOAT VehicleManagerCollisionClamp01(TFLOAT a_fValue)
{
  return a_fValue < 0.0f ? 0.0f : (a_fValue > 1.0f ? 1.0f : a_fValue);
}

// Sets w to 1 so that the translation applies. Sphere records keep their radius in w, which must
// not reach the matrix.
TVector4 VehicleManagerCollisionTransformPoint(const TMatrix44& a_rMatrix, const TVector4& a_rPoint)
{
  TVector4 vOut;
  TMatrix44::TransformVector(vOut, a_rMatrix, TVector4(a_rPoint.x, a_rPoint.y, a_rPoint.z, 1.0f));
  return vOut;
}

// A body-space box placed by a body transform.
TOBBox WorldBox(const TMatrix44& a_rBody, const TOBBox& a_rLocal)
{
  // The box's own transform is taken into the body's space first and into the world second. The
  // extents are copied as they are, so a scale in the body matrix would not reach them.
  TMatrix44 oWorld;
  oWorld.Multiply(a_rBody, a_rLocal.GetTransform());
  return TOBBox(oWorld, a_rLocal.GetExtents());
}

void MoveBox(TOBBox& a_rBox, const TVector4& a_rDelta)
{
  a_rBox.m_oTransform.GetTranslation().Add(a_rDelta);
}

// The scratch storage of the box tests: the faces and the collision
// objects one query found. One query at a time.
struct BoxWorld
{
  ACollisionModelRayHitList oHits;
  ACollisionObjectHitList oObjects;
  // This array and the next two run in parallel: one index gives a face, its surface kind and the
  // object it belongs to, or null.
  TCollisionTriangle aTriangles[AVehicleManager::MAX_TRIANGLES];
  TINT32 aiSurfaceKinds[AVehicleManager::MAX_TRIANGLES];
  ACollisionObject* apOwners[AVehicleManager::MAX_TRIANGLES];
  TINT32 iNumTriangles;
};

// Each gather overwrites this storage. SweepBox and PushOutBox work on it by reference and copy
// what they need into the hit record before returning, so nothing may start another box query
// while one of them is running.
BoxWorld s_oBoxWorld;
// The terrain faces a ground probe meets.
ACollisionModelRayHitList s_oRayHits;

// The surface kind of a face a query found.
TINT32 SurfaceKindOfHit(const ACollisionModelRayHit& a_rHit)
{
  const ACollisionModelSet* pSet = a_rHit.m_pData ? a_rHit.m_pData->GetSet() : TNULL;
  const TModelCollisionData* pMesh = pSet ? pSet->GetModel(a_rHit.m_iMeshIndex) : TNULL;
  // Every failed lookup on the way to the face ends here as -1, and the index range is checked
  // before the face type is read.
  if (!pMesh || a_rHit.m_iFaceIndex < 0 || TUINT32(a_rHit.m_iFaceIndex) >= pMesh->GetNumFaces()) return -1;
  return AVehicleRayCast::SurfaceKindOfCode(ACollisionModel::GetFaceType(*pMesh, TUINT32(a_rHit.m_iFaceIndex)));
}

// The collision objects near the box and the terrain faces it meets (swept
// from the previous box, or at the current one); false when there are
// none.
TBOOL GatherBoxWorld(ARigidBody* a_pBody, const TOBBox& a_rPrevious, const TOBBox& a_rCurrent, TBOOL a_bSwept, BoxWorld& a_rWorld)
{
  // The storage still holds the previous query's results, so all three counts are reset before
  // anything is gathered.
  a_rWorld.oHits.Clear();
  a_rWorld.oObjects.m_iCount = 0;
  a_rWorld.iNumTriangles = 0;
  const ARigidBodyMaterial& rMaterial = a_pBody->GetMaterial();
  if (ACollisionManager* pManager = ACollisionManager::GetSingleton())
  {
    ACollisionObjectBox oMover;
    oMover.SetExtents(a_rCurrent.GetExtents());
    oMover.SetTransform(a_rCurrent.GetTransform());
    TFLOAT fValue = 0.0f;
    TVector4 vNormal = TVector4::VEC_NEGY;
    // Objects are looked up around the current box only, even for a swept query. The mask is
    // inverted because the body stores the kinds it sweeps against, while the query takes the
    // kinds to skip. The value and normal it returns are not used.
    pManager->CollideBoxWithObjects(a_rCurrent, &oMover, &a_rWorld.oHits, &a_rWorld.oObjects, fValue, vNormal, ~rMaterial.m_uiSweepMask);
  }
  if (const ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    if (a_bSwept)
      pTerrain->CollideSweptBox(a_rPrevious, a_rCurrent, &a_rWorld.oHits, -1, rMaterial.m_uiQueryFlags);
    else
      pTerrain->CollideBox(a_rCurrent, &a_rWorld.oHits, -1, rMaterial.m_uiQueryFlags);
  }
  // This tests the raw hits, so a caller can get true and still find no triangles if none of the
  // hits yields its corners.
  if (a_rWorld.oObjects.m_iCount == 0 && a_rWorld.oHits.m_iNumHits == 0) return TFALSE;

  // Hits beyond MAX_TRIANGLES are dropped. The count advances only at the end of the body, so a
  // hit skipped below leaves its slot to the next one.
  for (TINT32 i = 0; i < a_rWorld.oHits.m_iNumHits && a_rWorld.iNumTriangles < AVehicleManager::MAX_TRIANGLES; i++)
  {
    const ACollisionModelRayHit& rHit = a_rWorld.oHits.m_aHits[i];
    TCollisionTriangle& rTriangle = a_rWorld.aTriangles[a_rWorld.iNumTriangles];
    if (!rHit.GetTriangle(rTriangle.m_avCorners[0], rTriangle.m_avCorners[1], rTriangle.m_avCorners[2])) continue;
    rHit.GetNormal(rTriangle.m_vNormal);
    rTriangle.m_vNormal.w = 1.0f;
    a_rWorld.aiSurfaceKinds[a_rWorld.iNumTriangles] = SurfaceKindOfHit(rHit);
    // A face of an object's own collision data belongs to that object.
    ACollisionObject* pOwner = TNULL;
    // The first object with the same collision data wins. TestBoxObject refuses objects that have
    // such data, so they are met only through their faces, and this link is what lets the response
    // see their flags.
    for (TINT32 o = 0; o < a_rWorld.oObjects.m_iCount && !pOwner; o++)
      if (a_rWorld.oObjects.m_apObjects[o]->GetCollisionData() == rHit.m_pData) pOwner = a_rWorld.oObjects.m_apObjects[o];
    a_rWorld.apOwners[a_rWorld.iNumTriangles] = pOwner;
    a_rWorld.iNumTriangles++;
  }
  return TTRUE;
}

// A way out of what the box meets.
struct Push
{
  TFLOAT fAmount;
  TVector4 vNormal;
  TVector4 vPoint;
  ACollisionObject* pObject;
  TINT32 iSurfaceKind;
  // The time of impact it reports.
  TFLOAT fTime;
};

// The smallest push (the clean-ups of the sweep) or the deepest (the
// unswept push-out) among the objects the box overlaps and the faces it
// penetrates from their front side.
TBOOL FindPush(const TOBBox& a_rBox, const BoxWorld& a_rWorld, TBOOL a_bDeepest, Push& a_rOut)
{
  // The bounding radius converts between a depth and a time of impact: the time is one minus the
  // depth as a fraction of the radius.
  const TFLOAT fRadius = a_rBox.GetBoundingRadius();
  TBOOL bFound = TFALSE;
  auto Consider = [&](const Push& a_rPush) {
    // The comparisons are strict, so on equal amounts the earlier candidate stays, and objects are
    // considered before faces.
    if (!bFound || (a_bDeepest ? a_rPush.fAmount > a_rOut.fAmount : a_rPush.fAmount < a_rOut.fAmount))
    {
      a_rOut = a_rPush;
      bFound = TTRUE;
    }
  };

  for (TINT32 i = 0; i < a_rWorld.oObjects.m_iCount; i++)
  {
    ACollisionObject* pObject = a_rWorld.oObjects.m_apObjects[i];
    TCollisionContact oContact;
    if (!AVehicleManager::TestBoxObject(a_rBox, pObject, oContact)) continue;
    // The margin is added only when looking for the smallest push. A depth of 0.2 becomes 0.21
    // there and stays 0.2 when looking for the deepest.
    const TFLOAT fAmount = a_bDeepest ? oContact.m_fDepth : oContact.m_fDepth + kMargin;
    // With a radius of 2, a depth of 0.5 reports 0.75. Depths beyond the radius clamp to 0.
    const TFLOAT fTime = fRadius > 0.0f ? VehicleManagerCollisionClamp01(1.0f - oContact.m_fDepth / fRadius) : 0.0f;
    Consider(Push{fAmount, oContact.m_vNormal, oContact.m_vPosition, pObject, AVehicleRayCast::SurfaceKindOfFlags(pObject->GetFlags()), fTime});
  }
  for (TINT32 i = 0; i < a_rWorld.iNumTriangles; i++)
  {
    const TCollisionTriangle& rTriangle = a_rWorld.aTriangles[i];
    // A box whose centre lies on or behind the face's plane ignores that face, so it is never
    // pushed out through the back. The negated form also drops a result that is not a number.
    if (!(VehicleManagerCollisionDot(a_rBox.GetPosition() - rTriangle.m_avCorners[0], rTriangle.m_vNormal) > 0.0f)) continue;
    TVector4 vPoint, vNormal;
    const TFLOAT f = CollideOBBTriangle(a_rBox, rTriangle, vPoint, vNormal);
    if (!(f <= 1.0f)) continue;
    // The time is turned back into a distance. With f = 0.9 and a radius of 2 the push is 0.2 plus
    // the margin, 0.21; at f = 1 only the margin is left.
    Consider(Push{(1.0f - f) * fRadius + kMargin, vNormal, vPoint, a_rWorld.apOwners[i], a_rWorld.aiSurfaceKinds[i], f});
  }
  return bFound;
}

}  // namespace

// Surface kinds

TINT32 AVehicleRayCast::SurfaceKindOfCode(TINT32 a_iCode)
{
  static const TINT32 s_aiKinds[] = {0, 5, 2, 4, 1, 3, 6, 7, 8};  // codes 3 to 11
  // The range is checked before the table is read. Code 6 reads entry 3 and gives 4; code 12 gives
  // -1.
  return a_iCode >= 3 && a_iCode <= 11 ? s_aiKinds[a_iCode - 3] : -1;
}

// The whole word is compared, not single bits, so 48, which has both the 16 and the 32 bit set,
// gives -1.
TINT32 AVehicleRayCast::SurfaceKindOfFlags(TUINT32 a_uiFlags)
{
  if (a_uiFlags == 16 || a_uiFlags == 32) return 2;
  if (a_uiFlags == 256) return 0;
  return -1;
}

// The ground probe

TBOOL APhysicsVehicle::ProbeGround(const TVector4& a_rFrom, const TVector4& a_rTo, AVehicleRayCast* a_pOut, TUINT32 a_uiSkipFlags, TUINT32 a_uiQueryFlags)
{
  // The terrain is probed first and its nearest front face written out; an object then replaces
  // that result only if it is strictly nearer. On a miss the output record is left as the caller
  // passed it.
  TVector4 vDirection = a_rTo - a_rFrom;
  vDirection.w = a_rTo.w;
  const TFLOAT fLength = vDirection.Magnitude();
  vDirection.Normalise();

  TBOOL bHit = TFALSE;
  // Stays at the largest float when the terrain is missed, so that any object hit counts as
  // nearer.
  TFLOAT fTerrainDistance = FLT_MAX;
  if (const ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton())
  {
    ACollisionModelRayHitList& rHits = s_oRayHits;
    rHits.Clear();
    TFLOAT fDistance = fLength;
    pTerrain->CollideRay(a_rFrom, vDirection, fDistance, &rHits, a_uiQueryFlags, TFALSE);
    // The nearest face that faces the probe; the earlier on a tie.
    const ACollisionModelRayHit* pBest = TNULL;
    TVector4 vBestNormal;
    for (TINT32 i = 0; i < rHits.m_iNumHits; i++)
    {
      const ACollisionModelRayHit& rHit = rHits.m_aHits[i];
      TVector4 vNormal;
      rHit.GetNormal(vNormal);
      // Drops faces seen from behind or edge-on, so a probe that starts under a surface does not
      // take it for ground.
      if (!(VehicleManagerCollisionDot(vNormal, vDirection) < 0.0f)) continue;
      if (pBest && !(rHit.m_fDistance < pBest->m_fDistance)) continue;
      pBest = &rHit;
      vBestNormal = vNormal;
    }
    if (pBest)
    {
      bHit = TTRUE;
      fTerrainDistance = pBest->m_fDistance;
      a_pOut->m_vPoint = a_rFrom + vDirection * pBest->m_fDistance;
      a_pOut->m_vPoint.w = 1.0f;
      // The part of the probe beyond the surface: a probe of length 1 that hits at 0.7 reports
      // 0.3.
      a_pOut->m_fDepth = fLength - pBest->m_fDistance;
      a_pOut->m_vNormal = vBestNormal;
      a_pOut->m_vNormal.w = 1.0f;
      a_pOut->m_iSurfaceKind = SurfaceKindOfHit(*pBest);
      a_pOut->m_pObject = TNULL;
    }
  }

  ACollisionManager* pManager = ACollisionManager::GetSingleton();
  // The object probe needs the manager's shared hit list as well as the manager. Without either,
  // the terrain result stands alone.
  if (pManager && ACollisionManager::ms_pRayHits)
  {
    ACollisionManager::ms_pRayHits->Clear();
    const APhysics::ARay oRay(a_rFrom, vDirection, fLength);
    AHitResult oNearest;
    if (pManager->CollideRayWithObjects(TNULL, oRay, ACollisionManager::ms_pRayHits, oNearest, a_uiQueryFlags, a_uiSkipFlags) && oNearest.m_pObject &&
        VehicleManagerCollisionDot(vDirection, oNearest.m_vNormal) < 0.0f && oNearest.m_fDistance < fTerrainDistance)
    {
      // Every field the terrain branch wrote is written again here, so the record never mixes the
      // two hits.
      bHit = TTRUE;
      a_pOut->m_vPoint = a_rFrom + vDirection * oNearest.m_fDistance;
      a_pOut->m_vPoint.w = 1.0f;
      a_pOut->m_fDepth = fLength - oNearest.m_fDistance;
      a_pOut->m_vNormal = oNearest.m_vNormal;
      a_pOut->m_vNormal.w = 1.0f;
      a_pOut->m_pObject = oNearest.m_pObject;
      a_pOut->m_iSurfaceKind = AVehicleRayCast::SurfaceKindOfFlags(oNearest.m_pObject->GetFlags());
    }
  }
  return bHit;
}

// Spheres

TBOOL AVehicleManager::SweepSphere(ARigidBody* a_pBody, AVehicleRayCast* a_pOut, const TVector4& a_rFrom, const TVector4& a_rTo, TFLOAT a_fRadius)
{
  // Works in two stages: an overlap test at the start, which reports time 0, and then a sweep
  // along the motion. Both report no object and surface kind -1, so AddWorldContact treats every
  // sphere hit as it does terrain and always responds.
  const ARigidBodyMaterial& rMaterial = a_pBody->GetMaterial();
  const TUINT32 uiSkip = ~rMaterial.m_uiSweepMask;
  ACollisionObjectSimpleDummy oMover;
  oMover.Setup(a_rFrom, a_fRadius, 0.0f, 0.0f, 0, TNULL);

  // Already inside something.
  TFLOAT fDistance = a_fRadius;
  TVector4 vNormal = TVector4::VEC_NEGY;
  if (ACollisionManager::CollideSphereWithWorld(a_rFrom, &oMover, fDistance, vNormal, uiSkip, rMaterial.m_uiQueryFlags))
  {
    // The query leaves the distance to the surface in fDistance. A radius of 0.5 and a distance of
    // 0.3 give a depth of 0.2, and the contact point then lies 0.3 from the centre against the
    // normal.
    const TFLOAT fDepth = TMath::Max(a_fRadius - fDistance, 0.0f);
    a_pOut->m_vNormal = vNormal;
    a_pOut->m_vNormal.w = 1.0f;
    a_pOut->m_fDepth = fDepth;
    a_pOut->m_vPoint = a_rFrom - vNormal * (a_fRadius - fDepth);
    a_pOut->m_vPoint.w = 1.0f;
    a_pOut->m_fTimeOfImpact = 0.0f;
    a_pOut->m_vMotion = a_rTo - a_rFrom;
    a_pOut->m_pObject = TNULL;
    a_pOut->m_iSurfaceKind = -1;
    return TTRUE;
  }

  const TVector4 vMotion = a_rTo - a_rFrom;
  const TFLOAT fLength = vMotion.Magnitude();
  // Leaves before the division below. An unmoved sphere can only be caught by the overlap test
  // above.
  if (fLength == 0.0f) return TFALSE;
  TVector4 vDirection = vMotion * (1.0f / fLength);
  // fT goes in as the full length of the motion and after a hit holds the distance travelled up to
  // it.
  TFLOAT fT = fLength, fStepGap = -1.0f, fPlane = 0.0f;
  vNormal = TVector4::VEC_NEGY;
  TBOOL bHit;
  if (ACollisionManager* pManager = ACollisionManager::GetSingleton())
  {
    bHit = pManager->CollideSweptSphere(a_rFrom, a_fRadius, &oMover, vDirection, fT, vNormal, kSweepTolerance, fStepGap, fPlane, TNULL, uiSkip, TNULL,
                                        rMaterial.m_uiQueryFlags) != 0;
  }
  else
  {
    // Without a manager only the terrain is swept, and with no terrain either the result is a
    // miss.
    const ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    bHit = pTerrain && pTerrain->CollideSweptSphere(a_rFrom, a_fRadius, vDirection, fT, vNormal, kSweepTolerance, fStepGap, fPlane, rMaterial.m_uiQueryFlags);
  }
  if (!bHit) return TFALSE;

  a_pOut->m_vNormal = vNormal;
  a_pOut->m_vNormal.w = 1.0f;
  // The travel left after the hit, measured along the normal, so that removing it keeps the
  // sliding part. With a length of 2, a hit at 1.5 and a direction at -0.6 to the normal, the
  // depth is 0.5 * 0.6 = 0.3.
  a_pOut->m_fDepth = (fLength - fT) * TMath::Abs(VehicleManagerCollisionDot(vDirection, vNormal));
  a_pOut->m_vPoint = a_rFrom + vDirection * fT - vNormal * a_fRadius;
  a_pOut->m_vPoint.w = 1.0f;
  // A motion of 0.001 or less counts as hit at its start, which avoids a ratio of two tiny
  // lengths.
  a_pOut->m_fTimeOfImpact = fLength <= 0.001f ? 0.0f : VehicleManagerCollisionClamp01(fT / fLength);
  a_pOut->m_vMotion = vMotion;
  a_pOut->m_pObject = TNULL;
  a_pOut->m_iSurfaceKind = -1;
  return TTRUE;
}

TBOOL AVehicleManager::CollideSphere(ARigidBody* a_pBody, const TVector4& a_rLocalCentreAndRadius, TFLOAT a_fDeltaTime)
{
  const TVector4 vStart = VehicleManagerCollisionTransformPoint(a_pBody->GetPreviousMatrix(), a_rLocalCentreAndRadius);
  // Each pass sweeps again from the same start. AddWorldContact moves the body out of what it hit,
  // so the next pass aims at the corrected end and can find a second surface, as in a corner.
  for (TINT32 i = 0; i < ms_iIterationCount; i++)
  {
    // The end follows the current transform, which a contact may have moved.
    const TVector4 vEnd = VehicleManagerCollisionTransformPoint(a_pBody->GetMatrix(), a_rLocalCentreAndRadius);
    if (vStart == vEnd) continue;
    AVehicleRayCast oHit;
    if (SweepSphere(a_pBody, &oHit, vStart, vEnd, a_rLocalCentreAndRadius.w)) AddWorldContact(a_pBody, &oHit, a_fDeltaTime);
  }
  // Counts all contacts the body holds, including those added before this call, so true does not
  // prove that this sphere hit something.
  return a_pBody->GetNumContacts() > 0;
}

TBOOL AVehicleManager::CollidePoints(ARigidBody* a_pBody, const TVector4* a_pPoints, TINT32 a_iCount, TFLOAT a_fDeltaTime)
{
  const TINT32 iCount = TMath::Min(a_iCount, ARigidBodyShape::MAX_POINTS);
  // The points are handled in turn, and a contact of one moves the body before the next is swept,
  // so their order can affect the result.
  for (TINT32 i = 0; i < iCount; i++) CollideSphere(a_pBody, a_pPoints[i], a_fDeltaTime);
  return a_pBody->GetNumContacts() > 0;
}

// Boxes

TBOOL AVehicleManager::CollideBox(ARigidBody* a_pBody, const TOBBox& a_rLocalBox, TFLOAT a_fDeltaTime, TBOOL a_bSwept)
{
  const TOBBox oPrevious = WorldBox(a_pBody->GetPreviousMatrix(), a_rLocalBox);
  for (TINT32 i = 0; i < ms_iIterationCount; i++)
  {
    // Rebuilt in every pass because AddWorldContact may have moved the body, while the previous
    // box stays fixed.
    const TOBBox oCurrent = WorldBox(a_pBody->GetMatrix(), a_rLocalBox);
    AVehicleRayCast oHit;
    const TBOOL bHit = a_bSwept ? SweepBox(a_pBody, &oHit, oPrevious, oCurrent) : PushOutBox(a_pBody, &oHit, oPrevious, oCurrent);
    if (bHit) AddWorldContact(a_pBody, &oHit, a_fDeltaTime);
  }
  return a_pBody->GetNumContacts() > 0;
}

TBOOL AVehicleManager::CollideShape(ARigidBody* a_pBody, TFLOAT a_fDeltaTime)
{
  const ARigidBodyShape& rShape = a_pBody->GetShape();
  switch (rShape.GetKind())
  {
  case ARigidBodyShape::Kind_Sphere:
    return CollideSphere(a_pBody, rShape.GetPoint(0), a_fDeltaTime);
  case ARigidBodyShape::Kind_Points:
    // The address of the first point is used as the start of an array, so the shape must keep its
    // points next to each other.
    return CollidePoints(a_pBody, &rShape.GetPoint(0), rShape.GetNumPoints(), a_fDeltaTime);
  case ARigidBodyShape::Kind_Box:
    return CollideBox(a_pBody, rShape.GetBox(), a_fDeltaTime, TTRUE);
  default:
    return TFALSE;
  }
}

TBOOL AVehicleManager::CollideSphereAndResolve(ARigidBody* a_pBody, const TVector4& a_rLocalCentreAndRadius, TFLOAT a_fDeltaTime, TINT32& a_riCount,
                                               TVector4& a_rImpulse)
{
  // The returned flag is ignored on purpose: it also counts contacts without an impulse, which
  // ResolveContacts leaves out when it decides whether anything is to be applied.
  CollideSphere(a_pBody, a_rLocalCentreAndRadius, a_fDeltaTime);
  return ResolveContacts(a_pBody, a_riCount, a_rImpulse);
}

TBOOL AVehicleManager::CollidePointsAndResolve(ARigidBody* a_pBody, const TVector4* a_pPoints, TINT32 a_iNumPoints, TFLOAT a_fDeltaTime, TINT32& a_riCount,
                                               TVector4& a_rImpulse)
{
  CollidePoints(a_pBody, a_pPoints, a_iNumPoints, a_fDeltaTime);
  return ResolveContacts(a_pBody, a_riCount, a_rImpulse);
}

TBOOL AVehicleManager::CollideBoxAndResolve(ARigidBody* a_pBody, const TOBBox& a_rLocalBox, TFLOAT a_fDeltaTime, TBOOL a_bSwept, TINT32& a_riCount,
                                            TVector4& a_rImpulse)
{
  CollideBox(a_pBody, a_rLocalBox, a_fDeltaTime, a_bSwept);
  return ResolveContacts(a_pBody, a_riCount, a_rImpulse);
}

TBOOL AVehicleManager::TestBoxObject(const TOBBox& a_rBox, ACollisionObject* a_pObject, TCollisionContact& a_rResult)
{
  // Objects with their own collision data are left to the face tests, so they are not met twice.
  if (!a_pObject || a_pObject->GetCollisionData()) return TFALSE;
  TBOOL bHit;
  // Only the exact class is treated as a box; an object of a derived class falls through to the
  // capsule or sphere test.
  if (a_pObject->IsExactly(&TGetClass(ACollisionObjectBox)))
  {
    bHit = CollideOBBOBB(a_rBox, static_cast<ACollisionObjectBox*>(a_pObject)->GetBox(), a_rResult);
  }
  else if (a_pObject->GetHeight() > 0.0f)
  {
    const TFLOAT fHeight = a_pObject->GetHeight();
    // The object's position is one end of the capsule, and the centre lies half the height from it
    // along VEC_NEGY: for a height of 2, one unit away.
    const TVector4 vCentre = a_pObject->GetPositionPoint() + TVector4::VEC_NEGY * (fHeight / 2.0f);
    bHit = CollideOBBCapsule(a_rBox, TCapsule(vCentre, TVector4::VEC_NEGY, a_pObject->GetRadius(), fHeight), a_rResult);
  }
  else
  {
    bHit = CollideOBBSphere(a_rBox, TSphere(*a_pObject->GetPosition(), a_pObject->GetRadius()), a_rResult);
  }
  if (!bHit) return TFALSE;
  // From the object to the box.
  a_rResult.m_vNormal.Negate();
  return TTRUE;
}

TBOOL AVehicleManager::SweepBox(ARigidBody* a_pBody, AVehicleRayCast* a_pOut, const TOBBox& a_rPrevious, const TOBBox& a_rCurrent)
{
  BoxWorld& rWorld = s_oBoxWorld;
  if (!GatherBoxWorld(a_pBody, a_rPrevious, a_rCurrent, TTRUE, rWorld)) return TFALSE;
  const TFLOAT fRadius = a_rCurrent.GetBoundingRadius();

  // The current orientation at the previous place, moved out of what it
  // starts in.
  TOBBox oStart(a_rCurrent);
  // Giving the start box the current orientation makes the sweep a pure translation. Any overlap
  // caused by turning is left to the push-outs before and after it.
  oStart.m_oTransform.SetTranslation(a_rPrevious.GetPosition());
  for (TINT32 iPass = 0; iPass < kStartPasses; iPass++)
  {
    Push oPush;
    if (!FindPush(oStart, rWorld, TFALSE, oPush)) break;
    MoveBox(oStart, oPush.vNormal * oPush.fAmount);
  }

  // Measured from the freed start box, not from the previous position, so the sweep does not begin
  // inside an obstacle.
  const TVector4 vMotion = a_rCurrent.GetPosition() - oStart.GetPosition();
  // A candidate must come earlier than this to win. Contacts in the last hundredth of the motion
  // are left to the clean-up at the end, and a hit found only there reports 0.99.
  TFLOAT fTime = 0.99f;
  TINT32 iSurfaceKind = -1;
  ACollisionObject* pObject = TNULL;
  TVector4 vCorrection = kVehicleManagerCollisionZero;
  TVector4 vPoint = a_rCurrent.GetPosition();
  TVector4 vNormal = TVector4::VEC_NEGY;

  // The first thing met on the way.
  if (ms_bObjectCollision && vMotion.MagnitudeSq() > 0.0f)
  {
    TBOOL bWon = TFALSE;
    for (TINT32 i = 0; i < rWorld.oObjects.m_iCount; i++)
    {
      ACollisionObject* pCandidate = rWorld.oObjects.m_apObjects[i];
      TCollisionContact oContact;
      if (!TestBoxObject(a_rCurrent, pCandidate, oContact)) continue;
      // Objects are tested at the end place only, and their time is estimated from the depth. It
      // is not clamped: a depth of 3 on a radius of 2 gives -0.5, which ranks before shallower
      // overlaps and enlarges the correction below.
      const TFLOAT fCandidate = fRadius > 0.0f ? 1.0f - oContact.m_fDepth / fRadius : 0.0f;
      if (!(fCandidate < fTime)) continue;
      fTime = fCandidate;
      vPoint = oContact.m_vPosition;
      vNormal = oContact.m_vNormal;
      pObject = pCandidate;
      iSurfaceKind = AVehicleRayCast::SurfaceKindOfFlags(pCandidate->GetFlags());
      bWon = TTRUE;
    }
    for (TINT32 i = 0; i < rWorld.iNumTriangles; i++)
    {
      const TCollisionTriangle& rTriangle = rWorld.aTriangles[i];
      // A face the box is moving away from cannot stop it; motion parallel to the face is still
      // tested.
      if (VehicleManagerCollisionDot(rTriangle.m_vNormal, vMotion) > 0.0f) continue;
      TVector4 vHitPoint, vHitNormal;
      const TFLOAT fCandidate = SweepOBBToOBBTriangle(oStart, a_rCurrent, rTriangle, vHitPoint, vHitNormal);
      if (!(fCandidate < fTime)) continue;
      fTime = fCandidate;
      vPoint = vHitPoint;
      vNormal = ms_bUsePlaneNormals ? rTriangle.m_vNormal : vHitNormal;
      pObject = rWorld.apOwners[i];
      iSurfaceKind = rWorld.aiSurfaceKinds[i];
      bWon = TTRUE;
    }
    // Takes back the motion after the impact, but only along the normal, so the box still slides.
    // A head-on motion of 2 met at 0.75 gives 2 * 0.25 + 0.02 = 0.52.
    if (bWon) vCorrection = vNormal * (VehicleManagerCollisionDot(vMotion * (fTime - 1.0f), vNormal) + 0.02f);
  }

  // Out of what the box ends in.
  TOBBox oEnd(a_rCurrent);
  MoveBox(oEnd, vCorrection);
  for (TINT32 iPass = 0; iPass < kEndPasses; iPass++)
  {
    Push oPush;
    if (!FindPush(oEnd, rWorld, TFALSE, oPush)) break;
    const TVector4 vPush = oPush.vNormal * oPush.fAmount;
    // The pushes add up on top of the sweep's correction, while the point, object and surface kind
    // are those of the last push.
    vCorrection.Add(vPush);
    MoveBox(oEnd, vPush);
    vPoint = oPush.vPoint;
    vNormal = oPush.vNormal;
    pObject = oPush.pObject;
    iSurfaceKind = oPush.iSurfaceKind;
  }

  // With neither a sweep hit nor a push there is nothing to correct, and this also guards the
  // division below.
  if (!(vCorrection.MagnitudeSq() > 0.0f)) return TFALSE;
  const TFLOAT fDepth = vCorrection.Magnitude();
  // The reported normal is the direction of the whole correction, not that of one surface, so that
  // normal times depth moves the body by exactly that correction. Pushes of 0.3 and 0.4 at right
  // angles give a depth of 0.5.
  a_pOut->m_vNormal = vCorrection * (1.0f / fDepth);
  a_pOut->m_vNormal.w = 1.0f;
  a_pOut->m_fDepth = fDepth;
  a_pOut->m_vPoint = vPoint;
  a_pOut->m_vPoint.w = 1.0f;
  a_pOut->m_fTimeOfImpact = fTime;
  a_pOut->m_vMotion = a_rCurrent.GetPosition() - a_rPrevious.GetPosition();
  a_pOut->m_iSurfaceKind = iSurfaceKind;
  a_pOut->m_pObject = pObject;
  return TTRUE;
}

// The unswept counterpart of SweepBox. It works from the current box alone and uses the previous
// one only for the reported motion.
TBOOL AVehicleManager::PushOutBox(ARigidBody* a_pBody, AVehicleRayCast* a_pOut, const TOBBox& a_rPrevious, const TOBBox& a_rCurrent)
{
  BoxWorld& rWorld = s_oBoxWorld;
  if (!GatherBoxWorld(a_pBody, a_rPrevious, a_rCurrent, TFALSE, rWorld)) return TFALSE;
  TOBBox oBox(a_rCurrent);
  TBOOL bFound = TFALSE;
  Push oLast;
  for (TINT32 iPass = 0; iPass < kStartPasses; iPass++)
  {
    Push oPush;
    if (!FindPush(oBox, rWorld, TTRUE, oPush)) break;
    MoveBox(oBox, oPush.vNormal * oPush.fAmount);
    // Each pass removes the deepest overlap left, and only the last push is reported, not the sum
    // as in SweepBox.
    oLast = oPush;
    bFound = TTRUE;
  }
  if (!bFound) return TFALSE;
  a_pOut->m_vNormal = oLast.vNormal;
  a_pOut->m_vNormal.w = 1.0f;
  a_pOut->m_fDepth = oLast.fAmount;
  a_pOut->m_vPoint = oLast.vPoint;
  a_pOut->m_vPoint.w = 1.0f;
  a_pOut->m_fTimeOfImpact = oLast.fTime;
  a_pOut->m_vMotion = a_rCurrent.GetPosition() - a_rPrevious.GetPosition();
  a_pOut->m_iSurfaceKind = oLast.iSurfaceKind;
  a_pOut->m_pObject = oLast.pObject;
  return TTRUE;
}

// Responses

void AVehicleManager::AddWorldContact(ARigidBody* a_pBody, AVehicleRayCast* a_pHit, TFLOAT a_fDeltaTime)
{
  ACollisionObject* pObject = a_pHit->m_pObject;
  const ARigidBodyMaterial& rMaterial = a_pBody->GetMaterial();
  // An object gets a response only if all its flags lie within the body's mask. With a mask of
  // 0x30, flags 0x10 respond and 0x110 do not. Without a response the contact is still recorded,
  // but with no impulse and no movement, and ResolveContacts passes over it.
  const TBOOL bResponds = !pObject || (pObject->GetFlags() & ~rMaterial.m_uiResponseMask) == 0;

  TFLOAT fMagnitude = 0.0f;
  TVector4 vImpulse = kVehicleManagerCollisionZero;
  TVector4 vOffset = kVehicleManagerCollisionZero;
  if (bResponds)
  {
    const TFLOAT e = TMath::Sqrt(kWorldRestitution * rMaterial.m_fRestitution);
    const TFLOAT fFriction = TMath::Sqrt(kWorldFriction * rMaterial.m_fFriction);
    // The step's gravity is not an approach: a body at rest gets no bounce
    // from it.
    const TVector4 vSaved = a_pBody->GetVelocity();
    TVector4 vVelocity = vSaved;
    vVelocity.y -= APhysicsVehicle::GRAVITY * a_fDeltaTime;
    a_pBody->SetLinearVelocity(vVelocity);

    const TVector4& rCentre = a_pBody->GetCentreOfMass();
    // The lever arm at the moment of impact: the centre of mass is taken back by the motion that
    // followed it. With a motion of 4 and a time of 0.75 it goes back by 1.
    vOffset = a_pHit->m_vPoint - (rCentre - a_pHit->m_vMotion * (1.0f - a_pHit->m_fTimeOfImpact));
    // The same arm laid off from the present centre, because the impulse functions work on the
    // body where it is now. This has to come before MoveBy shifts the body.
    const TVector4 vAt = rCentre + vOffset;
    const TFLOAT fImpulse = pObject && (pObject->GetFlags() & kHeavyObjectFlag)
                                ? a_pBody->ComputeImpulseAgainstMass(vAt, a_pHit->m_vNormal, kHeavyObjectMass, kVehicleManagerCollisionZero, a_pHit->m_vPoint)
                                : a_pBody->ComputeImpulse(vAt, a_pHit->m_vNormal);
    // With e = 0.2, an impulse of 10 that just stops the approach becomes 12, the extra 2 being
    // the bounce.
    fMagnitude = (e + 1.0f) * fImpulse;
    a_pHit->m_fImpulse = fMagnitude;
    vImpulse = a_pHit->m_vNormal * fMagnitude;
    if (fFriction > 0.0f) vImpulse.Add(a_pBody->ComputeFrictionImpulse(vAt, a_pHit->m_vNormal, fMagnitude, fFriction));

    // The velocity goes back unchanged, since the impulse is only stored for ResolveContacts. The
    // position is corrected at once, because the next pass of the caller's loop reads it.
    a_pBody->SetLinearVelocity(vSaved);
    a_pBody->MoveBy(a_pHit->m_vNormal * a_pHit->m_fDepth);
  }

  ARigidBodyContact* pContact = AllocContact();
  // If no contact can be had, the body has still been moved out, but no impulse will follow.
  if (!pContact) return;
  pContact->m_fMagnitude = fMagnitude;
  pContact->m_vImpulse = vImpulse;
  pContact->m_vOffset = vOffset;
  pContact->m_vPoint = a_pHit->m_vPoint;
  pContact->m_vNormal = a_pHit->m_vNormal;
  pContact->m_fTimeOfImpact = a_pHit->m_fTimeOfImpact;
  pContact->m_iSurfaceKind = a_pHit->m_iSurfaceKind;
  pContact->m_pObject = pObject;
  a_pBody->AddContact(pContact);
}

// Applies a step's contacts as one average impulse at one average offset, so that several points
// touching the same surface do not multiply the response.
TBOOL AVehicleManager::ResolveContacts(ARigidBody* a_pBody, TINT32& a_riCount, TVector4& a_rImpulse)
{
  TINT32 iCount = 0;
  TVector4 vImpulse = kVehicleManagerCollisionZero, vOffset = kVehicleManagerCollisionZero, vCorrection = kVehicleManagerCollisionZero;
  for (TINT32 i = 0; i < a_pBody->GetNumContacts(); i++)
  {
    const ARigidBodyContact* pContact = a_pBody->GetContact(i);
    // World contacts without an impulse would only dilute the average. Contacts with another body
    // stay in even at zero, because they may carry a correction.
    if (!pContact->m_pOtherBody && pContact->m_fMagnitude == 0.0f) continue;
    iCount++;
    vImpulse.Add(pContact->m_vImpulse);
    vOffset.Add(pContact->m_vOffset);
    vCorrection.Add(pContact->m_vCorrection);
  }
  a_riCount = iCount;
  if (iCount == 0)
  {
    a_rImpulse = kVehicleManagerCollisionZero;
    return TFALSE;
  }
  const TFLOAT fShare = 1.0f / TFLOAT(iCount);
  // Impulses and offsets are averaged, but the corrections stay a sum: two contacts with impulses
  // of 10 and 6 and corrections of 0.1 each give 8 and 0.2.
  vImpulse.Multiply(fShare);
  vOffset.Multiply(fShare);

  // The step's own force and torque are set aside so that ApplyImpulses acts on the contact
  // impulse alone, and are put back afterwards for whatever uses them next.
  const TVector4 vForce = a_pBody->GetForce();
  const TVector4 vTorque = a_pBody->GetTorque();
  a_pBody->SetForce(kVehicleManagerCollisionZero);
  a_pBody->SetTorque(kVehicleManagerCollisionZero);
  a_pBody->AddForceAtPoint(vImpulse, a_pBody->GetCentreOfMass() + vOffset * a_pBody->GetContactOffsetScale());
  // A duration of 1 makes the force count as the impulse in full, whatever the length of the step.
  a_pBody->ApplyImpulses(1.0f);
  a_pBody->SetForce(vForce);
  a_pBody->SetTorque(vTorque);
  a_pBody->MoveBy(vCorrection);
  a_rImpulse = vImpulse;
  return TTRUE;
}

// Bodies against each other

TBOOL AVehicleManager::BodiesMayTouch(ARigidBody* a_pA, ARigidBody* a_pB)
{
  const TVector4 vA = VehicleManagerCollisionTransformPoint(a_pA->GetMatrix(), a_pA->GetShape().GetCentre());
  const TVector4 vB = VehicleManagerCollisionTransformPoint(a_pB->GetMatrix(), a_pB->GetShape().GetCentre());
  const TFLOAT fReach = a_pA->GetShape().GetRadius() + a_pB->GetShape().GetRadius();
  // Compares squares to avoid a root. Bounding spheres that just touch do not count: radii of 1
  // and 2 at a distance of 3 fail.
  return (vB - vA).MagnitudeSq() < fReach * fReach;
}

TBOOL AVehicleManager::CollideBodies(ARigidBody* a_pA, ARigidBody* a_pB, TFLOAT a_fDeltaTime)
{
  // The boxes of the two shapes are used whatever kind the shapes are, and only at their current
  // places.
  const TOBBox oA = WorldBox(a_pA->GetMatrix(), a_pA->GetShape().GetBox());
  const TOBBox oB = WorldBox(a_pB->GetMatrix(), a_pB->GetShape().GetBox());
  TCollisionContact oContact;
  if (CollideOBBOBB(oA, oB, oContact))
  {
    AVehicleRayCast oHit;
    oHit.m_vPoint = oContact.m_vPosition;
    oHit.m_fDepth = oContact.m_fDepth;
    // Towards a.
    oHit.m_vNormal = oContact.m_vNormal;
    oHit.m_vNormal.Negate();
    oHit.m_vNormal.Normalise();
    const TFLOAT fRadius = a_pA->GetShape().GetRadius();
    oHit.m_fTimeOfImpact = fRadius > 0.0f ? VehicleManagerCollisionClamp01(1.0f - oContact.m_fDepth / fRadius) : 0.0f;
    // Only a filler, as AddBodyContact does not read the motion.
    oHit.m_vMotion = TVector4::VEC_POSY;
    AddBodyContact(a_pA, a_pB, &oHit, a_fDeltaTime);
  }
  return a_pA->GetNumContacts() > 0;
}

void AVehicleManager::AddBodyContact(ARigidBody* a_pA, ARigidBody* a_pB, AVehicleRayCast* a_pHit, TFLOAT a_fDeltaTime)
{
  const TFLOAT fSeparation = a_pHit->m_fDepth + kMargin;
  const TFLOAT k = 1.0f / (a_pA->GetMass() + a_pB->GetMass());
  // Each body moves in proportion to the other's mass, so the lighter one gives way more. Masses
  // of 1 and 3 give 0.75 and -0.25; the second is negative because the normal points towards a.
  // The two masses must not add up to zero.
  const TFLOAT afShares[2] = {k * a_pB->GetMass(), -k * a_pA->GetMass()};
  ARigidBody* apBodies[2] = {a_pA, a_pB};
  TVector4 avCorrections[2] = {kVehicleManagerCollisionZero, kVehicleManagerCollisionZero};
  // Each body tries its share of the separation, the world pushing back;
  // what it reached becomes its correction and it goes back.
  for (TINT32 i = 0; i < 2; i++)
  {
    if (afShares[i] == 0.0f) continue;
    ARigidBody* pBody = apBodies[i];
    const TVector4 vBefore = pBody->GetPosition();
    pBody->MoveBy(a_pHit->m_vNormal * (fSeparation * afShares[i]));
    // Any world contact met during this trial stays on the body after its position is restored,
    // and is resolved together with the contacts added below.
    CollideShape(pBody, a_fDeltaTime);
    // What the world allowed, not what was asked for: a body told to move 0.3 that a wall holds at
    // 0.1 gets a correction of 0.1.
    avCorrections[i] = pBody->GetPosition() - vBefore;
    avCorrections[i].w = 0.0f;
    // Put back before the other body's trial and before the impulses are computed, so both work
    // from the original places. ResolveContacts makes the real move.
    pBody->SetPosition(vBefore, TFALSE);
  }

  const TFLOAT fFriction = TMath::Sqrt(a_pA->GetMaterial().m_fFriction * a_pB->GetMaterial().m_fFriction);
  const TFLOAT e = TMath::Sqrt(a_pA->GetMaterial().m_fRestitution * a_pB->GetMaterial().m_fRestitution);
  // One impulse serves both bodies. It is computed for a and negated for b below, which keeps
  // their total momentum unchanged.
  const TFLOAT j = a_pA->ComputeImpulseAgainstBody(a_pHit->m_vPoint, a_pHit->m_vNormal, *a_pB) * (e + 1.0f);
  TVector4 vImpulse = a_pHit->m_vNormal * j;
  if (fFriction > 0.0f) vImpulse.Add(a_pA->ComputeFrictionImpulseAgainstBody(a_pHit->m_vPoint, a_pHit->m_vNormal, *a_pB, j, fFriction));

  for (TINT32 i = 0; i < 2; i++)
  {
    ARigidBodyContact* pContact = AllocContact();
    // A failed allocation costs only this body its contact; the other one is still tried.
    if (!pContact) continue;
    ARigidBody* pOther = apBodies[1 - i];
    pContact->m_vPoint = a_pHit->m_vPoint;
    pContact->m_vNormal = a_pHit->m_vNormal;
    pContact->m_vImpulse = vImpulse;
    if (i == 1) pContact->m_vImpulse.Negate();
    // With no offset of its own, this impulse adds no lever arm when ResolveContacts averages, so
    // a body with only such contacts is pushed through its centre of mass and gets no spin.
    pContact->m_vOffset = kVehicleManagerCollisionZero;
    pContact->m_fMagnitude = j;
    pContact->m_pOtherBody = pOther;
    // Points into the other body, which must therefore outlive the contact.
    pContact->m_pOtherMaterial = &pOther->GetMaterial();
    pContact->m_iSurfaceKind = -1;
    pContact->m_pObject = a_pHit->m_pObject;
    pContact->m_fTimeOfImpact = a_pHit->m_fTimeOfImpact;
    pContact->m_vCorrection = avCorrections[i];
    apBodies[i]->AddContact(pContact);
  }
}
