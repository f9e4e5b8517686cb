// The cameras: a game-system task that knows the current camera.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ACamera;
class ACameraHelper;

class ACameraManager : public Vorlen::TTask, public Vorlen::TSingleton<ACameraManager>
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
  void DetachCameraHelpers()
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
  ACamera* m_pCurrentCamera;
  ACamera* m_apCameras[SPLITSCREEN_MAX_CAMERAS];
  Vorlen::TINT32 m_iNumDetaches = 0;
  ACameraHelper* m_pCurrentHelper = TNULL;
  ACameraHelper* m_apSplitscreenHelpers[SPLITSCREEN_MAX_CAMERAS] = {};
};
