// The cameras: a game-system task that knows the current camera.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class ACamera;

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

  // The camera helpers leave the camera, and forget their targets.
  void DetachCameraHelpers() { m_iNumDetaches++; }
  void ResetHelperTargets() {}
  Vorlen::TINT32 GetNumDetaches() const { return m_iNumDetaches; }
  // When the current helper follows a bone, helper 6 stops its bone
  // animation (and runs its release when asked). No helper follows a bone
  // yet: false.
  Vorlen::TBOOL StopBoneAttachHelper(Vorlen::TBOOL a_bRelease) { return TFALSE; }

private:
  ACamera* m_pCurrentCamera;
  ACamera* m_apCameras[SPLITSCREEN_MAX_CAMERAS];
  Vorlen::TINT32 m_iNumDetaches = 0;
};
