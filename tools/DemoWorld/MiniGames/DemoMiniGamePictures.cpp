// The mini-games' instruction pictures ("Instructions_<Game>") and load
// screens ("bkg_<Game>") that their own writers do not make: a sky over the
// game's ground, with the game's colour as a board in the middle; the
// instruction picture adds pale lines under the board, as if of text.
#include "DemoWorld/DemoFamilies.h"

namespace demoworld {

namespace minigamepictures_detail {

struct MiniGamePicture
{
  const char* szGame;
  uint32_t uiSky, uiGround, uiBoard;
  bool bInstructions, bLoading;
};

// Cow tipping's instruction picture and the bike race's load screen are
// their writers'.
const MiniGamePicture kPictures[] = {
    {"Whack", 0xFF78B4E6u, 0xFF4C8C34u, 0xFF8A5A30u, true, true},
    {"ChickenLaunch", 0xFF88C0F0u, 0xFF5C9A3Au, 0xFFE0A030u, true, true},
    {"Statues", 0xFF90B8E0u, 0xFF4E8A3Cu, 0xFF7A7A8Au, true, true},
    {"CarChase", 0xFF6898D0u, 0xFF707070u, 0xFFC03030u, true, true},
    {"GateCrash", 0xFF80A8D8u, 0xFF6A4A2Au, 0xFFD0B080u, true, true},
    {"Pool", 0xFF203048u, 0xFF305878u, 0xFF207040u, true, true},
    {"BikeRace", 0xFF78B4E6u, 0xFF4C8C34u, 0xFF3050C0u, true, false},
    {"ChasingChicks", 0xFF88C0F0u, 0xFF8A7040u, 0xFFF0D040u, true, true},
    {"VeggiePatch", 0xFF78B4E6u, 0xFF5A4020u, 0xFF40A040u, true, true},
    {"CowTipping", 0xFF101838u, 0xFF1C3A1Cu, 0xFF60C060u, false, true},
    {"Tapper", 0xFF302018u, 0xFF6A4020u, 0xFFF0C040u, true, true},
    {"Golf", 0xFF88C0F0u, 0xFF50B050u, 0xFFFFFFFFu, true, true},
    {"Darts", 0xFF302018u, 0xFF5A3418u, 0xFFE03030u, true, true},
    {"CoopDefender", 0xFF101838u, 0xFF2A3A20u, 0xFFF0E0A0u, true, true},
    {"PrecisionSquirt", 0xFF78B4E6u, 0xFF4C8C34u, 0xFF4090E0u, true, true},
    {"Honey", 0xFF406848u, 0xFF2C4A24u, 0xFFE0B020u, true, true},
    {"Pellow", 0xFF90B8E0u, 0xFF4E8A3Cu, 0xFFC060A0u, true, true},
};

uint32_t PicturePixel(const MiniGamePicture& a_rPicture, bool a_bInstructions, float x, float y)
{
  if (x > 220 && x < 420 && y > 120 && y < 280)
  {
    const bool bRim = x < 226 || x > 414 || y < 126 || y > 274;
    return bRim ? 0xFF202020u : a_rPicture.uiBoard;
  }
  // Lines of "text" under the board.
  if (a_bInstructions && x > 160 && x < 480 && ((y > 320 && y < 332) || (y > 350 && y < 362) || (y > 380 && y < 392 && x < 400)))
    return 0xFFF0F0E0u;
  return y < 240 ? a_rPicture.uiSky : a_rPicture.uiGround;
}

}  // namespace minigamepictures_detail

using namespace minigamepictures_detail;

void WriteMiniGamePictureFiles(DataSet& a_rData)
{
  for (const MiniGamePicture& rPicture : kPictures)
  {
    if (rPicture.bInstructions)
      AddDemoPicture(a_rData, std::string("Instructions_") + rPicture.szGame,
                     [&rPicture](float x, float y) { return PicturePixel(rPicture, true, x, y); });
    if (rPicture.bLoading)
      AddDemoPicture(a_rData, std::string("bkg_") + rPicture.szGame, [&rPicture](float x, float y) { return PicturePixel(rPicture, false, x, y); });
  }
}

const FamilyRegistration kMinigamePicturesFamily{"minigame_pictures", 280, WriteMiniGamePictureFiles};

}  // namespace demoworld
