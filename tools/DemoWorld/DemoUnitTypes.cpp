/*
 * Gathers the unit types of all the families into one list, which becomes the file of unit types.
 * UnitTypes starts from the characters' list, moves the entries of each other family onto its end
 * and adds three plain items of its own: milk, egg and carrot. UnitBlock builds the "Unit" part
 * that these items and other families' types share.
 */
#include "DemoWorld/DemoUnitTypes.h"

#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoHousehold.h"

namespace demoworld {

using fixtures::PropertyNode;

// Name and TClass are written for every type. A negative screen name or an empty steer leaves its
// key out altogether instead of writing a blank value, so a caller that gives no screen name, such
// as TargetUnitType, gets a block without one.
PropertyNode UnitBlock(const std::string& a_rName, const std::string& a_rClass, const std::string& a_rSteer, int a_iScreenName)
{
  std::vector<std::pair<std::string, PropertyNode>> aBlock = {{"Name", PropertyNode::String(a_rName)}};
  // The test lets 0 through as a valid locale id; just negative numbers mean no screen name.
  if (a_iScreenName >= 0) aBlock.emplace_back("ScreenName", PropertyNode::LocaleString(a_iScreenName));
  aBlock.emplace_back("TClass", PropertyNode::String(a_rClass));
  if (!a_rSteer.empty()) aBlock.emplace_back("Steer", PropertyNode::String(a_rSteer));
  return PropertyNode::Block(std::move(aBlock));
}

TypeBlocks UnitTypes()
{
  // The order of the calls below is the order of the types in the file, so moving a line moves its
  // family's blocks.
  TypeBlocks oTypes = CharacterUnitTypes();
  // The loop keeps the returned temporary list alive until it ends, so its nodes can be moved out
  // instead of copied. The loops below rely on the same.
  for (auto& rType : SequenceUnitTypes()) oTypes.push_back(std::move(rType));
  // The cow's milk, given to the player, and the hens' egg, laid at the coop
  // (the recipe book and the kitchen show their models).
  oTypes.emplace_back("milk", PropertyNode::Block({{"Unit", UnitBlock("milk", "AUnit", "AStationarySteer", kHouseholdIngredientNames + 1)},
                                                   {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({kHouseholdMilkModel})}})}}));
  // The screen names are offsets from one base id: the carrot uses the base itself, milk adds 1
  // and the egg adds 2. Reordering the ingredient names would therefore mislabel these items.
  oTypes.emplace_back("egg", PropertyNode::Block({{"Unit", UnitBlock("egg", "AUnit", "AStationarySteer", kHouseholdIngredientNames + 2)},
                                                  {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({kHouseholdEggModel})}})}}));
  // A carrot pulled out of the row, which joins the harvest and is pocketed.
  oTypes.emplace_back("carrot", PropertyNode::Block({{"Unit", UnitBlock("carrot", "AUnit", "AStationarySteer", kHouseholdIngredientNames)},
                                                     {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({kHouseholdCarrotModel})}})},
                                                     {"AInteractionComponentData", PropertyNode::Block({})}}));
  for (auto& rType : PowerUpUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : BikeUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : CoinSpawnerUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : BeanUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : HouseholdUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : CowTippingUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : GateCrashUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : ChickenLaunchUnitTypes()) oTypes.push_back(std::move(rType));
  // These come from a table of rows, each passed through UnitBlock: "golfball" gives the class
  // "AUnitGolfProjectile" and the steer "ABallSteer".
  for (auto& rType : TargetUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : YardUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : ChasingChicksUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : ShopUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : CookingUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : GolfUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : TableGameUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : CarChaseUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : BikeRaceUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : PrecisionUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : HoneyUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : MicroScenesUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : CoopDefenderUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : VeggiePatchUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : TapperUnitTypes()) oTypes.push_back(std::move(rType));
  for (auto& rType : BarnUnitTypes()) oTypes.push_back(std::move(rType));
  // Nothing here merges or rejects repeated names: if two families gave the same type name, the
  // list would hold both entries.
  return oTypes;
}

}  // namespace demoworld
