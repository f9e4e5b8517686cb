// The scheduler: owns the task tree, turns the frame's raw time into the
// delta that tasks see, destroys dying tasks and updates the live ones depth
// first, once per frame.
#pragma once

#include "Vorlen/TTask.h"

namespace Vorlen {

class TScheduler
{
public:
  typedef TFLOAT (*t_DeltaTimeCalculator)(TFLOAT a_fDeltaTime);
  typedef TNodeTree<TTask> t_TaskTree;

  static constexpr TFLOAT s_MaxTimeDeltaAllowed = 0.25f;
  static constexpr TFLOAT s_DebugSlowMaxTimeDeltaAllowed = 0.005f;

  TScheduler();
  virtual ~TScheduler();
  TScheduler(const TScheduler&) = delete;
  TScheduler& operator=(const TScheduler&) = delete;

  // Creates a task of a class derived from TTask, linked (under a_pParent as
  // its last child, else as the first top-level task) but not yet created:
  // the caller calls its Create.
  TTask* CreateTask(TClass* a_pClass, TTask* a_pParent = TNULL);

  // One frame with the system timer's delta, or with the fixed frame time
  // while one is set.
  void Update();
  // One frame with the given raw delta in seconds.
  void Update(TFLOAT a_fRawDeltaTime);

  // OnPreDestroy, then the children and the task are deleted.
  void DeleteTask(TTask* a_pTask);
  // DeleteTask for a task that is already dying.
  void DestroyTask(TTask* a_pTask);
  // Every task dies; top-level tasks are deleted oldest first.
  void DestroyAllTasks();

  void SetDeltaTimeCalculator(t_DeltaTimeCalculator a_pCalculator) { m_pDeltaTimeCalculator = a_pCalculator; }
  void SetDebugDeltaTime(TBOOL a_bUse, TFLOAT a_fDeltaTime)
  {
    m_bDebugDeltaTime = a_bUse;
    m_fDebugDeltaTime = a_fDeltaTime;
  }
  void SetDebugPause(TBOOL a_bPause);
  // A development run that must not depend on the clock: every frame's raw
  // time is a_fFrameTime (so the total time counts frames too).
  TBOOL IsFixedFrameTime() const { return m_bFixedFrameTime; }
  TFLOAT GetFixedFrameTime() const { return m_fFixedFrameTime; }
  void SetFixedFrameTime(TBOOL a_bUse, TFLOAT a_fFrameTime)
  {
    m_bFixedFrameTime = a_bUse;
    m_fFixedFrameTime = a_fFrameTime;
  }
  void SetDebugSlowTime(TBOOL a_bSlow) { m_fMaxDeltaTime = a_bSlow ? s_DebugSlowMaxTimeDeltaAllowed : s_MaxTimeDeltaAllowed; }
  // The multiplier is kept within [0, 100].
  void SetDebugDeltaTimeMult(TBOOL a_bUse, TFLOAT a_fMultiplier);

  TFLOAT GetCurrentDeltaTime() const { return m_fCurrentDeltaTime; }
  TFLOAT GetTotalTime() const { return m_fTotalTime; }
  TUINT32 GetFrameCount() const { return m_uiFrameCount; }
  TFLOAT GetDebugDeltaTime() const { return m_fDebugDeltaTime; }
  TFLOAT& GetDebugDeltaTime() { return m_fDebugDeltaTime; }
  TFLOAT GetDebugDeltaTimeMult() const { return m_fDebugDeltaTimeMult; }
  TFLOAT& GetDebugDeltaTimeMult() { return m_fDebugDeltaTimeMult; }
  TBOOL IsDebugDeltaTimeMultUsed() const { return m_bDebugDeltaTimeMult; }
  t_TaskTree& GetTree() { return m_oTaskTree; }

private:
  void DeleteTaskAtomic(TTask* a_pTask);
  void DeleteTaskRecurse(TTask* a_pTask);
  void DestroyDyingTasks(TTask* a_pTask);
  static void DestroyTaskRecurse(TTask* a_pTask);
  void UpdateActiveTasks(TTask* a_pTask);

  t_TaskTree m_oTaskTree;
  TFLOAT m_fCurrentDeltaTime;
  TFLOAT m_fTotalTime;
  TFLOAT m_fMaxDeltaTime;
  TUINT32 m_uiFrameCount;
  t_DeltaTimeCalculator m_pDeltaTimeCalculator;
  TBOOL m_bDebugDeltaTime;
  TFLOAT m_fDebugDeltaTime;
  TBOOL m_bDebugDeltaTimeMult;
  TFLOAT m_fDebugDeltaTimeMult;
  TBOOL m_bFixedFrameTime;
  TFLOAT m_fFixedFrameTime;
};

}  // namespace Vorlen
