// The instructions: their load-time type tests, comparisons with null,
// transitions inside transition bodies, calls by a machine's name, natives
// without an instance, and the reset of the transitions' storage.
#include <gtest/gtest.h>

#include "FSM/AFSM.h"
#include "FSM/AFSMInstructionComparison.h"
#include "FSM/AFSMInstructionValue.h"
#include "Game/FSM/FSMTestSupport.h"
#include "Units/Components/AUnitComponent.h"

using namespace Vorlen;

namespace fsminstructiontest {

using fsmtest::FSMTest;
typedef std::vector<std::string> Texts;

// Each case runs its statements inside state a of a small machine. A refused statement must both
// log the message and leave the machine without states, while an accepted one must do neither.
TEST_F(FSMTest, TypeTestsOfAssignmentsAndArguments)
{
  struct Case
  {
    const char* m_szStatements;
    bool m_bValid;
  };
  const Case aCases[] = {
      {"f = 3", false},                                    // an int into a float global
      {"f = 3.0 i = 3", true},
      {"local float h = afsmtestprobe::half(3)", true},    // an int for a float parameter
      {"afsmtestprobe::takeunit(3.0)", false},             // a float for a unit
      {"local x = myunit afsmtestprobe::takeunit(x)", true},   // the local takes the unit's type
      {"local unit u = null u = myunit", true},            // null keeps an object type
      {"local int n = 3 n = null", false},
      {"u2 = null", true},
      {"u2 = 3", false},
      {"local string s = \"a\" s = 1", false},
      {"if t_state { }", true},                            // any condition type passes
      {"transition { call callnamed 3 a }", false},        // a machine's name is a string
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.m_szStatements);
    RenewManager();
    // The log is searched as a whole, so a message left from an earlier case would make a later
    // valid case look refused.
    m_pLog->Clear();
    // The statements see three globals, the float f, the int i and the unit u2, which are the
    // targets that the cases assign to.
    Load(std::string("m { machine m { static float f static int i static unit u2 initial state a { ") + rCase.m_szStatements + " } } }");
    // The flag is negated because the message marks failure: "f = 3" has m_bValid false, so Saw
    // must give true here and HasStates false below.
    EXPECT_EQ(m_pLog->Saw("Instruction was not valid"), !rCase.m_bValid);
    EXPECT_EQ(FSM("m")->HasStates(), rCase.m_bValid);
  }
}

TEST_F(FSMTest, AComparisonWithNullComparesPointers)
{
  Load(R"(m { machine m {
    initial state a {
      if myunit != null { afsmtestprobe::mark("not null") }
      if myunit == 0 { afsmtestprobe::mark("zero") }
      if t_state { afsmtestprobe::mark("time") }
    }
  } })");
  AFSMInstance oInstance;
  Start(oInstance, "m");
  Update(oInstance, 0.1f, 2);
  // The first update marks "not null" while the state time is still zero. The second marks "not
  // null" again and then "time". "zero" never appears, as the unit is not null.
  EXPECT_EQ(Marks(), (Texts{"not null", "not null", "time"}));

  // Without an operator only bool and integer values may stand alone.
  TClass* apLocals[AFSMInstruction::NUM_LOCAL_TYPES] = {};
  AFSMInstructionComparison oFloat, oBool;
  oFloat.SetLeft(new AFSMInstructionValueStateTime);
  oBool.SetLeft(new AFSMInstructionValueConstant(PPropertyValue(true)));
  // The script above used t_state alone as a condition and ran, so what is refused here is a
  // comparison object that has only its left side.
  EXPECT_FALSE(oFloat.Validate(FSM("m"), apLocals));
  EXPECT_TRUE(oBool.Validate(FSM("m"), apLocals));
}

TEST_F(FSMTest, AnInnerTransitionStandsAndTheOuterArgumentsAreNotEvaluated)
{
  // The inner transition stands before the call in the same body, so flag 0 decides whether the
  // call is reached. count() is the call's argument and shows by its counter whether the arguments
  // were evaluated.
  Load(R"(m { machine m {
    initial state a { transition { transition afsmtestprobe::flag(0) { goto c } call callee (afsmtestprobe::count()) b } }
    state b { }
    state c { afsmtestprobe::mark("c") }
  } }
  callee { machine callee (int n) { initial state s { } } })");
  AFSMTestProbe::ms_abFlags[0] = true;
  AFSMInstance oInstance;
  Start(oInstance, "m");
  Update(oInstance);
  EXPECT_STREQ(StateName(oInstance), "c");
  // A depth of 1 means that callee was not entered on top of m.
  EXPECT_EQ(oInstance.GetStackDepth(), 1);
  EXPECT_EQ(AFSMTestProbe::ms_iCount, 0);

  // The same instance starts again from state a, now with the inner transition closed, so the
  // outer call goes through.
  AFSMTestProbe::ms_abFlags[0] = false;
  Start(oInstance, "m");
  Update(oInstance);
  EXPECT_EQ(oInstance.GetCurrentFSM(), FSM("callee"));
  // The parameter n is callee's global 0. The counter was still 0 before this run, so the first
  // count() passes 1.
  EXPECT_EQ(oInstance.GetGlobal(0)->GetInteger(), 1);
}

TEST_F(FSMTest, ACallByANameThatNoMachineHasIsAGoto)
{
  Load(R"(m { machine m (string name) {
    initial state a { transition { call callnamed name b } }
    state b { afsmtestprobe::mark("b") }
  } }
  callee { machine callee { initial state s { afsmtestprobe::mark("callee") } } })");
  struct Case
  {
    const char* m_szName;
    int m_iDepth;
  };
  // With "nosuch" the instance moves to state b of m and the depth stays 1. With "callee" that
  // machine is entered above the waiting m and the depth is 2.
  for (const Case& rCase : {Case{"nosuch", 1}, Case{"callee", 2}})
  {
    PProperties::PPropertyValueArray oArguments(1);
    oArguments.PushBack(PPropertyValue(rCase.m_szName));
    AFSMInstance oInstance;
    Start(oInstance, "m", &oArguments);
    Update(oInstance);
    EXPECT_EQ(oInstance.GetStackDepth(), rCase.m_iDepth) << rCase.m_szName;
    // The first update only takes the transition. The body of the state it reached runs in this
    // one and makes the case's single mark.
    Update(oInstance);
  }
  EXPECT_EQ(Marks(), (Texts{"b", "callee"}));
}

TEST_F(FSMTest, ANativeWithoutAnInstanceIsNotCalled)
{
  TGetClass(AUnitComponent).Initialize();
  // The first call stores the unit in ms_pUnit, so the null found at the end must come from the
  // second call, whose argument had no component to ask.
  Load(R"(m { machine m { initial state a {
    afsmtestprobe::takeunit(myunit)
    afsmtestprobe::takeunit(aunitcomponent::getowner())
  } } })");
  AFSMInstance oInstance;
  Start(oInstance, "m");
  Update(oInstance);
  EXPECT_EQ(AFSMTestProbe::ms_pUnit, nullptr) << "the unit has no component of exactly that class";
}

TEST_F(FSMTest, AResetReleasesCallArgumentsAndKeepsTheMachinesRunnable)
{
  // The call passes an int, a float and a string, so that arguments of different types are held by
  // the transition when the reset comes.
  Load(R"(m { machine m {
    initial state a { transition { call callee (1, 2.0, "three") a } }
  } }
  callee { machine callee (int a, float b, string c) { initial state s { afsmtestprobe::mark(c) } endexit startexit state x { } } })");
  AFSMInstance oInstance;
  Start(oInstance, "m");
  Update(oInstance, 0.1f, 2);
  // The instance leaves its machine before the manager is reset.
  oInstance.Start(TNULL, TNULL);
  ASSERT_TRUE(m_pFSMs->Reset());
  Start(oInstance, "m");
  Update(oInstance, 0.1f, 2);
  // In each run the first update takes the call and the second marks callee's parameter c. The
  // second "three" shows that the arguments are evaluated anew after the reset.
  EXPECT_EQ(Marks(), (Texts{"three", "three"}));
  EXPECT_FLOAT_EQ(oInstance.GetGlobal(1)->GetFloat(), 2.0f);
}

}  // namespace fsminstructiontest
