// The mini-games' icons ("Icon_<Game>": the party carousel, the score card)
// on a picture of their own, 64 x 64 tiles eight a row: each a coloured tile
// with a rim and a pale figure of its own, so neighbours in the carousel tell
// apart. Each game's writer registers its icon from its own file, at the
// tile of its place in the games' table:
//
//   const MiniGameIconRegistration kWhackIcon{{"Icon_Whack", 0, 0xFF8A5A30, 0xFFE0E0E0, IconFigure::DISC}};
#pragma once

#include <cstdint>
#include <vector>

#include "Fixtures/GUIDemoData.h"

namespace demoworld {

enum class IconFigure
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
  int iTile;
  uint32_t uiFill, uiFigure;
  IconFigure eFigure;
};

struct MiniGameIconRegistration
{
  explicit MiniGameIconRegistration(const MiniGameIcon& a_rIcon);
};

// The registered icons by tile. Throws std::logic_error for a tile outside
// the picture or taken twice.
std::vector<MiniGameIcon> MiniGameIcons();
// Their sections and their picture, for the GUI's tables.
std::vector<fixtures::TextureSectionRecord> MiniGameIconSections();
std::vector<fixtures::LibraryTexture> MiniGameIconTextures();

}  // namespace demoworld
