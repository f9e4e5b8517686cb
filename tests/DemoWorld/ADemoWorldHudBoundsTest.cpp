// Every game of the games' table started with "-minigame" at 640 x 480 and
// at 800 x 600 and left idle for 15 seconds, its countdown included: every
// shown GUI element lies on the screen but as its rule places it (the
// mini-games' scripts check the same through their play).
#include <gtest/gtest.h>

#include <algorithm>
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

// The bike race's stadium ridden back along its start straight: after two
// seconds the wrong-way message shows, and the HUD with it stays on the
// screen at both sizes.
TEST(DemoWorldHudBounds, TheWrongWayMessageStaysOnTheScreen)
{
  for (const bool bSmall : {true, false})
  {
    DemoFolder oFolder;
    if (bSmall) oFolder.UseSmallDisplay();
    const RunResult oResult = oFolder.Run({"-minigame", "ABikeRaceMicroGame", "+set", "minigame.variant", "5", "-devhudbounds", "-devkeys",
                                           "W:11.1-17,D:11.3-13.4,mark:16"},
                                          540, Backend::Record);
    const Mark* pMark = oResult.FindMark("16.0");
    ASSERT_NE(pMark, nullptr) << oResult.oLog;
    EXPECT_NE(std::find(pMark->aTexts.begin(), pMark->aTexts.end(), "Wrong way!"), pMark->aTexts.end()) << oResult.oLog;
    for (const std::string& rFailure : HudBoundsFailures(oResult.aLogLines, bSmall ? 640 : 800, bSmall ? 480 : 600)) ADD_FAILURE() << rFailure;
  }
}

}  // namespace demorun_hudbounds
