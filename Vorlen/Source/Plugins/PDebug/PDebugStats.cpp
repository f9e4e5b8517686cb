/*
 * Gathers per-frame times into running sums and publishes them once enough frame time has passed.
 * PDebug_AddFrameTimes gives both records the same frame length, so while their window lengths
 * stay equal they publish on the same frame. Between publications readers see the last closed
 * window, which PDebugStats_DrawText prints.
 */
#include "Plugins/PDebug/PDebugStats.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "Plugins/PDebug/PDebugText.h"

using namespace Vorlen;

namespace PDebugStatsState {

PDebugTimeStats s_oCPU;
PDebugTimeStats s_oTotal;

// Times are kept in seconds and printed in milliseconds. The buffer cuts a line after 49
// characters.
void DrawLine(const char* a_szFormat, const PDebugTimeStats& a_rStats)
{
  char acLine[50];
  snprintf(acLine, sizeof(acLine), a_szFormat, double(a_rStats.m_fRate), double(a_rStats.m_fMean * 1000.0f), double(a_rStats.m_fMax * 1000.0f));
  PDebugText_Print(acLine, PDebugStats_RateColour(a_rStats.m_fRate), 1.0f);
}

}  // namespace PDebugStatsState

void PDebugTimeStats_Init(PDebugTimeStats& a_rStats, TFLOAT a_fWindowLength)
{
  a_rStats = PDebugTimeStats();
  a_rStats.m_fWindowLength = a_fWindowLength;
}

TBOOL PDebugTimeStats_AddSample(PDebugTimeStats& a_rStats, TFLOAT a_fSample, TFLOAT a_fTime)
{
  PDebugTimeStats& s = a_rStats;
  const TFLOAT fSample = a_fSample < 0.0f ? 0.0f : a_fSample;
  s.m_iRunningCount++;
  if (fSample <= s.m_fRunningMin) s.m_fRunningMin = fSample;
  if (fSample >= s.m_fRunningMax) s.m_fRunningMax = fSample;
  s.m_fRunningSum += fSample;
  s.m_fRunningSumSquares += fSample * fSample;
  s.m_fRunningTime += a_fTime;
  if (s.m_fRunningTime < s.m_fWindowLength) return TFALSE;

  s.m_fMin = s.m_fRunningMin;
  s.m_fMax = s.m_fRunningMax;
  s.m_fMean = s.m_fRunningSum / TFLOAT(s.m_iRunningCount);
  // Mean of the squares less the square of the mean: samples 0.01 and 0.03 give 0.0005 - 0.0004 =
  // 0.0001, a deviation of 0.01 and a rate of 50. Rounding can take it just below 0, where sqrtf
  // would give NaN.
  TFLOAT fVariance = s.m_fRunningSumSquares / TFLOAT(s.m_iRunningCount) - s.m_fMean * s.m_fMean;
  if (fVariance < 0.0f) fVariance = 0.0f;
  s.m_fDeviation = sqrtf(fVariance);
  // The floor on the mean caps the rate at 10000 and avoids dividing by 0.
  s.m_fRate = 1.0f / (s.m_fMean < 0.0001f ? 0.0001f : s.m_fMean);

  s.m_fRunningMax = s.m_fRunningSum = s.m_fRunningSumSquares = s.m_fRunningTime = 0.0f;
  s.m_iRunningCount = 0;
  s.m_fRunningMin = FLT_MAX;
  return TTRUE;
}

void PDebug_AddFrameTimes(TFLOAT a_fCPU, TFLOAT a_fTotal)
{
  PDebugTimeStats_AddSample(PDebugStatsState::s_oCPU, a_fCPU, a_fTotal);
  PDebugTimeStats_AddSample(PDebugStatsState::s_oTotal, a_fTotal, a_fTotal);
}

PDebugTimeStats& PDebugStats_GetTotal() { return PDebugStatsState::s_oTotal; }
PDebugTimeStats& PDebugStats_GetCPU() { return PDebugStatsState::s_oCPU; }

TUINT32 PDebugStats_RateColour(TFLOAT a_fRate)
{
  if (a_fRate < 29.9f) return 0xFFFF0000;
  if (a_fRate < 59.9f) return 0xFFFFFF00;
  return 0xFF008000;
}

void PDebugStats_DrawText()
{
  PDebugStatsState::DrawLine(" TOTAL  FPS %2.3f   Avg %2.1fms   Max %2.1fms", PDebugStatsState::s_oTotal);
  PDebugStatsState::DrawLine(" CPU    FPS %2.3f   Avg %2.1fms   Max %2.1fms", PDebugStatsState::s_oCPU);
}
