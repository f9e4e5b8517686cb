// The controller base and the controllers made by the controller types.
#include "Animation/AAnimController.h"

#include "Animation/AAlienAnimController.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAttachedAnimController.h"
#include "Animation/AAttachedAnimControllerType.h"
#include "Animation/ABasicAnimController.h"
#include "Animation/ABasicAnimControllerType.h"
#include "Animation/ABikeAnimController.h"
#include "Animation/ABikeCrashAnimController.h"
#include "Animation/ACharacterAnimController.h"
#include "Animation/ACharacterAnimControllerType.h"
#include "Animation/AChasingChicksAnimController.h"
#include "Animation/AChasingChicksAnimControllerType.h"
#include "Animation/ADartThrowAnimController.h"
#include "Animation/AFallingCowAnimController.h"
#include "Assets/AModelInstance.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AAnimController, TObject, 0, 1)
TDEFINE_CLASS(ACharacterAnimController, AAnimController, 0, 1)
TDEFINE_CLASS(ABasicAnimController, AAnimController, 0, 1)
TDEFINE_CLASS(AAttachedAnimController, AAnimController, 0, 1)
TDEFINE_CLASS(AAlienAnimController, ACharacterAnimController, 0, 1)
TDEFINE_CLASS(AChasingChicksAnimController, AAnimController, 0, 1)
TDEFINE_CLASS(ABikeAnimController, AAnimController, 0, 1)
TDEFINE_CLASS(ABikeCrashAnimController, AAnimController, 0, 1)
TDEFINE_CLASS(ADartThrowAnimController, AAnimController, 0, 1)
TDEFINE_CLASS(AFallingCowAnimController, AAnimController, 0, 1)

TBOOL AAnimController::Create(AUnit* a_pUnit, AAnimatableObject* a_pObject, AAnimControllerType* a_pType)
{
  m_pUnit = a_pUnit;
  m_pAnimatableObject = a_pObject;
  m_pType = a_pType;
  return OnCreate();
}

AVorlenAnimationInterface& AAnimController::GetAnimationInterface() const
{
  return m_pAnimatableObject->GetAnimationInterface();
}

// User render

void ACharacterAnimController::InstallUserRender(AAnimController* a_pController)
{
  const AAnimControllerType* pType = a_pController->GetType();
  if (!pType) return;
  // The character family derives from the character type, whatever parent
  // it is registered under.
  const TBOOL bCharacterFamily = pType->IsA(&TGetClass(ACharacterAnimControllerType)) || pType->IsA(&TGetClass(ABasicAnimControllerType)) ||
                                 pType->IsA(&TGetClass(AChasingChicksAnimControllerType)) || pType->IsA(&TGetClass(AAttachedAnimControllerType));
  if (!bCharacterFamily || !static_cast<const ACharacterAnimControllerType*>(pType)->IsUserRender()) return;
  AAnimatableObject* pObject = a_pController->GetAnimatableObject();
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL;
  TModelInstance* pEngineInstance = pSceneObject ? pSceneObject->GetInstance() : TNULL;
  if (pEngineInstance) pEngineInstance->SetPreRenderCallback(&ACharacterAnimController::UserRenderCallback);
}

void ACharacterAnimController::UserRenderCallback(TModelInstance* a_pInstance)
{
  if (!a_pInstance) return;
  TSkeletonInstance* pSkeletonInstance = a_pInstance->GetSkeletonInstance();
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (pSkeletonInstance) pSkeletonInstance->UpdateState(TTRUE);
  if (pRenderer && pRenderer->GetCurrentContext()) pRenderer->GetCurrentContext()->SetSkeletonInstance(pSkeletonInstance);

  TModel* pModel = a_pInstance->GetModel();
  if (!pModel || a_pInstance->GetLOD() < 0 || a_pInstance->GetLOD() >= pModel->GetNumLODs()) return;
  const TModelLOD& rLOD = pModel->GetLOD(TUINT32(a_pInstance->GetLOD()));
  if (rLOD.m_iNumMeshes <= 0 || !rLOD.m_ppMeshes) return;

  // Each instance starts at a mesh of its own and steps on while the
  // objects are updated.
  TUINT32 uiIndex = TUINT32(reinterpret_cast<uintptr_t>(pSkeletonInstance));
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  if (pRenderer && pManager && pManager->IsActive()) uiIndex += pRenderer->GetFrameCount();
  TMesh* pMesh = rLOD.m_ppMeshes[uiIndex % TUINT32(rLOD.m_iNumMeshes)];
  if (pMesh) pMesh->Render();
}

TBOOL ACharacterAnimController::OnCreate()
{
  InstallUserRender(this);
  return TTRUE;
}

TBOOL ABasicAnimController::OnCreate()
{
  ACharacterAnimController::InstallUserRender(this);
  return TTRUE;
}

TBOOL AChasingChicksAnimController::OnCreate()
{
  ACharacterAnimController::InstallUserRender(this);
  return TTRUE;
}

TBOOL AAttachedAnimController::OnCreate()
{
  return TTRUE;
}
