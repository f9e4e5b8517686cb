// What the main game's pack lists, gathered from the families that write
// the libraries.
#pragma once

#include <string>
#include <vector>

namespace demoworld {

// The main game's asset file: the units' models and libraries.
constexpr const char* kMainGameAssetFile = "Data/Assets/lib_maingame.kvz";

std::vector<std::string> MainGameMaterialLibraries();
std::vector<std::string> MainGameKeyLibraries();

}  // namespace demoworld
