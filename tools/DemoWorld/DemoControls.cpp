// The controls file: every input map the game asks for by name, keyboard
// and mouse keys bound to the commands of walking, riding and the menus.
#include "DemoWorld/DemoControls.h"

#include <algorithm>
#include <stdexcept>

#include "DemoWorld/DemoFamilies.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace controls_detail {

typedef std::vector<std::pair<std::string, std::vector<std::string>>> Commands;

Commands DialogCommands()
{
  return {{"OK", {"Return", "Space"}},  {"Cancel", {"Escape"}}, {"Back", {"Backspace"}}, {"Select", {"Return"}},
          {"Up", {"Up"}},               {"Down", {"Down"}},     {"Left", {"Left"}},      {"Right", {"Right"}},
          // Skips a line of a conversation.
          {"Interact", {"E"}},
          // The world map's zoom.
          {"ZoomOut", {"Prior"}},       {"ZoomIn", {"Next"}},
          // A pad's Start: the character panel's choice of gender.
          {"Start", {"F1"}}};
}

// On foot and on the bike: the same keys.
Commands PlayCommands()
{
  return {{"Forward", {"W", "Up"}},
          {"Backward", {"S", "Down"}},
          {"Left", {"A", "Left"}},
          {"Right", {"D", "Right"}},
          {"Jump", {"Space"}},
          {"SuperSpeed", {"Left Shift", "R"}},
          {"Interact", {"E"}},
          {"Leave", {"Q"}},
          {"Accelerator", {"W"}},
          {"Brake", {"S"}},
          {"Bell", {"B"}},
          {"Inventory", {"I"}},
          // Not Tab: held, Tab listens for a cheat code and takes the keys.
          {"Switch", {"F"}},
          {"Shoot", {"Left Control"}},
          {"RotateCameraCW", {"X"}},
          {"RotateCameraCCW", {"Z"}}};
}

// On the bike the walking's keys, and the boost ("Trick1") on Left Shift,
// which walking gives "SuperSpeed".
Commands BikeCommands()
{
  Commands oCommands = PlayCommands();
  for (auto& rCommand : oCommands)
    if (rCommand.first == "SuperSpeed") rCommand.second = {"R"};
  oCommands.push_back({"Trick1", {"Left Shift"}});
  return oCommands;
}

// The play state's own: the pause menu, the world map and the developer
// menu.
Commands FreeRoamCommands()
{
  return {{"Menu", {"Escape"}}, {"Quit", {"Escape"}}, {"Select", {"M"}}, {"DebugMenu", {"Grave"}}};
}

// The mini-games' states: walking with the play state's keys.
Commands MiniGameCommands()
{
  Commands oCommands = PlayCommands();
  for (const auto& rCommand : FreeRoamCommands()) oCommands.push_back(rCommand);
  // "Shoot" also on F, a key the key scripts can name.
  for (auto& rCommand : oCommands)
    if (rCommand.first == "Shoot") rCommand.second.push_back("F");
  return oCommands;
}

// The network editor: W/A/S/D and Q/E fly, the arrows turn, the wheel
// lifts and lowers, Escape leaves.
Commands EditorCommands()
{
  return {{"Forward", {"W"}},          {"Backward", {"S"}},        {"Left", {"A"}},           {"Right", {"D"}},
          {"Up", {"Q", "Wheel Fwd"}},  {"Down", {"E", "Wheel Back"}}, {"LookLeft", {"Left"}}, {"LookRight", {"Right"}},
          {"LookUp", {"Up"}},          {"LookDown", {"Down"}},     {"Quit", {"Escape"}}};
}

struct GameControls
{
  std::string oMap;
  int iPlace;
  Commands aCommands;
};

// The games' maps as their writers' files register them (before main).
std::vector<GameControls>& RegisteredControls()
{
  static std::vector<GameControls> s_aControls;
  return s_aControls;
}

}  // namespace controls_detail

using namespace controls_detail;

MiniGameControls::MiniGameControls(const char* a_szMap, int a_iPlace, const std::vector<std::pair<std::string, std::vector<std::string>>>& a_rCommands)
{
  RegisteredControls().push_back({a_szMap, a_iPlace, a_rCommands});
}

void WriteControlsFiles(DataSet& a_rData)
{
  // The inventory shelf reads the play state's map: its keys and its prompt;
  // Interact uses its centre item.
  Commands oFreeRoam = FreeRoamCommands();
  for (const auto& rCommand : Commands{{"Inventory", {"I"}}, {"Left", {"Left"}}, {"Right", {"Right"}}, {"Interact", {"E"}},
                                          // The farmer train's "get down".
                                          {"Quad", {"G"}}})
    oFreeRoam.push_back(rCommand);
  std::vector<fixtures::ControlsMap> oMaps = {
      {"DialogInputMap", DialogCommands()},
      {"NormalPastrel", oFreeRoam},
      {kPlayerInputMap, PlayCommands()},
      {kBikeInputMap, BikeCommands()},
      {"ASlideshowState", DialogCommands()},
      {"AInteriorNetworkPlacementState", EditorCommands()},
  };
  // One map for each mini-game state, by place; a place or a map given
  // twice is refused.
  std::vector<GameControls> aGames = RegisteredControls();
  std::sort(aGames.begin(), aGames.end(), [](const GameControls& a, const GameControls& b) { return a.iPlace < b.iPlace; });
  for (size_t i = 0; i < aGames.size(); i++)
  {
    if (i > 0 && aGames[i].iPlace == aGames[i - 1].iPlace)
      throw std::logic_error("the input maps " + aGames[i - 1].oMap + " and " + aGames[i].oMap + " share a place");
    for (const fixtures::ControlsMap& rMap : oMaps)
      if (rMap.oName == aGames[i].oMap) throw std::logic_error("the input map " + rMap.oName + " registered twice");
    Commands oCommands = MiniGameCommands();
    for (const auto& rCommand : aGames[i].aCommands)
    {
      const auto it = std::find_if(oCommands.begin(), oCommands.end(), [&rCommand](const auto& r) { return r.first == rCommand.first; });
      if (it != oCommands.end()) it->second = rCommand.second;
      else oCommands.push_back(rCommand);
    }
    oMaps.push_back({aGames[i].oMap, oCommands});
  }
  a_rData.Add("Data/Options/Controls_Win.kvz", fixtures::PropertyTreeWriter::WriteFile(fixtures::MakeControls(oMaps)));
}

const FamilyRegistration kControlsFamily{"controls", 20, WriteControlsFiles};

}  // namespace demoworld
