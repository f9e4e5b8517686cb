// The veggie-patch defender's data: its small terrain "veggiedef" (the
// section "MeadowSouth": a meadow with a fenced square patch), the plots'
// locators (eight carrots and two melons), three opening fence sections
// (south, west and east) and three plain ones, the snipers' perches
// "sniper01" to "sniper04", the networks "veggie" (the patch, with the
// player's "goal_spawn") and "veggie_outside" (the meadow round it, with a
// "thiefspawn1" west, south and east of it), the pack its row names ("lib_veggiepatch"), the player's and the
// thieves' units, a short data file and the intro.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace veggiepatch_detail {

constexpr float kMeadowSize = 40.0f;
// The patch: x and z from 14 to 26. The player starts at its north end
// looking north over the meadow; the thieves come from the west, the south
// and the east, each through the opening on its side, behind him: a player
// who never turns round never sees one.
constexpr float kPatchMin = 14.0f;
constexpr float kPatchMax = 26.0f;
constexpr float kOpeningX = 20.0f;
constexpr float kWestOpeningZ = 20.0f;
constexpr float kEastOpeningZ = 20.0f;
constexpr float kCarrotZ = 17.0f;
// A locator faces -z unturned.
constexpr float kFaceNorth = 3.1415927f;
constexpr float kFaceWest = -1.5707964f;

float VeggiePatchGround(float, float)
{
  return 0.0f;
}

DemoSection VeggiePatchMeadow()
{
  DemoSection oMeadow;
  oMeadow.oName = "MeadowSouth";
  StripMesh oGrass("vegdef_grass"), oSoil("vegdef_soil"), oFence("vegdef_fence");
  oGrass.AddGround(0.0f, 0.0f, kMeadowSize, kMeadowSize, 4, VeggiePatchGround, 4.0f);
  oSoil.AddBox(Map(kPatchMin, 0.0f, kPatchMin), Map(kPatchMax, 0.05f, kPatchMax));
  // The fence's rails, low enough to see over; a gap at each opening.
  oFence.AddBox(Map(kPatchMin, 0.0f, kPatchMax), Map(kPatchMax, 0.6f, kPatchMax + 0.1f));
  oFence.AddBox(Map(kPatchMin - 0.1f, 0.0f, kPatchMin), Map(kPatchMin, 0.6f, kWestOpeningZ - 1.0f));
  oFence.AddBox(Map(kPatchMin - 0.1f, 0.0f, kWestOpeningZ + 1.0f), Map(kPatchMin, 0.6f, kPatchMax));
  oFence.AddBox(Map(kPatchMax, 0.0f, kPatchMin), Map(kPatchMax + 0.1f, 0.6f, kEastOpeningZ - 1.0f));
  oFence.AddBox(Map(kPatchMax, 0.0f, kEastOpeningZ + 1.0f), Map(kPatchMax + 0.1f, 0.6f, kPatchMax));
  oFence.AddBox(Map(kPatchMin, 0.0f, kPatchMin - 0.1f), Map(kOpeningX - 1.0f, 0.6f, kPatchMin));
  oFence.AddBox(Map(kOpeningX + 1.0f, 0.0f, kPatchMin - 0.1f), Map(kPatchMax, 0.6f, kPatchMin));
  oMeadow.aHighModels = {{oGrass, oSoil, oFence}};
  oMeadow.oCollision.BeginGroup("coll_grass");
  oMeadow.oCollision.AddGround(0.0f, 0.0f, kMeadowSize, kMeadowSize, 2, VeggiePatchGround);
  return oMeadow;
}

void WriteVeggiePatchTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "veggiedef";
  oTerrain.aSections = {VeggiePatchMeadow()};
  oTerrain.aLocators = {MapLocator("carrot1", Map(16.0f, 0.0f, kCarrotZ)), MapLocator("carrot2", Map(18.0f, 0.0f, kCarrotZ)),
                        MapLocator("carrot3", Map(20.0f, 0.0f, kCarrotZ)), MapLocator("carrot4", Map(22.0f, 0.0f, kCarrotZ)),
                        MapLocator("melon1", Map(17.0f, 0.0f, kCarrotZ + 2.5f)), MapLocator("melon2", Map(23.0f, 0.0f, kCarrotZ + 2.5f)),
                        // Two carrots 9 m apart for each morning, far from the
                        // player's start: no one place guards both.
                        MapLocator("carrot5", Map(15.5f, 0.0f, 16.0f)), MapLocator("carrot6", Map(24.5f, 0.0f, 16.0f)),
                        MapLocator("carrot7", Map(15.5f, 0.0f, 22.0f)), MapLocator("carrot8", Map(24.0f, 0.0f, 17.0f)),
                        // Each of them grows from a sprout of its own (a
                        // veggie counts as its sprout's and its own locator).
                        MapLocator("sprout5", Map(15.5f, 0.0f, 16.0f)), MapLocator("sprout6", Map(24.5f, 0.0f, 16.0f)),
                        MapLocator("sprout7", Map(15.5f, 0.0f, 22.0f)), MapLocator("sprout8", Map(24.0f, 0.0f, 17.0f)),
                        // The openings face out of the patch (south -z, west -x,
                        // east +x).
                        MapLocator("fncveg03_01", Map(kOpeningX, 0.0f, kPatchMin)),
                        MapLocator("fncveg03_02", Map(kPatchMin, 0.0f, kWestOpeningZ), kFaceWest),
                        MapLocator("fncveg03_03", Map(kPatchMax, 0.0f, kEastOpeningZ), -kFaceWest),
                        MapLocator("fncveg01_19", Map(18.0f, 0.0f, kPatchMax), kFaceNorth),
                        MapLocator("fncveg01_17", Map(16.0f, 0.0f, kPatchMin)), MapLocator("fncveg01_18", Map(kPatchMin, 0.0f, 17.0f)),
                        MapLocator("sniper01", Map(6.0f, 0.0f, 6.0f)), MapLocator("sniper02", Map(34.0f, 0.0f, 6.0f)),
                        MapLocator("sniper03", Map(6.0f, 0.0f, 34.0f)), MapLocator("sniper04", Map(34.0f, 0.0f, 34.0f)),
                        // The gate and the scarecrow (the farm's own models).
                        MapLocator("fncveggate", Map(kPatchMax, 0.0f, 16.0f)), MapLocator("scarecrow", Map(24.0f, 0.0f, 24.0f))};
  oTerrain.aTextures = {{"vegdef_grass.tga", GrainTexture(32, 0xFF4C8A34, 9)},
                        {"vegdef_soil.tga", GrainTexture(32, 0xFF5A3A20, 3)},
                        {"vegdef_fence.tga", CheckerTexture(16, 4, 0xFFB09060, 0xFF806040)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

fixtures::NetworkGoal VeggieGoal(const std::string& a_rName, float a_fX, float a_fZ, int32_t a_iArea)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, a_iArea, a_rName);
  oGoal.fFloorY = 0.0f;
  return oGoal;
}

// The patch inside the fence. Its edges and the meadow's reach the fence's
// rails, so that a thief put down on either side of an opening stands
// wholly in an area. The player starts at the north end, facing north away
// from the patch.
fixtures::Network VeggieInside()
{
  fixtures::Network oNetwork;
  const float a = kPatchMin + 0.1f, b = kPatchMax - 0.1f, n = kPatchMax - 0.5f, m = 20.0f;
  oNetwork.oAreas = {fixtures::PolygonArea({{a, a}, {m, a}, {m, n}, {a, n}}, "patch_west"),
                     fixtures::PolygonArea({{m, a}, {b, a}, {b, n}, {m, n}}, "patch_east")};
  fixtures::LinkSharedEdges(oNetwork, -1.0f);
  oNetwork.oGoals = {VeggieGoal("goal_spawn", 20.0f, 24.5f, 0)};
  return oNetwork;
}

// The meadow round the patch, a ring of eight squares: the thieves come in
// from the south, the west and the east, each to the opening nearest it.
fixtures::Network VeggieOutside()
{
  fixtures::Network oNetwork;
  const float aEdges[4] = {2.0f, kPatchMin - 0.1f, kPatchMax + 0.1f, 38.0f};
  const char* const aszNames[3][3] = {{"meadow_sw", "meadow_s", "meadow_se"}, {"meadow_w", "", "meadow_e"}, {"meadow_nw", "meadow_n", "meadow_ne"}};
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++)
    {
      if (i == 1 && j == 1) continue;
      const float x0 = aEdges[i], x1 = aEdges[i + 1], z0 = aEdges[j], z1 = aEdges[j + 1];
      oNetwork.oAreas.push_back(fixtures::PolygonArea({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, aszNames[j][i]));
    }
  fixtures::LinkSharedEdges(oNetwork, -1.0f);
  oNetwork.oGoals = {VeggieGoal("thiefspawn1", kOpeningX - 3.0f, 6.0f, 1), VeggieGoal("thiefspawn1", 6.0f, kWestOpeningZ, 3),
                     VeggieGoal("thiefspawn1", 34.0f, kEastOpeningZ, 4)};
  return oNetwork;
}

void WriteVeggiePatchPack(DataSet& a_rData)
{
  const std::vector<std::string> aModels = {"yard_patchthief", "yard_carrot",      "yard_melon", "yard_cabbage",
                                            "yard_pumpkin",    "yard_tomato",      "veggie_slingshot", kYardSunglasses};
  // The units' object types, so that they are drawn and animated (the
  // thief's pickup takes its vegetable up), and the player's bodies.
  const fixtures::PropertyNode oPlayer = PlayerCharacterBlock();
  WriteMiniGamePack(a_rData, "lib_veggiepatch", kMainGameAssetFile, aModels, YardObjectTypes(aModels, "ACharacterAnimControllerType"), {},
                    {kMilkDropLibrary}, &oPlayer);
  // The fence sections' models: without meshes (the meadow's rails show
  // the fence).
  // The prompt's arrow, the gate and the sprouts under the veggies: models
  // without meshes as well.
  for (const char* szModel : {"fncveg01", "fncveg03_01", "veggie_arrow", "fncveggate", "sprout"})
  {
    fixtures::KVZWriter oModel;
    fixtures::AddModel(oModel, oModel.AddSection(), fixtures::Model());
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oModel);
  }
}

// The first morning: 70 seconds, three lives, two carrots at the patch's
// south corners, 9 m apart (no one place guards both). A thief comes in
// every 6 seconds at one of the three openings; left alone one digs a
// carrot up and gets away with it (the morning is lost). Milk knocks a
// thief down for only 3.2 seconds: up again it makes for the carrots, so a
// player who only squirts from afar soon has more thieves than milk, while
// one who goes after each thief and throws it over the fence keeps the
// patch.
fixtures::VeggieData VeggiePatchData()
{
  fixtures::VeggieData oData;
  fixtures::VeggieRow& rRow = oData.aRows[0];
  rRow.fDuration = 70.0f;
  rRow.iLives = 3;
  // A second at a shut gate before counting it down or climbing it.
  rRow.afThiefParams[1] = 1.0f;
  rRow.afThiefParams[2] = 3.2f;
  // A squirted thief runs off for 2.5 seconds only, so a player standing in
  // one opening does not keep the thieves away from both carrots.
  rRow.afThiefParams[3] = 2.5f;
  rRow.aLocators[0] = {"sprout5", "sprout6"};
  rRow.aLocators[1] = {"carrot5", "carrot6"};
  rRow.aWaves = {{0, 1, 6.0f}};
  // Three openings: a thief makes for the one nearest it, and leaves by the
  // nearest one free of a count whether it is open or not.
  rRow.aFences = {{"fncveg03_01", 2}, {"fncveg03_02", 2}, {"fncveg03_03", 2}, {"fncveg01_19", -1}, {"fncveg01_17", -1}, {"fncveg01_18", -1}};
  // The second morning: as the first, but a thief comes in every 5
  // seconds and the carrots lie by the west and east openings.
  fixtures::VeggieRow oLong = rRow;
  oLong.aWaves = {{0, 1, 5.0f}};
  oLong.afThiefParams[3] = 3.0f;
  oLong.aLocators[0] = {"sprout7", "sprout8"};
  oLong.aLocators[1] = {"carrot7", "carrot8"};
  oData.aRows.push_back(oLong);
  return oData;
}

}  // namespace veggiepatch_detail

using namespace veggiepatch_detail;

TypeBlocks VeggiePatchUnitTypes()
{
  using fixtures::PropertyNode;
  TypeBlocks oTypes;
  // The player walks and squirts in the game's state.
  oTypes.emplace_back("player_veggie", MiniGamePlayerUnitType("player_veggie", {kPlayerMale, kPlayerFemale}, "AVeggiePatchDefenderGame",
                                                              "AVeggiePatchDefenderGame", "ASimplePlayerControlComponent"));
  // The thief's body is solid up to its shoulders: the player's milk, level
  // from his belly, hits it.
  oTypes.emplace_back("veggie_raccoon",
                      PropertyNode::Block({{"Unit", UnitBlock("veggie_raccoon", "AVeggiePatchThief", "AInteriorSteer")},
                                           {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"yard_patchthief"})}})},
                                           {"AUnitCollisionComponentData", PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(0.4f)},
                                                                                                {"Height", PropertyNode::Float(1.0f)}})}}));
  return oTypes;
}

void WriteVeggiePatchFiles(DataSet& a_rData)
{
  WriteVeggiePatchTerrain(a_rData);
  WriteVeggiePatchPack(a_rData);
  a_rData.Add("Data/Networks/veggie.kvz", fixtures::NetworkFile(VeggieInside()));
  a_rData.Add("Data/Networks/veggie_outside.kvz", fixtures::NetworkFile(VeggieOutside()));
  a_rData.Add("Data/MinigameData/VeggiePatchDefender/Data.kvz", fixtures::WriteVeggieData(VeggiePatchData()));
  const std::vector<uint8_t> oIntro = MiniGameIntro("SSVEG_Intro");
  a_rData.Add("Data/ScriptedSequence/SSVEG_Intro.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/SSVEG_Intro.qmx", oIntro);
  AddMiniGamePictures(a_rData, {"VeggiePatch", 0xFF78B4E6u, 0xFF5A4020u, 0xFF40A040u});
}

const FamilyRegistration kVeggiePatchFamily{"veggie_patch", 470, WriteVeggiePatchFiles};
const MiniGameIconRegistration kVeggiePatchIcon{{"Icon_VeggiePatch", 8, 0xFF40A040, 0xFFF08020, IconFigure::TRIANGLE}};

// The veggie patch's texts: its row's, its result lines.
const LocaleListRegistration kVeggiePatchTexts{"DemoVeggiePatch", LocaleTags::VALUES, {
    {3846, "Veggie Patch"},
    {3847, "Keep the raccoons out of the vegetable patch."},
    {3848, "Spring"},
    {3849, "Summer"},
    {3850, "Autumn"},
    {3851, "Squirt the thieves, pick them up and throw them over the fence."},
    {684, "Thieves knocked out"},
    {685, "Thieves thrown"},
    {686, "Veggies saved"},
    {687, "Lives left"},
}};

const MiniGameControls kVeggiePatchControls{"AVeggiePatchDefenderGame", 150, {}};

}  // namespace demoworld
