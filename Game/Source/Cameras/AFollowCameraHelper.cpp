/*
 * Orbits a camera round a target unit by means of one follow vector, which points from the camera
 * to a spot just above the target. ProcessCommand only records inputs; Update turns them into
 * directions, lets UpdateCamera turn, tilt or scale the vector and place the camera, then clears
 * the inputs for the next frame. When a yaw or pitch input ends, its motion coasts to a stop.
 * ApplySettings builds the vector anew from the target's facing.
 */
#include "Cameras/AFollowCameraHelper.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Debug/ADebugStatsOverlay.h"
#include "Math/TMath.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "Player/APlayerManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AFollowCameraHelper, ACameraHelper, 0, 1)

namespace {

// The coast timers have file scope, so all instances of the helper share them.
TFLOAT s_fYawCoastTime = 0.0f;
TFLOAT s_fPitchCoastTime = 0.0f;

// The axis the follow vector tilts about: its heading turned a quarter.
TVector3 FollowPitchAxis(const TVector4& a_rFollow)
{
  // Only the heading counts, so the axis is horizontal. A vertical vector has no heading and would
  // leave no axis; the limits in Pitch keep clear of that.
  TVector3 vAxis(a_rFollow.x, 0.0f, a_rFollow.z);
  vAxis.RotateY(1.5707964f);
  vAxis.Normalize();
  return vAxis;
}

TVector3 FollowRotated(const TVector3& a_rVector, const TVector3& a_rAxis, TFLOAT a_fAngle)
{
  TQuaternion oRotation;
  oRotation.SetRotation(a_rAxis, a_fAngle);
  TVector3 vOut;
  TQuaternion::RotateVector(vOut, oRotation, a_rVector);
  return vOut;
}

// On failure the output is untouched, so callers set a default facing first.
TBOOL FollowTargetFacing(AUnit* a_pUnit, TVector4& a_rOut)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (!pSteer) return TFALSE;
  pSteer->GetFacing(a_rOut);
  return TTRUE;
}

}  // namespace

AFollowCameraHelper::AFollowCameraHelper()
    : m_vFollowVector(0.0f, 0.0f, 0.0f, 1.0f),
      m_fYawRate(2.0f),
      m_fPitchRate(1.0f),
      m_fZoomRate(1.0f),
      m_pFollowCamera(TNULL),
      m_bYawCoasting(TFALSE),
      m_bPitchCoasting(TFALSE),
      m_iYawDir(0),
      m_iLastYawDir(0),
      m_iPitchDir(0),
      m_iLastPitchDir(0),
      m_iZoomDir(0),
      m_vRotateInput(0.0f, 0.0f),
      m_vFlatDirection(0.0f, 0.0f, 1.0f, 1.0f),
      m_iYawInput(0),
      m_iPitchInput(0),
      m_iZoomInput(0)
{
}

TBOOL AFollowCameraHelper::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  if (a_eCommand == AInputCommand_RotateCamera)
  {
    if (!a_pEvent) return TTRUE;
    // Movement adds up until Update clears it, so small events count together: two of 0.2 make 0.4
    // and pass the 0.3 threshold.
    m_vRotateInput.x += a_pEvent->GetMagnitudeFloat(0);
    m_vRotateInput.y += a_pEvent->GetAxisCount() > 1 ? a_pEvent->GetMagnitudeFloat(1) : 0.0f;
    if (m_vRotateInput.x > 0.3f) m_iYawInput = -1;
    if (m_vRotateInput.x < -0.3f) m_iYawInput = 1;
    if (m_vRotateInput.y > 0.3f) m_iPitchInput = 1;
    if (m_vRotateInput.y < -0.3f) m_iPitchInput = -1;
    return TTRUE;
  }
  switch (a_eCommand)
  {
    case AInputCommand_ZoomIn: m_iZoomInput = -1; break;
    case AInputCommand_ZoomOut: m_iZoomInput = 1; break;
    case AInputCommand_ElevateCameraCCW: m_iPitchInput = -1; break;
    case AInputCommand_ElevateCameraCW: m_iPitchInput = 1; break;
    case AInputCommand_RotateCameraCW: m_iYawInput = 1; break;
    case AInputCommand_RotateCameraCCW: m_iYawInput = -1; break;
    default: return TFALSE;
  }
  // Update clears the inputs every frame, so a held button has to report again to keep the motion
  // going.
  if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.0f);
  return TTRUE;
}

TBOOL AFollowCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetTargetUnit();
  if (!pUnit || !pUnit->GetSteer() || !m_pFollowCamera) return TTRUE;
  // A fresh input ends the coast on its axis, so coasting and steered turning do not add up.
  if (m_iYawInput != 0)
  {
    m_iYawDir = m_iYawInput;
    m_bYawCoasting = TFALSE;
  }
  if (m_iPitchInput != 0)
  {
    m_iPitchDir = m_iPitchInput;
    m_bPitchCoasting = TFALSE;
  }
  if (m_iZoomInput != 0) m_iZoomDir = m_iZoomInput;
  UpdateCamera(a_fDeltaTime);
  if (ADebugStatsOverlay::IsActive())
    ADebugStatsOverlay::GetSingleton()->Printf(4, TUINT32(-1), "Follow Vector(%f,%f,%f)", m_vFollowVector.x, m_vFollowVector.y,
                                                             m_vFollowVector.z);
  // The direction outlives its input by one frame: the first frame without input still turns at
  // full rate in UpdateCamera, and the coast starts in the frame after. Zoom has the same extra
  // frame but then stops dead.
  if (m_iYawInput == 0 && m_iYawDir != 0)
  {
    m_iLastYawDir = m_iYawDir;
    m_iYawDir = 0;
    m_bYawCoasting = TTRUE;
  }
  if (m_iPitchInput == 0 && m_iPitchDir != 0)
  {
    m_iLastPitchDir = m_iPitchDir;
    m_iPitchDir = 0;
    m_bPitchCoasting = TTRUE;
  }
  if (m_iZoomInput == 0) m_iZoomDir = 0;
  GetCameraVector(m_vFlatDirection);
  m_vRotateInput.Set(0.0f, 0.0f);
  m_iYawInput = m_iPitchInput = m_iZoomInput = 0;
  return TTRUE;
}

void AFollowCameraHelper::RunCoasts(TFLOAT a_fDeltaTime)
{
  // Both coasts run at the yaw rate.
  if (m_bYawCoasting)
  {
    s_fYawCoastTime += a_fDeltaTime;
    // The factor is already a speed in radians per second, so it is multiplied by the time step
    // alone.
    const TFLOAT s = GetCoastFactor(m_fYawRate, &s_fYawCoastTime);
    if (s < 0.1f) StopCoasts();
    TurnYaw(TFLOAT(m_iLastYawDir) * s * a_fDeltaTime);
  }
  if (m_bPitchCoasting)
  {
    s_fPitchCoastTime += a_fDeltaTime;
    const TFLOAT s = GetCoastFactor(m_fYawRate, &s_fPitchCoastTime);
    if (s < 0.1f) StopCoasts();
    Pitch(TFLOAT(m_iLastPitchDir) * s * a_fDeltaTime);
  }
}

void AFollowCameraHelper::UpdateCamera(TFLOAT a_fDeltaTime)
{
  AUnit* pUnit = GetTargetUnit();
  if (!pUnit || !pUnit->GetSteer() || !m_pFollowCamera) return;
  // All changes to the follow vector come before the camera is placed, so the frame shows them at
  // once.
  RunCoasts(a_fDeltaTime);
  if (m_iYawDir != 0) TurnYaw(TFLOAT(m_iYawDir) * m_fYawRate * a_fDeltaTime);
  if (m_iPitchDir != 0) Pitch(TFLOAT(m_iPitchDir) * m_fPitchRate * a_fDeltaTime);
  if (m_iZoomDir != 0) Zoom(TFLOAT(m_iZoomDir) * m_fZoomRate * a_fDeltaTime);

  TVector4 vTarget;
  pUnit->GetSteer()->GetPosition(vTarget);
  const TVector4& F = m_vFollowVector;
  // The camera sits at the target minus the vector, raised by 1.5 since y grows downwards. Looking
  // along the vector then centres the view 1.5 above the target's position.
  m_pFollowCamera->SetPosition(TVector4(vTarget.x - F.x, vTarget.y - F.y - 1.5f, vTarget.z - F.z, vTarget.w));
  // Too short a vector has no direction to look along.
  if (F.Magnitude() <= 0.1f) return;
  TVector4 vLook = F;
  vLook.Normalise();
  m_pFollowCamera->LookAtDirection(vLook);
}

void AFollowCameraHelper::GetCameraVector(TVector4& a_rOut)
{
  // A nearly vertical vector leaves a flat part too short to normalise, and it is returned as it
  // is.
  a_rOut.Set(m_vFollowVector.x, 0.0f, m_vFollowVector.z, 1.0f);
  if (a_rOut.Magnitude() > 0.1f) a_rOut.Normalise();
}

TFLOAT AFollowCameraHelper::GetCoastFactor(TFLOAT a_fRate, TFLOAT* a_pfTimer)
{
  // The speed falls in a straight line and would reach zero after a third of a second: rate 2
  // gives 1.4 after 0.1 seconds. Below 0.1 the timer is reset for the next coast, and RunCoasts
  // uses the same limit to stop.
  const TFLOAT r = TMath::Lerp(a_fRate, 0.0f, 3.0f * *a_pfTimer);
  if (r < 0.1f) *a_pfTimer = 0.0f;
  return r;
}

void AFollowCameraHelper::Pitch(TFLOAT a_fAngle)
{
  const TVector3 vAxis = FollowPitchAxis(m_vFollowVector);
  TVector3 vFollow = FollowRotated(m_vFollowVector.AsVector3(), vAxis, a_fAngle);
  const TFLOAT fLength = vFollow.Magnitude();
  // c is the cosine of the angle between the vector and straight up. Keeping it from -0.8 to -0.2
  // holds the view between about 12 and 53 degrees below the horizon. Past a limit the vector is
  // rebuilt by tilting an upright one of equal length about the same axis, which keeps heading and
  // distance.
  const TFLOAT c = fLength > 0.0f ? -vFollow.y / fLength : 0.0f;
  if (c < -0.8f)
    vFollow = FollowRotated(TVector3(0.0f, -fLength, 0.0f), vAxis, -TMath::ACos(-0.8f));
  else if (c > -0.2f)
    vFollow = FollowRotated(TVector3(0.0f, -fLength, 0.0f), vAxis, -TMath::ACos(-0.2f));
  m_vFollowVector.Set(vFollow.x, vFollow.y, vFollow.z, m_vFollowVector.w);
}

void AFollowCameraHelper::Zoom(TFLOAT a_fAmount)
{
  const TFLOAT L = m_vFollowVector.Magnitude();
  if (L <= 0.0f) return;
  // The change grows with distance, while the second term keeps it noticeable close up. At length
  // 10 an amount of 0.0167 gives 1.018, so the length becomes about 10.2.
  TFLOAT s = L * a_fAmount * 0.1f + a_fAmount / L + 1.0f;
  TMath::Clip(s, 0.7f, 1.3f);
  // A step that would leave the range from 3 to 100 is dropped whole, not shortened to the limit.
  if (3.0f < s * L && s * L < 100.0f) m_vFollowVector.Multiply(s);
}

// The result runs from 0 to a full turn, counted against the direction of RotateY. The
// quarter-turned copy of A tells the sides apart: if B equals that copy, the plain angle of 90
// degrees becomes 270.
TFLOAT AFollowCameraHelper::GetSignedAngle(const TVector4& a_rA, const TVector4& a_rB)
{
  const TFLOAT fAngle = a_rA.AsVector3().GetAngleBetweenVector(a_rB.AsVector3());
  TVector3 vTurned = a_rA.AsVector3();
  vTurned.RotateY(1.5707964f);
  if (vTurned.GetAngleBetweenVector(a_rB.AsVector3()) >= 1.5707964f) return fAngle;
  return 6.2831855f - fAngle;
}

void AFollowCameraHelper::SetYaw(TFLOAT a_fYaw)
{
  TVector4 vForward(0.0f, 0.0f, 1.0f, 1.0f);
  FollowTargetFacing(GetTargetUnit(), vForward);
  const TVector4 vFlat(m_vFollowVector.x, 0.0f, m_vFollowVector.z, 1.0f);
  // The angle counts against RotateY, hence the minus sign. Yaw is relative to the target's
  // facing, or to +z without a steer.
  TurnYaw(-(a_fYaw - GetSignedAngle(vForward, vFlat)));
}

void AFollowCameraHelper::SetPitch(TFLOAT a_fPitch)
{
  const TVector4 vFlat(m_vFollowVector.x, 0.0f, m_vFollowVector.z, 1.0f);
  // ApplySettings calls this while the vector is still flat, so the current angle is zero and the
  // axis horizontal. The limits of Pitch are not applied here.
  const TFLOAT fCurrent = GetSignedAngle(vFlat, m_vFollowVector);
  TVector3 vAxis = m_vFollowVector.AsVector3();
  vAxis.RotateY(1.5707964f);
  vAxis.Normalize();
  const TVector3 vFollow = FollowRotated(m_vFollowVector.AsVector3(), vAxis, -(a_fPitch - fCurrent));
  m_vFollowVector.Set(vFollow.x, vFollow.y, vFollow.z, m_vFollowVector.w);
}

void AFollowCameraHelper::ApplySettings(Settings a_oSettings)
{
  // The target comes first because its facing is read just below and again in SetYaw. Yaw and
  // pitch then set the direction, and only afterwards is the vector scaled to the wanted distance.
  m_oTarget = a_oSettings.oTarget;
  TVector4 vForward(0.0f, 0.0f, 1.0f, 1.0f);
  FollowTargetFacing(GetTargetUnit(), vForward);
  m_vFollowVector.Set(vForward.x, 0.0f, vForward.z, 1.0f);
  m_pFollowCamera = a_oSettings.pCamera;
  SetYaw(a_oSettings.fYaw);
  SetPitch(a_oSettings.fPitch);
  const TFLOAT fLength = m_vFollowVector.Magnitude();
  if (fLength > 0.0f) m_vFollowVector.Multiply(a_oSettings.fDistance / fLength);
  m_fZoomRate = a_oSettings.fZoomRate;
  m_fYawRate = a_oSettings.fYawRate;
  m_fPitchRate = a_oSettings.fPitchRate;
  StopCoasts();
  // Clearing the directions keeps a turn begun under the old settings from running on.
  m_iYawDir = m_iPitchDir = m_iZoomDir = 0;
}

void AFollowCameraHelper::OnAttach()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  Settings oSettings;
  oSettings.pCamera = pCameras ? pCameras->GetCurrentCamera() : m_pCamera;
  if (AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL) pPlayer->GetProxyRef(oSettings.oTarget);
  // 0.4712389 radians is 27 degrees; its sine, 0.45, lies within the 0.2 to 0.8 that Pitch allows,
  // so the first pitch input causes no jump. Yaw 0 puts the camera behind the target.
  oSettings.fPitch = 0.4712389f;
  oSettings.fYaw = 0.0f;
  oSettings.fDistance = 10.0f;
  oSettings.fZoomRate = 1.0f;
  oSettings.fYawRate = 2.0f;
  oSettings.fPitchRate = 1.0f;
  ApplySettings(oSettings);
  m_iYawInput = m_iPitchInput = 0;
  m_vRotateInput.Set(0.0f, 0.0f);
}
