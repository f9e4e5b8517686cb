// The player's household things (DemoHousehold.cpp): their screen names in
// the locale, the cookbook's recipe names and where the farmhand sets up
// the bed and the save point.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/DemoWorld.h"
#include "Fixtures/TerrainWriter.h"

namespace demoworld {

constexpr int kHouseholdMobileName = 3950;
constexpr int kHouseholdCookbookName = 3951;
constexpr int kHouseholdNotebookName = 3952;
constexpr int kHouseholdBedName = 3953;
constexpr int kHouseholdSavePointName = 3954;
// The three recipes' names, in order.
constexpr int kHouseholdRecipeNames = 3955;
// The ingredients' names: carrot, milk, egg.
constexpr int kHouseholdIngredientNames = 3945;
// The names of the goods the Items cheat tops up, in its order.
constexpr int kHouseholdGoodsNames = 3920;
// The kitchen's dishes, apple pie and apple fizz (the cooking scene's
// recipes), and the failures of the kitchen and the bar, slop and swill.
constexpr int kHouseholdDishNames = 3942;
constexpr int kHouseholdFailureNames = 3937;
// The ingredients' models (the recipe book, the kitchen's board): the
// carrot, the milk, the egg and the kitchen's apple.
constexpr const char* kHouseholdCarrotModel = "ingredient_carrot";
constexpr const char* kHouseholdMilkModel = "ingredient_milk";
constexpr const char* kHouseholdEggModel = "ingredient_egg";
constexpr const char* kHouseholdAppleModel = "ingredient_apple";

// South of the walk by the trough (map space, see DemoLayout.h).
constexpr float kHouseholdBedX = 62.5f, kHouseholdBedZ = 15.0f;
constexpr float kHouseholdSavePointX = 58.5f, kHouseholdSavePointZ = 15.0f;

// The unit types: the items, the two fixtures of the yard, the goods and
// the dishes.
TypeBlocks HouseholdUnitTypes();
// The locators the farmhand's spawns use.
std::vector<fixtures::TerrainLocator> HouseholdFarmLocators();
// The household things' object types for the main game's type library (the
// reward screen shows the cookbook's; the bed and the save point stand on
// the farm).
std::vector<std::pair<std::string, fixtures::PropertyNode>> HouseholdObjectTypes();
// The models of the household things and of the ingredients, each with a
// material library of its own name.
std::vector<std::string> HouseholdModels();
// The dishes' unit types and models, one name each: the kitchen's pack
// writes the models, the barn's packs carry their object types too.
std::vector<std::string> HouseholdDishModels();
// The models, object types and the cooking data.
void WriteHouseholdFiles(DataSet& a_rData);

}  // namespace demoworld
