// What the writers of the demo world's file families share. Each family's
// writer is in a file of its own, which registers it (FamilyRegistration in
// DemoWorld.h); the writers run by their places.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DemoWorld/DemoWorld.h"
#include "Fixtures/TerrainWriter.h"

namespace fixtures {
struct Network;
}

namespace demoworld {

// The mini-map's picture of the farm (DemoMiniMap.cpp).
std::vector<uint8_t> MiniMapPicture();

// A sound bank of the name holding one sound of the id, the crickets' tone
// (DemoSound.cpp).
std::vector<uint8_t> ToneSoundBank(const std::string& a_rName, int a_iId);
// The same with a sound of each id, those of a_rLooped looping.
std::vector<uint8_t> ToneSoundBank(const std::string& a_rName, const std::vector<int>& a_rIds, const std::vector<int>& a_rLooped);

// The farm's locators of scenery: fences (DemoScenery.cpp).
std::vector<fixtures::TerrainLocator> SceneryFarmLocators();

// The windmills', vane's, wheel's and barn sign's object types.
std::vector<std::string> MachineryObjectTypes();
fixtures::PropertyNode MachineryObjectType();

// The interactions' priority types, activity set and interactions
// (DemoInteractions.cpp).
void WriteInteractionFiles(DataSet& a_rData);

// The sequence registry's libraries, the story's and the intros' (a pack
// "Data/ScriptedSequence/<library>.kvz" and the model-type library of the
// same name each), each once.
std::vector<std::string> SequenceLibraries();
// The terrains they play in ("ss01" ...), each once.
std::vector<std::string> StorySequenceTerrains();
// A full-screen picture of 640 x 480 units by its pixels (DemoGUI.cpp).
void AddDemoPicture(DataSet& a_rData, const std::string& a_rName, const std::function<uint32_t(float, float)>& a_fnPixel);
// A mini-game's instruction picture "Instructions_<Game>" and load screen
// "bkg_<Game>" in its colours, those its writer does not draw itself
// (MiniGames/DemoMiniGamePictures.cpp).
struct MiniGamePictures
{
  const char* szGame;
  uint32_t uiSky, uiGround, uiBoard;
  bool bInstructions = true, bLoading = true;
};
void AddMiniGamePictures(DataSet& a_rData, const MiniGamePictures& a_rPictures);
// Honey collecting's player body: the object type of the model with its
// "default", "stinging" and "honey" sets.
fixtures::PropertyNode HoneyPlayerObjectType(const std::string& a_rModel);
// The target units no game places yet (DemoTargetUnits.cpp).
void WriteTargetUnitFiles(DataSet& a_rData);
// The bike race's tracks, networks, models and pictures (DemoBikeRace.cpp).
void WriteBikeRaceFiles(DataSet& a_rData);
// The shop's door and the kitchen's stove on the farm.
std::vector<fixtures::TerrainLocator> EntranceFarmLocators();
// The barn's door on the farm.
std::vector<fixtures::TerrainLocator> BarnFarmLocators();
// A box of one colour standing on the ground: the model of an entrance.
void WriteEntranceModel(DataSet& a_rData, const std::string& a_rName, uint32_t a_uiColour, float a_fWidth, float a_fDepth, float a_fHeight);

// The farm's hint-note locators (DemoFinds.cpp).
std::vector<fixtures::TerrainLocator> FindsFarmLocators();
std::vector<fixtures::TerrainLocator> MicroScenesFarmLocators();
// The short scenes' props whose units have a body: the detector the player
// holds, the finds a dig throws out and the can the urn leaves where it is
// put down (their types go into the main game's pack, else their units spawn
// without a model).
std::vector<std::string> MicroScenesModels();

// The farm's milk-bottle locators and the bottle's model, drawn with the
// shared instance library.
std::vector<fixtures::TerrainLocator> PowerUpFarmLocators();
class Rig;
Rig PowerUpInstanceModel();
// The high-score data's six grade limits of a record (star to F).
std::array<float, 6> PowerUpGradeLimits(int a_iRecord);
// The milk can the urn is filled at, a regrowth object (DemoMicroScenes.cpp).
Rig MicroScenesMilkCan();

// The barn's gate and padlock locators and the windmill's.
std::vector<fixtures::TerrainLocator> BikeFarmLocators();
// The windmill's tail and blades types, on models of their own.
fixtures::PropertyNode WindmillObjectType(const std::string& a_rModel);
// The object types of the rack, the rider and the truck, by name, for the
// main game's library.
std::vector<std::pair<std::string, fixtures::PropertyNode>> BikeObjectTypes();
// A rider's body by name and shirt, a bike's frame by name and colour, their
// object types (DemoBikes.cpp).
Rig BikeRiderRig(const std::string& a_rName, uint32_t a_uiShirt);
Rig BikeFrameRig(const std::string& a_rName, uint32_t a_uiFrame);
fixtures::PropertyNode BikeRiderObjectType(const std::string& a_rModel);
fixtures::PropertyNode BikeFrameObjectType(const std::string& a_rModel);
// The player's quad (kPlayerQuad) and its object type, which come with the
// player's body (DemoBikes.cpp).
Rig PlayerQuadRig();
fixtures::PropertyNode PlayerQuadObjectType();

// The plots "mweed02".."mweed09" and the strips beside them, appended to the
// farm's network with their special entries; the corners of the meadow's
// edge along them, from south to north (DemoBeans.cpp).
void AddBeanPlots(fixtures::Network& a_rNetwork);
std::vector<std::pair<float, float>> BeanPlotEdge();
// The seed sack's locator by the bed (DemoBeans.cpp).
std::vector<fixtures::TerrainLocator> BeanFarmLocators();

}  // namespace demoworld
