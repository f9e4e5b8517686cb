/*
 * Checks the life of tasks under a scheduler and the time it hands them. A test task logs every
 * hook it receives and answers with flags the test sets, so the order of creation, update, death
 * and reset can be read from one shared log. The fixture makes named tasks, links them under a
 * parent or at the top, and filters the log by prefix. The later tests pass raw times through the
 * clamp, calculator and debug controls and compare the resulting delta and total.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Outlives the tasks, so entries written by their destructors can still be read after the task is
// gone. SetUp empties it before each test.
std::vector<std::string> s_oLog;

class TTestTask : public TTask
{
  TDECLARE_CLASS(TTestTask, TTask)

public:
  // The "free:" entry marks the destructor, as distinct from "destroy:", which marks the hook. A
  // task that was never created can log the first without the second.
  ~TTestTask() override { s_oLog.push_back("free:" + m_oName); }

  TBOOL OnCreate() override
  {
    s_oLog.push_back("create:" + m_oName);
    return m_bCreate;
  }
  // Logs before running the callback, so whatever the callback creates appears after this task in
  // the log. The returned flag decides whether the children are updated.
  TBOOL OnUpdate(TFLOAT a_fDeltaTime) override
  {
    s_oLog.push_back("update:" + m_oName);
    m_fLastDelta = a_fDeltaTime;
    if (m_fnOnUpdate) m_fnOnUpdate();
    return m_bUpdate;
  }
  void OnPreDestroy() override { s_oLog.push_back("predestroy:" + m_oName); }
  void OnDestroy() override { s_oLog.push_back("destroy:" + m_oName); }
  TBOOL OnChildDying(TTask* a_pChild) override
  {
    // The cast is unchecked, so children in these tests must be TTestTask objects.
    s_oLog.push_back("dying?" + static_cast<TTestTask*>(a_pChild)->m_oName);
    return m_bLetChildDie;
  }
  // Records the class name, not the task's name, so entries for different test tasks look alike
  // and can only be counted.
  void OnChildDied(TClass* a_pClass, TTask*) override { s_oLog.push_back("died:" + std::string(a_pClass->GetName())); }
  void OnActivate() override { s_oLog.push_back("activate:" + m_oName); }
  void OnDeactivate() override { s_oLog.push_back("deactivate:" + m_oName); }
  TBOOL Reset() override
  {
    s_oLog.push_back("reset:" + m_oName);
    // The base call resets the children and must come before the own flag is looked at, so that a
    // failing task still has its children reset.
    TBOOL bChildren = TTask::Reset();
    return bChildren && m_bReset;
  }

  std::string m_oName;
  TBOOL m_bCreate = TTRUE;
  TBOOL m_bUpdate = TTRUE;
  TBOOL m_bLetChildDie = TTRUE;
  TBOOL m_bReset = TTRUE;
  // Starts negative, a value the scheduler does not hand out because it raises negative times to
  // 0, so a task that was never updated can be told apart.
  TFLOAT m_fLastDelta = -1.0f;
  std::function<void()> m_fnOnUpdate;
};

TDEFINE_CLASS(TTestTask, TTask, 0, 1)

struct SchedulerFixture : ::testing::Test
{
  void SetUp() override { s_oLog.clear(); }

  // A task linked under a_pParent (or at the top) and, unless told otherwise, created.
  TTestTask* Make(const char* a_szName, TTask* a_pParent = TNULL, TBOOL a_bCreate = TTRUE)
  {
    // CreateTask links the task but does not run OnCreate. That leaves room to set the name, which
    // the creation log entry needs, and lets a caller set m_bCreate before calling Create itself.
    TTestTask* pTask = static_cast<TTestTask*>(oScheduler.CreateTask(&TGetClass(TTestTask), a_pParent));
    pTask->m_oName = a_szName;
    if (a_bCreate) pTask->Create();
    return pTask;
  }

  // The log entries of one kind, e.g. "update:".
  std::vector<std::string> Logged(const char* a_szKind)
  {
    std::vector<std::string> oNames;
    std::string oKind(a_szKind);
    // Keeps log order and strips the prefix: with "update:", the entry "update:B1" yields "B1" and
    // "destroy:B1" is skipped.
    for (const std::string& rEntry : s_oLog)
      if (rEntry.compare(0, oKind.size(), oKind) == 0) oNames.push_back(rEntry.substr(oKind.size()));
    return oNames;
  }

  TScheduler oScheduler;
};

typedef std::vector<std::string> Names;

}  // namespace

TEST(TTask, IsRegisteredButCannotBeCreatedByClass)
{
  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TGetClass(TTask).GetParent(), &TGetClass(TObject));
  EXPECT_EQ(TGetClass(TTask).GetVersionMajor(), 0);
  EXPECT_EQ(TGetClass(TTask).GetVersionMinor(), 1);
  EXPECT_EQ(TGetClass(TTask).CreateObject(), nullptr);
  EXPECT_TRUE(oCounter.Saw("This class cannot be created at runtime!"));

  TScheduler oScheduler;
  // Forgets the report from the direct creation above, so the checks below can only match what the
  // scheduler reports.
  oCounter.Clear();
  EXPECT_EQ(oScheduler.CreateTask(&TGetClass(TTask)), nullptr);
  EXPECT_TRUE(oCounter.Saw("pTask != TNULL"));
  EXPECT_EQ(oScheduler.CreateTask(&TGetClass(TObject)), nullptr);
  EXPECT_TRUE(oCounter.Saw("pClass->IsA( &TGetClass( TTask ) )"));
  EXPECT_EQ(oScheduler.GetTree().Count(), 0);
}

TEST_F(SchedulerFixture, TopLevelTasksRunNewestFirstAndDieOldestFirst)
{
  Make("A");
  Make("B");
  Make("C");
  oScheduler.Update(0.01f);
  EXPECT_EQ(Logged("update:"), (Names{"C", "B", "A"}));
  oScheduler.DestroyAllTasks();
  EXPECT_EQ(Logged("destroy:"), (Names{"A", "B", "C"}));
  EXPECT_EQ(Logged("free:"), (Names{"A", "B", "C"}));
  EXPECT_EQ(oScheduler.GetTree().Count(), 0);
}

TEST_F(SchedulerFixture, ChildrenRunInOrderAndDieLastToFirstBeforeTheirParent)
{
  TTestTask* pParent = Make("P");
  Make("A", pParent);
  TTestTask* pB = Make("B", pParent);
  Make("C", pParent);
  Make("B1", pB);
  oScheduler.Update(0.01f);
  // Each task runs before its children, and a subtree is finished before the next sibling: B1
  // comes between B and C. Unlike the top level, children run oldest first.
  EXPECT_EQ(Logged("update:"), (Names{"P", "A", "B", "B1", "C"}));

  s_oLog.clear();
  pB->m_bLetChildDie = TFALSE;  // B goes with its parent: it cannot keep B1
  // Setting the flag destroys nothing by itself; the next Update finds it and tears the subtree
  // down.
  pParent->GetFlags() |= TTask::Flags_Dying;
  oScheduler.Update(0.01f);
  // Only the top of a dying subtree hears OnPreDestroy; a dying parent is not asked.
  EXPECT_EQ(Logged("predestroy:"), (Names{"P"}));
  EXPECT_EQ(Logged("destroy:"), (Names{"C", "B1", "B", "A", "P"}));
  EXPECT_EQ(Logged("dying?"), (Names{}));
  // C, B1, B and A are each announced to their parent. P is at the top and has no parent task to
  // tell, hence 4 and not 5.
  EXPECT_EQ(Logged("died:").size(), 4u);
  EXPECT_EQ(Logged("update:"), (Names{}));
  EXPECT_EQ(oScheduler.GetTree().Count(), 0);
}

TEST_F(SchedulerFixture, UpdateSkipsSubtreesOfRefusingTasksOnly)
{
  TTestTask* pRefuses = Make("refuses");
  Make("R1", pRefuses);
  TTestTask* pInactive = Make("inactive");
  Make("I1", pInactive);
  TTestTask* pUncreated = Make("uncreated", TNULL, TFALSE);
  Make("U1", pUncreated);
  pRefuses->m_bUpdate = TFALSE;
  pInactive->Activate(TFALSE);
  oScheduler.Update(0.01f);
  // Newest first at the top level. U1 and I1 run although their parents are uncreated or inactive,
  // while R1 is skipped because its parent ran and returned false.
  EXPECT_EQ(Logged("update:"), (Names{"U1", "I1", "refuses"}));
}

TEST_F(SchedulerFixture, ActivationCallsOnlyOnChange)
{
  TTestTask* pTask = Make("T");
  EXPECT_TRUE(pTask->IsCreatedAndActive());
  pTask->Activate(TTRUE);
  pTask->Activate(TFALSE);
  pTask->Activate(TFALSE);
  pTask->Activate(TTRUE);
  // One entry comes from creation, which activates the task, and one from the last call. The first
  // Activate call finds the task already active and the second deactivation finds it already
  // inactive, so neither logs.
  EXPECT_EQ(Logged("activate:"), (Names{"T", "T"}));
  EXPECT_EQ(Logged("deactivate:"), (Names{"T"}));
}

TEST_F(SchedulerFixture, FailedCreationDestroysAndFreesTheTask)
{
  TTestTask* pParent = Make("P");
  TTestTask* pTask = Make("bad", pParent, TFALSE);
  EXPECT_TRUE(pTask->IsLinked());
  EXPECT_FALSE(pTask->IsCreated());
  pTask->m_bCreate = TFALSE;
  // A refusing OnCreate makes Create destroy and free the task, so pTask dangles from here on. The
  // checks below go through the log, the parent and the tree instead.
  EXPECT_FALSE(pTask->Create());
  EXPECT_EQ(s_oLog, (Names{"create:P", "activate:P", "create:bad", "destroy:bad", "free:bad"}));
  EXPECT_EQ(pParent->Attached(), nullptr);
  EXPECT_EQ(oScheduler.GetTree().Count(), 1);

  s_oLog.clear();
  TTestTask* pNever = Make("never", TNULL, TFALSE);
  // OnCreate never ran for this task, so it is freed without an OnDestroy call.
  EXPECT_FALSE(pNever->CreateFailed());
  EXPECT_EQ(s_oLog, (Names{"free:never"}));

  testsupport::TAssertCounter oCounter;
  // Creating a task twice is reported but still returns true, and the task stays as it was.
  EXPECT_TRUE(pParent->Create());
  EXPECT_TRUE(oCounter.Saw("IsCreated() == TFALSE"));
  EXPECT_FALSE(pParent->CreateFailed());
  EXPECT_TRUE(pParent->IsLinked());
}

TEST_F(SchedulerFixture, AParentCanPostponeItsChildsDeath)
{
  TTestTask* pParent = Make("P");
  TTestTask* pChild = Make("child", pParent);
  Make("grandchild", pChild);
  pParent->m_bLetChildDie = TFALSE;
  pChild->GetFlags() |= TTask::Flags_Dying;
  oScheduler.Update(0.01f);
  oScheduler.Update(0.01f);
  // Tried each frame; its own children went at the first attempt.
  EXPECT_EQ(Logged("predestroy:"), (Names{"child", "child"}));
  EXPECT_EQ(Logged("destroy:"), (Names{"grandchild"}));
  EXPECT_EQ(pParent->Attached(), pChild);

  pParent->m_bLetChildDie = TTRUE;
  oScheduler.Update(0.01f);
  EXPECT_EQ(Logged("destroy:"), (Names{"grandchild", "child"}));
  // The first entry is the grandchild reported to the child, the second the child reported to P.
  EXPECT_EQ(Logged("died:"), (Names{"TTestTask", "TTestTask"}));
  EXPECT_EQ(pParent->Attached(), nullptr);
}

TEST_F(SchedulerFixture, ATaskThatIsGoingCannotKeepItsChildren)
{
  // Deleting a live task asks it about each child; its refusals do not keep
  // children whose parent is freed.
  TTestTask* pTask = Make("T");
  Make("A", pTask);
  Make("B", pTask);
  pTask->m_bLetChildDie = TFALSE;
  oScheduler.DeleteTask(pTask);
  // The task was not flagged as dying, so it is asked about each child, last to first. Compare the
  // dying parent above, which is not asked at all.
  EXPECT_EQ(Logged("dying?"), (Names{"B", "A"}));
  EXPECT_EQ(Logged("free:"), (Names{"B", "A", "T"}));
  EXPECT_EQ(oScheduler.GetTree().Count(), 0);

  testsupport::TAssertCounter oCounter;
  // DestroyTask expects the dying flag. A live task is reported and destroyed all the same, as the
  // empty tree shows.
  oScheduler.DestroyTask(Make("live"));
  EXPECT_TRUE(oCounter.Saw("a_pTask->IsDying()"));
  EXPECT_EQ(oScheduler.GetTree().Count(), 0);
}

TEST_F(SchedulerFixture, ResetVisitsEveryChildAndReportsFailure)
{
  TTestTask* pParent = Make("P");
  Make("A", pParent);
  TTestTask* pB = Make("B", pParent);
  Make("C", pParent);
  EXPECT_TRUE(pParent->Reset());
  pB->m_bReset = TFALSE;
  s_oLog.clear();
  // B fails, yet C is still reset: a failure is passed up in the result but does not stop the
  // walk.
  EXPECT_FALSE(pParent->Reset());
  EXPECT_EQ(Logged("reset:"), (Names{"P", "A", "B", "C"}));
}

TEST_F(SchedulerFixture, SetParentMovesTheSubtreeAndRefusesCycles)
{
  TTestTask* pA = Make("A");
  TTestTask* pB = Make("B");
  TTestTask* pA1 = Make("A1", pA);
  Make("B1", pB);
  pA->SetParent(pB);
  EXPECT_EQ(pA->Parent(), pB);
  // A moved task goes behind the existing children, so A follows B1.
  EXPECT_EQ(pB->Attached()->Next(), pA);
  EXPECT_EQ(pA1->Parent(), pA);
  // Null does not mean the top level here, unlike in the tree's ReInsert: the parent stays B.
  pA->SetParent(TNULL);
  EXPECT_EQ(pA->Parent(), pB);

  testsupport::TAssertCounter oCounter;
  // A1 now sits under A, which sits under B, so this would make B its own ancestor. The call is
  // reported once and B stays at the top.
  pB->SetParent(pA1);
  EXPECT_EQ(oCounter.Count(), 1);
  EXPECT_TRUE(pB->IsChildOfTop());
}

TEST_F(SchedulerFixture, ATaskFreedWhileLinkedLeavesTheTreeSound)
{
  TTestTask* pParent = Make("P");
  TTestTask* pTask = Make("T", pParent);
  Make("T1", pTask);
  testsupport::TAssertCounter oCounter;
  // Bypasses the scheduler, so the task is still linked when it dies. It takes itself out of the
  // tree and hands T1 to P, leaving 2 tasks.
  pTask->Delete();
  EXPECT_TRUE(oCounter.Saw("IsLinked() == TFALSE"));
  EXPECT_EQ(Logged("free:"), (Names{"T"}));
  // Its child went to its parent.
  EXPECT_EQ(static_cast<TTestTask*>(pParent->Attached())->m_oName, "T1");
  EXPECT_EQ(oScheduler.GetTree().Count(), 2);
}

TEST_F(SchedulerFixture, TasksCreatedDuringTheWalkRunInTheSameFrame)
{
  TTestTask* pOld = Make("old");
  TTestTask* pParent = Make("P");
  pParent->m_fnOnUpdate = [&] {
    // Limits the creation to the first update of P.
    if (pParent->Attached()) return;
    Make("child", pParent);
    Make("top");
  };
  oScheduler.Update(0.01f);
  // "top" is newer than "old" yet runs after it, because the walk had already started when it was
  // added.
  EXPECT_EQ(Logged("update:"), (Names{"P", "child", "old", "top"}));
  (void)pOld;
}

TEST_F(SchedulerFixture, DeltaIsClampedFilteredFixedAndMultiplied)
{
  TTestTask* pTask = Make("T");
  struct Case
  {
    const char* szWhat;
    std::function<void(TScheduler&)> fnSetUp;
    TFLOAT fRaw;
    TFLOAT fExpected;
  };
  // The raw time is clamped to 0 to 0.25 before the calculator sees it, and not again afterwards:
  // 1.0 becomes 0.25, and times 10 gives 2.5.
  const Case aCases[] = {
      {"plain", [](TScheduler&) {}, 0.016f, 0.016f},
      {"clamped", [](TScheduler&) {}, 1.0f, 0.25f},
      {"at the bound", [](TScheduler&) {}, 0.25f, 0.25f},
      {"negative", [](TScheduler&) {}, -1.0f, 0.0f},
      {"not a number", [](TScheduler&) {}, std::nanf(""), 0.0f},
      {"slow time", [](TScheduler& r) { r.SetDebugSlowTime(TTRUE); }, 0.016f, 0.005f},
      {"calculator", [](TScheduler& r) { r.SetDeltaTimeCalculator([](TFLOAT f) { return f * 10.0f; }); }, 1.0f, 2.5f},
      {"debug delta replaces the calculator",
       [](TScheduler& r) {
         r.SetDeltaTimeCalculator([](TFLOAT f) { return f * 10.0f; });
         r.SetDebugDeltaTime(TTRUE, 0.02f);
       },
       1.0f, 0.02f},
      {"multiplier after the debug delta",
       [](TScheduler& r) {
         // The two controls combine: the raw 1.0 is replaced by 0.02, which times 3 gives 0.06.
         r.SetDebugDeltaTime(TTRUE, 0.02f);
         r.SetDebugDeltaTimeMult(TTRUE, 3.0f);
       },
       1.0f, 0.06f},
      {"debug pause", [](TScheduler& r) { r.SetDebugPause(TTRUE); }, 0.1f, 0.0f},
  };
  for (const Case& rCase : aCases)
  {
    // A new scheduler for each case keeps the settings of one from leaking into the next.
    TScheduler oLocal;
    rCase.fnSetUp(oLocal);
    oLocal.Update(rCase.fRaw);
    EXPECT_FLOAT_EQ(oLocal.GetCurrentDeltaTime(), rCase.fExpected) << rCase.szWhat;
  }

  oScheduler.Update(1.0f);
  oScheduler.Update(-0.5f);
  oScheduler.Update(0.1f);
  // The total adds raw times, without the clamp: 1.0 - 0.5 + 0.1 = 0.6. Clamped deltas would have
  // given 0.25 + 0 + 0.1 = 0.35.
  EXPECT_FLOAT_EQ(oScheduler.GetTotalTime(), 0.6f);
  EXPECT_EQ(oScheduler.GetFrameCount(), 3u);
  EXPECT_FLOAT_EQ(pTask->m_fLastDelta, 0.1f);
  EXPECT_TRUE(TSystemManager::ms_bWasEverUpdated);
}

TEST_F(SchedulerFixture, FixedFrameTimeReplacesTheClock)
{
  TTestTask* pTask = Make("T");
  oScheduler.SetFixedFrameTime(TTRUE, 0.04f);
  for (int i = 0; i < 3; i++)
  {
    // However long a frame takes, its raw time and the total are the step's.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    oScheduler.Update();
  }
  EXPECT_FLOAT_EQ(pTask->m_fLastDelta, 0.04f);
  EXPECT_FLOAT_EQ(oScheduler.GetTotalTime(), 0.12f);

  // The debug pause still stops the tasks' time; the total goes on.
  oScheduler.SetDebugPause(TTRUE);
  oScheduler.Update();
  EXPECT_FLOAT_EQ(pTask->m_fLastDelta, 0.0f);
  // Three steps of 0.04 gave 0.12, and the paused frame adds a fourth.
  EXPECT_FLOAT_EQ(oScheduler.GetTotalTime(), 0.16f);
}

TEST_F(SchedulerFixture, TimeControlsKeepTheirBounds)
{
  EXPECT_FLOAT_EQ(oScheduler.GetDebugDeltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(oScheduler.GetDebugDeltaTimeMult(), 1.0f);
  oScheduler.SetDebugDeltaTimeMult(TTRUE, 250.0f);
  EXPECT_FLOAT_EQ(oScheduler.GetDebugDeltaTimeMult(), 100.0f);
  EXPECT_TRUE(oScheduler.IsDebugDeltaTimeMultUsed());
  // The value is bounded to 0 to 100 and stored even when the multiplier is switched off, so -1
  // becomes 0.
  oScheduler.SetDebugDeltaTimeMult(TFALSE, -1.0f);
  EXPECT_FLOAT_EQ(oScheduler.GetDebugDeltaTimeMult(), 0.0f);

  // Leaving the debug pause keeps the debug delta at 0.
  oScheduler.SetDebugPause(TTRUE);
  oScheduler.SetDebugPause(TFALSE);
  EXPECT_FLOAT_EQ(oScheduler.GetDebugDeltaTime(), 0.0f);
  // The getter returns a reference, so the debug delta can be changed without switching its use
  // on.
  oScheduler.GetDebugDeltaTime() = 0.03f;
  oScheduler.SetDebugSlowTime(TTRUE);
  oScheduler.SetDebugSlowTime(TFALSE);
  oScheduler.Update(1.0f);
  // Only the clamp applies: the stored debug delta of 0.03 and multiplier of 0 are both switched
  // off, and slow time has ended.
  EXPECT_FLOAT_EQ(oScheduler.GetCurrentDeltaTime(), 0.25f);
}
