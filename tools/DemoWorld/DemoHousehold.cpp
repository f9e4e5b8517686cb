// The player's household things: the mobile phone, the cookbook and the
// notebook he keeps in his backpack (the farmhand hands them over), his
// sunglasses, the cookbook's recipes ("cooking" data of the main game's
// asset file), and the bed and the save point the farmhand sets up by the
// yard: their unit types, models and locators; the models of the recipes'
// ingredients; the goods the Items cheat tops up and the dishes the kitchen
// and the bar make.
#include "DemoWorld/DemoHousehold.h"

#include <iterator>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "Fixtures/CookingWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace household_detail {

using fixtures::PropertyNode;

// A thing of the household: its type and model name, its screen name and
// its look (a box of one colour, its size in model space, z up).
struct HouseholdThing
{
  const char* szName;
  int iScreenName;
  uint32_t uiColour;
  float afSize[3];
  // Kept in the backpack; otherwise it stands in the yard.
  bool bItem;
};

const HouseholdThing kHouseholdThings[] = {
    {"mobile", kHouseholdMobileName, 0xFF303848, {0.1f, 0.04f, 0.2f}, true},
    {"cookbook", kHouseholdCookbookName, 0xFFC03020, {0.3f, 0.08f, 0.4f}, true},
    {"notebook", kHouseholdNotebookName, 0xFF2050B0, {0.25f, 0.05f, 0.3f}, true},
    // Worn in the "Equip" category, they let the player squirt milk on the
    // farm ("-devsunglasses" puts them on).
    {"sunglasses", 3981, 0xFF101014, {0.16f, 0.04f, 0.05f}, true},
    // Spent on a coin rush at a coin spawner's stump, which hands it over.
    {"goldrush_token", 3982, 0xFFE0B020, {0.2f, 0.04f, 0.2f}, true},
    // Planted in a magic-bean plot; the sack by the bean bed hands them out.
    {"milkweed_seed", 3983, 0xFF8A6A30, {0.08f, 0.04f, 0.1f}, true},
    {"bed", kHouseholdBedName, 0xFF8A5A30, {1.2f, 2.2f, 0.6f}, false},
    {"savepoint", kHouseholdSavePointName, 0xFFF0D040, {0.4f, 0.4f, 1.4f}, false},
};

const HouseholdThing kHouseholdGolfFlag = {"sim_golf_flag", -1, 0xFFE0E0E0, {0.05f, 0.05f, 1.5f}, false};

// The goods the Items cheat tops up, in its order: produce in the knapsack,
// the kitchen's stores in the backpack, flowers in the flower pack. Each is
// a box of its own colour, its model "goods_<name>".
struct HouseholdGoods
{
  const char* szName;
  const char* szModel;
  uint32_t uiColour;
  const char* szStore;
};

const HouseholdGoods kHouseholdGoods[] = {
    {"pumpkin", "goods_pumpkin", 0xFFF09020, "Knapsack"},
    {"melon", "goods_melon", 0xFF50A040, "Knapsack"},
    {"lemon", "goods_lemon", 0xFFF0E040, "Knapsack"},
    {"walnut", "goods_walnut", 0xFF8A6038, "Knapsack"},
    {"berrys", "goods_berrys", 0xFF6030A0, "Knapsack"},
    {"honeycomb", "goods_honeycomb", 0xFFE0A020, "BackPack"},
    {"strawberry", "goods_strawberry", 0xFFE02030, "Knapsack"},
    {"cabbage", "goods_cabbage", 0xFF90D060, "Knapsack"},
    {"flour", "goods_flour", 0xFFF0ECE0, "BackPack"},
    {"chocolate", "goods_chocolate", 0xFF4A2818, "BackPack"},
    {"ice", "goods_ice", 0xFFC8E8F8, "BackPack"},
    {"snowdrops", "goods_snowdrops", 0xFFF8F8FF, "FlowerPack"},
    {"bluebells", "goods_bluebells", 0xFF4050D0, "FlowerPack"},
    {"foxgloves", "goods_foxgloves", 0xFFC050B0, "FlowerPack"},
    {"cownip", "goods_cownip", 0xFF70B050, "FlowerPack"},
    {"oxeyeddaisy", "goods_oxeyeddaisy", 0xFFF8F0C0, "FlowerPack"},
    {"treasurebells", "goods_treasurebells", 0xFF5060D0, "FlowerPack"},
};

// Goods the gopher shop sells that the farm keeps under the shop's own name
// and screen name (its honey is the farm's honeycomb).
const std::pair<HouseholdGoods, int> kShopGoods[] = {{{"gs_seeds", "goods_gs_seeds", 0xFFB09060, "Knapsack"}, 380}};

// The goods' model: a box a fifth of a metre across.
HouseholdThing GoodsThing(const HouseholdGoods& a_rGoods)
{
  return {a_rGoods.szModel, -1, a_rGoods.uiColour, {0.2f, 0.2f, 0.2f}, true};
}

// The cookbook's dishes as the player keeps them: the kitchen's (their
// models are in its pack) and the failures of the kitchen and the bar.
const std::pair<const char*, int> kHouseholdDishes[] = {
    {"applepie", kHouseholdDishNames + 0}, {"applefizz", kHouseholdDishNames + 1}, {"slop", kHouseholdFailureNames + 0}, {"swill", kHouseholdFailureNames + 1}};

// The ingredients as the recipe book and the kitchen's board show them: a
// carrot, a bottle of milk, an egg (the hens lay it in the world too) and
// the kitchen's apple.
const HouseholdThing kHouseholdIngredients[] = {
    {kHouseholdCarrotModel, kHouseholdIngredientNames + 0, 0xFFE07020, {0.06f, 0.06f, 0.25f}, true},
    {kHouseholdMilkModel, kHouseholdIngredientNames + 1, 0xFFF4F4F0, {0.1f, 0.1f, 0.22f}, true},
    {kHouseholdEggModel, kHouseholdIngredientNames + 2, 0xFFF8ECD0, {0.08f, 0.08f, 0.11f}, true},
    {kHouseholdAppleModel, -1, 0xFFD02020, {0.14f, 0.14f, 0.13f}, true},
};

Rig HouseholdModel(const HouseholdThing& a_rThing)
{
  Rig oRig(a_rThing.szName);
  // Every swatch of the texture its colour: a thing drawn small samples a
  // small mip level, which averages all the swatches.
  oRig.SetSwatches(std::vector<uint32_t>(16, a_rThing.uiColour));
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const float* s = a_rThing.afSize;
  oRig.AddBox(iRoot, {-0.5f * s[0], -0.5f * s[1], 0.0f}, {0.5f * s[0], 0.5f * s[1], s[2]}, 0);
  return oRig;
}

// The model and its object type.
PropertyNode HouseholdObjectType(const HouseholdThing& a_rThing)
{
  return PropertyNode::Block({{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String(a_rThing.szName)}})}});
}

void WriteHouseholdModel(DataSet& a_rData, const HouseholdThing& a_rThing)
{
  HouseholdModel(a_rThing).Write(a_rData);
  a_rData.Add(std::string("Data/modeltypes/") + a_rThing.szName + ".kvz", fixtures::PropertyTreeWriter::WriteFile(HouseholdObjectType(a_rThing)));
}

// Three dishes of the farm's own produce.
fixtures::CookingData HouseholdCooking()
{
  fixtures::CookingData oData;
  // Turned about their centres, twice their size.
  oData.oIngredients = {{"carrot", 1, 2.0f}, {"milk", 1, 2.0f}, {"egg", 1, 2.0f}};
  oData.oRecipes = {{kHouseholdRecipeNames + 0, "carrotsoup", 5, 1, "", {"carrot", "milk"}},
                    {kHouseholdRecipeNames + 1, "omelette", 4, 1, "", {"egg", "milk"}},
                    {kHouseholdRecipeNames + 2, "custard", 6, 1, "", {"egg", "milk", "carrot"}}};
  return oData;
}

// An item kept in a_szStore of the inventory, with its model.
PropertyNode HouseholdItemType(const char* a_szName, const char* a_szModel, int a_iScreenName, const char* a_szStore)
{
  return PropertyNode::Block({{"Unit", UnitBlock(a_szName, "AUnit", "AStationarySteer", a_iScreenName)},
                              {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({a_szModel})}})},
                              {"AObjectTraits", PropertyNode::Block({{"InventoryForStore", PropertyNode::String(a_szStore)},
                                                                     {"ItemScale", PropertyNode::Float(1.0f)}})}});
}

}  // namespace household_detail

using namespace household_detail;

TypeBlocks HouseholdUnitTypes()
{
  TypeBlocks oTypes;
  for (const HouseholdThing& rThing : kHouseholdThings)
  {
    if (rThing.bItem)
    {
      oTypes.emplace_back(rThing.szName, HouseholdItemType(rThing.szName, rThing.szName, rThing.iScreenName, "BackPack"));
      continue;
    }
    // The bed and the save point are handled where they stand: the player
    // cannot take them away; handled, not talked to, they start nothing of
    // their own.
    oTypes.emplace_back(rThing.szName, PropertyNode::Block({{"Unit", UnitBlock(rThing.szName, "ACarryableUnit", "AStationarySteer", rThing.iScreenName)},
                                                            {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({rThing.szName})}})},
                                                            {"AObjectTraits", PropertyNode::Block({{"Heavy", PropertyNode::Bool(true)}})},
                                                            {"AInteractionComponentData",
                                                             PropertyNode::Block({{"spontaneousinteractions", PropertyNode::Bool(false)},
                                                                                  {"allowconversation", PropertyNode::Bool(false)}})}}));
  }
  for (int i = 0; i < int(std::size(kHouseholdGoods)); i++)
  {
    const HouseholdGoods& rGoods = kHouseholdGoods[i];
    oTypes.emplace_back(rGoods.szName, HouseholdItemType(rGoods.szName, rGoods.szModel, kHouseholdGoodsNames + i, rGoods.szStore));
  }
  for (const auto& [rGoods, iScreenName] : kShopGoods)
    oTypes.emplace_back(rGoods.szName, HouseholdItemType(rGoods.szName, rGoods.szModel, iScreenName, rGoods.szStore));
  // A dish's look is its recipe's model, the type's own name: drawn where
  // the barn stands it.
  for (const auto& [szDish, iScreenName] : kHouseholdDishes)
    oTypes.emplace_back(szDish, PropertyNode::Block({{"Unit", UnitBlock(szDish, "AMovableUnit", "AStationarySteer", iScreenName)},
                                                     {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({szDish})}})}}));
  return oTypes;
}

std::vector<std::pair<std::string, PropertyNode>> HouseholdObjectTypes()
{
  std::vector<std::pair<std::string, PropertyNode>> aTypes;
  for (const HouseholdThing& rThing : kHouseholdThings) aTypes.emplace_back(rThing.szName, HouseholdObjectType(rThing));
  for (const HouseholdThing& rThing : kHouseholdIngredients) aTypes.emplace_back(rThing.szName, HouseholdObjectType(rThing));
  for (const HouseholdGoods& rGoods : kHouseholdGoods) aTypes.emplace_back(rGoods.szModel, HouseholdObjectType(GoodsThing(rGoods)));
  for (const auto& rShop : kShopGoods) aTypes.emplace_back(rShop.first.szModel, HouseholdObjectType(GoodsThing(rShop.first)));
  return aTypes;
}

std::vector<std::string> HouseholdDishModels()
{
  std::vector<std::string> aDishes;
  for (const auto& rDish : kHouseholdDishes) aDishes.push_back(rDish.first);
  return aDishes;
}

std::vector<std::string> HouseholdModels()
{
  std::vector<std::string> aModels;
  for (const HouseholdThing& rThing : kHouseholdThings) aModels.push_back(rThing.szName);
  for (const HouseholdThing& rThing : kHouseholdIngredients) aModels.push_back(rThing.szName);
  for (const HouseholdGoods& rGoods : kHouseholdGoods) aModels.push_back(rGoods.szModel);
  for (const auto& rShop : kShopGoods) aModels.push_back(rShop.first.szModel);
  return aModels;
}

std::vector<fixtures::TerrainLocator> HouseholdFarmLocators()
{
  return {MapLocator("household_bed", Map(kHouseholdBedX, layout::kGroundHeight, kHouseholdBedZ)),
          MapLocator("household_savepoint", Map(kHouseholdSavePointX, layout::kGroundHeight, kHouseholdSavePointZ))};
}

void WriteHouseholdFiles(DataSet& a_rData)
{
  for (const HouseholdThing& rThing : kHouseholdThings) WriteHouseholdModel(a_rData, rThing);
  for (const HouseholdThing& rThing : kHouseholdIngredients) WriteHouseholdModel(a_rData, rThing);
  for (const HouseholdGoods& rGoods : kHouseholdGoods) WriteHouseholdModel(a_rData, GoodsThing(rGoods));
  for (const auto& rShop : kShopGoods) WriteHouseholdModel(a_rData, GoodsThing(rShop.first));
  fixtures::AddCooking(a_rData.SharedFile(kMainGameAssetFile), HouseholdCooking());
  // With symbols in the main game's asset file the loader also reads the
  // golf flag's type (a thin pole here); the farm has no flag locator.
  WriteHouseholdModel(a_rData, kHouseholdGolfFlag);
}

const FamilyRegistration kHouseholdFamily{"household", 260, WriteHouseholdFiles};

}  // namespace demoworld
