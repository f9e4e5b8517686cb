/*
 * Serves one pick-ray request per update: while none is pending the stored ray and m_iRayReady
 * stay as they are, since nothing here lowers that mark; clearing it is left to the client.
 */
#include "Units/Player/ATarget.h"

#include "Math/TVector2.h"
#include "Services/ACameraService.h"

using namespace Vorlen;

TDEFINE_CLASS(ATarget, TTask, 0, 1)

ATarget::ATarget() : m_vRayOrigin(0.0f, 0.0f, 0.0f, 1.0f), m_vRayDirection(1.0f, 0.0f, 0.0f, 1.0f), m_bRayRequested(TFALSE), m_iRayReady(0) {}

ATarget::~ATarget() = default;

TBOOL ATarget::OnCreate()
{
  return TTask::OnCreate();
}

TBOOL ATarget::OnUpdate(TFLOAT)
{
  if (!m_bRayRequested) return TTRUE;
  const ACameraService& rCameras = ACameraService::Get();
  TVector2 vScreen(0.0f, 0.0f);
  rCameras.GetCursorScreenPosition(vScreen);
  rCameras.GetScreenRay(vScreen, m_vRayOrigin, m_vRayDirection);
  m_iRayReady = 1;
  m_bRayRequested = TFALSE;
  return TTRUE;
}
