/*
 * Works out the rules of the chick game as plain calculations: each answer depends on the
 * arguments and constants alone, so no call needs another first. They cover who plays, who wins,
 * the lighting blend, text and table numbers, and how a throw flies.
 */
#include "Math/TMath.h"
#include "MiniGame/ChasingChicks/AChasingChicksRules.h"

using namespace Vorlen;

namespace {

// The kind is added to this base, so kinds 0 to 3 stay below the plural block at 1026.
constexpr TINT32 kChicksResultSingular = 1022;
constexpr TINT32 kChicksResultPlural = 1026;

}  // namespace

TINT32 AChasingChicksRules::GetComputerCount(TINT32 a_iLevel)
{
  if (a_iLevel == 0) return 1;
  return a_iLevel == 1 ? 3 : 0;
}

TINT32 AChasingChicksRules::GetPlayerCount(TINT32 a_iLevel)
{
  return 1 + GetComputerCount(a_iLevel);
}

TBOOL AChasingChicksRules::IsClockStopped(TINT32 a_iMode)
{
  return a_iMode != MODE_PLAY;
}

TFLOAT AChasingChicksRules::GetLightingBlend(TFLOAT a_fElapsed, TFLOAT a_fTimeLimit)
{
  if (a_fTimeLimit <= 0.0f) return 1.0f;
  const TFLOAT fBlend = a_fElapsed / a_fTimeLimit;
  return fBlend > 1.0f ? 1.0f : fBlend;
}

TINT32 AChasingChicksRules::PickWinner(const TINT32* a_piScores, TINT32 a_iCount, TBOOL a_bGameOver)
{
  if (!a_piScores || a_iCount <= 0) return -1;
  // The human, at index 0, counts only once the game is over. A score of 0 or less never wins, and
  // a tie stays with the earlier index: 5, 5, 7, 7 after game over gives 2.
  const TINT32 iHuman = a_bGameOver ? a_piScores[0] : 0;
  TINT32 iWinner = iHuman > 0 ? 0 : -1;
  TINT32 iBest = iHuman;
  for (TINT32 i = 1; i < a_iCount; i++)
  {
    if (a_piScores[i] <= 0 || (iWinner >= 0 && a_piScores[i] <= iBest)) continue;
    iWinner = i;
    iBest = a_piScores[i];
  }
  return iWinner;
}

TINT32 AChasingChicksRules::GetHighScoreTable(TINT32 a_iLevel)
{
  return a_iLevel >= 0 && a_iLevel <= 2 ? FIRST_HIGH_SCORE_TABLE + a_iLevel : -1;
}

TINT32 AChasingChicksRules::GetResultText(TINT32 a_iKind, TINT32 a_iCount)
{
  return (a_iCount == 1 ? kChicksResultSingular : kChicksResultPlural) + a_iKind;
}

TFLOAT AChasingChicksRules::GetThrowAngle(TFLOAT a_fSpotAngle, TFLOAT a_fDistance)
{
  if (a_fSpotAngle > 0.0f && a_fSpotAngle < TMath::HALF_PI) return a_fSpotAngle;
  if (a_fDistance < 10.0f) return TMath::PI / 4.0f;
  if (a_fDistance < 20.0f) return TMath::PI / 6.0f;
  if (a_fDistance < 30.0f) return TMath::PI / 8.0f;
  return TMath::PI / 12.0f;
}

const char* AChasingChicksRules::GetThrowAnimation(TFLOAT a_fDistance)
{
  return a_fDistance <= SHORT_THROW ? "throw" : "throw2";
}

TINT32 AChasingChicksRules::GetHotSpotIconCount(const AHotSpotKindRow* a_pRows, TINT32 a_iAreaCount)
{
  TINT64 iCount = 0;
  for (TINT32 i = 0; a_pRows && i < AHotSpotMarkerOwner::NUM_KINDS; i++)
    if (a_pRows[i].iCount > 0) iCount += a_pRows[i].iCount;
  if (a_iAreaCount < 0) a_iAreaCount = 0;
  // Capped at the areas: counts of 3 and 4 with 5 areas give 5.
  return iCount > a_iAreaCount ? a_iAreaCount : TINT32(iCount);
}

TBOOL AChasingChicksRules::GetThrowVelocity(const TVector4& a_rFrom, const TVector4& a_rTo, TFLOAT a_fAngle, TVector4& a_rOut)
{
  const TFLOAT fDx = a_rTo.x - a_rFrom.x, fDz = a_rTo.z - a_rFrom.z;
  const TFLOAT fFlat = TMath::Sqrt(fDx * fDx + fDz * fDz);
  // How far the target lies above the start.
  const TFLOAT fRise = a_rFrom.y - a_rTo.y;
  const TFLOAT fCos = TMath::Cos(a_fAngle), fSin = TMath::Sin(a_fAngle);
  const TFLOAT fDrop = fFlat * fSin / fCos - fRise;
  // No arc exists for a target with no flat distance, an angle at or past vertical, or one too
  // flat to reach the height; a_rOut is then left untouched. Up is negative y here, hence the
  // minus below.
  if (fFlat <= 0.0f || fCos <= 0.0f || fDrop <= 0.0f) return TFALSE;
  const TFLOAT fSpeed = TMath::Sqrt(GRAVITY * fFlat * fFlat / (2.0f * fCos * fCos * fDrop));
  a_rOut = TVector4(fDx / fFlat * fSpeed * fCos, -fSpeed * fSin, fDz / fFlat * fSpeed * fCos, 0.0f);
  return TTRUE;
}
