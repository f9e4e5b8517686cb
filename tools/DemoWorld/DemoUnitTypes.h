// The unit types of the demo world, one block per type, each built by the
// family that owns the unit (the player, the animals, the NPC, the bike).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

typedef std::vector<std::pair<std::string, fixtures::PropertyNode>> TypeBlocks;

// Every type of AllUnitTypes.kvc, in file order.
TypeBlocks UnitTypes();

// The coin that crates and payouts throw (DemoPowerUps.cpp).
TypeBlocks PowerUpUnitTypes();

// The coin spawner's stump and lever (DemoCoinSpawners.cpp).
TypeBlocks CoinSpawnerUnitTypes();

// The magic-bean plants (DemoBeans.cpp).
TypeBlocks BeanUnitTypes();

// The actors of the cut-scenes (DemoSequences.cpp).
TypeBlocks SequenceUnitTypes();

// The bike, its rack, its rider and the farmer's truck (DemoBikes.cpp).
TypeBlocks BikeUnitTypes();

// Cow tipping's launchers, one per player's gender (MiniGames/DemoCowTipping.cpp).
TypeBlocks CowTippingUnitTypes();

// Gate crash's jumpers (MiniGames/DemoGateCrash.cpp).
TypeBlocks GateCrashUnitTypes();
TypeBlocks GolfUnitTypes();
TypeBlocks CarChaseUnitTypes();
// The bike race's rider and rivals (MiniGames/DemoBikeRace.cpp).
TypeBlocks BikeRaceUnitTypes();
// Honey collecting's player (MiniGames/DemoHoney.cpp).
TypeBlocks HoneyUnitTypes();
TypeBlocks ChickenLaunchUnitTypes();
// Darts' players and darts (MiniGames/DemoTableGames.cpp).
TypeBlocks TableGameUnitTypes();

// The precision squirt's targets, the swarm, the car, the pool and golf
// units (DemoTargetUnits.cpp).
TypeBlocks TargetUnitTypes();
// A target unit's model type, as a game's library holds it (DemoTargetUnits.cpp).
fixtures::PropertyNode TargetUnitObjectType(const std::string& a_rModel);
// The precision squirt's squirter (MiniGames/DemoPrecision.cpp).
TypeBlocks PrecisionUnitTypes();
// The yard games' chicks, hens, eggs, thieves and vegetables (DemoYardUnits.cpp).
TypeBlocks YardUnitTypes();
// The coop defender's player and keeper (MiniGames/DemoCoopDefender.cpp).
TypeBlocks CoopDefenderUnitTypes();
// The veggie-patch defender's player and thief (MiniGames/DemoVeggiePatch.cpp).
TypeBlocks VeggiePatchUnitTypes();
// The sunglasses every yard game puts on its players' heads.
constexpr const char* kYardSunglasses = "sunglasses1";
// The object types of those yard models (and of the sunglasses) for a
// game's pack, placed at their units by the controller's type.
TypeBlocks YardObjectTypes(const std::vector<std::string>& a_rModels, const char* a_szController);
// Chasing chicks' human (MiniGames/DemoChasingChicks.cpp).
TypeBlocks ChasingChicksUnitTypes();
// The tapper's bartender and customers (MiniGames/DemoTapper.cpp).
TypeBlocks TapperUnitTypes();
// The shop's door and the kitchen's stove, whose interactions enter them
// (MiniGames/DemoShop.cpp, MiniGames/DemoCooking.cpp).
TypeBlocks ShopUnitTypes();
TypeBlocks CookingUnitTypes();
// The barn's door, its characters, the box and the loft's rope
// (MiniGames/DemoBarn.cpp).
TypeBlocks BarnUnitTypes();
// The short scenes' detector, finds and milk products (DemoMicroScenes.cpp).
TypeBlocks MicroScenesUnitTypes();
// A fixture the player uses where it stands: an unmovable box of one
// colour, handled, never talked to (MiniGames/DemoShop.cpp).
fixtures::PropertyNode EntranceUnitType(const std::string& a_rName, int a_iScreenName);

// The "Unit" block of a type.
fixtures::PropertyNode UnitBlock(const std::string& a_rName, const std::string& a_rClass, const std::string& a_rSteer, int a_iScreenName = -1);

}  // namespace demoworld
