// The state-machine runtime: passes, immediate transitions and timers,
// calls and pops, exception slots, exits and their flags, the stack's
// limits, and globals per run.
#include <gtest/gtest.h>

#include "FSM/AFSM.h"
#include "Game/FSM/FSMTestSupport.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"

using namespace Vorlen;

namespace fsminstancetest {

using fsmtest::FSMTest;
// Loads small machines written as script text, starts them on an AFSMInstance and steps them by
// Update, which takes the seconds per step and the number of steps, 0.1 and one by default. The
// scripts report through afsmtestprobe: mark records the order in which states run, and flag lets
// a test open a transition or raise an exception between two updates. Most checks compare the
// recorded marks with the stack depth, the current state and the timers, since much of the
// behaviour lies in which update something happens.
typedef std::vector<std::string> Texts;

TEST_F(FSMTest, AnImmediateTransitionRunsItsTargetInTheSameUpdate)
{
  Load(R"(m { machine m {
    initial state a { afsmtestprobe::mark("a") transition { immediate goto b } }
    state b { afsmtestprobe::mark("b") transition { immediate goto c } }
    state c { afsmtestprobe::mark("c") transition t_state > 0.25 { goto a } }
  } })");
  AFSMInstance oInstance;
  Update(oInstance);
  EXPECT_EQ(oInstance.GetStackDepth(), 0) << "nothing runs before a start";
  Start(oInstance, "m");
  // Three passes in one update. In c the state time is still 0, because the timers move only at
  // the end, so its condition t_state > 0.25 fails although the step is 0.5.
  Update(oInstance, 0.5f);
  EXPECT_EQ(Marks(), (Texts{"a", "b", "c"}));
  EXPECT_STREQ(StateName(oInstance), "c");
  // The timers advance once per update, after the last pass.
  EXPECT_FLOAT_EQ(oInstance.GetStateTime(), 0.5f);
  EXPECT_FLOAT_EQ(oInstance.GetMachineTime(), 0.5f);

  // A plain transition: the new state starts at 0 and has the update's time.
  Update(oInstance, 0.5f);
  EXPECT_STREQ(StateName(oInstance), "a");
  EXPECT_FLOAT_EQ(oInstance.GetStateTime(), 0.5f);
  EXPECT_FLOAT_EQ(oInstance.GetMachineTime(), 1.0f);
  // The fourth mark is c's second run. State a has been entered but its instructions wait for the
  // next update.
  EXPECT_EQ(Marks().size(), 4u);
}

TEST_F(FSMTest, ACalleeAtAnEndExitStateWithoutInstructionsPopsInThatUpdate)
{
  Load(R"(caller { machine caller {
    initial state s { afsmtestprobe::mark("caller") transition { call callee back } }
    state back { afsmtestprobe::mark("back") }
  } }
  callee { machine callee {
    initial state run { afsmtestprobe::mark("run") transition afsmtestprobe::flag(0) { immediate goto done } }
    startexit endexit state done { }
  } })");
  AFSMInstance oInstance;
  Start(oInstance, "caller");
  // The call only puts the callee on the stack; its first state runs in the next update. Its
  // timers already get this update's 0.1, which is why two updates make 0.2 below.
  Update(oInstance);
  EXPECT_EQ(oInstance.GetStackDepth(), 2);
  EXPECT_EQ(oInstance.GetCurrentFSM(), FSM("callee"));
  EXPECT_FALSE(oInstance.IsInterruptable());
  EXPECT_FALSE(oInstance.IsFinished());
  Update(oInstance);
  EXPECT_FLOAT_EQ(oInstance.GetStateTime(), 0.2f) << "the callee's timers";

  // The callee runs once more, goes to done in the same update and, as done has nothing to run, is
  // popped at once. The caller is then in back, which runs only in the next update.
  AFSMTestProbe::ms_abFlags[0] = true;
  Update(oInstance);
  EXPECT_EQ(oInstance.GetStackDepth(), 1);
  EXPECT_STREQ(StateName(oInstance), "back");
  // The caller's timers stood still while the callee ran: only this update's time.
  EXPECT_FLOAT_EQ(oInstance.GetStateTime(), 0.1f);
  EXPECT_FLOAT_EQ(oInstance.GetMachineTime(), 0.1f);
  EXPECT_EQ(Marks(), (Texts{"caller", "run", "run"}));
  Update(oInstance);
  EXPECT_EQ(Marks().back(), "back");
}

TEST_F(FSMTest, ARaisedSlotSendsTheCalleeToItsStartExitState)
{
  Load(R"(caller { machine caller {
    initial state s { setexception(2, afsmtestprobe::flag(2)) transition { call callee back } }
    state back { if checkexception(2) { afsmtestprobe::mark("raised") } clearexception(2) }
  } }
  callee { machine callee {
    initial state run { afsmtestprobe::mark("run") }
    startexit state leaving { afsmtestprobe::mark("leaving") transition afsmtestprobe::flag(3) { goto gone } }
    endexit state gone { afsmtestprobe::mark("gone") }
  } })");
  AFSMInstance oInstance;
  Start(oInstance, "caller");
  // One update for the call and one for the callee's first run, so there is a single mark.
  Update(oInstance, 0.1f, 2);
  EXPECT_EQ(Marks(), (Texts{"run"}));

  // Raised: the callee exits in that update, none of its instructions run.
  AFSMTestProbe::ms_abFlags[2] = true;
  Update(oInstance);
  EXPECT_STREQ(StateName(oInstance), "leaving");
  EXPECT_EQ(Marks().size(), 1u);
  EXPECT_TRUE(oInstance.GetFlags() & AFSMInstance::FLAG_EXITING);

  // While the callee exits, the conditions are not evaluated again.
  AFSMTestProbe::ms_abFlags[2] = false;
  Update(oInstance);
  AFSMTestProbe::ms_abFlags[3] = true;
  Update(oInstance);
  // An end-exit state with instructions runs twice: the second run ends with the pop.
  Update(oInstance, 0.1f, 2);
  EXPECT_EQ(Marks(), (Texts{"run", "leaving", "leaving", "gone", "gone"}));
  EXPECT_EQ(oInstance.GetStackDepth(), 1);
  // Both exit flags belonged to the callee's exit and must be gone after the pop, or the caller
  // would seem to be leaving too.
  EXPECT_EQ(oInstance.GetFlags() & (AFSMInstance::FLAG_EXITING | AFSMInstance::FLAG_EXITED), 0u);
  // The slot outlives the pop, so that the caller's next state can find out why the callee ended.
  // It stays raised until the script clears it.
  EXPECT_TRUE(oInstance.IsExceptionRaised(2));
  Update(oInstance);
  EXPECT_EQ(Marks().back(), "raised");
  EXPECT_FALSE(oInstance.IsExceptionRaised(2)) << "cleared";
}

TEST_F(FSMTest, ConditionsReadTheCallersGlobals)
{
  // The condition is compiled in the caller: its "stop" is the caller's
  // first global, not the callee's.
  Load(R"(caller { machine caller (bool stop) {
    initial state s { setexception(0, amiscfunctions::and(stop, afsmtestprobe::flag(0))) transition { call callee (false) back } }
    state back { afsmtestprobe::mark("back") }
  } }
  callee { machine callee (bool own) {
    initial state run { afsmtestprobe::mark("run") }
  } })");
  // The caller gets true and hands false to the callee. If the condition read the callee's first
  // global, it could never become true and the callee would never be stopped.
  PProperties::PPropertyValueArray oArguments(1);
  oArguments.PushBack(PPropertyValue(true));
  AFSMInstance oInstance;
  Start(oInstance, "caller", &oArguments);
  Update(oInstance);
  // GetGlobal reads the machine on top of the stack, here the callee. After the pop the same index
  // gives the caller's true.
  EXPECT_TRUE(*oInstance.GetGlobal(0) == false) << "the callee's own";
  AFSMTestProbe::ms_abFlags[0] = true;
  // Raised: a callee without exit states runs once more, then is popped.
  Update(oInstance, 0.1f, 3);
  EXPECT_EQ(Marks(), (Texts{"run", "back"}));
  EXPECT_TRUE(oInstance.IsExceptionRaised(0));
  EXPECT_TRUE(*oInstance.GetGlobal(0) == true);
}

TEST_F(FSMTest, StaySkipsLaterTransitionsButNotCalls)
{
  Load(R"(m { machine m {
    everyframe { afsmtestprobe::mark("every") if afsmtestprobe::flag(0) { stay } }
    initial state a { afsmtestprobe::mark("a") if afsmtestprobe::flag(1) { transition { goto b } } transition { goto b } afsmtestprobe::mark("a after") }
    state b { afsmtestprobe::mark("b") }
  } })");
  AFSMInstance oInstance;
  Start(oInstance, "m");
  // A stay set in the every-frame state holds in the current state's list
  // and its nested bodies; the native calls after it run.
  AFSMTestProbe::ms_abFlags[0] = true;
  AFSMTestProbe::ms_abFlags[1] = true;
  Update(oInstance);
  EXPECT_EQ(Marks(), (Texts{"every", "a", "a after"}));
  EXPECT_STREQ(StateName(oInstance), "a");
  AFSMTestProbe::ms_abFlags[0] = false;
  Update(oInstance);
  EXPECT_STREQ(StateName(oInstance), "b");
  EXPECT_EQ(Marks().back(), "a") << "the transition ended the list";
}

TEST_F(FSMTest, TheEveryFrameStateRunsFirstExceptInTheExitStates)
{
  Load(R"(m { machine m {
    everyframe { afsmtestprobe::mark("every") if afsmtestprobe::flag(0) { transition { goto out } } }
    initial state a { afsmtestprobe::mark("a") }
    startexit state out { afsmtestprobe::mark("out") transition { goto end } }
    endexit state end { }
  } })");
  AFSMInstance oInstance;
  Start(oInstance, "m");
  Update(oInstance);
  AFSMTestProbe::ms_abFlags[0] = true;
  Update(oInstance, 0.1f, 2);
  EXPECT_EQ(Marks(), (Texts{"every", "a", "every", "out"}));
  EXPECT_STREQ(StateName(oInstance), "end");
  EXPECT_FALSE(oInstance.IsFinished());
  Update(oInstance);
  EXPECT_TRUE(oInstance.IsFinished());
  EXPECT_TRUE(oInstance.IsInterruptable());
}

TEST_F(FSMTest, ExitsAreRequestedOnceAndHeldWhileNotInterruptable)
{
  Load(R"(m { machine m {
    initial state a { afsmtestprobe::mark("a") }
    startexit state out { afsmtestprobe::mark("out") transition { goto end } }
    endexit state end { }
  } })");
  AFSMInstance oInstance;
  Start(oInstance, "m");
  EXPECT_FALSE(oInstance.IsInterruptable()) << "its end-exit state is not reached";
  oInstance.SetInterruptable(false);
  oInstance.RequestExit();
  EXPECT_EQ(oInstance.GetFlags(), TUINT32(AFSMInstance::FLAG_EXIT_REQUESTED | AFSMInstance::FLAG_NOT_INTERRUPTABLE));
  oInstance.SetInterruptable(true);
  oInstance.RequestExit();
  Update(oInstance);
  EXPECT_STREQ(StateName(oInstance), "a") << "a second request does nothing";

  // A start clears every flag.
  Start(oInstance, "m");
  EXPECT_EQ(oInstance.GetFlags(), 0u);
  oInstance.RequestExit();
  EXPECT_STREQ(StateName(oInstance), "out");
  EXPECT_FLOAT_EQ(oInstance.GetStateTime(), 0.0f);
  Update(oInstance, 0.1f, 2);
  EXPECT_EQ(Marks(), (Texts{"a", "out"}));
  EXPECT_TRUE(oInstance.IsFinished());
  EXPECT_EQ(oInstance.GetCurrentFSM(), FSM("m")) << "a finished bottom machine stays";
}

TEST_F(FSMTest, AnExitRequestedWhileACalleeRunsEndsTheCallerAfterThePop)
{
  Load(R"(caller { machine caller {
    initial state s { transition { call callee back } }
    state back { afsmtestprobe::mark("back") }
  } }
  callee { machine callee {
    initial state run { afsmtestprobe::mark("run") }
  } })");
  AFSMInstance oInstance;
  Start(oInstance, "caller");
  Update(oInstance);
  oInstance.RequestExit();
  EXPECT_FALSE(oInstance.IsFinished());
  Update(oInstance);
  EXPECT_EQ(oInstance.GetStackDepth(), 1);
  EXPECT_TRUE(oInstance.IsFinished()) << "the caller began its exit";
  EXPECT_EQ(Marks(), (Texts{"run"}));
}

TEST_F(FSMTest, ASeventhMachineOrTooManyArgumentsAreRefused)
{
  Load(R"(deep { machine deep {
    initial state s { afsmtestprobe::count() transition { call deep s } }
  } })");
  AFSMInstance oInstance;
  Start(oInstance, "deep");
  Update(oInstance, 0.1f, 8);
  EXPECT_EQ(oInstance.GetStackDepth(), AFSMInstance::MAX_STACK_DEPTH);
  EXPECT_EQ(m_pLog->Count("AFSMInstance: FSM 'deep' not started: the stack holds 6 machines"), 3);

  PProperties::PPropertyValueArray oArguments(17);
  for (int i = 0; i < 17; i++) oArguments.PushBack(PPropertyValue(i));
  Start(oInstance, "deep", &oArguments);
  EXPECT_EQ(oInstance.GetStackDepth(), 0);
  EXPECT_TRUE(m_pLog->Saw("AFSMInstance: FSM 'deep' not started: more arguments than globals"));
  oArguments.Resize(16);
  Start(oInstance, "deep", &oArguments);
  EXPECT_EQ(oInstance.GetGlobal(15)->GetInteger(), 15);
  EXPECT_EQ(oInstance.GetGlobal(16), nullptr);
}

TEST_F(FSMTest, EndlessImmediateTransitionsEndTheUpdate)
{
  Load(R"(loop { machine loop {
    initial state a { afsmtestprobe::count() transition { immediate goto a } }
  } })");
  AFSMInstance oInstance;
  Start(oInstance, "loop");
  Update(oInstance, 0.5f);
  EXPECT_EQ(AFSMTestProbe::ms_iCount, AFSMInstance::MAX_PASSES_PER_UPDATE);
  EXPECT_TRUE(m_pLog->Saw("AFSMInstance: FSM 'loop' makes more than 64 immediate transitions in one update"));
  EXPECT_FLOAT_EQ(oInstance.GetMachineTime(), 0.5f);
}

TEST_F(FSMTest, TwoRunsOfAMachineKeepTheirOwnGlobals)
{
  Load(R"(m { machine m (int n) {
    static int seen
    initial state a { seen = n }
  } })");
  PProperties::PPropertyValueArray oOne(1), oTwo(1);
  oOne.PushBack(PPropertyValue(1));
  oTwo.PushBack(PPropertyValue(2));
  AFSMInstance oFirst, oSecond;
  Start(oFirst, "m", &oOne);
  Start(oSecond, "m", &oTwo);
  Update(oFirst);
  Update(oSecond);
  EXPECT_EQ(oFirst.GetGlobal(1)->GetInteger(), 1);
  EXPECT_EQ(oSecond.GetGlobal(1)->GetInteger(), 2);
}

}  // namespace fsminstancetest
