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
