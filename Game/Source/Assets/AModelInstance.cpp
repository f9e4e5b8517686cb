/*
 * Wraps one engine scene object as a placeable instance of an AModel and forwards transform,
 * bones, opacity and materials to it. Without a scene object the methods do nothing or return
 * defaults, so an instance can outlive its model. Placement by direction or rotation builds a
 * matrix and hands it over through SetMatrixWithTranslation. Drawing runs the other way: the
 * constructor registers RenderCallback with the engine instance, which gets this object back as
 * its user data. Material changes go to the meshes of the model, not to a copy held by the
 * instance.
 */
#include "Assets/AModelInstance.h"

#include "Assets/AModel.h"
#include "Assets/AModelLoader.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Render/AGlowViewport.h"
#include "Render/ASkinLightingManager.h"
#include "Render/TManagedModel.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Render/TTransformObject.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TStringManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AModelInstance, TObject, 0, 1)

namespace {

// The model of an engine instance when it has at least one level.
TModel* LoadedModelOf(const TModelInstance* a_pInstance)
{
  TModel* pModel = a_pInstance ? a_pInstance->GetModel() : TNULL;
  return (pModel && pModel->GetNumLODs() > 0) ? pModel : TNULL;
}

// Calls a_fnEach (material) for every mesh of every level with a material.
template <typename F>
void ForEachMeshMaterial(TModel* a_pModel, TINT32 a_iNumLODs, F a_fnEach)
{
  // A material used by several meshes is passed once for each of them, so a_fnEach must bear
  // repeats. The caller keeps a_iNumLODs within the model's number of levels.
  for (TINT32 l = 0; l < a_iNumLODs; l++)
  {
    const TModelLOD& rLOD = a_pModel->GetLOD(TUINT32(l));
    for (TINT32 m = 0; m < rLOD.m_iNumMeshes && rLOD.m_ppMeshes; m++)
    {
      TMesh* pMesh = rLOD.m_ppMeshes[m];
      if (pMesh && pMesh->GetMaterial()) a_fnEach(pMesh->GetMaterial());
    }
  }
}

}  // namespace

AModelInstance::AModelInstance()
    : m_vScale(1.0f, 1.0f, 1.0f, 1.0f),
      m_pModel(TNULL),
      m_uiClipFlags(ALL_CLIP_PLANES),
      m_fShadeValue(0.0f),
      m_fLightValue(1.0f),
      m_pSceneObject(TNULL),
      m_oEmitter(this),
      m_uiFlags(FLAG_USE_LIGHTS | FLAG_SECOND_PASS)
{
}

AModelInstance::AModelInstance(AModel* a_pModel, TSceneObject* a_pSceneObject, TBOOL a_bVisible)
    : m_vScale(1.0f, 1.0f, 1.0f, 1.0f),
      m_pModel(a_pModel),
      m_uiClipFlags(ALL_CLIP_PLANES),
      m_fShadeValue(0.0f),
      m_fLightValue(1.0f),
      m_pSceneObject(a_pSceneObject),
      m_oEmitter(this),
      m_uiFlags(FLAG_VISIBLE | FLAG_USE_LIGHTS)
{
  // The flags start as visible so that creating a hidden instance counts as a change:
  // SetVisible(TFALSE) then switches the skeleton update off. With TTRUE nothing changes and no
  // event is thrown.
  SetVisible(a_bVisible);
  // The engine instance keeps a plain pointer to this object, so the scene object must not be
  // drawn after the instance is gone; the destructor deletes it.
  if (m_pSceneObject && m_pSceneObject->GetInstance()) m_pSceneObject->GetInstance()->SetCustomRenderMethod(&AModelInstance::RenderCallback, this);
}

AModelInstance::~AModelInstance()
{
  if (m_pSceneObject) m_pSceneObject->Delete();
  m_pSceneObject = TNULL;
}

void AModelInstance::SetFlag(TUINT8 a_uiFlag, TBOOL a_bSet)
{
  if (a_bSet)
    m_uiFlags |= a_uiFlag;
  else
    m_uiFlags &= TUINT8(~a_uiFlag);
}

void AModelInstance::Throw(Event a_eEvent)
{
  TUINT32 uiEvent = a_eEvent;
  // The listeners get the address of a local, which is good only until this method returns.
  m_oEmitter.Throw(&uiEvent);
}

// The event goes out before the flag changes, so a listener that asks IsVisible still gets the old
// state. Repeating the current state throws nothing.
void AModelInstance::SetVisible(TBOOL a_bVisible)
{
  if (a_bVisible)
  {
    if (!IsVisible())
    {
      if (m_pSceneObject) m_pSceneObject->EnableSkeletonUpdate();
      Throw(EVENT_SHOWN);
    }
    m_uiFlags |= FLAG_VISIBLE;
  }
  else
  {
    if (IsVisible())
    {
      if (m_pSceneObject) m_pSceneObject->DisableSkeletonUpdate();
      Throw(EVENT_HIDDEN);
    }
    m_uiFlags &= TUINT8(~FLAG_VISIBLE);
  }
}

void AModelInstance::SetInView(TBOOL a_bInView)
{
  // As with visibility, the event comes before the flag is written and does not carry the new
  // value.
  if (a_bInView != GetFlagBit1()) Throw(EVENT_IN_VIEW_CHANGED);
  SetFlag(FLAG_IN_VIEW, a_bInView);
}

const TPString8& AModelInstance::GetModelName() const
{
  static const TPString8 s_oNoName;
  return m_pModel ? m_pModel->GetName() : s_oNoName;
}

TTransformObject& AModelInstance::GetTransform()
{
  // One dummy serves every instance without a scene object, so what is written through one of them
  // can be read back through another; its values mean nothing.
  static TTransformObject s_oNoTransform;
  return m_pSceneObject ? m_pSceneObject->GetTransform() : s_oNoTransform;
}

TSkeletonInstance* AModelInstance::GetSkeletonInstance() const
{
  TModelInstance* pInstance = m_pSceneObject ? m_pSceneObject->GetInstance() : TNULL;
  return pInstance ? pInstance->GetSkeletonInstance() : TNULL;
}

TSkeleton* AModelInstance::GetSkeleton() const
{
  TSkeletonInstance* pInstance = GetSkeletonInstance();
  return pInstance ? pInstance->GetSkeleton() : TNULL;
}

TModel* AModelInstance::GetLoadedModel() const
{
  // The way goes through the scene object and not through m_pModel, so the result is null as soon
  // as the scene object is gone.
  return m_pSceneObject ? LoadedModelOf(m_pSceneObject->GetInstance()) : TNULL;
}

// Transform

void AModelInstance::SetMatrixWithTranslation(TMatrix44& a_rMatrix, const TVector4& a_rPosition)
{
  // The caller's matrix is changed too: it receives the translation, with w set to 1 whatever
  // a_rPosition.w holds.
  a_rMatrix.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
  GetTransform().SetMatrix(a_rMatrix);
}

void AModelInstance::SetTransform(const TMatrix44& a_rMatrix)
{
  GetTransform().SetMatrix(a_rMatrix);
}

void AModelInstance::SetPosition(const TVector4& a_rPosition)
{
  // Only the translation is written here, so the instance keeps its rotation.
  GetTransform().SetTranslate(TVector3(a_rPosition.x, a_rPosition.y, a_rPosition.z));
}

void AModelInstance::GetPosition(TVector4& a_rOut) const
{
  const TVector3& rTranslation = const_cast<AModelInstance*>(this)->GetTransform().GetTranslation();
  a_rOut.Set(rTranslation.x, rTranslation.y, rTranslation.z, 1.0f);
}

void AModelInstance::SetPositionAndDirection(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  TMatrix44 oMatrix;
  BuildDirectionMatrix(oMatrix, a_rDirection, TVector4::VEC_NEGY);
  SetMatrixWithTranslation(oMatrix, a_rPosition);
}

void AModelInstance::SetPositionAndDirection(const TVector4& a_rPosition, const TVector4& a_rDirection, TBOOL)
{
  // The flag of this overload has no effect.
  SetPositionAndDirection(a_rPosition, a_rDirection);
}

void AModelInstance::SetPositionAndDirectionWithFallback(const TVector4& a_rPosition, const TVector4& a_rDirection, const TVector4& a_rFallback)
{
  TMatrix44 oMatrix;
  BuildDirectionMatrixWithFallback(oMatrix, a_rDirection, TVector4::VEC_NEGY, a_rFallback);
  SetMatrixWithTranslation(oMatrix, a_rPosition);
}

void AModelInstance::SetPositionAndDirectionKeepSide(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  TMatrix44 oLocal;
  GetLocalMatrix(oLocal);
  // The present X axis stands in for the up vector when the new direction is parallel to it, so
  // the result follows the way the instance is turned now.
  SetPositionAndDirectionWithFallback(a_rPosition, a_rDirection, oLocal.AsBasisVector4(0));
}

void AModelInstance::SetDirection(const TVector4& a_rDirection)
{
  TVector4 vPosition;
  // The position is read first because the new matrix replaces the whole transform, translation
  // included.
  GetPosition(vPosition);
  TMatrix44 oMatrix;
  BuildDirectionMatrix(oMatrix, a_rDirection, TVector4::VEC_NEGY);
  SetMatrixWithTranslation(oMatrix, vPosition);
}

void AModelInstance::SetDirectionWithFallback(const TVector4& a_rDirection, const TVector4& a_rFallback)
{
  TVector4 vPosition;
  GetPosition(vPosition);
  TMatrix44 oMatrix;
  BuildDirectionMatrixWithFallback(oMatrix, a_rDirection, TVector4::VEC_NEGY, a_rFallback);
  SetMatrixWithTranslation(oMatrix, vPosition);
}

void AModelInstance::SetPositionAndRotation(const TVector4& a_rPosition, const TQuaternion& a_rRotation)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetFromQuaternion(a_rRotation);
  SetMatrixWithTranslation(oMatrix, a_rPosition);
}

// The side vector comes first, then the pitch turns the forward vector about it, then the roll
// turns the side about the pitched forward vector; another order would give other axes. With pitch
// and roll 0 and a unit direction the matrix equals that of BuildDirectionMatrix. The direction
// must not be parallel to VEC_NEGY, or the side vector has no length.
void AModelInstance::SetPositionDirectionPitchRoll(const TVector4& a_rPosition, const TVector4& a_rDirection, TFLOAT a_fPitch, TFLOAT a_fRoll)
{
  TVector4 vForward = a_rDirection;
  TVector4 vSide;
  vSide.CrossProduct(vForward, TVector4::VEC_NEGY);
  vSide.Normalise();

  TQuaternion oPitch;
  oPitch.SetRotation(vSide.AsVector3(), -a_fPitch);
  RotateVectorByQuaternion(vForward, oPitch, vForward);
  TQuaternion oRoll;
  oRoll.SetRotation(vForward.AsVector3(), a_fRoll);
  RotateVectorByQuaternion(vSide, oRoll, vSide);

  TVector4 vZ;
  vZ.CrossProduct(vSide, vForward);
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  // The axes are rebuilt with w 0 because RotateVectorByQuaternion leaves w at 1, which belongs to
  // a position.
  oMatrix.SetBasisVector4(0, TVector4(-vSide.x, -vSide.y, -vSide.z, 0.0f));
  oMatrix.SetBasisVector4(1, TVector4(-vForward.x, -vForward.y, -vForward.z, 0.0f));
  oMatrix.SetBasisVector4(2, TVector4(vZ.x, vZ.y, vZ.z, 0.0f));
  SetMatrixWithTranslation(oMatrix, a_rPosition);
}

TBOOL AModelInstance::HasDirectionChanged(const TVector4& a_rDirection) const
{
  TVector4 vY;
  GetYAxis(vY);
  // The direction setters store the negated direction as the Y axis, so the axis is negated again
  // before the comparison.
  return !a_rDirection.IsEqual(TVector4(-vY.x, -vY.y, -vY.z, 1.0f));
}

void AModelInstance::GetYAxis(TVector4& a_rOut) const
{
  TMatrix44 oLocal;
  GetLocalMatrix(oLocal);
  a_rOut = oLocal.AsBasisVector4(1);
}

void AModelInstance::GetLocalMatrix(TMatrix44& a_rOut) const
{
  const_cast<AModelInstance*>(this)->GetTransform().GetLocalMatrixImp(a_rOut);
}

// The result is gathered in a local first, so a_rOut may be the same vector as a_rVec, as the
// pitch and roll code uses it.
void AModelInstance::RotateVectorByQuaternion(TVector4& a_rOut, const TQuaternion& a_rQuat, const TVector4& a_rVec)
{
  TVector3 vOut;
  TQuaternion::RotateVector(vOut, a_rQuat, TVector3(a_rVec.x, a_rVec.y, a_rVec.z));
  a_rOut.Set(vOut.x, vOut.y, vOut.z, 1.0f);
}

// The negated direction becomes the Y axis as it stands, so a_rDirection should have unit length;
// the other two axes are normalised. Direction (0, 0, 1) with up (0, -1, 0) gives X (-1, 0, 0), Y
// (0, 0, -1) and Z (0, -1, 0). A direction parallel to a_rUp makes the first cross product zero;
// BuildDirectionMatrixWithFallback is for that case.
void AModelInstance::BuildDirectionMatrix(TMatrix44& a_rOut, const TVector4& a_rDirection, const TVector4& a_rUp)
{
  const TVector4 vForward(-a_rDirection.x, -a_rDirection.y, -a_rDirection.z, 0.0f);
  TVector4 vX;
  vX.CrossProduct(vForward, a_rUp);
  vX.Normalise();
  TVector4 vZ;
  vZ.CrossProduct(vX, vForward);
  vZ.Normalise();
  a_rOut = TMatrix44::IDENTITY;
  a_rOut.SetBasisVector4(0, TVector4(vX.x, vX.y, vX.z, 0.0f));
  a_rOut.SetBasisVector4(1, vForward);
  a_rOut.SetBasisVector4(2, TVector4(vZ.x, vZ.y, vZ.z, 0.0f));
}

void AModelInstance::BuildDirectionMatrixWithFallback(TMatrix44& a_rOut, const TVector4& a_rDirection, const TVector4& a_rUp,
                                                      const TVector4& a_rFallback)
{
  // For unit vectors the dot product is 1 or -1 when they are parallel: direction (0, 1, 0) with
  // up (0, -1, 0) gives -1. The cross product with a_rUp would then be zero, so a_rFallback is
  // used, which must not be parallel to the direction itself.
  const TFLOAT fCos = TVector4::DotProduct3(a_rDirection, a_rUp);
  const TBOOL bParallel = TMath::Abs(fCos - 1.0f) <= PARALLEL_EPSILON || TMath::Abs(fCos + 1.0f) <= PARALLEL_EPSILON;
  const TVector4 vForward(-a_rDirection.x, -a_rDirection.y, -a_rDirection.z, 0.0f);
  TVector4 vA;
  vA.CrossProduct(vForward, bParallel ? a_rFallback : a_rUp);
  vA.Normalise();
  TVector4 vB;
  vB.CrossProduct(vA, vForward);
  vB.Normalise();
  a_rOut = TMatrix44::IDENTITY;
  const TVector4 vAxisA(vA.x, vA.y, vA.z, 0.0f);
  a_rOut.SetBasisVector4(0, bParallel ? vForward : vAxisA);
  a_rOut.SetBasisVector4(1, bParallel ? vAxisA : vForward);
  a_rOut.SetBasisVector4(2, TVector4(vB.x, vB.y, vB.z, 0.0f));
}

// Bones

TINT32 AModelInstance::GetBoneID(const TPString8& a_rName) const
{
  TSkeleton* pSkeleton = GetSkeleton();
  // The -1 for no skeleton or an empty name fails the range checks of GetBoneName and
  // GetBoneLocalMatrix, which then return null and the identity.
  if (!pSkeleton || a_rName.IsEmpty()) return -1;
  return pSkeleton->GetBoneID(a_rName.GetString(), TUINT32(a_rName.GetString8().Length()));
}

const char* AModelInstance::GetBoneName(TINT32 a_iBone) const
{
  TSkeleton* pSkeleton = GetSkeleton();
  if (!pSkeleton || !TVERIFY(a_iBone >= 0 && a_iBone < pSkeleton->GetBoneCount())) return TNULL;
  return pSkeleton->GetBone(a_iBone)->GetName();
}

void AModelInstance::GetBoneLocalMatrix(TINT32 a_iBone, TMatrix44& a_rOut) const
{
  TSkeletonInstance* pInstance = GetSkeletonInstance();
  TSkeleton* pSkeleton = GetSkeleton();
  if (!pInstance || !pSkeleton || !TVERIFY(a_iBone >= 0 && a_iBone < pSkeleton->GetBoneCount()))
  {
    a_rOut = TMatrix44::IDENTITY;
    return;
  }
  pInstance->GetBoneTransformCurrent(a_iBone, a_rOut);
  TVector4& rTranslation = a_rOut.GetTranslation();
  // Only the bone's translation is scaled, to match the scale RenderCallback puts on the meshes;
  // its rotation part stays free of scale. A bone at (1, 2, 0) with scale (2, 2, 2) ends up at (2,
  // 4, 0).
  rTranslation.Set(rTranslation.x * m_vScale.x, rTranslation.y * m_vScale.y, rTranslation.z * m_vScale.z, rTranslation.w);
}

void AModelInstance::GetBoneWorldMatrix(TINT32 a_iBone, TMatrix44& a_rOut) const
{
  TMatrix44 oLocal;
  GetLocalMatrix(oLocal);
  TMatrix44 oBone;
  GetBoneLocalMatrix(a_iBone, oBone);
  // The bone's matrix is relative to the model, so the instance's matrix stands on the left. For
  // an invalid bone the identity makes the result the instance's own matrix.
  a_rOut.Multiply(oLocal, oBone);
}

// Opacity, materials and lighting

void AModelInstance::SetOpacity(TFLOAT a_fAlpha)
{
  if (!m_pSceneObject) return;
  m_pSceneObject->EnableOpacity();
  // The y component holds the alpha, and GetOpacity reads it from there; it returns 1 when there
  // is no scene object.
  m_pSceneObject->GetFadeParams().y = a_fAlpha;
}

TFLOAT AModelInstance::GetOpacity() const
{
  return m_pSceneObject ? m_pSceneObject->GetFadeParams().y : 1.0f;
}

void AModelInstance::DisableOpacity()
{
  if (m_pSceneObject) m_pSceneObject->DisableOpacity();
}

void AModelInstance::DisableSkinHDLighting()
{
  // The flag is set before the model is looked up, so it is kept even when no model is loaded.
  SetFlagBits(0x20);
  TModel* pModel = GetLoadedModel();
  if (!pModel) return;
  ForEachMeshMaterial(pModel, pModel->GetNumLODs(), [](TMaterial* a_pMaterial) {
    // The cast below is valid only for this class, so materials of other classes are passed over.
    if (!a_pMaterial->IsA(&TGetClass(ASkinMaterialHAL))) return;
    static_cast<ASkinMaterialHAL*>(a_pMaterial)->SetHDLighting(TFALSE);
    a_pMaterial->SetTextureNum(1);
  });
}

void AModelInstance::SetSkinMaterialsHDLighting(TBOOL a_bOn)
{
  TModel* pModel = GetLoadedModel();
  if (!pModel) return;
  ForEachMeshMaterial(pModel, pModel->GetNumLODs(), [a_bOn](TMaterial* a_pMaterial) {
    // Unlike DisableSkinHDLighting, this changes neither the instance's flags nor the number of
    // textures.
    if (a_pMaterial->IsA(&TGetClass(ASkinMaterialHAL))) static_cast<ASkinMaterialHAL*>(a_pMaterial)->SetHDLighting(a_bOn);
  });
}

void AModelInstance::SetSkinLightingTexture(const char* a_szTextureName, TINT32 a_iNumWords, const char* const* a_ppWords)
{
  TModel* pModel = GetLoadedModel();
  if (!pModel) return;
  AMaterialLibraryManager* pManager = AMaterialLibraryManager::GetSingleton();
  // The texture is looked up once for all materials. When it is missing, the null goes to the
  // materials as well.
  TTexture* pTexture = pManager ? pManager->RequireTexture(a_szTextureName) : TNULL;
  ForEachMeshMaterial(pModel, pModel->GetNumLODs(), [=](TMaterial* a_pMaterial) {
    if (!a_pMaterial->IsA(&TGetClass(ASkinMaterialHAL))) return;
    // The words are exclusions: a material whose name contains one of them keeps its texture, so
    // the word "eye" spares "head_eye". The return leaves only this one call, and the next
    // material is still visited.
    for (TINT32 i = 0; i < a_iNumWords && a_ppWords; i++)
      if (a_ppWords[i] && TStringManager::String8FindString(a_pMaterial->GetName(), a_ppWords[i])) return;
    static_cast<ASkinMaterialHAL*>(a_pMaterial)->SetSomeTexture(pTexture);
  });
}

void AModelInstance::ChangeTexture(const char* a_szTextureName, const char* a_szMaterialName, const char* a_szLightingName)
{
  TModel* pModel = GetLoadedModel();
  if (!pModel || !a_szMaterialName) return;
  // Only level 0 is searched, which exists because GetLoadedModel requires at least one level. A
  // material without textures is skipped, since it has none to change.
  ForEachMeshMaterial(pModel, 1, [=](TMaterial* a_pMaterial) {
    if (a_pMaterial->GetTextureNum() >= 1 && T2String8::CompareNoCase(a_pMaterial->GetName(), a_szMaterialName) == 0)
      AModelLoader::ChangeMaterialTexture(a_pMaterial, a_szTextureName);
  });
  ASkinLightingManager* pLighting = ASkinLightingManager::GetSingleton();
  // The lighting step is optional and needs the owning AModel, because the light is applied to its
  // managed model. A light name that is not found changes nothing.
  if (!a_szLightingName || !pLighting || !m_pModel) return;
  if (const ASkinLightingManager::Light* pLight = pLighting->FindLight(a_szLightingName))
    pLighting->ApplyToModel(m_pModel->GetManagedModel(), a_szMaterialName, pLight);
}

void AModelInstance::UpdateLighting()
{
  // While a lighting mode flag is set, the shade and light values stay as they are.
  if (m_uiFlags & FLAGS_LIGHTING_MODE) return;
  AInstanceLightingHelper* pHelper = AInstanceLightingHelper::GetSingleton();
  if (!pHelper) return;
  TVector4 vPosition;
  GetPosition(vPosition);
  m_fShadeValue = pHelper->GetShadeValue(vPosition);
  m_fLightValue = pHelper->GetLightValue(vPosition);
}

// Drawing

void AModelInstance::RenderCallback(TModelInstance* a_pInstance, void* a_pUserData)
{
  AModelInstance* pInstance = static_cast<AModelInstance*>(a_pUserData);
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!a_pInstance || !pInstance || !pContext) return;

  if (TSkeletonInstance* pSkeleton = a_pInstance->GetSkeletonInstance()) pSkeleton->UpdateState(TTRUE);
  // Set for a model without a skeleton too, so that the skeleton of the instance drawn before is
  // not used for this one.
  pContext->SetSkeletonInstance(a_pInstance->GetSkeletonInstance());

  TModel* pModel = LoadedModelOf(a_pInstance);
  const TINT32 iLOD = a_pInstance->GetLOD();
  // The level comes from the engine instance and is checked here because it indexes the model's
  // levels below.
  if (!pModel || iLOD < 0 || iLOD >= pModel->GetNumLODs()) return;
  const TModelLOD& rLOD = pModel->GetLOD(TUINT32(iLOD));
  // Cleared before the light test, so an instance that uses no lights does not inherit those of
  // the one drawn before.
  pContext->ClearLightIDs();

  const TBOOL bHasMeshes = rLOD.m_iNumMeshes > 0 && rLOD.m_ppMeshes;
  if (bHasMeshes && pInstance->UsesLights())
  {
    TMatrix44 oLocal;
    pInstance->GetLocalMatrix(oLocal);
    TVector3 vCentre;
    // The bounds come from the level being drawn, not from level 0 as in the culling.
    TMatrix44::TransformVector(vCentre, oLocal, rLOD.m_BoundingSphere.GetOrigin());
    const TSphere oBounds(vCentre.x, vCentre.y, vCentre.z, rLOD.m_BoundingSphere.GetRadius());
    TLightIDList oLights;
    if (AGlowViewport* pGlow = AGlowViewport::GetSingleton()) pGlow->GetInfluencingLightIDs(oBounds, oLights);
    pContext->SetLightingBounds(oBounds);
    // Only the first light of the list is used; -1 marks an empty entry.
    if (oLights[0] != -1) pContext->AddLight(oLights[0]);
  }
  if (!bHasMeshes) return;

  // This must be a copy: the context's matrix is replaced for the scaled meshes and put back
  // afterwards, or the scale would carry over to whatever is drawn next. The return above comes
  // before the change, so it has nothing to restore.
  const TMatrix44 oSaved = pContext->GetModelViewMatrix();
  TMatrix44 oScaled = oSaved;
  oScaled.Scale(pInstance->m_vScale);
  pContext->SetModelViewMatrix(oScaled);
  for (TINT32 i = 0; i < rLOD.m_iNumMeshes; i++)
    if (TMesh* pMesh = rLOD.m_ppMeshes[i]) pMesh->Render();
  pContext->SetModelViewMatrix(oSaved);
}
