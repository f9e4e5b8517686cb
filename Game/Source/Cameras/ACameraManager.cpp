#include "Cameras/ACameraManager.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Player/APlayerManager.h"
#include "Render/ARenderer.h"
#include "Render/TRenderContext.h"
#include "Render/TViewport.h"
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

// The camera service

const TMatrix44* ACameraManager::GetCameraMatrix() const
{
  return m_pCurrentCamera ? &m_pCurrentCamera->GetMatrix() : TNULL;
}

TVector4 ACameraManager::GetCameraFlatDirection() const
{
  return m_pCurrentCamera ? m_pCurrentCamera->GetFlatDirection() : INITIAL_LOOK_DIRECTION;
}

TBOOL ACameraManager::IsPointNearCamera(const TVector4& a_rPoint) const
{
  return m_pCurrentCamera && IsPointNearCamera(m_pCurrentCamera->GetMatrix().AsBasisVector4(3), a_rPoint);
}

TBOOL ACameraManager::GetScreenRay(const TVector2& a_rScreen, TVector4& a_rOrigin, TVector4& a_rDirection) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer || !m_pCurrentCamera) return TFALSE;
  pRenderer->GetScreenRay(m_pCurrentCamera, a_rScreen, a_rOrigin, a_rDirection);
  return TTRUE;
}

TBOOL ACameraManager::IsInMainView(const TVector4& a_rPoint, TFLOAT a_fRadius) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TViewport* pViewport = pRenderer ? pRenderer->GetMainViewport() : TNULL;
  TRenderContext* pContext = pViewport ? pViewport->GetRenderContext() : TNULL;
  if (!pContext) return TTRUE;
  const TSphere oSphere(TVector3(a_rPoint.x, a_rPoint.y, a_rPoint.z), a_fRadius);
  return TRenderContext::CullSphereToFrustumSimple(oSphere, pContext->GetWorldPlanes(), 6);
}

TGenericEmitter* ACameraManager::GetAnimationUpdateEndEmitter()
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  return pRenderer ? &pRenderer->GetAnimationUpdateEndEmitter() : TNULL;
}

TFLOAT ACameraManager::GetCameraInputTime() const
{
  return m_pCurrentHelper ? m_pCurrentHelper->GetCameraInputTime() : 1000.0f;
}

TBOOL ACameraManager::ProcessCameraCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  return m_pCurrentHelper && m_pCurrentHelper->ProcessCommand(a_eCommand, a_pEvent);
}

void ACameraManager::FollowWithSplitscreenHelper(TUINT32 a_uiIndex, AUnit* a_pUnit)
{
  SetSplitscreenCameraHelper(a_uiIndex);
  if (m_pCurrentHelper && a_pUnit)
  {
    TRef<AUnitProxy> oProxy;
    m_pCurrentHelper->SetTarget(a_pUnit->GetProxyRef(oProxy));
  }
}

AGTAStyleCameraHelper* ACameraManager::GetChaseHelper() const
{
  ACameraHelper* pHelper = GetSplitscreenCameraHelper(1);
  return pHelper && pHelper->IsA(&TGetClass(AGTAStyleCameraHelper)) ? static_cast<AGTAStyleCameraHelper*>(pHelper) : TNULL;
}

TBOOL ACameraManager::GetChaseHeightOffset(TFLOAT& a_rfOffset) const
{
  AGTAStyleCameraHelper* pChase = GetChaseHelper();
  if (pChase) a_rfOffset = pChase->GetHeightOffset();
  return pChase != TNULL;
}

void ACameraManager::SetChaseYawLimits(TBOOL a_bOn, TFLOAT a_fMin, TFLOAT a_fMax)
{
  if (AGTAStyleCameraHelper* pChase = GetChaseHelper()) pChase->SetYawLimits(a_bOn, a_fMin, a_fMax);
}

void ACameraManager::AimChase(const TVector4& a_rTarget, const TVector4& a_rCamera, TBOOL a_bForce)
{
  if (AGTAStyleCameraHelper* pChase = GetChaseHelper()) pChase->SetFromTargetAndCamera(a_rTarget, a_rCamera, a_bForce);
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
