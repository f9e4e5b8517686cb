// The HUD bounds check's rules on lines the game logs at 640 x 480: an
// element its rule places past the screen passes as far as the rule takes
// it; the same element moved further, or an element no rule places there,
// fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "DemoWorld/DemoHudBounds.h"

namespace demorun_hudbounds_rules {

using namespace demorun;

const char* const kLook = "[Info]: [devhudbounds] check at 9.25: ";

std::vector<std::string> Look(const std::vector<std::string>& a_rFound)
{
  std::vector<std::string> aLines = {std::string(kLook) + "screen 640x480"};
  for (const std::string& rFound : a_rFound) aLines.push_back(kLook + rFound);
  return aLines;
}

// Looks at the times given ("9.25"), each finding its lines.
std::vector<std::string> Looks(const std::vector<std::pair<std::string, std::vector<std::string>>>& a_rLooks)
{
  std::vector<std::string> aLines;
  for (const auto& [rTime, rFound] : a_rLooks)
  {
    const std::string oAt = "[Info]: [devhudbounds] check at " + rTime + ": ";
    aLines.push_back(oAt + "screen 640x480");
    for (const std::string& rLine : rFound) aLines.push_back(oAt + rLine);
  }
  return aLines;
}

struct Case
{
  const char* szWhat;
  std::vector<std::string> aFound;
  bool bPasses;
};

TEST(DemoHudBounds, ElementsPassPastTheScreenOnlyAsFarAsTheirRules)
{
  const Case aCases[] = {
      // Pool's panels: the portrait's 1.2 scale reaches above the panel
      // hung from the top; nothing else of them leaves the screen.
      {"the player's portrait at its place",
       {"off screen T2GUIElement > APastRelPoolHud::TeamHud > T2GUIRectangle(Hide_American) \"\" (0.0, -2.6)-(30.7, 28.2) origin (15.4, 12.8) "
        "size 32.0 x 32.0 axes (0.960, 0.000) (0.000, 0.960)"},
       true},
      {"the portrait moved 80 past the left edge",
       {"off screen T2GUIElement > APastRelPoolHud::TeamHud > T2GUIRectangle(Hide_American) \"\" (-64.0, -2.6)-(-33.3, 28.2) origin (-48.6, "
        "12.8) size 32.0 x 32.0 axes (0.960, 0.000) (0.000, 0.960)"},
       false},
      {"the portrait drawn 1.5 times its size",
       {"off screen T2GUIElement > APastRelPoolHud::TeamHud > T2GUIRectangle(Hide_American) \"\" (-3.2, -6.4)-(35.2, 32.0) origin (16.0, 12.8) "
        "size 32.0 x 32.0 axes (1.200, 0.000) (0.000, 1.200)"},
       false},
      {"the name plank moved 80 past the left edge",
       {"off screen T2GUIElement > APastRelPoolHud::TeamHud > T2GUIRectangle(Score_Wood_Thin) \"\" (-64.0, 7.7)-(38.4, 36.5) origin (-12.8, "
        "22.1) size 128.0 x 36.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      // The free-roaming map turned with the camera in the bottom-left
      // corner: its ring's disc stays on the screen.
      {"the ring turned in its corner",
       {"off screen ASimMiniMap::Window > T2GUIRectangle(bezel) \"\" (-18.6, 359.0)-(121.0, 498.6) origin (51.2, 428.8) size 128.0 x 128.0 "
        "axes (0.393, 0.697) (-0.697, 0.393)"},
       true},
      {"the ring moved 60 off the left edge",
       {"off screen ASimMiniMap::Window > T2GUIRectangle(bezel) \"\" (-66.6, 359.0)-(73.0, 498.6) origin (3.2, 428.8) size 128.0 x 128.0 "
        "axes (0.393, 0.697) (-0.697, 0.393)"},
       false},
      {"the player's marker past the edge",
       {"off screen ASimMiniMap::Window > T2GUIElement > T2GUIRectangle(player) \"\" (-4.0, 420.0)-(6.0, 430.0) origin (1.0, 425.0) size "
        "12.0 x 12.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      // An icon pinned to the round map's rim (its middle 72 from the
      // map's middle, the map 144 wide), or shown inside it, hangs over
      // it; none lies beyond it.
      {"an arrow on the rim",
       {"off screen AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle(Map_Chasing_Chicks) > AGUI2MiniMap::Icon(Arrow_Red) \"\" (-4.8, 394.0)-(4.8, "
        "403.6) origin (0.0, 398.8) size 12.0 x 12.0 axes (0.000, -0.800) (0.800, 0.000) parent origin (72.0, 398.8) size 180.0 x 180.0 axes "
        "(0.800, 0.000) (0.000, 0.800)"},
       true},
      {"an icon inside the rim",
       {"off screen AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle(Map_Chasing_Chicks) > AGUI2MiniMap::Icon(Enemy) \"\" (-2.8, 401.2)-(11.6, "
        "415.6) origin (4.4, 408.4) size 18.0 x 18.0 axes (0.800, 0.000) (0.000, 0.800) parent origin (72.0, 398.8) size 180.0 x 180.0 axes "
        "(0.800, 0.000) (0.000, 0.800)"},
       true},
      {"an arrow 10 beyond its rim",
       {"off screen AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle(Map_Chasing_Chicks) > AGUI2MiniMap::Icon(Arrow_Red) \"\" (-4.8, 394.0)-(4.8, "
        "403.6) origin (0.0, 398.8) size 12.0 x 12.0 axes (0.000, -0.800) (0.800, 0.000) parent origin (82.0, 398.8) size 180.0 x 180.0 axes "
        "(0.800, 0.000) (0.000, 0.800)"},
       false},
      {"an arrow on the rim of a map past the edge",
       {"off screen AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle(Map_Chasing_Chicks) > AGUI2MiniMap::Icon(Arrow_Red) \"\" (-14.8, 394.0)-(-5.2, "
        "403.6) origin (-10.0, 398.8) size 12.0 x 12.0 axes (0.000, -0.800) (0.800, 0.000) parent origin (62.0, 398.8) size 180.0 x 180.0 axes "
        "(0.800, 0.000) (0.000, 0.800)"},
       false},
      {"an icon three times its share of the map",
       {"off screen AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle(Map_Chasing_Chicks) > AGUI2MiniMap::Icon(Enemy) \"\" (-17.2, 386.8)-(26.0, "
        "430.0) origin (4.4, 408.4) size 54.0 x 54.0 axes (0.800, 0.000) (0.000, 0.800) parent origin (72.0, 398.8) size 180.0 x 180.0 axes "
        "(0.800, 0.000) (0.000, 0.800)"},
       false},
      // The veggie patch's sniper warning hangs from the top's middle and
      // springs open about its own.
      {"the warning springing open",
       {"off screen T2GUIElement > AGUI2ImagePopup > T2GUIRectangle(Raccoon_Warning) \"\" (307.1, -3.3)-(332.9, 22.5) origin (320.0, 9.6) size "
        "48.0 x 48.0 axes (0.538, 0.000) (0.000, 0.538) parent origin (320.0, 9.6) size 48.0 x 48.0 axes (0.400, 0.000) (0.000, 0.400)"},
       true},
      {"the warning 20 higher",
       {"off screen T2GUIElement > AGUI2ImagePopup > T2GUIRectangle(Raccoon_Warning) \"\" (307.1, -23.3)-(332.9, 2.5) origin (320.0, -10.4) "
        "size 48.0 x 48.0 axes (0.538, 0.000) (0.000, 0.538) parent origin (320.0, -10.4) size 48.0 x 48.0 axes (0.400, 0.000) (0.000, 0.400)"},
       false},
      // A carried thief's icon pulses up to 1.5 times its size.
      {"an icon pulsing at 1.4 times its map's drawing",
       {"off screen AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle(Map_Chasing_Chicks) > AGUI2MiniMap::Icon(Enemy) \"\" (-5.7, 398.3)-(14.5, "
        "418.5) origin (4.4, 408.4) size 18.0 x 18.0 axes (1.120, 0.000) (0.000, 1.120) parent origin (72.0, 398.8) size 180.0 x 180.0 axes "
        "(0.800, 0.000) (0.000, 0.800)"},
       true},
      {"an icon drawn twice as large as its map",
       {"off screen AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle(Map_Chasing_Chicks) > AGUI2MiniMap::Icon(Enemy) \"\" (-10.0, 394.0)-(18.8, "
        "422.8) origin (4.4, 408.4) size 18.0 x 18.0 axes (1.600, 0.000) (0.000, 1.600) parent origin (72.0, 398.8) size 180.0 x 180.0 axes "
        "(0.800, 0.000) (0.000, 0.800)"},
       false},
      {"an icon of no known map",
       {"off screen AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle(Map_Chasing_Chicks) > AGUI2MiniMap::Icon(Arrow_Red) \"\" (-4.8, 394.0)-(4.8, "
        "403.6) origin (0.0, 398.8) size 12.0 x 12.0 axes (0.000, -0.800) (0.800, 0.000)"},
       false},
      // The statues' keys: the first of the top row entered (36 square)
      // reaches 2 above the input area at the top right.
      {"an entered key of the top row",
       {"off screen T2GUIElement > T2GUIElement > T2GUIRectangle(3_Key) \"\" (497.6, -1.6)-(526.4, 27.2) origin (512.0, 12.8) size 36.0 x 36.0 "
        "axes (0.800, 0.000) (0.000, 0.800) parent origin (486.4, 38.4) size 384.0 x 96.0 axes (0.800, 0.000) (0.000, 0.800)"},
       true},
      {"the key 10 higher",
       {"off screen T2GUIElement > T2GUIElement > T2GUIRectangle(3_Key) \"\" (497.6, -11.6)-(526.4, 17.2) origin (512.0, 2.8) size 36.0 x 36.0 "
        "axes (0.800, 0.000) (0.000, 0.800) parent origin (486.4, 38.4) size 384.0 x 96.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      {"the key twice its size",
       {"off screen T2GUIElement > T2GUIElement > T2GUIRectangle(3_Key) \"\" (492.8, -6.4)-(531.2, 32.0) origin (512.0, 12.8) size 48.0 x 48.0 "
        "axes (0.800, 0.000) (0.000, 0.800) parent origin (486.4, 38.4) size 384.0 x 96.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      {"the key drawn three times as wide",
       {"off screen T2GUIElement > T2GUIElement > T2GUIRectangle(3_Key) \"\" (468.8, -1.6)-(555.2, 27.2) origin (512.0, 12.8) size 36.0 x 36.0 "
        "axes (2.400, 0.000) (0.000, 0.800) parent origin (486.4, 38.4) size 384.0 x 96.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      {"the keys' area raised past the top",
       {"off screen T2GUIElement > T2GUIElement > T2GUIRectangle(3_Key) \"\" (497.6, -11.6)-(526.4, 17.2) origin (512.0, 2.8) size 36.0 x 36.0 "
        "axes (0.800, 0.000) (0.000, 0.800) parent origin (486.4, 28.4) size 384.0 x 96.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      // A clock's sector lies 1.7 times the clock about its middle.
      {"the clock's sector at the top",
       {"off screen AGUI2Timer > T2GUIElement > T2GUIRectangle(backing) > T2GUIPolygon \"\" (320.0, -12.0)-(353.0, 54.0) origin (320.0, 21.1) "
        "size 40.8 x 81.6 axes (0.800, 0.000) (0.000, 0.800)"},
       true},
      {"the clock's sector 20 higher",
       {"off screen AGUI2Timer > T2GUIElement > T2GUIRectangle(backing) > T2GUIPolygon \"\" (320.0, -32.0)-(353.0, 34.0) origin (320.0, 1.1) "
        "size 40.8 x 81.6 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      // The statues' input base slides out by its width and 16 more.
      {"the input base slid out",
       {"off screen T2GUIElement > T2GUIElement > T2GUIRectangle(Statue_Input_base) \"\" (652.8, 0.0)-(960.0, 76.8) origin (806.4, 38.4) size "
        "384.0 x 96.0 axes (0.800, 0.000) (0.000, 0.800)"},
       true},
      {"the input base slid 40 further",
       {"off screen T2GUIElement > T2GUIElement > T2GUIRectangle(Statue_Input_base) \"\" (692.8, 0.0)-(1000.0, 76.8) origin (846.4, 38.4) size "
        "384.0 x 96.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      {"the input base slid up",
       {"off screen T2GUIElement > T2GUIElement > T2GUIRectangle(Statue_Input_base) \"\" (332.8, -8.0)-(640.0, 68.8) origin (486.4, 30.4) size "
        "384.0 x 96.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      // Chicken launch's needle is drawn 300 up its axes from its box; its
      // caption hangs below the dial only while the dial rises.
      {"the needle at rest",
       {"off screen T2GUIRectangle(dial_backing) > ACFPBashHudElement::Needle(needle) \"\" (309.0, 620.6)-(331.0, 663.7) origin (320.0, 642.2) "
        "size 6.0 x 56.0 axes (0.736, -0.313) (0.313, 0.736)"},
       true},
      {"the needle 60 lower",
       {"off screen T2GUIRectangle(dial_backing) > ACFPBashHudElement::Needle(needle) \"\" (309.0, 680.6)-(331.0, 723.7) origin (320.0, 702.2) "
        "size 6.0 x 56.0 axes (0.736, -0.313) (0.313, 0.736)"},
       false},
      {"the caption under the rising dial",
       {"off screen T2GUIRectangle(dial_backing) \"\" (214.4, 444.0)-(425.6, 527.2) origin (320.0, 485.6) size 264.0 x 104.0 axes (0.800, 0.000) "
        "(0.000, 0.800)",
        "off screen T2GUIRectangle(dial_backing) > AGUI2TextBox \"Bash to throw!\" (252.8, 535.2)-(387.2, 552.0) origin (320.0, 543.6) size 168.0 "
        "x 21.0 axes (0.800, 0.000) (0.000, 0.800)"},
       true},
      {"the caption below a dial on the screen",
       {"off screen T2GUIRectangle(dial_backing) > AGUI2TextBox \"Bash to throw!\" (252.8, 535.2)-(387.2, 552.0) origin (320.0, 543.6) size 168.0 "
        "x 21.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      // Darts' score hangs 64 above the point a dart met, here the board's
      // top edge.
      {"the score of a dart at the board's top",
       {"off screen T2GUIElement > ADartFireHudElement::Canvas > T2GUIRectangle > AGUI2TextBox \"+0 \" (98.3, -1.6)-(159.5, 34.4) origin "
        "(128.9, 16.4) size 76.5 x 45.0 axes (0.800, 0.000) (0.000, 0.800)"},
       true},
      {"the score 60 higher",
       {"off screen T2GUIElement > ADartFireHudElement::Canvas > T2GUIRectangle > AGUI2TextBox \"+0 \" (98.3, -61.6)-(159.5, -25.6) origin "
        "(128.9, -43.6) size 76.5 x 45.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      {"the score past the left edge",
       {"off screen T2GUIElement > ADartFireHudElement::Canvas > T2GUIRectangle > AGUI2TextBox \"+0 \" (-8.3, 98.4)-(52.9, 134.4) origin "
        "(22.3, 116.4) size 76.5 x 45.0 axes (0.800, 0.000) (0.000, 0.800)"},
       false},
      // Golf's edge marker, turned towards a target above the screen, its
      // middle half its size below the top edge.
      {"the turned edge marker at the top",
       {"off screen T2GUIRectangle(Golf_Ring_Point) \"\" (348.2, -1.4)-(370.2, 20.6) origin (359.2, 9.6) size 24.0 x 24.0 axes (0.790, 0.129) "
        "(-0.129, 0.790)"},
       true},
      {"the edge marker past the top edge",
       {"off screen T2GUIRectangle(Golf_Ring_Point) \"\" (348.2, -11.4)-(370.2, 10.6) origin (359.2, -0.4) size 24.0 x 24.0 axes (0.790, "
        "0.129) (-0.129, 0.790)"},
       false},
      // A target arrow's piece points at its target's point, kept on the
      // screen: here a target at the top edge, the piece 20 above it (at
      // its rest).
      {"the target arrow of a target at the top",
       {"off screen T2GUIRectangle(Target_Arrow) \"\" (361.9, -23.5)-(378.8, -6.6) origin (370.4, -15.0) size 19.2 x 19.2 axes (0.796, -0.084) "
        "(0.084, 0.796)"},
       true},
      // One closing in on a target at the right edge, 64 out (the aimed
      // squirt shows it a tenth of the screen's width out).
      {"the target arrow closing in at the right",
       {"off screen T2GUIRectangle(Target_Arrow) \"\" (650.9, 138.8)-(680.3, 168.2) origin (665.6, 153.5) size 26.9 x 26.9 axes (0.693, "
        "0.400) (-0.400, 0.693)"},
       true},
      {"the target arrow pointing at no point on the screen",
       {"off screen T2GUIRectangle(Target_Arrow) \"\" (379.5, -99.2)-(396.4, -82.4) origin (388.0, -90.8) size 19.2 x 19.2 axes (0.084, "
        "0.796) (-0.796, 0.084)"},
       false},
      // A locked target's circle closing in on a target at the left edge
      // (shown a quarter of the screen's width out).
      {"the circle of a target coming in at the left",
       {"off screen T2GUIElement > T2GUIRectangle(Target_Circle) \"\" (-109.1, 258.5)-(-88.9, 278.7) origin (-99.0, 268.6) size 19.2 x 19.2 "
        "axes (-0.052, -0.999) (0.999, -0.052)"},
       true},
      {"the circle far past the right edge",
       {"off screen T2GUIElement > T2GUIRectangle(Target_Circle) \"\" (900.0, 236.2)-(920.2, 256.4) origin (910.1, 246.3) size 19.2 x 19.2 "
        "axes (0.052, 0.999) (-0.999, 0.052)"},
       false},
      // No rule places the menu's prompts past the bottom.
      {"a prompt past the bottom",
       {"off screen T2GUIRectangle(Wood_Thin) > AGUI2TextBox \"Esc  Back\" (434.1, 464.6)-(525.9, 482.6) origin (480.0, 473.6) size 114.8 x 22.5 "
        "axes (0.800, 0.000) (0.000, 0.800)"},
       false},
  };
  for (const Case& rCase : aCases)
  {
    const std::vector<std::string> aFailures = HudBoundsFailures(Look(rCase.aFound), 640, 480);
    EXPECT_EQ(aFailures.empty(), rCase.bPasses) << rCase.szWhat << (aFailures.empty() ? "" : ": " + aFailures[0]);
  }
}

// The chicken-launch dial reaches past the bottom edge only at the start of
// its rise: seen there at a look it was shown since the look before (at
// the place the rise's time takes it), or seen there at both in the same
// rise; resting there, it fails.
TEST(DemoHudBounds, TheDialIsBelowTheEdgeOnlyAtTheStartOfItsRise)
{
  // 47.2 below the 480 edge: 0.067 s into its rise.
  const std::string oDial =
      "off screen T2GUIRectangle(dial_backing) \"\" (214.4, 444.0)-(425.6, 527.2) origin (320.0, 485.6) size 264.0 x 104.0 axes (0.800, 0.000) "
      "(0.000, 0.800)";
  // 2 below: 0.14 s into its rise.
  const std::string oDialHigher =
      "off screen T2GUIRectangle(dial_backing) \"\" (214.4, 398.8)-(425.6, 482.0) origin (320.0, 440.4) size 264.0 x 104.0 axes (0.800, 0.000) "
      "(0.000, 0.800)";
  // 110 below, further than it is ever shown.
  const std::string oDialTooLow =
      "off screen T2GUIRectangle(dial_backing) \"\" (214.4, 506.8)-(425.6, 590.0) origin (320.0, 548.4) size 264.0 x 104.0 axes (0.800, 0.000) "
      "(0.000, 0.800)";
  const struct
  {
    const char* szWhat;
    std::vector<std::pair<std::string, std::vector<std::string>>> aLooks;
    bool bPasses;
  } aCases[] = {
      {"rising since the look before", {{"9.00", {}}, {"9.25", {oDial}}, {"9.50", {}}}, true},
      {"rising at the first look", {{"9.25", {oDial}}}, true},
      {"rising, seen at a mark in the same rise", {{"9.25", {oDial}}, {"9.3", {oDialHigher}}}, true},
      {"resting below the edge", {{"9.00", {}}, {"9.25", {oDial}}, {"9.50", {oDial}}}, false},
      {"lower than its hidden place", {{"9.25", {oDialTooLow}}}, false},
  };
  for (const auto& rCase : aCases)
  {
    const std::vector<std::string> aFailures = HudBoundsFailures(Looks(rCase.aLooks), 640, 480);
    EXPECT_EQ(aFailures.empty(), rCase.bPasses) << rCase.szWhat << (aFailures.empty() ? "" : ": " + aFailures[0]);
  }
}

// A piece of a target ring at 640 x 480: its middle, and the ring's turn
// (0 above the point); it points at the point.
std::string RingPiece(const char* a_szKind, float a_fX, float a_fY, float a_fTurn)
{
  const float fCos = 0.8f * std::cos(a_fTurn), fSin = 0.8f * std::sin(a_fTurn);
  const float fHalf = 0.5f * 19.2f * (std::fabs(fCos) + std::fabs(fSin));
  char szLine[512];
  std::snprintf(szLine, sizeof(szLine),
                "off screen %s \"\" (%.1f, %.1f)-(%.1f, %.1f) origin (%.1f, %.1f) size 19.2 x 19.2 axes (%.3f, %.3f) (%.3f, %.3f)", a_szKind,
                a_fX - fHalf, a_fY - fHalf, a_fX + fHalf, a_fY + fHalf, a_fX, a_fY, fCos, -fSin, fSin, fCos);
  return szLine;
}

// A target arrow's or a locked target's ring lies further out than its
// rest only while it closes in from where it was shown (a tenth, or a
// quarter, of the screen's width out), at least as fast as its slowest mode
// (30 a second, or 0.15 of the width): the looks in a row that see it out
// there must fit in one close-in, each at a spread the close-in still has.
TEST(DemoHudBounds, TargetRingsLieOutOfTheirRestOnlyWhileTheyCloseIn)
{
  const float kLeft = 1.5707964f;
  const char* const kArrow = "T2GUIRectangle(Target_Arrow)";
  const char* const kCircle = "T2GUIElement > T2GUIRectangle(Target_Circle)";
  // Pieces left of a point on the left edge, their spread in pixels (the
  // arrow shown 64 out, resting 24 out; the circle shown 160 out).
  const auto Arrow = [&](float a_fSpread) { return RingPiece(kArrow, -a_fSpread, 240.0f, kLeft); };
  const auto Circle = [&](float a_fSpread) { return RingPiece(kCircle, -a_fSpread, 240.0f, kLeft); };
  const struct
  {
    const char* szWhat;
    std::vector<std::pair<std::string, std::vector<std::string>>> aLooks;
    bool bPasses;
  } aCases[] = {
      {"an arrow at its rest, look after look", {{"9.00", {Arrow(24.0f)}}, {"9.25", {Arrow(24.0f)}}, {"9.50", {Arrow(20.0f)}}}, true},
      {"an arrow closing in at 24 a second", {{"9.00", {Arrow(60.0f)}}, {"9.25", {Arrow(54.0f)}}, {"9.50", {Arrow(48.0f)}}, {"9.75", {}}}, true},
      {"an arrow shown at each of two looks apart", {{"9.00", {Arrow(64.0f)}}, {"9.25", {}}, {"9.50", {Arrow(64.0f)}}}, true},
      {"an arrow resting where it is shown", {{"9.00", {Arrow(64.0f)}}, {"9.25", {Arrow(64.0f)}}}, false},
      {"an arrow out of its rest longer than its close-in",
       {{"9.00", {Arrow(40.0f)}},
        {"9.25", {Arrow(40.0f)}},
        {"9.50", {Arrow(40.0f)}},
        {"9.75", {Arrow(40.0f)}},
        {"10.00", {Arrow(40.0f)}},
        {"10.25", {Arrow(40.0f)}}},
       false},
      {"an arrow further out than it is shown", {{"9.00", {Arrow(80.0f)}}}, false},
      {"a circle just shown", {{"9.00", {}}, {"9.25", {Circle(160.0f)}}}, true},
      {"a circle closing in over two looks", {{"9.00", {Circle(150.0f)}}, {"9.25", {Circle(110.0f)}}}, true},
      {"a circle resting where it is shown", {{"9.00", {Circle(160.0f)}}, {"9.25", {Circle(160.0f)}}}, false},
  };
  for (const auto& rCase : aCases)
  {
    const std::vector<std::string> aFailures = HudBoundsFailures(Looks(rCase.aLooks), 640, 480);
    EXPECT_EQ(aFailures.empty(), rCase.bPasses) << rCase.szWhat << (aFailures.empty() ? "" : ": " + aFailures[0]);
  }
}

// A run without a look at a screen of the size fails; a look finding
// nothing passes.
TEST(DemoHudBounds, ARunMustLookAtTheScreenOfItsSize)
{
  EXPECT_TRUE(HudBoundsFailures(Look({}), 640, 480).empty());
  const std::vector<std::string> aFailures = HudBoundsFailures(Look({}), 800, 600);
  ASSERT_EQ(aFailures.size(), 1u);
  EXPECT_NE(aFailures[0].find("800 x 600"), std::string::npos);
}

// The elements of a look are read from its lines: the kind, the text with
// its escaped quotes, the numbers; a mark's look counts as well.
TEST(DemoHudBounds, ReadsTheLooksOfALog)
{
  const std::vector<HudBoundsCheck> aChecks = ReadHudBoundsChecks(
      {"[Info]: [devkeys] mark at 12.0: screen 800x600", "[Info]: [devkeys] mark at 12.0: text \"x\"",
       "[Info]: [devkeys] mark at 12.0: off screen A > B(Wood) \"say \\\"hi\\\"\" (-1.5, 2.0)-(3.0, 4.0) origin (0.5, 3.0) size 4.5 x 2.0 axes "
       "(1.000, 0.000) (0.000, 1.000)"});
  ASSERT_EQ(aChecks.size(), 1u);
  EXPECT_EQ(aChecks[0].oAt, "[devkeys] mark at 12.0");
  EXPECT_EQ(aChecks[0].iWidth, 800);
  ASSERT_EQ(aChecks[0].aElements.size(), 1u);
  const OffScreenElement& rElement = aChecks[0].aElements[0];
  EXPECT_EQ(rElement.oKind, "A > B(Wood)");
  EXPECT_EQ(rElement.oText, "say \\\"hi\\\"");
  EXPECT_FLOAT_EQ(rElement.fLeft, -1.5f);
  EXPECT_FLOAT_EQ(rElement.fWidth, 4.5f);
  EXPECT_FLOAT_EQ(rElement.afYAxis[1], 1.0f);
}

}  // namespace demorun_hudbounds_rules
