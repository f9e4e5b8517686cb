// Behaviour, state-machine and game-state requirements.
#include <vector>

#include "FSM/AFSMInstance.h"
#include "FSM/AFSMManager.h"
#include "Fixtures/ScriptWriter.h"
#include "Game/Units/InteractionKindsSupport.h"
#include "FSM/ATaggedObjectRef.h"
#include "Win32/Win32File.h"
#include "Services/AStateStackService.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Drives/AUnitBehaviour.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// A stack whose current state is of one class, compared as the controller
// compares it.
class ScriptRequirementsStates : public AStateStackService
{
public:
  // The object registers itself as the state stack service for as long as it lives. The destructor
  // passes null, so no pointer to it stays behind; a service set earlier is not put back.
  explicit ScriptRequirementsStates(const TClass* a_pCurrent) : m_pCurrent(a_pCurrent) { Set(this); }
  ~ScriptRequirementsStates() override { Set(nullptr); }
  TINT32 GetNumStates() const override { return 1; }
  // The state itself is not needed: a token stands for it.
  AGameState* FindNamedState(const char* a_szClass, NameMatch) const override
  {
    // The name is turned into a class first and the classes are compared by pointer, so the
    // spelling matters only to the lookup; the match mode is ignored. The token's address is no
    // real AGameState: callers may test it for null but must not read through it. The const_cast
    // is there because the method is const.
    return m_pCurrent == TClass::Find(a_szClass) ? reinterpret_cast<AGameState*>(const_cast<char*>(&m_cToken)) : nullptr;
  }

private:
  const TClass* m_pCurrent;
  char m_cToken = 0;
};

// In these tests the first argument of Passes is the index of a block given to Load, and the
// verdicts come back in the order of the units passed.
class AScriptRequirementsTest : public KindsTest
{
protected:
  // The component is handed over with no machine started, so a test that needs one calls Start on
  // its FSM instance.
  AUnit* WithBehaviour(const char* a_szType)
  {
    AUnit* pUnit = Spawn(a_szType);
    pUnit->AddComponent(new AUnitBehaviour);
    return pUnit;
  }
};

TEST_F(AScriptRequirementsTest, UnitsWithoutAMachineFailBehaviourTests)
{
  // Block 0 wants "graze" not running, 1 is an inverted "graze", 2 is a bare "fsm", and 3 names
  // the state "eat".
  Load({{"behaviour", PropertyNode::Block({{"script", PropertyNode::String("graze")}, {"running", PropertyNode::Bool(false)}})},
        {"behaviour", PropertyNode::Block({{"script", PropertyNode::String("graze")}, {"invert", PropertyNode::Bool(true)}, {"name", PropertyNode::String("b")}})},
        {"fsm", PropertyNode::Block({{"name", PropertyNode::String("c")}})},
        {"fsm", PropertyNode::Block({{"fsmstate", PropertyNode::String("eat")}, {"name", PropertyNode::String("d")}})}});
  AUnit* pIdle = WithBehaviour("cow");
  AUnit* pRock = Spawn("rock");
  // Starts at a value that neither check below expects, so the 0 and the 1 must have been written
  // by Passes.
  float fWeight = -1.0f;
  EXPECT_EQ(Passes(0, {pIdle, pRock}, &fWeight), (Verdicts{false, false}));
  EXPECT_FLOAT_EQ(fWeight, 0.0f);
  // Inverted: the verdicts turn and so does the weight.
  EXPECT_EQ(Passes(1, {pIdle, pRock}, &fWeight), (Verdicts{true, true}));
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
  // Without a state name the cow passes on its behaviour component alone, though no machine runs;
  // the rock has no such component and fails.
  EXPECT_EQ(Passes(2, {pIdle, pRock}), (Verdicts{true, false}));
  // With a state name the component is not enough: no machine is in "eat", so the cow fails too.
  EXPECT_EQ(Passes(3, {pIdle, pRock}), (Verdicts{false, false}));
}

TEST_F(AScriptRequirementsTest, ACalledMachineAnswersWhileItRuns)
{
  // "caller" calls "callee" at once; "callee" stays in "eat".
  fixtures::WriteScriptFiles(".", AFSMManager::LIST_NAME, fixtures::TokeniseScript(R"(caller { machine caller {
      initial state wait { transition { call callee back } }
      state back { }
    } }
    callee { machine callee { initial state eat { } } })"));
  // The script files have just been written, so path lookups remembered from before must be
  // dropped ahead of the load.
  Win32Layer::FlushPathCache();
  AFSMManager oFSMs;
  oFSMs.LoadFSMs(0, AFSMManager::LIST_NAME);
  // Stops the test here on a null machine, as the pointer is passed to Start below.
  ASSERT_NE(oFSMs.FindFSM(0, TPString8("caller")), nullptr);

  // Blocks 0 and 1 ask for the states "eat" and "wait", 2 for the script "callee", 3 for "caller"
  // not running, and 4 for "caller" running.
  Load({{"fsm", PropertyNode::Block({{"fsmstate", PropertyNode::String("eat")}})},
        {"fsm", PropertyNode::Block({{"fsmstate", PropertyNode::String("wait")}, {"name", PropertyNode::String("b")}})},
        {"behaviour", PropertyNode::Block({{"script", PropertyNode::String("callee")}, {"name", PropertyNode::String("c")}})},
        {"behaviour", PropertyNode::Block({{"script", PropertyNode::String("caller")}, {"running", PropertyNode::Bool(false)}, {"name", PropertyNode::String("d")}})},
        {"behaviour", PropertyNode::Block({{"script", PropertyNode::String("caller")}, {"name", PropertyNode::String("e")}})}});
  AUnit* pCow = WithBehaviour("cow");
  AUnit* pIdle = WithBehaviour("chicken");
  AFSMInstance& rMachine = pCow->GetComponent<AUnitBehaviour>()->GetFSMInstance();
  rMachine.Start(oFSMs.FindFSM(0, TPString8("caller")), nullptr);
  // Before its first update the caller runs in its initial state.
  EXPECT_EQ(Passes(1, {pCow, pIdle}), (Verdicts{true, false}));
  EXPECT_EQ(Passes(4, {pCow, pIdle}), (Verdicts{true, false}));

  ATaggedObjectRef oUnit(ATaggedObjectRef::Tag_Unit, pCow);
  // One update is enough: the transition out of "wait" has no condition, so "callee" is called in
  // this step.
  rMachine.Update(oUnit, 0.1f);
  // Two levels are the caller and the machine it called; the checks below mean nothing unless the
  // call has happened.
  ASSERT_EQ(rMachine.GetStackDepth(), 2);
  // The called machine's state and name answer, not the caller's.
  EXPECT_EQ(Passes(0, {pCow, pIdle}), (Verdicts{true, false}));
  // Block 1 passed for the cow before the update. The caller's "wait" no longer counts now that
  // "callee" is on top.
  EXPECT_EQ(Passes(1, {pCow, pIdle}), (Verdicts{false, false}));
  float fWeight = -1.0f;
  EXPECT_EQ(Passes(2, {pCow, pIdle}, &fWeight), (Verdicts{true, false}));
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
  // Not running "caller": the cow, running the callee, passes; the idle
  // hen runs nothing and fails.
  EXPECT_EQ(Passes(3, {pCow, pIdle}), (Verdicts{true, false}));
  EXPECT_EQ(Passes(4, {pCow, pIdle}, &fWeight), (Verdicts{false, false}));
  EXPECT_FLOAT_EQ(fWeight, 0.0f);
}

TEST_F(AScriptRequirementsTest, TheGameStateMatchesInAnyCase)
{
  // The first block spells in lower case the class that the stack below reports; the second names
  // another class and must keep failing.
  Load({{"state", PropertyNode::Block({{"state", PropertyNode::String("aunitbehaviour")}})},
        {"state", PropertyNode::Block({{"state", PropertyNode::String("ADriveActivity")}, {"name", PropertyNode::String("b")}})}});
  AUnit* pCow = Spawn("cow");
  AUnit* pChicken = Spawn("chicken");
  // The silent stack has no state.
  EXPECT_EQ(Passes(0, {pCow, pChicken}), (Verdicts{false, false}));
  // Made only after the check without a state, because its constructor takes over the service at
  // once.
  ScriptRequirementsStates oStates(&TGetClass(AUnitBehaviour));
  // The verdict depends on the game state and not on the unit, so both units get the same one.
  EXPECT_EQ(Passes(0, {pCow, pChicken}), (Verdicts{true, true}));
  EXPECT_EQ(Passes(1, {pCow, pChicken}), (Verdicts{false, false}));
}

}  // namespace
