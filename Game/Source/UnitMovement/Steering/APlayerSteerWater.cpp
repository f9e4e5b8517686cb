// The player's unit cannot swim: a step that crosses a water surface makes
// a splash and a cry, takes the movement away and fades the screen to black;
// after a second in the water the unit comes back at the nearest
// "water_respawn_goal", shaking the water off.
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Helpers/ABikeManager.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionModelSet.h"
#include "Player/APlayerProfileManager.h"
#include "Render/TModelCollision.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Player/ASimplePlayerControlComponent.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kWaterTimeToRespawn = 1.0f;
constexpr TFLOAT kBikeStep = 0.033333335f;

// The unit's player control component, else its simple one.
ASimplePlayerControlComponent* FindControl(AUnit* a_pUnit)
{
  if (!a_pUnit) return TNULL;
  if (APlayerControlComponent* pControl = a_pUnit->GetComponent<APlayerControlComponent>()) return pControl;
  return a_pUnit->GetComponent<ASimplePlayerControlComponent>();
}

// The surface type of a hit's face; -1 when the face cannot be found.
TINT32 GetSurfaceType(const ACollisionModelRayHit& a_rHit)
{
  ACollisionModelSet* pSet = a_rHit.m_pData ? a_rHit.m_pData->GetSet() : TNULL;
  const TModelCollisionData* pMesh = pSet ? pSet->GetModel(a_rHit.m_iMeshIndex) : TNULL;
  if (!pMesh || a_rHit.m_iFaceIndex < 0 || TUINT32(a_rHit.m_iFaceIndex) >= pMesh->GetNumFaces()) return -1;
  return ACollisionModel::GetFaceType(*pMesh, TUINT32(a_rHit.m_iFaceIndex));
}

}  // namespace

void APlayerSteer::UpdateWaterEntry(TFLOAT a_fDeltaTime)
{
  if (!m_pKinematics || m_vLastPosition.MagnitudeSq() < 0.0001f) return;
  if (m_bInWater)
  {
    m_fWaterTime += a_fDeltaTime;
    return;
  }

  const TVector4& rPosition = m_pKinematics->GetPosition();
  TVector4 s(rPosition.x - m_vLastPosition.x, rPosition.y - m_vLastPosition.y, rPosition.z - m_vLastPosition.z, 1.0f);
  TFLOAT fLength = s.NormaliseMag();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (pTerrain && fLength > 0.0f)
  {
    // One list for every step: the update runs on the main thread only.
    static ACollisionModelRayHitList s_oHits;
    ACollisionModelRayHitList* pHits = &s_oHits;
    pHits->Clear();
    pTerrain->CollideRay(m_vLastPosition, s, fLength, pHits, 0, TFALSE);
    // The nearest hit; the first of equal distances.
    const ACollisionModelRayHit* pNearest = TNULL;
    for (TINT32 i = 0; i < pHits->m_iNumHits; i++)
      if (!pNearest || pHits->m_aHits[i].m_fDistance < pNearest->m_fDistance) pNearest = &pHits->m_aHits[i];
    if (pNearest && GetSurfaceType(*pNearest) == SURFACE_WATER)
    {
      const TVector4 W = m_vLastPosition + s * pNearest->m_fDistance;
      m_bInWater = TTRUE;
      m_fWaterTime = 0.0f;

      APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
      const TINT32 iCue = pProfiles && pProfiles->GetMainGender() == 1 ? CUE_WATER_CRY_OTHER : CUE_WATER_CRY;
      ASoundService::Get().PlayCueAtPosition(iCue, W);
      AEffectService& rEffects = AEffectService::Get();
      rEffects.CreateEffect(m_iWaterSplashAEffect, W, TVector4::VEC_NEGY);
      rEffects.CreateEffect(m_iWaterSplashBEffect, W, TVector4::VEC_NEGY);
      rEffects.CreateEffect(m_iWaterRippleEffect, W, TVector4::VEC_NEGY);
      rEffects.CreateSplash(W, TVector4::VEC_NEGY, 1.0f, 1);
      rEffects.RumbleMainPad(0.8f, 0.4f);
      if (ASimplePlayerControlComponent* pControl = FindControl(GetUnit())) pControl->SetMovementEnabled(TFALSE);

      // To black, then back once that has run.
      m_oFadeListener.Disconnect();
      m_pFade = rEffects.StartScreenFade(0x00000000, 0xFF000000, 1.0f);
      if (m_pFade) m_oFadeListener.Connect(rEffects.GetFadeOverEmitter(m_pFade), this, OnFadeFinishedCallback, 0);
    }
    pHits->Clear();
  }
  m_vLastPosition = m_pKinematics->GetPosition();
}

TBOOL APlayerSteer::OnFadeFinished()
{
  if (m_pFade)
  {
    AEffectService::Get().StartScreenFade(0xFF000000, 0x00000000, 1.0f);
    m_pFade = TNULL;
  }
  m_oFadeListener.Disconnect();
  return TTRUE;
}

TBOOL APlayerSteer::OnFadeFinishedCallback(void* a_pSteer, void*, void*)
{
  return static_cast<APlayerSteer*>(a_pSteer)->OnFadeFinished();
}

void APlayerSteer::UpdateWaterRespawn()
{
  if (!m_pKinematics) return;
  AUnit* pUnit = GetUnit();
  ACameraService& rCameras = ACameraService::Get();
  if (m_bInWater)
  {
    // Only a player unit has launchers.
    if (pUnit && pUnit->IsA(&TGetClass(AUnitPlayer)))
    {
      AUnitPlayer* pPlayer = static_cast<AUnitPlayer*>(pUnit);
      if (pPlayer->GetActiveLauncher()) pPlayer->SelectDefaultLauncher(TFALSE);
    }
    rCameras.DetachCameraHelpers();
  }
  if (!m_bInWater || m_fWaterTime <= kWaterTimeToRespawn) return;

  m_fWaterTime = 0.0f;
  m_bInWater = TFALSE;

  // Without a network there is no goal to come back to: the unit stays.
  AInteriorNetwork* pNetwork = GetNetwork();
  AInteriorGoal* pGoal = pNetwork ? pNetwork->GetNearestGoalNamed("water_respawn_goal", m_pKinematics->GetPosition()) : TNULL;
  if (pGoal)
  {
    WarpToGoal(pGoal, TTRUE, TFALSE);
    SnapToGround();
  }

  m_eJumpState = JUMPSTATE_END;
  m_eClimbState = CLIMBSTATE_NONE;
  SetMoveState(STATE_WALKING);

  if (AAnimatableObject* pObject = GetAnimatableObject())
  {
    pObject->KillAllAnimations();
    pObject->QueueAnimation(TPString8("yuk"));
    pObject->UpdateQueuedAnimations();
  }

  rCameras.FollowWithSplitscreenHelper(1, pUnit);
  TFLOAT o = 0.0f;
  if (rCameras.GetChaseHeightOffset(o))
  {
    const TVector4& rPosition = m_pKinematics->GetPosition();
    const TVector4 vFacing = pGoal ? pGoal->GetFacing() : m_pKinematics->GetFacing();
    const TVector4 A(rPosition.x + vFacing.x * 5.0f, rPosition.y + vFacing.y * 5.0f - o, rPosition.z + vFacing.z * 5.0f, 1.0f);
    const TVector4 B(rPosition.x, rPosition.y - o, rPosition.z, 1.0f);
    rCameras.AimChase(A, B, TTRUE);
  }

  if (AGameMode::IsPlayCurrent())
    if (ABikeManager* pBikes = ABikeManager::GetSingleton()) pBikes->UpdatePlayerBike(kBikeStep, TTRUE);

  AttachMilkDrip();

  // The treasure hunt ends: popped when current, else left as a child.
  if (AGameMode::IsCurrent(AGameMode::MODE_TREASURE_HUNT))
    AStateStackService::Get().PopCurrentGameState();
  else
    AStateStackService::Get().RemoveChildState(AGameMode::MODE_TREASURE_HUNT);

  if (ASimplePlayerControlComponent* pControl = FindControl(pUnit))
  {
    pControl->SetEnabled(TTRUE);
    pControl->SetMovementEnabled(TTRUE);
  }
}

void APlayerSteer::AttachMilkDrip()
{
  AUnit* pUnit = GetUnit();
  if (!pUnit || !pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  AModelInstance* pInstance = static_cast<AAnimatedUnit*>(pUnit)->GetModelInstance();
  const TINT32 iBone = pInstance ? pInstance->GetBoneID(TPString8("c_neck")) : -1;
  // Without a neck there is nowhere for the drip to hang.
  if (iBone < 0) return;
  TMatrix44 oMatrix;
  pInstance->GetBoneWorldMatrix(iBone, oMatrix);
  AEffectService& rEffects = AEffectService::Get();
  if (AParticleEffect* pEffect = rEffects.CreateEffect(m_iMilkDripEffect, oMatrix.GetTranslation(), TVector4::VEC_NEGY)) rEffects.AttachEffect(pEffect, pInstance, iBone, 1, 1);
}
