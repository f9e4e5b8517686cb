// The cameras: a game-system task that owns the four cameras and every
// camera helper, and drives the current camera with the current helper,
// instantly or through a smooth transition. It is the world's camera service
// (the main view's culling, screen rays and the frame's animation event come
// from the renderer).
#pragma once

#include "Math/TVector4.h"
#include "Services/ACameraService.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ACamera;
class ACameraHelper;
class AGTAStyleCameraHelper;

class ACameraManager : public Vorlen::TTask, public Vorlen::TSingleton<ACameraManager>, public ACameraService
{
  TDECLARE_CLASS(ACameraManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TUINT32 SPLITSCREEN_MAX_CAMERAS = 4;

  enum CAMERAHELPER : Vorlen::TUINT32
  {
    CAMERAHELPER_BIKEPHYSICS,
    CAMERAHELPER_GOLF,
    CAMERAHELPER_VICTORY,
    CAMERAHELPER_FOLLOW,
    CAMERAHELPER_CONVERSATION,
    CAMERAHELPER_SSEQ,
    CAMERAHELPER_BONEATTACH,
    CAMERAHELPER_GTASTYLE,
    CAMERAHELPER_LERP,
    CAMERAHELPER_POOL,
    CAMERAHELPER_SPEECH,
    CAMERAHELPER_TRACKING,
    CAMERAHELPER_MULTI,
    CAMERAHELPER_PROJECTILEFIRE,
    CAMERAHELPER_NUM_OF
  };

  enum SPLITSCREENHELPER : Vorlen::TUINT32
  {
    SPLITSCREENHELPER_PROJECTILEFIRE,
    SPLITSCREENHELPER_GTASTYLE,
    SPLITSCREENHELPER_CARCHASE,
    SPLITSCREENHELPER_NUM_OF
  };

  // The four cameras (camera 0 current) and all helpers, bound.
  ACameraManager();
  ~ACameraManager() override;

  // Never null.
  ACamera* GetCurrentCamera() const { return m_pCurrentCamera; }
  // Null for an index of no camera.
  ACamera* GetCamera(Vorlen::TUINT32 a_uiCameraIndex) const;
  // The helper moving the current camera, or null.
  ACameraHelper* GetCurrentCameraHelper() const override { return m_pCurrentCameraHelper; }
  ACameraHelper* GetPreviousCameraHelper() const { return m_pPreviousCameraHelper; }
  // Null for an index of no helper.
  ACameraHelper* GetCameraHelper(Vorlen::TUINT32 a_eCameraHelper) const;
  // The helper of that kind bound to camera 0; null for no kind.
  ACameraHelper* GetSplitscreenCameraHelper(Vorlen::TUINT32 a_eKind) const;
  // The helper of that kind bound to that camera; null for no such helper.
  ACameraHelper* GetSplitscreenCameraHelper(Vorlen::TUINT32 a_eKind, Vorlen::TUINT32 a_uiCameraIndex) const;

  // Instant switch: the previous helper is detached, the new one attached
  // and started on the current camera.
  void SetCameraHelper(ACameraHelper* a_pHelper);
  void SetCameraHelper(Vorlen::TUINT32 a_eCameraHelper);
  void SetSplitscreenCameraHelper(Vorlen::TUINT32 a_eKind);
  // Smooth switch: the camera moves from where it is to the helper's
  // placement over the duration (one 1/30 s step at once).
  void SetSmoothTransition(ACameraHelper* a_pHelper, Vorlen::TFLOAT a_fDuration);
  // Ends a running transition: the helper places the camera fully.
  void StopPositionLerp(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TBOOL IsLerping() const { return m_bIsLerping; }

  void DetachCameraHelpers() override;
  void DetachSplitscreenCameraHelpers();
  // Every helper, in use or not, forgets its target.
  void ResetHelperTargets();

  Vorlen::TBOOL Reset() override;
  // Nothing moves while the game is paused.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // The camera service.
  const Vorlen::TMatrix44* GetCameraMatrix() const override;
  Vorlen::TVector4 GetCameraFlatDirection() const override;
  Vorlen::TBOOL IsPointNearCamera(const Vorlen::TVector4& a_rPoint) const override;
  Vorlen::TBOOL GetScreenRay(const Vorlen::TVector2& a_rScreen, Vorlen::TVector4& a_rOrigin, Vorlen::TVector4& a_rDirection) const override;
  Vorlen::TBOOL GetCursorScreenPosition(Vorlen::TVector2& a_rScreen) const override;
  Vorlen::TBOOL IsInMainView(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius) const override;
  Vorlen::TBOOL IsOnScreen(const Vorlen::TVector4& a_rPoint) const override;
  Vorlen::TBOOL IsPointInView(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fMaxDistance) const override;
  Vorlen::TGenericEmitter* GetAnimationUpdateEndEmitter() override;
  void SetCamerasActive(Vorlen::TBOOL a_bActive) override { Activate(a_bActive); }
  Vorlen::TBOOL HasCameraHelper() const override { return m_pCurrentCameraHelper != TNULL; }
  Vorlen::TBOOL IsSplitscreenHelperCurrent(Vorlen::TUINT32 a_eKind) const override;
  // The chase helper's idle time while it is current.
  Vorlen::TFLOAT GetCameraInputTime() const override;
  Vorlen::TBOOL ProcessCameraCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  void FollowWithSplitscreenHelper(Vorlen::TUINT32 a_eKind, AUnit* a_pUnit) override;
  void UseCameraHelper(SharedHelper a_eHelper) override;
  Vorlen::TBOOL GetChaseHeightOffset(Vorlen::TFLOAT& a_rfOffset) const override;
  void SetChaseYawLimits(Vorlen::TBOOL a_bOn, Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax) override;
  void AimChase(const Vorlen::TVector4& a_rCamera, const Vorlen::TVector4& a_rTarget, Vorlen::TBOOL a_bKeepCamera) override;
  void FollowRider(AUnit* a_pRider, Vorlen::TFLOAT a_fTransition) override;
  void FollowOnFoot(AUnit* a_pUnit, Vorlen::TFLOAT a_fTransition, Vorlen::TBOOL a_bPlaceBehind) override;
  void BlendRiderCameraToChase(Vorlen::TFLOAT a_fTime) override;
  Vorlen::TFLOAT GetNearPlane() const override;
  Vorlen::TFLOAT GetFarPlane() const override;
  void SetNearPlane(Vorlen::TFLOAT a_fNear) override;
  // The renderer's far distance (nothing without a renderer).
  void SetFarPlane(Vorlen::TFLOAT a_fFar);
  Vorlen::TBOOL WorldToGUI(const Vorlen::TVector4& a_rPoint, Vorlen::TVector2& a_rOut) const override;
  Vorlen::TBOOL GetGUIScreenRay(const Vorlen::TVector2& a_rGUI, Vorlen::TVector4& a_rOrigin, Vorlen::TVector4& a_rDirection) const override;
  void PlaceCamera(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rTarget) override;
  void RestoreCameraHelper(ACameraHelper* a_pHelper) override;

private:
  // Camera 0's chase helper.
  AGTAStyleCameraHelper* GetChaseHelper() const;
  static constexpr Vorlen::TFLOAT kTransitionFirstStep = 0.0333333f;

  void UpdateTransition(Vorlen::TFLOAT a_fDeltaTime);
  void DetachPerCameraHelpers();

  ACameraHelper* m_apCameraHelpers[CAMERAHELPER_NUM_OF];
  ACameraHelper* m_apSplitscreenHelpers[SPLITSCREENHELPER_NUM_OF][SPLITSCREEN_MAX_CAMERAS];
  ACamera* m_pCurrentCamera;
  ACamera* m_apCameras[SPLITSCREEN_MAX_CAMERAS];
  ACameraHelper* m_pCurrentCameraHelper;
  ACameraHelper* m_apSplitscreenCurrentHelpers[SPLITSCREEN_MAX_CAMERAS];
  ACameraHelper* m_pPreviousCameraHelper;
  Vorlen::TVector4 m_vLerpStartPosition;
  Vorlen::TVector4 m_vLerpStartDirection;
  Vorlen::TFLOAT m_fLerpDuration;
  Vorlen::TFLOAT m_fLerpTime;
  Vorlen::TFLOAT m_fLerpStartFOV;
  Vorlen::TBOOL m_bIsLerping;
};
