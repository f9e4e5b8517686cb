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
  ACameraManager() : m_pCurrentCamera(TNULL) {}
  ~ACameraManager() override = default;

  // Null while there is none; not owned.
  ACamera* GetCurrentCamera() const { return m_pCurrentCamera; }
  void SetCurrentCamera(ACamera* a_pCamera) { m_pCurrentCamera = a_pCamera; }

private:
  ACamera* m_pCurrentCamera;
};
