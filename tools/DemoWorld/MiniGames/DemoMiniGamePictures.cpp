// The mini-games' instruction pictures ("Instructions_<Game>") and load
// screens ("bkg_<Game>") that their writers do not draw themselves: a sky
// over the game's ground, with the game's colour as a board in the middle;
// the instruction picture adds pale lines under the board, as if of text.
#include "DemoWorld/DemoFamilies.h"

namespace demoworld {

namespace minigamepictures_detail {

uint32_t PicturePixel(const MiniGamePictures& a_rPictures, bool a_bInstructions, float x, float y)
{
  if (x > 220 && x < 420 && y > 120 && y < 280)
  {
    const bool bRim = x < 226 || x > 414 || y < 126 || y > 274;
    return bRim ? 0xFF202020u : a_rPictures.uiBoard;
  }
  // Lines of "text" under the board.
  if (a_bInstructions && x > 160 && x < 480 && ((y > 320 && y < 332) || (y > 350 && y < 362) || (y > 380 && y < 392 && x < 400)))
    return 0xFFF0F0E0u;
  return y < 240 ? a_rPictures.uiSky : a_rPictures.uiGround;
}

}  // namespace minigamepictures_detail

using namespace minigamepictures_detail;

void AddMiniGamePictures(DataSet& a_rData, const MiniGamePictures& a_rPictures)
{
  if (a_rPictures.bInstructions)
    AddDemoPicture(a_rData, std::string("Instructions_") + a_rPictures.szGame,
                   [&a_rPictures](float x, float y) { return PicturePixel(a_rPictures, true, x, y); });
  if (a_rPictures.bLoading)
    AddDemoPicture(a_rData, std::string("bkg_") + a_rPictures.szGame, [&a_rPictures](float x, float y) { return PicturePixel(a_rPictures, false, x, y); });
}

}  // namespace demoworld
