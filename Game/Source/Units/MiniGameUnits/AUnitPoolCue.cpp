/*
 * Runs the cue as a small state machine stepped by UpdateComponents: aiming, striking, holding,
 * withdrawing, done. The caller sets the base position and then the aim point, charges and drains
 * the power, and calls StartStroke; TakePower returns the cue to aiming. One timer serves as
 * fade-in clock, strike and hold countdown and fade-out clock, so a change of state has to leave
 * it at the value the next state expects.
 */
#include "Units/MiniGameUnits/AUnitPoolCue.h"

#include "ARandom.h"
#include "Assets/AModelInstance.h"
#include "Math/TMatrix44.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitPoolCue, AAnimatedUnit, 1, 0)

AUnitPoolCue::AUnitPoolCue()
    : m_vAimPoint(0.0f, 0.0f, 0.0f, 1.0f),
      m_vAimDirection(1.0f, 0.0f, 0.0f, 0.0f),
      m_vBasePosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_vCuePosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_fPower(0.0f),
      m_fMaxPower(10.0f),
      m_fDrawLength(2.0f),
      m_fDrawOffset(0.0f),
      m_fStrokeSpeed(0.0f),
      m_fTimer(0.0f),
      m_eCueState(CUE_AIMING),
      m_vStrokeDirection(1.0f, 0.0f, 0.0f, 0.0f),
      m_bPowerFalling(TFALSE)
{
}

TBOOL AUnitPoolCue::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  AddFlags(STATE_UPDATE_COMPONENTS | STATE_MOVEMENT);
  if (AModelInstance* pModel = GetModelInstance()) pModel->DisableSkinHDLighting();
  return TTRUE;
}

// Measures from the base position as it is now, so SetBasePosition has to come first; moving the
// base later does not turn the aim.
void AUnitPoolCue::SetAimPoint(const TVector4& a_rPoint)
{
  m_vAimPoint = a_rPoint;
  TVector4 vAim(a_rPoint.x - m_vBasePosition.x, a_rPoint.y - m_vBasePosition.y, a_rPoint.z - m_vBasePosition.z, 0.0f);
  if (vAim.MagnitudeSq() > 0.0f)
    vAim.Normalise();
  else
    vAim = TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  m_vAimDirection = vAim;
}

void AUnitPoolCue::ChargePower(TFLOAT a_fDeltaTime)
{
  // The second term makes the rate grow with the power. With a maximum of 10 and dt 0.1, a power
  // of 0 rises to 0.101, while 9 rises to 9.191.
  if (!m_bPowerFalling)
  {
    const TFLOAT b = m_fPower + a_fDeltaTime;
    m_fPower = b + (b / m_fMaxPower) * a_fDeltaTime;
  }
  else
  {
    const TFLOAT d = m_fPower - a_fDeltaTime;
    m_fPower = d - (d / m_fMaxPower) * a_fDeltaTime;
  }
  if (m_fPower > m_fMaxPower)
  {
    m_fPower = m_fMaxPower;
    m_bPowerFalling = !m_bPowerFalling;
  }
  else if (m_fPower < MIN_POWER)
  {
    m_fPower = MIN_POWER;
    m_bPowerFalling = !m_bPowerFalling;
  }
}

void AUnitPoolCue::DrainPower(TFLOAT a_fDrain, TFLOAT a_fTime)
{
  const TFLOAT k = 1.0f / m_fMaxPower;
  TFLOAT d = m_fPower - a_fDrain;
  d -= k * d * a_fDrain;
  m_fPower = d;
  const TFLOAT fOffset = d * k * (m_fDrawLength * 0.25f);
  // No time passed: the stroke keeps its speed.
  if (a_fTime > 0.0f) m_fStrokeSpeed = (fOffset - m_fDrawOffset) / a_fTime;
  m_fDrawOffset = fOffset;
}

void AUnitPoolCue::StartStroke()
{
  m_fStrokeSpeed *= 0.99f;
  // The direction is frozen here, so moving the aim during the stroke does not bend it.
  m_vStrokeDirection = m_vAimDirection;
  m_eCueState = CUE_STRIKING;
  m_fTimer = STRIKE_TIME;
  m_bPowerFalling = TFALSE;
}

TFLOAT AUnitPoolCue::TakePower()
{
  const TFLOAT fPower = m_fPower;
  m_fPower = 0.0f;
  m_eCueState = CUE_AIMING;
  return fPower;
}

// The aim is a unit vector, so the result is as long as the power. Read it before TakePower, which
// zeroes the power.
void AUnitPoolCue::GetShotVector(TVector4& a_rOut) const
{
  a_rOut = TVector4(m_vAimDirection.x * m_fPower, m_vAimDirection.y * m_fPower, m_vAimDirection.z * m_fPower, 0.0f);
}

void AUnitPoolCue::SetVisible(TBOOL a_bVisible)
{
  if (a_bVisible && !IsVisible())
  {
    if (m_eCueState == CUE_AIMING) m_fTimer = 0.0f;
    // A zero step poses the cue and sets its opacity before it is shown, so no stale pose appears.
    UpdateAiming(0.0f);
  }
  AAnimatedUnit::SetVisible(a_bVisible);
}

void AUnitPoolCue::SetModelOpacity(TFLOAT a_fOpacity)
{
  if (AModelInstance* pModel = GetModelInstance()) pModel->SetOpacity(a_fOpacity);
}

void AUnitPoolCue::Place(const TVector4& a_rFacing)
{
  if (AModelInstance* pModel = GetModelInstance()) pModel->SetPositionAndDirection(m_vCuePosition, a_rFacing);
}

void AUnitPoolCue::UpdateAiming(TFLOAT a_fDeltaTime)
{
  // The cue stands back by the draw length plus up to a quarter of it: with length 2, from 2.0 at
  // no power to 2.5 at full power.
  const TFLOAT fBack = m_fDrawLength + m_fDrawLength * 0.25f * (m_fPower / m_fMaxPower);
  m_vCuePosition = TVector4(m_vBasePosition.x - m_vAimDirection.x * fBack, m_vBasePosition.y - m_vAimDirection.y * fBack,
                            m_vBasePosition.z - m_vAimDirection.z * fBack, 1.0f);
  Place(m_vAimDirection);
  m_fTimer = TMath::Min(m_fTimer + a_fDeltaTime, FADE_TIME);
  SetModelOpacity(m_fTimer * 0.5f);
}

void AUnitPoolCue::Shake()
{
  AModelInstance* pModel = GetModelInstance();
  ARandom* pRandom = ARandom::GetSingleton();
  if (!pModel || !pRandom) return;
  // Called while the stroke speed is negative, so s is the lower bound and -s the upper: a speed
  // of -0.5 gives -0.0005 to 0.0005.
  const TFLOAT s = m_fStrokeSpeed * 0.001f;
  TMatrix44 oMatrix;
  pModel->GetLocalMatrix(oMatrix);
  oMatrix.RotateX(pRandom->m_oRandom.GetFloatMinMax(s, -s));
  oMatrix.RotateY(pRandom->m_oRandom.GetFloatMinMax(s, -s));
  oMatrix.RotateZ(pRandom->m_oRandom.GetFloatMinMax(s, -s));
  pModel->SetTransform(oMatrix);
}

void AUnitPoolCue::UpdateStriking(TFLOAT a_fDeltaTime)
{
  m_fStrokeSpeed = TMath::Min(m_fStrokeSpeed + 2.2f * a_fDeltaTime, 0.4f);
  const TFLOAT fStep = m_fStrokeSpeed * a_fDeltaTime;
  // Subtracting a negative step moves the cue along the stroke. As the speed climbs past zero, the
  // same lines draw it back.
  m_vCuePosition.x -= m_vStrokeDirection.x * fStep;
  m_vCuePosition.y -= m_vStrokeDirection.y * fStep;
  m_vCuePosition.z -= m_vStrokeDirection.z * fStep;
  Place(m_vStrokeDirection);
  m_fTimer -= a_fDeltaTime;
  if (m_fTimer < 0.0f)
  {
    m_eCueState = CUE_HOLDING;
    m_fTimer = HOLD_TIME;
  }
  if (m_fStrokeSpeed < 0.0f) Shake();
}

void AUnitPoolCue::UpdateWithdrawing(TFLOAT a_fDeltaTime)
{
  m_fTimer = TMath::Max(m_fTimer - a_fDeltaTime, 0.0f);
  SetModelOpacity(m_fTimer * 0.5f);
  if (m_fTimer <= 0.0f)
  {
    // A full timer is left behind, so a cue that aims again after TakePower starts opaque instead
    // of fading in.
    m_fTimer = FADE_TIME;
    m_eCueState = CUE_DONE;
  }
  m_fStrokeSpeed = TMath::Min(m_fStrokeSpeed + 8.0f * a_fDeltaTime, 6.0f);
  const TFLOAT fStep = m_fStrokeSpeed * a_fDeltaTime;
  m_vCuePosition.x -= m_vStrokeDirection.x * fStep;
  m_vCuePosition.y -= m_vStrokeDirection.y * fStep;
  m_vCuePosition.z -= m_vStrokeDirection.z * fStep;
}

void AUnitPoolCue::UpdateComponents(TFLOAT a_fDeltaTime)
{
  switch (m_eCueState)
  {
    case CUE_AIMING: UpdateAiming(a_fDeltaTime); break;
    case CUE_STRIKING: UpdateStriking(a_fDeltaTime); break;
    case CUE_HOLDING:
      m_fTimer -= a_fDeltaTime;
      if (m_fTimer < 0.0f)
      {
        m_eCueState = CUE_WITHDRAWING;
        m_fTimer = FADE_TIME;
        m_fStrokeSpeed = 0.0f;
      }
      break;
    case CUE_WITHDRAWING: UpdateWithdrawing(a_fDeltaTime); break;
    default: break;
  }
  // Checked after the switch, so a strike that ended in this update is posed again from the stroke
  // direction, as are the later states.
  if (m_eCueState >= CUE_HOLDING) Place(m_vStrokeDirection);
  AAnimatedUnit::UpdateComponents(a_fDeltaTime);
}
