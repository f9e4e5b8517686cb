// Every game of the games' table started with "-minigame" at 640 x 480 and
// at 800 x 600 and played a few seconds: at each mark every shown GUI
// element lies on the screen ("-devhudbounds" logs those that do not), but
// for the few whose rules place their box partly off it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Boxes that reach past the screen by their rules, by the classes the log
// names them with.
const char* const kPlacedPastTheScreen[] = {
    // The clock's sector: "each vertex i of each polygon is placed at
    // ((u - 0.5) x W x 1.7, (v - 0.5) x H x 1.7) from the polygon's origin",
    // so its square reaches 0.35 of the clock past the clock (the face it
    // draws, in the middle of its picture, stays inside).
    "Timer > T2GUIElement > T2GUIRectangle > T2GUIPolygon \"",
    "StarPanel > T2GUIElement > T2GUIRectangle > T2GUIPolygon \"",
    // A portrait's clock: "position = ((u - 0.5) x sector width x 1.02,
    // (v - 0.5) x sector height x 1.02), relative to the polygon's origin,
    // which is the picture's centre": a portrait against an edge reaches a
    // hundredth of its size past it.
    "AGUI2Portrait > T2GUIRectangle > T2GUIElement > T2GUIRectangle > T2GUIRectangle > T2GUIPolygon \"",
    // The power gauge's needle: "its own translation is (0, 300) and its
    // pivot transform's translation is (half the needle width, -300)": it is
    // drawn 300 above its box.
    "ACFPBashHudElement::Needle \"",
    // The mini-map's window: "In rotation mode 2 reset the container's
    // transform and rotate it by -h": the turned square's corners reach past
    // the map's own box (a round map's mask is to show only its disc).
    "AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle \"",
    // Its rim arrows: "when the offset is longer than width / 2, shorten it
    // to width / 2", so an arrow pinned to the rim of a map anchored in a
    // screen corner hangs half its size past the edge.
    "AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle > AGUI2MiniMap::Icon \"",
    // The free-roaming map's window: the container is "turned with the
    // camera" and its translation "puts it flush in the bottom-left corner
    // of the screen", so the turned squares' corners reach past that corner
    // (the ring and the round window drawn in them stay on the screen).
    "ASimMiniMap::Window \"",
    "ASimMiniMap::Window > T2GUIRectangle \"",
    "ASimMiniMap::Window > T2GUIElement \"",
    // The milk bottles: each at "(x, offset) for even i and (x, -offset) for
    // odd i" while "the bar measures x by h + offset": a raised bottle
    // reaches half the offset above a bar anchored to the top edge.
    "AGUI2MilkAmmoBar > T2GUIRectangle \"",
    // Pool's portraits: "The portrait's transform is pre-multiplied by a
    // uniform scale of 1.2" while "the panel's own size becomes (name box
    // width + half the portrait width, portrait height)" and the panel hangs
    // from the top corner: a tenth of the portrait reaches above the panel,
    // past the top edge.
    "APastRelPoolHud::TeamHud > T2GUIRectangle \"",
    // A player's label over his unit: "the element's transform becomes
    // (x - element width / 2, y - element height / 2, no rotation)" of the
    // unit's point projected to the screen, wherever that lies.
    "AMiniGamePlayerFloat \"",
    "AMiniGamePlayerFloat > AGUI2TextBox \"",
};

bool IsPlacedPastTheScreen(const std::string& a_rLine)
{
  for (const char* szKind : kPlacedPastTheScreen)
    if (a_rLine.find(szKind) != std::string::npos) return true;
  return false;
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
  const std::string oScreen = rRun.bSmall ? "screen 640x480" : "screen 800x600";
  int iMarks = 0;
  std::vector<std::string> aOffScreen;
  for (const std::string& rLine : oResult.aLogLines)
  {
    if (rLine.find("[devkeys] mark at") == std::string::npos) continue;
    if (rLine.find(oScreen) != std::string::npos) iMarks++;
    if (rLine.find(": off screen ") != std::string::npos && !IsPlacedPastTheScreen(rLine)) aOffScreen.push_back(rLine);
  }
  EXPECT_EQ(iMarks, 3) << oResult.oLog;
  for (const std::string& rLine : aOffScreen) ADD_FAILURE() << rLine;
}

INSTANTIATE_TEST_SUITE_P(Games, DemoWorldHudBounds, testing::ValuesIn(HudRuns()),
                         [](const testing::TestParamInfo<HudRun>& a_rInfo) { return a_rInfo.param.oGame + (a_rInfo.param.bSmall ? "_640" : "_800"); });

}  // namespace demorun_hudbounds
