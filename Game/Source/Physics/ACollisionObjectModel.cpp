/*
 * Runs ray, sphere and sweep queries for a capsule that may carry collision data. The capsule test
 * comes first as a cheap gate; when it passes and there is data, the models give the final answer,
 * otherwise the capsule's own result stands. The queries begin with ApplyTransform, so the data is
 * placed by this object's transform before it is used. The capsule's position and the transform
 * are stored apart, and changing one does not change the other.
 */
#include "Physics/ACollisionObjectModel.h"

#include "Math/TMath.h"
#include "Physics/ACollisionData.h"
#include "Physics/AHitResult.h"
#include "Physics/APhysics.h"
#include "Render/TSceneObject.h"

using namespace Vorlen;

TDEFINE_CLASS(ACollisionObjectModel, ACollisionObject, 0, 1)

ACollisionObjectModel::ACollisionObjectModel() : m_vPosition(0.0f, 0.0f, 0.0f), m_fRadius(0.0f), m_vAxis(TVector4::VEC_NEGY), m_fLength(0.0f)
{
  m_uiFlags = Flags_Primitive;
}

ACollisionObjectModel::~ACollisionObjectModel()
{
  if (IsEnabled()) Disable();
}

TBOOL ACollisionObjectModel::Create(const TVector4& a_rPosition, TFLOAT a_fRadius, TFLOAT a_fLength, const TVector4& a_rAxis, TUINT32 a_uiExtraFlags,
                                    ACollisionData* a_pCollisionData, const TTransformObject* a_pTransform)
{
  m_pCollisionData = a_pCollisionData;
  if (a_pTransform)
    m_oTransform = *a_pTransform;
  else
    m_oTransform.SetMatrix(TMatrix44::IDENTITY);
  m_fRadius = a_fRadius;
  m_fLength = a_fLength;
  m_vAxis = a_rAxis;
  m_vPosition = a_rPosition.AsVector3();
  // Extra flags are added to those already held, so a second Create does not clear the flags of
  // the first.
  if (a_uiExtraFlags) m_uiFlags |= a_uiExtraFlags;
  // Enabled last, when the shape, data and transform are all in place.
  Enable();
  return TTRUE;
}

void ACollisionObjectModel::ApplyTransform()
{
  if (m_pCollisionData) m_pCollisionData->SetTransform(&m_oTransform);
}

TFLOAT ACollisionObjectModel::GetHashRadius()
{
  // Only the horizontal reach of the axis counts. A level unit axis with length 4 and radius 1
  // gives (1 * 4 * 0.5 + 1) * 1.5 = 4.5; an upright one gives 1.5 whatever its length.
  return (m_vAxis.MagnitudeXZ() * m_fLength * 0.5f + m_fRadius) * 1.5f;
}

const TVector4* ACollisionObjectModel::GetHashPosition()
{
  static TVector4 s_vPosition;
  s_vPosition = TVector4(m_vPosition) + m_vAxis * 0.5f;
  return &s_vPosition;
}

TBOOL ACollisionObjectModel::CollideRay(const APhysics::ARay& a_rRay, AHitResult& a_rResult)
{
  ApplyTransform();
  // Written before any test, so a miss at the capsule leaves the full ray length and no object in
  // the result.
  a_rResult.m_fDistance = a_rRay.m_fLength;
  a_rResult.m_pObject = TNULL;
  const TVector4 vPosition(m_vPosition);
  TFLOAT fDistance = a_rRay.m_fLength;

  // With models, a ray that starts or ends inside the capsule goes to them.
  TBOOL bInside = TFALSE;
  if (m_pCollisionData)
  {
    const TVector4 vEnd = a_rRay.m_vOrigin + a_rRay.m_vDirection * a_rRay.m_fLength;
    bInside = TMath::IsPointInCapsule(a_rRay.m_vOrigin, vPosition, m_vAxis, m_fRadius, m_fLength) ||
              TMath::IsPointInCapsule(vEnd, vPosition, m_vAxis, m_fRadius, m_fLength);
  }
  // When bInside is set the capsule test is skipped, so FinishRayHit starts from the full ray
  // length and the normal has not been written here.
  if (!bInside && !TMath::RayCapsuleHit(a_rRay.m_vOrigin, a_rRay.m_vDirection, vPosition, m_fRadius, m_vAxis, m_fLength, fDistance, a_rResult.m_vNormal,
                                        TOLERANCE))
    return TFALSE;
  return FinishRayHit(a_rRay, a_rResult, fDistance);
}

TBOOL ACollisionObjectModel::Sweep(ACollisionObject* a_pTarget, TFLOAT& a_rfT, const TVector4& a_rDirection, const TVector4& a_rStart, TVector4& a_rNormal,
                                   TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap)
{
  ApplyTransform();
  // The capsule test works on a copy. A miss leaves a_rfT as it was, and the target's models are
  // swept with the caller's value and not with the capsule's.
  TFLOAT fLocal = a_rfT;
  // The target is taken as an upright capsule hanging from its position point; a height of 0 or
  // less makes it a sphere.
  if (!TMath::SweptSphereCapsule(a_rStart, m_fRadius, a_rDirection, a_pTarget->GetPositionPoint(), a_pTarget->GetRadius(), DOWN,
                                 TMath::Max(a_pTarget->GetHeight(), 0.0f), fLocal, a_rNormal, TOLERANCE))
    return TFALSE;

  if (ACollisionData* pData = a_pTarget->GetCollisionData())
  {
    TFLOAT fPlane = 0.0f;
    return pData->CollideSweptSphere(a_rStart, m_fRadius, a_rDirection, a_rfT, a_rNormal, a_fStepLimit, a_rfStepGap, fPlane);
  }
  if (fLocal < 0.0f)
  {
    // Already overlapping: pushed apart across the ground.
    TVector4 vOffset = a_rStart - a_pTarget->GetPositionPoint();
    vOffset.y = 0.0f;
    const TFLOAT fLengthSq = vOffset.MagnitudeSq();
    // Centres in one vertical line have no horizontal direction, so the capsule test's normal and
    // distance are kept and nothing is divided by 0.
    if (fLengthSq > 0.0f)
    {
      const TFLOAT fLength = TMath::Sqrt(fLengthSq);
      a_rNormal = vOffset / fLength;
      // The result is negative, the overlap plus 0.01. Radii 1 and 0.5 with centres 1.2 apart give
      // 1.2 - 1.5 - 0.01 = -0.31, along a normal pointing from the target to the mover.
      fLocal = fLength - (a_pTarget->GetRadius() + m_fRadius) - 0.01f;
    }
  }
  a_rfT = fLocal;
  return TTRUE;
}

TBOOL ACollisionObjectModel::SweepAgainst(ACollisionObject* a_pTarget, TFLOAT& a_rfT, const TVector4& a_rDirection, const TVector4& a_rStart,
                                          TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap)
{
  return Sweep(a_pTarget, a_rfT, a_rDirection, a_rStart, a_rNormal, a_fStepLimit, a_rfStepGap);
}

TBOOL ACollisionObjectModel::SweepAgainstNoNormal(ACollisionObject* a_pTarget, TFLOAT& a_rfT, const TVector4& a_rDirection, const TVector4& a_rStart,
                                                  TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap)
{
  // The caller wants no normal, so it lands in a scratch vector; a_rfT and the step gap still come
  // back.
  TVector4 vScratch = GetPositionPoint();
  return Sweep(a_pTarget, a_rfT, a_rDirection, a_rStart, vScratch, a_fStepLimit, a_rfStepGap);
}

TBOOL ACollisionObjectModel::CollideSphere(ACollisionObject* a_pTarget, const TVector4& a_rCentre, TFLOAT& a_rfDistance, TVector4& a_rNormal)
{
  ApplyTransform();
  TFLOAT fLocal = a_rfDistance;
  if (!TMath::SphereCapsuleOverlap(a_rCentre, m_fRadius, a_pTarget->GetPositionPoint(), a_pTarget->GetRadius(), DOWN,
                                   TMath::Max(a_pTarget->GetHeight(), 0.0f), fLocal, a_rNormal, TOLERANCE))
    return TFALSE;
  // The capsules overlap, but with data the models may still answer false. They receive the
  // caller's distance, not the capsule's.
  if (ACollisionData* pData = a_pTarget->GetCollisionData())
    return pData->CollideSphere(TVector4(a_rCentre.x, a_rCentre.y, a_rCentre.z, m_fRadius), a_rfDistance, a_rNormal, -1, 0);
  a_rfDistance = fLocal;
  return TTRUE;
}

TBOOL ACollisionObjectModel::CollideSweptSphere(ACollisionObject* a_pMover, TFLOAT& a_rfT, const TVector4& a_rDirection, const TVector4& a_rStart,
                                                TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap)
{
  ApplyTransform();
  // Kept because the capsule test writes over a_rNormal, and both a rejected hit and the models'
  // sweep need the caller's value back.
  const TVector4 vIncoming = a_rNormal;
  const TFLOAT fMoverRadius = a_pMover->GetRadius();
  TFLOAT fLocal = a_rfT;
  if (!TMath::SweptSphereCapsule(a_rStart, fMoverRadius, a_rDirection, TVector4(m_vPosition), m_fRadius, m_vAxis, m_fLength, fLocal, a_rNormal, TOLERANCE))
    return TFALSE;

  if (!m_pCollisionData)
  {
    // A hit that does not change the distance counts as a miss. The exact comparison works because
    // fLocal began as a copy of a_rfT.
    if (fLocal == a_rfT)
    {
      a_rNormal = vIncoming;
      return TFALSE;
    }
    // An upward normal is laid flat, so the bare capsule pushes a mover sideways and not up: (0.6,
    // 0.8, 0) becomes (1, 0, 0). Level and downward normals stay as they are.
    if (a_rNormal.y > 0.0f)
    {
      a_rNormal.y = 0.0f;
      a_rNormal.Normalise();
    }
    a_rfT = fLocal;
    return TTRUE;
  }

  // The models decide; a mover that starts inside (negative t) is swept
  // with the positive value and given it back negative.
  a_rNormal = vIncoming;
  const TBOOL bNegative = a_rfT < 0.0f;
  TFLOAT t = bNegative ? -a_rfT : a_rfT;
  TFLOAT fPlane = 0.0f;
  // Only the x of the scale picks the sweep, so the scale is taken as uniform here.
  const TBOOL bHit = m_oTransform.GetScale().x != 1.0f
                         ? m_pCollisionData->CollideSweptSphereScaled(a_rStart, fMoverRadius, a_rDirection, t, a_rNormal, a_fStepLimit, a_rfStepGap, fPlane)
                         : m_pCollisionData->CollideSweptSphere(a_rStart, fMoverRadius, a_rDirection, t, a_rNormal, a_fStepLimit, a_rfStepGap, fPlane);
  // The sign goes back on a miss too: -0.5 is swept as 0.5, and if that comes back as 0.2 the
  // caller gets -0.2.
  a_rfT = bNegative ? -t : t;
  return bHit;
}

void ACollisionObjectModel::SyncTransform()
{
  if (!m_pCollisionData) return;
  if (TSceneObject* pSceneObject = m_pCollisionData->GetSceneObject()) pSceneObject->GetTransform() = m_oTransform;
  m_pCollisionData->SetTransform(&m_oTransform);
}

TBOOL ACollisionObjectModel::SetRadius(TFLOAT a_fRadius)
{
  // The hash radius is built from this radius, so a change needs a rehash; an equal value skips
  // that cost.
  if (a_fRadius != m_fRadius)
  {
    m_fRadius = a_fRadius;
    Rehash();
  }
  return TTRUE;
}

void ACollisionObjectModel::Move(const TVector4& a_rDirection, TFLOAT a_fScale)
{
  // Shifts the capsule alone; m_oTransform, which places the models, is not moved with it.
  m_vPosition.Add(TVector3(a_rDirection.x * a_fScale, a_rDirection.y * a_fScale, a_rDirection.z * a_fScale));
}

TBOOL ACollisionObjectModel::SetRadiusAndPosition(TFLOAT a_fRadius, const TVector4& a_rPosition)
{
  // Both comparisons are made before either store, and one rehash then covers both changes.
  const TBOOL bRadius = a_fRadius != m_fRadius;
  const TBOOL bPosition = !m_vPosition.Equals(a_rPosition.AsVector3());
  if (bRadius) m_fRadius = a_fRadius;
  if (bPosition) m_vPosition = a_rPosition.AsVector3();
  if (bRadius || bPosition) Rehash();
  return TTRUE;
}
