// A mini-game data file's test: files written into the test's own folder,
// the assertions counted and the log kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

namespace minigamedatatest {

class MiniGameDataTest : public ::testing::Test
{
protected:
  // The bytes as the file of the name; its name.
  std::string Write(const std::string& a_rName, const std::vector<uint8_t>& a_rBytes)
  {
    testsupport::TTempFolder::WriteFile(a_rName, std::string(a_rBytes.begin(), a_rBytes.end()));
    return a_rName;
  }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  testsupport::TLogRecord m_oLog;
};

}  // namespace minigamedatatest
