/*
 * Turns a kick into a spread and meters its pieces out on a countdown held in the caller's Drops.
 * StartDrops loads the countdown and StepDrops runs it down each frame.
 */
#include "MiniGame/TreeKick/AShakeTreeMicroGameRules.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace AShakeTreeMicroGameRules {

TINT32 KickSpread(TINT32 a_iNumRegrow, TFLOAT a_fStrength, TFLOAT a_fTarget)
{
  TINT32 iSpread = a_iNumRegrow - TINT32(TMath::Abs(a_fStrength - a_fTarget) * 4.0f * TFLOAT(a_iNumRegrow));
  if (iSpread < 1) iSpread = 1;
  return iSpread < 3 ? 3 : iSpread;
}

void StartDrops(Drops& a_rDrops, TINT32 a_iNumFruits, TFLOAT a_fInterval)
{
  a_rDrops.iPending = a_iNumFruits;
  a_rDrops.fInterval = a_fInterval;
  a_rDrops.fTimer = a_fInterval;
}

TINT32 StepDrops(Drops& a_rDrops, TFLOAT a_fDeltaTime)
{
  if (a_rDrops.iPending <= 0) return 0;
  a_rDrops.fTimer -= a_fDeltaTime;
  TINT32 iDue = 0;
  while (a_rDrops.fTimer < 0.0f && a_rDrops.iPending > 0)
  {
    a_rDrops.iPending--;
    // Adding the interval keeps the overshoot. With 0.25 on the clock and a 0.6 s frame, it goes
    // to -0.35, -0.1 and 0.15, so two pieces are due.
    a_rDrops.fTimer += a_rDrops.fInterval;
    iDue++;
  }
  return iDue;
}

PieceLife GetPieceLife(TBOOL a_bEgg, TINT32 a_iNumRegrow, TINT32 a_iPendingAfter)
{
  // At a regrow count of 5, a piece with 6 still to come gets the short life and one with 5 the
  // long one.
  if (a_bEgg || a_iNumRegrow >= a_iPendingAfter) return PieceLife{15.0f, 20.0f, 0.5f};
  return PieceLife{0.25f, 0.5f, 2.0f};
}

}  // namespace AShakeTreeMicroGameRules
