/*
 * Turns pedals, road speed and wheel spin into a drive force on two wheels and an engine speed. In
 * each step UpdateGearbox settles gear and clutch, ApplyTorque makes a net torque and a force per
 * wheel from them, and UpdateSpeed turns that torque or the wheel spin into the engine speed that
 * the next step reads. The gear lives outside the engine, behind a pointer, while ratio and
 * inertia are cached and go stale unless UpdateRatio follows a gear change. The vehicle's local
 * velocity must be current before the step.
 */
#include "Physics/APhysicsEngine.h"

#include <cstring>

#include "Math/TMath.h"
#include "Physics/APhysicsVehicle.h"
#include "Physics/APhysicsWheel.h"

using namespace Vorlen;

namespace {

// Revolutions per minute to radians per second, and back.
constexpr TFLOAT kRpmToRadians = 0.10471976f;
constexpr TFLOAT kRadiansToRpm = 9.549296f;
// Stands in until a driven wheel is set, so that divisions by the radius stay finite.
constexpr TFLOAT kDefaultWheelRadius = 0.4f;

// Indexes m_afSetup, whose size of 6 is fixed in the header: a new entry needs a larger array
// there.
enum SetupValue
{
  Setup_PeakTorque,
  Setup_PeakTorqueRpm,
  Setup_IdleTorque,
  Setup_TopTorque,
  Setup_MaxRpm,
  Setup_IdleRpm,
};

}  // namespace

// The engine that is not stepped

APhysicsEngine::APhysicsEngine() : m_fEngineSpeed(0.0f), m_fPreviousEngineSpeed(0.0f), m_pVehicle(TNULL), m_pGear(TNULL), m_apDrivenWheels{}, m_oSetup()
{
}

void APhysicsEngine::Init(APhysicsVehicle* a_pVehicle, APhysicsGear* a_pGear, const APhysicsEngineSetup& a_rSetup)
{
  m_pVehicle = a_pVehicle;
  m_pGear = a_pGear;
  m_oSetup = a_rSetup;
  m_fEngineSpeed = a_rSetup.m_fIdleRpm / kRadiansToRpm;
  m_fPreviousEngineSpeed = m_fEngineSpeed;
}

// The car's engine and gearbox

APhysicsEngine2::APhysicsEngine2()
    : m_fEngineSpeed(0.0f),
      m_fPreviousEngineSpeed(0.0f),
      m_iEnabled(2),
      m_fPedal(0.0f),
      m_fLimiterTimer(0.0f),
      m_fNetTorque(0.0f),
      m_fClutch(1.0f),
      m_fRatio(1.0f),
      m_fEfficiency(0.97f),
      m_fDrivetrainInertia(1.0f),
      m_fShiftTimer(0.0f),
      m_fReverseTimer(0.0f),
      m_bEngagingFirst(TFALSE),
      m_pVehicle(TNULL),
      m_pGear(TNULL),
      m_apDrivenWheels{},
      m_afSetup{},
      m_fEngineBraking(0.0f),
      m_afGearRatios{},
      m_fFinalDrive(0.0f),
      m_iGearCount(0),
      m_fReverseDelay(0.0f),
      m_fShiftTime(0.0f),
      m_fEngageTime(0.0f),
      m_fBoostMultiplier(1.0f)
{
}

void APhysicsEngine2::Init(APhysicsVehicle* a_pVehicle, APhysicsGear* a_pGear, const APhysicsEngineSetup& a_rSetup)
{
  // The pointers are borrowed: gear changes are written straight into the caller's APhysicsGear,
  // which must outlive the engine.
  m_pVehicle = a_pVehicle;
  m_pGear = a_pGear;
  m_afSetup[Setup_PeakTorque] = a_rSetup.m_fPeakTorque;
  m_afSetup[Setup_PeakTorqueRpm] = a_rSetup.m_fPeakTorqueRpm;
  m_afSetup[Setup_IdleTorque] = a_rSetup.m_fIdleTorque;
  m_afSetup[Setup_TopTorque] = a_rSetup.m_fTopTorque;
  m_afSetup[Setup_MaxRpm] = a_rSetup.m_fMaxRpm;
  m_afSetup[Setup_IdleRpm] = a_rSetup.m_fIdleRpm;
  m_fEngineBraking = a_rSetup.m_fEngineBraking;
  // The count indexes the ratio table: it stays within it.
  const TFLOAT fCount = a_rSetup.m_fGearCount;
  // A fraction is cut off, so 6.9 gives 6, and a negative or NaN count falls through to 0.
  m_iGearCount = fCount >= TFLOAT(NUM_GEARS) ? NUM_GEARS : (fCount > 0.0f ? TINT32(fCount) : 0);
  for (TINT32 i = 0; i < NUM_GEARS; i++) m_afGearRatios[i] = i < m_iGearCount ? a_rSetup.m_afGearRatios[i] : 0.0f;
  m_fFinalDrive = a_rSetup.m_fFinalDrive;
  m_fReverseDelay = a_rSetup.m_fReverseDelay;
  m_fShiftTime = a_rSetup.m_fShiftTime;
  m_fEngageTime = a_rSetup.m_fEngageTime;
  m_fBoostMultiplier = a_rSetup.m_fBoostMultiplier;
  m_fEngineSpeed = a_rSetup.m_fIdleRpm / kRadiansToRpm;
  m_fPreviousEngineSpeed = m_fEngineSpeed;
  // This reads the wheel radius too: wheels set later reach the cached inertia only at the next
  // UpdateRatio.
  UpdateRatio();
}

TINT32 APhysicsEngine2::GetGear() const
{
  return m_pGear ? m_pGear->m_iGear : GEAR_NEUTRAL;
}

void APhysicsEngine2::SetGear(TINT32 a_iGear)
{
  if (!m_pGear) return;
  m_pGear->m_iPrevious = m_pGear->m_iGear;
  m_pGear->m_iGear = a_iGear;
}

TFLOAT APhysicsEngine2::GearRatio(TINT32 a_iGear) const
{
  return m_afGearRatios[TMath::Max(0, TMath::Min(a_iGear, NUM_GEARS - 1))];
}

TFLOAT APhysicsEngine2::GetWheelRadius() const
{
  return m_apDrivenWheels[0] ? m_apDrivenWheels[0]->GetSetup().m_fRadius : kDefaultWheelRadius;
}

TFLOAT APhysicsEngine2::GetTorque() const
{
  const TFLOAT fSpeed = m_fEngineSpeed;
  const TFLOAT fPeak = m_afSetup[Setup_PeakTorqueRpm] * kRpmToRadians;
  const TFLOAT fMax = m_afSetup[Setup_MaxRpm] * kRpmToRadians;
  TFLOAT fTorque;
  // With the maximum tested first, the falling branch is reached only if the maximum lies above
  // the peak, so its divisor is positive. On the rising branch, 100 at speed 0 and a peak of 300
  // at 4000 rpm give 100 + 200 * 0.5 = 200 at 2000 rpm.
  if (fSpeed >= fMax)
    fTorque = 0.0f;
  else if (fSpeed >= fPeak)
    fTorque = m_afSetup[Setup_PeakTorque] + (m_afSetup[Setup_TopTorque] - m_afSetup[Setup_PeakTorque]) * (fSpeed - fPeak) / (fMax - fPeak);
  else
    fTorque = m_afSetup[Setup_IdleTorque] + (m_afSetup[Setup_PeakTorque] - m_afSetup[Setup_IdleTorque]) * fSpeed / fPeak;
  if (m_pVehicle && m_pVehicle->IsBoosted()) fTorque *= m_fBoostMultiplier;
  return fTorque;
}

void APhysicsEngine2::UpdateRatio()
{
  m_fRatio = m_fFinalDrive * GearRatio(GetGear());
  m_fEfficiency = 0.97f;
  // A gear ratio of 2 with a final drive of 4 makes the ratio 8; on a 0.4 wheel that is (6.4 + 2.4
  // + 1.24) / 0.4 = 25.1.
  m_fDrivetrainInertia = (m_fRatio * m_fRatio * 0.1f + m_fFinalDrive * m_fFinalDrive * 0.15f + 1.24f) / GetWheelRadius();
}

void APhysicsEngine2::UpdateGearbox(TFLOAT a_fDeltaTime)
{
  if (!m_pVehicle || !m_pGear) return;
  const TFLOAT v = m_pVehicle->GetLocalVelocity().z;
  const TFLOAT b = m_pVehicle->GetThrottle();
  const TFLOAT c = m_pVehicle->GetBrake();
  const TINT32 n = GetGear();
  const TFLOAT fMaxSpeed = kRpmToRadians * m_afSetup[Setup_MaxRpm];
  const TFLOAT R = GetWheelRadius();

  // A shift in progress.
  if (m_fShiftTimer > 0.0f)
  {
    m_fShiftTimer -= a_fDeltaTime;
    if (m_fShiftTimer >= 0.0f)
    {
      if (!m_bEngagingFirst)
      {
        // The clutch closes linearly: with a shift time of 0.4 and 0.1 left it stands at 0.75.
        // Returning here blocks any new gear choice until the shift is over.
        m_fClutch = 1.0f - m_fShiftTimer / m_fShiftTime;
        return;
      }
      m_fClutch = 1.0f;
      // Letting go of the throttle ends the pull-away early, so the next step may choose a gear
      // again.
      if (b == 0.0f)
      {
        m_fShiftTimer = 0.0f;
        m_bEngagingFirst = TFALSE;
      }
      return;
    }
    m_fShiftTimer = 0.0f;
    m_fClutch = 1.0f;
    m_bEngagingFirst = TFALSE;
  }

  TBOOL bChanged = TFALSE;
  // Compares road speed with the speed at which this gear would turn the engine at 90% of its
  // maximum; the shift down uses 50%. At 600 radians per second, radius 0.4 and ratio 10 that is
  // 21.6 up and 12 down. A gear less than 5/9 as tall as the one below would shift straight back
  // down.
  if (v > 0.9f * fMaxSpeed * R / m_fRatio && n > 1)
  {
    // The highest gear has no gear above it.
    if (n + 1 < m_iGearCount)
    {
      SetGear(n + 1);
      bChanged = TTRUE;
    }
  }
  else if (v < 0.5f * fMaxSpeed * R / m_fRatio && n > 2)
  {
    SetGear(n - 1);
    bChanged = TTRUE;
  }
  else
  {
    const TBOOL bAutomaticFirst = m_pVehicle->IsAutomaticFirstGear();
    if (n == GEAR_NEUTRAL && !m_pVehicle->IsGo())
    {
      // Held at the start: the engine revs, nothing engages.
      m_fReverseTimer = 0.0f;
      m_fClutch = 0.0f;
      return;
    }
    if (b > 0.0f && c > 0.0f && n == GEAR_NEUTRAL)
    {
      // Both pedals: the clutch stays open.
      m_fReverseTimer = 0.0f;
      m_fClutch = 0.0f;
      return;
    }
    if (n == GEAR_NEUTRAL && b > 0.0f && bAutomaticFirst)
    {
      SetGear(GEAR_FIRST);
      m_pGear->m_iPrevious = GEAR_NEUTRAL;
      m_bEngagingFirst = TTRUE;
      bChanged = TTRUE;
    }
    // Read again because first gear may just have been engaged, which leaves n out of date.
    const TINT32 iGear = GetGear();
    const TFLOAT fIdle = kRpmToRadians * m_afSetup[Setup_IdleRpm];
    // UpdateSpeed holds the engine at idle or above, so the branches below run when it has dropped
    // to that floor. The reverse delay therefore counts up only at idle.
    if (m_fEngineSpeed > fIdle)
    {
      // Neutral itself counts as a change to neutral here: the clutch opens
      // and the timers are reset.
      if (!(b > 0.0f && bAutomaticFirst) && v < 0.5f * fMaxSpeed * R / (m_fFinalDrive * GearRatio(GEAR_FIRST)) && iGear != GEAR_REVERSE &&
          (iGear > GEAR_FIRST || b == 0.0f))
      {
        SetGear(GEAR_NEUTRAL);
        bChanged = TTRUE;
      }
    }
    else if (iGear == GEAR_FIRST && b == 0.0f)
    {
      SetGear(GEAR_NEUTRAL);
      bChanged = TTRUE;
    }
    else if (iGear == GEAR_REVERSE && c == 0.0f)
    {
      SetGear(GEAR_NEUTRAL);
      bChanged = TTRUE;
    }
    else if (iGear == GEAR_NEUTRAL && c != 0.0f && m_pVehicle->IsReverseAllowed() && !m_pVehicle->IsSliding())
    {
      m_fReverseTimer += a_fDeltaTime;
      if (m_fReverseTimer > m_fReverseDelay)
      {
        SetGear(GEAR_REVERSE);
        m_pGear->m_iPrevious = GEAR_NEUTRAL;
        bChanged = TTRUE;
      }
    }
  }

  if (!bChanged) return;
  m_fReverseTimer = 0.0f;
  if (m_bEngagingFirst)
  {
    // Just under 1, so that ApplyTorque takes its open-clutch branch for this step; the running
    // timer then sets the clutch to 1.
    m_fClutch = 0.99f;
    m_fShiftTimer = m_fEngageTime;
  }
  else
  {
    m_fClutch = 0.0f;
    // Only a running timer closes the clutch again, so the shift time must be above zero. Neutral
    // needs none and stays open.
    m_fShiftTimer = GetGear() == GEAR_NEUTRAL ? 0.0f : m_fShiftTime;
  }
  UpdateRatio();
}

void APhysicsEngine2::ApplyTorque(TFLOAT a_fDeltaTime)
{
  if (!m_iEnabled || !m_pVehicle) return;
  const TINT32 n = GetGear();
  const TBOOL bReverse = n == GEAR_REVERSE;
  // In reverse the brake pedal acts as the throttle.
  m_fPedal = bReverse ? m_pVehicle->GetBrake() : m_pVehicle->GetThrottle();
  const TFLOAT fLimit = 0.95f * kRpmToRadians * m_afSetup[Setup_MaxRpm];

  if (n == GEAR_NEUTRAL)
  {
    const TFLOAT T = GetTorque();
    TFLOAT g = 0.0f;
    // Passing 95% of the maximum cuts the throttle for that step and, with a steady step time, for
    // the next one, which uses up the timer.
    if (m_fLimiterTimer > 0.0f)
      m_fLimiterTimer = TMath::Max(m_fLimiterTimer - a_fDeltaTime, 0.0f);
    else if (m_fEngineSpeed > fLimit)
      m_fLimiterTimer = a_fDeltaTime;
    else if (m_fPedal > 0.0f)
      g = T * m_fPedal;
    m_fNetTorque = g - a_fDeltaTime * m_fEngineBraking * m_fEngineSpeed;
    // Clears the force of the last gear, which would otherwise keep driving the wheels in neutral.
    for (APhysicsWheel* pWheel : m_apDrivenWheels)
      if (pWheel) pWheel->SetDriveForce(0.0f);
    return;
  }

  // The difference to the velocity kept by PostUpdate, turned round in reverse so that gaining
  // speed backwards counts as positive. The step time divides it below and must not be zero.
  TFLOAT fChange = m_pVehicle->GetLocalVelocity().z - m_pVehicle->GetPreviousLocalVelocity().z;
  if (bReverse) fChange = -fChange;
  const TFLOAT T = GetTorque();
  const TFLOAT fLoss = TMath::Abs((1.0f - m_fEfficiency) * m_fRatio * T);
  TFLOAT f, g;
  if (m_fClutch >= 1.0f)
  {
    f = m_fPedal > 0.0f ? TMath::Abs(T * m_fRatio * m_fPedal) : 0.0f;
    g = m_fDrivetrainInertia * fChange / a_fDeltaTime;
  }
  else
  {
    // During an ordinary shift the pedal gives no drive; pulling away from neutral is the
    // exception.
    const TBOOL bEngaging = n == GEAR_FIRST && m_pGear->m_iPrevious == GEAR_NEUTRAL;
    f = bEngaging ? TMath::Abs(T * m_fRatio * m_fPedal) : 0.0f;
    g = m_fDrivetrainInertia * fChange / a_fDeltaTime * m_fClutch;
  }
  // What remains while the limiter cuts in: losses and inertia without the pedal's share.
  TFLOAT l = -g - fLoss;
  if (m_fLimiterTimer > 0.0f)
    m_fLimiterTimer = TMath::Max(m_fLimiterTimer - a_fDeltaTime, 0.0f);
  else if (m_fEngineSpeed <= fLimit)
    l = f - fLoss - g;
  else
    m_fLimiterTimer = a_fDeltaTime;
  m_fNetTorque = bReverse ? -l : l;

  // Torque over radius, halved between the two wheels. Torque 200, ratio 8 and half pedal give
  // 800, less 48 lost, so 752 at steady speed; with radius 0.4 each wheel gets 940.
  const TFLOAT fDrive = m_fClutch / GetWheelRadius() * m_fNetTorque * 0.5f;
  for (APhysicsWheel* pWheel : m_apDrivenWheels)
    if (pWheel) pWheel->SetDriveForce(fDrive);
}

void APhysicsEngine2::UpdateSpeed(TFLOAT a_fDeltaTime)
{
  const TFLOAT fOld = m_fEngineSpeed;
  if (GetGear() == GEAR_NEUTRAL)
  {
    m_fEngineSpeed += a_fDeltaTime * m_fNetTorque * 20.0f;
  }
  else
  {
    const TFLOAT fSpin = m_apDrivenWheels[0] ? m_apDrivenWheels[0]->GetSpin() : 0.0f;
    // A closed clutch ties the engine rigidly to the first driven wheel. While it slips, the
    // engine drifts towards that speed and still answers to the net torque, both fading as the
    // clutch closes.
    if (m_fClutch >= 1.0f)
      m_fEngineSpeed = m_fRatio * fSpin;
    else
      m_fEngineSpeed += (m_fRatio * fSpin - m_fEngineSpeed) * (1.0f - m_fClutch) * a_fDeltaTime + (1.0f - m_fClutch) * m_fNetTorque * a_fDeltaTime * 20.0f;
  }
  m_fPreviousEngineSpeed = fOld;
  // The floor keeps the engine from stalling, and GetTorque gives 0 at the ceiling.
  m_fEngineSpeed = TMath::Max(kRpmToRadians * m_afSetup[Setup_IdleRpm], TMath::Min(m_fEngineSpeed, kRpmToRadians * m_afSetup[Setup_MaxRpm]));
}
