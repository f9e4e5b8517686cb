// The cooking scene's data: the kitchen's library ("Data/Assets/lib_kitchen.kvz":
// the "cooking" records of four ingredients with a recipe for the kitchen
// and one for the cocktail bar, and the cook's animation names
// "cookingstrings"), its two small terrains "kitchen" (35) and "cocktail"
// (36) with their "camera" locators, the state's pack ("ACookingMiniGame":
// the cook "pig_cook", the tray "cooking_tray", the dishes and the two
// failures "slop" and "swill"), its loading picture "bkg_SIM_recipe", and
// the kitchen's stove on the farm ("kitchen_stove", whose interaction
// starts the scene).
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoHousehold.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/CookingWriter.h"
#include "Fixtures/GopherShopWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace cooking_detail {

using fixtures::PropertyNode;

constexpr const char* kKitchenLibrary = "Data/Assets/lib_kitchen.kvz";
constexpr const char* kCookingBarnLibrary = "Data/Assets/lib_barn.kvz";
// The stove's name in the interaction prompt; the kitchen's own dishes and
// its fourth ingredient.
constexpr int kStoveName = 3959;
constexpr int kApplePieName = kHouseholdDishNames + 0;
constexpr int kAppleFizzName = kHouseholdDishNames + 1;
constexpr int kAppleName = 3948;

// The cook's animations by index: idle, three fidgets, holding up, serving,
// a shrug, putting away (each a sequence of the cook's model).
const char* const kCookAnimations[] = {"pig_idle", "pig_look", "pig_scratch", "pig_stir", "pig_hold", "pig_serve", "pig_shrug", "pig_putaway"};

// Four ingredients; a recipe of three for the kitchen (mask 1) and one for
// the bar (mask 2: three apples blended, what the Items cheat's goods make
// at the bar). The failure is the scene's own. Each is turned about
// its centre and scaled to about 0.6 across, so the board's carousel and
// mix slots show the small egg as readably as the carrot.
fixtures::CookingData KitchenCooking()
{
  fixtures::CookingData oData;
  oData.oIngredients = {{"carrot", 1, 2.4f}, {"milk", 1, 2.7f}, {"egg", 1, 5.5f}, {"apple", 1, 4.3f}};
  oData.oRecipes = {{kApplePieName, "applepie", 7, 1, "", {"apple", "apple", "egg"}},
                    {kAppleFizzName, "applefizz", 9, 2, "", {"apple", "apple", "apple"}}};
  return oData;
}

// The floors where the scene stands the cook: the kitchen's, the bar's.
constexpr float kKitchenFloor = 9.5f;
constexpr float kBarFloor = 0.659678f;

float KitchenFloor(float, float)
{
  return kKitchenFloor;
}

float BarFloor(float, float)
{
  return kBarFloor;
}

// A room of one floor at a_fHeight around (a_fX, a_fZ), a counter beside
// where the cook stands.
DemoSection CookingRoom(const std::string& a_rName, float a_fX, float a_fZ, float a_fHeight)
{
  DemoSection oRoom;
  oRoom.oName = a_rName;
  const float fX0 = a_fX - 8.0f, fZ0 = a_fZ - 8.0f;
  float (*const Floor)(float, float) = a_fHeight == kKitchenFloor ? &KitchenFloor : &BarFloor;
  StripMesh oFloor("cooking_floor"), oCounter("cooking_counter");
  oFloor.AddGround(fX0, fZ0, fX0 + 16.0f, fZ0 + 16.0f, 4, Floor, 2.0f);
  oCounter.AddBox(Map(a_fX - 1.2f, a_fHeight, a_fZ - 1.5f), Map(a_fX - 0.6f, a_fHeight + 0.9f, a_fZ + 1.5f));
  oRoom.aHighModels = {{oFloor, oCounter}};
  oRoom.oCollision.BeginGroup("coll_wood");
  oRoom.oCollision.AddGround(fX0, fZ0, fX0 + 16.0f, fZ0 + 16.0f, 2, Floor);
  return oRoom;
}

// The camera a few metres behind the counter, looking along +x at the cook:
// the scene looks along the locator's third axis reversed, so that axis is
// turned from up to -x.
fixtures::TerrainLocator CookingCamera(float a_fX, float a_fZ, float a_fHeight)
{
  fixtures::TerrainLocator oCamera = MapLocator("camera", Map(a_fX - 5.0f, a_fHeight + 1.6f, a_fZ));
  oCamera.afRotation[0] = 0.0f;
  oCamera.afRotation[1] = -std::sin(0.7853982f);
  oCamera.afRotation[2] = 0.0f;
  oCamera.afRotation[3] = std::cos(0.7853982f);
  return oCamera;
}

void WriteCookingTerrain(DataSet& a_rData, const std::string& a_rName, float a_fX, float a_fZ, float a_fHeight)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = a_rName;
  oTerrain.aSections = {CookingRoom(a_rName == "kitchen" ? "Kitchen" : "Bar", a_fX, a_fZ, a_fHeight)};
  oTerrain.aLocators = {CookingCamera(a_fX, a_fZ, a_fHeight)};
  oTerrain.aTextures = {{"cooking_floor.tga", CheckerTexture(16, 4, 0xFFD0C8B0, 0xFF807060)},
                        {"cooking_counter.tga", GrainTexture(32, 0xFF9A7A50, 5)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// The cook: a pink figure with a hand locator; every animation a sequence
// of its own (the serving ones raise the right arm).
Rig CookingPig()
{
  Rig oPig = PersonRig("pig_cook", 0.9f, {0xFFF0A0A0, 0xFFFFFFFF, 0xFFE08080, 0xFF604040, 0xFF302020, 0xFF101010}, true);
  // Its colours in a library of its own (the hand locator's rigs share the
  // characters').
  oPig.SetOwnLibrary(true);
  const int iRightArm = oPig.FindBone("c_r_clavicle");
  for (const char* szSequence : kCookAnimations)
  {
    const bool bRaised = std::string(szSequence) == "pig_hold" || std::string(szSequence) == "pig_serve";
    oPig.AddSequence({szSequence, 0.8f, bRaised ? std::vector<Swing>{{iRightArm, 0, 0.0f, 0.0f, -1.2f}} : std::vector<Swing>{}});
  }
  // At the bar the cook mixes by shaking: the raised arm swings to and fro.
  oPig.AddSequence({"pig_shake", 0.8f, {{iRightArm, 0, 0.4f, 0.0f, -1.2f, 4}}});
  return oPig;
}

// A box of one colour with a locator bone "food_loc" on top (the tray) or
// without.
Rig CookingBox(const std::string& a_rName, uint32_t a_uiColour, float a_fSize, bool a_bFoodLocator)
{
  Rig oRig(a_rName);
  oRig.SetSwatches({a_uiColour});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRig.AddBox(iRoot, {-a_fSize, -a_fSize, 0.0f}, {a_fSize, a_fSize, 0.3f * a_fSize}, 0);
  if (a_bFoodLocator) oRig.AddBone("food_loc", iRoot, {0.0f, 0.0f, 0.3f * a_fSize}, true);
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

// A drink: a glass of one colour, a little taller than wide.
Rig CookingGlass(const std::string& a_rName, uint32_t a_uiColour)
{
  Rig oRig(a_rName);
  oRig.SetSwatches({a_uiColour});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRig.AddBox(iRoot, {-0.06f, -0.06f, 0.0f}, {0.06f, 0.06f, 0.2f}, 0);
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

void WriteCookingPack(DataSet& a_rData)
{
  const Rig oPig = CookingPig();
  oPig.Write(a_rData);
  std::vector<MiniGameAnimation> aAnimations;
  for (const char* szSequence : kCookAnimations) aAnimations.push_back({szSequence, szSequence, std::string(szSequence) == "pig_idle", ""});
  // The bar's set (the scene switches to it there): the mixing (the cook's
  // sixth name) shakes.
  std::vector<MiniGameAnimation> aBarAnimations = aAnimations;
  aBarAnimations[5].oSequence = "pig_shake";
  std::vector<std::string> aModels = {oPig.Name()};
  std::vector<std::pair<std::string, PropertyNode>> aTypes = {
      {"pig_cook", MiniGameObjectTypeWithSets(oPig.Name(), {{"default", aAnimations}, {"cocktail", aBarAnimations}})}};
  const std::vector<Rig> aThings = {CookingBox("cooking_tray", 0xFFB0B0B8, 0.35f, true), CookingBox("applepie", 0xFFD09040, 0.15f, false),
                                    CookingGlass("applefizz", 0xFFE0F060), CookingBox("slop", 0xFF707050, 0.15f, false),
                                    CookingGlass("swill", 0xFF506070)};
  for (const Rig& rThing : aThings)
  {
    rThing.Write(a_rData);
    aModels.push_back(rThing.Name());
    aTypes.emplace_back(rThing.Name(), MiniGameObjectType(rThing.Name(), {{"idle", "still", true, ""}}));
  }
  // The player cooks in his own body. The ingredients' models are the main
  // game's; their textures come with the kitchen's pack.
  const PropertyNode oPlayer = PlayerCharacterBlock();
  const std::vector<std::string> aIngredientTextures = {kHouseholdCarrotModel, kHouseholdMilkModel, kHouseholdEggModel, kHouseholdAppleModel};
  WriteMiniGamePack(a_rData, "ACookingMiniGame", kKitchenLibrary, aModels, std::move(aTypes), {}, aIngredientTextures, &oPlayer);
}

}  // namespace cooking_detail

using namespace cooking_detail;

TypeBlocks CookingUnitTypes()
{
  TypeBlocks oTypes = {{"kitchen_stove", EntranceUnitType("kitchen_stove", kStoveName)}};
  // The kitchen's fourth ingredient, kept in the backpack.
  oTypes.emplace_back("apple", PropertyNode::Block({{"Unit", UnitBlock("apple", "AUnit", "AStationarySteer", kAppleName)},
                                                    {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({kHouseholdAppleModel})}})},
                                                    {"AObjectTraits", PropertyNode::Block({{"InventoryForStore", PropertyNode::String("BackPack")},
                                                                                           {"ItemScale", PropertyNode::Float(1.0f)}})}}));
  return oTypes;
}

void WriteCookingFiles(DataSet& a_rData)
{
  // The stove: a low black box.
  WriteEntranceModel(a_rData, "kitchen_stove", 0xFF202024, 1.0f, 0.8f, 0.9f);
  fixtures::KVZWriter& rLibrary = a_rData.SharedFile(kKitchenLibrary);
  fixtures::AddCooking(rLibrary, KitchenCooking());
  // The barn reads the same records to stand the dishes and drinks made on
  // its floor and its bar's counter.
  fixtures::AddCooking(a_rData.SharedFile(kCookingBarnLibrary), KitchenCooking());
  fixtures::AddCookingStrings(rLibrary, std::vector<std::string>(std::begin(kCookAnimations), std::end(kCookAnimations)));
  // The rooms around where the scene puts the cook.
  WriteCookingTerrain(a_rData, "kitchen", 1.148403f, -14.5f, kKitchenFloor);
  WriteCookingTerrain(a_rData, "cocktail", 27.584944f, 13.827115f, kBarFloor);
  WriteCookingPack(a_rData);
  // The loading picture on the way in: a pot on a stove.
  AddDemoPicture(a_rData, "bkg_SIM_recipe", [](float x, float y) -> uint32_t {
    if (y > 320.0f) return 0xFF303034u;
    const float dx = x - 320.0f, dy = y - 260.0f;
    return dx * dx < 90.0f * 90.0f && dy * dy < 60.0f * 60.0f ? 0xFF808088u : 0xFFE8D8B0u;
  });
}

const FamilyRegistration kCookingFamily{"cooking", 360, WriteCookingFiles};

// The kitchen's pages go back with "Cancel"; "Use" opens the recipe book.
const MiniGameControls kCookingControls{"ACookingMiniGame", 60,
                                   {{"Cancel", {"Backspace"}}, {"Use", {"U"}}}};

}  // namespace demoworld
