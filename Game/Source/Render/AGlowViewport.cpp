/*
 * Keeps a fixed pool of projected lights on two singly linked lists, free and used, threaded
 * through one link per object. CreateGlowObject and RemoveGlowObject move an object between them,
 * while its index in the pool stays its light id. Update walks the used list, refills the render
 * context's light ids and rebuilds each glow that has a model instance through Setup, from model,
 * bone, offset and axis. GetInfluencingLightIDs tests spheres against the planes Setup stored
 * last, so its answers are as fresh as the latest Update.
 */
#include "Render/AGlowViewport.h"

#include "Helpers/AGameTimeManager.h"
#include "Math/TMath.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"

using namespace Vorlen;

namespace {

// Where a glow without a model shines from: 100 units along (1, -1.1, 0)
// normalised, looking along +y.
const TMatrix44 kUnownedProjectionView(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 67.26728f, 0.0f,
                                       -73.99401f, 1.0f);

constexpr TINT32 kMaxLightIDs = TLightIDList::MAX_NUM_LIGHTS;

void SwapRows(TMatrix44& a_rMatrix, TINT32 a_iA, TINT32 a_iB)
{
  const TVector4 vRow = a_rMatrix.AsBasisVector4(a_iA);
  a_rMatrix.AsBasisVector4(a_iA) = a_rMatrix.AsBasisVector4(a_iB);
  a_rMatrix.AsBasisVector4(a_iB) = vRow;
}

// Row 3, the translation, is left out, so the glow turns round without moving.
void NegateBasis(TMatrix44& a_rMatrix)
{
  for (TINT32 i = 0; i < 3; i++) a_rMatrix.AsBasisVector4(i).Multiply(-1.0f);
}

// Turns the glow's z axis onto the chosen axis of the bone.
void OrientByAxis(TMatrix44& a_rMatrix, TINT32 a_iAxis)
{
  switch (a_iAxis)
  {
    // Two swaps make a cycle of the rows: (r0, r1, r2) becomes (r2, r0, r1), which puts the old y
    // row in the z place. One swap alone would mirror the basis.
    case AGlowViewport::AXIS_Y:
      SwapRows(a_rMatrix, 1, 2);
      SwapRows(a_rMatrix, 0, 1);
      break;
    case AGlowViewport::AXIS_X:
      SwapRows(a_rMatrix, 0, 2);
      SwapRows(a_rMatrix, 0, 1);
      break;
    case AGlowViewport::AXIS_NEGX:
      NegateBasis(a_rMatrix);
      SwapRows(a_rMatrix, 0, 2);
      SwapRows(a_rMatrix, 0, 1);
      break;
    case AGlowViewport::AXIS_NEGY:
      NegateBasis(a_rMatrix);
      SwapRows(a_rMatrix, 1, 2);
      SwapRows(a_rMatrix, 0, 1);
      break;
    case AGlowViewport::AXIS_NEGZ: NegateBasis(a_rMatrix); break;
    default: break;
  }
}

}  // namespace

// Glow objects

AGlowViewport::GlowObject::GlowObject()
    : m_oProjectionViewMatrix(TMatrix44::IDENTITY),
      m_uiProjectionType(0),
      m_iBoneIndex(-1),
      m_pSceneObject(TNULL),
      m_iAxis(AXIS_Z),
      m_bNightLight(TTRUE),
      m_bEnabled(TFALSE),
      m_oOffsetMatrix(TMatrix44::IDENTITY),
      m_pNext(TNULL),
      m_uiLightID(0)
{
  // This Setup call gives the frustum planes and the projection defined values before the first
  // Update reaches the object.
  TRenderContext::VIEWPORTPARAMS oViewport;
  oViewport.fX = 0.0f;
  oViewport.fY = 0.0f;
  oViewport.fWidth = 1.0f;
  oViewport.fHeight = 1.0f;
  oViewport.fMinZ = 0.0f;
  oViewport.fMaxZ = 1.0f;
  TRenderContext::PROJECTIONPARAMS oProjection;
  oProjection.SetFromFOV(1.0f, 1.0f, TMath::DegToRad(45.0f), 0.1f, 30.0f);
  Setup(TMatrix44::IDENTITY, oViewport, oProjection, 0);
}

void AGlowViewport::GlowObject::Setup(const TMatrix44& a_rWorldToLight, const TRenderContext::VIEWPORTPARAMS& a_rViewportParams,
                                      const TRenderContext::PROJECTIONPARAMS& a_rProjectionParams, TUINT32 a_uiProjectionType)
{
  // Update passes the object's own stored parameters back in, so these lines must also work as
  // self-assignments.
  m_oViewportParams = a_rViewportParams;
  m_oProjectionParams = a_rProjectionParams;
  m_uiProjectionType = a_uiProjectionType;

  // The 0.5 entries move the projected position into the 0 to 1 range of a
  // projected texture.
  TMatrix44 oProjection;
  TPlane aPlanes[TRenderContext::NUM_FRUSTUM_PLANES];
  if (a_uiProjectionType == 1)
  {
    TRenderContext::ComputeOrthographicProjection(oProjection, a_rViewportParams, a_rProjectionParams);
    oProjection.m_f41 = 0.5f;
    oProjection.m_f42 = 0.5f;
    TRenderContext::ComputeOrthographicFrustum(aPlanes, a_rViewportParams, a_rProjectionParams);
  }
  else
  {
    TRenderContext::ComputePerspectiveProjection(oProjection, a_rViewportParams, a_rProjectionParams);
    // The offset sits in the z row because the later divide by depth turns 0.5 * z back into 0.5.
    // The orthographic case has no such divide and puts it in the translation row.
    oProjection.m_f31 = 0.5f;
    oProjection.m_f32 = 0.5f;
    TRenderContext::ComputePerspectiveFrustum(aPlanes, a_rViewportParams, a_rProjectionParams);
  }

  // The planes were computed in light space, so they need the inverse of the world-to-light matrix
  // to reach world space, where the spheres are tested. InvertOrthogonal expects a matrix without
  // scale.
  TMatrix44 oLightToWorld;
  oLightToWorld.InvertOrthogonal(a_rWorldToLight);
  for (TUINT32 i = 0; i < TRenderContext::NUM_FRUSTUM_PLANES; i++)
    TMatrix44::TransformPlaneOrthogonal(m_aFrustumPlanes[i], oLightToWorld, aPlanes[i]);

  m_oProjectionViewMatrix.Multiply(oProjection, a_rWorldToLight);
}

// The pool

AGlowViewport::AGlowViewport(TINT32 a_iMaxNumGlowObjects)
    : m_iNumGlowObjects(0), m_pGlowObjects(TNULL), m_pHeadUsedObject(TNULL), m_pHeadFreeObject(TNULL)
{
  TASSERT_TEXT(a_iMaxNumGlowObjects < (1 << 8 * sizeof(TLightID)) - 1,
               "a_iMaxNumGlowObjects < ( 1 << 8 * sizeof( TLightID ) ) - 1", "TASSERT");
  // A request for 300 gives 254 objects with ids 0 to 253, which keeps 255 free to mean none.
  // Zero, a negative number or a failed allocation leaves an empty pool, from which
  // CreateGlowObject returns null.
  if (a_iMaxNumGlowObjects > MAX_NUM_GLOW_OBJECTS) a_iMaxNumGlowObjects = MAX_NUM_GLOW_OBJECTS;
  if (a_iMaxNumGlowObjects <= 0) return;

  m_pGlowObjects = new (std::nothrow) GlowObject[a_iMaxNumGlowObjects];
  if (!m_pGlowObjects) return;
  m_iNumGlowObjects = a_iMaxNumGlowObjects;
  for (TINT32 i = 0; i < m_iNumGlowObjects; i++)
  {
    m_pGlowObjects[i].m_uiLightID = TLightID(i);
    m_pGlowObjects[i].m_pNext = i + 1 < m_iNumGlowObjects ? &m_pGlowObjects[i + 1] : TNULL;
  }
  m_pHeadFreeObject = &m_pGlowObjects[0];
}

AGlowViewport::~AGlowViewport()
{
  delete[] m_pGlowObjects;
}

// The object freed last is handed out first. It keeps the settings of its former use, the enabled
// flag and scene object included, so the caller sets everything it relies on.
AGlowViewport::GlowObject* AGlowViewport::CreateGlowObject()
{
  GlowObject* pObject = m_pHeadFreeObject;
  if (!pObject) return TNULL;
  m_pHeadFreeObject = pObject->m_pNext;
  pObject->m_pNext = m_pHeadUsedObject;
  m_pHeadUsedObject = pObject;
  return pObject;
}

void AGlowViewport::RemoveGlowObject(GlowObject* a_pGlowObject)
{
  if (!a_pGlowObject) return;
  if (!TVERIFY(m_pHeadUsedObject != TNULL)) return;

  GlowObject* pPrevious = TNULL;
  GlowObject* pGlowObject = m_pHeadUsedObject;
  // The list has no back links, so the walk remembers the previous object for the unlinking. An
  // object already freed is not found here, which stops a second removal before it can corrupt the
  // lists.
  while (pGlowObject && pGlowObject != a_pGlowObject)
  {
    pPrevious = pGlowObject;
    pGlowObject = pGlowObject->m_pNext;
  }
  if (!TVERIFY(pGlowObject == a_pGlowObject)) return;

  if (pPrevious)
    pPrevious->m_pNext = pGlowObject->m_pNext;
  else
    m_pHeadUsedObject = pGlowObject->m_pNext;
  // The link now belongs to the free list. A caller that removes while walking the used list must
  // read GetNext first.
  pGlowObject->m_pNext = m_pHeadFreeObject;
  m_pHeadFreeObject = pGlowObject;
}

void AGlowViewport::GetInfluencingLightIDs(const TSphere& a_rSphere, TLightIDList& a_rLightIDs) const
{
  a_rLightIDs.Clear();
  AGameTimeManager* pGameTime = AGameTimeManager::GetSingleton();
  // Without a game time manager it counts as day, and night lights are left out.
  const TBOOL bNight = pGameTime && pGameTime->IsItNight();

  TINT32 iNumIDs = 0;
  // The first matches win, not the nearest ones. New objects enter at the head, so the glows
  // created last take precedence when more than the maximum touch the sphere.
  for (GlowObject* pObject = m_pHeadUsedObject; pObject && iNumIDs < kMaxLightIDs; pObject = pObject->m_pNext)
  {
    if (!pObject->IsEnabled()) continue;
    if (pObject->IsNightLight() && !bNight) continue;
    if (!TRenderContext::CullSphereToFrustumSimple(a_rSphere, pObject->m_aFrustumPlanes, TRenderContext::NUM_FRUSTUM_PLANES)) continue;
    // The list holds signed bytes: id 200 is stored as -56, and casting that to TLightID gives 200
    // again.
    a_rLightIDs[iNumIDs++] = TINT8(pObject->m_uiLightID);
  }
}

void AGlowViewport::Update()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (pContext) pContext->ClearLightIDs();

  for (GlowObject* pObject = m_pHeadUsedObject; pObject; pObject = pObject->m_pNext)
  {
    TSceneObject* pSceneObject = pObject->m_pSceneObject;
    if (!pSceneObject)
    {
      // Only the matrix is replaced. The frustum planes stay as they were and the id is not
      // registered with the context.
      pObject->m_oProjectionViewMatrix = kUnownedProjectionView;
      continue;
    }
    if (!pSceneObject->GetInstance()) continue;

    TMatrix44 oLocal;
    pSceneObject->GetTransform().GetLocalMatrixImp(oLocal);
    // The identity stays when there is no skeleton or the bone index is negative, so the glow then
    // follows the model itself.
    TMatrix44 oBone = TMatrix44::IDENTITY;
    if (TSkeletonInstance* pSkeleton = pSceneObject->GetSkeletonInstance())
      if (pObject->m_iBoneIndex >= 0) pSkeleton->GetBoneTransformCurrent(pObject->m_iBoneIndex, oBone);

    TMatrix44 oMatrix;
    oMatrix.Multiply(oLocal, oBone);
    // A quarter turn about the x axis: rows (r0, r1, r2) become (r0, r2, -r1). The old second row
    // has to be saved before it is overwritten.
    const TVector4 vOldSecond = oMatrix.AsBasisVector4(1);
    oMatrix.AsBasisVector4(1) = oMatrix.AsBasisVector4(2);
    oMatrix.AsBasisVector4(2).Set(-vOldSecond.x, -vOldSecond.y, -vOldSecond.z, -vOldSecond.w);

    TMatrix44 oOffset;
    // The right-hand matrix applies first, so the offset is measured in the turned space of the
    // bone.
    oOffset.Multiply(oMatrix, pObject->m_oOffsetMatrix);
    OrientByAxis(oOffset, pObject->m_iAxis);

    TMatrix44 oWorldToLight;
    oWorldToLight.InvertOrthogonal(oOffset);
    pObject->Setup(oWorldToLight, pObject->m_oViewportParams, pObject->m_oProjectionParams, pObject->m_uiProjectionType);
    if (pContext) pContext->AddLight(TINT8(pObject->m_uiLightID));
  }
}
