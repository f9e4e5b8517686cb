#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderRules.h"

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
  const TINT32 iScore = a_rTally.iThievesRemoved + a_rTally.iPoints;
  return a_iLevel == 0 ? iScore + a_rTally.iRaccoonsKnockedOut : iScore;
}

TINT32 CoopRules::GetResultRows(TINT32 a_iLevel, const Tally& a_rTally, TINT32 a_iScore, ResultRow* a_pRows)
{
  const TINT32 iHens = a_rTally.iHensLeft * HEN_ROW_POINTS;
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
