// The missing-data reporter: one warning line per kind and name, logged only
// while the engine has a log.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Vorlen/TMissingData.h"
#include "Vorlen/TUtil.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using testsupport::TTempFolder;

TEST(TMissingDataTest, EachKindAndNameIsLoggedOnceAsAWarning)
{
  // Before the engine there is no log: nothing is kept, so it is told later.
  EXPECT_FALSE(TMissingData::Report(TMissingData::TEXTURE, "early"));

  TTempFolder oFolder;
  TTempFolder::MakeFolder("Logs");
  TUtil::VORLENParams oParams;
  oParams.szName = "pastrel";
  ASSERT_TRUE(TUtil::VorlenCreate(oParams));
  {
    testsupport::TLogRecord oLog;
    const std::vector<std::pair<const char*, const char*>> aReports = {
        {TMissingData::TEXTURE, "early"},         {TMissingData::EFFECT_TYPE, "sparkle"}, {TMissingData::EFFECT_TYPE, "sparkle"},
        {TMissingData::EFFECT_TYPE, "Sparkle"},   {TMissingData::MODEL, "sparkle"},       {TMissingData::UNIT_TYPE, nullptr},
        {TMissingData::UNIT_TYPE, ""},            {TMissingData::EFFECT_TYPE, "sparkle"},
    };
    std::vector<bool> aLogged;
    for (const auto& rReport : aReports) aLogged.push_back(TMissingData::Report(rReport.first, rReport.second));
    EXPECT_EQ(aLogged, (std::vector<bool>{true, true, false, true, true, true, false, false}));
    EXPECT_EQ(oLog.Lines(TUtil::LogType_Warning),
              (std::vector<std::string>{"missing texture 'early'\n", "missing effect type 'sparkle'\n", "missing effect type 'Sparkle'\n",
                                        "missing model 'sparkle'\n", "missing unit type ''\n"}));
    EXPECT_EQ(oLog.Lines().size(), 5u);

    // Threads asking for the same names at once: still one line each.
    oLog.Clear();
    std::vector<std::thread> aThreads;
    for (int t = 0; t < 8; t++)
      aThreads.emplace_back([] {
        for (int i = 0; i < 50; i++) TMissingData::Report(TMissingData::ANIMATION, ("cow/moo" + std::to_string(i % 5)).c_str());
      });
    for (std::thread& rThread : aThreads) rThread.join();
    EXPECT_EQ(oLog.Lines().size(), 5u);
  }
  TUtil::VorlenDestroy();
}
