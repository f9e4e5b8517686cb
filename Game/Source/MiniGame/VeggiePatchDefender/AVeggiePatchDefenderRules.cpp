/*
 * Answers the mini-game's rule questions from arguments alone, holding no state between calls. The
 * caller keeps the timers, the wave index and the thieves' states, and stores what comes back;
 * only StepRelease's timer and GetResultRows' array are written through. A wave's iNumber has two
 * readings: a thief count in StepRelease, a bit mask in IsSniperPosition.
 */
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderRules.h"

#include "Math/TMath.h"

using namespace Vorlen;
namespace VeggieRules = AVeggiePatchDefenderRules;

TINT32 VeggieRules::GetVeggiesTotal(const TINT32* a_piLocatorCounts)
{
  TINT64 iSum = 0;
  for (TINT32 i = 0; a_piLocatorCounts && i < AVeggiePatchData::NUM_KINDS; i++)
    if (a_piLocatorCounts[i] > 0) iSum += a_piLocatorCounts[i];
  // An odd sum rounds down, so 7 locators give 3. A total of 0 makes IsGameOver true at once,
  // since 0 stolen already reaches it.
  return TINT32(iSum / 2);
}

TBOOL VeggieRules::IsGameOver(TFLOAT a_fTimeLimit, TFLOAT a_fElapsed, TINT32 a_iStolen, TINT32 a_iTotal, TINT32 a_iLives)
{
  return a_fElapsed >= a_fTimeLimit || a_iStolen >= a_iTotal || a_iLives <= 0;
}

TBOOL VeggieRules::IsWon(TINT32 a_iSaved, TINT32 a_iEndPhase, TINT32 a_iLives)
{
  return a_iSaved > 0 && a_iEndPhase == 2 && a_iLives > 0;
}

TINT32 VeggieRules::NextWave(TINT32 a_iIndex, TINT32 a_iCount)
{
  return a_iCount <= 0 || a_iIndex + 1 >= a_iCount || a_iIndex < 0 ? 0 : a_iIndex + 1;
}

TINT32 VeggieRules::StepRelease(const AVeggiePatchWave& a_rWave, TFLOAT& a_rfReleaseTimer, TFLOAT a_fDeltaTime)
{
  a_rfReleaseTimer -= a_fDeltaTime;
  if (a_rfReleaseTimer >= 0.0f) return 0;
  // The overshoot is dropped, not carried over: with a length of 2.0, a timer at -0.02 restarts at
  // 2.0. A call therefore releases at most once.
  a_rfReleaseTimer = a_rWave.fLength;
  return a_rWave.iNumber > 0 ? a_rWave.iNumber : 0;
}

TINT32 VeggieRules::GetRetreatState(TINT32 a_iState)
{
  if (a_iState == THIEF_GETTING_ON || a_iState == THIEF_DRAWING) return THIEF_GETTING_OFF;
  // States 2 to 6 and 15 to 21 pass through unchanged, so a firing thief (15) stays, while 22
  // becomes 8.
  const TBOOL bLeaves = a_iState == 0 || a_iState == 1 || (a_iState >= 7 && a_iState <= 12) || a_iState > 21;
  return bLeaves ? THIEF_FLEEING : a_iState;
}

TFLOAT VeggieRules::StepSnipers(TFLOAT a_fWaveTimer, TBOOL a_bAnySniper)
{
  return a_fWaveTimer >= 1.0f && !a_bAnySniper ? 0.0f : a_fWaveTimer;
}

TBOOL VeggieRules::IsSniperPosition(const AVeggiePatchWave& a_rWave, TINT32 a_iPosition)
{
  // The range test comes first so that the shift stays valid. An iNumber of 5 (binary 101) takes
  // positions 0 and 2.
  return a_iPosition >= 0 && a_iPosition < NUM_SNIPER_POSITIONS && (a_rWave.iNumber & (1 << a_iPosition)) != 0;
}

TVector4 VeggieRules::GetFenceOutward(const TMatrix44& a_rLocator)
{
  const TVector4& rRow = a_rLocator.AsBasisVector4(1);
  const TFLOAT fLength = TMath::Sqrt(rRow.x * rRow.x + rRow.z * rRow.z);
  return fLength > 0.0f ? TVector4(-rRow.x / fLength, 0.0f, -rRow.z / fLength, 0.0f) : TVector4(0.0f, 0.0f, 1.0f, 0.0f);
}

TFLOAT VeggieRules::GetThrowSpeed(TFLOAT a_fDistance)
{
  const TFLOAT fSpeed = 2.0f * a_fDistance;
  return fSpeed < MAX_THROW_SPEED ? fSpeed : MAX_THROW_SPEED;
}

TFLOAT VeggieRules::GetLauncherPitch(TFLOAT a_fNormalDotFacing)
{
  const TFLOAT fDot = a_fNormalDotFacing > 1.0f ? 1.0f : (a_fNormalDotFacing < -1.0f ? -1.0f : a_fNormalDotFacing);
  // Level ground gives a dot of 0 and a pitch of 0; a dot of 0.1 gives about -0.1, and 0.5 gives
  // -0.52, cut to -0.1745.
  const TFLOAT fPitch = TMath::ACos(fDot) - TMath::PI * 0.5f;
  return fPitch > MAX_LAUNCHER_PITCH ? MAX_LAUNCHER_PITCH : (fPitch < -MAX_LAUNCHER_PITCH ? -MAX_LAUNCHER_PITCH : fPitch);
}

TINT32 VeggieRules::GetResultRows(TINT32 a_iKnockedOut, TINT32 a_iThrown, TINT32 a_iSaved, TINT32 a_iLives, ResultRow* a_pRows)
{
  a_pRows[0] = {684, a_iKnockedOut};
  // a_pRows needs room for MAX_RESULT_ROWS entries. Three thrown thieves make this row 30.
  a_pRows[1] = {685, TMath::MulClamped(a_iThrown, 10)};
  a_pRows[2] = {686, TMath::MulClamped(a_iSaved, 20)};
  a_pRows[3] = {687, TMath::MulClamped(a_iLives, 20)};
  return MAX_RESULT_ROWS;
}

TINT32 VeggieRules::GetHighScoreTable(TINT32 a_iLevel)
{
  return a_iLevel >= 0 && a_iLevel <= 2 ? HIGH_SCORE_TABLE : -1;
}
