/*
 * Runs the task tree one frame at a time: Update turns raw time into the shared delta, deletes
 * tasks marked dying, then calls OnUpdate down the tree. Siblings form a ring, so each walk
 * remembers its first task and stops there. Deletion funnels into DeleteTaskAtomic, which asks a
 * living parent for consent, removes the children and then unlinks and deletes the task.
 */
#include "Vorlen/TScheduler.h"

#include "Vorlen/TSystemManager.h"

namespace Vorlen {

TScheduler::TScheduler()
    : m_fCurrentDeltaTime(0.0f),
      m_fTotalTime(0.0f),
      m_fMaxDeltaTime(s_MaxTimeDeltaAllowed),
      m_uiFrameCount(0),
      m_pDeltaTimeCalculator(TNULL),
      m_bDebugDeltaTime(TFALSE),
      m_fDebugDeltaTime(0.01f),
      m_bDebugDeltaTimeMult(TFALSE),
      m_fDebugDeltaTimeMult(1.0f),
      m_bFixedFrameTime(TFALSE),
      m_fFixedFrameTime(0.0f)
{
}

TScheduler::~TScheduler()
{
  DestroyAllTasks();
}

TTask* TScheduler::CreateTask(TClass* a_pClass, TTask* a_pParent)
{
  TClass* pClass = a_pClass;
  // Anything else would be linked into the tree as a task.
  if (!TVERIFY(pClass != TNULL)) return TNULL;
  if (!TVERIFY(pClass->IsA( &TGetClass( TTask ) ))) return TNULL;

  TTask* pTask = static_cast<TTask*>(pClass->CreateObject());
  if (!TVERIFY(pTask != TNULL)) return TNULL;

  m_oTaskTree.InsertAtTopFront(pTask);
  if (a_pParent)
  {
    m_oTaskTree.Remove(pTask, TFALSE);
    m_oTaskTree.Insert(a_pParent, pTask);
  }
  return pTask;
}

void TScheduler::Update()
{
  // The fixed time replaces the timer here alone; a caller passing its own delta bypasses it.
  Update(m_bFixedFrameTime ? m_fFixedFrameTime : g_oSystemManager.GetTimer().GetDelta());
}

void TScheduler::Update(TFLOAT a_fRawDeltaTime)
{
  TSystemManager::ms_bWasEverUpdated = TTRUE;

  m_fCurrentDeltaTime = a_fRawDeltaTime;
  // Total time takes the raw delta, before any limit: with the default maximum, a raw 1.0 adds 1.0
  // here while the tasks get 0.25.
  m_fTotalTime += a_fRawDeltaTime;
  m_uiFrameCount++;

  // Also catches a delta that is not a number.
  if (!(m_fCurrentDeltaTime >= 0.0f))
    m_fCurrentDeltaTime = 0.0f;
  else if (m_fCurrentDeltaTime >= m_fMaxDeltaTime)
    m_fCurrentDeltaTime = m_fMaxDeltaTime;

  // The order matters: the calculator sees the limited delta, a debug delta replaces its result,
  // and the multiplier comes last without a new limit. A raw 0.5 becomes 0.25, and a multiplier of
  // 2 makes it 0.5 again.
  if (m_pDeltaTimeCalculator) m_fCurrentDeltaTime = m_pDeltaTimeCalculator(m_fCurrentDeltaTime);
  if (m_bDebugDeltaTime) m_fCurrentDeltaTime = m_fDebugDeltaTime;
  if (m_bDebugDeltaTimeMult) m_fCurrentDeltaTime *= m_fDebugDeltaTimeMult;

  // Deleting first means a task marked dying since the last frame gets no further update.
  DestroyDyingTasks(m_oTaskTree.AttachedToTop());
  UpdateActiveTasks(m_oTaskTree.AttachedToTop());
}

void TScheduler::UpdateActiveTasks(TTask* a_pTask)
{
  if (!a_pTask) return;
  TTask* pFirst = a_pTask;
  TTask* pTask = pFirst;
  do
  {
    // Read before OnUpdate, so the walk keeps its place even if the task is moved in the tree.
    TTask* pNext = pTask->Next();
    TBOOL bGoOn = TTRUE;
    if (pTask->IsCreatedAndActive()) bGoOn = pTask->OnUpdate(m_fCurrentDeltaTime);
    // A task that is not active still lets its children update; an OnUpdate that returns false
    // holds back its whole subtree.
    if (bGoOn && pTask->Attached()) UpdateActiveTasks(pTask->Attached());
    pTask = pNext;
  } while (pTask != pFirst);
}

void TScheduler::DestroyDyingTasks(TTask* a_pTask)
{
  if (!a_pTask) return;
  TTask* pFirst = a_pTask;
  TTask* pTask = pFirst->Prev();
  for (;;)
  {
    // Both values are taken now because the task may be gone after DeleteTask.
    TTask* pPrev = pTask->Prev();
    TBOOL bLast = pTask == pFirst;
    if (pTask->IsDying())
      DeleteTask(pTask);
    else if (pTask->Attached())
      DestroyDyingTasks(pTask->Attached());
    if (bLast) break;
    pTask = pPrev;
  }
}

void TScheduler::DeleteTask(TTask* a_pTask)
{
  a_pTask->OnPreDestroy();
  // Children go first, while a parent not yet dying may still refuse to lose them. Those refused
  // are deleted with the task below, unless its own parent keeps it.
  DeleteTaskRecurse(a_pTask->Attached());
  DeleteTaskAtomic(a_pTask);
}

void TScheduler::DestroyTask(TTask* a_pTask)
{
  TASSERT(a_pTask->IsDying());
  DeleteTask(a_pTask);
}

void TScheduler::DeleteTaskRecurse(TTask* a_pTask)
{
  if (!a_pTask) return;
  // Last sibling to first, once round the ring: a child its parent refuses to
  // lose stays, and the walk does not come back to it.
  TTask* pFirst = a_pTask;
  TTask* pTask = pFirst->Prev();
  for (;;)
  {
    TTask* pPrev = pTask->Prev();
    TBOOL bLast = pTask == pFirst;
    DeleteTaskAtomic(pTask);
    if (bLast) break;
    pTask = pPrev;
  }
}

void TScheduler::DeleteTaskAtomic(TTask* a_pTask)
{
  if (!a_pTask) return;

  TTask* pParent = a_pTask->IsChildOfTop() ? TNULL : a_pTask->Parent();
  if (pParent && !pParent->IsDying() && !pParent->OnChildDying(a_pTask)) return;

  // A task that is going cannot keep its children: they are not asked.
  a_pTask->GetFlags() |= TTask::Flags_Dying;
  if (a_pTask->Attached()) DeleteTaskRecurse(a_pTask->Attached());

  // Fetched while the task exists, since OnChildDied needs it after Delete.
  TClass* pClass = a_pTask->GetClass();
  a_pTask->OnDestroy();
  m_oTaskTree.Remove(a_pTask, TFALSE);
  a_pTask->Delete();
  if (pParent) pParent->OnChildDied(pClass, a_pTask);
}

// Marks a whole sibling ring and all below it, deleting nothing.
void TScheduler::DestroyTaskRecurse(TTask* a_pTask)
{
  if (!a_pTask) return;
  TTask* pTask = a_pTask;
  do
  {
    pTask->GetFlags() |= TTask::Flags_Dying;
    DestroyTaskRecurse(pTask->Attached());
    pTask = pTask->Next();
  } while (pTask != a_pTask);
}

void TScheduler::DestroyAllTasks()
{
  TTask* pFirst = m_oTaskTree.AttachedToTop();
  if (!pFirst) return;
  // With all tasks marked beforehand, no parent is asked for consent and none can keep a child.
  DestroyTaskRecurse(pFirst);
  DestroyDyingTasks(pFirst);
}

void TScheduler::SetDebugPause(TBOOL a_bPause)
{
  if (a_bPause) m_fDebugDeltaTime = 0.0f;
  // Pausing shares its flag and value with SetDebugDeltaTime, so ending a pause also ends a debug
  // delta set earlier.
  m_bDebugDeltaTime = a_bPause;
}

void TScheduler::SetDebugDeltaTimeMult(TBOOL a_bUse, TFLOAT a_fMultiplier)
{
  m_bDebugDeltaTimeMult = a_bUse;
  if (a_fMultiplier < 0.0f)
    a_fMultiplier = 0.0f;
  else if (a_fMultiplier > 100.0f)
    a_fMultiplier = 100.0f;
  m_fDebugDeltaTimeMult = a_fMultiplier;
}

}  // namespace Vorlen
