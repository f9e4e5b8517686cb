// The mini-game HUD's sections on a picture of their own: flat fills with a
// rim, and round masks whose alpha is the mask's shape.
#include "Fixtures/GUIDemoData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace fixtures {

const char* const kDemoMiniGameHudTexture = "gui_minigame_hud.tga";
const char* const kDemoSportsHudTexture = "gui_sports_hud.tga";
const char* const kDemoChickenHudTexture = "gui_chicken_hud.tga";
const char* const kDemoStatuesHudTexture = "gui_statues_hud.tga";

namespace minigamehud {

constexpr uint32_t kMiniGameHudTextureSize = 256;

struct MiniGameHudSection
{
  const char* szName;
  int iX, iY, iWidth, iHeight;
  uint32_t uiFill, uiRim;
  // A disc in the alpha (masks and rings) instead of a rectangle.
  bool bDisc;
  // Rows painted from the top (0: all); the rest is clear.
  int iPaintedHeight = 0;
};

const std::vector<MiniGameHudSection>& Sections()
{
  static const std::vector<MiniGameHudSection> s_aSections = {
      {"Power_Band_Blue", 0, 26, 12, 64, 0xFF3070F0, 0xFF1030A0, false},
      {"Power_Band_Yel", 14, 26, 12, 64, 0xFFF0E030, 0xFFA09010, false},
      {"Tarquin_Red", 28, 26, 64, 12, 0xFFE03020, 0xFF901010, false},
      {"Power_Bracket", 28, 40, 8, 20, 0xFFFFFFFF, 0xFF808080, false},
      {"Golf_Tee_Arrow", 38, 40, 16, 32, 0xFFFFE040, 0xFF806010, false},
      {"Golf_Tick", 56, 40, 16, 16, 0xFF30D030, 0xFF106010, false},
      {"Golf_Cross", 74, 40, 16, 16, 0xFFD03030, 0xFF601010, false},
      {"Halvard", 92, 26, 32, 32, 0xFFC09070, 0xFF302010, false},
      {"ball_red2", 126, 26, 12, 12, 0xFFE02020, 0xFF801010, true},
      {"ball_yellow2", 140, 26, 12, 12, 0xFFF0E020, 0xFF807010, true},
      {"ball_blk2", 154, 26, 12, 12, 0xFF202020, 0xFF000000, true},
      {"Bullseye_Mask", 98, 92, 64, 64, 0xFFFFFFFF, 0xFFFFFFFF, true},
      {"Bullseye", 164, 92, 64, 64, 0xFFFFFFFF, 0xFFFFD800, true},
      {"Darts_Bar", 0, 158, 128, 6, 0xFFFFFFFF, 0xFFC0C0C0, false},
      {"Darts_Target_Lock", 130, 158, 24, 24, 0xFF40FF40, 0xFF108010, true},
      {"Dart_On", 156, 158, 12, 24, 0xFFFFFFFF, 0xFF808080, false},
      {"Dart_Off", 170, 158, 12, 24, 0x40FFFFFF, 0x40808080, false},
      // The hive: bright comb on a dark disc, so that the slivers a scoop
      // leaves stand out where the cut sectors show the disc.
      {"Hive_Background", 0, 184, 64, 64, 0xFF302010, 0xFF140A04, true},
      {"Honey_Corner", 66, 184, 32, 32, 0xFFFFE040, 0xFFFFE040, false},
      {"pie_section", 100, 184, 16, 32, 0xFFFFFFFF, 0xFFFFFFFF, false},
      {"Honey_Arrow", 118, 184, 12, 24, 0xFFFFFFFF, 0xFF404040, false},
      {"Jar_Bkg", 132, 184, 40, 56, 0x80C0D0E0, 0xFF607080, false},
      {"Jar_Mask", 174, 184, 40, 56, 0x00000000, 0xFFFFFFFF, false},
      {"Honey_Rectangle", 216, 184, 16, 16, 0xFFF0A010, 0xFFF0A010, false},
      {"Jar_Glint", 234, 184, 16, 40, 0x40FFFFFF, 0x00FFFFFF, false},
      {"Royal_Jelly", 216, 202, 16, 16, 0xFFF8F0D0, 0xFFC0B080, true},
      {"Milk_Bottle", 174, 26, 32, 48, 0, 0, false},
      {"Glass_Back_Plate", 174, 26, 32, 48, 0x80D0E0F0, 0xFF8090A0, false},
      {"Glass_Mask", 208, 26, 32, 48, 0x00000000, 0xFFFFFFFF, false},
      {"Glass_Milk", 242, 26, 12, 12, 0xFFF8F8F8, 0xFFF8F8F8, false},
      {"Glass_Glint", 242, 40, 12, 40, 0x40FFFFFF, 0x00FFFFFF, false},
      {"Statue_Input_base", 230, 92, 24, 24, 0xC0403020, 0xFF201008, false},
      // The keyboard's pose keys: caps as large as the icons are drawn, each
      // with its arrow (KeyArrows).
      {"3_Key", 0, 0, 24, 24, 0xFFE0E0E0, 0xFF404040, false},
      {"1_Key", 26, 0, 24, 24, 0xFFE0E0E0, 0xFF404040, false},
      {"2_Key", 52, 0, 24, 24, 0xFFE0E0E0, 0xFF404040, false},
      {"Space_Key", 78, 0, 24, 24, 0xFFE0E0E0, 0xFF404040, false},
      {"gc_A", 66, 230, 12, 12, 0xFF30C030, 0xFF104010, true},
      {"gc_Y", 78, 230, 12, 12, 0xFFE0C020, 0xFF504010, true},
      {"gc_B", 90, 230, 12, 12, 0xFFD03030, 0xFF501010, true},
      {"gc_X", 102, 230, 12, 12, 0xFF3050D0, 0xFF101850, true},
      {"ps2_cross_big_old", 66, 242, 12, 12, 0xFF6080E0, 0xFF202020, true},
      {"ps2_tri_big_old", 78, 242, 12, 12, 0xFF40C0A0, 0xFF202020, true},
      {"ps2_circle_big_old", 90, 242, 12, 12, 0xFFE06060, 0xFF202020, true},
      {"ps2_squ_big_old", 102, 242, 12, 12, 0xFFE080C0, 0xFF202020, true},
      // The car chase's headlight icon, precision squirt's counter icons
      // (the game's own, then the tin can's) and chasing chicks' rival.
      {"Chase_Icon_Light", 192, 0, 24, 24, 0xFFFFE860, 0xFF806010, true},
      {"Sharp_Squirt", 218, 0, 24, 24, 0xFFF0F0F8, 0xFF6080A0, false},
      {"tin_can", 244, 0, 12, 20, 0xFFB0B0B8, 0xFF505058, false},
      {"head_marek", 224, 224, 32, 32, 0xFFD0A080, 0xFF202020, false},
  };
  return s_aSections;
}

// The sports games' picture: darts' barman (drawn below), golf's stroke panel
// (high enough for its "Rekord26" digit, which the panel holds raised above
// its middle) and its pointers' ring, edge marker and icons, and the power
// meters' frames, wide and high enough for the band the meters lay 54 in
// and 26 down (291 long).
// The meters' frames keep a third of their height clear at their foot (the
// pool meter keeps the frame's size): the pool HUD's bottom line, a line of
// "Rekord18" under the meter, shows there.
constexpr uint32_t kSportsHudTextureWidth = 512;
constexpr uint32_t kSportsHudTextureHeight = 128;

const std::vector<MiniGameHudSection>& SportsSections()
{
  static const std::vector<MiniGameHudSection> s_aSections = {
      {"Alwyn_Mug", 0, 0, 32, 32, 0xFFB07850, 0xFF302010, false},
      {"Golf", 34, 0, 64, 40, 0xC0204818, 0xFFA0D080, false},
      {"Golf_Ring", 100, 0, 24, 24, 0x00FFFFFF, 0xFFFFFFFF, true},
      {"Golf_Ring_Point", 0, 34, 24, 24, 0x60FFFFFF, 0xFFFFFFFF, true},
      {"Putt_Ball", 100, 26, 24, 24, 0xFFFFFFFF, 0xFFA0A0A0, true},
      {"Putt_Flag", 402, 64, 24, 24, 0xFFE02020, 0xFF601010, false},
      {"Power_Bar_New", 0, 64, 400, 60, 0xFF504030, 0xFF201810, false, 40},
      {"Pool_Power_Bar", 128, 0, 384, 60, 0xFF304050, 0xFF101820, false, 40},
  };
  return s_aSections;
}

// Chicken launch's dial and its boost feathers. The needle turns about a
// point 300 below the dial's middle, -23 to +20 degrees: the dial is wide
// and tall enough to hold its whole sweep. The feathers stand half a feather
// apart, so each is a quill with its vane in an oval.
constexpr uint32_t kChickenHudTextureWidth = 512;
constexpr uint32_t kChickenHudTextureHeight = 128;
constexpr int kChickenFeatherWidth = 32, kChickenFeatherHeight = 64;

const std::vector<MiniGameHudSection>& ChickenSections()
{
  static const std::vector<MiniGameHudSection> s_aSections = {
      {"dial_backing", 0, 0, 264, 104, 0xFFE0D8C0, 0xFF403020, false},
      {"needle", 268, 0, 6, 56, 0xFFD02020, 0xFF601010, false},
  };
  return s_aSections;
}

// Statues' star planks, one for each count of stars a pose can earn, each
// with that many sockets from the left. The panel draws a plank at one and a
// half times its size with the stars 0.185 of its width apart: wide enough
// that a "+NN" bonus over each star stands clear of its neighbours and of
// the screen's edge, and high enough for a star's pop.
constexpr uint32_t kStatuesHudTextureWidth = 256;
constexpr uint32_t kStatuesHudTextureHeight = 128;
constexpr int kStarPlankWidth = 216, kStarPlankHeight = 20, kStarPlankRows = kStarPlankHeight + 4;
constexpr int kStarPlankCount = 5;

int StarPlankY(int a_iStars) { return (a_iStars - 1) * kStarPlankRows; }

uint32_t StarPlankPixel(int a_iStars, int x, int y)
{
  if (x < 2 || y < 2 || x >= kStarPlankWidth - 2 || y >= kStarPlankHeight - 2) return 0xFFFFD040;
  const float fX = float(x) + 0.5f, fY = float(y) + 0.5f - 0.5f * float(kStarPlankHeight);
  for (int i = 0; i < a_iStars; i++)
  {
    const float fSocketX = 0.5f * float(kStarPlankWidth) + float(i - 2) * 0.185f * float(kStarPlankWidth);
    const float fD = (fX - fSocketX) * (fX - fSocketX) + fY * fY;
    if (fD <= 36.0f) return fD > 20.0f ? 0xFFC09030 : 0xFF503820;
  }
  // The grain: a darker line every few rows.
  return y % 5 == 0 ? 0xFF705030 : 0xFF806040;
}

std::vector<uint8_t> StatuesHudDDS()
{
  const uint32_t n = kStatuesHudTextureWidth;
  std::vector<uint32_t> aPixels(size_t(n) * kStatuesHudTextureHeight, 0);
  for (int iStars = 1; iStars <= kStarPlankCount; iStars++)
    for (int y = 0; y < kStarPlankHeight; y++)
      for (int x = 0; x < kStarPlankWidth; x++) aPixels[size_t(StarPlankY(iStars) + y) * n + size_t(x)] = StarPlankPixel(iStars, x, y);
  std::vector<uint8_t> oFile = MakeDDS(n, kStatuesHudTextureHeight, DDSFormat::A8R8G8B8, 0);
  memcpy(oFile.data() + 128, aPixels.data(), aPixels.size() * 4);
  return oFile;
}

// The lit feather, four hotter ones and the burnt one.
const char* const kChickenFeathers[6] = {"Wing", "Wings_Hot1", "Wings_Hot2", "Wings_Hot3", "Wings_Hot4", "Wing_Burnt"};
const uint32_t kChickenFeatherColours[6] = {0xFFF4F0E8, 0xFFF8D080, 0xFFF8A050, 0xFFF07028, 0xFFD04018, 0xFF403028};

int ChickenFeatherX(int a_iFrame) { return 280 + a_iFrame * (kChickenFeatherWidth + 2); }

// The coop defender's hen counter: a white hen facing right, red comb and
// wattle, yellow beak and orange legs, outlined, below the feathers.
constexpr int kCoopHenX = 280, kCoopHenY = 66, kCoopHenSize = 32;

uint32_t CoopHenPixel(int x, int y)
{
  const float fX = float(x) + 0.5f, fY = float(y) + 0.5f;
  auto Inside = [&](float a_fCentreX, float a_fCentreY, float a_fRadiusX, float a_fRadiusY) {
    const float u = (fX - a_fCentreX) / a_fRadiusX, v = (fY - a_fCentreY) / a_fRadiusY;
    return u * u + v * v;
  };
  const float fBody = Inside(14.0f, 19.0f, 11.0f, 8.0f), fHead = Inside(23.0f, 10.0f, 5.0f, 5.0f), fTail = Inside(5.0f, 12.0f, 3.0f, 6.0f);
  if (x == 24 && y == 9) return 0xFF201810;
  if (fHead <= 1.0f && fHead > 0.6f && fY > 6.0f) return 0xFF302018;
  if ((fY >= 3.0f && fY < 6.5f && fX >= 21.0f && fX < 26.0f) || (fX >= 24.0f && fX < 26.0f && fY >= 14.0f && fY < 17.0f)) return 0xFFD02020;
  if (fX >= 28.0f && fX < 31.0f && fY >= 9.0f && fY < 12.0f) return 0xFFF0C020;
  if ((x == 11 || x == 17) && y >= 26 && y < 31) return 0xFFE07020;
  if (fBody <= 1.0f || fHead <= 1.0f || fTail <= 1.0f)
    return fBody > 0.8f && fHead > 1.0f && fTail > 1.0f ? 0xFF302018 : 0xFFF4F0E8;
  return 0;
}

std::vector<uint8_t> MiniGameHudDDS(uint32_t a_uiWidth, uint32_t a_uiHeight, const std::vector<MiniGameHudSection>& a_rSections)
{
  const uint32_t n = a_uiWidth;
  std::vector<uint32_t> aPixels(size_t(n) * a_uiHeight, 0);
  for (const MiniGameHudSection& rSection : a_rSections)
    for (int y = 0; y < rSection.iHeight; y++)
      for (int x = 0; x < rSection.iWidth; x++)
      {
        uint32_t c;
        if (rSection.bDisc)
        {
          const float fX = float(x) + 0.5f - 0.5f * float(rSection.iWidth), fY = float(y) + 0.5f - 0.5f * float(rSection.iHeight);
          const float fR = 0.5f * float(rSection.iWidth);
          const float fD = fX * fX + fY * fY;
          c = fD > fR * fR ? 0 : (fD > (fR - 2.0f) * (fR - 2.0f) ? rSection.uiRim : rSection.uiFill);
        }
        else
        {
          const int iPainted = rSection.iPaintedHeight > 0 ? rSection.iPaintedHeight : rSection.iHeight;
          const bool bRim = x < 2 || y < 2 || x >= rSection.iWidth - 2 || y >= iPainted - 2;
          c = y >= iPainted ? 0 : bRim ? rSection.uiRim : rSection.uiFill;
        }
        aPixels[size_t(rSection.iY + y) * n + size_t(rSection.iX + x)] = c;
      }
  std::vector<uint8_t> oFile = MakeDDS(n, a_uiHeight, DDSFormat::A8R8G8B8, 0);
  memcpy(oFile.data() + 128, aPixels.data(), aPixels.size() * 4);
  return oFile;
}

// The opponents' faces, 32 x 32: head and shoulders over a plate in a
// dark frame, drawn over their sections. A portrait that pool's panel draws
// a tenth of its height above the screen keeps its top rows clear; one
// whose plank carries its score drums beside it keeps clear the columns the
// drums would lie under (the right-hand portraits are drawn mirrored).
struct FaceLook
{
  const char* szSection;
  uint32_t uiPlate, uiSkin, uiShirt;
  uint32_t uiHair, uiBeard, uiApron;  // 0: none
  bool bMoustache;
  int iClearTop, iClearRight;
};

constexpr int kFaceSize = 32;
constexpr uint32_t kFaceRim = 0xFF302010, kFaceDark = 0xFF201810;

const FaceLook kFaces[] = {
    // Darts' barman: bald, a dark moustache, a white shirt and a green apron.
    {"Alwyn_Mug", 0xFFB07850, 0xFFE0A880, 0xFFF0F0E8, 0, 0, 0xFF307040, true, 0, 0},
    // Pool's Halvard: red hair and a full red beard, a dark green coat over
    // the barn's night blue.
    {"Halvard", 0xFF384868, 0xFFD8A078, 0xFF2E5A30, 0xFF9A4418, 0xFF9A4418, 0, false, 3, 0},
    // Chasing chicks' Marek: black hair over his brow, a red shirt before
    // the yard's green.
    {"head_marek", 0xFF7CA050, 0xFFE8B890, 0xFFC03030, 0xFF1C1C1C, 0, 0, false, 0, 8},
};

uint32_t FaceHeadPixel(const FaceLook& a_rLook, int x, int y, int dX, int iMiddle)
{
  if (y == 10 && (x == iMiddle - 3 || x == iMiddle + 2)) return kFaceDark;
  if (a_rLook.bMoustache && ((y == 14 && x >= iMiddle - 4 && x <= iMiddle + 3) || (y == 15 && (x == iMiddle - 4 || x == iMiddle + 3))))
    return kFaceDark;
  if (!a_rLook.bMoustache && y == 15 && x >= iMiddle - 2 && x <= iMiddle + 1) return kFaceDark;
  if (a_rLook.uiHair && (y < 8 || (y < 11 && dX * dX >= 100))) return a_rLook.uiHair;
  if (a_rLook.uiBeard && y >= 13) return a_rLook.uiBeard;
  return a_rLook.uiSkin;
}

uint32_t FacePixel(const FaceLook& a_rLook, int x, int y)
{
  const int iWidth = kFaceSize - a_rLook.iClearRight, iHeight = kFaceSize - a_rLook.iClearTop;
  y -= a_rLook.iClearTop;
  if (y < 0 || x >= iWidth) return 0;
  if (x < 2 || y < 2 || x >= iWidth - 2 || y >= iHeight - 2) return kFaceRim;
  const int dX = x * 2 + 1 - iWidth, dY = y * 2 - 24;  // twice the distance from the head's centre
  if (dX * dX + dY * dY <= 12 * 12) return FaceHeadPixel(a_rLook, x, y, dX, iWidth / 2);
  if (a_rLook.uiBeard && y >= 18 && y < 20 && dX * dX <= 64) return a_rLook.uiBeard;
  if (y >= 18 && y < 22 && dX * dX <= 36) return a_rLook.uiSkin;
  if (y >= 21 && dX * dX <= (8 + (y - 21) * 3) * (8 + (y - 21) * 3))
    return a_rLook.uiApron && dX * dX <= 64 && y >= 23 ? a_rLook.uiApron : a_rLook.uiShirt;
  return a_rLook.uiPlate;
}

void DrawFaces(uint32_t* a_pPixels, uint32_t a_uiWidth, const std::vector<MiniGameHudSection>& a_rSections)
{
  for (const FaceLook& rLook : kFaces)
  {
    const auto it = std::find_if(a_rSections.begin(), a_rSections.end(),
                                 [&rLook](const MiniGameHudSection& r) { return std::strcmp(r.szName, rLook.szSection) == 0; });
    if (it == a_rSections.end()) continue;
    for (int y = 0; y < it->iHeight; y++)
      for (int x = 0; x < it->iWidth; x++) a_pPixels[size_t(it->iY + y) * a_uiWidth + size_t(it->iX + x)] = FacePixel(rLook, x, y);
  }
}

// The arrow on each pose key, in quarter turns clockwise from up: the key
// that enters the input (up, left, right, down).
struct KeyArrow
{
  const char* szSection;
  int iQuarterTurns;
};
const KeyArrow kKeyArrows[] = {{"3_Key", 0}, {"1_Key", 3}, {"2_Key", 1}, {"Space_Key", 2}};

// An arrow pointing up from the middle of a key: a head 7 wide each side
// over a shaft 2.5 wide each side; x and y from the middle, y down.
bool InUpArrow(float a_fX, float a_fY)
{
  const bool bHead = a_fY >= -8.0f && a_fY <= -1.0f && std::fabs(a_fX) <= a_fY + 8.0f;
  const bool bShaft = a_fY > -1.0f && a_fY <= 8.0f && std::fabs(a_fX) <= 2.5f;
  return bHead || bShaft;
}

void DrawKeyArrows(uint32_t* a_pPixels, uint32_t a_uiWidth)
{
  for (const KeyArrow& rArrow : kKeyArrows)
  {
    const auto it = std::find_if(Sections().begin(), Sections().end(),
                                 [&rArrow](const MiniGameHudSection& r) { return std::strcmp(r.szName, rArrow.szSection) == 0; });
    for (int y = 0; y < it->iHeight; y++)
      for (int x = 0; x < it->iWidth; x++)
      {
        // Turned back to the up arrow: a quarter turn anticlockwise each.
        float fX = float(x) + 0.5f - 0.5f * float(it->iWidth), fY = float(y) + 0.5f - 0.5f * float(it->iHeight);
        for (int i = 0; i < rArrow.iQuarterTurns; i++)
        {
          const float fTurned = fY;
          fY = -fX;
          fX = fTurned;
        }
        if (InUpArrow(fX, fY)) a_pPixels[size_t(it->iY + y) * a_uiWidth + size_t(it->iX + x)] = 0xFF202020;
      }
  }
}

std::vector<uint8_t> MainHudDDS()
{
  std::vector<uint8_t> oFile = MiniGameHudDDS(kMiniGameHudTextureSize, kMiniGameHudTextureSize, Sections());
  DrawKeyArrows(reinterpret_cast<uint32_t*>(oFile.data() + 128), kMiniGameHudTextureSize);
  DrawFaces(reinterpret_cast<uint32_t*>(oFile.data() + 128), kMiniGameHudTextureSize, Sections());
  return oFile;
}

std::vector<uint8_t> SportsHudDDS()
{
  std::vector<uint8_t> oFile = MiniGameHudDDS(kSportsHudTextureWidth, kSportsHudTextureHeight, SportsSections());
  DrawFaces(reinterpret_cast<uint32_t*>(oFile.data() + 128), kSportsHudTextureWidth, SportsSections());
  return oFile;
}

std::vector<uint8_t> ChickenHudDDS()
{
  const uint32_t n = kChickenHudTextureWidth;
  std::vector<uint8_t> oFile = MiniGameHudDDS(n, kChickenHudTextureHeight, ChickenSections());
  uint32_t* pPixels = reinterpret_cast<uint32_t*>(oFile.data() + 128);
  for (int i = 0; i < 6; i++)
    for (int y = 0; y < kChickenFeatherHeight; y++)
      for (int x = 0; x < kChickenFeatherWidth; x++)
      {
        // A clear margin round the oval: the row stands in a screen corner.
        const float fX = (float(x) + 0.5f - 0.5f * kChickenFeatherWidth) / (0.5f * kChickenFeatherWidth - 2.0f);
        const float fY = (float(y) + 0.5f - 0.5f * kChickenFeatherHeight) / (0.5f * kChickenFeatherHeight - 3.0f);
        const float fD = fX * fX + fY * fY;
        uint32_t c = 0;
        if (fD <= 1.0f) c = fD > 0.8f ? 0xFF302018 : kChickenFeatherColours[i];
        // The quill down the middle and below the vane.
        if ((x == kChickenFeatherWidth / 2 || x == kChickenFeatherWidth / 2 - 1) && y > 4 && y < kChickenFeatherHeight - 2) c = 0xFF605040;
        pPixels[size_t(y) * n + size_t(ChickenFeatherX(i) + x)] = c;
      }
  for (int y = 0; y < kCoopHenSize; y++)
    for (int x = 0; x < kCoopHenSize; x++) pPixels[size_t(kCoopHenY + y) * n + size_t(kCoopHenX + x)] = CoopHenPixel(x, y);
  return oFile;
}

}  // namespace minigamehud

std::vector<TextureSectionRecord> DemoMiniGameHudSections()
{
  std::vector<TextureSectionRecord> aRecords;
  for (const minigamehud::MiniGameHudSection& rSection : minigamehud::Sections())
    aRecords.push_back({rSection.szName, kDemoMiniGameHudTexture, rSection.iX, rSection.iY, rSection.iX + rSection.iWidth, rSection.iY + rSection.iHeight});
  for (const minigamehud::MiniGameHudSection& rSection : minigamehud::SportsSections())
    aRecords.push_back({rSection.szName, kDemoSportsHudTexture, rSection.iX, rSection.iY, rSection.iX + rSection.iWidth, rSection.iY + rSection.iHeight});
  for (const minigamehud::MiniGameHudSection& rSection : minigamehud::ChickenSections())
    aRecords.push_back({rSection.szName, kDemoChickenHudTexture, rSection.iX, rSection.iY, rSection.iX + rSection.iWidth, rSection.iY + rSection.iHeight});
  for (int i = 0; i < 6; i++)
  {
    const int iX = minigamehud::ChickenFeatherX(i);
    aRecords.push_back({minigamehud::kChickenFeathers[i], kDemoChickenHudTexture, iX, 0, iX + minigamehud::kChickenFeatherWidth, minigamehud::kChickenFeatherHeight});
  }
  for (int iStars = 1; iStars <= minigamehud::kStarPlankCount; iStars++)
  {
    const std::string strName = std::to_string(iStars) + "_Star_Panel";
    const int iY = minigamehud::StarPlankY(iStars);
    aRecords.push_back({strName, kDemoStatuesHudTexture, 0, iY, minigamehud::kStarPlankWidth, iY + minigamehud::kStarPlankHeight});
  }
  aRecords.push_back({"Hen_Icon", kDemoChickenHudTexture, minigamehud::kCoopHenX, minigamehud::kCoopHenY, minigamehud::kCoopHenX + minigamehud::kCoopHenSize,
                      minigamehud::kCoopHenY + minigamehud::kCoopHenSize});
  return aRecords;
}

std::vector<std::pair<int, std::u16string>> DemoMiniGameHudStrings()
{
  return {{267, u"st"}, {268, u"nd"}, {269, u"rd"}, {270, u"th"}, {639, u"Their turn"}, {994, u"Round %1"},
          {995, u"Raging bull"}, {997, u"Air guitar"}, {1000, u"Star jumps"}, {1017, u"Press the buttons to strike a pose"}};
}

std::vector<LibraryTexture> DemoMiniGameHudTextures()
{
  using namespace minigamehud;
  return {{kDemoMiniGameHudTexture, MainHudDDS()},
          {kDemoSportsHudTexture, SportsHudDDS()},
          {kDemoChickenHudTexture, ChickenHudDDS()},
          {kDemoStatuesHudTexture, StatuesHudDDS()}};
}

}  // namespace fixtures
