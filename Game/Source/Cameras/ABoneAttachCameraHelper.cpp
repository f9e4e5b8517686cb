/*
 * Drives the camera from a bone of an animated model that this helper loads and owns. Setup must
 * come first: it fills the instance, skeleton and bone id that the other methods test before they
 * act. PlayAnimation then adds a sequence, the renderer's animation event advances the skeleton,
 * and Update copies the bone's pose to the camera. OnDetach releases everything and can run again
 * without harm, because the pointers are cleared.
 */
#include "Cameras/ABoneAttachCameraHelper.h"

#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Cameras/ACamera.h"
#include "Render/ARenderer.h"
#include "Render/TAnimation.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ABoneAttachCameraHelper, ACameraHelper, 0, 1)

ABoneAttachCameraHelper::~ABoneAttachCameraHelper()
{
  OnDetach();
}

void ABoneAttachCameraHelper::Setup(const TPString8& a_rModelName, const char* a_szBoneName)
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  AModel* pModel = TNULL;
  if (pRepos)
  {
    pRepos->LoadModel(a_rModelName, TNULL);
    pModel = pRepos->GetModel(a_rModelName);
  }
  TASSERT(TNULL != pModel);
  if (!pModel) return;
  AModelInstance* pInstance = pRepos->InstantiateModel(pModel);
  TASSERT(TNULL != pInstance);
  if (!pInstance) return;
  m_pModelInstance = pInstance;
  pInstance->GetTransform().SetEuler(TVector3(1.5707964f, 0.0f, 0.0f));
  m_pSceneObject = pInstance->GetSceneObject();
  m_pSkeletonInstance = pInstance->GetSkeletonInstance();
  // A missing skeleton or a null bone name ends up as -1 as well, so the one test below covers
  // every failure.
  m_iBoneId = m_pSkeletonInstance && a_szBoneName ? m_pSkeletonInstance->GetBoneID(a_szBoneName) : -1;
  TASSERT(m_iBoneId != -1);
  if (m_iBoneId == -1)
  {
    // Without its bone the shot cannot be filmed: back to unloaded.
    UnloadModel();
    return;
  }
  if (ARenderer* pRenderer = ARenderer::GetSingleton())
    m_oAnimationListener.Connect(pRenderer->GetAnimationUpdateStartEmitter(), this, OnAnimationUpdateStart, 0);
}

TBOOL ABoneAttachCameraHelper::OnAnimationUpdateStart(void* a_pHelper, void*, void*)
{
  ABoneAttachCameraHelper* pThis = static_cast<ABoneAttachCameraHelper*>(a_pHelper);
  if (TSkeletonInstance* pSkeleton = pThis->m_pSkeletonInstance)
  {
    TScheduler* pScheduler = g_oSystemManager.GetScheduler();
    // Time moves on before the state is worked out from it. Without a scheduler the delta is 0 and
    // the pose stands still.
    pSkeleton->UpdateTime(pScheduler ? pScheduler->GetCurrentDeltaTime() : 0.0f);
    pSkeleton->UpdateState(TFALSE);
  }
  return TTRUE;
}

void ABoneAttachCameraHelper::PlayAnimation(const char* a_szSequenceName)
{
  if (!m_pSkeletonInstance) return;
  // The old animation goes before the new name is looked up, so an unknown name leaves nothing
  // playing.
  if (m_pAnimation)
  {
    m_pSkeletonInstance->RemoveAnimation(m_pAnimation, 0.0f);
    m_pAnimation = TNULL;
  }
  const TINT32 iSeqId = a_szSequenceName ? m_pSkeletonInstance->GetSkeleton()->GetSequenceID(a_szSequenceName, 0) : -1;
  TASSERT(iSeqId != -1);
  if (iSeqId == -1) return;
  m_pAnimation = m_pSkeletonInstance->AddAnimation(TUINT16(iSeqId), 1.0f, 0.0f);
}

void ABoneAttachCameraHelper::SetAnimationSpeed(TFLOAT a_fSpeed)
{
  // Acts only on the animation now playing; the speed is not stored, so set it after
  // PlayAnimation.
  if (m_pAnimation) m_pAnimation->SetSpeed(a_fSpeed);
}

// Keeps the model instance so that OnDetach can still destroy it. With the other pointers cleared,
// Update leaves the camera where it is and PlayAnimation does nothing until the next Setup.
void ABoneAttachCameraHelper::Stop()
{
  if (m_pAnimation && m_pSkeletonInstance) m_pSkeletonInstance->RemoveAnimation(m_pAnimation, 0.0f);
  m_pAnimation = TNULL;
  m_oAnimationListener.Disconnect();
  m_pSceneObject = TNULL;
  m_pSkeletonInstance = TNULL;
  m_iBoneId = -1;
}

TBOOL ABoneAttachCameraHelper::Update(TFLOAT)
{
  if (!m_pSceneObject || !m_pSkeletonInstance || m_iBoneId < 0 || !m_pCamera) return TTRUE;
  const TMatrix44& rBone = m_pSkeletonInstance->GetBoneTransformCurrent(m_iBoneId);
  TMatrix44 oPlacement;
  m_pSceneObject->GetTransform().GetLocalMatrixImp(oPlacement);
  // The bone's matrix is relative to the model, so the scene object's placement is combined with
  // it to get the camera's place in the scene.
  m_oBoneMatrix.Multiply(oPlacement, rBone);
  TVector4 vDirection = m_oBoneMatrix.AsBasisVector4(2);
  vDirection.w = 0.0f;
  vDirection.Normalise();
  vDirection = TVector4(-vDirection.x, -vDirection.y, -vDirection.z, 1.0f);
  m_pCamera->SetPosition(m_oBoneMatrix.GetTranslation());
  m_pCamera->LookAtDirection(vDirection);
  return TTRUE;
}

void ABoneAttachCameraHelper::OnRelease()
{
  if (!m_pAnimatableObject) return;
  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->DestroyAnimatableObject(m_pAnimatableObject);
  m_pAnimatableObject = TNULL;
}

void ABoneAttachCameraHelper::UnloadModel()
{
  if (m_pModelInstance)
  {
    // Copied before the instance is destroyed, since the name is still needed to unload the model.
    const TPString8 strName = m_pModelInstance->GetModelName();
    if (AModelRepos* pRepos = AModelRepos::GetSingleton())
    {
      pRepos->DestroyModelInstance(m_pModelInstance);
      pRepos->UnloadModel(strName, TFALSE);
      pRepos->UnloadUnusedModels();
    }
  }
  m_pModelInstance = TNULL;
  m_pSceneObject = TNULL;
  m_pSkeletonInstance = TNULL;
  m_iBoneId = -1;
}

void ABoneAttachCameraHelper::OnDetach()
{
  // Disconnected first, so that no animation event reaches the skeleton while it is being taken
  // down.
  m_oAnimationListener.Disconnect();
  if (m_pSkeletonInstance) m_pSkeletonInstance->RemoveAllAnimations();
  if (m_pAnimation)
  {
    m_iBoneId = -1;
    m_pAnimation = TNULL;
  }
  UnloadModel();
}
