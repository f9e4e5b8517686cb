#include "DemoWorld/DemoHudBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// A look, the looks before it at a screen of the same size (oldest first),
// and the screen.
struct Look
{
  const HudBoundsCheck& rCheck;
  const std::vector<const HudBoundsCheck*>& rEarlier;
  Screen oScreen;
};

const HudBoundsCheck* Previous(const Look& a_rLook)
{
  return a_rLook.rEarlier.empty() ? nullptr : a_rLook.rEarlier.back();
}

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

bool Anywhere(const OffScreenElement&, const Look&)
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

bool ClockSector(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return SectorOfClock(a_rElement, a_rLook.oScreen, 1.7f);
}

bool PortraitSector(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return SectorOfClock(a_rElement, a_rLook.oScreen, 1.02f);
}

// A clock's backing turned by its shake: its corners swing out, its own box
// stays.
bool ShakenBacking(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return IsTurned(a_rElement) && Inside(UnturnedBox(a_rElement), a_rLook.oScreen);
}

// A round map's window turned with the camera or the heading: its mask
// shows its disc only, which stays on the screen.
bool MapDisc(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  const float fRadius = 0.5f * std::min(DrawnWidth(a_rElement), DrawnHeight(a_rElement));
  const float fX = a_rElement.afOrigin[0], fY = a_rElement.afOrigin[1];
  return Inside({fX - fRadius, fY - fRadius, fX + fRadius, fY + fRadius}, a_rLook.oScreen);
}

// A round map's icon is shown while its middle lies in the map's window
// (the circle of the map's half width about the map's middle, its
// parent's: the map's picture or frame); outside it an icon is hidden or
// pinned to the rim. So an icon hangs over the rim by its own size at most,
// its middle on the rim or inside it, and the map's disc on the screen.
// Its size is the map's: its longer side at most 0.15 of the map's shorter
// one (the largest share a game gives an icon; a pinned arrow is smaller),
// drawn as the map is, up to 1.5 times that while it pulses.
constexpr float kIconShare = 0.15f, kIconPulse = 1.5f;

bool IconOfItsMap(const OffScreenElement& a_rElement)
{
  const float fMapScale = Length(a_rElement.afParentXAxis);
  const float fLonger = std::max(a_rElement.fWidth, a_rElement.fHeight);
  return fLonger <= kIconShare * std::min(a_rElement.fParentWidth, a_rElement.fParentHeight) + 0.1f &&
         Length(a_rElement.afXAxis) <= kIconPulse * fMapScale + 0.01f && Length(a_rElement.afYAxis) <= kIconPulse * fMapScale + 0.01f;
}

bool RimIcon(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  if (!a_rElement.bParent || a_rElement.fParentWidth <= 0.0f || !IconOfItsMap(a_rElement)) return false;
  const float fRadius = 0.5f * a_rElement.fParentWidth * Length(a_rElement.afParentXAxis);
  const float fX = a_rElement.afParentOrigin[0], fY = a_rElement.afParentOrigin[1];
  const float fFromMiddle = std::hypot(a_rElement.afOrigin[0] - fX, a_rElement.afOrigin[1] - fY);
  return fFromMiddle <= fRadius + kSlack && Inside({fX - fRadius, fY - fRadius, fX + fRadius, fY + fRadius}, a_rLook.oScreen);
}

// The chicken-launch dial, shown, waits 1.25 times its height below the
// bottom edge (its foot there) and springs up: each frame its slide angle
// grows by 5 a second and its foot stands 1.25 h - 20 - 1.5 h sin(angle)
// below the edge, until the angle passes 105 degrees, where it rests
// (above the edge). So it reaches past the edge only in the first fifth of
// a second of its rise, and how far tells how long ago it was shown.
constexpr float kDialHidden = 1.25f, kDialRise = 1.5f, kDialRest = 20.0f, kDialSpeed = 5.0f;
// The looks' clocks: a mark's is rounded to a tenth, and the dial moves a
// frame after the key clock.
constexpr float kLookTimeSlack = 0.1f;

float LookTime(const HudBoundsCheck& a_rCheck)
{
  const size_t uiAt = a_rCheck.oAt.rfind(" at ");
  return uiAt == std::string::npos ? 0.0f : std::strtof(a_rCheck.oAt.c_str() + uiAt + 4, nullptr);
}

// Seconds since the dial was shown for its foot a_fBelow pixels below the
// edge; negative when its rise never takes it there.
float DialRiseTime(const OffScreenElement& a_rDial, float a_fBelow, const Screen& a_rScreen)
{
  const float fHeight = DrawnHeight(a_rDial), fRest = kDialRest * a_rScreen.fScale;
  if (a_fBelow > kDialHidden * fHeight + kSlack) return -1.0f;
  const float fSine = (kDialHidden * fHeight - fRest - a_fBelow) / (kDialRise * fHeight);
  return fSine <= 0.0f ? 0.0f : std::asin(std::min(fSine, 1.0f)) / kDialSpeed;
}

// When the dial seen below the edge in the look was shown; negative when it
// is not seen there, or is where no rise takes it.
float DialShownAt(const HudBoundsCheck& a_rCheck, const Screen& a_rScreen)
{
  const OffScreenElement* pDial = FindInCheck(a_rCheck, "T2GUIRectangle(dial_backing)");
  if (!pDial) return -1.0f;
  const Overrun oOverrun = OverrunOf(BoxOf(*pDial), a_rScreen);
  if (!Within(oOverrun, 0.0f, 0.0f, 0.0f, kAny)) return -1.0f;
  const float fRise = DialRiseTime(*pDial, oOverrun.fBottom, a_rScreen);
  return fRise < 0.0f ? -1.0f : LookTime(a_rCheck) - fRise;
}

// The dial below the edge: shown since the look before, which saw it
// above or not at all, or seen there in the same rise.
bool RisingDial(const OffScreenElement&, const Look& a_rLook)
{
  const float fShown = DialShownAt(a_rLook.rCheck, a_rLook.oScreen);
  if (fShown < 0.0f) return false;
  const HudBoundsCheck* pPrevious = Previous(a_rLook);
  if (!pPrevious) return true;
  const float fShownBefore = DialShownAt(*pPrevious, a_rLook.oScreen);
  if (fShownBefore >= 0.0f) return std::fabs(fShown - fShownBefore) <= kLookTimeSlack;
  return fShown >= LookTime(*pPrevious) - kLookTimeSlack;
}

float DialBelowTheScreen(const Look& a_rLook)
{
  const OffScreenElement* pDial = FindInCheck(a_rLook.rCheck, "T2GUIRectangle(dial_backing)");
  return pDial ? OverrunOf(BoxOf(*pDial), a_rLook.oScreen).fBottom : 0.0f;
}

// The caption hangs 10 below the dial: past the edge by at most that and
// its own height further.
bool DialCaption(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  const float fBelow = DialBelowTheScreen(a_rLook) + 10.0f * a_rLook.oScreen.fScale + DrawnHeight(a_rElement);
  return Within(OverrunOf(BoxOf(a_rElement), a_rLook.oScreen), 0.0f, 0.0f, 0.0f, fBelow);
}

// The needle is drawn through its pivot: half its width across and 300 up
// its own axes from where its box lies; it reaches no further past the
// edge than the dial.
bool DialNeedle(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  const float* pfX = a_rElement.afXAxis;
  const float* pfY = a_rElement.afYAxis;
  const float fX = a_rElement.afOrigin[0] + pfX[0] * 0.5f * a_rElement.fWidth - pfY[0] * 300.0f;
  const float fY = a_rElement.afOrigin[1] + pfX[1] * 0.5f * a_rElement.fWidth - pfY[1] * 300.0f;
  const float fHalfX = 0.5f * (std::fabs(pfX[0]) * a_rElement.fWidth + std::fabs(pfY[0]) * a_rElement.fHeight);
  const float fHalfY = 0.5f * (std::fabs(pfX[1]) * a_rElement.fWidth + std::fabs(pfY[1]) * a_rElement.fHeight);
  return Within(OverrunOf({fX - fHalfX, fY - fHalfY, fX + fHalfX, fY + fHalfY}, a_rLook.oScreen), 0.0f, 0.0f, 0.0f, DialBelowTheScreen(a_rLook));
}

// A raised milk bottle: the bar is as high as a bottle and its offset, the
// bottles a twentieth of their height up or down, so a raised one reaches
// half that above a bar against the top edge.
bool RaisedBottle(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return Within(OverrunOf(BoxOf(a_rElement), a_rLook.oScreen), 0.0f, 0.025f * DrawnHeight(a_rElement), 0.0f, 0.0f);
}

// A pop-up's picture springs open about its middle to at most 1/sin(3/4 pi)
// of its size (and pulses a tenth once open): one whose box rests against
// an edge reaches past it by up to (1 - sin(3/4 pi)) / 2 of the size drawn.
bool OpeningPopupPicture(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  const float fShare = 0.5f * (1.0f - std::sin(0.75f * 3.1415927f));
  return Within(OverrunOf(BoxOf(a_rElement), a_rLook.oScreen), fShare * DrawnWidth(a_rElement), fShare * DrawnHeight(a_rElement),
                fShare * DrawnWidth(a_rElement), fShare * DrawnHeight(a_rElement));
}

// The statues' input base slides right, out of the screen, while a pose's
// name shows: at most its width and 16 more.
bool SlidInputBase(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return Within(OverrunOf(BoxOf(a_rElement), a_rLook.oScreen), 0.0f, 0.0f, (a_rElement.fWidth + 16.0f) * Length(a_rElement.afXAxis), 0.0f);
}

// The statues' pose keys, in an input area of 384 x 96 at the top right
// of the screen: 24 square, half again once entered, their middles
// (position - 2) x 32 + 96 across and (row - 1) x 32 down from the area's
// middle. An entered key of the top row reaches 2 above the area.
constexpr float kInputWidth = 384.0f, kInputHeight = 96.0f, kKeySize = 24.0f, kKeyEntered = 1.5f, kKeyStep = 32.0f, kMiddleKeyX = 96.0f;

bool PoseKey(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  if (!a_rElement.bParent || std::fabs(a_rElement.fParentWidth - kInputWidth) > 0.1f || std::fabs(a_rElement.fParentHeight - kInputHeight) > 0.1f)
    return false;
  const float fScale = Length(a_rElement.afParentYAxis), fSize = kKeyEntered * kKeySize;
  if (fScale <= 0.0f || a_rElement.fWidth > fSize + 0.1f || a_rElement.fHeight > fSize + 0.1f || Length(a_rElement.afXAxis) > fScale + 0.01f ||
      Length(a_rElement.afYAxis) > fScale + 0.01f)
    return false;
  const float fX = a_rElement.afParentOrigin[0], fY = a_rElement.afParentOrigin[1];
  const float fHalfWidth = 0.5f * kInputWidth * fScale, fHalfHeight = 0.5f * kInputHeight * fScale;
  if (!Inside({fX - fHalfWidth, fY - fHalfHeight, fX + fHalfWidth, fY + fHalfHeight}, a_rLook.oScreen)) return false;
  // Its middle on a key's place, in the area's units.
  const float fColumn = ((a_rElement.afOrigin[0] - fX) / fScale - kMiddleKeyX) / kKeyStep + 2.0f, fRow = (a_rElement.afOrigin[1] - fY) / fScale / kKeyStep + 1.0f;
  const float fPlaceSlack = kSlack / fScale / kKeyStep;
  return fColumn > -fPlaceSlack && fColumn < 4.0f + fPlaceSlack && std::fabs(fColumn - std::round(fColumn)) <= fPlaceSlack && fRow > -fPlaceSlack &&
         fRow < 2.0f + fPlaceSlack && std::fabs(fRow - std::round(fRow)) <= fPlaceSlack;
}

// A pool panel's portrait is drawn 1.2 times its size about its middle, its
// panel hanging from the top edge: the extra reaches above the edge, where
// the portrait at its own size would not. Any other part of the panel
// stays on the screen.
constexpr float kPoolPortraitScale = 1.2f;

bool PoolPortrait(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  const float fScale = a_rLook.oScreen.fScale;
  if (Length(a_rElement.afXAxis) > kPoolPortraitScale * fScale + 0.01f || Length(a_rElement.afYAxis) > kPoolPortraitScale * fScale + 0.01f)
    return false;
  const float fHalfWidth = 0.5f * a_rElement.fWidth * fScale, fHalfHeight = 0.5f * a_rElement.fHeight * fScale;
  const float fX = a_rElement.afOrigin[0], fY = a_rElement.afOrigin[1];
  return Inside({fX - fHalfWidth, fY - fHalfHeight, fX + fHalfWidth, fY + fHalfHeight}, a_rLook.oScreen) &&
         Within(OverrunOf(BoxOf(a_rElement), a_rLook.oScreen), 0.0f, kAny, 0.0f, 0.0f);
}

// The score card's branding iron waits left of the screen, flies in to
// brand the grade and back out.
bool BrandingIron(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return Within(OverrunOf(BoxOf(a_rElement), a_rLook.oScreen), kAny, 0.0f, 0.0f, 0.0f);
}

// Darts' score hangs from the top of its box, 128 high about the point where
// the dart met the board: for a dart at the board's top edge it reaches
// above the screen by at most the box's upper half, nothing past the other
// edges.
bool DartScore(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return Within(OverrunOf(BoxOf(a_rElement), a_rLook.oScreen), 0.0f, 64.0f * a_rLook.oScreen.fScale, 0.0f, 0.0f);
}

// Golf's edge marker points at a target off the screen: its middle is
// kept half its size in from the edges, and it is turned towards the
// target, so its corners swing out while its own box stays.
bool TurnedEdgeMarker(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return ShakenBacking(a_rElement, a_rLook);
}

// The rings of target arrows: each piece stands the ring's spread from the
// marked point, which is kept on the screen, along its own up axis (it
// points at the point). At rest the spread is its mode's: at most 30 for
// the arrows, 34 for the circles. Shown by the aimed squirt (arrows, a tenth
// of the screen's width out) or taking the lead in a target group
// (circles, a quarter of it), a ring closes in from there, no slower than
// the slowest of its modes (the arrows 30 a second; a circle going out
// 0.15 of the width a second). A piece further out than its rest is in a
// close-in, shown no longer ago than its spread allows.
struct RingRule
{
  const char* szKind;
  // Its largest rest spread (GUI units) and the share of the screen's width
  // it is shown at.
  float fRest, fShownShare;
  // Its slowest close-in: GUI units a second and shares of the width a second.
  float fSlowest, fSlowestShare;
};

constexpr RingRule kArrowRing = {"T2GUIRectangle(Target_Arrow)", 30.0f, 0.1f, 30.0f, 0.0f};
constexpr RingRule kCircleRing = {"T2GUIRectangle(Target_Circle)", 34.0f, 0.25f, 0.0f, 0.15f};

// The spreads (pixels) that put a piece's point on the screen; false when
// none does.
bool RingSpreads(const OffScreenElement& a_rPiece, const Screen& a_rScreen, float& a_rfMin, float& a_rfMax)
{
  const float fLength = Length(a_rPiece.afYAxis);
  if (fLength <= 0.0f) return false;
  const float afSize[2] = {a_rScreen.fWidth, a_rScreen.fHeight};
  a_rfMin = 0.0f;
  a_rfMax = kAny;
  for (int i = 0; i < 2; i++)
  {
    const float fUp = a_rPiece.afYAxis[i] / fLength, fFrom = a_rPiece.afOrigin[i];
    if (std::fabs(fUp) < 1e-4f)
    {
      if (fFrom < -kSlack || fFrom > afSize[i] + kSlack) return false;
      continue;
    }
    const float fToLow = (-kSlack - fFrom) / fUp, fToHigh = (afSize[i] + kSlack - fFrom) / fUp;
    a_rfMin = std::max(a_rfMin, std::min(fToLow, fToHigh));
    a_rfMax = std::min(a_rfMax, std::max(fToLow, fToHigh));
  }
  return a_rfMin <= a_rfMax;
}

// How long ago at most the ring of a piece was shown: kAny at its rest,
// negative where no ring of the rule puts it.
float RingCloseIn(const OffScreenElement& a_rPiece, const Screen& a_rScreen, const RingRule& a_rRule)
{
  float fMin, fMax;
  if (!RingSpreads(a_rPiece, a_rScreen, fMin, fMax)) return -1.0f;
  if (fMin <= a_rRule.fRest * a_rScreen.fScale + kSlack) return kAny;
  const float fShown = a_rRule.fShownShare * a_rScreen.fWidth;
  if (fMin > fShown + kSlack) return -1.0f;
  return std::max(0.0f, fShown - fMin) / (a_rRule.fSlowest * a_rScreen.fScale + a_rRule.fSlowestShare * a_rScreen.fWidth);
}

bool SeesRingOutOfRest(const HudBoundsCheck& a_rCheck, const Screen& a_rScreen, const RingRule& a_rRule)
{
  for (const OffScreenElement& rElement : a_rCheck.aElements)
    if (KindEndsWith(rElement.oKind, a_rRule.szKind) && RingCloseIn(rElement, a_rScreen, a_rRule) != kAny) return true;
  return false;
}

// A piece at its ring's rest, or in a close-in that has not lasted longer
// than its spread allows: the looks in a row up to this one that see a
// ring of the rule out of its rest count as one close-in.
bool ClosingRing(const OffScreenElement& a_rPiece, const Look& a_rLook, const RingRule& a_rRule)
{
  const float fCloseIn = RingCloseIn(a_rPiece, a_rLook.oScreen, a_rRule);
  if (fCloseIn < 0.0f) return false;
  if (fCloseIn == kAny) return true;
  float fSince = LookTime(a_rLook.rCheck);
  for (auto it = a_rLook.rEarlier.rbegin(); it != a_rLook.rEarlier.rend() && SeesRingOutOfRest(**it, a_rLook.oScreen, a_rRule); ++it)
    fSince = LookTime(**it);
  return LookTime(a_rLook.rCheck) - fSince <= fCloseIn + kLookTimeSlack;
}

bool TargetArrow(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return ClosingRing(a_rElement, a_rLook, kArrowRing);
}

bool TargetCircle(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  return ClosingRing(a_rElement, a_rLook, kCircleRing);
}

struct Allowance
{
  // The end of the kinds it is for.
  const char* szKind;
  bool (*fnAllows)(const OffScreenElement& a_rElement, const Look& a_rLook);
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
    {"AGUI2ImagePopup > T2GUIRectangle(*)", OpeningPopupPicture},
    {"T2GUIRectangle(Statue_Input_base)", SlidInputBase},
    {"T2GUIElement > T2GUIRectangle(*_Key)", PoseKey},
    {"T2GUIElement > T2GUIRectangle(gc_*)", PoseKey},
    {"T2GUIElement > T2GUIRectangle(ps2_*)", PoseKey},
    {"APastRelPoolHud::TeamHud > T2GUIRectangle(*)", PoolPortrait},
    {"AGUI2TextBox > T2GUIRectangle(Brand_Iron)", BrandingIron},
    {"ADartFireHudElement::Canvas > T2GUIRectangle > AGUI2TextBox", DartScore},
    {"T2GUIRectangle(Golf_Ring_Point)", TurnedEdgeMarker},
    {"T2GUIRectangle(Target_Arrow)", TargetArrow},
    {"T2GUIRectangle(Target_Circle)", TargetCircle},
    // A player's label over his unit, wherever his unit projects.
    {"AMiniGamePlayerFloat", Anywhere},
    {"AMiniGamePlayerFloat > AGUI2TextBox", Anywhere},
};

bool IsAllowed(const OffScreenElement& a_rElement, const Look& a_rLook)
{
  for (const Allowance& rAllowance : kAllowances)
    if (KindEndsWith(a_rElement.oKind, rAllowance.szKind)) return rAllowance.fnAllows(a_rElement, a_rLook);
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
  int iEnd = 0;
  if (sscanf(szNumbers + 1, " (%f, %f)-(%f, %f) origin (%f, %f) size %f x %f axes (%f, %f) (%f, %f)%n", &a_rElement.fLeft, &a_rElement.fTop,
             &a_rElement.fRight, &a_rElement.fBottom, &a_rElement.afOrigin[0], &a_rElement.afOrigin[1], &a_rElement.fWidth, &a_rElement.fHeight,
             &a_rElement.afXAxis[0], &a_rElement.afXAxis[1], &a_rElement.afYAxis[0], &a_rElement.afYAxis[1], &iEnd) != 12)
    return false;
  a_rElement.bParent = sscanf(szNumbers + 1 + iEnd, " parent origin (%f, %f) size %f x %f axes (%f, %f) (%f, %f)", &a_rElement.afParentOrigin[0],
                              &a_rElement.afParentOrigin[1], &a_rElement.fParentWidth, &a_rElement.fParentHeight, &a_rElement.afParentXAxis[0],
                              &a_rElement.afParentXAxis[1], &a_rElement.afParentYAxis[0], &a_rElement.afParentYAxis[1]) == 8;
  return true;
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
  const std::vector<HudBoundsCheck> aChecks = ReadHudBoundsChecks(a_rLogLines);
  std::vector<const HudBoundsCheck*> aEarlier;
  for (const HudBoundsCheck& rCheck : aChecks)
  {
    if (rCheck.iWidth != a_iWidth || rCheck.iHeight != a_iHeight) continue;
    iLooks++;
    const Look oLook = {rCheck, aEarlier, {float(rCheck.iWidth), float(rCheck.iHeight), float(rCheck.iHeight) / 600.0f}};
    for (const OffScreenElement& rElement : rCheck.aElements)
    {
      if (IsAllowed(rElement, oLook)) continue;
      auto [it, bNew] = oSeen.try_emplace(rElement.oKind + " \"" + rElement.oText + "\"", aFailures.size(), 0);
      if (bNew)
        aFailures.push_back(rElement.oLine);
      else
        it->second.second++;
    }
    aEarlier.push_back(&rCheck);
  }
  for (const auto& [rKind, rSeen] : oSeen)
    if (rSeen.second > 0) aFailures[rSeen.first] += " (and " + std::to_string(rSeen.second) + " more looks)";
  if (iLooks == 0) aFailures.push_back("no look at the HUD on a screen of " + std::to_string(a_iWidth) + " x " + std::to_string(a_iHeight));
  return aFailures;
}

}  // namespace demorun
