// The frame clock and the scheduler's owner: one global object,
// g_oSystemManager. It counts frames, reports frames per second, keeps the
// pause state (announced through its pause emitter) and runs the quit
// callback when the window asks to quit.
#pragma once

#include "Vorlen/TEmitter.h"
#include "Vorlen/THPTimer.h"

namespace Vorlen {

class TScheduler;

// The system manager's private record.
struct TSystemTimer
{
  TScheduler* m_pScheduler = TNULL;
  TBOOL m_bPaused = TFALSE;
  THPTimer m_oTimer;  // reset at construction
  TUINT32 m_uiFrameCount = 0;
  void (*m_pQuitCallback)() = TNULL;
};

class TSystemManager
{
public:
  typedef void (*t_QuitCallback)();
  // The event data is the new pause state.
  typedef TEmitter<TSystemManager, TBOOL> t_PauseEmitter;

  TSystemManager();
  TSystemManager(const TSystemManager&) = delete;
  TSystemManager& operator=(const TSystemManager&) = delete;

  // Builds the private record with the timer and the scheduler.
  static TBOOL Create();
  // Deletes the scheduler (destroying every task) and the private record.
  static void DestroySystemTimer();
  // The window's quit request: sets the quit flag and runs the quit callback.
  static void Destroy();
  static TBOOL Quitted() { return ms_bQuitted; }

  // One frame: the timer, the frame count, the scheduler.
  void Update();

  TScheduler* GetScheduler() const;
  THPTimer& GetTimer();
  TUINT32 GetFrameCount() const;
  // Of the last frame only.
  TFLOAT GetFPS() const;
  TBOOL IsPaused() const;
  // Stores the state and throws the pause event, even when the state does
  // not change; returns the previous state.
  TBOOL Pause(TBOOL a_bPause);
  t_PauseEmitter& GetPauseEmitter() { return m_oPauseEmitter; }
  void SetQuitCallback(t_QuitCallback a_pCallback);

  static TBOOL ms_bQuitted;
  static TBOOL ms_bWasEverUpdated;

  t_PauseEmitter m_oPauseEmitter;
  TSystemTimer* m_pSystemTimer;
};

extern TSystemManager g_oSystemManager;

}  // namespace Vorlen
