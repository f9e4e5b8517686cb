// The short scenes of free roaming: the high-squirt spots near the start
// (the sunglasses and the "Panel_01" section come from the household and
// GUI writers); the treasure hunt's props (the metal detector with its
// "sensor" bone, the pipes' spline "pipespline1", the money "buck_20" and
// "buck_5" beside the crates' "buck_1", the tin, the gopher trap and the
// clod of earth "smallround_sod"), the bluebells' patch of "flowers" where
// the money lies; the milk can's unit and its products.
#include <string>
#include <utility>
#include <vector>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/SplineWriter.h"

namespace demoworld {

namespace microscenes_detail {

using fixtures::PropertyNode;

// A prop of the scenes: a box of one colour standing on its base (model
// space: z up), its size.
struct MicroSceneProp
{
  const char* szName;
  uint32_t uiColour;
  float afSize[3];
};

const MicroSceneProp kMicroSceneProps[] = {
    {"buck_20", 0xFFC0C0D0, {0.3f, 0.06f, 0.3f}},   {"buck_5", 0xFF40A040, {0.3f, 0.06f, 0.3f}},
    {"tin", 0xFF909098, {0.2f, 0.2f, 0.25f}},        {"trap", 0xFF604020, {0.4f, 0.3f, 0.12f}},
    {"milkcarton", 0xFFF4F4F0, {0.12f, 0.12f, 0.25f}},
    {"cream", 0xFFF0E8C8, {0.14f, 0.14f, 0.2f}},     {"butter", 0xFFF0D040, {0.2f, 0.12f, 0.1f}},
};

Rig MicroSceneModel(const MicroSceneProp& a_rProp)
{
  Rig oRig(a_rProp.szName);
  oRig.SetSwatches({a_rProp.uiColour});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const float* s = a_rProp.afSize;
  oRig.AddBox(iRoot, {-0.5f * s[0], -0.5f * s[1], 0.0f}, {0.5f * s[0], 0.5f * s[1], s[2]}, 0);
  return oRig;
}

// The detector: held at the player's hand locator, which the demo's bodies
// have above the shoulder; a grip reaches forward (-y, the body's front)
// and the pole goes down from it to the head (the "sensor" bone) just
// above the ground in front of the player.
constexpr float kDetectorReach = 0.7f, kDetectorDrop = 2.3f;

Rig MicroSceneDetector()
{
  Rig oRig("detector");
  oRig.SetSwatches({0xFF505860, 0xFFE0C020});
  const float r = kDetectorReach, d = kDetectorDrop;
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const int iSensor = oRig.AddBone("sensor", iRoot, {0.0f, -r, -d}, true);
  oRig.AddBox(iRoot, {-0.02f, -r, -0.03f}, {0.02f, 0.0f, 0.03f}, 0);
  oRig.AddBox(iRoot, {-0.02f, -r - 0.02f, -d}, {0.02f, -r + 0.02f, 0.0f}, 0);
  oRig.AddBox(iSensor, {-0.12f, -r - 0.15f, -d - 0.04f}, {0.12f, -r + 0.15f, -d}, 1);
  return oRig;
}

// A clod of earth thrown up by a dig.
Rig MicroSceneClod()
{
  Rig oRig("smallround_sod");
  oRig.SetSwatches({0xFF5A4028});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRig.AddBox(iRoot, {-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.08f}, 0);
  return oRig;
}

void WriteMicroSceneModel(DataSet& a_rData, const Rig& a_rRig)
{
  a_rRig.Write(a_rData);
  a_rData.Add("Data/modeltypes/" + a_rRig.Name() + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(
                                                               {{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String(a_rRig.Name())}})}})));
}

PropertyNode MicroSceneUnitType(const char* a_szName, const char* a_szClass, const char* a_szSteer, int a_iScreenName = -1)
{
  return PropertyNode::Block({{"Unit", UnitBlock(a_szName, a_szClass, a_szSteer, a_iScreenName)},
                              {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({a_szName})}})},
                              {"AObjectTraits", PropertyNode::Block({{"InventoryForStore", PropertyNode::String("BackPack")},
                                                                     {"ItemScale", PropertyNode::Float(1.0f)}})},
                              {"AUnitCollisionComponentData", PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(0.15f)},
                                                                                   {"Height", PropertyNode::Float(0.0f)}})}});
}

// The pipes' lines, in world space (x, -h, z): two runs east of the start,
// a few metres apart.
void WriteMicroScenePipes(DataSet& a_rData)
{
  using namespace layout;
  fixtures::KVZWriter& rLibrary = a_rData.SharedFile(kMainGameAssetFile);
  const float fY = -kGroundHeight;
  fixtures::AddSpline(rLibrary, "pipespline1_PipeLine01",
                      {fixtures::SplineSegmentDesc::Line({kPlayerStartX + 4.0f, fY, kPlayerStartZ - 4.0f}, {kPlayerStartX + 4.0f, fY, kPlayerStartZ + 4.0f})});
  fixtures::AddSpline(rLibrary, "pipespline1_PipeLine02",
                      {fixtures::SplineSegmentDesc::Line({kPlayerStartX + 8.0f, fY, kPlayerStartZ - 4.0f}, {kPlayerStartX + 8.0f, fY, kPlayerStartZ + 4.0f})});
}

}  // namespace microscenes_detail

using namespace microscenes_detail;

Rig MicroScenesMilkCan()
{
  Rig oCan("milkcan");
  oCan.SetSwatches({0xFFD8D8E0, 0xFF707078});
  const int iRoot = oCan.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oCan.AddBox(iRoot, {-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 0.7f}, 0);
  oCan.AddBox(iRoot, {-0.1f, -0.1f, 0.7f}, {0.1f, 0.1f, 0.85f}, 1);
  return oCan;
}

// Three spots north of the start, a few metres apart. The second is the
// nearest: its record (1) has an empty chart, record 0 holds the first
// game's scorers.
std::vector<fixtures::TerrainLocator> MicroScenesFarmLocators()
{
  using namespace layout;
  const float aSpots[3][2] = {{kPlayerStartX + 8.0f, kPlayerStartZ + 6.0f}, {kPlayerStartX + 3.0f, kPlayerStartZ + 3.0f},
                              {kPlayerStartX - 6.0f, kPlayerStartZ + 9.0f}};
  std::vector<fixtures::TerrainLocator> oLocators;
  for (int i = 0; i < 3; i++)
    oLocators.push_back(MapLocator("highsquirt_0" + std::to_string(i + 1), Map(aSpots[i][0], kGroundHeight, aSpots[i][1])));
  // The posts stand where the player faces the first apple tree and the
  // milk can from the west (facing +x, as he starts).
  oLocators.push_back(MapLocator("treekick_post", Map(kAppleTrees[0][0] - kTreeKickPostOffset, kGroundHeight, kAppleTrees[0][1])));
  oLocators.push_back(MapLocator("milkcan_post", Map(kMilkCanX - kMilkCanPostOffset, kGroundHeight, kMilkCanZ)));
  oLocators.push_back(MapLocator("detector", Map(kHuntX, kGroundHeight, kHuntZ)));
  // Three bluebells (regrowth objects at full scale) in the money's patch.
  const float aBells[3][2] = {{-0.5f, -0.4f}, {0.4f, 0.0f}, {-0.2f, 0.5f}};
  for (int i = 0; i < 3; i++)
  {
    oLocators.push_back(
        MapLocator("treasurebells_" + std::to_string(i), Map(kTreasureBellsX + aBells[i][0], kGroundHeight, kTreasureBellsZ + aBells[i][1])));
    oLocators.back().uiParameter = 5;
  }
  return oLocators;
}

std::vector<std::string> MicroScenesModels()
{
  return {"detector", "buck_20", "buck_5", "tin", "trap", "milkcan"};
}

TypeBlocks MicroScenesUnitTypes()
{
  TypeBlocks oTypes;
  // Money and finds fly out of the ground like the crates' coins (a unit
  // class that can be made: the animated unit is only a base).
  for (const char* szName : {"buck_20", "buck_5"}) oTypes.emplace_back(szName, MicroSceneUnitType(szName, "AMovableUnit", "ABallSteer2"));
  // The finds and the urn's yield, kept in the backpack under their names.
  const std::pair<const char*, int> aKept[] = {{"tin", 3976}, {"trap", 3977}, {"milkcarton", 3978}, {"cream", 3979}, {"butter", 3980}};
  for (const auto& [szName, iScreenName] : aKept) oTypes.emplace_back(szName, MicroSceneUnitType(szName, "AUnit", "AStationarySteer", iScreenName));
  // The can left where the urn was put down fades away.
  oTypes.emplace_back("milkcan", PropertyNode::Block({{"Unit", UnitBlock("milkcan", "AMovableUnit", "AStationarySteer")},
                                                      {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"milkcan"})}})}}));
  // The scenes' posts: actors without a body whose scripts start the
  // scenes (tools/DemoScripts/scenes.fsm).
  for (const char* szPost : {"treekick_post", "milkcan_post"})
    oTypes.emplace_back(szPost, PropertyNode::Block({{"Unit", UnitBlock(szPost, "AUnitActor", "AStationarySteer")},
                                                     {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"scene_post"})}})},
                                                     {"AUnitBehaviourData", PropertyNode::Block({{"defaultfsm", PropertyNode::String(szPost)}})}}));
  // Held in the hand, at the player's "cb_rlocator": an actor whose script
  // puts it there and starts the hunt.
  oTypes.emplace_back("detector", PropertyNode::Block({{"Unit", UnitBlock("detector", "AUnitActor", "AStationarySteer")},
                                                       {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"detector"})}})},
                                                       {"AUnitBehaviourData", PropertyNode::Block({{"defaultfsm", PropertyNode::String("detector_post")}})}}));
  return oTypes;
}

void WriteMicroScenesFiles(DataSet& a_rData)
{
  for (const MicroSceneProp& rProp : kMicroSceneProps) WriteMicroSceneModel(a_rData, MicroSceneModel(rProp));
  WriteMicroSceneModel(a_rData, MicroSceneDetector());
  // The can's model is the scenery's (an instance); its unit's type here.
  a_rData.Add("Data/modeltypes/milkcan.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(
                                                 {{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String("milkcan")}})}})));
  MicroSceneClod().Write(a_rData);
  // The posts' model: a flat mark on the ground.
  WriteMicroSceneModel(a_rData, MicroSceneModel({"scene_post", 0xFF806040, {0.1f, 0.1f, 0.01f}}));
  WriteMicroScenePipes(a_rData);
  // The cans' network: one small area east of the detector (its name is
  // its room: three), where the tins are buried.
  fixtures::Network oCans;
  oCans.oAreas = {fixtures::PolygonArea({{layout::kHuntX + 1.0f, layout::kHuntZ - 0.5f},
                                         {layout::kHuntX + 2.0f, layout::kHuntZ - 0.5f},
                                         {layout::kHuntX + 2.0f, layout::kHuntZ + 0.5f},
                                         {layout::kHuntX + 1.0f, layout::kHuntZ + 0.5f}},
                                        "3")};
  a_rData.Add("Data/Networks/cans.kvz", fixtures::NetworkFile(oCans));
  // The money's network: one area round the bluebells (its room comes from
  // the flowers in it: one treasure).
  using layout::kTreasureBellsX, layout::kTreasureBellsZ;
  fixtures::Network oFlowers;
  oFlowers.oAreas = {fixtures::PolygonArea({{kTreasureBellsX - 1.0f, kTreasureBellsZ - 1.0f},
                                            {kTreasureBellsX + 1.0f, kTreasureBellsZ - 1.0f},
                                            {kTreasureBellsX + 1.0f, kTreasureBellsZ + 1.0f},
                                            {kTreasureBellsX - 1.0f, kTreasureBellsZ + 1.0f}},
                                           "bells")};
  a_rData.Add("Data/Networks/flowers.kvz", fixtures::NetworkFile(oFlowers));
}

const FamilyRegistration kMicroScenesFamily{"micro_scenes", 450, WriteMicroScenesFiles};

}  // namespace demoworld
