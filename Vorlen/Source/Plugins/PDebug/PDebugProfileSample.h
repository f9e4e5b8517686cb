// Profiler samples: records owned by the code that measures, to which it
// adds measured times. Per frame a sample keeps the frame's time and calls;
// the end of each frame folds them into the sample's largest frame values.
//
// Samples live in two lists: the idle one and the one of samples touched in
// this frame; the end of a frame moves the touched ones to the idle list's
// tail in the order they were last touched.
#pragma once

#include "Core/Types.h"

struct PDebugProfileLink
{
  PDebugProfileLink* m_pNext;
  PDebugProfileLink* m_pPrev;
};

class PDebugProfileSample : public PDebugProfileLink
{
public:
  // Registers the sample (PDebugProfileSample_Register).
  PDebugProfileSample(Vorlen::TUINT32 a_uiFirstValue, Vorlen::TUINT32 a_uiSecondValue);
  // Unlinks it.
  ~PDebugProfileSample();
  PDebugProfileSample(const PDebugProfileSample&) = delete;
  PDebugProfileSample& operator=(const PDebugProfileSample&) = delete;

  Vorlen::TUINT32 GetFirstValue() const { return m_uiFirstValue; }
  Vorlen::TUINT32 GetSecondValue() const { return m_uiSecondValue; }
  Vorlen::TINT32 GetRegistrationFrame() const { return m_iRegistrationFrame; }
  Vorlen::TFLOAT GetFrameTime() const { return m_fFrameTime; }
  Vorlen::TINT32 GetFrameCalls() const { return m_iFrameCalls; }
  Vorlen::TFLOAT GetTotalTime() const { return m_fTotalTime; }
  Vorlen::TINT32 GetTotalCalls() const { return m_iTotalCalls; }
  Vorlen::TFLOAT GetLargestFrameTime() const { return m_fLargestFrameTime; }
  Vorlen::TINT32 GetLargestFrameCalls() const { return m_iLargestFrameCalls; }

private:
  friend void PDebugProfileSample_Register(PDebugProfileSample*, Vorlen::TUINT32, Vorlen::TUINT32);
  friend void PDebugProfileSample_AddTime(PDebugProfileSample*, Vorlen::TFLOAT);
  friend void PDebugProfile_EndFrame();

  Vorlen::TUINT32 m_uiFirstValue;
  Vorlen::TUINT32 m_uiSecondValue;
  Vorlen::TINT32 m_iRegistrationFrame;
  Vorlen::TFLOAT m_fFrameTime;
  Vorlen::TINT32 m_iFrameCalls;
  Vorlen::TFLOAT m_fTotalTime;
  Vorlen::TINT32 m_iTotalCalls;
  Vorlen::TFLOAT m_fLargestFrameTime;
  Vorlen::TINT32 m_iLargestFrameCalls;
};

// Links the sample at the idle list's tail (taking it out of a list it is
// in) and resets its statistics, stamped with the current debug frame.
void PDebugProfileSample_Register(PDebugProfileSample* a_pSample, Vorlen::TUINT32 a_uiFirstValue, Vorlen::TUINT32 a_uiSecondValue);
void PDebugProfileSample_Unlink(PDebugProfileSample* a_pSample);
// Adds to the frame and total values; the sample moves to the touched
// list's tail.
void PDebugProfileSample_AddTime(PDebugProfileSample* a_pSample, Vorlen::TFLOAT a_fSeconds);
// Total time over the calls (at least one).
Vorlen::TFLOAT PDebugProfileSample_AveragePerCall(const PDebugProfileSample* a_pSample);
// Per frame since registration (at least one frame).
Vorlen::TFLOAT PDebugProfileSample_AveragePerFrame(const PDebugProfileSample* a_pSample);
Vorlen::TFLOAT PDebugProfileSample_CallsPerFrame(const PDebugProfileSample* a_pSample);

// The touched samples' frame values into their largest ones, then back to
// 0, and the samples to the idle list.
void PDebugProfile_EndFrame();
// The touched samples, then the idle ones, each list in order.
void PDebugProfile_ForEach(void (*a_pfnFunc)(void* a_pUser, PDebugProfileSample* a_pSample), void* a_pUser);
