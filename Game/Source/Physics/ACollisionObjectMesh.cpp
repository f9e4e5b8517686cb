/*
 * Answers collision queries for a scene object from the collision meshes of its model.
 * CreateFromSceneObject has to run first: it takes the bounding sphere, builds the model set and
 * the data over it, and enables the object. Each query then checks IsMeshEnabled and goes on to
 * this object's data or to the target's, with this mesh's radius wherever a sphere is tested.
 * Sweeps through its own models start at the cached centre, which RefreshBounds recomputes, so
 * call that after the scene object has moved.
 */
#include "Physics/ACollisionObjectMesh.h"

#include "Math/TMatrix44.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionModelSet.h"
#include "Physics/AHitResult.h"
#include "Physics/APhysics.h"
#include "Render/TModel.h"
#include "Render/TModelCollision.h"
#include "Render/TModelInstance.h"
#include "Render/TSceneObject.h"

using namespace Vorlen;

TDEFINE_CLASS(ACollisionObjectMesh, ACollisionObjectSimple, 0, 1)

namespace {

// Slope limits of the mesh's sliding move.
constexpr TFLOAT kSlopeStart = -0.13f;
constexpr TFLOAT kSlopeEnd = 0.4f;

}  // namespace

// The mesh keeps its own centre and radius, and its getters answer from these and not from the
// inherited m_vPosition and m_fRadius. The height of 0 makes other shapes' sweeps treat it as a
// plain sphere.
ACollisionObjectMesh::ACollisionObjectMesh()
    : m_pModelSet(TNULL),
      m_pSceneObject(TNULL),
      m_oLocalSphere(0.0f, 0.0f, 0.0f, 1.0f),
      m_vCentre(0.0f, 0.0f, 0.0f, 0.0f),
      m_fSphereRadius(1.0f),
      m_fMeshHeight(0.0f)
{
  // Replaces the Flags_Primitive that the base constructor has just set; or-ing would leave both.
  m_uiFlags = Flags_Mesh;
}

ACollisionObjectMesh::~ACollisionObjectMesh()
{
  // The data was set up over the set, so it goes first. The scene object is not owned and is left
  // alone.
  delete m_pCollisionData;
  m_pCollisionData = TNULL;
  delete m_pModelSet;
  m_pModelSet = TNULL;
}

TBOOL ACollisionObjectMesh::IsMeshEnabled() const
{
  return m_pSceneObject && m_pSceneObject->IsSkeletonUpdateEnabled();
}

TBOOL ACollisionObjectMesh::CreateFromSceneObject(TSceneObject* a_pSceneObject)
{
  if (m_pSceneObject) return TTRUE;
  if (!TVERIFY(a_pSceneObject != TNULL)) return TFALSE;
  m_pSceneObject = a_pSceneObject;
  TModel* pModel = a_pSceneObject->GetInstance() ? a_pSceneObject->GetInstance()->GetModel() : TNULL;
  // Without a model or a level the sphere stays as constructed: radius 1 at the origin.
  if (pModel && pModel->GetNumLODs() > 0) m_oLocalSphere = pModel->GetLOD(0).m_BoundingSphere;
  m_fSphereRadius = m_oLocalSphere.GetRadius();
  RefreshBounds();

  if (pModel && pModel->GetNumCollisionMeshes() > 0)
  {
    m_pModelSet = new ACollisionModelSet();
    m_pModelSet->Create(pModel);
    ACollisionData* pData = new ACollisionData();
    pData->Setup(m_pModelSet, a_pSceneObject);
    m_pCollisionData = pData;
  }
  Enable();
  return TTRUE;
}

void ACollisionObjectMesh::RefreshBounds()
{
  if (!m_pSceneObject) return;
  TMatrix44 oLocal;
  m_pSceneObject->GetTransform().GetLocalMatrixImp(oLocal);
  TVector3 vCentre;
  // Only the centre goes through the matrix; the radius stays the one read from the model.
  TMatrix44::TransformVector(vCentre, oLocal, m_oLocalSphere.GetOrigin());
  m_vCentre.Set(vCentre.x, vCentre.y, vCentre.z, 1.0f);
  Rehash();
}

TBOOL ACollisionObjectMesh::CollideRay(const APhysics::ARay& a_rRay, AHitResult& a_rResult)
{
  if (!IsMeshEnabled()) return TFALSE;
  return CollideRayWithModels(a_rRay, a_rRay.m_vDirection, a_rRay.m_fLength, a_rResult);
}

TBOOL ACollisionObjectMesh::CollideRayWithModels(const APhysics::ARay& a_rRay, const TVector4& a_rDirection, TFLOAT a_fLength, AHitResult& a_rResult)
{
  if (!m_pCollisionData) return TFALSE;
  ACollisionModelRayHitList oHits;
  // A copy goes to the data, so the filter below still starts from the caller's length.
  TFLOAT fDistance = a_fLength;
  const TBOOL bAnswer = m_pCollisionData->CollideRayHits(a_rRay.m_vOrigin, a_rDirection, fDistance, &oHits, 0, TFALSE);

  // The nearest within the length; of equal ones the later.
  TFLOAT fLength = a_fLength;
  const ACollisionModelRayHit* pKept = TNULL;
  // With length 10 and hits at 7, 4, 4 and 6, the limit drops to 7, then 4; the second 4 replaces
  // the first and 6 is passed over.
  for (TINT32 i = 0; i < oHits.m_iNumHits; i++)
  {
    if (oHits.m_aHits[i].m_fDistance <= fLength)
    {
      pKept = &oHits.m_aHits[i];
      fLength = pKept->m_fDistance;
    }
  }
  if (!pKept) return TFALSE;

  a_rResult.m_fDistance = pKept->m_fDistance;
  const TModelCollisionData* pMesh = pKept->m_pData->GetSet()->GetModel(pKept->m_iMeshIndex);
  a_rResult.m_uiSurface = pMesh ? TUINT32(ACollisionModel::GetFaceType(*pMesh, TUINT32(pKept->m_iFaceIndex))) : 0;
  return bAnswer;
}

TBOOL ACollisionObjectMesh::CollideSphere(ACollisionObject* a_pTarget, const TVector4& a_rCentre, TFLOAT& a_rfDistance, TVector4& a_rNormal)
{
  ACollisionData* pData = a_pTarget->GetCollisionData();
  if (!IsMeshEnabled() || !pData) return TFALSE;
  // The radius travels in w, replacing the w of the caller's centre.
  return pData->CollideSphere(TVector4(a_rCentre.x, a_rCentre.y, a_rCentre.z, m_fSphereRadius), a_rfDistance, a_rNormal, -1, 0);
}

TBOOL ACollisionObjectMesh::MoveSphereThroughModels(TFLOAT& a_rfDistance, const TVector4& a_rDirection, TFLOAT, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap,
                                                    TFLOAT a_fSlideFactor, TVector4& a_rOutPosition)
{
  if (!IsMeshEnabled() || !m_pCollisionData) return TFALSE;
  return m_pCollisionData->SlideSweptSphere(m_vCentre, m_fSphereRadius, a_rDirection, a_rfDistance, a_fStepLimit, a_fSlideFactor, a_rfStepGap,
                                            a_rOutPosition, kSlopeStart, kSlopeEnd);
}

TBOOL ACollisionObjectMesh::SweepOwnSphereThroughModels(TFLOAT& a_rfT, const TVector4& a_rDirection, TVector4& a_rNormal, TFLOAT a_fStepLimit,
                                                        TFLOAT& a_rfStepGap, TFLOAT& a_rfPlaneDistance)
{
  if (!IsMeshEnabled() || !m_pCollisionData) return TFALSE;
  return m_pCollisionData->CollideSweptSphere(m_vCentre, m_fSphereRadius, a_rDirection, a_rfT, a_rNormal, a_fStepLimit, a_rfStepGap, a_rfPlaneDistance);
}

TBOOL ACollisionObjectMesh::SweepSphereThroughTargetModels(ACollisionObject* a_pTarget, TFLOAT& a_rfT, const TVector4& a_rDirection,
                                                           const TVector4& a_rStart, TVector4& a_rNormal)
{
  ACollisionData* pData = a_pTarget->GetCollisionData();
  if (!IsMeshEnabled() || !pData) return TFALSE;
  // The step limit is 0, and the step gap and plane distance are dropped because this query has no
  // outputs for them.
  TFLOAT fGap = 0.0f, fPlane = 0.0f;
  return pData->CollideSweptSphere(a_rStart, m_fSphereRadius, a_rDirection, a_rfT, a_rNormal, 0.0f, fGap, fPlane);
}
