// The HUD bounds checks of a run with "-devhudbounds": at each mark and
// every quarter second of the key clock the game logs the screen's size and
// every shown GUI element that reaches past it. Each such element must be
// one whose rule places it so, and reach no further than that rule takes
// it (a turned map window by its disc, a clock's sector by the face it
// draws, a sliding panel by its slide, a target ring out of its rest only
// as long as its close-in lasts).
#pragma once

#include <string>
#include <vector>

#include "DemoWorld/DemoRunSupport.h"

namespace demorun {

// One "off screen" line: the element's kind (its classes from below the
// root, a rectangle's with its picture: "A > B(Score_Wood)"), its text, its
// box in pixels, its origin, its own size and its axes on the screen, and
// its parent's origin, size and axes (a line may leave them out).
struct OffScreenElement
{
  std::string oKind, oText;
  float fLeft = 0.0f, fTop = 0.0f, fRight = 0.0f, fBottom = 0.0f;
  float afOrigin[2] = {0.0f, 0.0f};
  float fWidth = 0.0f, fHeight = 0.0f;
  float afXAxis[2] = {1.0f, 0.0f}, afYAxis[2] = {0.0f, 1.0f};
  bool bParent = false;
  float afParentOrigin[2] = {0.0f, 0.0f};
  float fParentWidth = 0.0f, fParentHeight = 0.0f;
  float afParentXAxis[2] = {1.0f, 0.0f}, afParentYAxis[2] = {0.0f, 1.0f};
  std::string oLine;
};

// One look at the screen: when ("[devkeys] mark at 12.0", "[devhudbounds]
// check at 12.25"), its size and what it found past it.
struct HudBoundsCheck
{
  std::string oAt;
  int iWidth = 0, iHeight = 0;
  std::vector<OffScreenElement> aElements;
};

std::vector<HudBoundsCheck> ReadHudBoundsChecks(const std::vector<std::string>& a_rLogLines);

// The lines of the elements no rule lets that far past the screen (the
// first of each kind and text, with how many looks more found it); one
// more when the log holds no look at a screen of that size.
std::vector<std::string> HudBoundsFailures(const std::vector<std::string>& a_rLogLines, int a_iWidth, int a_iHeight);

}  // namespace demorun
