// The controls file: every input map the game asks for by name, keyboard
// and mouse keys bound to the commands of walking, riding and the menus.
#include "DemoWorld/DemoControls.h"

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

}  // namespace controls_detail

using namespace controls_detail;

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
      {kBikeInputMap, PlayCommands()},
      {"ASlideshowState", DialogCommands()},
      {"AInteriorNetworkPlacementState", EditorCommands()},
  };
  // One map for each mini-game state; the games themselves come later.
  for (const char* szGame : {"APastRelPoolMiniGame", "ABikeMicroGame", "ACarChaseMiniGameState", "AHerdingMinigameState",
                             "AChickenFireMinigameState", "ACookingMiniGame", "ACowTippingMiniGameState", "ADartMiniGame",
                             "AGateCrashMinigameState", "AGolfMinigameState", "AGopherShopGame", "AHoneyCollectingGame", "AStatuesMiniGameState",
                             "ATapperMiniGameState", "AVeggiePatchDefenderGame", "AWhackARaccMiniGameState"})
    oMaps.push_back({szGame, MiniGameCommands()});
  // The shop's and the kitchen's pages go back with "Cancel".
  for (fixtures::ControlsMap& rMap : oMaps)
    if (rMap.oName == "AGopherShopGame" || rMap.oName == "ACookingMiniGame") rMap.aCommands.push_back({"Cancel", {"Backspace"}});
  // The kitchen opens its recipe book with "Use".
  for (fixtures::ControlsMap& rMap : oMaps)
    if (rMap.oName == "ACookingMiniGame") rMap.aCommands.push_back({"Use", {"U"}});
  // Golf's gopher goes forward and back with "Up" and "Down"; its camera
  // zooms with the world map's keys.
  for (fixtures::ControlsMap& rMap : oMaps)
    if (rMap.oName == "AGolfMinigameState")
    {
      rMap.aCommands.push_back({"Up", {"W"}});
      rMap.aCommands.push_back({"Down", {"S"}});
      rMap.aCommands.push_back({"ZoomOut", {"Prior"}});
      rMap.aCommands.push_back({"ZoomIn", {"Next"}});
    }
  // The statues' poses and their drop to all fours, and the chicken bash's
  // pitch, take "Up" and "Down" on the walking keys.
  for (fixtures::ControlsMap& rMap : oMaps)
    if (rMap.oName == "AStatuesMiniGameState" || rMap.oName == "AChickenFireMinigameState")
    {
      rMap.aCommands.push_back({"Up", {"W", "Up"}});
      rMap.aCommands.push_back({"Down", {"S", "Down"}});
    }
  // The car chase drives on held keys, each reported again when it comes up.
  for (fixtures::ControlsMap& rMap : oMaps)
    if (rMap.oName == "ACarChaseMiniGameState")
      for (const auto& rCommand : Commands{{"ForwardWithUp", {"W", "Up"}}, {"BackwardWithUp", {"S", "Down"}}, {"LeftWithUp", {"A", "Left"}},
                                            {"RightWithUp", {"D", "Right"}}, {"Horn", {"H"}}})
        rMap.aCommands.push_back(rCommand);
  // Whack-a-raccoon's ring: a held key moves it one hole and back on
  // release; the mouse ("Cursor Axis") aims it at the hole under the pointer.
  for (fixtures::ControlsMap& rMap : oMaps)
    if (rMap.oName == "AWhackARaccMiniGameState")
      for (const auto& rCommand : Commands{{"ForwardWithUp", {"W", "Up"}}, {"BackwardWithUp", {"S", "Down"}}, {"LeftWithUp", {"A", "Left"}},
                                            {"RightWithUp", {"D", "Right"}}, {"Move", {"Cursor Axis"}}})
        rMap.aCommands.push_back(rCommand);
  // The tapper's bartender changes lanes and runs on held keys too. F is
  // his Shoot alone: "Switch" takes a release, which would keep Shoot's.
  for (fixtures::ControlsMap& rMap : oMaps)
    if (rMap.oName == "ATapperMiniGameState")
    {
      for (auto& rCommand : rMap.aCommands)
        if (rCommand.first == "Switch") rCommand.second = {"G"};
      for (const auto& rCommand : Commands{{"ForwardWithUp", {"W", "Up"}}, {"BackwardWithUp", {"S", "Down"}}, {"LeftWithUp", {"A", "Left"}},
                                            {"RightWithUp", {"D", "Right"}}})
        rMap.aCommands.push_back(rCommand);
    }
  a_rData.Add("Data/Options/Controls_Win.kvz", fixtures::PropertyTreeWriter::WriteFile(fixtures::MakeControls(oMaps)));
}

const FamilyRegistration kControlsFamily{"controls", 20, WriteControlsFiles};

}  // namespace demoworld
