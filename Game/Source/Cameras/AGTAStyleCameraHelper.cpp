/*
 * Keeps the state of a chase camera and feeds it from player input, life cycle calls and direct
 * placement. Input only records turn and tilt amounts; placement calls rewrite pitch, distance,
 * pivot and eye, then run one oversized Update through SnapUpdate so that the view settles at
 * once. The sweep helpers measure how far a sphere can travel past objects and terrain, and the
 * view test looks for characters in the way. Height grows towards negative y, so raising a point
 * subtracts from y and a camera above its target has a positive pitch. Pitch is in degrees.
 */
#include "Cameras/AGTAStyleCameraHelper.h"

#include <cstring>

#include "AOptions.h"
#include "Assets/AModelInstance.h"
#include "Cameras/ABarnStairCamera.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Input/TInputDeviceMouse.h"
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AGTAStyleCameraHelper, ACameraHelper, 0, 1)

AGTAStyleCameraHelper::AGTAStyleCameraHelper()
    : m_uiTerrainCollisionFlags(0x90000),
      m_vRotateInput(0.0f, 0.0f),
      m_fYawSpeed(0.0f),
      m_bYawActive(TFALSE),
      m_bPitchActive(TFALSE),
      m_vLastTargetPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vEyePosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vPivot(0.0f, 0.0f, 1.0f, 1.0f),
      m_vLookPoint(0.0f, 0.0f, 1.0f, 1.0f),
      m_vTargetPositionOverride(0.0f, 0.0f, 0.0f, 1.0f),
      m_vTargetDirectionOverride(0.0f, 0.0f, 0.0f, 1.0f),
      m_fCurrentDistance(5.0f),
      m_fAllowedDistance(5.0f),
      m_fDesiredDistance(5.0f),
      m_fDistanceOutRate(3.0f),
      m_fHeightOffset(1.7f),
      m_fPitch(11.0f),
      m_fYawDelta(0.0f),
      m_fPitchTarget(11.0f),
      m_fDefaultPitch(11.0f),
      m_fMaxPitchDefault(22.0f),
      m_fMaxPitch(22.0f),
      m_fMinPitch(-8.0f),
      m_fTargetOpacity(1.0f),
      m_bBarnStairEnabled(TFALSE),
      m_bBarnStairSuspended(TFALSE),
      m_pBarnStairCamera(new ABarnStairCamera),
      m_fProbeRadius(0.43f),
      m_fSmallProbeRadius(0.2f),
      m_bForcePitchCheck(TFALSE),
      m_fIdleTime(100.0f),
      m_bYawLimitEnabled(TFALSE),
      m_fYawLimitMin(0.0f),
      m_fYawLimitMax(0.0f),
      m_bBlockedByUnits(TFALSE),
      m_bAnalogRotateEnabled(TTRUE)
{
}

// The helper owns the stair camera it allocated in the constructor, so pointers handed out by
// GetBarnStairCamera end with it.
AGTAStyleCameraHelper::~AGTAStyleCameraHelper()
{
  delete m_pBarnStairCamera;
}

// The values are matched to Tuning by position alone. All are floats, so a swapped pair would
// still compile; keep this order equal to the struct's.
AGTAStyleCameraHelper::Tuning AGTAStyleCameraHelper::GetTuning() const
{
  return {m_fDesiredDistance, m_fHeightOffset, m_fPitchTarget, m_fDefaultPitch, m_fMaxPitchDefault, m_fMaxPitch, m_fProbeRadius, m_fSmallProbeRadius};
}

// The IsA test must come before the cast, because the manager hands back a plain ACameraHelper. A
// missing manager, an empty slot or another helper class all give null.
AGTAStyleCameraHelper* AGTAStyleCameraHelper::GetSplitscreenChase()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACameraHelper* pHelper = pCameras ? pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE) : TNULL;
  return pHelper && pHelper->IsA(&TGetClass(AGTAStyleCameraHelper)) ? static_cast<AGTAStyleCameraHelper*>(pHelper) : TNULL;
}

// The current pitch and the current and allowed distances are left as they are; OnAttach and
// SetFromTargetAndCamera bring the distances to the new value. OnAttach also overwrites the pitch
// target and the current ceiling with their defaults, so those two tuned values last only until
// then.
void AGTAStyleCameraHelper::SetTuning(const Tuning& a_rTuning)
{
  m_fDesiredDistance = a_rTuning.fDistance;
  m_fHeightOffset = a_rTuning.fHeight;
  m_fPitchTarget = a_rTuning.fPitchTarget;
  m_fDefaultPitch = a_rTuning.fDefaultPitch;
  m_fMaxPitchDefault = a_rTuning.fMaxPitchDefault;
  m_fMaxPitch = a_rTuning.fMaxPitch;
  m_fProbeRadius = a_rTuning.fProbeRadius;
  m_fSmallProbeRadius = a_rTuning.fSmallProbeRadius;
}

// Input

TBOOL AGTAStyleCameraHelper::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  TFLOAT fYaw = 0.0f, fPitch = 0.0f;
  switch (a_eCommand)
  {
    case AInputCommand_ElevateCameraCCW: fPitch = -1.0f; break;
    case AInputCommand_ElevateCameraCW: fPitch = 1.0f; break;
    case AInputCommand_RotateCameraCW: fYaw = 1.0f; break;
    case AInputCommand_RotateCameraCCW: fYaw = -1.0f; break;
    case AInputCommand_RotateCamera:
    {
      // Switching off the user's turn blocks only this analog command; the four key commands above
      // still work.
      if (!m_bAnalogRotateEnabled || !a_pEvent) return TFALSE;
      const TFLOAT fA = a_pEvent->GetMagnitudeFloat(0);
      const TFLOAT fB = a_pEvent->GetAxisCount() > 1 ? a_pEvent->GetMagnitudeFloat(1) : 0.0f;
      const AOptions* pOptions = AOptions::GetSingleton();
      const TFLOAT fSensitivity = pOptions ? pOptions->GetSensitivity() : 1.0f;
      const TBOOL bInverted = pOptions && pOptions->IsMouseInverted();
      TFLOAT fYawInput;
      if (a_pEvent->GetSource() && a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse)))
      {
        if (a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_MOTION) return TFALSE;
        // Mouse motion is a step, so it is added straight to the pending yaw and the pitch. At
        // sensitivity 1, a motion of 10 by 10 adds 1.5 to the yaw and 2 degrees to the pitch.
        // While characters block the view the tilt is dropped, but it still counts as pitch
        // activity.
        m_fYawDelta += fSensitivity * fA * 0.15f;
        if (!m_bBlockedByUnits) m_fPitch += bInverted ? -(fSensitivity * fB * 0.2f) : fSensitivity * fB * 0.2f;
        m_bPitchActive |= fB != 0.0f;
        fYawInput = fA;
      }
      else
      {
        // A stick reports a held position, so it replaces the stored input instead of adding to
        // it.
        m_vRotateInput.x = fA;
        m_vRotateInput.y = bInverted ? -fB : fB;
        m_bPitchActive |= m_vRotateInput.y != 0.0f;
        fYawInput = m_vRotateInput.x;
      }
      // The flag is only ever raised here: a zero input leaves it set, and the idle time is then
      // zeroed as well.
      m_bYawActive = m_bYawActive || m_bPitchActive || fYawInput != 0.0f;
      if (m_bYawActive) m_fIdleTime = 0.0f;
      return TTRUE;
    }
    default: return TFALSE;
  }
  if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.0f);
  // Key commands add up, so opposite keys cancel: +1 and -1 leave 0.
  m_vRotateInput.x += fYaw;
  m_vRotateInput.y += fPitch;
  m_fIdleTime = 0.0f;
  return TTRUE;
}

// Life cycle

void AGTAStyleCameraHelper::OnAttach()
{
  // A camera that was already assigned is kept; the manager's current one is only a fallback.
  if (!m_pCamera)
    if (ACameraManager* pCameras = ACameraManager::GetSingleton()) m_pCamera = pCameras->GetCurrentCamera();
  m_fPitchTarget = m_fPitch = m_fDefaultPitch;
  m_fTargetOpacity = 1.0f;
  m_fCurrentDistance = m_fAllowedDistance = m_fDesiredDistance;
  m_fMaxPitch = m_fMaxPitchDefault;
  m_fDistanceOutRate = 3.0f;
  m_fYawDelta = 0.0f;
  m_bYawLimitEnabled = TFALSE;
  // Starts far above the 0 that input writes, so a fresh attach doesn't look like recent player
  // input.
  m_fIdleTime = 100.0f;
  m_bBlockedByUnits = TFALSE;
}

void AGTAStyleCameraHelper::OnRelease()
{
  OnDetach();
  m_oTarget = TNULL;
}

// Clears only the turning state. Pitch, distances, eye and pivot survive, as does the target,
// which OnRelease drops afterwards.
void AGTAStyleCameraHelper::OnDetach()
{
  m_fYawSpeed = 0.0f;
  m_bYawActive = m_bPitchActive = TFALSE;
  m_vRotateInput.Set(0.0f, 0.0f);
  m_bBlockedByUnits = TFALSE;
}

void AGTAStyleCameraHelper::SetLookAt(const TVector4& a_rPoint)
{
  // The origin with w = 1 is the mark for "no override", which GetLookAt tests for. Passing the
  // origin therefore clears the override, and the origin itself can't be used as a look-at point.
  if (a_rPoint.x == 0.0f && a_rPoint.y == 0.0f && a_rPoint.z == 0.0f)
    m_vTargetPositionOverride.Set(0.0f, 0.0f, 0.0f, 1.0f);
  else
    m_vTargetPositionOverride.Set(a_rPoint.x, a_rPoint.y, a_rPoint.z, 1.0f);
}

TBOOL AGTAStyleCameraHelper::GetLookAt(TVector4& a_rOut) const
{
  const TVector4& v = m_vTargetPositionOverride;
  if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f && v.w == 1.0f) return TFALSE;
  a_rOut = v;
  return TTRUE;
}

void AGTAStyleCameraHelper::SnapUpdate()
{
  const TBOOL bBarnStair = m_bBarnStairEnabled;
  // The field is written directly, not through SetBarnStairEnabled, so the stair camera isn't told
  // about this short switch. It must be put back after the update, or the next SetBarnStairEnabled
  // would compare against the wrong state.
  m_bBarnStairEnabled = TFALSE;
  m_bYawActive = TTRUE;
  Update(1000.0f);
  m_bBarnStairEnabled = bBarnStair;
}

void AGTAStyleCameraHelper::OnStart()
{
  m_vRotateInput.Set(0.0f, 0.0f);
  m_fYawSpeed = 0.0f;
  m_bYawActive = m_bPitchActive = TFALSE;
  m_fCurrentDistance = m_fAllowedDistance;
  if (m_pCamera) m_pCamera->SetFOV(GetFOV());
  AUnit* pUnit = GetTargetUnit();
  if (pUnit && pUnit->GetSteer())
  {
    // Storing the present position first keeps the snap from seeing a jump from wherever the
    // target was last recorded.
    pUnit->GetSteer()->GetPosition(m_vLastTargetPosition);
    SnapUpdate();
  }
  // Set after the snap, so the value holds whatever the 1000 second step did to the timer.
  m_fIdleTime = 100.0f;
}

void AGTAStyleCameraHelper::SetTarget(TRef<AUnitProxy> a_oTarget)
{
  // The old target must get its full opacity back before the base class takes the new one, or a
  // unit faded at close range would stay faded.
  ResetTarget();
  ACameraHelper::SetTarget(a_oTarget);
}

void AGTAStyleCameraHelper::ResetTarget()
{
  // Has to precede the base call, while GetTargetUnit can still reach the old unit. Only the unit
  // is changed; m_fTargetOpacity keeps its value.
  ApplyTargetOpacity(1.0f);
  ACameraHelper::ResetTarget();
}

void AGTAStyleCameraHelper::SnapToTarget(TBOOL a_bKeepCamera)
{
  TVector4 vTarget(0.0f, 0.0f, 0.0f, 1.0f), vCamera(0.0f, 0.0f, 1.0f, 1.0f);
  AUnit* pUnit = GetTargetUnit();
  if (pUnit && pUnit->GetSteer())
  {
    TVector4 vPosition, vFacing;
    pUnit->GetSteer()->GetPosition(vPosition);
    pUnit->GetSteer()->GetFacing(vFacing);
    vTarget = Raised(vPosition);
    // The 10 only fixes the bearing, as the distance is reset to the desired one later. With
    // height 1.7, a target at (4, 0, 0) facing +x gives a pivot of (4, -1.7, 0) and a camera at
    // (-6, -1.7, 0), hence pitch 0.
    vCamera = vTarget - vFacing * 10.0f;
  }
  SetFromTargetAndCamera(vCamera, vTarget, a_bKeepCamera);
}

void AGTAStyleCameraHelper::SetFromTargetAndCamera(const TVector4& a_rCamera, const TVector4& a_rTarget, TBOOL a_bKeepCamera)
{
  // The snap below moves the real camera. When the caller doesn't want that, its eye, view and FOV
  // are saved here and put back at the end, while the helper keeps the new state.
  const TBOOL bRestore = !a_bKeepCamera && m_pCamera;
  TVector4 vSavedEye, vSavedLook;
  TFLOAT fSavedFOV = 1.0471976f;
  if (bRestore)
  {
    vSavedEye = m_pCamera->GetPosition();
    // LookAt takes a point, so the view direction is added to the eye; w is then reset because the
    // sum mixes both w values.
    vSavedLook = vSavedEye + m_pCamera->GetOrientation();
    vSavedLook.w = 1.0f;
    fSavedFOV = m_pCamera->GetFOV();
  }
  m_fCurrentDistance = m_fAllowedDistance = m_fDesiredDistance;
  m_fPitchTarget = m_fDefaultPitch;
  m_fTargetOpacity = 1.0f;

  const TVector4 vOffset = a_rCamera - a_rTarget;
  const TFLOAT fFlat = vOffset.MagnitudeXZ();
  // A camera point on the target gives no pitch: the previous one stays.
  if (fFlat > 0.0f || vOffset.y != 0.0f) m_fPitch = TMath::ATan(-vOffset.y / fFlat) * 57.295776f;
  // A camera 10 away and 2 higher gives atan(0.2), about 11.3 degrees, and passes with the default
  // limits of -8 and 22. One 10 higher gives 45 and is cut to 22.
  TMath::Clip(m_fPitch, m_fMinPitch, m_fMaxPitch);
  m_fMaxPitch = m_fMaxPitchDefault;
  m_fDistanceOutRate = 3.0f;
  m_fYawDelta = 0.0f;
  m_vRotateInput.Set(0.0f, 0.0f);
  m_bPitchActive = TFALSE;

  // The given target is already raised to pivot height, while this field holds the unit's own
  // position. Adding the offset undoes Raised: with 1.7, a y of -1.7 becomes 0.
  m_vLastTargetPosition = TVector4(a_rTarget.x, a_rTarget.y + m_fHeightOffset, a_rTarget.z, a_rTarget.w);
  m_vPivot = m_vLookPoint = a_rTarget;
  m_vEyePosition = a_rCamera;
  LookAt(a_rCamera, a_rTarget);
  SnapUpdate();

  if (!bRestore) return;
  m_pCamera->LookAt(vSavedEye, vSavedLook);
  m_pCamera->SetFOV(fSavedFOV);
}

void AGTAStyleCameraHelper::Restart()
{
  OnAttach();
  OnDetach();
  m_vEyePosition.Set(0.0f, 0.0f, 0.0f, 1.0f);
  // The target counts as moved: the next update orbits from the eye.
  m_vLastTargetPosition = m_vEyePosition;
}

void AGTAStyleCameraHelper::SetBarnStairEnabled(TBOOL a_bEnabled)
{
  // The stair camera hears only of real changes, so repeated calls with the same value don't
  // restart anything in it.
  if (a_bEnabled == m_bBarnStairEnabled) return;
  m_bBarnStairEnabled = a_bEnabled;
  m_pBarnStairCamera->SetEnabled(a_bEnabled);
}

TBOOL AGTAStyleCameraHelper::AddTerrainCollisionFlag(TINT32 a_iBit)
{
  // Masking keeps the shift within 0 to 31, since a wider one is undefined. Bit 33 therefore acts
  // as bit 1, and -1 as bit 31.
  m_uiTerrainCollisionFlags |= 1u << (TUINT32(a_iBit) & 31u);
  return TTRUE;
}

TBOOL AGTAStyleCameraHelper::RemoveTerrainCollisionFlag(TINT32 a_iBit)
{
  const TUINT32 uiBit = 1u << (TUINT32(a_iBit) & 31u);
  const TBOOL bWasSet = (m_uiTerrainCollisionFlags & uiBit) != 0;
  m_uiTerrainCollisionFlags &= ~uiBit;
  return bWasSet;
}

// Sweeps and the view

TBOOL AGTAStyleCameraHelper::SweepSphere(const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT a_fRadius, TFLOAT& a_rfLength,
                                         TVector4& a_rNormal, TUINT32 a_uiMask, TUINT32 a_uiTerrainFlags)
{
  TBOOL bHit = TFALSE;
  if (ACollisionManager* pCollision = ACollisionManager::GetSingleton())
  {
    ACollisionObject* pObject = pCollision->SweepSphere(a_rStart, a_rDirection, a_fRadius, a_rfLength, a_rNormal, a_uiMask, 0.0f, TNULL);
    // An object without flags may still shorten the length, yet it isn't reported as a hit;
    // callers should read the length as well as the result.
    bHit = pObject && pObject->GetFlags() != 0;
  }
  const ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // The terrain is swept only over the length the objects left free, so the nearer obstacle
  // decides the final length. With nothing left, the terrain sweep is skipped.
  if (!(a_uiMask & ACollisionManager::MASK_TERRAIN) && a_rfLength > 0.0f && pTerrain)
  {
    TFLOAT fGap = -1.0f, fPlane = 0.0f;
    if (pTerrain->CollideSweptSphere(a_rStart, a_fRadius, a_rDirection, a_rfLength, a_rNormal, 0.0f, fGap, fPlane, a_uiTerrainFlags)) bHit = TTRUE;
  }
  return bHit;
}

TBOOL AGTAStyleCameraHelper::SweepPastUnit(AUnit* a_pUnit, const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT a_fRadius, TFLOAT& a_rfLength,
                                           TVector4& a_rNormal, TUINT32 a_uiTerrainFlags)
{
  ACollisionObject* pOwn = a_pUnit ? a_pUnit->GetCollisionObject() : TNULL;
  const TUINT32 uiFlags = pOwn ? pOwn->GetFlags() : 0;
  // The borrowed flag is part of kSweepMask, so the sweep passes over the unit's own object: flags
  // 0x10 become 0x810, which shares 0x800 with the mask 0x804. The saved flags must be restored
  // right after, or later sweeps with this mask would miss the unit too.
  if (pOwn) pOwn->SetFlags(uiFlags | kTargetSweepFlag);
  const TBOOL bHit = SweepSphere(a_rStart, a_rDirection, a_fRadius, a_rfLength, a_rNormal, kSweepMask, a_uiTerrainFlags);
  if (pOwn) pOwn->SetFlags(uiFlags);
  return bHit;
}

TBOOL AGTAStyleCameraHelper::SweepFromTarget(const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT a_fRadius, TFLOAT& a_rfLength,
                                             TVector4& a_rNormal) const
{
  return SweepPastUnit(GetTargetUnit(), a_rStart, a_rDirection, a_fRadius, a_rfLength, a_rNormal, m_uiTerrainCollisionFlags);
}

TBOOL AGTAStyleCameraHelper::IsViewBlockedByUnits(const AUnitHashResult* a_pUnits, TUINT32 a_uiCount, const TVector4& a_rB, const TVector4& a_rC,
                                                  const TVector4& a_rCamera, const AUnit* a_pTarget, TFLOAT a_fRadius)
{
  // Heights are flattened to 0, so a character on a slope or a step blocks the view just like one
  // on level ground.
  const TVector4 vB(a_rB.x, 0.0f, a_rB.z, 1.0f), vC(a_rC.x, 0.0f, a_rC.z, 1.0f);
  for (TUINT32 i = 0; i < a_uiCount; i++)
  {
    AUnit* pUnit = a_pUnits[i].m_pUnit;
    if (!pUnit || pUnit == a_pTarget || !pUnit->IsA(&TGetClass(ACharacterUnit)) || !pUnit->GetSteer()) continue;
    // A unit without a type skips the name test and counts as an ordinary character.
    if (pUnit->GetUnitType() && std::strcmp(pUnit->GetUnitType()->GetName().GetString(), "generic_chick") == 0) continue;
    TVector4 vPosition;
    pUnit->GetSteer()->GetPosition(vPosition);
    // Done before the blocking test, because the loop returns at the first blocker. Units later in
    // the list get no fade request from that call.
    if (IsInRange(a_rCamera, vPosition)) static_cast<ACharacterUnit*>(pUnit)->SetFadeOut(TTRUE);
    const TVector4 vFlat(vPosition.x, 0.0f, vPosition.z, 1.0f);
    // Comparing squares avoids a root. With a radius of 0.5, a character 0.4 away blocks (0.16 <
    // 0.25), while one at exactly 0.5 doesn't.
    if (TMath::PointSegmentDistanceSq(vFlat.AsVector3(), vB.AsVector3(), vC.AsVector3()) < a_fRadius * a_fRadius) return TTRUE;
  }
  return TFALSE;
}

// Changes the unit, not the helper, which is why it can be const. Targets that aren't visible
// units or have no model instance are left alone.
void AGTAStyleCameraHelper::ApplyTargetOpacity(TFLOAT a_fOpacity) const
{
  AUnit* pUnit = GetTargetUnit();
  if (!pUnit || !pUnit->IsA(&TGetClass(AVisibleUnit))) return;
  AVisibleUnit* pVisible = static_cast<AVisibleUnit*>(pUnit);
  AModelInstance* pInstance = pVisible->GetModelInstance();
  if (!pInstance) return;
  pInstance->ClearFlag0x04();
  // Full opacity also switches the instance's opacity handling off, so an unfaded target doesn't
  // keep it on; values of 1 or more all end as exactly 1.
  if (a_fOpacity >= 1.0f)
  {
    pVisible->SetOpacity(1.0f);
    pInstance->DisableOpacity();
    return;
  }
  pVisible->SetOpacity(a_fOpacity);
}
