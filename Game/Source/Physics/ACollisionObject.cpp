/*
 * Holds what the kinds of collision object share: joining and leaving the manager's list and the
 * hash, and the detailed steps of ray, sweep and sphere queries. Those steps follow one pattern: a
 * simple shape gates the query, and where the target has collision data its faces then decide the
 * answer. For rays the caller has already tested the shape, and plain mesh objects are swept
 * without any shape test.
 */
#include "Physics/ACollisionObject.h"

#include "Math/TMath.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/AHitResult.h"
#include "Physics/AObjectHash.h"
#include "Physics/APhysics.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ACollisionObject, TObject, 0, 1)

const TVector4 ACollisionObject::DOWN(0.0f, -1.0f, 0.0f, 1.0f);

TBOOL ACollisionObjectHitList::Add(ACollisionObject* a_pObject)
{
  if (!TVERIFY(m_iCount < MAX_OBJECTS)) return TFALSE;
  m_apObjects[m_iCount++] = a_pObject;
  return TTRUE;
}

void ACollisionObject::Enable()
{
  ACollisionManager* pManager = ACollisionManager::GetSingleton();
  // An object already in the list is not added again, so a second call amounts to a rehash.
  if (pManager && !IsEnabled()) pManager->GetObjectList().PushBack(this);
  Rehash();
}

void ACollisionObject::Disable()
{
  // Done even for an object that is not enabled, because Rehash can give it cells without Enable.
  RemoveFromHash();
  if (IsEnabled()) T2GenericDList::Node::Remove();
}

void ACollisionObject::Rehash()
{
  if (AObjectHashMain* pHash = AObjectHashMain::GetSingleton()) pHash->AssignHash(this);
}

TBOOL ACollisionObject::FinishRayHit(const APhysics::ARay& a_rRay, AHitResult& a_rResult, TFLOAT a_fShapeDistance)
{
  // Written before the faces are tested, so a result that names this object is no proof of a hit;
  // go by the return value.
  a_rResult.m_pObject = this;
  if (!m_pCollisionData)
  {
    a_rResult.m_fDistance = a_fShapeDistance;
    return TTRUE;
  }

  ACollisionModelRayHitList oHits;
  // The result's distance goes in as the limit and comes out as the nearest face's; the shape's
  // distance is not used. Culling is off, so faces met from behind can be in the list, and the
  // loop below leaves out their normals.
  if (!m_pCollisionData->CollideRayHits(a_rRay.m_vOrigin, a_rRay.m_vDirection, a_rResult.m_fDistance, &oHits, 0, TFALSE)) return TFALSE;

  // The normals of the faces met from the front.
  TVector4 vSum(0.0f, 0.0f, 0.0f, 1.0f);
  for (TINT32 i = 0; i < oHits.m_iNumHits; i++)
  {
    TVector4 vNormal;
    oHits.m_aHits[i].GetNormal(vNormal);
    if (TVector4::DotProduct3(vNormal, a_rRay.m_vDirection) <= 0.0f) vSum.Add(vNormal);
  }
  // Almost straight down: tilted by a degree.
  if (TVector4::DotProduct3(vSum, DOWN) >= 0.9f) vSum.AsVector3().RotateX(0.01745329f);
  vSum.Normalise();
  a_rResult.m_vNormal = vSum;
  return TTRUE;
}

TBOOL ACollisionObject::SweepSphereAgainst(ACollisionObject* a_pTarget, TFLOAT a_fRadius, TFLOAT& a_rfT, const TVector4& a_rDirection,
                                           const TVector4& a_rStart, TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap)
{
  TFLOAT fPlane = 0.0f;
  // An exact class test: an object of a class derived from the mesh takes the capsule path below.
  if (a_pTarget->IsExactly(&ACollisionObjectMesh::ms_oClass))
  {
    ACollisionData* pData = a_pTarget->GetCollisionData();
    if (!static_cast<ACollisionObjectMesh*>(a_pTarget)->IsMeshEnabled() || !pData) return TFALSE;
    return pData->CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfT, a_rNormal, a_fStepLimit, a_rfStepGap, fPlane);
  }

  // The capsule test writes into a_rNormal, so the caller's normal is saved for the case where the
  // contact is no nearer.
  const TVector4 vIncoming = a_rNormal;
  TFLOAT fLocal = a_rfT;
  if (!TMath::SweptSphereCapsule(a_rStart, a_fRadius, a_rDirection, a_pTarget->GetPositionPoint(), a_pTarget->GetRadius(), DOWN,
                                 TMath::Max(a_pTarget->GetHeight(), 0.0f), fLocal, a_rNormal, TOLERANCE))
    return TFALSE;

  ACollisionData* pData = a_pTarget->GetCollisionData();
  if (!pData)
  {
    // A contact at the same distance does not count: with 2.0 passed in and the capsule met at
    // 2.0, the earlier normal is put back and the answer is false.
    if (fLocal == a_rfT)
    {
      a_rNormal = vIncoming;
      return TFALSE;
    }
    // Contacts are horizontal: an upward normal is flattened.
    if (a_rNormal.y > 0.0f)
    {
      a_rNormal.y = 0.0f;
      a_rNormal.Normalise();
    }
    a_rfT = fLocal;
    return TTRUE;
  }
  // The faces are swept with the caller's distance, not the capsule's, and with no step allowance;
  // the gap goes to a local, so a_rfStepGap stays as it was.
  TFLOAT fGap = 0.0f;
  return pData->CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfT, a_rNormal, 0.0f, fGap, fPlane);
}

TBOOL ACollisionObject::SphereAgainst(ACollisionObject* a_pTarget, const TVector4& a_rCentre, TFLOAT a_fRadius, const TVector4& a_rDataCentre,
                                      TFLOAT& a_rfDistance, TVector4& a_rNormal)
{
  const TFLOAT fHeight = a_pTarget->GetHeight();
  TFLOAT fLocal = a_rfDistance;
  if (fHeight <= 0.0f)
  {
    const TVector3& rTarget = *a_pTarget->GetPosition();
    // Answers just yes or no, so for a target without collision data the distance and normal stay
    // as the caller passed them.
    if (!TMath::SpheresIntersect(TSphere(a_rCentre.AsVector3(), a_fRadius), TSphere(rTarget, a_pTarget->GetRadius()))) return TFALSE;
  }
  else if (!TMath::SphereCapsuleOverlap(a_rCentre, a_fRadius, a_pTarget->GetPositionPoint(), a_pTarget->GetRadius(), DOWN, fHeight, fLocal, a_rNormal,
                                        TOLERANCE))
  {
    return TFALSE;
  }

  if (ACollisionData* pData = a_pTarget->GetCollisionData())
    return pData->CollideSphere(TVector4(a_rDataCentre.x, a_rDataCentre.y, a_rDataCentre.z, a_fRadius), a_rfDistance, a_rNormal, -1, 0);
  a_rfDistance = fLocal;
  return TTRUE;
}
