/*
 * Holds the arithmetic behind the computer player's choices as functions without state: mood
 * changes, the pressures that feed them, the stuck test, chick scoring and the step toward a path
 * point. The caller keeps the mood and pressures and passes them back in on the next tick.
 */
#include "Units/MiniGameUnits/AChasingChicksAIRules.h"

#include "Math/TMath.h"
#include "Units/MiniGameUnits/AChasingChicksAISettings.h"

using namespace Vorlen;

// A mood is entered and left at different pressures so that it does not flicker: trailing starts
// above 1.5 and ends below 1.0, so at 1.2 both neutral and trailing stay as they are. Milk is
// tested before pressure.
TINT32 AChasingChicksAIRules::NextMood(TINT32 a_iMood, TFLOAT a_fPressure, TFLOAT a_fAmmo, TFLOAT a_fCapacity)
{
  const TFLOAT d = a_fPressure;
  switch (a_iMood)
  {
  case MOOD_NEUTRAL:
    if (a_fAmmo < a_fCapacity * 0.5f) return MOOD_LOW_ON_MILK;
    if (d > 1.5f) return MOOD_TRAILING;
    if (d < -1.5f) return MOOD_LEADING;
    return MOOD_NEUTRAL;
  case MOOD_TRAILING:
    // A mood already taken up bears less milk: with a capacity of 20, neutral ends below 10 but
    // trailing only below 5.
    if (a_fAmmo < a_fCapacity * 0.25f) return MOOD_LOW_ON_MILK;
    return d < 1.0f ? MOOD_NEUTRAL : MOOD_TRAILING;
  case MOOD_LEADING:
    if (a_fAmmo < a_fCapacity * 0.25f) return MOOD_LOW_ON_MILK;
    return d > -1.0f ? MOOD_NEUTRAL : MOOD_LEADING;
  case MOOD_LOW_ON_MILK:
    if (a_fAmmo <= a_fCapacity * 0.5f) return MOOD_LOW_ON_MILK;
    if (d > 1.5f) return MOOD_TRAILING;
    if (d > -1.0f) return MOOD_NEUTRAL;
    if (d < -1.5f) return MOOD_LEADING;
    return MOOD_LOW_ON_MILK;
  default: return a_iMood;
  }
}

TFLOAT AChasingChicksAIRules::DecayPressure(TFLOAT a_fPressure, TFLOAT a_fDeltaTime)
{
  // Loses a share equal to the time step: 2.0 becomes 1.8 after 0.1 seconds. Steps must stay below
  // one second, or the value would pass zero.
  return a_fPressure + (0.0f - a_fPressure) * a_fDeltaTime;
}

TFLOAT AChasingChicksAIRules::LeadPressureGain(const AChasingChicksAISettings& a_rSettings, TINT32 a_iMargin, TFLOAT a_fTimeLeft, TFLOAT a_fDeltaTime)
{
  TFLOAT fGain = TFLOAT(a_iMargin) * a_rSettings.fLeadPressureRate * a_fDeltaTime;
  // The gain doubles near the end of the game, whereas the trailing gain doubles near its start.
  return a_rSettings.fLeadHurryTime > a_fTimeLeft ? fGain * 2.0f : fGain;
}

TFLOAT AChasingChicksAIRules::TrailPressureGain(const AChasingChicksAISettings& a_rSettings, TINT32 a_iMargin, TFLOAT a_fElapsed, TFLOAT a_fDeltaTime)
{
  TFLOAT fGain = TFLOAT(a_iMargin) * a_rSettings.fTrailPressureRate * a_fDeltaTime;
  return a_rSettings.fTrailHurryTime > a_fElapsed ? fGain * 2.0f : fGain;
}

TFLOAT AChasingChicksAIRules::StuckSpeedFactor(TINT32 a_iMoveState)
{
  switch (a_iMoveState)
  {
  case 1: return 0.1f;
  case 2: return 0.3f;
  case 3: return 0.5f;
  // A factor of zero means never too slow, as no measured speed is below zero.
  default: return 0.0f;
  }
}

TBOOL AChasingChicksAIRules::IsTooSlow(const TVector4& a_rPosition, const TVector4& a_rLastPosition, TFLOAT a_fElapsed, TFLOAT a_fSteerSpeed,
                                       TINT32 a_iMoveState)
{
  // At steer speed 4 in class 2 he needs 1.2 units a second; 0.5 units in 0.5 seconds is only 1.0
  // and counts as too slow.
  const TFLOAT fNeeded = a_fSteerSpeed * StuckSpeedFactor(a_iMoveState);
  // No time measured: nothing can be judged.
  if (a_fElapsed <= 0.0f) return TFALSE;
  const TFLOAT fMeasured = TVector4::Distance(a_rPosition, a_rLastPosition) / a_fElapsed;
  return fMeasured < fNeeded;
}

TBOOL AChasingChicksAIRules::IsChaseable(TINT32 a_iChickState)
{
  return a_iChickState == 0 || a_iChickState == 1;
}

TFLOAT AChasingChicksAIRules::ChickScore(TFLOAT a_fDistanceSq, TINT32 a_iClaims, TFLOAT a_fRandom)
{
  // Each claim adds a quarter: squared distance 100 with two claims and a roll of 0.5 scores 1.5 *
  // 100 * 1.0 = 150.
  return (1.0f + 0.25f * TFLOAT(a_iClaims)) * a_fDistanceSq * (0.5f + a_fRandom);
}

AChasingChicksAIRules::PathStep AChasingChicksAIRules::StepToward(const TVector4& a_rTarget, const TVector4& a_rPosition, TBOOL a_bSlow)
{
  PathStep oStep = {TFALSE, 0.0f, 0.0f};
  TFLOAT fX = a_rTarget.x - a_rPosition.x;
  TFLOAT fZ = a_rTarget.z - a_rPosition.z;
  const TFLOAT fLengthSq = fX * fX + fZ * fZ;
  // Within half a unit the path moves on; the input still points at the
  // point reached, so that the walk does not halt on it.
  oStep.bAdvance = fLengthSq < 0.25f;
  // Exactly on the point there is no direction, and the division below would be by zero.
  if (fLengthSq <= 0.0f) return oStep;
  const TFLOAT fLength = TMath::Sqrt(fLengthSq);
  // fLength was taken before the halving, so the input comes out at half length: 0.6 units away
  // along x gives 0.3 / 0.6 = 0.5.
  if (a_bSlow && !oStep.bAdvance && fLengthSq < 1.0f)
  {
    fX *= 0.5f;
    fZ *= 0.5f;
  }
  oStep.fInputX = fX / fLength;
  oStep.fInputZ = fZ / fLength;
  return oStep;
}
