// The demo world's characters and animals: their rigs, their animatable-
// object types and their unit types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/DemoWorld.h"

namespace demoworld {

class Rig;

// Every rig's model, keyframe library and material library.
void WriteCharacterModels(DataSet& a_rData);
// The unit types of the player, the farmhand, the cow and the chickens.
TypeBlocks CharacterUnitTypes();
// A mini-game's player: the farm player's unit with the game's bodies, its
// input map and game state (the state's class name).
fixtures::PropertyNode MiniGamePlayerUnitType(const std::string& a_rName, const std::vector<std::string>& a_rModels, const std::string& a_rGameState);
// The same with an input map of another name and a control component of
// that class.
fixtures::PropertyNode MiniGamePlayerUnitType(const std::string& a_rName, const std::vector<std::string>& a_rModels, const std::string& a_rGameState,
                                              const std::string& a_rInputMap, const std::string& a_rControl);
// The animatable-object types of the main game's library (the farmhand and
// the animals) and the player's type files.
void WriteCharacterObjectTypes(DataSet& a_rData);
// The names of the main game's object types (its pack's "AnimObjTypes").
std::vector<std::string> MainGameObjectTypes();
// The farm's props whose units carry a model of their own: an object type
// and a material library each in the main game.
std::vector<std::string> FarmPropModels();
// The main game's object types, each under its name (its library's blocks),
// and a player body's type block.
std::vector<std::pair<std::string, fixtures::PropertyNode>> MainGameObjectTypeBlocks();
fixtures::PropertyNode PlayerBodyObjectType(const char* a_szBody);
// The texture of a player's body (its rig's swatches).
std::vector<uint8_t> PlayerBodyTexture(const std::string& a_rBody);
// The player's body types and libraries by gender ("playercharacter").
constexpr const char* kPlayerMale = "farmer_m";
constexpr const char* kPlayerFemale = "farmer_f";
// The player's unit shows it in "land" mode (its model-swap component).
constexpr const char* kPlayerQuad = "player_quad";
// A person's gaits (sequence name, cycle in seconds), each cycle two steps.
struct PersonGait
{
  const char* szName;
  float fCycle;
};
// A person's rig with its gaits (the player's, the farmhand's), for the
// riders that build on it.
Rig PersonRig(const std::string& a_rName, float a_fScale, const std::vector<uint32_t>& a_rColours, bool a_bHandLocator);
// A four-legged animal's rig ("idle", "walk", "run", "graze"); swatches:
// coat, patches, legs, nose.
Rig QuadrupedRig(const std::string& a_rName, float a_fLength, float a_fHeight, const std::vector<uint32_t>& a_rColours);

constexpr PersonGait kPersonGaits[] = {{"walk", 1.0f}, {"run", 0.6f}, {"sprint", 0.5f}};

}  // namespace demoworld
