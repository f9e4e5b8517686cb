/*
 * Owns the cameras and their helpers, and lets one current helper move the current camera. An
 * instant switch starts the new helper on that camera at once; a smooth one stores the camera's
 * placement and then, on each update, blends from it to wherever the helper puts its camera.
 * OnUpdate chooses between plain helper updates, a blend step and the end of a blend. The
 * remaining methods answer questions about the current view, mostly through the renderer, or aim
 * and select particular helpers for a rider or a unit on foot.
 */
#include "Cameras/ACameraManager.h"

#include "Cameras/ABikePhysicsCameraHelper.h"
#include "Cameras/ABoneAttachCameraHelper.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACarChaseCamera.h"
#include "Cameras/AConversationCameraHelper.h"
#include "Cameras/AFollowCameraHelper.h"
#include "Cameras/AGolfCameraHelper.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "Cameras/ALerpCameraHelper.h"
#include "Cameras/AMultiCameraHelper.h"
#include "Cameras/APoolCamera.h"
#include "Cameras/AProjectileFireCameraHelper.h"
#include "Cameras/ASpeechCameraHelper.h"
#include "Cameras/ASSeqCameraHelper.h"
#include "Cameras/ATrackingCameraHelper.h"
#include "Cameras/AVictoryCameraHelper.h"
#include "Debug/ADebugStatsOverlay.h"
#include "GUI/AGUI2.h"
#include "Render/ARenderer.h"
#include "Render/TRenderContext.h"
#include "Render/TViewport.h"
#include "Services/AGameMode.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS(ACameraManager, TTask, 0, 1)

ACameraManager::ACameraManager()
    : m_pCurrentCamera(TNULL),
      m_pCurrentCameraHelper(TNULL),
      m_apSplitscreenCurrentHelpers{},
      m_pPreviousCameraHelper(TNULL),
      m_vLerpStartPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vLerpStartDirection(0.0f, 0.0f, 1.0f, 1.0f),
      m_fLerpDuration(0.0f),
      m_fLerpTime(0.0f),
      m_fLerpStartFOV(0.0f),
      m_bIsLerping(TFALSE)
{
  for (ACamera*& rpCamera : m_apCameras) rpCamera = new ACamera;
  // The current camera must be set before the helpers are made ready, because the base Init asks
  // the manager for it.
  m_pCurrentCamera = m_apCameras[0];

  m_apCameraHelpers[CAMERAHELPER_BIKEPHYSICS] = new ABikePhysicsCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_GOLF] = new AGolfCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_VICTORY] = new AVictoryCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_FOLLOW] = new AFollowCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_CONVERSATION] = new AConversationCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_SSEQ] = new ASSeqCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_BONEATTACH] = new ABoneAttachCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_GTASTYLE] = new AGTAStyleCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_LERP] = new ALerpCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_POOL] = new APoolCamera;
  m_apCameraHelpers[CAMERAHELPER_SPEECH] = new ASpeechCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_TRACKING] = new ATrackingCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_MULTI] = new AMultiCameraHelper;
  m_apCameraHelpers[CAMERAHELPER_PROJECTILEFIRE] = new AProjectileFireCameraHelper;
  for (TUINT32 c = 0; c < SPLITSCREEN_MAX_CAMERAS; c++)
  {
    m_apSplitscreenHelpers[SPLITSCREENHELPER_PROJECTILEFIRE][c] = new AProjectileFireCameraHelper;
    m_apSplitscreenHelpers[SPLITSCREENHELPER_GTASTYLE][c] = new AGTAStyleCameraHelper;
    m_apSplitscreenHelpers[SPLITSCREENHELPER_CARCHASE][c] = new ACarChaseCamera;
  }

  for (ACameraHelper* pHelper : m_apCameraHelpers)
  {
    pHelper->Init();
    pHelper->SetCamera(m_pCurrentCamera);
  }
  for (auto& rapKind : m_apSplitscreenHelpers)
    for (TUINT32 c = 0; c < SPLITSCREEN_MAX_CAMERAS; c++)
    {
      rapKind[c]->Init();
      // This follows Init, which would bind the manager's current camera: the helper in column 2
      // has to move camera 2, not camera 0.
      rapKind[c]->SetCamera(m_apCameras[c]);
    }
  // Only the shared projectile helper gets this rate; the split-screen ones of the same class keep
  // their own.
  static_cast<AProjectileFireCameraHelper*>(m_apCameraHelpers[CAMERAHELPER_PROJECTILEFIRE])->SetFollowRate(5.0f);
}

ACameraManager::~ACameraManager()
{
  for (ACamera*& rpCamera : m_apCameras)
  {
    // The current camera is one of the array's. Clearing the pointer here keeps the delete after
    // the loop from freeing the same camera twice.
    if (rpCamera == m_pCurrentCamera) m_pCurrentCamera = TNULL;
    delete rpCamera;
    rpCamera = TNULL;
  }
  delete m_pCurrentCamera;
  m_pCurrentCamera = TNULL;
  for (ACameraHelper*& rpHelper : m_apCameraHelpers)
  {
    delete rpHelper;
    rpHelper = TNULL;
  }
  for (auto& rapKind : m_apSplitscreenHelpers)
    for (ACameraHelper*& rpHelper : rapKind)
    {
      delete rpHelper;
      rpHelper = TNULL;
    }
}

ACamera* ACameraManager::GetCamera(TUINT32 a_uiCameraIndex) const
{
  if (!TVERIFY(a_uiCameraIndex < SPLITSCREEN_MAX_CAMERAS)) return TNULL;
  return m_apCameras[a_uiCameraIndex];
}

ACameraHelper* ACameraManager::GetCameraHelper(TUINT32 a_eCameraHelper) const
{
  if (!TVERIFY(a_eCameraHelper < CAMERAHELPER_NUM_OF)) return TNULL;
  return m_apCameraHelpers[a_eCameraHelper];
}

ACameraHelper* ACameraManager::GetSplitscreenCameraHelper(TUINT32 a_eKind) const
{
  return GetSplitscreenCameraHelper(a_eKind, 0);
}

ACameraHelper* ACameraManager::GetSplitscreenCameraHelper(TUINT32 a_eKind, TUINT32 a_uiCameraIndex) const
{
  if (!TVERIFY(a_eKind < SPLITSCREENHELPER_NUM_OF && a_uiCameraIndex < SPLITSCREEN_MAX_CAMERAS)) return TNULL;
  return m_apSplitscreenHelpers[a_eKind][a_uiCameraIndex];
}

void ACameraManager::DetachPerCameraHelpers()
{
  for (ACameraHelper*& rpHelper : m_apSplitscreenCurrentHelpers)
  {
    if (!rpHelper) continue;
    rpHelper->OnDetach();
    rpHelper = TNULL;
  }
}

void ACameraManager::SetCameraHelper(ACameraHelper* a_pHelper)
{
  if (!TVERIFY(a_pHelper)) return;
  DetachPerCameraHelpers();
  // Choosing the helper that is already current neither detaches it nor makes it its own
  // predecessor, but it is still attached and started again below.
  if (m_pCurrentCameraHelper && m_pCurrentCameraHelper != a_pHelper)
  {
    m_pCurrentCameraHelper->OnDetach();
    m_pPreviousCameraHelper = m_pCurrentCameraHelper;
  }
  m_pCurrentCameraHelper = a_pHelper;
  a_pHelper->OnAttach();
  a_pHelper->OnStart();
  // A split-screen helper bound to another camera is taken over here: the one for camera 2 moves
  // the current camera from now on.
  a_pHelper->SetCamera(m_pCurrentCamera);
  // An instant switch also ends a running transition; otherwise the next update would go on
  // blending from the old start placement.
  m_bIsLerping = TFALSE;
}

void ACameraManager::SetCameraHelper(TUINT32 a_eCameraHelper)
{
  if (ACameraHelper* pHelper = GetCameraHelper(a_eCameraHelper)) SetCameraHelper(pHelper);
}

void ACameraManager::SetSplitscreenCameraHelper(TUINT32 a_eKind)
{
  if (ACameraHelper* pHelper = GetSplitscreenCameraHelper(a_eKind)) SetCameraHelper(pHelper);
}

void ACameraManager::SetSmoothTransition(ACameraHelper* a_pHelper, TFLOAT a_fDuration)
{
  if (!TVERIFY(a_pHelper)) return;
  if (!m_pCurrentCamera) SetCameraHelper(a_pHelper);
  // A transition to the current helper is ignored, so asking again each frame does not restart the
  // blend.
  if (a_pHelper == m_pCurrentCameraHelper) return;
  // The start placement is stored before OnStart and the first update, as the helper may be bound
  // to this same camera and move it.
  m_vLerpStartPosition = m_pCurrentCamera->GetPosition();
  m_vLerpStartDirection = m_pCurrentCamera->GetOrientation();
  m_fLerpStartFOV = m_pCurrentCamera->GetFOV();
  m_pPreviousCameraHelper = m_pCurrentCameraHelper;
  m_pCurrentCameraHelper = a_pHelper;
  a_pHelper->OnStart();
  m_bIsLerping = TTRUE;
  m_fLerpTime = 0.0f;
  m_fLerpDuration = a_fDuration;
  // This first step blends with t = 0, so the camera stays at its start and only the time
  // advances. With a duration of 0 the time is already up, and OnUpdate goes straight to
  // StopPositionLerp, without a division by zero. While the game is paused the step does nothing
  // and the blend begins with the first update after the pause.
  OnUpdate(kTransitionFirstStep);
}

void ACameraManager::StopPositionLerp(TFLOAT a_fDeltaTime)
{
  if (!m_bIsLerping) return;
  m_bIsLerping = TFALSE;
  m_fLerpDuration = 0.0f;
  if (!m_pCurrentCameraHelper) return;
  // The helper is bound to the current camera before its update, so that its own placement
  // replaces the last blended one in the same frame.
  m_pCurrentCameraHelper->SetCamera(m_pCurrentCamera);
  m_pCurrentCameraHelper->Update(a_fDeltaTime);
}

void ACameraManager::DetachCameraHelpers()
{
  if (m_pCurrentCameraHelper)
  {
    m_pCurrentCameraHelper->OnDetach();
    m_pCurrentCameraHelper = TNULL;
  }
  DetachPerCameraHelpers();
}

void ACameraManager::DetachSplitscreenCameraHelpers()
{
  DetachPerCameraHelpers();
}

void ACameraManager::ResetHelperTargets()
{
  // No null tests are needed: the constructor fills every slot and only the destructor empties
  // them. A helper added to the enum must therefore be created there too.
  for (ACameraHelper* pHelper : m_apCameraHelpers) pHelper->ResetTarget();
  for (auto& rapKind : m_apSplitscreenHelpers)
    for (ACameraHelper* pHelper : rapKind) pHelper->ResetTarget();
}

TBOOL ACameraManager::Reset()
{
  ResetHelperTargets();
  return TTRUE;
}

TBOOL ACameraManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  // A pause also holds the transition's clock, so a blend resumes where it stopped.
  if (AGameMode::IsPaused()) return TTRUE;
  if (ADebugStatsOverlay::IsActive() && m_pCurrentCamera)
  {
    const TVector4 vPosition = m_pCurrentCamera->GetPosition();
    ADebugStatsOverlay::GetSingleton()->Printf(7, TUINT32(-1), "Camera Position(%f,%f,%f)", vPosition.x, vPosition.y, vPosition.z);
  }
  if (!m_bIsLerping)
  {
    if (m_pCurrentCameraHelper) m_pCurrentCameraHelper->Update(a_fDeltaTime);
    for (ACameraHelper* pHelper : m_apSplitscreenCurrentHelpers)
      if (pHelper) pHelper->Update(a_fDeltaTime);
    return TTRUE;
  }
  // Testing the time before blending keeps t below 1 and the duration above 0 in UpdateTransition.
  // The blend itself never reaches the helper's placement; StopPositionLerp makes that last move.
  if (m_fLerpTime >= m_fLerpDuration)
  {
    StopPositionLerp(a_fDeltaTime);
    return TTRUE;
  }
  // DetachCameraHelpers can remove the helper in the middle of a transition. Ending the blend here
  // keeps UpdateTransition from using a null helper.
  if (!m_pCurrentCameraHelper)
  {
    m_bIsLerping = TFALSE;
    return TTRUE;
  }
  UpdateTransition(a_fDeltaTime);
  return TTRUE;
}

void ACameraManager::UpdateTransition(TFLOAT a_fDeltaTime)
{
  // The helper moves its camera first, and that placement is read before the blend is written. The
  // order matters because the helper's camera can be the current camera itself: writing first
  // would lose the placement to blend towards.
  m_pCurrentCameraHelper->Update(a_fDeltaTime);
  const TFLOAT t = m_fLerpTime / m_fLerpDuration;
  const ACamera* pHelperCamera = m_pCurrentCameraHelper->GetCamera();
  TVector4 vPosition;
  // The blend runs from the fixed start to the helper's latest placement, so a moving target is
  // followed. With 0.5 s of 2 s gone, t is 0.25: from x = 0 towards x = 10 gives 2.5, and a field
  // of view from 1.0 towards 1.4 gives 1.1.
  vPosition.Lerp4(m_vLerpStartPosition, pHelperCamera->GetPosition(), t);
  const TFLOAT fFOV = m_fLerpStartFOV + (m_pCurrentCameraHelper->GetFOV() - m_fLerpStartFOV) * t;
  TVector4 vDirection;
  vDirection.Lerp4(m_vLerpStartDirection, pHelperCamera->GetOrientation(), t);
  // A blend of two unit directions is shorter than 1, about 0.71 halfway between two at right
  // angles, and LookAtDirection needs a normalised one.
  vDirection.Normalise();
  m_pCurrentCamera->SetFOV(fFOV);
  m_pCurrentCamera->SetPosition(vPosition);
  m_pCurrentCamera->LookAtDirection(vDirection);
  m_fLerpTime += a_fDeltaTime;
}

// The camera service

const TMatrix44* ACameraManager::GetCameraMatrix() const
{
  // The caller gets the live matrix, not a copy: it changes whenever the camera moves and is gone
  // once the manager is destroyed.
  return &m_pCurrentCamera->GetMatrix();
}

TVector4 ACameraManager::GetCameraFlatDirection() const
{
  TVector4 vFlat;
  m_pCurrentCamera->GetFlatDirection(vFlat);
  return vFlat;
}

TBOOL ACameraManager::IsPointNearCamera(const TVector4& a_rPoint) const
{
  return ACameraHelper::IsInRange(m_pCurrentCamera->GetPosition(), a_rPoint);
}

TBOOL ACameraManager::GetScreenRay(const TVector2& a_rScreen, TVector4& a_rOrigin, TVector4& a_rDirection) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  // Without a renderer the origin and direction are left as the caller passed them, so the result
  // must be checked before they are used.
  if (!pRenderer) return TFALSE;
  pRenderer->GetScreenRay(m_pCurrentCamera, a_rScreen, a_rOrigin, a_rDirection);
  return TTRUE;
}

TBOOL ACameraManager::GetCursorScreenPosition(TVector2& a_rScreen) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (!pRenderer || !pGUI) return TFALSE;
  pRenderer->GUIViewportToScreen(pGUI->GetMouseCursor().GetCursorPos(), a_rScreen);
  return TTRUE;
}

TBOOL ACameraManager::IsInMainView(const TVector4& a_rPoint, TFLOAT a_fRadius) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TViewport* pViewport = pRenderer ? pRenderer->GetMainViewport() : TNULL;
  TRenderContext* pContext = pViewport ? pViewport->GetRenderContext() : TNULL;
  // With no renderer, viewport or context there is no frustum to test against, and the point
  // counts as in view. IsOnScreen answers the opposite way and returns false without a renderer.
  if (!pContext) return TTRUE;
  const TSphere oSphere(TVector3(a_rPoint.x, a_rPoint.y, a_rPoint.z), a_fRadius);
  return TRenderContext::CullSphereToFrustumSimple(oSphere, pContext->GetWorldPlanes(), 6);
}

TBOOL ACameraManager::IsOnScreen(const TVector4& a_rPoint) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TVector2 vScreen;
  return pRenderer && pRenderer->GetScreenPosition(a_rPoint, vScreen);
}

TBOOL ACameraManager::IsPointInView(const TVector4& a_rPoint, TFLOAT a_fMaxDistance) const
{
  return m_pCurrentCamera && m_pCurrentCamera->IsPointInView(a_rPoint, a_fMaxDistance);
}

TGenericEmitter* ACameraManager::GetAnimationUpdateEndEmitter()
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  return pRenderer ? &pRenderer->GetAnimationUpdateEndEmitter() : TNULL;
}

TBOOL ACameraManager::IsSplitscreenHelperCurrent(TUINT32 a_eKind) const
{
  // The kind is checked before it is used as an index. Only camera 0's helper is compared, so a
  // helper of the same kind made for camera 1 to 3 gives false even while it is current.
  return a_eKind < SPLITSCREENHELPER_NUM_OF && m_pCurrentCameraHelper == m_apSplitscreenHelpers[a_eKind][0];
}

TFLOAT ACameraManager::GetCameraInputTime() const
{
  const AGTAStyleCameraHelper* pChase = GetChaseHelper();
  // While another helper is current the answer is a fixed 1000, whatever the chase helper last
  // counted.
  return pChase && m_pCurrentCameraHelper == pChase ? pChase->GetCameraInputTime() : 1000.0f;
}

TBOOL ACameraManager::ProcessCameraCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  return m_pCurrentCameraHelper && m_pCurrentCameraHelper->ProcessCommand(a_eCommand, a_pEvent);
}

void ACameraManager::FollowWithSplitscreenHelper(TUINT32 a_eKind, AUnit* a_pUnit)
{
  SetSplitscreenCameraHelper(a_eKind);
  // The target is set after the switch, so OnStart still runs with the helper's earlier one. A
  // null unit switches the helper all the same and leaves it that earlier target.
  if (m_pCurrentCameraHelper && a_pUnit) m_pCurrentCameraHelper->SetTargetUnit(a_pUnit);
}

void ACameraManager::UseCameraHelper(SharedHelper a_eHelper)
{
  // Every value other than HELPER_CONVERSATION selects the follow helper.
  SetCameraHelper(TUINT32(a_eHelper == HELPER_CONVERSATION ? CAMERAHELPER_CONVERSATION : CAMERAHELPER_FOLLOW));
}

AGTAStyleCameraHelper* ACameraManager::GetChaseHelper() const
{
  // The cast holds because the constructor puts this class into the whole row, and it must change
  // if that does. The slot stays filled until the destructor, so the small chase methods below use
  // the result untested.
  return static_cast<AGTAStyleCameraHelper*>(m_apSplitscreenHelpers[SPLITSCREENHELPER_GTASTYLE][0]);
}

TBOOL ACameraManager::GetChaseHeightOffset(TFLOAT& a_rfOffset) const
{
  a_rfOffset = GetChaseHelper()->GetHeightOffset();
  return TTRUE;
}

void ACameraManager::SetChaseYawLimits(TBOOL a_bOn, TFLOAT a_fMin, TFLOAT a_fMax)
{
  GetChaseHelper()->SetYawLimits(a_bOn, a_fMin, a_fMax);
}

void ACameraManager::AimChase(const TVector4& a_rCamera, const TVector4& a_rTarget, TBOOL a_bKeepCamera)
{
  // This sets up camera 0's chase helper whether or not it is current, so it can be aimed ahead of
  // a switch.
  GetChaseHelper()->SetFromTargetAndCamera(a_rCamera, a_rTarget, a_bKeepCamera);
}

void ACameraManager::FollowRider(AUnit* a_pRider, TFLOAT a_fTransition)
{
  ACameraHelper* pHelper = GetCameraHelper(CAMERAHELPER_BIKEPHYSICS);
  if (!pHelper || !a_pRider) return;
  // The target comes before the switch, so that OnStart and the first transition step already see
  // the new rider. If the helper is current already, a smooth request changes only the target,
  // while an instant one starts the helper again.
  pHelper->SetTargetUnit(a_pRider);
  if (a_fTransition > 0.0f)
    SetSmoothTransition(pHelper, a_fTransition);
  else
    SetCameraHelper(pHelper);
}

void ACameraManager::FollowOnFoot(AUnit* a_pUnit, TFLOAT a_fTransition, TBOOL a_bPlaceBehind)
{
  AGTAStyleCameraHelper* pChase = GetChaseHelper();
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  // A null unit or one without steering leaves the camera, the helper and its target untouched.
  if (!pChase || !pSteer) return;
  pChase->SetTargetUnit(a_pUnit);
  TVector4 vTarget = pSteer->GetPositionRef();
  // Up is -Y, so subtracting raises the point: a unit at y = 0 is aimed at y = -1.2, above its
  // position.
  vTarget.y -= 1.2f;
  const TVector4 vCamera = m_pCurrentCamera ? m_pCurrentCamera->GetPosition() : vTarget;
  // The chase helper is aimed from the camera's present place before it becomes current, so it
  // takes over from there and not from an older aim.
  pChase->SetFromTargetAndCamera(vCamera, vTarget, TTRUE);
  if (a_fTransition <= 0.0f)
    SetCameraHelper(pChase);
  else
    SetSmoothTransition(pChase, a_fTransition);
  if (!a_bPlaceBehind) return;
  // From 5 units behind the unit, both points moved by the height offset.
  TVector4 vFacing;
  pSteer->GetFacing(vFacing);
  TVector4 vPosition = pSteer->GetPositionRef();
  vPosition.y += pChase->GetHeightOffset();
  // Only the horizontal part of the facing is used, so both points stay at one height. A unit at
  // (10, 0, 10) facing (0, 0, 1) with a height offset of -1 gives (10, -1, 5). This aim replaces
  // the one set before the switch.
  const TVector4 vBehind(vPosition.x - vFacing.x * 5.0f, vPosition.y, vPosition.z - vFacing.z * 5.0f, 1.0f);
  pChase->SetFromTargetAndCamera(vBehind, vPosition, TTRUE);
}

void ACameraManager::BlendRiderCameraToChase(TFLOAT a_fTime)
{
  // The call reaches the shared bike helper even while another helper is current.
  if (ACameraHelper* pHelper = GetCameraHelper(CAMERAHELPER_BIKEPHYSICS))
    static_cast<ABikePhysicsCameraHelper*>(pHelper)->BlendToChase(a_fTime);
}

TFLOAT ACameraManager::GetNearPlane() const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  // Without a renderer, callers still get a usable distance: 1 here and 1000 for the far plane.
  return pRenderer ? pRenderer->GetNear() : 1.0f;
}

void ACameraManager::SetNearPlane(TFLOAT a_fNear)
{
  if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->SetNear(a_fNear);
}

void ACameraManager::SetFarPlane(TFLOAT a_fFar)
{
  if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->SetFar(a_fFar);
}

TFLOAT ACameraManager::GetFarPlane() const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  return pRenderer ? pRenderer->GetFar() : 1000.0f;
}

// Aiming

TBOOL ACameraManager::WorldToGUI(const TVector4& a_rPoint, TVector2& a_rOut) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  // The current camera is passed in, so the result follows its present placement. It is false
  // without a renderer.
  return pRenderer && pRenderer->ProjectToGUI(m_pCurrentCamera, a_rPoint, a_rOut);
}

TBOOL ACameraManager::GetGUIScreenRay(const TVector2& a_rGUI, TVector4& a_rOrigin, TVector4& a_rDirection) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  if (!pRenderer) return TFALSE;
  // The point is in the GUI root's units (800 x 600 for a 4:3 window of
  // any size), the ray in the main viewport's pixels.
  TVector2 vScreen;
  pRenderer->GUIToScreen(a_rGUI, vScreen);
  pRenderer->GetScreenRay(m_pCurrentCamera, vScreen, a_rOrigin, a_rDirection);
  return TTRUE;
}

void ACameraManager::PlaceCamera(const TVector4& a_rPosition, const TVector4& a_rTarget)
{
  // The position is set first, because the direction to a point depends on where the camera
  // stands. The camera is called directly, without the helpers' pole guard, and a current helper
  // can move it again on its next update.
  m_pCurrentCamera->SetPosition(a_rPosition);
  m_pCurrentCamera->LookAtPoint(a_rTarget);
}

void ACameraManager::RestoreCameraHelper(ACameraHelper* a_pHelper)
{
  if (!a_pHelper) return;
  // Other helpers are simply made current again. A chase helper is first aimed along the present
  // view, with a target one unit ahead of the camera: from (0, 0, 0) looking along +Z that is (0,
  // 0, 1).
  if (!a_pHelper->IsA(&TGetClass(AGTAStyleCameraHelper)))
  {
    SetCameraHelper(a_pHelper);
    return;
  }
  const TVector4 vPosition = m_pCurrentCamera->GetPosition();
  TVector4 vAhead = vPosition + m_pCurrentCamera->GetOrientation();
  // The orientation carries w = 1 like the position, so the sum's w has to be set back to 1 for a
  // point.
  vAhead.w = 1.0f;
  static_cast<AGTAStyleCameraHelper*>(a_pHelper)->SetFromTargetAndCamera(vPosition, vAhead, TTRUE);
  SetSplitscreenCameraHelper(SPLITSCREENHELPER_GTASTYLE);
}
