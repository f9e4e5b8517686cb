/*
 * Gathers the icons that other files register during static initialisation and turns them into one
 * 512 x 256 picture plus the table that names its tiles. Both outputs go through the same sorted
 * and checked list, so a bad tile number stops either of them with an exception. They work out a
 * tile's corner with the same arithmetic, which has to stay equal in both or names would point at
 * the wrong pixels.
 */
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "Fixtures/AssetWriter.h"

namespace demoworld {

namespace minigameicons_detail {

const char* const kIconTexture = "gui_minigame_icons.tga";
constexpr uint32_t kIconsWidth = 512, kIconsHeight = 256;
constexpr int kIconSize = 64, kIconsPerRow = int(kIconsWidth) / kIconSize, kIconTiles = kIconsPerRow * int(kIconsHeight) / kIconSize;

// The icons as their files register them (before main).
std::vector<MiniGameIcon>& RegisteredIcons()
{
  // Built on first use, because the registrations run from other files' static objects and the
  // order between files is not fixed.
  static std::vector<MiniGameIcon> s_aIcons;
  return s_aIcons;
}

// The figure covers the pixel (x, y) of a tile, both 0..kIconSize.
bool InFigure(IconFigure a_eFigure, int a_iX, int a_iY)
{
  // Doubling keeps the middle, which lies between pixels 31 and 32, in whole numbers: pixel 0
  // gives -63 and pixel 63 gives 63. The limits below are therefore twice the size in pixels, so a
  // disc's 36 is a radius of 18.
  const int dX = 2 * a_iX + 1 - kIconSize, dY = 2 * a_iY + 1 - kIconSize;  // twice from the middle
  const int iAbsX = dX < 0 ? -dX : dX, iAbsY = dY < 0 ? -dY : dY;
  const int iD2 = dX * dX + dY * dY;
  switch (a_eFigure)
  {
    case IconFigure::DISC: return iD2 <= 36 * 36;
    case IconFigure::RING: return iD2 <= 40 * 40 && iD2 >= 24 * 24;
    // The point is at the top: the allowed half width grows from nothing at dY -36 to 36 at dY 36.
    case IconFigure::TRIANGLE: return dY >= -36 && dY <= 36 && iAbsX * 2 <= dY + 36;
    case IconFigure::DIAMOND: return iAbsX + iAbsY <= 40;
    case IconFigure::CROSS: return (iAbsX <= 8 && iAbsY <= 40) || (iAbsY <= 8 && iAbsX <= 40);
    // The bands follow the tile's own rows, not the middle: the square covers rows 12 to 51, which
    // leaves bands at 16 to 23, 32 to 39 and 48 to 51.
    case IconFigure::STRIPES: return iAbsX <= 40 && iAbsY <= 40 && (a_iY / 8) % 2 == 0;
    case IconFigure::BARS: return iAbsY <= 40 && iAbsX >= 8 && iAbsX <= 24;
    case IconFigure::SQUARE: return iAbsX <= 30 && iAbsY <= 30;
  }
  return false;
}

}  // namespace minigameicons_detail

using namespace minigameicons_detail;

// Copies the struct but not the text behind szName, which must outlive the list; a string literal
// does.
MiniGameIconRegistration::MiniGameIconRegistration(const MiniGameIcon& a_rIcon)
{
  RegisteredIcons().push_back(a_rIcon);
}

std::vector<MiniGameIcon> MiniGameIcons()
{
  std::vector<MiniGameIcon> aIcons = RegisteredIcons();
  // Sorting puts equal tiles side by side, so comparing each icon with the one before finds every
  // duplicate.
  std::sort(aIcons.begin(), aIcons.end(), [](const MiniGameIcon& a, const MiniGameIcon& b) { return a.iTile < b.iTile; });
  for (size_t i = 0; i < aIcons.size(); i++)
  {
    if (aIcons[i].iTile < 0 || aIcons[i].iTile >= kIconTiles)
      throw std::logic_error(std::string("mini-game icon ") + aIcons[i].szName + " outside the icons' picture: tile " + std::to_string(aIcons[i].iTile));
    if (i > 0 && aIcons[i].iTile == aIcons[i - 1].iTile)
      throw std::logic_error(std::string("mini-game icons ") + aIcons[i - 1].szName + " and " + aIcons[i].szName + " share the tile " +
                             std::to_string(aIcons[i].iTile));
  }
  return aIcons;
}

std::vector<fixtures::TextureSectionRecord> MiniGameIconSections()
{
  std::vector<fixtures::TextureSectionRecord> aRecords;
  for (const MiniGameIcon& rIcon : MiniGameIcons())
  {
    // Tile 15 is column 7 of row 1, so its section runs from (448, 64) to (512, 128).
    const int iX = rIcon.iTile % kIconsPerRow * kIconSize, iY = rIcon.iTile / kIconsPerRow * kIconSize;
    aRecords.push_back({rIcon.szName, kIconTexture, iX, iY, iX + kIconSize, iY + kIconSize});
  }
  return aRecords;
}

std::vector<fixtures::LibraryTexture> MiniGameIconTextures()
{
  // Tiles that no icon takes stay at zero, which is fully transparent in this format.
  std::vector<uint32_t> aPixels(size_t(kIconsWidth) * kIconsHeight, 0);
  for (const MiniGameIcon& rIcon : MiniGameIcons())
  {
    const int iX0 = rIcon.iTile % kIconsPerRow * kIconSize, iY0 = rIcon.iTile / kIconsPerRow * kIconSize;
    for (int y = 0; y < kIconSize; y++)
      for (int x = 0; x < kIconSize; x++)
      {
        const bool bRim = x < 3 || y < 3 || x >= kIconSize - 3 || y >= kIconSize - 3;
        const uint32_t c = bRim ? 0xFF202020u : InFigure(rIcon.eFigure, x, y) ? rIcon.uiFigure : rIcon.uiFill;
        aPixels[size_t(iY0 + y) * kIconsWidth + size_t(iX0 + x)] = c;
      }
  }
  std::vector<uint8_t> oFile = fixtures::MakeDDS(kIconsWidth, kIconsHeight, fixtures::DDSFormat::A8R8G8B8, 0);
  // A DDS file's pixels start after 128 bytes, the 4 of its magic and the 124 of its header. The
  // buffer must already have room for the 512 * 256 * 4 bytes copied here.
  memcpy(oFile.data() + 128, aPixels.data(), aPixels.size() * 4);
  return {{kIconTexture, oFile}};
}

}  // namespace demoworld
