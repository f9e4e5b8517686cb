#include "Cameras/ACameraManager.h"

#include "Cameras/ACamera.h"
#include "Player/APlayerManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ACameraManager, TTask, 0, 1)

ACameraManager::ACameraManager() : m_pCurrentCamera(TNULL), m_apCameras{}
{
  for (ACamera*& rpCamera : m_apCameras) rpCamera = new ACamera;
  m_pCurrentCamera = m_apCameras[0];
}

ACameraManager::~ACameraManager()
{
  for (ACamera*& rpCamera : m_apCameras)
  {
    delete rpCamera;
    rpCamera = TNULL;
  }
}

ACamera* ACameraManager::GetCamera(TUINT32 a_uiIndex) const
{
  if (!TVERIFY(a_uiIndex < SPLITSCREEN_MAX_CAMERAS)) return TNULL;
  return m_apCameras[a_uiIndex];
}

ACameraHelper* ACameraManager::GetSplitscreenCameraHelper(TUINT32 a_uiIndex) const
{
  return a_uiIndex < SPLITSCREEN_MAX_CAMERAS ? m_apSplitscreenHelpers[a_uiIndex] : TNULL;
}

void ACameraManager::SetSplitscreenCameraHelper(TUINT32 a_uiIndex, ACameraHelper* a_pHelper)
{
  if (TVERIFY(a_uiIndex < SPLITSCREEN_MAX_CAMERAS)) m_apSplitscreenHelpers[a_uiIndex] = a_pHelper;
}

void ACameraManager::SetSplitscreenCameraHelper(TUINT32 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < SPLITSCREEN_MAX_CAMERAS)) return;
  if (m_apSplitscreenHelpers[a_uiIndex]) m_pCurrentHelper = m_apSplitscreenHelpers[a_uiIndex];
}

TBOOL ACameraManager::IsPointNearCamera(const TVector4& a_rCamera, const TVector4& a_rPoint)
{
  const TFLOAT fHorizontalSq = TVector4::DistanceSqXZ(a_rCamera, a_rPoint);
  const TFLOAT fVertical = a_rPoint.y - a_rCamera.y;
  return fHorizontalSq <= 1.6f * 1.6f && fVertical <= 2.5f && fVertical >= -2.5f;
}

TBOOL ACameraManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  if (!m_pCurrentHelper && pSteer)
  {
    TVector4 vPosition, vFacing;
    pSteer->GetPosition(vPosition);
    pSteer->GetFacing(vFacing);
    FollowFromBehind(vPosition, vFacing);
  }
  return TTask::OnUpdate(a_fDeltaTime);
}

void ACameraManager::FollowFromBehind(const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  TVector4 vFlat(a_rFacing.x, 0.0f, a_rFacing.z, 1.0f);
  if (vFlat.MagnitudeSq() < 1e-6f) vFlat = ACamera::sm_vInitialLookDirection;
  vFlat.Normalise();
  // Up is -Y.
  const TVector4 vCamera(a_rPosition.x - vFlat.x * kFollowDistance, a_rPosition.y - kFollowHeight, a_rPosition.z - vFlat.z * kFollowDistance, 1.0f);
  TVector4 vLook(a_rPosition.x - vCamera.x, a_rPosition.y - kLookHeight - vCamera.y, a_rPosition.z - vCamera.z, 1.0f);
  vLook.Normalise();
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(vCamera);
  oMatrix.LookAtDirection(vLook, ACamera::sm_vWorldUp);
  m_pCurrentCamera->SetMatrix(oMatrix);
}
