// The writers of the demo world's file families, one per subsystem or kind
// of file. Each adds its files to the data set; the registry in
// DemoWorld.cpp runs them in order.
#pragma once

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

// The string table of each language (DemoLocale.cpp).
void WriteLocaleFiles(DataSet& a_rData);
// The controls file with the game's input maps (DemoControls.cpp).
void WriteControlsFiles(DataSet& a_rData);
// The start-up asset pack and start-up data: material properties, grass
// layers, sky, flares, weather, stars (DemoStartup.cpp).
void WriteStartupFiles(DataSet& a_rData);

// The GUI's fonts, texture sections and their textures (DemoGUI.cpp).
void WriteGUIFiles(DataSet& a_rData);
// The mini-map's picture of the farm (DemoMiniMap.cpp).
std::vector<uint8_t> MiniMapPicture();

// The wave-bank description, the containers of tones, the sound banks and
// the animations' sound breakpoints (DemoSound.cpp).
void WriteSoundFiles(DataSet& a_rData);
// A sound bank of the name holding one sound of the id, the crickets' tone
// (DemoSound.cpp).
std::vector<uint8_t> ToneSoundBank(const std::string& a_rName, int a_iId);
// The same with a sound of each id, those of a_rLooped looping.
std::vector<uint8_t> ToneSoundBank(const std::string& a_rName, const std::vector<int>& a_rIds, const std::vector<int>& a_rLooped);
// The social flag sets, the unit types and the animatable-object types
// (DemoUnits.cpp).
void WriteUnitFiles(DataSet& a_rData);

// The units' state-machine scripts (DemoScripts.cpp).
void WriteUnitScriptFiles(DataSet& a_rData);

// The farm's terrain and the front end's (DemoFarm.cpp).
void WriteFarmFiles(DataSet& a_rData);
// The interior networks (DemoNetworks.cpp).
void WriteNetworkFiles(DataSet& a_rData);
// The front end's and the main game's asset packs (DemoPacks.cpp).
void WritePackFiles(DataSet& a_rData);

// The characters' and animals' models, libraries and object types, and the
// player's costume libraries (DemoCharacterFiles.cpp).
void WriteCharacterFiles(DataSet& a_rData);

// The static world: the regrowth data, the libraries and the instance
// models (DemoScenery.cpp).
void WriteSceneryFiles(DataSet& a_rData);
// The farm's locators of scenery: fences (DemoScenery.cpp).
std::vector<fixtures::TerrainLocator> SceneryFarmLocators();

// The tomato tarp and the props' types (DemoMachinery.cpp).
void WriteMachineryFiles(DataSet& a_rData);
// The windmills', vane's, wheel's and barn sign's object types.
std::vector<std::string> MachineryObjectTypes();
fixtures::PropertyNode MachineryObjectType();

// The main game's subtitle files (DemoSubtitles.cpp).
void WriteSubtitleFiles(DataSet& a_rData);
// The quest list, the quest, its tier and the animal spawns
// (DemoStory.cpp).
void WriteStoryFiles(DataSet& a_rData);

// The interactions' priority types, activity set and interactions
// (DemoInteractions.cpp).
void WriteInteractionFiles(DataSet& a_rData);

// The voice-over banks and sets and the start-up movies (DemoVoiceMovies.cpp).
void WriteVoiceAndMovieFiles(DataSet& a_rData);
// The scripted sequences: the farmhand's cut-scene, the entry panel's
// scene and short scenes for the registry's others (DemoSequences.cpp).
void WriteSequenceFiles(DataSet& a_rData);
// The sequence registry's libraries, the story's and the intros' (a pack
// "Data/ScriptedSequence/<library>.kvz" and the model-type library of the
// same name each), each once.
std::vector<std::string> SequenceLibraries();
// The terrains they play in ("ss01" ...), each once.
std::vector<std::string> StorySequenceTerrains();
// The front end's credits and its camera model (DemoFrontEnd.cpp).
void WriteFrontEndFiles(DataSet& a_rData);
// A full-screen picture of 640 x 480 units by its pixels (DemoGUI.cpp).
void AddDemoPicture(DataSet& a_rData, const std::string& a_rName, const std::function<uint32_t(float, float)>& a_fnPixel);
// The mini-games, one writer each (MiniGames/).
void WriteCowTippingFiles(DataSet& a_rData);
// The instruction pictures and load screens of the games' rows that their
// own writers do not make (MiniGames/DemoMiniGamePictures.cpp).
void WriteMiniGamePictureFiles(DataSet& a_rData);
void WriteGateCrashFiles(DataSet& a_rData);
void WriteWhackFiles(DataSet& a_rData);
void WritePrecisionFiles(DataSet& a_rData);
void WriteStatuesFiles(DataSet& a_rData);
void WriteGolfFiles(DataSet& a_rData);
// Barn pool and darts (MiniGames/DemoTableGames.cpp).
void WriteTableGameFiles(DataSet& a_rData);
void WriteChasingChicksFiles(DataSet& a_rData);
void WriteCarChaseFiles(DataSet& a_rData);
void WriteBikeRaceFiles(DataSet& a_rData);
void WriteHoneyFiles(DataSet& a_rData);
// Honey collecting's player body: the object type of the model with its
// "default", "stinging" and "honey" sets.
fixtures::PropertyNode HoneyPlayerObjectType(const std::string& a_rModel);
// The yard chasing chicks and the coop defender share: its terrain and
// hot-spot network (MiniGames/DemoYard.cpp).
void WriteYardFiles(DataSet& a_rData);
// The target units no game places yet (DemoTargetUnits.cpp).
void WriteTargetUnitFiles(DataSet& a_rData);
void WriteChickenLaunchFiles(DataSet& a_rData);
void WriteShopFiles(DataSet& a_rData);
void WriteCookingFiles(DataSet& a_rData);
void WriteCoopDefenderFiles(DataSet& a_rData);
void WriteVeggiePatchFiles(DataSet& a_rData);
void WriteTapperFiles(DataSet& a_rData);
// The barn's inside by day and by night (MiniGames/DemoBarn.cpp).
void WriteBarnFiles(DataSet& a_rData);
// The shop's door and the kitchen's stove on the farm.
std::vector<fixtures::TerrainLocator> EntranceFarmLocators();
// The barn's door on the farm.
std::vector<fixtures::TerrainLocator> BarnFarmLocators();
// A box of one colour standing on the ground: the model of an entrance.
void WriteEntranceModel(DataSet& a_rData, const std::string& a_rName, uint32_t a_uiColour, float a_fWidth, float a_fDepth, float a_fHeight);
// The yard games' units' models and model types (DemoYardUnits.cpp).
void WriteYardUnitFiles(DataSet& a_rData);
// The speech camera's rig models (DemoSpeechRigs.cpp).
void WriteSpeechRigFiles(DataSet& a_rData);

// The hint notes' and icons' models and the treasure data (DemoFinds.cpp).
void WriteFindsFiles(DataSet& a_rData);
// The farm's hint-note locators (DemoFinds.cpp).
std::vector<fixtures::TerrainLocator> FindsFarmLocators();
std::vector<fixtures::TerrainLocator> MicroScenesFarmLocators();
// The short scenes' props: the detector, the finds, the milk can's products
// and the pipes' spline (DemoMicroScenes.cpp).
void WriteMicroScenesFiles(DataSet& a_rData);
// The short scenes' props whose units have a body: the detector the player
// holds, the finds a dig throws out and the can the urn leaves where it is
// put down (their types go into the main game's pack, else their units spawn
// without a model).
std::vector<std::string> MicroScenesModels();

// The high-score data, the coin's files (DemoPowerUps.cpp).
void WritePowerUpFiles(DataSet& a_rData);
// The farm's milk-bottle locators and the bottle's model, drawn with the
// shared instance library.
std::vector<fixtures::TerrainLocator> PowerUpFarmLocators();
class Rig;
Rig PowerUpInstanceModel();
// The milk can the urn is filled at, a regrowth object (DemoMicroScenes.cpp).
Rig MicroScenesMilkCan();

// The bike, its rack and rider, the farmer's truck, the barn's gate models
// (DemoBikes.cpp).
void WriteBikeFiles(DataSet& a_rData);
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
// The coin spawner's stump and lever: models, object types and unit types
// (DemoCoinSpawners.cpp).
void WriteCoinSpawnerFiles(DataSet& a_rData);

// The magic-bean plants' model and model type (DemoBeans.cpp).
void WriteBeanFiles(DataSet& a_rData);
// The plots "mweed02".."mweed09" and the strips beside them, appended to the
// farm's network with their special entries; the corners of the meadow's
// edge along them, from south to north (DemoBeans.cpp).
void AddBeanPlots(fixtures::Network& a_rNetwork);
std::vector<std::pair<float, float>> BeanPlotEdge();
// The seed sack's locator by the bed (DemoBeans.cpp).
std::vector<fixtures::TerrainLocator> BeanFarmLocators();

// The particle library, the barn's smoke locators, the milk particles and
// the time-of-day looks (DemoEffects.cpp).
void WriteEffectsFiles(DataSet& a_rData);
}  // namespace demoworld
