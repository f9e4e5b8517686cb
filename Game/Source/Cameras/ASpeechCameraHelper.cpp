#include "Cameras/ASpeechCameraHelper.h"

#include <cmath>

#include "Cameras/ACameraManager.h"
#include "GameInterface/AGameState.h"
#include "GameInterface/AGameStateController.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/AUnit.h"
#include "Units/AUnitFacialComponent.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASpeechCameraHelper, ACameraHelper, 0, 1)

namespace {

// The rigs' lookup names, by rig index.
const char* const s_aszSpeechCameraRigs[ASpeechCameraHelper::NUM_RIGS] = {
    "convpoint_01",          "convpoint_npc",         "convpoint_tamsinpost", "convpoint_nightbarn_dunmor",
    "convpoint_sim_dunmor", "convpoint_sim_ottilie", "sim_convpoint_tamsin", "convpoint_sim_gopher",
    "convpoint_tamsin_group"};

}  // namespace

ASpeechCameraHelper::ASpeechCameraHelper()
    : m_iRigIndex(-1),
      m_vRigPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_fRigYaw(0.0f),
      m_oRigMatrix(TMatrix44::IDENTITY),
      m_bUseRigMatrix(TFALSE),
      m_iShotKey(-1),
      m_iShotActor(0),
      m_iShotCamera(-1),
      m_uiSavedHUDFlags(0)
{
  ASpeechCameraService::Set(this);
}

ASpeechCameraHelper::~ASpeechCameraHelper()
{
  if (ASpeechCameraService::GetSet() == this) ASpeechCameraService::Set(TNULL);
}

TBOOL ASpeechCameraHelper::IsCurrent() const
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  return pCameras && pCameras->GetCurrentCameraHelper() == this;
}

void ASpeechCameraHelper::MakeCurrent()
{
  if (ACameraManager* pCameras = ACameraManager::GetSingleton()) pCameras->SetCameraHelper(ACameraManager::CAMERAHELPER_SPEECH);
}

TINT32 ASpeechCameraHelper::FindRig(const char* a_szName)
{
  for (TINT32 i = 0; a_szName && i < NUM_RIGS; i++)
    if (T2String8::CompareNoCase(a_szName, s_aszSpeechCameraRigs[i]) == 0) return i;
  return -1;
}

void ASpeechCameraHelper::SelectRigByName(const char* a_szName)
{
  SelectRig(FindRig(a_szName));
}

void ASpeechCameraHelper::SelectRig(TINT32 a_iIndex)
{
  m_iRigIndex = TUINT32(a_iIndex) < TUINT32(NUM_RIGS) ? a_iIndex : -1;
  ClearShot();
}

void ASpeechCameraHelper::SetRigDirection(const TVector4& a_rDirection)
{
  // Only the two general rigs turn.
  if (m_iRigIndex < 0 || m_iRigIndex >= 2) return;
  m_fRigYaw = std::atan2(a_rDirection.x, a_rDirection.z);
}

void ASpeechCameraHelper::SetShot(TINT32 a_iActor, TINT32 a_iCamera, TINT32 a_iKey, TBOOL a_bAlternate)
{
  if (a_bAlternate)
  {
    if (a_iKey == m_iShotKey) return;
    a_iActor = m_iShotActor == 0 ? 1 : 0;
  }
  m_iShotActor = a_iActor;
  m_iShotCamera = a_iCamera;
  m_iShotKey = a_iKey;
}

void ASpeechCameraHelper::SetShotForUnit(TINT32 a_iCamera, TINT32 a_iUnitId)
{
  TINT32 iActor = -1;
  for (TINT32 i = 0; iActor < 0 && i < NUM_ACTORS; i++)
    if (AUnit* pUnit = GetActor(i))
      if (pUnit->GetId() == a_iUnitId) iActor = i;
  m_iShotActor = iActor;
  m_iShotCamera = a_iCamera;
  m_iShotKey = a_iUnitId;
}

void ASpeechCameraHelper::ClearShot()
{
  m_iShotKey = -1;
  m_iShotActor = 0;
  m_iShotCamera = -1;
}

AUnit* ASpeechCameraHelper::GetActor(TINT32 a_iSlot) const
{
  if (TUINT32(a_iSlot) >= TUINT32(NUM_ACTORS)) return TNULL;
  AUnitProxy* pProxy = m_aoActors[a_iSlot].Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

void ASpeechCameraHelper::ClearActors()
{
  for (TINT32 i = 0; i < NUM_ACTORS; i++)
  {
    m_aoActors[i] = TNULL;
    m_avActorPositions[i] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    m_avActorDirections[i] = TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  }
}

TBOOL ASpeechCameraHelper::AddActor(AUnit* a_pUnit)
{
  if (!a_pUnit) return TFALSE;
  for (TINT32 i = 0; i < NUM_ACTORS; i++)
  {
    if (m_aoActors[i].Get()) continue;
    a_pUnit->GetProxyRef(m_aoActors[i]);
    if (ASteer* pSteer = a_pUnit->GetSteer())
    {
      m_avActorPositions[i] = pSteer->GetPositionRef();
      m_avActorDirections[i] = pSteer->GetFacingRef();
      pSteer->SetSpeechDialogMode(TTRUE);
    }
    return TTRUE;
  }
  return TFALSE;
}

void ASpeechCameraHelper::HideHUD()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pState = pStates ? pStates->GetCurrentState() : TNULL;
  if (!pState) return;
  m_uiSavedHUDFlags = pState->GetHUDParams().GetFlags();
  pState->GetHUDParams().SetFlags(0);
}

void ASpeechCameraHelper::RestoreHUD()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pState = pStates ? pStates->GetCurrentState() : TNULL;
  if (pState) pState->GetHUDParams().SetFlags(m_uiSavedHUDFlags);
}

void ASpeechCameraHelper::ReleaseActors(TBOOL a_bFaceCentre)
{
  TVector4 vCentre(0.0f, 0.0f, 0.0f, 1.0f);
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < NUM_ACTORS; i++)
  {
    AUnit* pUnit = GetActor(i);
    if (!pUnit) continue;
    if (ASteer* pSteer = pUnit->GetSteer())
    {
      pSteer->SetPosition(m_avActorPositions[i]);
      pSteer->SetDirection(m_avActorDirections[i]);
      pSteer->SetSpeechDialogMode(TFALSE);
    }
    if (AUnitFacialComponent* pFace = static_cast<AUnitFacialComponent*>(pUnit->GetComponentExact(&TGetClass(AUnitFacialComponent))))
      pFace->StopLook();
    vCentre.x += m_avActorPositions[i].x;
    vCentre.y += m_avActorPositions[i].y;
    vCentre.z += m_avActorPositions[i].z;
    iCount++;
  }
  for (TINT32 i = 0; a_bFaceCentre && iCount > 0 && i < NUM_ACTORS; i++)
  {
    AUnit* pUnit = GetActor(i);
    if (!pUnit) continue;
    TVector4 vDirection(vCentre.x / TFLOAT(iCount) - m_avActorPositions[i].x, vCentre.y / TFLOAT(iCount) - m_avActorPositions[i].y,
                        vCentre.z / TFLOAT(iCount) - m_avActorPositions[i].z, 1.0f);
    if (vDirection.MagnitudeSq() <= 0.0f) continue;
    vDirection.Normalise();
    pUnit->SetDirection(vDirection);
  }
  for (TRef<AUnitProxy>& rActor : m_aoActors) rActor = TNULL;
  m_bUseRigMatrix = TFALSE;
  m_oRigMatrix = TMatrix44::IDENTITY;
}

void ASpeechCameraHelper::ReleaseAll()
{
  for (TINT32 i = 0; i < NUM_ACTORS; i++)
  {
    if (AUnit* pUnit = GetActor(i))
      if (ASteer* pSteer = pUnit->GetSteer()) pSteer->SetSpeechDialogMode(TFALSE);
    m_aoActors[i] = TNULL;
  }
}
