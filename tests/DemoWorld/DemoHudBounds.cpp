#include "DemoWorld/DemoHudBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace demorun {

namespace hudbounds_detail {

// Half a pixel as the game's own check, and the log's rounding.
constexpr float kSlack = 0.6f;
// No bound past that edge.
constexpr float kAny = 1e9f;

// The screen of a look; the GUI's units are drawn a scale of it (the GUI is
// 600 high).
struct Screen
{
  float fWidth, fHeight, fScale;
};

struct Box
{
  float fLeft, fTop, fRight, fBottom;
};

// How far past each edge the box reaches (0 inside).
struct Overrun
{
  float fLeft, fTop, fRight, fBottom;
};

Overrun OverrunOf(const Box& a_rBox, const Screen& a_rScreen)
{
  return {std::max(0.0f, -a_rBox.fLeft), std::max(0.0f, -a_rBox.fTop), std::max(0.0f, a_rBox.fRight - a_rScreen.fWidth),
          std::max(0.0f, a_rBox.fBottom - a_rScreen.fHeight)};
}

bool Within(const Overrun& a_rOverrun, float a_fLeft, float a_fTop, float a_fRight, float a_fBottom)
{
  return a_rOverrun.fLeft <= a_fLeft + kSlack && a_rOverrun.fTop <= a_fTop + kSlack && a_rOverrun.fRight <= a_fRight + kSlack &&
         a_rOverrun.fBottom <= a_fBottom + kSlack;
}

bool Inside(const Box& a_rBox, const Screen& a_rScreen)
{
  return Within(OverrunOf(a_rBox, a_rScreen), 0.0f, 0.0f, 0.0f, 0.0f);
}

Box BoxOf(const OffScreenElement& a_rElement)
{
  return {a_rElement.fLeft, a_rElement.fTop, a_rElement.fRight, a_rElement.fBottom};
}

float Length(const float* a_pfAxis)
{
  return std::hypot(a_pfAxis[0], a_pfAxis[1]);
}

float DrawnWidth(const OffScreenElement& a_rElement)
{
  return a_rElement.fWidth * Length(a_rElement.afXAxis);
}

float DrawnHeight(const OffScreenElement& a_rElement)
{
  return a_rElement.fHeight * Length(a_rElement.afYAxis);
}

// The box its own size would take about its origin, unturned.
Box UnturnedBox(const OffScreenElement& a_rElement)
{
  const float fHalfWidth = 0.5f * DrawnWidth(a_rElement), fHalfHeight = 0.5f * DrawnHeight(a_rElement);
  return {a_rElement.afOrigin[0] - fHalfWidth, a_rElement.afOrigin[1] - fHalfHeight, a_rElement.afOrigin[0] + fHalfWidth,
          a_rElement.afOrigin[1] + fHalfHeight};
}

bool IsTurned(const OffScreenElement& a_rElement)
{
  return std::fabs(a_rElement.afXAxis[1]) > 1e-3f || std::fabs(a_rElement.afYAxis[0]) > 1e-3f;
}

// Whether a part of the pattern names the part of the kind: '*' stands for
// any run of characters.
bool PartMatches(const char* a_szPattern, const char* a_szPart, const char* a_szPartEnd)
{
  if (*a_szPattern == '\0') return a_szPart == a_szPartEnd;
  if (*a_szPattern == '*')
  {
    for (const char* p = a_szPart; p <= a_szPartEnd; p++)
      if (PartMatches(a_szPattern + 1, p, a_szPartEnd)) return true;
    return false;
  }
  return a_szPart != a_szPartEnd && *a_szPattern == *a_szPart && PartMatches(a_szPattern + 1, a_szPart + 1, a_szPartEnd);
}

std::vector<std::string> SplitKind(const std::string& a_rKind)
{
  std::vector<std::string> aParts;
  size_t uiFrom = 0;
  for (size_t uiAt; (uiAt = a_rKind.find(" > ", uiFrom)) != std::string::npos; uiFrom = uiAt + 3) aParts.push_back(a_rKind.substr(uiFrom, uiAt - uiFrom));
  aParts.push_back(a_rKind.substr(uiFrom));
  return aParts;
}

// Whether the kind ends with the parts of the pattern ("A > B(*)").
bool KindEndsWith(const std::string& a_rKind, const char* a_szPattern)
{
  const std::vector<std::string> aKind = SplitKind(a_rKind), aPattern = SplitKind(a_szPattern);
  if (aPattern.size() > aKind.size()) return false;
  for (size_t i = 0; i < aPattern.size(); i++)
  {
    const std::string& rPart = aKind[aKind.size() - aPattern.size() + i];
    if (!PartMatches(aPattern[i].c_str(), rPart.c_str(), rPart.c_str() + rPart.size())) return false;
  }
  return true;
}

const OffScreenElement* FindInCheck(const HudBoundsCheck& a_rCheck, const char* a_szPattern)
{
  for (const OffScreenElement& rElement : a_rCheck.aElements)
    if (KindEndsWith(rElement.oKind, a_szPattern)) return &rElement;
  return nullptr;
}

// The rules that place an element past the screen, each with how far.

bool Anywhere(const OffScreenElement&, const HudBoundsCheck&, const Screen&)
{
  return true;
}

// A clock's sector: its vertices lie on a square the given times the
// clock's size about the clock's middle, its origin (the timer's 1.7, a
// portrait's 1.02); what it draws is the part of the clock's round face,
// which stays on the screen as the clock turns with its shake. The square's
// side is the longer side of the sector's own box.
bool SectorOfClock(const OffScreenElement& a_rElement, const Screen& a_rScreen, float a_fSquare)
{
  const float fRadius = 0.5f * std::max(DrawnWidth(a_rElement), DrawnHeight(a_rElement)) / a_fSquare;
  const float fX = a_rElement.afOrigin[0], fY = a_rElement.afOrigin[1];
  return Inside({fX - fRadius, fY - fRadius, fX + fRadius, fY + fRadius}, a_rScreen);
}

bool ClockSector(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  return SectorOfClock(a_rElement, a_rScreen, 1.7f);
}

bool PortraitSector(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  return SectorOfClock(a_rElement, a_rScreen, 1.02f);
}

// A clock's backing turned by its shake: its corners swing out, its own box
// stays.
bool ShakenBacking(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  return IsTurned(a_rElement) && Inside(UnturnedBox(a_rElement), a_rScreen);
}

// A round map's window turned with the camera or the heading: its mask
// shows its disc only, which stays on the screen.
bool MapDisc(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  const float fRadius = 0.5f * std::min(DrawnWidth(a_rElement), DrawnHeight(a_rElement));
  const float fX = a_rElement.afOrigin[0], fY = a_rElement.afOrigin[1];
  return Inside({fX - fRadius, fY - fRadius, fX + fRadius, fY + fRadius}, a_rScreen);
}

// A map icon pinned to the rim hangs over it: its middle stays on the rim.
bool RimIcon(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  const float fX = a_rElement.afOrigin[0], fY = a_rElement.afOrigin[1];
  return Inside({fX, fY, fX, fY}, a_rScreen);
}

// The chicken-launch dial springs up from 1.25 times its height below the
// bottom edge, carrying its parts: it reaches past that edge only while it
// rises, its needle no further than it, its caption (hung 10 below it) by
// at most that and its own height further.
bool RisingDial(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  return Within(OverrunOf(BoxOf(a_rElement), a_rScreen), 0.0f, 0.0f, 0.0f, 1.25f * DrawnHeight(a_rElement));
}

float DialBelowTheScreen(const HudBoundsCheck& a_rCheck, const Screen& a_rScreen)
{
  const OffScreenElement* pDial = FindInCheck(a_rCheck, "T2GUIRectangle(dial_backing)");
  return pDial ? OverrunOf(BoxOf(*pDial), a_rScreen).fBottom : 0.0f;
}

bool DialCaption(const OffScreenElement& a_rElement, const HudBoundsCheck& a_rCheck, const Screen& a_rScreen)
{
  const float fBelow = DialBelowTheScreen(a_rCheck, a_rScreen) + 10.0f * a_rScreen.fScale + DrawnHeight(a_rElement);
  return Within(OverrunOf(BoxOf(a_rElement), a_rScreen), 0.0f, 0.0f, 0.0f, fBelow);
}

// The needle is drawn through its pivot: half its width across and 300 up
// its own axes from where its box lies.
bool DialNeedle(const OffScreenElement& a_rElement, const HudBoundsCheck& a_rCheck, const Screen& a_rScreen)
{
  const float* pfX = a_rElement.afXAxis;
  const float* pfY = a_rElement.afYAxis;
  const float fX = a_rElement.afOrigin[0] + pfX[0] * 0.5f * a_rElement.fWidth - pfY[0] * 300.0f;
  const float fY = a_rElement.afOrigin[1] + pfX[1] * 0.5f * a_rElement.fWidth - pfY[1] * 300.0f;
  const float fHalfX = 0.5f * (std::fabs(pfX[0]) * a_rElement.fWidth + std::fabs(pfY[0]) * a_rElement.fHeight);
  const float fHalfY = 0.5f * (std::fabs(pfX[1]) * a_rElement.fWidth + std::fabs(pfY[1]) * a_rElement.fHeight);
  return Within(OverrunOf({fX - fHalfX, fY - fHalfY, fX + fHalfX, fY + fHalfY}, a_rScreen), 0.0f, 0.0f, 0.0f, DialBelowTheScreen(a_rCheck, a_rScreen));
}

// A raised milk bottle: the bar is as high as a bottle and its offset, the
// bottles a twentieth of their height up or down, so a raised one reaches
// half that above a bar against the top edge.
bool RaisedBottle(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  return Within(OverrunOf(BoxOf(a_rElement), a_rScreen), 0.0f, 0.025f * DrawnHeight(a_rElement), 0.0f, 0.0f);
}

// The statues' input base slides right, out of the screen, while a pose's
// name shows: at most its width and 16 more.
bool SlidInputBase(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  return Within(OverrunOf(BoxOf(a_rElement), a_rScreen), 0.0f, 0.0f, (a_rElement.fWidth + 16.0f) * Length(a_rElement.afXAxis), 0.0f);
}

// A pool panel's portrait is drawn 1.2 times the height of its panel,
// which hangs from the top edge: the extra reaches above it. Any other
// part of the panel stays on the screen.
bool PoolPortrait(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  const float fAbove = 0.5f * (DrawnHeight(a_rElement) - a_rElement.fHeight * a_rScreen.fScale);
  return Within(OverrunOf(BoxOf(a_rElement), a_rScreen), 0.0f, std::max(0.0f, fAbove), 0.0f, 0.0f);
}

// The score card's branding iron waits left of the screen, flies in to
// brand the grade and back out.
bool BrandingIron(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  return Within(OverrunOf(BoxOf(a_rElement), a_rScreen), kAny, 0.0f, 0.0f, 0.0f);
}

// Darts' score hangs from the top of its box, 128 high about the point where
// the dart met the board: for a dart at the board's top edge it reaches
// above the screen by at most the box's upper half, nothing past the other
// edges.
bool DartScore(const OffScreenElement& a_rElement, const HudBoundsCheck&, const Screen& a_rScreen)
{
  return Within(OverrunOf(BoxOf(a_rElement), a_rScreen), 0.0f, 64.0f * a_rScreen.fScale, 0.0f, 0.0f);
}

struct Allowance
{
  // The end of the kinds it is for.
  const char* szKind;
  bool (*fnAllows)(const OffScreenElement& a_rElement, const HudBoundsCheck& a_rCheck, const Screen& a_rScreen);
};

const Allowance kAllowances[] = {
    {"T2GUIRectangle(backing) > T2GUIPolygon", ClockSector},
    {"T2GUIElement > T2GUIRectangle(backing)", ShakenBacking},
    {"T2GUIRectangle(stopwatch) > T2GUIRectangle(*) > T2GUIPolygon", PortraitSector},
    {"AGUI2MiniMap > T2GUIRectangle > T2GUIRectangle(*)", MapDisc},
    {"AGUI2MiniMap::Icon(*)", RimIcon},
    {"ASimMiniMap::Window", MapDisc},
    {"ASimMiniMap::Window > T2GUIRectangle(*)", MapDisc},
    {"T2GUIRectangle(dial_backing)", RisingDial},
    {"T2GUIRectangle(dial_backing) > AGUI2TextBox", DialCaption},
    {"T2GUIRectangle(dial_backing) > ACFPBashHudElement::Needle(needle)", DialNeedle},
    {"AGUI2MilkAmmoBar > T2GUIRectangle(*)", RaisedBottle},
    {"T2GUIRectangle(Statue_Input_base)", SlidInputBase},
    {"APastRelPoolHud::TeamHud > T2GUIRectangle(*)", PoolPortrait},
    {"AGUI2TextBox > T2GUIRectangle(Brand_Iron)", BrandingIron},
    {"ADartFireHudElement::Canvas > T2GUIRectangle > AGUI2TextBox", DartScore},
    // A player's label over his unit, wherever his unit projects.
    {"AMiniGamePlayerFloat", Anywhere},
    {"AMiniGamePlayerFloat > AGUI2TextBox", Anywhere},
};

bool IsAllowed(const OffScreenElement& a_rElement, const HudBoundsCheck& a_rCheck, const Screen& a_rScreen)
{
  for (const Allowance& rAllowance : kAllowances)
    if (KindEndsWith(a_rElement.oKind, rAllowance.szKind)) return rAllowance.fnAllows(a_rElement, a_rCheck, a_rScreen);
  return false;
}

// The look a line belongs to ("[devkeys] mark at 9.0"), and the rest.
bool SplitAt(const std::string& a_rLine, std::string& a_rAt, const char*& a_rszRest)
{
  size_t uiAt = a_rLine.find("[devhudbounds] check at ");
  if (uiAt == std::string::npos) uiAt = a_rLine.find("[devkeys] mark at ");
  if (uiAt == std::string::npos) return false;
  const size_t uiColon = a_rLine.find(": ", uiAt);
  if (uiColon == std::string::npos) return false;
  a_rAt = a_rLine.substr(uiAt, uiColon - uiAt);
  a_rszRest = a_rLine.c_str() + uiColon + 2;
  return true;
}

bool ReadElement(const std::string& a_rLine, const char* a_szRest, OffScreenElement& a_rElement)
{
  // The kind, then the text in quotes (which may hold escaped quotes), then
  // the numbers.
  const char* szText = strstr(a_szRest, " \"");
  const char* szNumbers = strrchr(a_szRest, '"');
  if (!szText || !szNumbers || szNumbers <= szText + 1) return false;
  a_rElement.oKind.assign(a_szRest, szText);
  a_rElement.oText.assign(szText + 2, szNumbers);
  a_rElement.oLine = a_rLine;
  return sscanf(szNumbers + 1, " (%f, %f)-(%f, %f) origin (%f, %f) size %f x %f axes (%f, %f) (%f, %f)", &a_rElement.fLeft, &a_rElement.fTop,
                &a_rElement.fRight, &a_rElement.fBottom, &a_rElement.afOrigin[0], &a_rElement.afOrigin[1], &a_rElement.fWidth,
                &a_rElement.fHeight, &a_rElement.afXAxis[0], &a_rElement.afXAxis[1], &a_rElement.afYAxis[0], &a_rElement.afYAxis[1]) == 12;
}

}  // namespace hudbounds_detail

using namespace hudbounds_detail;

std::vector<HudBoundsCheck> ReadHudBoundsChecks(const std::vector<std::string>& a_rLogLines)
{
  std::vector<HudBoundsCheck> aChecks;
  for (const std::string& rLine : a_rLogLines)
  {
    std::string oAt;
    const char* szRest = nullptr;
    if (!SplitAt(rLine, oAt, szRest)) continue;
    HudBoundsCheck oCheck;
    if (sscanf(szRest, "screen %dx%d", &oCheck.iWidth, &oCheck.iHeight) == 2)
    {
      oCheck.oAt = oAt;
      aChecks.push_back(oCheck);
      continue;
    }
    OffScreenElement oElement;
    if (strncmp(szRest, "off screen ", 11) == 0 && !aChecks.empty() && aChecks.back().oAt == oAt && ReadElement(rLine, szRest + 11, oElement))
      aChecks.back().aElements.push_back(oElement);
  }
  return aChecks;
}

std::vector<std::string> HudBoundsFailures(const std::vector<std::string>& a_rLogLines, int a_iWidth, int a_iHeight)
{
  // The first line of each element kind and text, with how many more.
  std::vector<std::string> aFailures;
  std::map<std::string, std::pair<size_t, int>> oSeen;
  int iLooks = 0;
  for (const HudBoundsCheck& rCheck : ReadHudBoundsChecks(a_rLogLines))
  {
    if (rCheck.iWidth != a_iWidth || rCheck.iHeight != a_iHeight) continue;
    iLooks++;
    const Screen oScreen = {float(rCheck.iWidth), float(rCheck.iHeight), float(rCheck.iHeight) / 600.0f};
    for (const OffScreenElement& rElement : rCheck.aElements)
    {
      if (IsAllowed(rElement, rCheck, oScreen)) continue;
      auto [it, bNew] = oSeen.try_emplace(rElement.oKind + " \"" + rElement.oText + "\"", aFailures.size(), 0);
      if (bNew)
        aFailures.push_back(rElement.oLine);
      else
        it->second.second++;
    }
  }
  for (const auto& [rKind, rSeen] : oSeen)
    if (rSeen.second > 0) aFailures[rSeen.first] += " (and " + std::to_string(rSeen.second) + " more looks)";
  if (iLooks == 0) aFailures.push_back("no look at the HUD on a screen of " + std::to_string(a_iWidth) + " x " + std::to_string(a_iHeight));
  return aFailures;
}

}  // namespace demorun
