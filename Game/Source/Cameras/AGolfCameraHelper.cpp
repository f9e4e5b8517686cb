/*
 * Eases the camera towards a point behind and above a unit while turning it to look just over that
 * unit. Update derives the place and the look point from GetTargetPlacement and hands them to
 * FollowStep, which is static and keeps no state, so it can serve other helpers. OnAttach resets
 * the follow rate, OnStart the distances.
 */
#include "Cameras/AGolfCameraHelper.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AGolfCameraHelper, ACameraHelper, 0, 1)

AGolfCameraHelper::AGolfCameraHelper()
    : m_vDesiredEye(0.0f, 0.0f, 0.0f, 1.0f), m_vLastLookPoint(0.0f, 0.0f, 0.0f, 1.0f), m_fFollowRate(1.0f), m_fLookHeight(2.0f), m_fDistance(5.0f), m_fHeight(4.0f)
{
}

void AGolfCameraHelper::OnStart()
{
  m_fLookHeight = 2.0f;
  m_fDistance = 5.0f;
  m_fHeight = 4.0f;
}

TBOOL AGolfCameraHelper::GetTargetPlacement(const ACameraHelper& a_rHelper, TVector4& a_rPosition, TVector4& a_rFacing)
{
  AUnit* pUnit = a_rHelper.GetTargetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer) return TFALSE;
  pSteer->GetPosition(a_rPosition);
  pSteer->GetFacing(a_rFacing);
  return TTRUE;
}

void AGolfCameraHelper::FollowStep(ACameraHelper& a_rHelper, TFLOAT a_fRate, const TVector4& a_rPlace, const TVector4& a_rLook, TFLOAT a_fDeltaTime)
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCurrent = pCameras ? pCameras->GetCurrentCamera() : a_rHelper.GetCamera();
  if (!pCurrent) return;
  TVector4 vEye = a_rPlace;
  // A share of the remaining way: rate 1 at 1/30 second covers a thirtieth. From 1 upwards the
  // place is taken as is, since a larger share would overshoot.
  if (a_fDeltaTime * a_fRate < 1.0f) vEye.Lerp3(pCurrent->GetPosition(), a_rPlace, a_fDeltaTime * a_fRate);
  vEye.w = 1.0f;
  pCurrent->SetPosition(vEye);
  TVector4 vDirection = a_rLook - vEye;
  vDirection.Normalise();
  a_rHelper.LookAtDirection(vDirection);
}

TBOOL AGolfCameraHelper::Update(TFLOAT a_fDeltaTime)
{
  TVector4 vPosition, vFacing;
  if (!GetTargetPlacement(*this, vPosition, vFacing)) return TFALSE;
  m_vDesiredEye = vPosition - vFacing * m_fDistance;
  // Y grows downwards, so subtracting raises the eye.
  m_vDesiredEye.y -= m_fHeight;
  TVector4 vLook = vPosition;
  vLook.y -= m_fLookHeight;
  FollowStep(*this, m_fFollowRate, m_vDesiredEye, vLook, a_fDeltaTime);
  m_vLastLookPoint = vLook;
  return TTRUE;
}
