// The gopher shop's data: its price list
// ("Data/MinigameData/GopherShop/GopherPriceList.kvz": a decoration, inventory
// items, the bike upgrades 309-313, the discount 896 and a held item), its
// small terrain "envblackmarket" (the counter with the "camera" and "gopher"
// locators) and the state's pack ("AGopherShopGame": the shopkeeper and his
// animations "gopher_gs_anims", and a model for each item), its loading
// picture "bkg_SIM_gopher" and the shop's door on the farm ("gopher_door",
// whose interaction starts the shop).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoHousehold.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/GopherShopWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace shop_detail {

constexpr float kShopSize = 12.0f;
// The door's name in the interaction prompt.
constexpr int kShopDoorName = 3958;

float ShopFloor(float, float)
{
  return 0.0f;
}

DemoSection ShopRoom()
{
  DemoSection oRoom;
  oRoom.oName = "Shop";
  StripMesh oFloor("shop_floor"), oCounter("shop_counter");
  oFloor.AddGround(0.0f, 0.0f, kShopSize, kShopSize, 4, ShopFloor, 2.0f);
  // The counter across the room in front of the gopher, low enough that
  // the camera sees him over it.
  oCounter.AddBox(Map(3.0f, 0.0f, 8.0f), Map(9.0f, 0.5f, 8.8f));
  oRoom.aHighModels = {{oFloor, oCounter}};
  oRoom.oCollision.BeginGroup("coll_wood");
  oRoom.oCollision.AddGround(0.0f, 0.0f, kShopSize, kShopSize, 2, ShopFloor);
  return oRoom;
}

void WriteShopTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "envblackmarket";
  oTerrain.aSections = {ShopRoom()};
  // The camera looks along +z at the gopher behind the counter.
  oTerrain.aLocators = {MapLocator("camera", Map(6.0f, 1.6f, 4.0f)), MapLocator("gopher", Map(6.0f, 0.0f, 9.5f), 3.14159265f)};
  oTerrain.aTextures = {{"shop_floor.tga", CheckerTexture(16, 4, 0xFF7A5A38, 0xFF6A4A2C)},
                        {"shop_counter.tga", GrainTexture(32, 0xFF8A6A40, 5)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// The shopkeeper: a small brown figure that waves when it calls out.
Rig ShopGopher()
{
  Rig oGopher = PersonRig("gs_gopher", 0.7f, {0xFFB08050, 0xFF604020, 0xFF805030, 0xFF402010, 0xFF302010, 0xFF101010}, false);
  const int iRightArm = oGopher.FindBone("c_r_clavicle");
  oGopher.AddSequence({"wave", 0.6f, {{iRightArm, 0, 0.0f, 0.0f, -1.4f}}});
  return oGopher;
}

// One record of each kind: decorations on shelf 0, inventory items on
// shelf 1, the bike upgrades on shelf 2 (313 never offered), the discount on
// shelf 3, the loft's east booths on shelf 4 and a held item (the farm's
// carrots) that the shop only buys back.
std::vector<fixtures::PriceListRecord> ShopPriceList()
{
  // The lamp is the barn's jukebox: its models there, bought or not.
  fixtures::PriceListRecord oLamp{"gs_lamp", 0, 947, 15, 0, 1};
  oLamp.oAddModel = "bn_jukebox_add";
  oLamp.oSubModel = "bn_jukebox_sub";
  return {oLamp,
          {"gs_sign", 0, 948, 30, 0, -1},
          {"gs_seeds", 1, 380, 5, 1, -1},
          {"gs_honey", 1, 381, 8, 1, -1},
          {"gs_tyres", 4, 309, 40, 2, 1},
          {"gs_engine", 4, 310, 60, 2, 1, "gs_tyres"},
          {"gs_horn", 4, 311, 20, 2, 1},
          {"gs_paint", 4, 312, 25, 2, 1},
          {"gs_gold", 4, 313, 90, 2, 1},
          {"gs_discount", 0, 896, 50, 3, 1},
          {"gs_booths", 0, 966, 20, 4, 1},
          {"carrot", 3, 401, 2, 0, 0}};
}

// An item on the carousel: a box in a colour of its own, turning on the
// stand (the item page shows its model by the item's name).
Rig ShopItemModel(const std::string& a_rName, uint32_t a_uiColour)
{
  Rig oItem(a_rName);
  oItem.SetSwatches({a_uiColour});
  const int iRoot = oItem.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oItem.AddBox(iRoot, {-0.3f, 0.0f, -0.3f}, {0.3f, 0.6f, 0.3f}, 0);
  oItem.AddSequence({"still", 1.0f, {}});
  return oItem;
}

void WriteShopPack(DataSet& a_rData)
{
  using fixtures::PropertyNode;
  using fixtures::PropertyValue;
  const Rig oGopher = ShopGopher();
  oGopher.Write(a_rData);
  std::vector<std::string> aModels = {oGopher.Name()};
  std::vector<std::pair<std::string, PropertyNode>> aTypes = {
      {"gopher_gs_anims",
       MiniGameObjectType(oGopher.Name(), {{"gopher_callout", "wave", false, ""}, {"gopher_talk", "shake", false, ""}, {"gopher_idle", "idle", true, ""}})}};
  std::vector<std::string> aTypeNames = {"gopher_gs_anims"};
  uint32_t uiColour = 0xFFC04030;
  for (const fixtures::PriceListRecord& rRecord : ShopPriceList())
  {
    // The held carrot is the farm's own model.
    if (rRecord.iKind == 3)
    {
      aModels.push_back(kHouseholdCarrotModel);
      aTypes.emplace_back(rRecord.oName,
                          PropertyNode::Block({{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String(kHouseholdCarrotModel)}})}}));
      aTypeNames.push_back(rRecord.oName);
      continue;
    }
    const Rig oItem = ShopItemModel(rRecord.oName, uiColour);
    uiColour = 0xFF000000 | ((uiColour * 0x9E3779B1u) & 0x00FFFFFF);
    oItem.Write(a_rData);
    aModels.push_back(oItem.Name());
    aTypes.emplace_back(rRecord.oName, MiniGameObjectType(rRecord.oName, {{"idle", "still", true, ""}}));
    aTypeNames.push_back(rRecord.oName);
  }
  fixtures::PropertyBlock oPack;
  oPack.Add("modellib", PropertyValue::String(kMainGameAssetFile));
  // The farm's particle library serves the games too.
  oPack.Add("ParticleLibrary", PropertyValue::String(kParticleLibrary));
  oPack.Add("matlib", PropertyValue::Strings(aModels));
  oPack.Add("keylib", PropertyValue::Strings(aModels));
  oPack.Add("AnimObjTypes", PropertyValue::Strings(aTypeNames));
  // The player shops in his own body.
  oPack.Add("playercharacter", PlayerCharacterBlock());
  a_rData.Add("Data/AGopherShopGame.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(oPack.oProperties)));
  a_rData.Add("Data/modeltypes/libs/AGopherShopGame.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(std::move(aTypes))));
}

}  // namespace shop_detail

using namespace shop_detail;

fixtures::PropertyNode EntranceUnitType(const std::string& a_rName, int a_iScreenName)
{
  using fixtures::PropertyNode;
  return PropertyNode::Block({{"Unit", UnitBlock(a_rName, "ACarryableUnit", "AStationarySteer", a_iScreenName)},
                              {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({a_rName})}})},
                              {"AObjectTraits", PropertyNode::Block({{"Heavy", PropertyNode::Bool(true)}})},
                              {"AInteractionComponentData", PropertyNode::Block({{"spontaneousinteractions", PropertyNode::Bool(false)},
                                                                                 {"allowconversation", PropertyNode::Bool(false)}})}});
}

void WriteEntranceModel(DataSet& a_rData, const std::string& a_rName, uint32_t a_uiColour, float a_fWidth, float a_fDepth, float a_fHeight)
{
  Rig oRig(a_rName);
  oRig.SetSwatches({a_uiColour});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRig.AddBox(iRoot, {-0.5f * a_fWidth, -0.5f * a_fDepth, 0.0f}, {0.5f * a_fWidth, 0.5f * a_fDepth, a_fHeight}, 0);
  oRig.Write(a_rData);
}

TypeBlocks ShopUnitTypes()
{
  return {{"gopher_door", EntranceUnitType("gopher_door", kShopDoorName)}};
}

std::vector<fixtures::TerrainLocator> EntranceFarmLocators()
{
  using namespace layout;
  // Both face south, towards the player coming from the walks.
  return {MapLocator("gopher_door", Map(kShopDoorX, kGroundHeight, kShopDoorZ), 3.1415927f),
          MapLocator("kitchen_stove", Map(kKitchenStoveX, kGroundHeight, kKitchenStoveZ), 3.1415927f)};
}

void WriteShopFiles(DataSet& a_rData)
{
  // The door: a tall brown board.
  WriteEntranceModel(a_rData, "gopher_door", 0xFF6A3A18, 1.2f, 0.2f, 2.2f);
  a_rData.Add("Data/MinigameData/GopherShop/GopherPriceList.kvz", fixtures::WritePriceList(ShopPriceList()));
  WriteShopTerrain(a_rData);
  WriteShopPack(a_rData);
  // The loading picture on the way in: the counter under a lamp.
  AddDemoPicture(a_rData, "bkg_SIM_gopher", [](float x, float y) -> uint32_t {
    if (y > 300.0f) return 0xFF6A4A2Cu;
    const float dx = x - 320.0f, dy = y - 120.0f;
    return dx * dx + dy * dy < 60.0f * 60.0f ? 0xFFF0D070u : 0xFF302018u;
  });
}

const FamilyRegistration kShopFamily{"shop", 350, WriteShopFiles};

// The shop's pages go back with "Cancel".
const MiniGameControls kShopControls{"AGopherShopGame", 110,
                                   {{"Cancel", {"Backspace"}}}};

}  // namespace demoworld
