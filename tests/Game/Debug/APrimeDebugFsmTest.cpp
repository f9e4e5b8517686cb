// fsm.call on a native the game registers: the table and the native found
// in any letter case, the typed arguments converted, the native run and its
// result logged (natives go by their lower-case names); a bad argument refuses the call before anything runs.
#include "Game/Input/GameInputSupport.h"

#include <string>
#include <vector>

#include "Debug/APrimeDebug.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "support/TLogRecord.h"

using namespace Vorlen;

namespace {

TINT32 Call(std::vector<std::string> a_aWords)
{
  std::vector<char*> aTokens;
  for (std::string& rWord : a_aWords) aTokens.push_back(rWord.data());
  return APrimeDebug::CallScriptFunction(TINT32(aTokens.size()), aTokens.data(), TFALSE);
}

TEST(APrimeDebugFsmTest, ARegisteredNativeRunsWithItsTypedArguments)
{
  gameinput::GameInputWorld oWorld;
  ASSERT_NE(oWorld.m_pStates, nullptr);
  const bool bRegistered = AMiscFunctions::ms_oFunctionTable.IsLinked();
  AMiscFunctions::InitialiseClass();
  AMiscFunctions oMisc;
  testsupport::TLogRecord oLog;

  EXPECT_EQ(Call({"AMISCFUNCTIONS", "add", "2", "0.5"}), 0);
  EXPECT_TRUE(oLog.Saw("[fsm] AMiscFunctions::add = 2.500000")) << "the float result";
  EXPECT_EQ(Call({"amiscfunctions", "XOR", "Yes", "off"}), 0);
  EXPECT_TRUE(oLog.Saw("[fsm] AMiscFunctions::xor = true"));
  EXPECT_EQ(Call({"AMiscFunctions", "DebugPrint", "hello"}), 0);
  EXPECT_TRUE(oLog.Saw("FSM: hello")) << "the native itself ran";
  EXPECT_TRUE(oLog.Saw("[fsm] AMiscFunctions::debugprint done"));

  // Refused before the native runs: a bool of "2", a missing argument.
  oLog.Clear();
  EXPECT_NE(Call({"AMiscFunctions", "Not", "2"}), 0);
  EXPECT_NE(Call({"AMiscFunctions", "Add", "1"}), 0);
  EXPECT_FALSE(oLog.Saw("AMiscFunctions::not ="));
  EXPECT_FALSE(oLog.Saw("AMiscFunctions::add ="));
  EXPECT_TRUE(oLog.Saw("takes 2 argument(s), 1 given"));

  if (!bRegistered) AMiscFunctions::DeinitialiseClass();
}

}  // namespace
