#include "Cameras/ACameraManager.h"

#include "Cameras/ACamera.h"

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
