// Support of the state-machine and script-binding tests: a probe class whose
// natives ("afsmtestprobe") record what scripts do, and a fixture that writes
// script text as the token and line files into its temporary folder, loads
// them through the state-machine manager and runs machines on a unit.
//
//   Load("m { machine m { initial state a { afsmtestprobe::mark(\"a\") } } }");
//   AFSMInstance oInstance;
//   Start(oInstance, "m");
//   Update(oInstance);                        // Marks() == {"a"}
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FSM/AFSMInstance.h"
#include "FSM/AFSMManager.h"
#include "FSM/AFunctionTable.h"
#include "Fixtures/ScriptWriter.h"
#include "Game/Units/UnitTestSupport.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

class AFSMTestProbe : public Vorlen::TObject
{
  TDECLARE_CLASS(AFSMTestProbe, Vorlen::TObject)

public:
  static constexpr int NUM_FLAGS = 8;

  // Records the text.
  void Mark(Vorlen::TPString8 a_strText) { ms_aMarks.push_back(a_strText.GetCString()); }
  // Flag i (false outside 0-7).
  bool Flag(int a_iIndex) { return a_iIndex >= 0 && a_iIndex < NUM_FLAGS && ms_abFlags[a_iIndex]; }
  // Counts its calls; the count so far.
  int Count() { return ++ms_iCount; }
  float Half(float a_fValue) { return a_fValue * 0.5f; }
  // Records the unit it was given (null too).
  void TakeUnit(AUnit* a_pUnit) { ms_pUnit = a_pUnit; }
  // Adds one to the argument in place.
  void Increment(int& a_riValue) { a_riValue++; }
  int Sum(int a_iA, int a_iB, int a_iC, int a_iD, int a_iE) { return a_iA + a_iB + a_iC + a_iD + a_iE; }

  // The probe object, whatever the context.
  static void* GetInstance(AFunctionTable* a_pTable, void* a_pContext);
  static void Clear();

  static AFunctionTable ms_oFunctionTable;
  static std::vector<std::string> ms_aMarks;
  static bool ms_abFlags[NUM_FLAGS];
  static int ms_iCount;
  static AUnit* ms_pUnit;
};

namespace fsmtest {

class FSMTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // The script text as "Data/Units/allfsms.kvz" and its line file, loaded
  // by the manager.
  void Load(const std::string& a_rText);
  // The token and line files as given, loaded by the manager.
  void LoadFiles(const std::vector<uint8_t>& a_rTokens, const std::vector<uint8_t>* a_pLines);
  AFSM* FSM(const char* a_szName) const;
  // A new manager, without machines, in place of the fixture's.
  void RenewManager();
  // Starts the named machine (null when not loaded).
  void Start(AFSMInstance& a_rInstance, const char* a_szName, const PProperties::PPropertyValueArray* a_pArguments = nullptr);
  // Updates for the fixture's unit.
  void Update(AFSMInstance& a_rInstance, Vorlen::TFLOAT a_fDeltaTime = 0.1f, int a_iCount = 1);
  const char* StateName(const AFSMInstance& a_rInstance) const;
  const std::vector<std::string>& Marks() const { return AFSMTestProbe::ms_aMarks; }
  // Error lines logged so far.
  std::vector<std::string> Errors() const { return m_pLog->Lines(Vorlen::TUtil::LogType_Error); }

  std::unique_ptr<testsupport::TTempFolder> m_pFolder;
  std::unique_ptr<unittest::UnitWorld> m_pWorld;
  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
  std::unique_ptr<testsupport::TLogRecord> m_pLog;
  std::unique_ptr<AFSMManager> m_pFSMs;
  AUnit* m_pUnit = nullptr;
  // Assertion reports the test expects.
  int m_iExpectedAsserts = 0;
};

}  // namespace fsmtest
