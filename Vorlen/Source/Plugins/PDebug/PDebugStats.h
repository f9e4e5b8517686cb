// Frame statistics: the CPU time and the total time of each frame, published
// every two seconds of accumulated frame time as minimum, maximum, mean,
// standard deviation and rate; "debug.stats" prints them in the debug text.
#pragma once

#include "Core/Types.h"

struct PDebugTimeStats
{
  Vorlen::TFLOAT m_fRunningMin = 0.0f;
  Vorlen::TFLOAT m_fRunningMax = 0.0f;
  Vorlen::TFLOAT m_fRunningSum = 0.0f;
  Vorlen::TFLOAT m_fRunningSumSquares = 0.0f;
  Vorlen::TFLOAT m_fMin = 0.0f;
  Vorlen::TFLOAT m_fMax = 0.0f;
  Vorlen::TFLOAT m_fMean = 0.0f;
  Vorlen::TFLOAT m_fDeviation = 0.0f;
  Vorlen::TFLOAT m_fRate = 1.0f;
  Vorlen::TFLOAT m_fWindowLength = 2.0f;
  Vorlen::TFLOAT m_fRunningTime = 0.0f;
  Vorlen::TINT32 m_iRunningCount = 0;
};

// Zeroes the record (rate 1) with that window length.
void PDebugTimeStats_Init(PDebugTimeStats& a_rStats, Vorlen::TFLOAT a_fWindowLength);
// True when this sample closed a window.
Vorlen::TBOOL PDebugTimeStats_AddSample(PDebugTimeStats& a_rStats, Vorlen::TFLOAT a_fSample, Vorlen::TFLOAT a_fTime);

// The CPU record takes (CPU, total), the total record (total, total).
void PDebug_AddFrameTimes(Vorlen::TFLOAT a_fCPU, Vorlen::TFLOAT a_fTotal);
PDebugTimeStats& PDebugStats_GetTotal();
PDebugTimeStats& PDebugStats_GetCPU();
// Red below 29.9, yellow below 59.9, else green.
Vorlen::TUINT32 PDebugStats_RateColour(Vorlen::TFLOAT a_fRate);
// The two lines, total then CPU, at the debug text's cursor.
void PDebugStats_DrawText();
