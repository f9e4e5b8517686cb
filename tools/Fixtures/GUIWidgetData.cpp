#include "Fixtures/GUIDemoData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>


namespace fixtures {

const char* const kDemoWidgetTextures[4] = {"gui_widgets.tga", "gui_wheel_numbers.tga", "gui_clock.tga", "gui_wheel_window.tga"};
const char* const kDemoTimerTextures[2] = {"gui_timer_face.tga", "gui_stopwatch.tga"};
const char* const kDemoPhoneTexture = "gui_phone.tga";
const char* const kDemoPageTexture = "gui_page.tga";

namespace guiwidgets {

// The widgets' picture: 256 wide, twice as high for the menus' bar below
// the rest.
constexpr uint32_t kWidgetTextureWidth = 256, kWidgetTextureHeight = 512;

// A picture of w x h pixels, 0xAARRGGBB, for the widgets' textures.
struct WidgetImage
{
  uint32_t uiWidth, uiHeight;
  std::vector<uint32_t> oPixels;
  void Set(int x, int y, uint32_t c) { oPixels[size_t(y) * uiWidth + size_t(x)] = c; }
};

std::vector<uint8_t> WidgetDDS(const WidgetImage& a_rImage)
{
  std::vector<uint8_t> oFile = MakeDDS(a_rImage.uiWidth, a_rImage.uiHeight, DDSFormat::A8R8G8B8, 0);
  memcpy(oFile.data() + 128, a_rImage.oPixels.data(), a_rImage.oPixels.size() * 4);
  return oFile;
}

// One section of the widgets' picture: its place and its two colours (a rim
// of two pixels round a fill).
struct WidgetSection
{
  const char* szName;
  int iX, iY, iWidth, iHeight;
  uint32_t uiFill, uiRim;
  // Columns on the right left clear.
  int iClearRight = 0;
};

constexpr uint32_t kWood = 0xFF9C6A3C, kWoodRim = 0xFF5A3418, kDark = 0xFF202020;
constexpr int kThinWoodX = 128, kThinWoodWidth = 128, kThinWoodHeight = 48;

// A costume's portrait: head and shoulders before the costume's hide colour,
// one beside the other along the top of the picture. The first costume's,
// the player's own in every game, is as wide as the portraits' place holder.
// Its top rows are clear: pool's panels draw a portrait a tenth of its
// height above the top of the screen, so its frame starts below that.
struct HidePicture
{
  const char* szName;
  uint32_t uiHide;
  int iX, iWidth;
};

constexpr int kHideHeight = 32, kHideClearRows = 3;
const HidePicture kHidePictures[] = {{"American", 0xFFB07040, 0, 32},    {"Angus", 0xFF484040, 34, 18},    {"Beefmaster", 0xFFA04020, 53, 18},
                                     {"Spaniard", 0xFFC89050, 72, 18},   {"Longhorn", 0xFFE0B070, 91, 18}, {"Brahman", 0xFFB0B0B8, 110, 18},
                                     {"Holsien", 0xFFF0F0F0, 129, 18}};

// The bar's blender in three pictures of one size, laid over each other on
// the cooking board: its base, the glass jug that rocks while it blends and
// the lid put on for the blending; clear round them (a texel apart from
// their neighbours, which the filtering would bring in).
constexpr int kBlenderY = 188, kBlenderSize = 30;
const std::pair<const char*, int> kBlenderPictures[] = {{"Blender", 110}, {"Blender_Top", 144}, {"Bledner_Lid", 178}};

// The grades' badges: a rosette of the grade's colour on two ribbons, with
// a star or the grade's letter in its middle; below the menus' bar.
constexpr int kNumGrades = 6, kBadgeSize = 32, kBadgeY = 284;
struct GradeBadge
{
  const char* szName;
  char cMark;  // '*' a star
  uint32_t uiColour, uiRibbon;
};
const GradeBadge kGradeBadges[kNumGrades] = {{"Grade_Star", '*', 0xFFF0C020, 0xFFB08010}, {"Grade_A", 'A', 0xFF3070E0, 0xFF1840A0},
                                             {"Grade_B", 'B', 0xFFD83030, 0xFF901818}, {"Grade_C", 'C', 0xFF30A840, 0xFF186828},
                                             {"Grade_D", 'D', 0xFF9858C8, 0xFF603088}, {"Grade_F", 'F', 0xFF909090, 0xFF585858}};

// The trophy screen's loser: a black-and-white cow seen from the side,
// hanging her head, below the badges.
constexpr int kLoserCowY = kBadgeY + kBadgeSize + 2, kLoserCowWidth = 96, kLoserCowHeight = 60;

// The veggie icon: a carrot, 16 square.
constexpr int kCarrotX = 236, kCarrotY = 186, kCarrotSize = 16;

std::vector<WidgetSection> WidgetSections()
{
  std::vector<WidgetSection> aSections = {
      {"Score_Drum", 152, 0, 24, 30, 0xFFF0F0E0, 0xFF808080},
      {"Score_Drum_Glint", 177, 0, 24, 30, 0x00FFFFFF, 0x60FFFFFF},
      {"Statue_GoldStar", 202, 0, 16, 16, 0xFFFFD040, 0xFFA07010},
      {"left_arrow", 220, 0, 16, 16, 0xFF40A0FF, 0xFF104080},
      {"left_arrow2", 238, 0, 16, 16, 0xFF40FFA0, 0xFF108040},
      {"Score_Wood", 0, 36, 128, 48, kWood, kWoodRim},
      // The thin plank is wide enough that a counter's 64-px icon right of
      // its middle stays on it, and tall enough that the lives counter's
      // number (the demo font's line at 1.5, raised by a twentieth of the
      // plank) stands on it; it meets the thick plank's rim, of the same
      // colour, on the left.
      {"Score_Wood_Thin", kThinWoodX, 36, kThinWoodWidth, kThinWoodHeight, kWood, kWoodRim},
      {"stopwatch", 0, 86, 64, 64, 0xFFC0C0C8, 0xFF404048},
      {"clockred", 66, 86, 48, 48, 0xFFE04030, 0xFF801810},
      {"Place_Holder", 182, 86, 32, 32, 0xFF8090A0, kDark},
      {"Icon_MiniGame", 216, 86, 32, 32, 0xFFA060C0, kDark},
      {"Result_Wood", 0, 152, 128, 32, kWood, kWoodRim},
      {"ScoreBacking", 130, 152, 124, 16, 0x80000000, 0x80404040},
      {"Tap_Glass", 0, 186, 16, 24, 0xFFF0C040, 0xFFFFFFFF},
      {"Tap_Broken_Glass", 18, 186, 16, 24, 0x80C0C0C0, 0xFF808080},
      {"Flare", 220, 186, 16, 16, 0x80FFFFA0, 0x00FFFFFF},
      // The veggie patch's veggie icon, a carrot (DrawCarrot), which stands
      // against the right edge of the screen: two columns clear on its
      // right.
      {"veggies", kCarrotX, kCarrotY, kCarrotSize + 2, kCarrotSize, 0, 0},
      // The veggie patch's sniper warning, on a place above (same colours,
      // so the picture does not change).
      {"Raccoon_Warning", 66, 86, 48, 48, 0xFFE04030, 0xFF801810},
  };
  // The grades' badges, drawn after the boxes.
  for (int i = 0; i < kNumGrades; i++) aSections.push_back({kGradeBadges[i].szName, i * (kBadgeSize + 2), kBadgeY, kBadgeSize, kBadgeSize, 0, 0});
  const char* const aBreaks[] = {"Break_Glass_01", "Break_Glass_02", "Break_Glass_03", "Break_Glass_04"};
  for (int i = 0; i < 4; i++) aSections.push_back({aBreaks[i], 36 + i * 18, 186, 16, 24, 0x40FFFFFF, 0xFFC0C0C0 - uint32_t(i) * 0x202020});
  // The chart's portraits share one picture.
  const char* const aPortraits[] = {"Score_Ormond", "Score_Alwyn",  "Score_Halvard", "Score_Marek",  "Score_Gwenda", "Score_Pig",
                                    "Score_Ulric",  "Score_Leofric", "Score_Tovin",  "Score_Tobin", "Score_Jorund", "Score_Brodie"};
  for (const char* szName : aPortraits) aSections.push_back({szName, 182, 86, 32, 32, 0xFFD0A080, kDark});
  // The tapper's dancer warning (the same picture).
  aSections.push_back({"Old_Tavish", 182, 86, 32, 32, 0xFFD0A080, kDark});
  // The wooden bar of the menu navigation prompts: as high as a line of
  // their text ("Rekord26" at three quarters).
  aSections.push_back({"Wood_Thin", 0, 256, 256, 24, kWood, kWoodRim});
  // The free-roaming overlays' pictures reuse places above (same colours,
  // so the picture does not change).
  aSections.push_back({"Score_Card", 116, 86, 64, 64, 0xFFE0E0D0, 0xFF303030});
  const char* const aPhonePictures[] = {"Player_SMS",  "Leofric_SMS", "Tovin_SMS",   "Pig_SMS",   "Halvard_SMS", "Tamsin_SMS", "Marek_SMS",
                                        "Orla_SMS",    "Alwyn_SMS",   "Lorcan_SMS",  "Ormond_SMS", "Dunmore_SMS", "Gwenda_SMS", "Linnea_SMS",
                                        "Ulric_SMS",   "Sefton_SMS",  "Inv_Frame"};
  for (const char* szName : aPhonePictures) aSections.push_back({szName, 182, 86, 32, 32, 0xFFD0A080, kDark});
  aSections.push_back({"SMS_Message", 202, 0, 16, 16, 0xFFFFD040, 0xFFA07010});
  aSections.push_back({"Inv_Wood_Mid", 0, 36, 128, 48, kWood, kWoodRim});
  for (const char* szName : {"Inv_Wood_Left", "Inv_Wood_Right"})
    aSections.push_back({szName, kThinWoodX, 36, kThinWoodWidth, kThinWoodHeight, kWood, kWoodRim});
  // The party result screens: the branding iron, its smoke, the winner's
  // and the loser's cow (the pickups' money is the HUD's buck).
  aSections.push_back({"Brand_Iron", 182, 120, 20, 28, 0xFF606060, 0xFFFF6020});
  aSections.push_back({"Smoke", 204, 120, 16, 16, 0xC0D0D0D0, 0x80A0A0A0});
  aSections.push_back({"Winner_Cow", 222, 120, 32, 28, 0xFFFFFFFF, 0xFFFFD040});
  aSections.push_back({"Looser_Cow", 0, kLoserCowY, kLoserCowWidth, kLoserCowHeight, 0, 0});
  // The gopher shop's screen on places above (same colours): its swirl and
  // plate, the wooden title and money boards, the price panel's phone and
  // the refused item's mark.
  aSections.push_back({"Swirl_Base", 116, 86, 64, 64, 0xFFE0E0D0, 0xFF303030});
  aSections.push_back({"Gopher_Plate", 0, 152, 128, 32, kWood, kWoodRim});
  aSections.push_back({"Wood_Tall", 0, 36, 128, 48, kWood, kWoodRim});
  aSections.push_back({"Reward_Phone", 182, 86, 32, 32, 0xFFD0A080, kDark});
  aSections.push_back({"Negative", 66, 86, 48, 48, 0xFFE04030, 0xFF801810});
  // The cooking board's cooker (closed and open) and its pans on places
  // above (same colours).
  for (const char* szName : {"Cooker", "Cooker_Open"}) aSections.push_back({szName, 116, 86, 64, 64, 0xFFE0E0D0, 0xFF303030});
  aSections.push_back({"Cooking_pan", 182, 86, 32, 32, 0xFFD0A080, kDark});
  // The blender's, drawn after the boxes.
  for (const auto& [szName, iX] : kBlenderPictures) aSections.push_back({szName, iX, kBlenderY, kBlenderSize, kBlenderSize, 0, 0});
  // The costumes' portraits (the player's own among them, and the entry
  // panel's costume pictures), a boy's and a girl's alike.
  static std::vector<std::string> s_aHideNames;
  if (s_aHideNames.empty())
    for (const HidePicture& rHide : kHidePictures)
      for (const char* szPrefix : {"Hide_", "Hide_Girl_"}) s_aHideNames.push_back(std::string(szPrefix) + rHide.szName);
  for (size_t i = 0; i < s_aHideNames.size(); i++)
    aSections.push_back({s_aHideNames[i].c_str(), kHidePictures[i / 2].iX, 0, kHidePictures[i / 2].iWidth, kHideHeight, kHidePictures[i / 2].uiHide, kDark});
  return aSections;
}

// The tickers' windows on a picture of their own, large enough round the
// drums: a ticker's drums start about a quarter of its window in from the right
// and a third of a drum down, so a window of 112 x 46 holds a row of one
// drum or more.
constexpr uint32_t kWheelWindowWidth = 128, kWheelWindowHeight = 96;

std::vector<WidgetSection> WheelWindowSections()
{
  return {{"Wheel_Window", 0, 0, 112, 46, 0x60D0B080, 0xFF604020}, {"darts_wheel_window", 0, 48, 112, 46, 0x60B0D080, 0xFF206040}};
}

WidgetImage SectionsImage(uint32_t a_uiWidth, uint32_t a_uiHeight, const std::vector<WidgetSection>& a_rSections)
{
  WidgetImage oImage{a_uiWidth, a_uiHeight, std::vector<uint32_t>(size_t(a_uiWidth) * a_uiHeight, 0)};
  for (const WidgetSection& rSection : a_rSections)
    for (int y = 0; y < rSection.iHeight; y++)
      for (int x = 0; x < rSection.iWidth; x++)
      {
        const int iPainted = rSection.iWidth - rSection.iClearRight;
        const bool bRim = x < 2 || y < 2 || x >= iPainted - 2 || y >= rSection.iHeight - 2;
        oImage.Set(rSection.iX + x, rSection.iY + y, x >= iPainted ? 0 : bRim ? rSection.uiRim : rSection.uiFill);
      }
  return oImage;
}

void DrawHidePicture(WidgetImage& a_rImage, const HidePicture& a_rHide)
{
  constexpr uint32_t kSkin = 0xFFE8B890, kHair = 0xFF603018, kShirt = 0xFF3060A0;
  constexpr int kTop = kHideClearRows;
  for (int y = 0; y < kHideHeight; y++)
    for (int x = 0; x < a_rHide.iWidth; x++)
    {
      const int dX = x * 2 + 1 - a_rHide.iWidth;  // twice the distance from the middle
      const int dY = y * 2 - 26;                  // twice the distance from the head's centre
      uint32_t uiColour = a_rHide.uiHide;
      if (y < kTop)
        uiColour = 0;
      else if (x == 0 || y == kTop || x == a_rHide.iWidth - 1 || y == kHideHeight - 1)
        uiColour = kDark;
      else if (dX * dX + dY * dY <= 13 * 13)
        uiColour = y < 10 ? kHair : kSkin;
      else if (y >= 19 && y < 23 && dX * dX <= 9)
        uiColour = kSkin;
      else if (y >= 23 && dX * dX <= (6 + (y - 23) * 2) * (6 + (y - 23) * 2))
        uiColour = kShirt;
      a_rImage.Set(a_rHide.iX + x, y, uiColour);
    }
  // Eyes and mouth.
  const int iMiddle = a_rHide.iX + a_rHide.iWidth / 2;
  for (int x : {-3, 2}) a_rImage.Set(iMiddle + x, 12, kDark);
  for (int x = -2; x <= 1; x++) a_rImage.Set(iMiddle + x, 16, kDark);
}

// The blender's pictures over their clear boxes. The jug is as wide as the
// picture and open at its top, where the board drops the three
// ingredients in.
void DrawBlenderPictures(WidgetImage& a_rImage)
{
  constexpr uint32_t kBase = 0xFF505060u, kBaseRim = 0xFF202028u, kGlass = 0x70B8D8F0u, kGlassRim = 0xFFE8F4FFu, kLid = 0xFFE04050u;
  for (int i = 0; i < 3; i++)
    for (int y = 0; y < kBlenderSize; y++)
      for (int x = 0; x < kBlenderSize; x++)
      {
        uint32_t uiColour = 0;
        if (i == 0 && y >= 21 && x >= 2 && x < 25)
          uiColour = y < 23 || y >= 28 || x < 4 || x >= 23 ? kBaseRim : (y == 25 && x >= 11 && x < 16 ? kLid : kBase);
        else if (i == 1 && y >= 3 && y < 21 && x >= (y - 3) / 6 && x < 27 - (y - 3) / 6)
          uiColour = x < 2 + (y - 3) / 6 || x >= 25 - (y - 3) / 6 ? kGlassRim : kGlass;
        else if (i == 1 && y >= 7 && y < 17 && x >= 26 && x < 29)
          uiColour = x == 28 || y == 7 || y == 16 ? kGlassRim : 0;
        else if (i == 2 && y >= 2 && y < 5 && x < 27)
          uiColour = kLid;
        else if (i == 2 && y < 2 && x >= 11 && x < 16)
          uiColour = 0xFF902030u;
        a_rImage.Set(kBlenderPictures[i].second + x, kBlenderY + y, uiColour);
      }
}

// The distance from p to the segment a-b.
float SegmentDistance(float a_fX, float a_fY, float a_fAX, float a_fAY, float a_fBX, float a_fBY)
{
  const float fDX = a_fBX - a_fAX, fDY = a_fBY - a_fAY;
  const float fT = std::clamp(((a_fX - a_fAX) * fDX + (a_fY - a_fAY) * fDY) / (fDX * fDX + fDY * fDY), 0.0f, 1.0f);
  return std::hypot(a_fX - a_fAX - fT * fDX, a_fY - a_fAY - fT * fDY);
}

bool InEllipse(float a_fX, float a_fY, float a_fCX, float a_fCY, float a_fRX, float a_fRY)
{
  const float fU = (a_fX - a_fCX) / a_fRX, fV = (a_fY - a_fCY) / a_fRY;
  return fU * fU + fV * fV <= 1.0f;
}

// Whether p lies in the five-pointed star of the given outer radius about c
// (a point up).
bool InStar(float a_fX, float a_fY, float a_fCX, float a_fCY, float a_fRadius)
{
  float afX[10], afY[10];
  for (int i = 0; i < 10; i++)
  {
    const float fAngle = float(i) * 0.62831853f, fR = i % 2 ? 0.42f * a_fRadius : a_fRadius;
    afX[i] = a_fCX + fR * std::sin(fAngle);
    afY[i] = a_fCY - fR * std::cos(fAngle);
  }
  bool bInside = false;
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((afY[i] > a_fY) != (afY[j] > a_fY) && a_fX < (afX[j] - afX[i]) * (a_fY - afY[i]) / (afY[j] - afY[i]) + afX[i]) bInside = !bInside;
  return bInside;
}

void DrawGradeBadges(WidgetImage& a_rImage)
{
  constexpr uint32_t kFace = 0xFFFFF6E0, kInk = 0xFF302010;
  constexpr float fCX = 15.5f, fCY = 12.0f;
  GlyphCell oCell(13, kBadgeSize, kBadgeSize);
  for (int i = 0; i < kNumGrades; i++)
  {
    const GradeBadge& rBadge = kGradeBadges[i];
    const int iX0 = i * (kBadgeSize + 2);
    const uint32_t* pLetter = nullptr;
    int iLetterTop = 0;
    if (rBadge.cMark != '*')
    {
      pLetter = oCell.Draw(rBadge.cMark, (kBadgeSize - oCell.TextWidth(rBadge.cMark)) / 2);
      // The letter's rows, centred on the face.
      int iTop = kBadgeSize, iBottom = -1;
      for (int y = 0; y < kBadgeSize; y++)
        for (int x = 0; x < kBadgeSize; x++)
          if (pLetter[y * kBadgeSize + x] & 0xFFFFFF)
          {
            iTop = std::min(iTop, y);
            iBottom = std::max(iBottom, y);
          }
      iLetterTop = iTop - int(fCY - 0.5f * float(iBottom - iTop + 1) + 0.5f);
    }
    for (int y = 0; y < kBadgeSize; y++)
      for (int x = 0; x < kBadgeSize; x++)
      {
        const float fX = float(x) + 0.5f, fY = float(y) + 0.5f;
        const float fDX = fX - fCX, fDY = fY - fCY, fR = std::hypot(fDX, fDY);
        const float fRuffle = 10.5f + 1.5f * std::cos(10.0f * std::atan2(fDY, fDX));
        uint32_t uiColour = 0;
        // Two ribbons hang from under the rosette, apart, cut in a notch.
        for (const float fSide : {-1.0f, 1.0f})
        {
          const float fMiddle = fCX + fSide * (3.5f + 0.45f * (fY - 16.0f));
          if (fY >= 16.0f && std::fabs(fX - fMiddle) <= 3.0f && !(fY > 27.5f && std::fabs(fX - fMiddle) < fY - 27.5f)) uiColour = rBadge.uiRibbon;
        }
        if (fR <= fRuffle) uiColour = std::cos(10.0f * std::atan2(fDY, fDX)) > 0.3f ? rBadge.uiColour : rBadge.uiRibbon;
        if (fR <= 8.6f) uiColour = rBadge.uiColour;
        if (fR <= 7.6f) uiColour = kFace;
        if (fR <= 7.6f && rBadge.cMark == '*' && InStar(fX, fY, fCX, fCY, 7.0f)) uiColour = rBadge.uiRibbon;
        if (fR <= 7.6f && pLetter)
        {
          const int iRow = y + iLetterTop;
          if (iRow >= 0 && iRow < kBadgeSize && (pLetter[iRow * kBadgeSize + x] & 0xFFFFFF)) uiColour = kInk;
        }
        a_rImage.Set(iX0 + x, kBadgeY + y, uiColour);
      }
    OutlinePicture(a_rImage.oPixels, a_rImage.uiWidth, iX0, kBadgeY, kBadgeSize, kBadgeSize, kDark);
  }
}

void DrawLoserCow(WidgetImage& a_rImage)
{
  constexpr uint32_t kHide = 0xFFF4F2EC, kPatch = 0xFF282828, kPink = 0xFFF0A0A8, kHoof = 0xFF403020, kHorn = 0xFFE8DCB0, kTear = 0xFF60B0F0;
  // Drawn on a grid of 64 x 40, stretched to the picture.
  const float fToGrid = 64.0f / float(kLoserCowWidth);
  for (int y = 0; y < kLoserCowHeight; y++)
    for (int x = 0; x < kLoserCowWidth; x++)
    {
      const float fX = (float(x) + 0.5f) * fToGrid, fY = (float(y) + 0.5f) * fToGrid;
      uint32_t uiColour = 0;
      // Four legs with their hooves, the tail with its tuft.
      for (const float fLeg : {22.5f, 29.5f, 46.5f, 53.5f})
        if (std::fabs(fX - fLeg) <= 2.0f && fY >= 24.0f && fY <= 38.0f) uiColour = fY >= 35.0f ? kHoof : kHide;
      if (SegmentDistance(fX, fY, 56.0f, 11.0f, 60.0f, 26.0f) <= 0.8f) uiColour = kHide;
      if (InEllipse(fX, fY, 60.5f, 28.0f, 1.8f, 2.5f)) uiColour = kPatch;
      // The body with its patches and udder.
      if (InEllipse(fX, fY, 37.5f, 18.0f, 19.5f, 9.5f))
      {
        uiColour = kHide;
        if (InEllipse(fX, fY, 30.0f, 14.0f, 5.5f, 4.0f) || InEllipse(fX, fY, 46.0f, 19.0f, 4.5f, 5.0f) || InEllipse(fX, fY, 38.0f, 24.5f, 3.5f, 2.5f))
          uiColour = kPatch;
      }
      if (InEllipse(fX, fY, 44.0f, 27.5f, 3.5f, 2.5f)) uiColour = kPink;
      // The neck down to the hung head: horn, ear, muzzle, a shut eye and a
      // tear.
      if (SegmentDistance(fX, fY, 21.0f, 16.0f, 12.0f, 25.0f) <= 5.0f) uiColour = kHide;
      if (SegmentDistance(fX, fY, 13.0f, 16.0f, 10.0f, 12.5f) <= 1.2f) uiColour = kHorn;
      if (InEllipse(fX, fY, 17.0f, 20.0f, 3.5f, 1.8f)) uiColour = kPatch;
      if (InEllipse(fX, fY, 10.0f, 25.0f, 6.5f, 6.0f)) uiColour = kHide;
      if (InEllipse(fX, fY, 6.5f, 30.0f, 4.5f, 3.5f)) uiColour = kPink;
      if (InEllipse(fX, fY, 5.0f, 30.5f, 0.8f, 0.8f)) uiColour = kPatch;
      if (std::fabs(fY - 24.5f) <= 0.5f && fX >= 8.0f && fX <= 12.0f) uiColour = kPatch;
      if (InEllipse(fX, fY, 9.5f, 27.0f, 0.7f, 1.2f)) uiColour = kTear;
      a_rImage.Set(x, kLoserCowY + y, uiColour);
    }
  OutlinePicture(a_rImage.oPixels, a_rImage.uiWidth, 0, kLoserCowY, kLoserCowWidth, kLoserCowHeight, kDark);
}

// An orange root slanting down to the left from a green tuft.
void DrawCarrot(WidgetImage& a_rImage)
{
  constexpr uint32_t kOrange = 0xFFF08020, kRidge = 0xFFB85010, kLeaf = 0xFF40B030;
  for (int y = 0; y < kCarrotSize; y++)
    for (int x = 0; x < kCarrotSize; x++)
    {
      const float fX = float(x) + 0.5f, fY = float(y) + 0.5f;
      uint32_t uiColour = 0;
      for (const auto& [fToX, fToY] : {std::pair{14.0f, 1.5f}, std::pair{10.5f, 1.5f}, std::pair{14.5f, 5.5f}})
        if (SegmentDistance(fX, fY, 10.5f, 5.5f, fToX, fToY) <= 1.1f) uiColour = kLeaf;
      // Along the root from its top (0) to its tip (1): its half width
      // narrows, with a ridge across it here and there.
      const float fT = std::clamp(((fX - 10.0f) * -7.5f + (fY - 6.0f) * 7.5f) / 112.5f, 0.0f, 1.0f);
      if (SegmentDistance(fX, fY, 10.0f, 6.0f, 2.5f, 13.5f) <= 3.2f * (1.0f - fT) + 0.4f)
        uiColour = (std::fabs(fT - 0.3f) < 0.05f || std::fabs(fT - 0.6f) < 0.05f) && (fX + fY < 16.5f) ? kRidge : kOrange;
      a_rImage.Set(kCarrotX + x, kCarrotY + y, uiColour);
    }
  OutlinePicture(a_rImage.oPixels, a_rImage.uiWidth, kCarrotX, kCarrotY, kCarrotSize, kCarrotSize, kDark);
}

WidgetImage WidgetsImage()
{
  WidgetImage oImage = SectionsImage(kWidgetTextureWidth, kWidgetTextureHeight, WidgetSections());
  for (const HidePicture& rHide : kHidePictures) DrawHidePicture(oImage, rHide);
  DrawBlenderPictures(oImage);
  DrawGradeBadges(oImage);
  DrawLoserCow(oImage);
  DrawCarrot(oImage);
  return oImage;
}

// The digits 0 to 9 from top to bottom in the demo's font (seven-segment
// figures read as empty boxes on the drums), white with the ink in the
// alpha, one every 0.0984375 of the height.
WidgetImage WheelNumbersImage()
{
  constexpr int kWidth = 32, kHeight = 256, kCell = 25, kGlyphHeight = 24;
  WidgetImage oImage{kWidth, kHeight, std::vector<uint32_t>(size_t(kWidth) * kHeight, 0x00FFFFFF)};
  GlyphCell oCell(kGlyphHeight, kWidth, kCell);
  for (int iDigit = 0; iDigit < 10; iDigit++)
  {
    const char cDigit = char('0' + iDigit);
    const uint32_t* pBits = oCell.Draw(cDigit, (kWidth - oCell.TextWidth(cDigit)) / 2);
    const int y0 = int(float(iDigit) * 0.0984375f * float(kHeight));
    for (int y = 0; y < kCell && y0 + y < kHeight; y++)
      for (int x = 0; x < kWidth; x++)
        if (pBits[y * kWidth + x] & 0xFFFFFF) oImage.Set(x, y0 + y, 0xFFFFFFFF);
  }
  return oImage;
}

// A white disc filling the picture: the portrait's clock face the sectors
// cut (they take the whole texture).
WidgetImage ClockImage()
{
  WidgetImage oImage{64, 64, std::vector<uint32_t>(size_t(64) * 64, 0)};
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++)
    {
      const float fX = float(x) - 31.5f, fY = float(y) - 31.5f;
      if (fX * fX + fY * fY <= 31.0f * 31.0f) oImage.Set(x, y, 0xFFFFFFFF);
    }
  return oImage;
}

// The timer's stopwatch, 64 x 64: a crown on top and a button at eleven
// o'clock on a metal rim round a dim face, clear outside. The face's centre
// lies 0.05 of the picture below its middle, where the timer puts its
// sector. The veggie patch's timer panel lays its plank from a tenth of the
// clock's width in, behind it: rim and button hide the plank's end.
constexpr int kTimerSize = 64;
constexpr float kStopwatchFace = 25.0f, kStopwatchRim = 29.5f;

WidgetImage StopwatchImage()
{
  constexpr uint32_t kMetal = 0xFF9098A0, kEdge = 0xFF303038;
  WidgetImage oImage{kTimerSize, kTimerSize, std::vector<uint32_t>(size_t(kTimerSize) * kTimerSize, 0)};
  const float fCentre = 0.5f * float(kTimerSize - 1), fFaceY = fCentre + 0.05f * float(kTimerSize);
  // The button's middle, 30 out at eleven o'clock.
  const float fButtonX = fCentre - 30.0f * 0.559f, fButtonY = fFaceY - 30.0f * 0.829f;
  for (int y = 0; y < kTimerSize; y++)
    for (int x = 0; x < kTimerSize; x++)
    {
      const float fFace = std::hypot(float(x) - fCentre, float(y) - fFaceY);
      const float fButtonDX = std::fabs(float(x) - fButtonX), fButtonDY = std::fabs(float(y) - fButtonY);
      uint32_t uiColour = 0;
      if (fFace <= kStopwatchFace)
        uiColour = 0x60101018;
      else if (fFace <= kStopwatchRim - 1.0f)
        uiColour = kMetal;
      else if (fFace <= kStopwatchRim)
        uiColour = kEdge;
      else if (x >= 28 && x <= 35 && float(y) <= fFaceY - kStopwatchRim + 1.0f)
        uiColour = (x == 28 || x == 35 || y == 0) ? kEdge : kMetal;
      else if (fButtonDX <= 5.0f && fButtonDY <= 5.0f)
        uiColour = fButtonDX > 4.0f || fButtonDY > 4.0f ? kEdge : kMetal;
      oImage.Set(x, y, uiColour);
    }
  return oImage;
}

// The timer's face: a white disc centred in the texture, 1 / 1.7 of the
// stopwatch's face (the timer draws the whole texture 1.7 times as large as
// its stopwatch, so that its sector fills the face and no more).
WidgetImage TimerFaceImage()
{
  WidgetImage oImage{kTimerSize, kTimerSize, std::vector<uint32_t>(size_t(kTimerSize) * kTimerSize, 0)};
  const float fCentre = 0.5f * float(kTimerSize - 1), fRadius = kStopwatchFace / 1.7f;
  for (int y = 0; y < kTimerSize; y++)
    for (int x = 0; x < kTimerSize; x++)
      if (std::hypot(float(x) - fCentre, float(y) - fCentre) <= fRadius) oImage.Set(x, y, 0xFFFFFFFF);
  return oImage;
}

// A picture of two colours in DXT1 blocks: a_uiRim pixels of rim on the
// sides asked for (left, top, right, bottom) round the fill; the colours
// are 5:6:5, the first the brighter (four-colour blocks).
std::vector<uint8_t> RimmedDXT1(uint32_t a_uiWidth, uint32_t a_uiHeight, uint32_t a_uiRim, const bool (&a_abSides)[4], uint16_t a_uiRimColour,
                                uint16_t a_uiFillColour)
{
  std::vector<uint8_t> oFile = MakeDDS(a_uiWidth, a_uiHeight, DDSFormat::DXT1, 0);
  const bool bRimBright = a_uiRimColour > a_uiFillColour;
  const uint16_t uiFirst = bRimBright ? a_uiRimColour : a_uiFillColour, uiSecond = bRimBright ? a_uiFillColour : a_uiRimColour;
  size_t uiAt = 128;
  for (uint32_t by = 0; by < a_uiHeight; by += 4)
    for (uint32_t bx = 0; bx < a_uiWidth; bx += 4)
    {
      uint32_t uiIndices = 0;
      for (uint32_t i = 0; i < 16; i++)
      {
        const uint32_t x = bx + i % 4, y = by + i / 4;
        const bool bRim = (a_abSides[0] && x < a_uiRim) || (a_abSides[1] && y < a_uiRim) || (a_abSides[2] && x >= a_uiWidth - a_uiRim) ||
                          (a_abSides[3] && y >= a_uiHeight - a_uiRim);
        // Index 0 is the first colour, 1 the second.
        if (bRim != bRimBright) uiIndices |= 1u << (2 * i);
      }
      memcpy(oFile.data() + uiAt, &uiFirst, 2);
      memcpy(oFile.data() + uiAt + 2, &uiSecond, 2);
      memcpy(oFile.data() + uiAt + 4, &uiIndices, 4);
      uiAt += 8;
    }
  return oFile;
}

constexpr uint16_t Colour565(uint32_t a_uiRed, uint32_t a_uiGreen, uint32_t a_uiBlue)
{
  return uint16_t(((a_uiRed >> 3) << 11) | ((a_uiGreen >> 2) << 5) | (a_uiBlue >> 3));
}

// The phone's right half: a grey casing round a dark screen, large enough
// that the phone's texts fit it at about their own size (the phone is 2w - 1
// by 1.5h units); its left edge meets the mirrored half.
constexpr uint32_t kPhoneWidth = 256, kPhoneHeight = 192;

std::vector<uint8_t> PhoneDDS()
{
  return RimmedDXT1(kPhoneWidth, kPhoneHeight, 10, {false, true, true, true}, Colour565(160, 160, 160), Colour565(24, 32, 64));
}

// The hint and recipe books' page: dark parchment, so that their pale
// texts read on it.
std::vector<uint8_t> PageDDS()
{
  return RimmedDXT1(64, 64, 3, {true, true, true, true}, Colour565(60, 40, 20), Colour565(138, 100, 56));
}

}  // namespace guiwidgets

using namespace guiwidgets;

std::vector<TextureSectionRecord> DemoWidgetSections()
{
  std::vector<TextureSectionRecord> aRecords;
  for (const WidgetSection& rSection : WidgetSections())
    aRecords.push_back({rSection.szName, kDemoWidgetTextures[0], rSection.iX, rSection.iY, rSection.iX + rSection.iWidth, rSection.iY + rSection.iHeight});
  for (const WidgetSection& rSection : WheelWindowSections())
    aRecords.push_back({rSection.szName, kDemoWidgetTextures[3], rSection.iX, rSection.iY, rSection.iX + rSection.iWidth, rSection.iY + rSection.iHeight});
  aRecords.push_back({"Phone_Screen", kDemoPhoneTexture, 0, 0, int32_t(kPhoneWidth), int32_t(kPhoneHeight)});
  aRecords.push_back({"Recipie_Page", kDemoPageTexture, 0, 0, 64, 64});
  aRecords.push_back({"Wheel_Numbers", kDemoWidgetTextures[1], 0, 0, 32, 256});
  aRecords.push_back({"clockyellow", kDemoWidgetTextures[2], 0, 0, 64, 64});
  aRecords.push_back({"clockwhite", kDemoTimerTextures[0], 0, 0, 64, 64});
  aRecords.push_back({"backing", kDemoTimerTextures[1], 0, 0, 64, 64});
  return aRecords;
}

std::vector<LibraryTexture> DemoWidgetTextures()
{
  return {{kDemoWidgetTextures[0], WidgetDDS(WidgetsImage())},
          {kDemoWidgetTextures[1], WidgetDDS(WheelNumbersImage())},
          {kDemoWidgetTextures[2], WidgetDDS(ClockImage())},
          {kDemoWidgetTextures[3], WidgetDDS(SectionsImage(kWheelWindowWidth, kWheelWindowHeight, WheelWindowSections()))},
          {kDemoTimerTextures[0], WidgetDDS(TimerFaceImage())},
          {kDemoTimerTextures[1], WidgetDDS(StopwatchImage())},
          {kDemoPhoneTexture, PhoneDDS()},
          {kDemoPageTexture, PageDDS()}};
}

}  // namespace fixtures
