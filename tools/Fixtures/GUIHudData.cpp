#include "Fixtures/GUIDemoData.h"

#include <cmath>
#include <cstring>

namespace fixtures {

const char* const kDemoHudTextures[3] = {"gui_hud.tga", "gui_minimap.tga", "gui_map_envmain.tga"};

namespace guihud {

// A picture of w x h pixels, 0xAARRGGBB.
struct HudImage
{
  uint32_t uiWidth, uiHeight;
  std::vector<uint32_t> oPixels;
  void Set(int x, int y, uint32_t c) { oPixels[size_t(y) * uiWidth + size_t(x)] = c; }
};

std::vector<uint8_t> HudDDS(const HudImage& a_rImage)
{
  std::vector<uint8_t> oFile = MakeDDS(a_rImage.uiWidth, a_rImage.uiHeight, DDSFormat::A8R8G8B8, 0);
  memcpy(oFile.data() + 128, a_rImage.oPixels.data(), a_rImage.oPixels.size() * 4);
  return oFile;
}

// How a section is drawn in its box: a rimmed box, a rimmed disc, an arrow
// pointing up, a ring, a banknote (a rimmed box with a disc in its middle,
// clear for a sixteenth of the box at its left and a sixth at its right), or
// a box with a round hole 0.88 of it wide (a mask: what it covers is hidden).
enum class HudShape
{
  Box,
  Disc,
  Arrow,
  Ring,
  Note,
  Window,
};

struct HudSection
{
  const char* szName;
  int iTexture, iX, iY, iWidth, iHeight;
  HudShape eShape;
  uint32_t uiFill, uiRim;
};

constexpr uint32_t kHudDark = 0xFF202020;

std::vector<HudSection> HudSections()
{
  return {
      // The panel's segments, bottles and new-message icon; the clock (the
      // item counter's default icon, "veggies", is the widgets').
      {"Stamina_Bar", 0, 0, 0, 24, 12, HudShape::Box, 0xFFFFFFFF, 0xFFC0C0C0},
      {"Joy_Ride_Bottle", 0, 26, 0, 12, 32, HudShape::Box, 0xFFF8F8F0, 0xFF6080A0},
      {"MSG", 0, 40, 0, 32, 32, HudShape::Box, 0xFFF0E060, 0xFF806010},
      {"am", 0, 142, 0, 16, 10, HudShape::Box, 0xFFFFF0A0, kHudDark},
      {"pm", 0, 160, 0, 16, 10, HudShape::Box, 0xFF4060C0, kHudDark},
      {"clockarm_small", 0, 178, 0, 6, 20, HudShape::Box, kHudDark, kHudDark},
      {"clockarm_big", 0, 186, 0, 4, 28, HudShape::Box, 0xFF802020, 0xFF802020},
      {"clockface", 0, 0, 34, 64, 64, HudShape::Disc, 0xFFF8F0E0, 0xFF5A3418},
      // The mini-map's icons and the rim's arrows.
      {"Challenge", 0, 66, 34, 12, 12, HudShape::Disc, 0xFFFFD020, kHudDark},
      {"Mission", 0, 80, 34, 12, 12, HudShape::Box, 0xFFFFD020, kHudDark},
      {"Item", 0, 94, 34, 12, 12, HudShape::Disc, 0xFF40D040, kHudDark},
      {"Enemy", 0, 108, 34, 12, 12, HudShape::Box, 0xFFE03020, kHudDark},
      {"Player", 0, 122, 34, 12, 16, HudShape::Arrow, 0xFFFFFFFF, kHudDark},
      {"Arrow_Yel", 0, 136, 34, 12, 12, HudShape::Arrow, 0xFFFFD020, kHudDark},
      {"Arrow_Grn", 0, 150, 34, 12, 12, HudShape::Arrow, 0xFF40D040, kHudDark},
      {"Arrow_Red", 0, 164, 34, 12, 12, HudShape::Arrow, 0xFFE03020, kHudDark},
      // A buck is a green note. Its box is wide enough that the pick-up
      // counter's digits stand beside it: the counter puts them 1.25 of the
      // box's width in, and the box a tenth of the board's width in (0.75 of
      // the box is drawn, so the box is at least 0.54 of the board: 72 for
      // its 128).
      {"PastRel_Buck", 0, 74, 134, 72, 20, HudShape::Note, 0xFF50B050, 0xFF205020},
      // The mini-map's bezel and the mask that cuts its round window (the
      // map is hidden where the mask is opaque): the same size, the window
      // reaching just over the ring's inner edge, so that the whole ring
      // shows around the map.
      {"bezel", 1, 0, 0, 128, 128, HudShape::Ring, 0xFF9C6A3C, 0xFF5A3418},
      {"mapmask", 1, 128, 0, 128, 128, HudShape::Window, 0xFFFFFFFF, 0xFFFFFFFF},
      // The mini-games' radar frame and rim arrows, the target rings, the
      // distance pointers and the kid counter's icons.
      {"Chase_Radar", 0, 0, 168, 64, 64, HudShape::Ring, 0xFF606060, kHudDark},
      {"Target_Arrow", 0, 66, 168, 16, 16, HudShape::Arrow, 0xFFFFFFFF, kHudDark},
      {"Target_Circle", 0, 84, 168, 16, 16, HudShape::Ring, 0xFFFFFFFF, 0xFFFFFFFF},
      {"Putt_Red_Point", 0, 102, 168, 12, 12, HudShape::Arrow, 0xFFE03020, kHudDark},
      {"Putt_Yel_Point", 0, 116, 168, 12, 12, HudShape::Arrow, 0xFFFFD020, kHudDark},
      {"right_arrow", 0, 130, 168, 12, 12, HudShape::Arrow, 0xFFFFFFFF, kHudDark},
      {"Kester_on", 0, 144, 168, 16, 16, HudShape::Disc, 0xFFFFD020, kHudDark},
      {"Kester_off", 0, 162, 168, 16, 16, HudShape::Disc, 0xFF808080, kHudDark},
      {"Kester_Kid_Seeking", 0, 180, 168, 24, 24, HudShape::Disc, 0xFFE08040, kHudDark},
      {"Arrow_White", 0, 206, 168, 12, 12, HudShape::Arrow, 0xFFFFFFFF, kHudDark},
      {"Dot_White", 0, 220, 168, 8, 8, HudShape::Disc, 0xFFFFFFFF, 0xFFFFFFFF},
      {"White_Star", 0, 230, 168, 12, 12, HudShape::Disc, 0xFFFFFFFF, kHudDark},
  };
}

// The countdown's pictures: the word in its colour, outlined dark, on clear
// ground in the middle of its box.
struct CountdownPicture
{
  const char* szName;
  const char* szWord;
  int iX, iY, iWidth, iHeight;
  uint32_t uiColour;
};

const CountdownPicture kCountdownPictures[] = {
    {"Ready", "READY", 0, 100, 120, 32, 0xFFF04838},
    {"Set", "SET", 122, 100, 72, 32, 0xFFF8C020},
    {"Go", "GO!", 0, 134, 72, 32, 0xFF48D848},
};

// The demo font's letters four times their grid: 28 pixels above the
// baseline, 24 apart.
constexpr int kCountdownGlyphHeight = 36, kCountdownInkHeight = 28;

// The lives counter's icon frames ("Loading_1" to "Loading_8"): a heart
// turning once about its upright axis, its back darker, along the bottom of
// the picture.
constexpr int kLifeFrames = 8, kLifeFrameSize = 22, kLifeFrameY = 233;

bool HudInside(const HudSection& a_rSection, int x, int y, bool& a_rbRim)
{
  const float fX = (float(x) + 0.5f) / float(a_rSection.iWidth) - 0.5f, fY = (float(y) + 0.5f) / float(a_rSection.iHeight) - 0.5f;
  const float fRim = 2.0f / float(a_rSection.iWidth < a_rSection.iHeight ? a_rSection.iWidth : a_rSection.iHeight);
  switch (a_rSection.eShape)
  {
    case HudShape::Box:
      a_rbRim = x < 2 || y < 2 || x >= a_rSection.iWidth - 2 || y >= a_rSection.iHeight - 2;
      return true;
    case HudShape::Disc:
    case HudShape::Ring:
    case HudShape::Window:
    {
      const float fRadius = std::sqrt(fX * fX + fY * fY);
      a_rbRim = fRadius > 0.5f - fRim;
      if (a_rSection.eShape == HudShape::Ring) return fRadius <= 0.5f && fRadius >= 0.42f;
      if (a_rSection.eShape == HudShape::Window) return fRadius > 0.44f;
      return fRadius <= 0.5f;
    }
    case HudShape::Note:
    {
      const int iLeft = a_rSection.iWidth / 16, iRight = a_rSection.iWidth - a_rSection.iWidth / 6;
      if (x < iLeft || x >= iRight) return false;
      const float fMiddle = 0.5f * float(iLeft + iRight), fDX = float(x) + 0.5f - fMiddle, fDY = float(y) + 0.5f - 0.5f * float(a_rSection.iHeight);
      a_rbRim = x < iLeft + 2 || y < 2 || x >= iRight - 2 || y >= a_rSection.iHeight - 2 ||
                fDX * fDX + fDY * fDY <= 0.09f * float(a_rSection.iHeight * a_rSection.iHeight);
      return true;
    }
    case HudShape::Arrow:
    {
      // A triangle from the top centre to the bottom corners.
      const float fHalf = 0.5f * (fY + 0.5f);
      a_rbRim = std::fabs(fX) > fHalf - fRim;
      return std::fabs(fX) <= fHalf;
    }
  }
  return false;
}

HudImage HudPicture(int a_iTexture, uint32_t a_uiWidth, uint32_t a_uiHeight)
{
  HudImage oImage{a_uiWidth, a_uiHeight, std::vector<uint32_t>(size_t(a_uiWidth) * a_uiHeight, 0)};
  for (const HudSection& rSection : HudSections())
  {
    if (rSection.iTexture != a_iTexture) continue;
    for (int y = 0; y < rSection.iHeight; y++)
      for (int x = 0; x < rSection.iWidth; x++)
      {
        bool bRim = false;
        if (HudInside(rSection, x, y, bRim)) oImage.Set(rSection.iX + x, rSection.iY + y, bRim ? rSection.uiRim : rSection.uiFill);
      }
  }
  return oImage;
}

// A dark outline round every pixel of the colour that has a clear
// neighbour, inside the box.
void OutlineHud(HudImage& a_rImage, int a_iX, int a_iY, int a_iWidth, int a_iHeight, uint32_t a_uiOutline)
{
  OutlinePicture(a_rImage.oPixels, a_rImage.uiWidth, a_iX, a_iY, a_iWidth, a_iHeight, a_uiOutline);
}

void DrawCountdownPictures(HudImage& a_rImage)
{
  GlyphCell oCell(kCountdownGlyphHeight, 0, kCountdownGlyphHeight);
  for (const CountdownPicture& rPicture : kCountdownPictures)
  {
    const int iLength = int(strlen(rPicture.szWord)), iAdvance = oCell.TextWidth('M');
    // The last letter's spacing column is not ink.
    const int iWordWidth = iLength * iAdvance - iAdvance / 6;
    const int iLeft = (rPicture.iWidth - iWordWidth) / 2, iTop = (rPicture.iHeight - kCountdownInkHeight) / 2;
    for (int i = 0; i < iLength; i++)
    {
      const uint32_t* pBits = oCell.Draw(rPicture.szWord[i], 0);
      for (int y = 0; y < kCountdownInkHeight; y++)
        for (int x = 0; x < oCell.Width(); x++)
        {
          const int iX = iLeft + i * iAdvance + x;
          if ((pBits[y * oCell.Width() + x] & 0xFFFFFF) && iX < rPicture.iWidth) a_rImage.Set(rPicture.iX + iX, rPicture.iY + iTop + y, rPicture.uiColour);
        }
    }
    OutlineHud(a_rImage, rPicture.iX, rPicture.iY, rPicture.iWidth, rPicture.iHeight, kHudDark);
  }
}

// Frame i shows the heart turned by i eighths of a turn: as wide as the
// cosine, edge on at a quarter turn, its back from there to three quarters.
void DrawLifeFrames(HudImage& a_rImage)
{
  constexpr uint32_t kFront = 0xFFE02838, kBack = 0xFF981828, kShine = 0xFFFFB8C0, kRim = 0xFF501010;
  for (int i = 0; i < kLifeFrames; i++)
  {
    const float fTurn = std::cos(float(i) * 6.2831853f / float(kLifeFrames));
    const float fWidth = std::fabs(fTurn) < 0.2f ? 0.2f : std::fabs(fTurn);
    const int iX0 = i * (kLifeFrameSize + 2);
    for (int y = 0; y < kLifeFrameSize; y++)
      for (int x = 0; x < kLifeFrameSize; x++)
      {
        // The heart (x^2 + y^2 - 1)^3 <= x^2 y^3, point up at the bottom.
        const float fU = (float(x) + 0.5f) / float(kLifeFrameSize) * 2.0f - 1.0f, fV = (float(y) + 0.5f) / float(kLifeFrameSize) * 2.0f - 1.0f;
        const float fHX = fU * 1.2f / fWidth, fHY = -fV * 1.2f + 0.13f;
        const float fR = fHX * fHX + fHY * fHY - 1.0f;
        if (fR * fR * fR > fHX * fHX * fHY * fHY * fHY) continue;
        const float fSX = fU / fWidth + 0.45f, fSY = fV + 0.3f;
        const bool bShine = fTurn > 0.0f && fSX * fSX + fSY * fSY < 0.05f;
        a_rImage.Set(iX0 + x, kLifeFrameY + y, bShine ? kShine : (fTurn >= 0.0f ? kFront : kBack));
      }
    OutlineHud(a_rImage, iX0, kLifeFrameY, kLifeFrameSize, kLifeFrameSize, kRim);
  }
}

}  // namespace guihud

using namespace guihud;

std::vector<TextureSectionRecord> DemoHudSections()
{
  std::vector<TextureSectionRecord> aRecords;
  for (const HudSection& rSection : HudSections())
    aRecords.push_back({rSection.szName, kDemoHudTextures[rSection.iTexture], rSection.iX, rSection.iY, rSection.iX + rSection.iWidth,
                        rSection.iY + rSection.iHeight});
  for (const CountdownPicture& rPicture : kCountdownPictures)
    aRecords.push_back({rPicture.szName, kDemoHudTextures[0], rPicture.iX, rPicture.iY, rPicture.iX + rPicture.iWidth, rPicture.iY + rPicture.iHeight});
  for (int i = 0; i < kLifeFrames; i++)
  {
    static const char* const aszFrames[kLifeFrames] = {"Loading_1", "Loading_2", "Loading_3", "Loading_4",
                                                       "Loading_5", "Loading_6", "Loading_7", "Loading_8"};
    const int iX = i * (kLifeFrameSize + 2);
    aRecords.push_back({aszFrames[i], kDemoHudTextures[0], iX, kLifeFrameY, iX + kLifeFrameSize, kLifeFrameY + kLifeFrameSize});
  }
  aRecords.push_back({"Map_EnvMain", kDemoHudTextures[2], 0, 0, int(kDemoMapSize), int(kDemoMapSize)});
  // The yard games' maps show the same picture.
  aRecords.push_back({"Map_Chasing_Chicks", kDemoHudTextures[2], 0, 0, int(kDemoMapSize), int(kDemoMapSize)});
  // The car chase's map of its race field, on the same picture.
  aRecords.push_back({"Chase_Map_512", kDemoHudTextures[2], 0, 0, int(kDemoMapSize), int(kDemoMapSize)});
  aRecords.push_back({"Map_Veggie_Patch", kDemoHudTextures[2], 0, 0, int(kDemoMapSize), int(kDemoMapSize)});
  // The honey game's woods, and its swarms' view cones as target rings.
  aRecords.push_back({"Map_Woods", kDemoHudTextures[2], 0, 0, int(kDemoMapSize), int(kDemoMapSize)});
  // Precision squirt's other courses.
  for (const char* szMap : {"Map_Tovins_Hill", "Map_Pellow_Farm", "Map_Golf_Course", "Map_Junkyard"})
    aRecords.push_back({szMap, kDemoHudTextures[2], 0, 0, int(kDemoMapSize), int(kDemoMapSize)});
  aRecords.push_back({"unit", kDemoHudTextures[0], 84, 168, 100, 184});
  return aRecords;
}

std::vector<uint8_t> DemoMapTexture(const std::function<uint32_t(float, float)>& a_rColourAt)
{
  HudImage oImage{kDemoMapSize, kDemoMapSize, std::vector<uint32_t>(size_t(kDemoMapSize) * kDemoMapSize, 0)};
  for (uint32_t y = 0; y < kDemoMapSize; y++)
    for (uint32_t x = 0; x < kDemoMapSize; x++)
    {
      // The texel's centre in map coordinates, back to the world's x and z.
      const float fU = (float(x) + 0.5f) / float(kDemoMapSize), fV = (float(y) + 0.5f) / float(kDemoMapSize);
      oImage.Set(int(x), int(y), a_rColourAt((fU - kDemoMapUOffset) / kDemoMapUScale, -(fV - kDemoMapVOffset) / kDemoMapVScale));
    }
  return HudDDS(oImage);
}

std::vector<LibraryTexture> DemoHudTextures()
{
  // Without a world of its own the map is plain grass with a grid every
  // 20 units.
  auto Grass = [](float a_fX, float a_fZ) -> uint32_t {
    const bool bLine = std::fabs(std::remainder(a_fX, 20.0f)) < 1.5f || std::fabs(std::remainder(a_fZ, 20.0f)) < 1.0f;
    return bLine ? 0xFF3C7028u : 0xFF5C9C3Cu;
  };
  HudImage oMain = HudPicture(0, 256, 256);
  DrawCountdownPictures(oMain);
  DrawLifeFrames(oMain);
  return {{kDemoHudTextures[0], HudDDS(oMain)},
          {kDemoHudTextures[1], HudDDS(HudPicture(1, 256, 128))},
          {kDemoHudTextures[2], DemoMapTexture(Grass)}};
}

}  // namespace fixtures
