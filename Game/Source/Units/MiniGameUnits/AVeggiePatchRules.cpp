/*
 * Holds the veggie-patch arithmetic as static functions that keep no state of their own: what they
 * need, random numbers included, comes in as arguments. Bad indices and null arrays give a neutral
 * result, such as factor 1 or index -1.
 */
#include "Units/MiniGameUnits/AVeggiePatchRules.h"

#include <cmath>

#include "Vorlen/T2String8.h"

using namespace Vorlen;

TINT32 AVeggiePatchRules::KindFromTypeName(const char* a_szName)
{
  static const char* const s_aszVeggieKindNames[] = {"vpd_carrot", "vpd_melon", "vpd_cabbage", "vpd_pumpkin"};
  if (!a_szName) return 0;
  for (TINT32 i = 0; i < 4; i++)
    if (T2String8::Compare(a_szName, s_aszVeggieKindNames[i]) == 0) return i + 1;
  return 0;
}

TFLOAT AVeggiePatchRules::CarriedSpeedFactor(TINT32 a_iKind)
{
  static const TFLOAT s_afVeggieCarryFactors[NUM_KINDS] = {1.0f, 0.75f, 0.5f, 0.6f, 0.25f};
  if (a_iKind < 0 || a_iKind >= NUM_KINDS) return 1.0f;
  return s_afVeggieCarryFactors[a_iKind];
}

TVector4 AVeggiePatchRules::TossVelocity(const TVector4& a_rPosition, TFLOAT a_fRandomX, TFLOAT a_fRandomZ)
{
  // On the positive side the range shifts to [-2, -1), otherwise it stays [0, 1): a random of 0.25
  // gives -1.75 at x = 3 and 0.25 at x = -3.
  TFLOAT fX = a_rPosition.x > 0.0f ? a_fRandomX - 2.0f : a_fRandomX;
  TFLOAT fZ = a_rPosition.z > 0.0f ? a_fRandomZ - 2.0f : a_fRandomZ;
  return TVector4(fX, TOSS_RISE, fZ, 1.0f);
}

TINT32 AVeggiePatchRules::FindFreePlot(const TBOOL* a_pbOccupied, TINT32 a_iCount)
{
  if (!a_pbOccupied) return -1;
  for (TINT32 i = a_iCount - 1; i >= 0; i--)
    if (!a_pbOccupied[i]) return i;
  return -1;
}

TBOOL AVeggiePatchRules::IsScared(const TVector4& a_rThief, const TVector4& a_rPlayer)
{
  // Strictly less, so a thief exactly 4 units away is not scared.
  return TVector4::DistanceSq(a_rThief, a_rPlayer) < SCARE_DISTANCE_SQ;
}

TFLOAT AVeggiePatchRules::TomatoElevation(TFLOAT a_fDistance)
{
  // Range = speed² sin(2a) / g, g / speed² rounded once; past the range
  // the sine's argument is 1.
  TFLOAT fSine = a_fDistance * TOMATO_RANGE_FACTOR;
  // Without the clamp asin would return NaN beyond about 40.8 units. At 20 units the sine is 0.49
  // and the elevation about 0.256 radians.
  if (fSine > 1.0f) fSine = 1.0f;
  if (fSine < -1.0f) fSine = -1.0f;
  return 0.5f * std::asin(fSine);
}

TFLOAT AVeggiePatchRules::LoopRate(TINT32 a_iBand, TBOOL a_bCarrying, TFLOAT a_fTopSpeed, const TFLOAT* a_pfReferences)
{
  if (!a_pfReferences || a_iBand < 1 || a_iBand > 2) return 1.0f;
  const TFLOAT fReference = a_bCarrying ? a_pfReferences[2] : a_pfReferences[a_iBand - 1];
  return fReference > 0.0f ? a_fTopSpeed / fReference : 1.0f;
}

TINT32 AVeggiePatchRules::ChooseGate(const TVector4* a_pPoints, const TINT32* a_piClosedCounts, TINT32 a_iCount, const TVector4& a_rThief,
                                     TBOOL a_bLeaving, TINT32 a_iRandom)
{
  if (!a_pPoints || !a_piClosedCounts || a_iCount <= 0) return -1;
  TINT32 iBest = -1;
  TFLOAT fBestSq = 0.0f;
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    if (a_piClosedCounts[i] != 0) continue;
    const TFLOAT fDistanceSq = TVector4::DistanceSq(a_pPoints[i], a_rThief);
    // The iBest test lets the first open gate in without needing a starting distance.
    if (iBest < 0 || fDistanceSq < fBestSq)
    {
      iBest = i;
      fBestSq = fDistanceSq;
    }
  }
  if (iBest >= 0 || a_bLeaving) return iBest;
  if (a_iRandom < 0) a_iRandom = -a_iRandom;
  return a_iRandom % a_iCount;
}

void AVeggiePatchRules::IconPulse(TFLOAT a_fPhase, TFLOAT& a_rfAlpha, TFLOAT& a_rfScale)
{
  // A phase of 0.25 gives opacity 1 and size 1.5; 0.75 gives 0 and 0.5.
  const TFLOAT fWave = std::sin(6.2831855f * a_fPhase);
  a_rfAlpha = (fWave + 1.0f) * 0.5f;
  a_rfScale = fWave * 0.5f + 1.0f;
}
