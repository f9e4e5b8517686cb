// The names of the input maps that unit data refers to.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace demoworld {

// The player's walking and the bike's map; the play state has a map of its
// own ("NormalPastrel"), so that no key reaches the camera through both.
constexpr const char* kPlayerInputMap = "PlayerOnFoot";
constexpr const char* kBikeInputMap = "BikeInputMap";

// A mini-game state's input map, registered from its writer's file: the
// play state's walking keys with a_rCommands, each replacing the keys of the
// walking command of its name or added after them. The games' maps follow
// the others by their places (DemoControls.cpp):
//   const MiniGameControls kWhackControls{"AWhackARaccMiniGameState", 150, {{"Move", {"Cursor Axis"}}}};
struct MiniGameControls
{
  MiniGameControls(const char* a_szMap, int a_iPlace, const std::vector<std::pair<std::string, std::vector<std::string>>>& a_rCommands);
};

}  // namespace demoworld
