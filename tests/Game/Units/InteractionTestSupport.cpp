/*
 * Gives the interaction tests a scripted activity, a probe for script calls, event recorders and
 * the fixture that ties them together. The activity keeps its progress in the running sequence,
 * while the probe keeps its records in statics, which SetUp clears before each test. A test writes
 * its data files first and then calls CreateManager, since the manager is created on those files.
 */
#include "Game/Units/InteractionTestSupport.h"

#include <string>

#include "FSM/AMethodPointerNArgsRT.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

// ATestStepActivity

TDEFINE_CLASS(ATestStepActivity, AInteractionActivity, 0, 1)

TBOOL ATestStepActivity::Parse(const PBProperties* a_pBlock)
{
  a_pBlock->GetOptionalInt("frames", m_iFrames);
  a_pBlock->GetOptionalInt("size", m_iDataSize);
  a_pBlock->GetOptionalBool("fail", m_bFail);
  return AInteractionActivity::Parse(a_pBlock);
}

// The update counter lives in the sequence's activity data, so that data must hold at least a
// TINT32; the default size of 4 does. Resetting it here lets the same activity run again from
// zero.
TINT32 ATestStepActivity::Start(AInteractionSequence* a_pSequence)
{
  *static_cast<TINT32*>(a_pSequence->GetActivityData()) = 0;
  return RESULT_FINISHED;
}

TINT32 ATestStepActivity::Update(AInteractionSequence* a_pSequence)
{
  // Checked before the counter, so a failing activity fails on its first update whatever "frames"
  // says.
  if (m_bFail) return RESULT_FAILED;
  TINT32& riDone = *static_cast<TINT32*>(a_pSequence->GetActivityData());
  // The old count is compared and then raised: with "frames" 2 the updates see 0, 1 and 2 and
  // return running, running, finished. With 0 the first update finishes.
  return riDone++ < m_iFrames ? RESULT_RUNNING : RESULT_FINISHED;
}

// AInteractionTestProbe

AFunctionTable AInteractionTestProbe::ms_oFunctionTable(&TGetClass(AInteractionTestProbe), TNULL);
std::vector<bool> AInteractionTestProbe::ms_aAnswers;
std::vector<std::string> AInteractionTestProbe::ms_aMarks;
std::vector<int> AInteractionTestProbe::ms_aIndices;
int AInteractionTestProbe::ms_iCalls = 0;

TDEFINE_CLASS_CREATE(AInteractionTestProbe)
TDEFINE_CLASS_RECORD(AInteractionTestProbe, TObject, 0, 1)

void AInteractionTestProbe::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&AInteractionTestProbe::GetInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("Ready", &AInteractionTestProbe::Ready));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("Mark", &AInteractionTestProbe::Mark));
  // The script name differs from the method: TakeIndex records the index and drops the bool.
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("ForceRequirementSatisfied", &AInteractionTestProbe::TakeIndex));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("Count", &AInteractionTestProbe::Count));
}

void AInteractionTestProbe::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// One probe serves every call, whatever the table or context, as its records are static anyway.
void* AInteractionTestProbe::GetInstance(AFunctionTable*, void*)
{
  static AInteractionTestProbe s_oProbe;
  return &s_oProbe;
}

bool AInteractionTestProbe::Ready()
{
  // Count raises the same counter, so ms_iCalls is the sum of both natives' calls.
  ms_iCalls++;
  if (ms_aAnswers.empty()) return true;
  const bool bAnswer = ms_aAnswers.front();
  // Answers are used up from the front: {false, true} gives false, true, and then true for each
  // further call.
  ms_aAnswers.erase(ms_aAnswers.begin());
  return bAnswer;
}

void AInteractionTestProbe::Clear()
{
  ms_aAnswers.clear();
  ms_aMarks.clear();
  ms_aIndices.clear();
  ms_iCalls = 0;
}

namespace interactiontest {

TBOOL ManagerEvents::On(void* a_pThis, AInteractionManagerEvent* a_pEvent)
{
  static_cast<ManagerEvents*>(a_pThis)->m_aEvents.push_back(std::to_string(a_pEvent->GetCode()) + " " + std::to_string(a_pEvent->GetType()));
  return TTRUE;
}

TBOOL ActivityEvents::On(void* a_pThis, AInteractionActivityEvent* a_pEvent)
{
  static_cast<ActivityEvents*>(a_pThis)->m_aKinds.push_back(a_pEvent->GetKind());
  return TTRUE;
}

PropertyNode Step(int a_iFrames)
{
  return PropertyNode::Block({{"frames", PropertyNode::Int(a_iFrames)}});
}

void InteractionTest::SetUp()
{
  UnitsTest::SetUp();
  // The game's root task initialises every class; here only the probe's
  // natives table is needed (the scope of UnitsTest undoes it).
  TGetClass(AInteractionTestProbe).Initialize();
  AInteractionTestProbe::Clear();
  const PropertyNode oComponent = PropertyNode::Block({});
  Entries aTypes = {{"cow", unitstest::TypeNode("cow", "ATestUnit", "ATestHashSteer", {{"AInteractionComponentData", oComponent}})},
                    {"chicken", unitstest::TypeNode("chicken", "ATestUnit", "ATestHashSteer", {{"AInteractionComponentData", oComponent}})},
                    {"farmer", unitstest::TypeNode("farmer", "ATestUnit", "ATestHashSteer", {{"AInteractionComponentData", oComponent}})},
                    {"rock", unitstest::TypeNode("rock")},
                    {"lamb", unitstest::TypeNode("lamb")}};
  // Extra types join the list before the single write below, so they reach the same file data as
  // the standard ones.
  for (const auto& rType : ExtraUnitTypes()) aTypes.push_back(rType);
  unitstest::WriteUnitTypes(aTypes);
  MakeManager();
}

void InteractionTest::TearDown()
{
  // The manager goes first, while what the base fixture set up still exists.
  m_pManager.reset();
  UnitsTest::TearDown();
}

void InteractionTest::WriteData(const Entries& a_rActivities, const Entries& a_rInteractions, bool a_bPriorityTypes)
{
  WriteInteractionFiles(a_rActivities, a_rInteractions, a_bPriorityTypes);
}

AInteractionManager* InteractionTest::CreateManager(bool a_bExpectCreated)
{
  // The pointer owns the manager during Create; on failure it must let go without deleting, or the
  // manager would be deleted twice.
  m_pManager.reset(new AInteractionManager);
  const bool bCreated = m_pManager->Create();
  EXPECT_EQ(bCreated, a_bExpectCreated);
  // A task whose creation fails deletes itself.
  if (!bCreated) (void)m_pManager.release();
  return bCreated ? m_pManager.get() : nullptr;
}

}  // namespace interactiontest
