/*
 * Gives an upright capsule its ray, sweep and sphere queries, and keeps the hash in step with its
 * shape. The queries pass this object's shape to helpers of the base class, which finish the work
 * against the target. The setters here rehash only when a value really changes, while those of the
 * dummy class just store. Create ends enabled and Setup ends disabled, so the choice between them
 * decides whether others can meet the object.
 */
#include "Physics/ACollisionObjectSimple.h"

#include <cstddef>

#include "Math/TMath.h"
#include "Physics/AHitResult.h"
#include "Physics/APhysics.h"

using namespace Vorlen;

TDEFINE_CLASS(ACollisionObjectSimple, ACollisionObject, 0, 1)
TDEFINE_CLASS(ACollisionObjectSimpleDummy, ACollisionObjectSimple, 0, 1)

// Position and radius read as one sphere record.
static_assert(offsetof(TSphere, m_fRadius) == sizeof(TVector3));

ACollisionObjectSimple::ACollisionObjectSimple() : m_vPosition(0.0f, 0.0f, 0.0f), m_fRadius(0.0f), m_fHeight(0.0f), m_fHeightOffset(0.0f)
{
  // GetBoundingSphere reads m_vPosition and m_fRadius as one TSphere. The vector must therefore be
  // three packed floats, and m_fRadius must stay declared directly after it.
  static_assert(sizeof(m_vPosition) == 12);
  m_uiFlags = Flags_Primitive;
}

ACollisionObjectSimple::~ACollisionObjectSimple()
{
  // A mesh object has already cleared its data pointer in its own destructor when this runs.
  if (IsEnabled()) Disable();
}

TBOOL ACollisionObjectSimple::Create(const TVector4& a_rPosition, TFLOAT a_fRadius, TFLOAT a_fHeight, TFLOAT a_fHeightOffset, TUINT32 a_uiExtraFlags,
                                     ACollisionData* a_pCollisionData)
{
  m_pCollisionData = a_pCollisionData;
  m_fHeightOffset = a_fHeightOffset;
  m_fRadius = a_fRadius;
  m_fHeight = a_fHeight;
  m_vPosition = a_rPosition.AsVector3();
  if (a_uiExtraFlags) m_uiFlags |= a_uiExtraFlags;
  Enable();
  return TTRUE;
}

TBOOL ACollisionObjectSimple::Setup(const TVector4& a_rPosition, TFLOAT a_fRadius, TFLOAT a_fHeight, TFLOAT a_fHeightOffset, TUINT32 a_uiExtraFlags,
                                    ACollisionData* a_pCollisionData)
{
  m_pCollisionData = a_pCollisionData;
  m_fHeightOffset = a_fHeightOffset;
  m_fRadius = a_fRadius;
  m_fHeight = a_fHeight;
  m_vPosition = a_rPosition.AsVector3();
  if (a_uiExtraFlags) m_uiFlags |= a_uiExtraFlags;
  // Also takes out an object that an earlier Create had enabled.
  Disable();
  return TTRUE;
}

TBOOL ACollisionObjectSimple::CollideRay(const APhysics::ARay& a_rRay, AHitResult& a_rResult)
{
  // The result is set up as a miss first, so a failed test leaves the ray's length and no object.
  a_rResult.m_fDistance = a_rRay.m_fLength;
  a_rResult.m_pObject = TNULL;
  TFLOAT fDistance = a_rRay.m_fLength;
  // The capsule runs down from the position by the height; the height offset plays no part in this
  // test.
  if (!TMath::RayCapsuleHit(a_rRay.m_vOrigin, a_rRay.m_vDirection, GetPositionPoint(), m_fRadius, DOWN, GetCapsuleLength(), fDistance, a_rResult.m_vNormal,
                            TOLERANCE))
    return TFALSE;
  return FinishRayHit(a_rRay, a_rResult, fDistance);
}

TBOOL ACollisionObjectSimple::SweepAgainst(ACollisionObject* a_pTarget, TFLOAT& a_rfT, const TVector4& a_rDirection, const TVector4& a_rStart,
                                           TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap)
{
  // The radius comes through the virtual getter, so a mesh object that inherits this sweep uses
  // its own sphere radius and not m_fRadius.
  return SweepSphereAgainst(a_pTarget, GetRadius(), a_rfT, a_rDirection, a_rStart, a_rNormal, a_fStepLimit, a_rfStepGap);
}

TBOOL ACollisionObjectSimple::SweepAgainstNoNormal(ACollisionObject* a_pTarget, TFLOAT& a_rfT, const TVector4& a_rDirection, const TVector4& a_rStart,
                                                   TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap)
{
  TVector4 vScratch = GetPositionPoint();
  return SweepSphereAgainst(a_pTarget, GetRadius(), a_rfT, a_rDirection, a_rStart, vScratch, a_fStepLimit, a_rfStepGap);
}

TBOOL ACollisionObjectSimple::CollideSphere(ACollisionObject* a_pTarget, const TVector4& a_rCentre, TFLOAT& a_rfDistance, TVector4& a_rNormal)
{
  // Two centres are in play: this object's sphere, lowered by the height offset (y 10 with offset
  // 0.5 gives 9.5), and a_rCentre from the caller.
  return SphereAgainst(a_pTarget, GetSphereCentre(), m_fRadius, a_rCentre, a_rfDistance, a_rNormal);
}

TBOOL ACollisionObjectSimple::SetRadius(TFLOAT a_fRadius)
{
  if (a_fRadius != m_fRadius)
  {
    m_fRadius = a_fRadius;
    Rehash();
  }
  return TTRUE;
}

void ACollisionObjectSimple::Move(const TVector4& a_rDirection, TFLOAT a_fScale)
{
  m_vPosition.Add(TVector3(a_rDirection.x * a_fScale, a_rDirection.y * a_fScale, a_rDirection.z * a_fScale));
}

TBOOL ACollisionObjectSimple::SetRadiusAndPosition(TFLOAT a_fRadius, const TVector4& a_rPosition)
{
  const TBOOL bRadius = a_fRadius != m_fRadius;
  const TBOOL bPosition = !m_vPosition.Equals(a_rPosition.AsVector3());
  if (bRadius) m_fRadius = a_fRadius;
  if (bPosition) m_vPosition = a_rPosition.AsVector3();
  // One rehash after both stores, so the hash never sees the new radius with the old position.
  if (bRadius || bPosition) Rehash();
  return TTRUE;
}

void ACollisionObjectSimple::SetPosition(const TVector4& a_rPosition)
{
  if (m_vPosition.Equals(a_rPosition.AsVector3())) return;
  m_vPosition = a_rPosition.AsVector3();
  Rehash();
}

TBOOL ACollisionObjectSimpleDummy::SetRadius(TFLOAT a_fRadius)
{
  // No comparison is needed, since there is no rehash to save.
  m_fRadius = a_fRadius;
  return TTRUE;
}

TBOOL ACollisionObjectSimpleDummy::SetRadiusAndPosition(TFLOAT a_fRadius, const TVector4& a_rPosition)
{
  // Nothing here enables the object either; fill a dummy with Setup, because the inherited Create
  // would enable it.
  m_fRadius = a_fRadius;
  m_vPosition = a_rPosition.AsVector3();
  return TTRUE;
}

void ACollisionObjectSimpleDummy::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition.AsVector3();
}
