/*
 * Lets tests run script text as state machines on a real unit and see what the scripts did. Script
 * calls go through the probe's function table to a single static object, and what they record
 * lands in static members that the tests read back. The fixture writes scripts as files, has the
 * manager load them, finds machines by name and steps them with the unit spawned in its set-up.
 */
#include "Game/FSM/FSMTestSupport.h"

#include "FSM/AFSM.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Fixtures/JWFWriter.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Win32/Win32File.h"
#include "support/TEngineEnvironment.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

// AFSMTestProbe

AFunctionTable AFSMTestProbe::ms_oFunctionTable(&TGetClass(AFSMTestProbe), TNULL);
std::vector<std::string> AFSMTestProbe::ms_aMarks;
bool AFSMTestProbe::ms_abFlags[NUM_FLAGS] = {};
int AFSMTestProbe::ms_iCount = 0;
AUnit* AFSMTestProbe::ms_pUnit = nullptr;

TDEFINE_CLASS_CREATE(AFSMTestProbe)
TDEFINE_CLASS_RECORD(AFSMTestProbe, TObject, 0, 1)

void AFSMTestProbe::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&AFSMTestProbe::GetInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("Mark", &AFSMTestProbe::Mark));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("Flag", &AFSMTestProbe::Flag));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("Count", &AFSMTestProbe::Count));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("Half", &AFSMTestProbe::Half));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("TakeUnit", &AFSMTestProbe::TakeUnit));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("Increment", &AFSMTestProbe::Increment));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("Sum", &AFSMTestProbe::Sum));
}

void AFSMTestProbe::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AFSMTestProbe::GetInstance(AFunctionTable*, void*)
{
  // Built on the first call and kept until the program ends, so the pointer stays valid across
  // tests.
  static AFSMTestProbe s_oProbe;
  return &s_oProbe;
}

// The records are static and outlive each test, so without this one test's marks and counts would
// show up in the next.
void AFSMTestProbe::Clear()
{
  ms_aMarks.clear();
  for (bool& rFlag : ms_abFlags) rFlag = false;
  ms_iCount = 0;
  ms_pUnit = nullptr;
}

namespace fsmtest {

namespace {

// The engine (its log and file manager) and a string pool, once for the
// whole program.
testing::Environment* const s_pEnvironment = testing::AddGlobalTestEnvironment(new testsupport::TEngineEnvironment("gamefsm"));

}  // namespace

void FSMTest::SetUp()
{
  m_pFolder = std::make_unique<testsupport::TTempFolder>();
  m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
  m_pWorld = std::make_unique<unittest::UnitWorld>();
  // The classes whose natives the scripts call; the world takes them down.
  for (TClass* pClass : {&TGetClass(AMiscFunctions), &TGetClass(AFSMTestProbe), &TGetClass(AUnit), &TGetClass(ASteer)}) pClass->Initialize();
  AFSMTestProbe::Clear();
  m_pLog = std::make_unique<testsupport::TLogRecord>();
  m_pFSMs = std::make_unique<AFSMManager>();
  AUnitType* pType = m_pWorld->MakeType(unittest::TypeBlock("cow", "AStationarySteer"));
  // A failed type skips the spawn, so both failures end at the assertion below. It stops the test
  // body from running, but TearDown still runs.
  m_pUnit = pType ? m_pWorld->Spawn(pType) : nullptr;
  ASSERT_NE(m_pUnit, nullptr);
}

void FSMTest::TearDown()
{
  // The machines go while the world and its unit still exist.
  m_pFSMs.reset();
  m_pLog.reset();
  m_pWorld.reset();
  // Compared only after the manager and world are gone, so assertions raised by their destruction
  // count too.
  EXPECT_EQ(m_pAsserts->Count(), m_iExpectedAsserts) << m_pAsserts->Describe();
  m_pAsserts.reset();
  m_pFolder.reset();
}

void FSMTest::LoadFiles(const std::vector<uint8_t>& a_rTokens, const std::vector<uint8_t>* a_pLines)
{
  testsupport::TTempFolder::MakeFolder("Data/Units");
  fixtures::WriteBytes("Data/Units/allfsms.kvz", a_rTokens);
  // With null no line file is written, but one left by an earlier load in the same test stays.
  if (a_pLines) fixtures::WriteBytes("Data/Units/allfsmsD.kvz", *a_pLines);
  // Path lookups made before the files were written must not answer for them now.
  Win32Layer::FlushPathCache();
  m_pFSMs->LoadFSMs(0, AFSMManager::LIST_NAME);
}

void FSMTest::Load(const std::string& a_rText)
{
  // Both files come from one token stream, so the lines match the tokens.
  const fixtures::ScriptStream oStream = fixtures::TokeniseScript(a_rText);
  const std::vector<uint8_t> oLines = fixtures::ScriptLineFile(oStream);
  LoadFiles(fixtures::ScriptTokenFile(oStream), &oLines);
}

void FSMTest::RenewManager()
{
  // Emptied first, so the old manager is destroyed before the new one is built; assigning alone
  // would let both exist briefly.
  m_pFSMs.reset();
  m_pFSMs = std::make_unique<AFSMManager>();
}

AFSM* FSMTest::FSM(const char* a_szName) const
{
  return m_pFSMs->FindFSM(0, TPString8(a_szName));
}

void FSMTest::Start(AFSMInstance& a_rInstance, const char* a_szName, const PProperties::PPropertyValueArray* a_pArguments)
{
  a_rInstance.Start(FSM(a_szName), a_pArguments);
}

void FSMTest::Update(AFSMInstance& a_rInstance, TFLOAT a_fDeltaTime, int a_iCount)
{
  ATaggedObjectRef oUnit(ATaggedObjectRef::Tag_Unit, m_pUnit);
  // Three updates of 0.1 are three separate steps, not one of 0.3; a count of zero does nothing.
  for (int i = 0; i < a_iCount; i++) a_rInstance.Update(oUnit, a_fDeltaTime);
}

const char* FSMTest::StateName(const AFSMInstance& a_rInstance) const
{
  AFSMState* pState = a_rInstance.GetCurrentState();
  // Without a current state the name is empty, not null, so callers can compare it directly.
  return pState ? pState->GetName().GetCString() : "";
}

}  // namespace fsmtest
