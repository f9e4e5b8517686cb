/*
 * Decides the defender's rules from the values passed in: end and win tests, waves, scores, result
 * rows and throw ballistics. No state is kept between calls; TakeWave moves on the caller's wave
 * index and GetResultRows fills the caller's array. IsGameOver and IsWon share their tests on hens
 * and lives, so running out of time with both left is a win.
 */
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderRules.h"

#include "Math/TMath.h"

using namespace Vorlen;
namespace CoopRules = AChickenCoopDefenderRules;

namespace {

TINT32 CoopWaveCount(TINT8 a_iCount)
{
  return a_iCount > 0 ? TINT32(a_iCount) : 0;
}

}  // namespace

TBOOL CoopRules::IsGameOver(TFLOAT a_fTimeLimit, TFLOAT a_fElapsed, TINT32 a_iHensLeft, TINT32 a_iLives)
{
  // Negating the conditions for play makes a NaN time end the game too, since the comparison then
  // fails. At exactly the limit play goes on.
  return !(a_fTimeLimit >= a_fElapsed && a_iHensLeft > 0 && a_iLives != 0);
}

TBOOL CoopRules::IsWon(TINT32 a_iHensLeft, TINT32 a_iLives)
{
  return a_iHensLeft > 0 && a_iLives != 0;
}

TINT32 CoopRules::GetResultScore(TINT32 a_iPhase, TINT32 a_iHensLeft, TINT32 a_iLives)
{
  return a_iPhase == PHASE_OVER && IsWon(a_iHensLeft, a_iLives) ? a_iHensLeft : 0;
}

TBOOL CoopRules::IsWaveDue(TFLOAT a_fWaveTimer, TINT32 a_iActiveThieves)
{
  return a_fWaveTimer < 0.0f || a_iActiveThieves == 0;
}

CoopRules::WaveCounts CoopRules::TakeWave(const AChickenCoopDefenderWave* a_pWaves, TINT32 a_iRows, TINT32& a_riIndex)
{
  WaveCounts oWave;
  if (!a_pWaves || a_iRows <= 0)
  {
    a_riIndex = 0;
    return oWave;
  }
  // A stale index, say 7 left from a longer table, restarts at row 0 instead of reading past the
  // end.
  if (a_riIndex < 0 || a_riIndex >= a_iRows) a_riIndex = 0;
  const AChickenCoopDefenderWave& rRow = a_pWaves[a_riIndex];
  oWave.iRaccoons = CoopWaveCount(rRow.iRaccoons);
  oWave.iCoyotes = CoopWaveCount(rRow.iCoyotes);
  oWave.iEvil = CoopWaveCount(rRow.iEvil);
  a_riIndex = a_riIndex + 1 >= a_iRows ? 0 : a_riIndex + 1;
  return oWave;
}

TINT32 CoopRules::GetPortraitScore(TINT32 a_iLevel, const Tally& a_rTally)
{
  const TINT32 iScore = TMath::AddClamped(a_rTally.iThievesRemoved, a_rTally.iPoints);
  return a_iLevel == 0 ? TMath::AddClamped(iScore, a_rTally.iRaccoonsKnockedOut) : iScore;
}

TINT32 CoopRules::GetResultRows(TINT32 a_iLevel, const Tally& a_rTally, TINT32 a_iScore, ResultRow* a_pRows)
{
  const TINT32 iHens = TMath::MulClamped(a_rTally.iHensLeft, HEN_ROW_POINTS);
  switch (a_iLevel)
  {
  case 0:
    a_pRows[0] = {684, a_rTally.iRaccoonsKnockedOut};
    a_pRows[1] = {688, a_rTally.iThievesRemoved};
    a_pRows[2] = {689, iHens};
    a_pRows[3] = {690, a_rTally.iPoints};
    return 4;
  case 1:
    a_pRows[0] = {693, a_rTally.iThievesRemoved};
    a_pRows[1] = {692, iHens};
    a_pRows[2] = {691, a_rTally.iPoints};
    return 3;
  case 2:
    a_pRows[0] = {694, a_rTally.iThievesRemoved};
    a_pRows[1] = {695, iHens};
    a_pRows[2] = {696, a_rTally.iPoints};
    return 3;
  default: a_pRows[0] = {677, a_iScore}; return 1;
  }
}

TINT32 CoopRules::GetHighScoreTable(TINT32 a_iLevel)
{
  if (a_iLevel == 0 || a_iLevel == 1) return 23;
  return a_iLevel == 2 ? 24 : -1;
}

TINT32 CoopRules::GetSound(TINT32 a_iLevel)
{
  switch (a_iLevel)
  {
  case 0: return 23;
  case 1: return 31;
  case 2: return 34;
  default: return 33;
  }
}

TFLOAT CoopRules::ThrowAngleForDistance(TFLOAT a_fDistance)
{
  if (a_fDistance < 10.0f) return TMath::PI / 4.0f;
  if (a_fDistance < 20.0f) return TMath::PI / 6.0f;
  if (a_fDistance < 30.0f) return TMath::PI / 8.0f;
  return TMath::PI / 12.0f;
}

TFLOAT CoopRules::ThrowSpeed(TFLOAT a_fDistance)
{
  const TFLOAT fSpeed = 2.0f * a_fDistance;
  return fSpeed < 100.0f ? fSpeed : 100.0f;
}

TVector4 CoopRules::BallisticVelocity(const TVector4& a_rFrom, const TVector4& a_rTo, TFLOAT a_fAngle)
{
  constexpr TFLOAT fGravity = 9.8f;
  const TFLOAT fDx = a_rTo.x - a_rFrom.x, fDz = a_rTo.z - a_rFrom.z;
  const TFLOAT fFlat = TMath::Sqrt(fDx * fDx + fDz * fDz);
  // Points straight above one another have no flat direction, and the divisions by fFlat below
  // would be by zero.
  if (fFlat <= 0.0f) return TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  // Height gained, up being -y.
  const TFLOAT fRise = a_rFrom.y - a_rTo.y;
  const TFLOAT fCos = TMath::Cos(a_fAngle), fSin = TMath::Sin(a_fAngle);
  // The speed comes from v^2 = g * d^2 / (2 * cos^2 * (d * tan - rise)). For d = 10, no rise and
  // pi/4 the denominator is 10 and the speed the root of 98, about 9.9. Zero or less means that
  // even a straight line at this angle does not pass above the target, so no speed reaches it.
  const TFLOAT fDenominator = 2.0f * fCos * fCos * (fFlat * fSin / fCos - fRise);
  const TFLOAT fSpeed = fDenominator > 0.0f ? TMath::Sqrt(fGravity * fFlat * fFlat / fDenominator) : TMath::Sqrt(fGravity * fFlat);
  return TVector4(fDx / fFlat * fSpeed * fCos, -fSpeed * fSin, fDz / fFlat * fSpeed * fCos, 0.0f);
}

TINT32 CoopRules::PickThrowTarget(const TVector4* a_pTargets, const TBOOL* a_pbClear, TINT32 a_iCount, const TVector4& a_rFrom, const TVector4& a_rDirection)
{
  // Below -1, the least score a unit direction can give, so the first clear target is taken even
  // when it lies straight behind.
  TFLOAT fBest = -2.0f;
  TINT32 iBest = -1;
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    if (!a_pbClear[i]) continue;
    TVector4 v(a_pTargets[i].x - a_rFrom.x, a_pTargets[i].y - a_rFrom.y, a_pTargets[i].z - a_rFrom.z, 0.0f);
    // The length includes height, so of two targets ahead in the same flat direction the one
    // nearer the thrower's level scores higher.
    const TFLOAT fLength = v.Magnitude();
    if (fLength > 0.0f) v = v * (1.0f / fLength);
    const TFLOAT fScore = v.z * a_rDirection.z + v.x * a_rDirection.x;
    if (fScore <= fBest) continue;
    fBest = fScore;
    iBest = i;
  }
  return iBest;
}
