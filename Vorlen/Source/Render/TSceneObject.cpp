/*
 * Holds a model instance with its transform and fade settings, and draws it through the current
 * render context. Create replaces the instance; RenderIfVisible scales and moves the level-0
 * sphere, tests it against the frustum and hands its centre to Render. Render then culls by
 * opacity or distance, picks a level of detail and draws between saving and restoring context
 * state. The object owns its instance, and without one updating and drawing do nothing.
 */
#include "Render/TSceneObject.h"

#include "Render/TCameraObject.h"
#include "Render/TManagedModel.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"

namespace Vorlen {

TBOOL TSceneObject::ms_bDistanceCulling = TTRUE;

namespace {

TRenderContext* CurrentContext()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  return pRenderer ? pRenderer->GetCurrentContext() : TNULL;
}

}  // namespace

TSceneObject::TSceneObject()
    : m_pModelRef(TNULL),
      m_pInstance(TNULL),
      m_aBytes{},
      m_vFadeDistances(0.0f, 0.0f),
      m_vFadeParams(1.0f, 1.0f),
      m_fShadeCoeff(0.0f),
      m_uiFlags(Flags_SkeletonUpdate | Flags_DistanceCulling)
{
}

TSceneObject::~TSceneObject()
{
  DestroyModelInstance();
}

TSceneObject& TSceneObject::operator=(const TSceneObject& a_rOther)
{
  if (this == &a_rOther) return *this;
  m_pModelRef = a_rOther.m_pModelRef;
  m_oTransform = a_rOther.m_oTransform;
  for (TUINT32 i = 0; i < 8; i++) m_aBytes[i] = a_rOther.m_aBytes[i];
  m_vFadeDistances = a_rOther.m_vFadeDistances;
  m_vFadeParams = a_rOther.m_vFadeParams;
  m_fShadeCoeff = a_rOther.m_fShadeCoeff;
  // Every flag but Flags_HasInstance comes from the other object, because that one describes the
  // instance kept here: own flags 0x9 and other flags 0x6 give 0xE.
  m_uiFlags = TUINT8((a_rOther.m_uiFlags & ~Flags_HasInstance) | (m_uiFlags & Flags_HasInstance));
  return *this;
}

void TSceneObject::Create(TManagedModel* a_pModelRef)
{
  static const TUINT8 s_aInitialBytes[8] = {0, 255, 255, 255, 128, 0, 0, 0};

  m_uiFlags |= Flags_HasInstance;
  m_pModelRef = a_pModelRef;
  // An instance made before is not lost.
  if (m_pInstance) m_pInstance->Delete();
  TModel* pModel = a_pModelRef ? a_pModelRef->GetModel() : TNULL;
  m_pInstance = pModel ? pModel->CreateInstance() : TNULL;
  for (TUINT32 i = 0; i < 8; i++) m_aBytes[i] = s_aInitialBytes[i];
  // Equal fade distances keep the next Render from culling by distance and let it derive new ones
  // from the camera. Only x of the fade parameters is reset, so an opacity set earlier survives.
  m_vFadeDistances.Set(0.0f, 0.0f);
  m_vFadeParams.x = 1.0f;
}

void TSceneObject::Update(TFLOAT a_fDeltaTime)
{
  if (m_pInstance) m_pInstance->Update(a_fDeltaTime);
}

TBOOL TSceneObject::Render(TUINT32 a_uiClipFlags, const TVector3& a_rPosition)
{
  TRenderContext* pContext = CurrentContext();
  if (!pContext || !m_pInstance) return TFALSE;
  TModel* pModel = m_pInstance->GetModel();
  TCameraObject* pCamera = pContext->GetCameraObject();

  const TUINT32 uiSavedClipFlags = pContext->GetClipFlags();
  const TFLOAT fDistance = pCamera ? TVector3::Distance(pCamera->GetTransformObject().GetTranslation(), a_rPosition) : 0.0f;

  // Culling.
  if (m_uiFlags & Flags_Opacity)
  {
    // With Flags_Opacity set the distance test is not reached, so this step drops such an object
    // only when no opacity is left.
    if (m_vFadeParams.y <= 0.0f) return TFALSE;
  }
  else if (ms_bDistanceCulling && (m_uiFlags & Flags_DistanceCulling) && m_vFadeDistances.y > m_vFadeDistances.x &&
           fDistance > m_vFadeDistances.y)
  {
    return TFALSE;
  }

  // Fade distances from the camera, from the next frame on.
  if (m_vFadeDistances.x == m_vFadeDistances.y && pCamera)
  {
    // Near 1 and far 101 give a range of 100, a fade from 21 to 26 and a factor of 1 / 5 = 0.2.
    // Once the two distances differ, later camera changes do not alter them.
    const TFLOAT fRange = pCamera->GetFar() - pCamera->GetNear();
    m_vFadeDistances.x = pCamera->GetNear() + 0.2f * fRange;
    m_vFadeDistances.y = pCamera->GetNear() + 0.25f * fRange;
    m_vFadeParams.x = 1.0f / (m_vFadeDistances.y - m_vFadeDistances.x);
  }

  // Level of detail: narrow fields of view bring objects closer.
  TFLOAT fLODDistance = fDistance;
  // At a field of view of 0.75 an object 20 units away is rated as if at 16, since 0.25 * 16 = 4
  // is taken off.
  if (pCamera && pCamera->GetFOV() < 1.0f) fLODDistance = fDistance - (1.0f - pCamera->GetFOV()) * 16.0f;
  const TINT32 iNumLODs = pModel ? pModel->GetNumLODs() : 0;
  TINT32 iLOD = 0;
  // Searches from the highest level down. With three levels and distances 10 and 30, a distance of
  // 20 selects level 1 and one of 40 selects level 2.
  for (TINT32 i = iNumLODs - 1; i >= 1; i--)
  {
    if (pModel->GetLODDistance(i - 1) < fLODDistance)
    {
      iLOD = i;
      break;
    }
  }
  if (iLOD >= iNumLODs) iLOD = iNumLODs - 1;

  // Distance bands.
  if (fDistance < BAND_END)
  {
    // Both values fall linearly to 0 at BAND_END: at distance 20 the first is 1 - 3 / 6 = 0.5.
    // Either branch writes all four settings, so none carries over from the object drawn before.
    pContext->SetFlag(TRenderContext::FLAG_DISTANCEBAND_1, TTRUE);
    pContext->GetUnk16C().w = fDistance <= BAND1_START ? 1.0f : 1.0f - (fDistance - BAND1_START) / (BAND_END - BAND1_START);
    pContext->SetFlag(TRenderContext::FLAG_DISTANCEBAND_2, TTRUE);
    pContext->SetUnk3AC(fDistance <= BAND2_START ? 1.0f : 1.0f - (fDistance - BAND2_START) / (BAND_END - BAND2_START));
  }
  else
  {
    pContext->SetFlag(TRenderContext::FLAG_DISTANCEBAND_1, TFALSE);
    pContext->GetUnk16C().w = 0.0f;
    pContext->SetFlag(TRenderContext::FLAG_DISTANCEBAND_2, TFALSE);
    pContext->SetUnk3AC(0.0f);
  }

  m_pInstance->SetLOD(iLOD);
  // From here to Pop there must be no early return, or the push would stay unmatched and the
  // context would keep this object's values.
  m_oTransform.Push();
  pContext->SetClipFlags(a_uiClipFlags);
  const TFLOAT fSavedShadeCoeff = pContext->GetShadeCoeff();
  const TFLOAT fSavedAlphaBlend = pContext->GetAlphaBlend();
  pContext->SetShadeCoeff(m_fShadeCoeff);
  if (m_uiFlags & Flags_Opacity) pContext->SetAlphaBlend(m_vFadeParams.y);

  m_pInstance->Render();

  if (m_uiFlags & Flags_Opacity) pContext->SetAlphaBlend(fSavedAlphaBlend);
  pContext->SetClipFlags(uiSavedClipFlags);
  pContext->SetShadeCoeff(fSavedShadeCoeff);
  m_oTransform.Pop();
  return TTRUE;
}

TBOOL TSceneObject::GetWorldSphere(TSphere& a_rSphere) const
{
  TModel* pModel = m_pInstance ? m_pInstance->GetModel() : TNULL;
  if (!pModel) return TFALSE;

  // The result is scaled but still in the object's own space; both callers move the centre by the
  // local matrix. The radius takes the largest axis scale so that the sphere still encloses the
  // model: scale (1, 2, 3) turns radius 2 into 6.
  a_rSphere = pModel->GetLODs()[0].m_BoundingSphere;
  const TVector3& rScale = m_oTransform.GetScale();
  a_rSphere.m_vOrigin.Multiply(rScale);
  TFLOAT fMaxScale = rScale.x;
  if (rScale.y > fMaxScale) fMaxScale = rScale.y;
  if (rScale.z > fMaxScale) fMaxScale = rScale.z;
  a_rSphere.m_fRadius *= fMaxScale;
  return TTRUE;
}

TBOOL TSceneObject::RenderIfVisible()
{
  if (!(m_uiFlags & Flags_SkeletonUpdate)) return TFALSE;
  TRenderContext* pContext = CurrentContext();
  TSphere oSphere;
  if (!pContext || !GetWorldSphere(oSphere)) return TFALSE;

  TMatrix44 oLocal;
  m_oTransform.GetLocalMatrixImp(oLocal);
  TMatrix44::TransformVector(oSphere.m_vOrigin, oLocal, oSphere.m_vOrigin);
  if (oSphere.m_fRadius > 0.0f &&
      !TRenderContext::CullSphereToFrustumSimple(oSphere, pContext->GetWorldPlanes(), TRenderContext::NUM_FRUSTUM_PLANES))
    return TFALSE;
  return Render(pContext->GetClipFlags(), oSphere.m_vOrigin);
}

TBOOL TSceneObject::ShouldAnimateThisFrame()
{
  if (!(m_uiFlags & Flags_SkeletonUpdate)) return TFALSE;
  TSphere oSphere;
  if (!GetWorldSphere(oSphere)) return TFALSE;
  if (oSphere.m_fRadius <= 0.0f) return TTRUE;

  TRenderContext* pContext = CurrentContext();
  if (!pContext) return TFALSE;
  TMatrix44 oLocal;
  m_oTransform.GetLocalMatrixImp(oLocal);
  TMatrix44::TransformVector(oSphere.m_vOrigin, oLocal, oSphere.m_vOrigin);
  return TRenderContext::CullSphereToFrustumSimple(oSphere, pContext->GetWorldPlanes(), TRenderContext::NUM_FRUSTUM_PLANES);
}

void TSceneObject::DestroyModelInstance()
{
  if (!m_pInstance) return;
  m_pInstance->Delete();
  m_pInstance = TNULL;
  m_uiFlags &= TUINT8(~Flags_HasInstance);
}

void TSceneObject::Delete()
{
  // The object must come from new, and the caller must not touch it afterwards.
  delete this;
}

TSkeletonInstance* TSceneObject::GetSkeletonInstance() const
{
  return m_pInstance ? m_pInstance->GetSkeletonInstance() : TNULL;
}

}  // namespace Vorlen
