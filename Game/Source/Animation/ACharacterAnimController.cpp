/*
 * Moves a unit's model along with its steer and picks an animation to match. An update first
 * checks whether an outside request still holds the model, then places it, and without such a hold
 * turns the steer's gait and speed into an animation and a playback factor. OnAnimationRequested
 * sets the flag m_bOverridden and OnUpdate clears it. The static helpers take a controller or unit
 * as argument, so controllers not derived from this class can share them.
 */
#include "Animation/ACharacterAnimController.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Animation/AAttachedAnimControllerType.h"
#include "Animation/ABasicAnimControllerType.h"
#include "Animation/ACharacterAnimControllerType.h"
#include "Animation/AChasingChicksAnimControllerType.h"
#include "Assets/AModelInstance.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TModelInstance.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ACharacterAnimController, AAnimController, 0, 1)

namespace {

// The character's own animations, in the order they are tested.
const char* const s_apszOwnAnimations[] = {
    "idle_hold_l", "walk_hold_l", "idle_hold_s",  "walk_hold_s", "run_hold_s",  "idle_lp",     "walk_lp",     "run_lp",
    "sprint_lp",   "ladder_climb", "ladder_getoff_start", "ladder_getoff_end", "ladder_idle", "sidestep_left", "sidestep_right", "pickup",
    "putaway",     "eat",          "throw",        "milk_run_w", "milk_run_e",  "milk_run_n",  "milk_run_ne", "milk_run_se",
    "milk_run_s",  "milk_run_sw",  "milk_run_nw",  "jump_stat_land",
};

}  // namespace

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
  // The skeleton is updated and handed to the context before the mesh is drawn with it. A null
  // skeleton is set as well, so that the previous instance's does not stay in the context.
  if (pSkeletonInstance) pSkeletonInstance->UpdateState(TTRUE);
  if (pRenderer && pRenderer->GetCurrentContext()) pRenderer->GetCurrentContext()->SetSkeletonInstance(pSkeletonInstance);

  TModel* pModel = a_pInstance->GetModel();
  // A level outside 0 to GetNumLODs() - 1 draws nothing. The mesh count test below also keeps the
  // modulo from dividing by zero.
  if (!pModel || a_pInstance->GetLOD() < 0 || a_pInstance->GetLOD() >= pModel->GetNumLODs()) return;
  const TModelLOD& rLOD = pModel->GetLOD(TUINT32(a_pInstance->GetLOD()));
  if (rLOD.m_iNumMeshes <= 0 || !rLOD.m_ppMeshes) return;

  // Each instance starts at a mesh of its own and steps on while the
  // objects are updated.
  TUINT32 uiIndex = TUINT32(reinterpret_cast<uintptr_t>(pSkeletonInstance));
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  if (pRenderer && pManager && pManager->IsActive()) uiIndex += pRenderer->GetFrameCount();
  // With 3 meshes and a start value of 7, frame 10 gives 17 % 3 = 2 and frame 11 gives 18 % 3 = 0.
  // While the manager is inactive the frame count is left out, so the same mesh is drawn again.
  // Being unsigned, the index stays in range even when the sum wraps.
  TMesh* pMesh = rLOD.m_ppMeshes[uiIndex % TUINT32(rLOD.m_iNumMeshes)];
  if (pMesh) pMesh->Render();
}

// Set-up and requests

TBOOL ACharacterAnimController::OnCreate()
{
  SetAnimationSet(TPString8());
  InstallUserRender(this);
  return TTRUE;
}

void ACharacterAnimController::SetAnimationSet(const TPString8& a_rName)
{
  const AAnimatableObjectType* pType = m_pAnimatableObject ? m_pAnimatableObject->GetType() : TNULL;
  if (!pType || pType->GetNumAnimationSets() == 0)
  {
    m_pAnimationSet = TNULL;
    return;
  }
  m_pAnimationSet = a_rName.IsEmpty() ? pType->GetAnimationSet(TPString8("default")) : pType->FindAnimationSet(a_rName);
}

// The requested animation is not looked at, so asking for "walk_lp" sets the flag as well;
// OnUpdate drops it once an own animation plays.
TBOOL ACharacterAnimController::OnAnimationRequested(ANamedAnimation*)
{
  m_bOverridden = 1;
  return TTRUE;
}

// Update

void ACharacterAnimController::OnUpdate(TFLOAT a_fDeltaTime)
{
  // Tested before the locomotion step, so the update that releases the override also chooses an
  // animation again. The model is placed in both cases and thus follows the steer during a
  // requested animation.
  if (m_bOverridden && IsPlayingOwnAnimation()) m_bOverridden = 0;
  PlaceModel(a_fDeltaTime);
  if (!m_bOverridden) UpdateLocomotion();
}

// "squirt" is kept out of the list because it counts under a condition: at idle gait it leaves an
// override standing, while in any other gait it lets locomotion take over again.
TBOOL ACharacterAnimController::IsPlayingCharacterAnimation(AAnimController* a_pController)
{
  const AVorlenAnimationInterface& rInterface = a_pController->GetAnimationInterface();
  for (const char* szName : s_apszOwnAnimations)
    if (rInterface.IsAnimationPlaying(TPString8(szName), TFALSE)) return TTRUE;
  AUnit* pUnit = a_pController->GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->GetSpeedClass() != ASteer::SPEED_IDLE && rInterface.IsAnimationPlaying(TPString8("squirt"), TFALSE);
}

TBOOL ACharacterAnimController::IsPlayingOwnAnimation()
{
  return IsPlayingCharacterAnimation(this);
}

ASteer* ACharacterAnimController::GetSteer() const
{
  return m_pUnit ? m_pUnit->GetSteer() : TNULL;
}

void ACharacterAnimController::PlaceModel(TFLOAT)
{
  PlaceAtSteer(this);
}

void ACharacterAnimController::PlaceAtSteer(AAnimController* a_pController)
{
  AUnit* pUnit = a_pController->GetUnit();
  AAnimatableObject* pObject = a_pController->GetAnimatableObject();
  if (!pUnit || !pObject || pObject->GetAttachedParent()) return;
  ASteer* pSteer = pUnit->GetSteer();
  AModelInstance* pInstance = pObject->GetModelInstance().Get();
  if (!pSteer || !pInstance) return;
  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  TVector4 vDirection;
  pSteer->GetFacing(vDirection);
  TFLOAT fPitch = 0.0f;
  TFLOAT fRoll = 0.0f;
  if (pSteer->GetModelTilt(fPitch, fRoll))
    pInstance->SetPositionDirectionPitchRoll(vPosition, vDirection, fPitch, fRoll);
  else
    pInstance->SetPositionAndDirection(vPosition, vDirection);
}

// At speed 3 with a reference of 2 the factor is 1.5; a 3D steer moving backwards gives -3 and
// -1.5. Without traits the reference is 1, so the factor equals the speed. The gait selects the
// reference and must be up to date before the call.
void ACharacterAnimController::GetSpeedAndFactor(AUnit* a_pUnit, ASteer* a_pSteer, TINT32 a_iGait, TFLOAT& a_rfSpeed, TFLOAT& a_rfFactor)
{
  a_rfSpeed = a_pSteer->GetSpeed();
  ASteerKinematics* pKinematics = a_pSteer->GetKinematics();
  if (pKinematics && pKinematics->IsA(&TGetClass(ASteerKinematics3D)) && static_cast<ASteerKinematics3D*>(pKinematics)->GetSignedSpeed() < 0.0f)
    a_rfSpeed = -a_rfSpeed;
  const ASteerTraits* pTraits = a_pUnit ? a_pUnit->GetSteerTraits() : TNULL;
  const TFLOAT fReference = pTraits ? pTraits->GetAnimatedSpeed(a_iGait) : 1.0f;
  // A reference speed of 0 would make no rate at all.
  a_rfFactor = fReference != 0.0f ? a_rfSpeed / fReference : 0.0f;
}

TFLOAT ACharacterAnimController::GetMaxRunAnimSpeed(AUnit* a_pUnit)
{
  const ASteerTraits* pTraits = a_pUnit ? a_pUnit->GetSteerTraits() : TNULL;
  return pTraits ? pTraits->m_fMaxAesRunSpeedRatio : 0.0f;
}

// The content of the set decides the path: without "idle_lp" nothing is chosen, without "walk_lp"
// the idle plays alone, an overlay walk is laid over the idle, and otherwise the gait picks one
// base animation.
void ACharacterAnimController::UpdateLocomotion()
{
  ASteer* pSteer = GetSteer();
  AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  ANamedAnimationSet* pSet = rInterface.GetCurrentAnimationSet();
  if (!pSteer || !pSet) return;

  // Asked every frame: the steer's class follows its speed one step a call.
  TINT32 iGait = pSteer->UpdateSpeedClass();
  TFLOAT fSpeed = 0.0f;
  TFLOAT fFactor = 0.0f;
  GetSpeedAndFactor(m_pUnit, pSteer, iGait, fSpeed, fFactor);

  const TPString8 strIdle("idle_lp");
  TPString8 strWalk("walk_lp");
  TPString8 strRun("run_lp");
  TPString8 strSprint("sprint_lp");
  const ANamedAnimation* pIdle = pSet->GetNamedAnimation(strIdle);
  const ANamedAnimation* pWalk = pSet->GetNamedAnimation(strWalk);
  const ANamedAnimation* pRun = pSet->GetNamedAnimation(strRun);
  const ANamedAnimation* pSprint = pSet->GetNamedAnimation(strSprint);
  // A run gait without "run_lp" is shown as idle. The factor computed above from the original gait
  // then goes unused, as idle sets no speed.
  if (!pRun && iGait == ASteer::SPEED_RUN) iGait = ASteer::SPEED_IDLE;

  // A steer that returns true here ends the choice. The call stands first in the condition, so it
  // is made even when the set has no idle.
  if (pSteer->UpdateMovementAnimation(m_pAnimatableObject, fSpeed) || !pIdle) return;

  if (!pWalk)
  {
    if (!rInterface.IsAnimationPlaying(strIdle, TFALSE)) rInterface.PlayAnimation(strIdle, -1.0f, TFALSE);
    return;
  }

  // The idle stays as the base here, so standing still means stopping the overlay. Run and sprint
  // gaits that get this far use the same walk, at their own factor.
  if (pWalk->IsOverlay())
  {
    rInterface.PlayAnimation(strIdle, -1.0f, TFALSE);
    if (iGait == ASteer::SPEED_IDLE)
    {
      rInterface.StopAnimation(strWalk);
    }
    else
    {
      rInterface.PlayAnimation(strWalk, -1.0f, TFALSE);
      if (AVorlenAnimationRef* pEntry = rInterface.FindAnimationInList(rInterface.GetOverlayAnimations(), strWalk))
        rInterface.SetAnimationSpeed(pEntry, fFactor);
    }
    return;
  }

  // This matters for sprint, which falls back to the run and without one to the walk; a run gait
  // lacking "run_lp" has already become idle.
  if (!pRun) strRun = strWalk;
  if (!pSprint) strSprint = strRun;
  const TPString8* pName = TNULL;
  switch (iGait)
  {
  case ASteer::SPEED_IDLE:
    if (!rInterface.IsAnimationPlaying(strIdle, TTRUE)) rInterface.PlayAnimation(strIdle, -1.0f, TFALSE);
    return;
  case ASteer::SPEED_WALK: pName = &strWalk; break;
  case ASteer::SPEED_RUN: pName = &strRun; break;
  case ASteer::SPEED_SPRINT: pName = &strSprint; break;
  default: return;
  }

  // An entry already in the base list is reused, so the animation runs on and just its speed is
  // updated.
  AVorlenAnimationRef* pEntry = rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), *pName);
  if (!pEntry)
  {
    // Playing anyway (as an overlay, say): left alone.
    if (rInterface.IsAnimationPlaying(*pName, TFALSE)) return;
    pEntry = rInterface.PlayAnimation(*pName, -1.0f, TFALSE);
    if (!pEntry) return;
  }
  // With a cap of 1.5 a factor of 1.8 becomes 1.5; walk and sprint are not capped here. A cap of 0
  // turns the limit off, and negative factors pass unchanged.
  if (iGait == ASteer::SPEED_RUN)
  {
    const TFLOAT fCap = GetMaxRunAnimSpeed(m_pUnit);
    if (fCap > 0.0f && fFactor > fCap) fFactor = fCap;
  }
  rInterface.SetAnimationSpeed(pEntry, fFactor);
}
