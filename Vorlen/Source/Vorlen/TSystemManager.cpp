/*
 * Runs the per-frame step and holds the pause and quit state. The timer, frame count, scheduler
 * and quit callback sit in a record hung on g_oSystemManager, which Create builds and
 * DestroySystemTimer frees; without it the getters return neutral values. Destroy frees nothing
 * and just signals the quit.
 */
#include "Vorlen/TSystemManager.h"

#include "Vorlen/TScheduler.h"

namespace Vorlen {

TSystemManager g_oSystemManager;

TBOOL TSystemManager::ms_bQuitted = TFALSE;
TBOOL TSystemManager::ms_bWasEverUpdated = TFALSE;

TSystemManager::TSystemManager() : m_oPauseEmitter(this), m_pSystemTimer(TNULL) {}

TBOOL TSystemManager::Create()
{
  TASSERT(g_oSystemManager.m_pSystemTimer == TNULL);
  g_oSystemManager.m_pSystemTimer = new TSystemTimer;
  g_oSystemManager.m_pSystemTimer->m_pScheduler = new TScheduler;
  return TTRUE;
}

void TSystemManager::DestroySystemTimer()
{
  TSystemTimer* pRecord = g_oSystemManager.m_pSystemTimer;
  if (!pRecord) return;
  // The record stays installed until the scheduler is gone, so code run by the scheduler's
  // destruction can still read the timer and frame count.
  if (pRecord->m_pScheduler)
  {
    delete pRecord->m_pScheduler;
    pRecord->m_pScheduler = TNULL;
  }
  delete pRecord;
  g_oSystemManager.m_pSystemTimer = TNULL;
}

void TSystemManager::Destroy()
{
  // Set before the callback runs, so Quitted is already true inside it.
  ms_bQuitted = TTRUE;
  TSystemTimer* pRecord = g_oSystemManager.m_pSystemTimer;
  if (pRecord && pRecord->m_pQuitCallback) pRecord->m_pQuitCallback();
}

void TSystemManager::Update()
{
  if (!m_pSystemTimer) return;
  // The timer and count advance first, so whatever the scheduler runs reads this frame's values.
  m_pSystemTimer->m_oTimer.Update();
  m_pSystemTimer->m_uiFrameCount++;
  if (m_pSystemTimer->m_pScheduler) m_pSystemTimer->m_pScheduler->Update();
}

TScheduler* TSystemManager::GetScheduler() const
{
  return m_pSystemTimer ? m_pSystemTimer->m_pScheduler : TNULL;
}

THPTimer& TSystemManager::GetTimer()
{
  // Before Create, a timer of its own that reads 0 until it is updated.
  static THPTimer s_oIdleTimer;
  return m_pSystemTimer ? m_pSystemTimer->m_oTimer : s_oIdleTimer;
}

TUINT32 TSystemManager::GetFrameCount() const
{
  return m_pSystemTimer ? m_pSystemTimer->m_uiFrameCount : 0;
}

TFLOAT TSystemManager::GetFPS() const
{
  // The reciprocal of one delta, not an average: 0.02 gives 50.
  return m_pSystemTimer ? 1.0f / m_pSystemTimer->m_oTimer.GetDelta() : 0.0f;
}

TBOOL TSystemManager::IsPaused() const
{
  return m_pSystemTimer ? m_pSystemTimer->m_bPaused : TFALSE;
}

TBOOL TSystemManager::Pause(TBOOL a_bPause)
{
  TBOOL bOld = TFALSE;
  if (m_pSystemTimer)
  {
    bOld = m_pSystemTimer->m_bPaused;
    m_pSystemTimer->m_bPaused = a_bPause;
  }
  // Without a record the event still goes out, though nothing is stored. Its data is the address
  // of this parameter, valid during the call.
  m_oPauseEmitter.Throw(&a_bPause);
  return bOld;
}

void TSystemManager::SetQuitCallback(t_QuitCallback a_pCallback)
{
  // Without a record the callback is dropped, so set it after Create.
  if (m_pSystemTimer) m_pSystemTimer->m_pQuitCallback = a_pCallback;
}

}  // namespace Vorlen
