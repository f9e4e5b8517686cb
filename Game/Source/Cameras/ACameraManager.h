// The cameras: a game-system task that knows the current camera, and the
// world's camera service (the main view's culling, screen rays and the
// frame's animation event come from the renderer).
// Least version: only what its callers need so far.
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

  // The four cameras; camera 0 is the current one.
  ACameraManager();
  ~ACameraManager() override;

  // Never null.
  ACamera* GetCurrentCamera() const { return m_pCurrentCamera; }
  ACamera* GetCamera(Vorlen::TUINT32 a_uiIndex) const;
  // Not owned when it is none of the four.
  void SetCurrentCamera(ACamera* a_pCamera) { m_pCurrentCamera = a_pCamera; }

  // The camera helpers leave the camera, and forget their targets: the
  // current camera follows no helper until one is set again.
  void DetachCameraHelpers() override
  {
    m_iNumDetaches++;
    m_pCurrentHelper = TNULL;
  }
  void ResetHelperTargets() {}
  Vorlen::TINT32 GetNumDetaches() const { return m_iNumDetaches; }
  // When the current helper follows a bone, helper 6 stops its bone
  // animation (and runs its release when asked). No helper follows a bone
  // yet: false.
  Vorlen::TBOOL StopBoneAttachHelper(Vorlen::TBOOL a_bRelease) { return TFALSE; }
  // The helper moving the current camera, or null; not owned.
  ACameraHelper* GetCurrentCameraHelper() const { return m_pCurrentHelper; }
  void SetCurrentCameraHelper(ACameraHelper* a_pHelper) { m_pCurrentHelper = a_pHelper; }
  // The helper of a split-screen camera, or null; not owned.
  ACameraHelper* GetSplitscreenCameraHelper(Vorlen::TUINT32 a_uiIndex) const;
  void SetSplitscreenCameraHelper(Vorlen::TUINT32 a_uiIndex, ACameraHelper* a_pHelper);
  // That split-screen camera's helper becomes the current one (when it has
  // one).
  void SetSplitscreenCameraHelper(Vorlen::TUINT32 a_uiIndex);

  // Within 1.6 horizontally (x and z) and 2.5 vertically.
  static Vorlen::TBOOL IsPointNearCamera(const Vorlen::TVector4& a_rCamera, const Vorlen::TVector4& a_rPoint);

  // The camera service.
  const Vorlen::TMatrix44* GetCameraMatrix() const override;
  Vorlen::TVector4 GetCameraFlatDirection() const override;
  Vorlen::TBOOL IsPointNearCamera(const Vorlen::TVector4& a_rPoint) const override;
  Vorlen::TBOOL GetScreenRay(const Vorlen::TVector2& a_rScreen, Vorlen::TVector4& a_rOrigin, Vorlen::TVector4& a_rDirection) const override;
  Vorlen::TBOOL IsInMainView(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius) const override;
  Vorlen::TGenericEmitter* GetAnimationUpdateEndEmitter() override;
  void SetCamerasActive(Vorlen::TBOOL a_bActive) override { Activate(a_bActive); }
  Vorlen::TBOOL HasCameraHelper() const override { return m_pCurrentHelper != TNULL; }
  Vorlen::TBOOL IsSplitscreenHelperCurrent(Vorlen::TUINT32 a_uiIndex) const override { return m_pCurrentHelper == GetSplitscreenCameraHelper(a_uiIndex); }
  Vorlen::TFLOAT GetCameraInputTime() const override;
  Vorlen::TBOOL ProcessCameraCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  void FollowWithSplitscreenHelper(Vorlen::TUINT32 a_uiIndex, AUnit* a_pUnit) override;
  Vorlen::TBOOL GetChaseHeightOffset(Vorlen::TFLOAT& a_rfOffset) const override;
  void SetChaseYawLimits(Vorlen::TBOOL a_bOn, Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax) override;
  void AimChase(const Vorlen::TVector4& a_rTarget, const Vorlen::TVector4& a_rCamera, Vorlen::TBOOL a_bForce) override;

  // While no helper moves it, the current camera follows player 0's unit
  // from behind: kFollowDistance behind its facing and kFollowHeight above
  // it, looking at a point kLookHeight above it.
  static constexpr Vorlen::TFLOAT kFollowDistance = 6.0f;
  static constexpr Vorlen::TFLOAT kFollowHeight = 2.5f;
  static constexpr Vorlen::TFLOAT kLookHeight = 1.2f;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // The camera placed behind a unit at that position and facing.
  void FollowFromBehind(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rFacing);

private:
  // Split-screen camera 1's helper when it is the chasing kind, else null.
  AGTAStyleCameraHelper* GetChaseHelper() const;

  ACamera* m_pCurrentCamera;
  ACamera* m_apCameras[SPLITSCREEN_MAX_CAMERAS];
  Vorlen::TINT32 m_iNumDetaches = 0;
  ACameraHelper* m_pCurrentHelper = TNULL;
  ACameraHelper* m_apSplitscreenHelpers[SPLITSCREEN_MAX_CAMERAS] = {};
};
