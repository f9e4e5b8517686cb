/*
 * Turns a signal's distance and strength into beeps, rumble and ring timing, and splits a money
 * value into pickups. StepBeep maps the distance to a cadence, advances the beat and, if the
 * detector is visible, fills in the feedback of a due beep. What must last between steps lives in
 * the caller's BeepState; the caller carries out the returned result.
 */
#include "MiniGame/TreasureHunt/ATreasureHuntRules.h"

using namespace Vorlen;

namespace ATreasureHuntRules {

namespace {

TFLOAT HuntClamp(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax)
{
  return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
}

// The phase moves on; true when a beep is due.
TBOOL AdvancePhase(BeepState& a_rState, TFLOAT a_fDeltaTime, TFLOAT a_fCadence)
{
  // At distance 10 the phase gains 1.8 per second, a beep about every 1.1 seconds; at 1.4 it gains
  // about 12.9, one every 0.16 seconds.
  const TFLOAT fRate = HuntClamp(0.4f / a_fCadence, 0.0f, 1.0f);
  a_rState.fPhase += fRate * a_fDeltaTime * 45.0f;
  // A long step that passes 4 drops the excess, so it yields one beep and no backlog.
  if (a_rState.fPhase > 4.0f)
  {
    a_rState.fPhase = 0.0f;
    return TTRUE;
  }
  if (a_rState.fPhase > 2.0f)
  {
    a_rState.fPhase -= 2.0f;
    return TTRUE;
  }
  return TFALSE;
}

void HeardBeep(BeepState& a_rState, BeepResult& a_rResult, TFLOAT a_fCadence, TBOOL a_bLeak)
{
  a_rState.bRingPending = TTRUE;
  a_rResult.bPlayCue = TTRUE;
  a_rResult.fVolume = BeepVolume(a_fCadence);
  if (a_fCadence <= CLOSE_TREASURE)
  {
    if (!a_rState.bClose)
    {
      a_rState.bClose = TTRUE;
      // Zero makes the first close beep rumble at once, as the decrement below takes it under
      // zero. After that, 20 beeps pass without rumble, or 30 for a leak.
      a_rState.iRumbleCounter = 0;
    }
  }
  else
    a_rState.bClose = TFALSE;
  if (a_fCadence < 20.0f && --a_rState.iRumbleCounter < 0)
  {
    a_rResult.bRumble = TTRUE;
    a_rResult.fRumbleStrength = HuntClamp((20.0f - a_fCadence) * 0.04f, 0.3f, 0.9f);
    a_rState.iRumbleCounter = a_bLeak ? 30 : 20;
  }
}

}  // namespace

TFLOAT CadenceDistance(TFLOAT a_fDistance, TBOOL a_bLeak)
{
  if (!a_bLeak && a_fDistance <= CLOSE_TREASURE) return 1.4f;
  if (a_bLeak && a_fDistance <= CLOSE_LEAK) return 0.5f;
  return a_fDistance;
}

TFLOAT BeepVolume(TFLOAT a_fCadence)
{
  TFLOAT fVolume = 0.7f;
  if (a_fCadence < 20.0f)
  {
    const TFLOAT fNear = (20.0f - a_fCadence) * 0.05f;
    // Volume falls as the target nears: 0.8 at distance 10, against almost 1 just inside 20.
    fVolume = 1.0f - 0.8f * fNear * fNear;
  }
  if (a_fCadence < CLOSE_TREASURE) fVolume -= 0.1f;
  return fVolume < 0.1f ? 0.1f : fVolume;
}

BeepResult StepBeep(BeepState& a_rState, TFLOAT a_fDeltaTime, TFLOAT a_fStrength, TFLOAT a_fDistance, TBOOL a_bLeak, TBOOL a_bVisible,
                    TBOOL a_bFreeRing)
{
  BeepResult oResult;
  const TFLOAT fCadence = CadenceDistance(a_fDistance, a_bLeak);
  oResult.fCadenceDistance = fCadence;
  oResult.bBeepDue = AdvancePhase(a_rState, a_fDeltaTime, fCadence);
  const TFLOAT fAge = (a_fStrength * a_fStrength + 1.0f) * a_fDeltaTime;
  oResult.fRingAmount = fAge * 0.5f;
  if (oResult.bBeepDue && a_bVisible) HeardBeep(a_rState, oResult, fCadence, a_bLeak);
  a_rState.fRingTimer -= fAge;
  // A request stays pending until the interval has run out and a slot is free.
  if (a_rState.bRingPending && a_rState.fRingTimer < 0.0f && a_bFreeRing)
  {
    oResult.bStartRing = TTRUE;
    a_rState.fRingTimer = RING_INTERVAL;
    a_rState.bRingPending = TFALSE;
  }
  return oResult;
}

TFLOAT RingLifetime(TFLOAT a_fDistance)
{
  return HuntClamp(a_fDistance, 0.2f, 10.0f) * 0.0277f + 0.172f;
}

TFLOAT RingGrowth(TFLOAT a_fDistance)
{
  return 8.0f - 0.5f * HuntClamp(a_fDistance, 0.2f, 10.0f);
}

// The strict comparisons leave something for the smaller kinds: 47 gives two twenties, one five
// and one single. The counts add up to one less than the value, and a value of 1 or less gives
// none.
Payout SplitMoney(TINT32 a_iValue)
{
  Payout oPayout;
  TINT32 iValue = a_iValue;
  if (iValue > 20)
  {
    oPayout.iTwenties = (iValue - 21) / 20 + 1;
    iValue -= 20 * oPayout.iTwenties;
  }
  if (iValue > 5)
  {
    oPayout.iFives = (iValue - 6) / 5 + 1;
    iValue -= 5 * oPayout.iFives;
  }
  if (iValue > 1) oPayout.iOnes = iValue - 1;
  return oPayout;
}

}  // namespace ATreasureHuntRules
