// Every game of the games' table started with "-minigame" at 640 x 480 and
// at 800 x 600 and left idle for 15 seconds, its countdown included: every
// shown GUI element lies on the screen but as its rule places it (the
// mini-games' scripts check the same through their play).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoWorld/DemoHudBounds.h"
#include "DemoWorld/DemoRunSupport.h"
#include "MiniGame/AMiniGame.h"

namespace demorun_hudbounds {

using namespace demorun;

struct HudRun
{
  std::string oGame;
  bool bSmall;
};

std::vector<HudRun> HudRuns()
{
  std::vector<HudRun> aRuns;
  Vorlen::TINT32 iRows = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iRows);
  for (Vorlen::TINT32 i = 0; i < iRows; i++)
    for (bool bSmall : {true, false}) aRuns.push_back({pTable[i].GetName(), bSmall});
  return aRuns;
}

class DemoWorldHudBounds : public testing::TestWithParam<HudRun>
{
};

TEST_P(DemoWorldHudBounds, EveryShownElementIsOnTheScreen)
{
  const HudRun& rRun = GetParam();
  DemoFolder oFolder;
  if (rRun.bSmall) oFolder.UseSmallDisplay();
  const RunResult oResult =
      oFolder.Run({"-minigame", rRun.oGame, "-devhudbounds", "-devkeys", "mark:9,mark:12,mark:15"}, 460, Backend::Record);
  EXPECT_EQ(oResult.oMarks.size(), 3u) << oResult.oLog;
  for (const std::string& rFailure : HudBoundsFailures(oResult.aLogLines, rRun.bSmall ? 640 : 800, rRun.bSmall ? 480 : 600)) ADD_FAILURE() << rFailure;
}

INSTANTIATE_TEST_SUITE_P(Games, DemoWorldHudBounds, testing::ValuesIn(HudRuns()),
                         [](const testing::TestParamInfo<HudRun>& a_rInfo) { return a_rInfo.param.oGame + (a_rInfo.param.bSmall ? "_640" : "_800"); });

}  // namespace demorun_hudbounds
