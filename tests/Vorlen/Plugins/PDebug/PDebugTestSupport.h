// The console's tests: the executor started before each test and stopped
// after it (the records a test registers are its own), the log's lines,
// and no assertion report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Plugins/PDebug/crExecutor.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"

namespace pdebugtest {

class ExecutorTest : public ::testing::Test
{
protected:
  void SetUp() override { crExecutor_Initialise(); }
  void TearDown() override
  {
    crExecutor_Shutdown();
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  // The lines of a level logged since the last call.
  std::vector<std::string> Take(Vorlen::TUtil::LogType a_eType = Vorlen::TUtil::LogType_Info)
  {
    std::vector<std::string> aLines = m_oLog.Lines(a_eType);
    m_oLog.Clear();
    return aLines;
  }

  // The lines one console line logs at level Info, and its result.
  std::vector<std::string> Run(const std::string& a_rLine, bool* a_pResult = nullptr)
  {
    m_oLog.Clear();
    const bool bResult = crExecutor_ExecuteLine(a_rLine.c_str());
    if (a_pResult) *a_pResult = bResult;
    return Take();
  }

  // Records for the tests: they stay listed until the executor stops.
  crCVar m_aSpareVars[4] = {};
  crCFunc m_aSpareFuncs[2] = {};
  testsupport::TLogRecord m_oLog;
  testsupport::TAssertCounter m_oAsserts;
};

}  // namespace pdebugtest
