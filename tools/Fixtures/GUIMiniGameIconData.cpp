// The mini-games' icons ("Icon_<Game>": the party carousel, the score card)
// on a picture of their own: each a coloured tile with a rim and a pale
// figure of its own, so neighbours in the carousel tell apart.
#include "Fixtures/GUIDemoData.h"

#include <cstring>

namespace fixtures {

// Paints a set of 64-pixel icon tiles into one texture and describes where each tile lies in it. A
// single static table drives both halves: one function rasterises it into an A8R8G8B8 DDS file,
// the other turns it into named section rectangles. Both derive a tile's place from its index in
// the table, so their grid arithmetic must stay identical, or names would point at the wrong
// picture.
const char* const kDemoMiniGameIconTexture = "gui_minigame_icons.tga";

namespace minigameicons {

// Eight tiles to a row and four rows give room for 32 icons; a longer table would write past the
// pixel buffer unless the height grows.
constexpr uint32_t kIconsWidth = 512, kIconsHeight = 256;
constexpr int kIconSize = 64, kIconsPerRow = int(kIconsWidth) / kIconSize;

enum class Figure
{
  DISC,
  RING,
  TRIANGLE,
  DIAMOND,
  CROSS,
  STRIPES,
  BARS,
  SQUARE,
};

struct MiniGameIcon
{
  const char* szName;
  uint32_t uiFill, uiFigure;
  Figure eFigure;
};

const std::vector<MiniGameIcon>& Icons()
{
  // Colours are 0xAARRGGBB. Reordering entries moves tiles and sections together, since both
  // follow the index.
  static const std::vector<MiniGameIcon> s_aIcons = {
      {"Icon_Whack", 0xFF8A5A30, 0xFFE0E0E0, Figure::DISC},
      {"Icon_ChickenLaunch", 0xFFE0A030, 0xFFFFFFFF, Figure::TRIANGLE},
      {"Icon_Statues", 0xFF7A7A8A, 0xFFF0F0F0, Figure::BARS},
      {"Icon_CarChase", 0xFFC03030, 0xFFFFE040, Figure::SQUARE},
      {"Icon_GateCrash", 0xFF6A4A2A, 0xFFD0B080, Figure::CROSS},
      {"Icon_Pool", 0xFF207040, 0xFFF0F0F0, Figure::RING},
      {"Icon_BikeRace", 0xFF3050C0, 0xFFFFFFFF, Figure::RING},
      {"Icon_ChasingChicks", 0xFFF0D040, 0xFF804010, Figure::DISC},
      {"Icon_VeggiePatch", 0xFF40A040, 0xFFF08020, Figure::TRIANGLE},
      {"Icon_CowTipping", 0xFF60C060, 0xFFFFFFFF, Figure::SQUARE},
      {"Icon_Tapper", 0xFFA06020, 0xFFF0C040, Figure::BARS},
      {"Icon_Golf", 0xFF50B050, 0xFFFFFFFF, Figure::DISC},
      {"Icon_Darts", 0xFF303030, 0xFFE03030, Figure::RING},
      {"Icon_CoopDefender", 0xFF402060, 0xFFF0E0A0, Figure::DIAMOND},
      {"Icon_PrecisionSquirt", 0xFF4090E0, 0xFFFFFFFF, Figure::CROSS},
      {"Icon_Honey", 0xFFE0B020, 0xFF604010, Figure::STRIPES},
      {"Icon_Pellow", 0xFFC060A0, 0xFFFFFFFF, Figure::DIAMOND},
  };
  return s_aIcons;
}

// The figure covers the pixel (x, y) of a tile, both 0..kIconSize.
bool InFigure(Figure a_eFigure, int a_iX, int a_iY)
{
  // Doubling keeps the centre between pixels 31 and 32 in integers: the values are odd, -63 to 63,
  // so figures come out symmetric. The limits below are doubled too: 36 is a radius of 18 pixels.
  const int dX = 2 * a_iX + 1 - kIconSize, dY = 2 * a_iY + 1 - kIconSize;  // twice from the middle
  const int iAbsX = dX < 0 ? -dX : dX, iAbsY = dY < 0 ? -dY : dY;
  const int iD2 = dX * dX + dY * dY;
  switch (a_eFigure)
  {
    case Figure::DISC: return iD2 <= 36 * 36;
    case Figure::RING: return iD2 <= 40 * 40 && iD2 >= 24 * 24;
    // Point up: the allowed half width grows from nothing at the top to the full 36 at the base.
    case Figure::TRIANGLE: return dY >= -36 && dY <= 36 && iAbsX * 2 <= dY + 36;
    case Figure::DIAMOND: return iAbsX + iAbsY <= 40;
    case Figure::CROSS: return (iAbsX <= 8 && iAbsY <= 40) || (iAbsY <= 8 && iAbsX <= 40);
    // Bands follow the tile's rows, not the middle: rows 16-23, 32-39 and 48-51 are filled, the
    // last cut short by the limit of 40.
    case Figure::STRIPES: return iAbsX <= 40 && iAbsY <= 40 && (a_iY / 8) % 2 == 0;
    case Figure::BARS: return iAbsY <= 40 && iAbsX >= 8 && iAbsX <= 24;
    case Figure::SQUARE: return iAbsX <= 30 && iAbsY <= 30;
  }
  return false;
}

std::vector<uint8_t> IconsDDS()
{
  // Places without an icon stay zero, fully transparent.
  std::vector<uint32_t> aPixels(size_t(kIconsWidth) * kIconsHeight, 0);
  const std::vector<MiniGameIcon>& rIcons = Icons();
  for (size_t i = 0; i < rIcons.size(); i++)
  {
    const int iX0 = int(i) % kIconsPerRow * kIconSize, iY0 = int(i) / kIconsPerRow * kIconSize;
    for (int y = 0; y < kIconSize; y++)
      for (int x = 0; x < kIconSize; x++)
      {
        const bool bRim = x < 3 || y < 3 || x >= kIconSize - 3 || y >= kIconSize - 3;
        const uint32_t c = bRim ? 0xFF202020u : InFigure(rIcons[i].eFigure, x, y) ? rIcons[i].uiFigure : rIcons[i].uiFill;
        aPixels[size_t(iY0 + y) * kIconsWidth + size_t(iX0 + x)] = c;
      }
  }
  std::vector<uint8_t> oFile = MakeDDS(kIconsWidth, kIconsHeight, DDSFormat::A8R8G8B8, 0);
  // Pixels start after the 4-byte magic and 124-byte DDS header.
  memcpy(oFile.data() + 128, aPixels.data(), aPixels.size() * 4);
  return oFile;
}

}  // namespace minigameicons

std::vector<TextureSectionRecord> DemoMiniGameIconSections()
{
  using namespace minigameicons;
  std::vector<TextureSectionRecord> aRecords;
  const std::vector<MiniGameIcon>& rIcons = Icons();
  for (size_t i = 0; i < rIcons.size(); i++)
  {
    const int iX = int(i) % kIconsPerRow * kIconSize, iY = int(i) / kIconsPerRow * kIconSize;
    // Right and bottom are exclusive: index 9 gives 64, 64, 128, 128.
    aRecords.push_back({rIcons[i].szName, kDemoMiniGameIconTexture, iX, iY, iX + kIconSize, iY + kIconSize});
  }
  return aRecords;
}

std::vector<LibraryTexture> DemoMiniGameIconTextures()
{
  return {{kDemoMiniGameIconTexture, minigameicons::IconsDDS()}};
}

}  // namespace fixtures
