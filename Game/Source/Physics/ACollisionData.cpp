/*
 * Places a set of collision models in the world and answers ray, sphere, box and sweep queries
 * against it. A query hands itself to each model in turn, so the models can ask it for their
 * placement, and joins their answers; without a set it reports no hit. Distances are passed by
 * reference from model to model. PushOutSphere repeats the sphere query to free a sphere, and
 * SlideSweptSphere builds on it and the sweeps to move one along surfaces.
 */
#include "Physics/ACollisionData.h"

#include "Math/TMath.h"
#include "Math/TOBBox.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelSet.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "Render/TTransformObject.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace {

// The contact skin of the sliding move.
constexpr TFLOAT kCollisionDataSkin = 0.1f;
// A slide that uses up all passes is given up: the sphere ends at its pushed-out start.
constexpr TINT32 kCollisionDataMaxSlidePasses = 15;

}  // namespace

ACollisionData::ACollisionData() : m_pSet(TNULL), m_pSceneObject(TNULL), m_iBone(-1), m_pTransform(TNULL) {}

void ACollisionData::Setup(ACollisionModelSet* a_pSet, TSceneObject* a_pSceneObject)
{
  m_pSet = a_pSet;
  m_pSceneObject = a_pSceneObject;
  // -1 stands for no bone, the value for which GetMatrix returns the placement alone.
  m_iBone = -1;
  m_pTransform = a_pSceneObject ? &a_pSceneObject->GetTransform() : TNULL;
  if (m_pTransform && m_pTransform->GetMode() != TTransformObject::Mode::Matrix)
  {
    TMatrix44 oLocal;
    m_pTransform->GetLocalMatrixImp(oLocal);
    m_pTransform->SetMatrix(oLocal);
  }
}

// Works on the bone passed in, not on m_iBone. If a bone is asked for but there is no skeleton
// instance, the placement alone is returned.
void ACollisionData::GetMatrix(TINT32 a_iBone, TMatrix44& a_rOut) const
{
  TMatrix44 oLocal = TMatrix44::IDENTITY;
  if (m_pTransform) m_pTransform->GetLocalMatrixImp(oLocal);
  if (a_iBone == -1)
  {
    a_rOut = oLocal;
    return;
  }
  TSkeletonInstance* pSkeleton = m_pSceneObject ? m_pSceneObject->GetSkeletonInstance() : TNULL;
  if (!TVERIFY_MSG(pSkeleton != TNULL, "ACollisionData: a bone's mesh without a skeleton instance"))
  {
    a_rOut = oLocal;
    return;
  }
  TMatrix44 oBone;
  pSkeleton->GetBoneTransformCurrent(a_iBone, oBone);
  a_rOut.Multiply(oLocal, oBone);
}

// Reads x alone, so the result describes the whole scale only if the scaling is uniform.
TFLOAT ACollisionData::GetScale() const
{
  return m_pTransform ? m_pTransform->GetScale().x : 1.0f;
}

// The |= runs the remaining models even after a hit, since a later one may be nearer: hits at 8
// and then at 5 leave the distance at 5.
TBOOL ACollisionData::CollideRay(const TVector4& a_rOrigin, const TVector4& a_rDirection, TFLOAT& a_rfDistance, TUINT32 a_uiTypeMask, TBOOL a_bCull)
{
  if (!m_pSet) return TFALSE;
  TBOOL bHit = TFALSE;
  for (TINT32 i = 0; i < m_pSet->m_vecCollModels.Size(); i++)
    bHit |= m_pSet->m_vecCollModels[i]->CollideRay(this, a_rOrigin, a_rDirection, a_rfDistance, a_uiTypeMask, a_bCull);
  return bHit;
}

TBOOL ACollisionData::CollideRayHits(const TVector4& a_rOrigin, const TVector4& a_rDirection, TFLOAT& a_rfDistance, ACollisionModelRayHitList* a_pHits,
                                     TUINT32 a_uiTypeMask, TBOOL a_bCull)
{
  if (!m_pSet) return TFALSE;
  TBOOL bHit = TFALSE;
  for (TINT32 i = 0; i < m_pSet->m_vecCollModels.Size(); i++)
    bHit |= m_pSet->m_vecCollModels[i]->CollideRayHits(this, a_rOrigin, a_rDirection, a_rfDistance, a_pHits, a_uiTypeMask, a_bCull);
  return bHit;
}

// No distance is carried along here, so each model is tested against the full sphere.
TBOOL ACollisionData::CollideSphereHits(const TVector4& a_rSphere, ACollisionModelRayHitList* a_pHits, TINT32 a_iSurfaceType, TUINT32 a_uiTypeMask)
{
  if (!m_pSet) return TFALSE;
  TBOOL bHit = TFALSE;
  for (TINT32 i = 0; i < m_pSet->m_vecCollModels.Size(); i++)
    bHit |= m_pSet->m_vecCollModels[i]->CollideSphereHits(this, a_rSphere, a_pHits, a_iSurfaceType, a_uiTypeMask);
  return bHit;
}

TBOOL ACollisionData::CollideBoxHits(const TOBBox& a_rBox, ACollisionModelRayHitList* a_pHits, TINT32 a_iSurfaceType, TUINT32 a_uiTypeMask)
{
  if (!m_pSet) return TFALSE;
  TBOOL bHit = TFALSE;
  for (TINT32 i = 0; i < m_pSet->m_vecCollModels.Size(); i++)
    bHit |= m_pSet->m_vecCollModels[i]->CollideBoxHits(this, a_rBox, a_pHits, a_iSurfaceType, a_uiTypeMask);
  return bHit;
}

TBOOL ACollisionData::CollideSweptBoxHits(const TOBBox& a_rStart, const TOBBox& a_rEnd, ACollisionModelRayHitList* a_pHits, TINT32 a_iSurfaceType,
                                          TUINT32 a_uiTypeMask)
{
  if (!m_pSet) return TFALSE;
  TBOOL bHit = TFALSE;
  for (TINT32 i = 0; i < m_pSet->m_vecCollModels.Size(); i++)
    bHit |= m_pSet->m_vecCollModels[i]->CollideSweptBoxHits(this, a_rStart, a_rEnd, a_pHits, a_iSurfaceType, a_uiTypeMask);
  return bHit;
}

TBOOL ACollisionData::CollideSphere(const TVector4& a_rSphere, TFLOAT& a_rfDistance, TVector4& a_rNormal, TINT32 a_iSurfaceType, TUINT32 a_uiTypeMask)
{
  // Set before the check for a set, so the caller's value is ignored and a miss without a set
  // still returns the radius.
  a_rfDistance = a_rSphere.w;
  if (!m_pSet) return TFALSE;
  TBOOL bHit = TFALSE;
  for (TINT32 i = 0; i < m_pSet->m_vecCollModels.Size(); i++)
    bHit |= m_pSet->m_vecCollModels[i]->CollideSphere(this, a_rSphere, a_rfDistance, a_rNormal, a_iSurfaceType, a_uiTypeMask);
  return bHit;
}

// a_rfT goes in as the length of the sweep, and each model gets the value the previous one left.
TBOOL ACollisionData::CollideSweptSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfT, TVector4& a_rNormal,
                                         TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap, TFLOAT& a_rfPlaneDistance, TBOOL& a_rbEdge, TUINT32 a_uiTypeMask)
{
  if (!m_pSet) return TFALSE;
  TBOOL bHit = TFALSE;
  for (TINT32 i = 0; i < m_pSet->m_vecCollModels.Size(); i++)
    bHit |= m_pSet->m_vecCollModels[i]->CollideSweptSphere(this, a_rStart, a_fRadius, a_rDirection, a_rfT, a_rNormal, a_fStepLimit, a_rfStepGap,
                                                           a_rfPlaneDistance, a_rbEdge, a_uiTypeMask);
  return bHit;
}

TBOOL ACollisionData::CollideSweptSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfT, TVector4& a_rNormal,
                                         TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap, TFLOAT& a_rfPlaneDistance, TUINT32 a_uiTypeMask)
{
  TBOOL bEdge = TFALSE;
  return CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfT, a_rNormal, a_fStepLimit, a_rfStepGap, a_rfPlaneDistance, bEdge, a_uiTypeMask);
}

TBOOL ACollisionData::CollideSweptSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfT, TVector4& a_rNormal,
                                         TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap, TFLOAT& a_rfPlaneDistance)
{
  // A mask of 0 has no bits set and so leaves out no faces.
  return CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfT, a_rNormal, a_fStepLimit, a_rfStepGap, a_rfPlaneDistance, 0u);
}

TBOOL ACollisionData::CollideSweptSphereScaled(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfT,
                                               TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap, TFLOAT& a_rfPlaneDistance)
{
  return CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfT, a_rNormal, a_fStepLimit, a_rfStepGap, a_rfPlaneDistance);
}

TBOOL ACollisionData::PushOutSphere(const TVector4& a_rSphere, TVector4& a_rOut, TINT32 a_iSurfaceType, TUINT32 a_uiTypeMask)
{
  a_rOut = a_rSphere;
  // The count is lowered before a correction, so the fifth contact ends the loop after four
  // corrections.
  TINT32 iPasses = 5;
  TFLOAT fDepth;
  TVector4 vNormal(0.0f, 0.0f, 0.0f, 1.0f);
  while (CollideSphere(a_rOut, fDepth, vNormal, a_iSurfaceType, a_uiTypeMask))
  {
    if (--iPasses == 0) break;
    // Each correction starts from the centre passed in.
    a_rOut = a_rSphere + vNormal * (a_rSphere.w - fDepth + 0.01f);
    // CollideSphere reads the radius from w, which the addition above may have changed.
    a_rOut.w = a_rSphere.w;
  }
  // Compared while w still holds the radius on both sides; w becomes 1 only afterwards.
  const TBOOL bMoved = !a_rOut.IsEqual(a_rSphere);
  a_rOut.w = 1.0f;
  return bMoved;
}

TBOOL ACollisionData::SlideSweptSphere(const TVector4& a_rStart, TFLOAT a_fRadius, const TVector4& a_rDirection, TFLOAT& a_rfDistance,
                                       TFLOAT a_fStepLimit, TFLOAT a_fSlideFactor, TFLOAT& a_rfStepGap, TVector4& a_rOutPosition, TFLOAT a_fSlopeStart,
                                       TFLOAT a_fSlopeEnd)
{
  const TVector4& d = a_rDirection;

  // 1. Out of the models first.
  TVector4 s;
  PushOutSphere(TVector4(a_rStart.x, a_rStart.y, a_rStart.z, a_fRadius), s, -1, 0);
  // Keeps the length asked for, without the skin, for the slide.
  TFLOAT fTotal = a_rfDistance;
  a_rfDistance += kCollisionDataSkin;

  // 2. The first sweep, a skin longer.
  TVector4 n(0.0f, 0.0f, 0.0f, 1.0f);
  TFLOAT fPlane = 0.0f;
  TBOOL bEdge = TFALSE;
  // Mask 1 leaves out faces of type 0 (mod 32) in this sweep only; the push out, the sweep back
  // and the later sweeps pass 0.
  TBOOL bHit = CollideSweptSphere(s, a_fRadius, d, a_rfDistance, n, a_fStepLimit, a_rfStepGap, fPlane, bEdge, 1u);

  // 3.
  if (bHit && a_rfDistance > 0.0f && a_rfDistance < kCollisionDataSkin)
  {
    // A contact inside the skin, say at 0.05, means no room to move. Otherwise the skin is taken
    // off again: a contact at 2.1 allows a move of 2.0, and one at 0 gives -0.1, which leads to
    // the sweep back.
    a_rfDistance = 0.0f;
  }
  else
  {
    a_rfDistance -= kCollisionDataSkin;
    if (!bHit)
    {
      a_rOutPosition = s + d * a_rfDistance;
      return TFALSE;
    }
    if (a_rfDistance < 0.0f)
    {
      // Started too close: sweep back out.
      TVector4 vBack;
      vBack.Negate(d);
      TFLOAT fBack = -a_rfDistance, fGap = 0.0f, fBackPlane = 0.0f;
      // A copy, so that n keeps the first contact's normal for the slide below.
      TVector4 vBackNormal = n;
      if (CollideSweptSphere(s, a_fRadius, vBack, fBack, vBackNormal, a_fStepLimit, fGap, fBackPlane, 0u))
      {
        // Something is in the way behind as well, so the sphere stops there and does not slide.
        a_rOutPosition = s + vBack * fBack;
        return TTRUE;
      }
    }
  }

  // 4. Move up to the contact.
  TVector4 v = d;
  TFLOAT m = a_rfDistance;
  // A tiny back-off that keeps the sphere just short of the face: -0.0001 head on, 0 when moving
  // along or away from it.
  TFLOAT k = TMath::Min(0.0f, TVector4::DotProduct3(n, v) * 0.0001f);
  if (m < 0.0f)
  {
    // The sphere moves backwards by the missing distance, which is added to the length still to
    // go: -0.1 with a total of 2 gives a step back of 0.1 and a total of 2.1.
    k = 0.0f;
    m = -m;
    v.Negate();
    fTotal += m;
  }
  TVector4 u = s + v * TMath::Max(0.0f, m + k);

  // 5. Slide from the caller's direction.
  TFLOAT R = 0.0f;
  TVector4 vSlide = v;
  // R comes back as the length left to travel and vSlide as its direction.
  TMath::SlideAlongSurface(d, n, a_fSlideFactor, fTotal, m + k, R, vSlide, bEdge, kCollisionDataSkin, 0.004f, 1.0f);
  // Slope scaling applies only to a direction pointing almost straight up the y axis; inside the
  // loop 0.5 is enough.
  if (d.y > 0.9f) ATerrainInterface::ScaleSpeedBySlopeSoft(R, vSlide, a_fSlopeStart, a_fSlopeEnd);
  fTotal = R;
  TVector4 vPrevious = vSlide;
  TFLOAT fStep = R;
  // The loop ends when a sweep meets nothing, when 0.001 or less is left, or when the new
  // direction turns against the previous one, which stops the sphere from bouncing between two
  // faces in a corner.
  TINT32 iPasses = 0;

  // 6. Further sweeps along the slide.
  while (bHit && fStep > 0.001f && R > 0.001f && TVector4::DotProduct3(vPrevious, vSlide) > -0.001f && iPasses < kCollisionDataMaxSlidePasses)
  {
    TFLOAT fGap = 0.0f, fStepPlane = 0.0f;
    bHit = CollideSweptSphere(u, a_fRadius, vSlide, fStep, n, a_fStepLimit, fGap, fStepPlane, bEdge, 0u);
    k = TMath::Min(0.0f, TVector4::DotProduct3(n, vSlide) * 0.0001f);
    if (!bHit || fStep + k <= 0.0f)
    {
      // Both cases end the loop: a miss clears bHit, and a contact this close leaves fStep no
      // larger than the back-off, far below 0.001.
      u += vSlide * fStep;
    }
    else
    {
      u += vSlide * (fStep + k);
      // Saved before SlideAlongSurface replaces vSlide, as the loop condition compares the two.
      vPrevious = vSlide;
      TMath::SlideAlongSurface(d, n, a_fSlideFactor, fTotal, fStep + k, R, vSlide, bEdge, kCollisionDataSkin, 0.004f, 1.0f);
      if (d.y > 0.5f) ATerrainInterface::ScaleSpeedBySlopeSoft(R, vSlide, a_fSlopeStart, a_fSlopeEnd);
      // The next sweep is shortened by the same back-off, while the total keeps the full
      // remainder.
      fStep = k + R;
      fTotal = R;
    }
    iPasses++;
  }

  // 7.
  a_rOutPosition = iPasses == kCollisionDataMaxSlidePasses ? s : u;
  // a_rfDistance still holds the result of the first sweep less the skin; the length covered by
  // sliding is not added to it.
  return TTRUE;
}
