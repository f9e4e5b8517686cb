/*
 * Collects call counts and times per sample and keeps the samples on two circular lists, idle and
 * touched. Registration places a sample on the idle list, adding time moves it to the touched one,
 * and PDebugProfile_EndFrame updates the per-frame maxima and moves it back, visiting only samples
 * used since the last call. The links are part of the samples, so nothing is allocated, but a
 * sample must keep its address while it is listed.
 */
#include "Plugins/PDebug/PDebugProfileSample.h"

#include <initializer_list>

#include "Plugins/PDebug/PDebugKeys.h"

using namespace Vorlen;

namespace PDebugProfileLists {

// Circular lists through their sentinels; null links: not set up yet.
PDebugProfileLink s_oIdle = {TNULL, TNULL};
PDebugProfileLink s_oTouched = {TNULL, TNULL};

TBOOL IsSetUp(const PDebugProfileLink& a_rList)
{
  return a_rList.m_pNext != TNULL;
}

// Runs on demand from Append, so samples constructed during static initialisation find working
// lists whatever the order of files. Lists already set up are left alone.
void SetUp()
{
  for (PDebugProfileLink* pList : {&s_oIdle, &s_oTouched})
    if (!IsSetUp(*pList)) pList->m_pNext = pList->m_pPrev = pList;
}

// Needs no list argument, since the neighbours are enough. Null links mean "not listed", so a
// second removal does nothing.
void Remove(PDebugProfileLink* a_pLink)
{
  if (!a_pLink->m_pNext) return;
  a_pLink->m_pPrev->m_pNext = a_pLink->m_pNext;
  a_pLink->m_pNext->m_pPrev = a_pLink->m_pPrev;
  a_pLink->m_pNext = a_pLink->m_pPrev = TNULL;
}

void Append(PDebugProfileLink& a_rList, PDebugProfileLink* a_pLink)
{
  SetUp();
  // Taking the link out first lets Append move a sample between lists, or to the end of the one it
  // is already in.
  Remove(a_pLink);
  a_pLink->m_pPrev = a_rList.m_pPrev;
  a_pLink->m_pNext = &a_rList;
  a_rList.m_pPrev->m_pNext = a_pLink;
  a_rList.m_pPrev = a_pLink;
}

TINT32 FramesSince(const PDebugProfileSample* a_pSample)
{
  // Unsigned subtraction survives a wrap of the frame counter: from 2147483647 to -2147483648 is 1
  // frame. In the registration frame the result 0 becomes 1, so callers can divide by it.
  const TINT32 iFrames = TINT32(TUINT32(PDebug_GetFrameCount()) - TUINT32(a_pSample->GetRegistrationFrame()));
  return iFrames != 0 ? iFrames : 1;
}

}  // namespace PDebugProfileLists

PDebugProfileSample::PDebugProfileSample(TUINT32 a_uiFirstValue, TUINT32 a_uiSecondValue)
{
  // Must precede registration, because Append calls Remove, which would otherwise follow
  // uninitialised links.
  m_pNext = m_pPrev = TNULL;
  PDebugProfileSample_Register(this, a_uiFirstValue, a_uiSecondValue);
}

PDebugProfileSample::~PDebugProfileSample()
{
  PDebugProfileSample_Unlink(this);
}

// Registering a listed sample again restarts it: it returns to the idle list with its totals and
// maxima cleared.
void PDebugProfileSample_Register(PDebugProfileSample* a_pSample, TUINT32 a_uiFirstValue, TUINT32 a_uiSecondValue)
{
  if (!a_pSample) return;
  PDebugProfileLists::Append(PDebugProfileLists::s_oIdle, a_pSample);
  a_pSample->m_uiFirstValue = a_uiFirstValue;
  a_pSample->m_uiSecondValue = a_uiSecondValue;
  a_pSample->m_iRegistrationFrame = PDebug_GetFrameCount();
  a_pSample->m_fFrameTime = 0.0f;
  a_pSample->m_iFrameCalls = 0;
  a_pSample->m_fTotalTime = 0.0f;
  a_pSample->m_iTotalCalls = 0;
  a_pSample->m_fLargestFrameTime = 0.0f;
  a_pSample->m_iLargestFrameCalls = 0;
}

void PDebugProfileSample_Unlink(PDebugProfileSample* a_pSample)
{
  if (a_pSample) PDebugProfileLists::Remove(a_pSample);
}

void PDebugProfileSample_AddTime(PDebugProfileSample* a_pSample, TFLOAT a_fSeconds)
{
  if (!a_pSample) return;
  a_pSample->m_iFrameCalls++;
  a_pSample->m_iTotalCalls++;
  a_pSample->m_fFrameTime += a_fSeconds;
  a_pSample->m_fTotalTime += a_fSeconds;
  PDebugProfileLists::Append(PDebugProfileLists::s_oTouched, a_pSample);
}

TFLOAT PDebugProfileSample_AveragePerCall(const PDebugProfileSample* a_pSample)
{
  // At least 1, so a sample without calls avoids a division by zero.
  const TINT32 iCalls = a_pSample->GetTotalCalls();
  return a_pSample->GetTotalTime() / TFLOAT(iCalls > 1 ? iCalls : 1);
}

TFLOAT PDebugProfileSample_AveragePerFrame(const PDebugProfileSample* a_pSample)
{
  return a_pSample->GetTotalTime() / TFLOAT(PDebugProfileLists::FramesSince(a_pSample));
}

TFLOAT PDebugProfileSample_CallsPerFrame(const PDebugProfileSample* a_pSample)
{
  return TFLOAT(a_pSample->GetTotalCalls()) / TFLOAT(PDebugProfileLists::FramesSince(a_pSample));
}

void PDebugProfile_EndFrame()
{
  using namespace PDebugProfileLists;
  if (!IsSetUp(s_oTouched)) return;
  // Append takes the head off this list on each pass, which is what ends the loop. The time and
  // call maxima are tracked separately and may come from different frames.
  while (s_oTouched.m_pNext != &s_oTouched)
  {
    PDebugProfileSample* pSample = static_cast<PDebugProfileSample*>(s_oTouched.m_pNext);
    if (pSample->m_fFrameTime > pSample->m_fLargestFrameTime) pSample->m_fLargestFrameTime = pSample->m_fFrameTime;
    if (pSample->m_iFrameCalls > pSample->m_iLargestFrameCalls) pSample->m_iLargestFrameCalls = pSample->m_iFrameCalls;
    pSample->m_fFrameTime = 0.0f;
    pSample->m_iFrameCalls = 0;
    Append(s_oIdle, pSample);
  }
}

void PDebugProfile_ForEach(void (*a_pfnFunc)(void* a_pUser, PDebugProfileSample* a_pSample), void* a_pUser)
{
  using namespace PDebugProfileLists;
  if (!a_pfnFunc || !IsSetUp(s_oTouched) || !IsSetUp(s_oIdle)) return;
  for (PDebugProfileLink* pList : {&s_oTouched, &s_oIdle})
  {
    for (PDebugProfileLink* pLink = pList->m_pNext; pLink != pList;)
    {
      // Saved before the call, so the callback may unlink or destroy the sample it is given, but
      // not the one that follows.
      PDebugProfileLink* pNext = pLink->m_pNext;
      a_pfnFunc(a_pUser, static_cast<PDebugProfileSample*>(pLink));
      pLink = pNext;
    }
  }
}
