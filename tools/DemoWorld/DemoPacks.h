// What the main game's pack lists, gathered from the families that write
// the libraries.
#pragma once

#include <string>
#include <vector>

#include "DemoWorld/DemoWorld.h"

namespace demoworld {

// The main game's asset file: the units' models and libraries.
constexpr const char* kMainGameAssetFile = "Data/Assets/lib_maingame.kvz";
// The main game's subtitle file ("Data/Subs/<language>/farm.kvz") and the
// voice-over recording it subtitles.
constexpr const char* kMainGameSubtitles = "farm";
constexpr const char* kFarmVoiceOver = "vo_farm_intro";
// The particle library ("<name>.mlq" and "<name>.kvz") and the barn's smoke
// locators (DemoEffects.cpp).
constexpr const char* kParticleLibrary = "Data/Particles/farmfx";
constexpr const char* kBarnSmokeLocators = "barnsmoke.kvz";
// The milk particles' texture library ("Data/matlibs/<name>.mlq", DemoEffects.cpp).
constexpr const char* kMilkDropLibrary = "milkdrop";

std::vector<std::string> MainGameMaterialLibraries();
std::vector<std::string> MainGameKeyLibraries();
// The "playercharacter" block: the player's key library and object type
// by gender, for a pack whose game puts the player's own body in.
fixtures::PropertyNode PlayerCharacterBlock();

}  // namespace demoworld
