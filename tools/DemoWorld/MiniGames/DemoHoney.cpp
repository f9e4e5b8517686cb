// Honey collecting's data: its terrain "envwoods" (a clearing with three
// hives "beehive_01".."beehive_03", a stump "beehive_stump_01" that is no
// hive, four flower beds "BeeFlowerBed_01".."04", two hiding places
// "P_hiding_01" and "P_hiding_02" and the map's corners), its network
// "woods" (the clearing and the two exits "entrance" and "entrance2"), the
// swarms' four patrol lines, the pack its row names ("lib_honey": the hives,
// their bees, the sunglasses, the swarms' body and the player's body with
// its "default", "stinging" and "honey" sets), the models it makes by name
// (the hiding place, the flower bed, the honey arrow and the swarms' view
// cone), the player's milk particles, the player's unit "player_hc" and its
// three sequences.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/SplineWriter.h"

namespace demoworld {

// The player's body: the steer's gaits in "default", its own in the
// "stinging" and "honey" sets.
fixtures::PropertyNode HoneyPlayerObjectType(const std::string& a_rModel)
{
  const std::vector<MiniGameAnimation> aDefault = {
      {"idle_lp", "idle", true}, {"walk_lp", "walk", true}, {"run_lp", "run", true}, {"sprint_lp", "sprint", true},
      {"hide_start", "land"},    {"hide_loop", "idle", true}, {"hide_end", "land"},   {"defeat", "fall"}, {"stung", "shake"}};
  const std::vector<MiniGameAnimation> aStinging = {{"idle_lp", "idle", true}, {"swat_lp", "shake", true}, {"swat_run_lp", "run", true},
                                                    {"stung", "shake"},        {"defeat", "fall"}};
  // The scoop's start goes on into the scooping loop.
  const std::vector<MiniGameAnimation> aHoney = {
      {"honey_start", "land", false, "", 0.1f, "", "honey_lp"}, {"honey_lp", "idle", true}, {"honey_end", "land"}, {"idle_lp", "idle", true}};
  return MiniGameObjectTypeWithSets(a_rModel, {{"default", aDefault}, {"stinging", aStinging}, {"honey", aHoney}}, "ACharacterAnimControllerType");
}

namespace honey_detail {

using fixtures::PropertyNode;

constexpr float kWoodsSize = 40.0f;
// The exits' strip along the south edge.
constexpr float kExitDepth = 4.0f;
// The first hiding place, where the player starts; the first swarm's line
// circles just north of it.
constexpr float kHideX = 20.0f;
constexpr float kHideZ = 8.0f;

float HoneyGround(float, float)
{
  return 0.0f;
}

DemoSection WoodsClearing()
{
  DemoSection oClearing;
  oClearing.oName = "Clearing";
  StripMesh oGround("woods_ground"), oTrees("woods_tree");
  oGround.AddGround(0.0f, 0.0f, kWoodsSize, kWoodsSize, 6, HoneyGround, 4.0f);
  // A ring of trunks round the clearing.
  for (int i = 0; i < 8; i++)
  {
    const float x = 2.0f + float(i) * 5.0f;
    oTrees.AddBox(Map(x - 0.4f, 0.0f, kWoodsSize - 1.4f), Map(x + 0.4f, 4.0f, kWoodsSize - 0.6f));
  }
  oClearing.aHighModels = {{oGround, oTrees}};
  oClearing.oCollision.BeginGroup("coll_grass");
  oClearing.oCollision.AddGround(0.0f, 0.0f, kWoodsSize, kWoodsSize, 2, HoneyGround);
  return oClearing;
}

void WriteWoodsTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "envwoods";
  oTerrain.aSections = {WoodsClearing()};
  // The hives face the player's start (south); the hiding places face north.
  const float kSouth = 3.1415927f;
  oTerrain.aLocators = {MapLocator("P_hiding_01", Map(kHideX, 0.0f, kHideZ), kSouth),
                        MapLocator("beehive_01", Map(10.0f, 0.0f, 30.0f)),
                        MapLocator("beehive_stump_01", Map(4.0f, 0.0f, 12.0f)),
                        MapLocator("beehive_02", Map(30.0f, 0.0f, 30.0f)),
                        MapLocator("beehive_03", Map(20.0f, 0.0f, 35.0f)),
                        MapLocator("BeeFlowerBed_01", Map(8.0f, 0.0f, 20.0f)),
                        MapLocator("BeeFlowerBed_02", Map(20.0f, 0.0f, 24.0f)),
                        MapLocator("BeeFlowerBed_03", Map(32.0f, 0.0f, 20.0f)),
                        MapLocator("BeeFlowerBed_04", Map(14.0f, 0.0f, 16.0f)),
                        MapLocator("P_hiding_02", Map(34.0f, 0.0f, 12.0f), kSouth),
                        MapLocator("map_top_left", Map(0.0f, 0.0f, kWoodsSize)),
                        MapLocator("map_bottom_right", Map(kWoodsSize, 0.0f, 0.0f))};
  oTerrain.aTextures = {{"woods_ground.tga", GrainTexture(32, 0xFF3A5A28, 11)},
                        {"woods_tree.tga", CheckerTexture(16, 4, 0xFF5A3A20, 0xFF4A2E18)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// The clearing north of the exits' strip, the strip cut into the two exits
// and the stretch between them.
fixtures::Network Woods()
{
  const float s = kWoodsSize, d = kExitDepth;
  fixtures::Network oNetwork;
  oNetwork.oAreas = {fixtures::PolygonArea({{0.0f, d}, {6.0f, d}, {34.0f, d}, {s, d}, {s, s}, {0.0f, s}}, "woods"),
                     fixtures::PolygonArea({{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, d}, {0.0f, d}}, "entrance"),
                     fixtures::PolygonArea({{6.0f, 0.0f}, {34.0f, 0.0f}, {34.0f, d}, {6.0f, d}}, "woods_south"),
                     fixtures::PolygonArea({{34.0f, 0.0f}, {s, 0.0f}, {s, d}, {34.0f, d}}, "entrance2")};
  fixtures::LinkSharedEdges(oNetwork, -1.0f);
  return oNetwork;
}

// A closed square line of four straight segments round (x, z), a metre up
// (world y is -h).
std::vector<fixtures::SplineSegmentDesc> PatrolSquare(float a_fX, float a_fZ, float a_fHalf)
{
  const float y = -1.0f;
  const std::array<float, 3> aCorners[4] = {{a_fX - a_fHalf, y, a_fZ - a_fHalf},
                                             {a_fX + a_fHalf, y, a_fZ - a_fHalf},
                                             {a_fX + a_fHalf, y, a_fZ + a_fHalf},
                                             {a_fX - a_fHalf, y, a_fZ + a_fHalf}};
  std::vector<fixtures::SplineSegmentDesc> aSegments;
  for (int i = 0; i < 4; i++) aSegments.push_back(fixtures::SplineSegmentDesc::Line(aCorners[i], aCorners[(i + 1) % 4]));
  return aSegments;
}

void WritePatrolLines(DataSet& a_rData)
{
  // The first close by the start, the others round the hives.
  const float afLines[4][3] = {{kHideX, kHideZ + 4.0f, 2.0f}, {30.0f, 26.0f, 3.0f}, {20.0f, 20.0f, 4.0f}, {20.0f, 31.0f, 3.0f}};
  for (int i = 0; i < 4; i++)
  {
    fixtures::KVZWriter oWriter;
    const std::string oSymbol = "Line0" + std::to_string(i + 1);
    fixtures::AddSpline(oWriter, oSymbol, PatrolSquare(afLines[i][0], afLines[i][1], afLines[i][2]));
    a_rData.Add("Data/MinigameData/HoneyCollecting/beepatrol" + std::to_string(i + 1) + ".kvz", oWriter);
  }
}

// A box model of one colour, its base at the origin (model space: z up).
Rig HoneyBox(const std::string& a_rName, uint32_t a_uiColour, float a_fX, float a_fY, float a_fZ, float a_fOffsetY = 0.0f)
{
  Rig oRig(a_rName);
  oRig.SetSwatches({a_uiColour});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRig.AddBox(iRoot, {-a_fX, a_fOffsetY - a_fY, 0.0f}, {a_fX, a_fOffsetY + a_fY, a_fZ}, 0);
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

// A person with a hand locator and a library of its own.
Rig HoneyPlayerBody(const std::string& a_rName, uint32_t a_uiShirt)
{
  Rig oBody = PersonRig(a_rName, 1.0f, {0xFFE0B090, a_uiShirt, 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010}, true);
  oBody.SetOwnLibrary(true);
  return oBody;
}

// The swarms' view cone: a flat wedge 5 long ahead of the swarm, its
// collision a box 3 round the swarm (the game tests the player against it).
Rig HoneyViewCone()
{
  Rig oCone = HoneyBox("pie_fov", 0xFFFF8080, 1.5f, 2.5f, 0.05f, 2.5f);
  CollisionBuilder oCollision;
  oCollision.BeginGroup("coll_grass");
  oCollision.AddBox(Map(-3.0f, -3.0f, -3.0f), Map(3.0f, 3.0f, 3.0f));
  oCone.SetCollision({oCollision.Mesh()});
  return oCone;
}

std::vector<Rig> HoneyModels()
{
  return {HoneyBox("beehive", 0xFFE0B040, 0.5f, 0.5f, 1.2f),
          HoneyBox("beehive_empty", 0xFF806030, 0.5f, 0.5f, 0.8f),
          HoneyBox("beehive_bee", 0xFF202020, 0.3f, 0.3f, 0.3f),
          HoneyBox("sunglasses1", 0xFF101010, 0.1f, 0.05f, 0.05f),
          HoneyBox("hc_p_hiding", 0xFF2F6A2A, 0.8f, 0.8f, 1.4f),
          HoneyBox("hc_beeflowerbed", 0xFFD060C0, 0.8f, 0.8f, 0.2f),
          HoneyBox("honey_arrow", 0xFFFFD000, 0.2f, 0.2f, 0.6f),
          // The full jar the player carries once the game is won.
          HoneyBox("worldhoney", 0xFFF0A020, 0.15f, 0.15f, 0.25f),
          HoneyViewCone(),
          HoneyPlayerBody("hc_player_m", 0xFF3060C0), HoneyPlayerBody("hc_player_f", 0xFFC04080)};
}

void WriteHoneyPack(DataSet& a_rData)
{
  std::vector<std::string> aModels;
  for (const Rig& rRig : HoneyModels())
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
  }
  // The swarms' body (its model is the target units').
  aModels.push_back("beeswarm");
  std::vector<std::pair<std::string, PropertyNode>> aTypes = {
      {"beehive", MiniGameObjectType("beehive", {{"idle", "still", true}})},
      {"beehive_empty", MiniGameObjectType("beehive_empty", {{"idle", "still", true}})},
      {"beehive_bee", MiniGameObjectType("beehive_bee", {{"idle_lp", "still", true}, {"fly_away", "still"}})},
      {"sunglasses1", MiniGameObjectType("sunglasses1", {{"idle", "still", true}})},
      {"worldhoney", MiniGameObjectType("worldhoney", {{"idle", "still", true}})},
      {"hc_player_m", HoneyPlayerObjectType("hc_player_m")},
      {"hc_player_f", HoneyPlayerObjectType("hc_player_f")},
      {"beeswarm", TargetUnitObjectType("beeswarm")},
  };
  WriteMiniGamePack(a_rData, "lib_honey", kMainGameAssetFile, aModels, std::move(aTypes), {"woods"}, {kMilkDropLibrary});
}

}  // namespace honey_detail

using namespace honey_detail;

TypeBlocks HoneyUnitTypes()
{
  TypeBlocks oTypes;
  // The game's own control: the stick along the world's axes, no
  // interaction scan over the game's prompts.
  oTypes.emplace_back("player_hc", MiniGamePlayerUnitType("player_hc", {"hc_player_m", "hc_player_f"}, "AHoneyCollectingGame", "AHoneyCollectingGame",
                                                          "AManualPlayerControlComponent"));
  return oTypes;
}

void WriteHoneyFiles(DataSet& a_rData)
{
  WriteWoodsTerrain(a_rData);
  a_rData.Add("Data/Networks/woods.kvz", fixtures::NetworkFile(Woods()));
  WritePatrolLines(a_rData);
  WriteHoneyPack(a_rData);
  // The player's milk in the woods.
  fixtures::MilkParticleDesc oMilk;
  oMilk.iMaxParticles = 256;
  oMilk.fEmissionRate = 60.0f;
  oMilk.fLife = 1.0f;
  oMilk.fSize = 0.12f;
  oMilk.oTexture = "milkdrop.tga";
  a_rData.Add("Data/MilkParticles/WalnutWoodsMilk.kvz", fixtures::WriteMilkParticles(oMilk));
  for (const char* szSequence : {"ssch_main", "ssch_defeat", "ssch_victory"})
  {
    const std::vector<uint8_t> oSequence = MiniGameIntro(szSequence);
    a_rData.Add(std::string("Data/ScriptedSequence/") + szSequence + ".tso", oSequence);
    a_rData.Add(std::string("Data/ScriptedSequence/") + szSequence + ".qmx", oSequence);
  }
  AddMiniGamePictures(a_rData, {"Honey", 0xFF406848u, 0xFF2C4A24u, 0xFFE0B020u});
}

const FamilyRegistration kHoneyFamily{"honey", 440, WriteHoneyFiles};
const MiniGameIconRegistration kHoneyIcon{{"Icon_Honey", 15, 0xFFE0B020, 0xFF604010, IconFigure::STRIPES}};

// Honey collecting's texts: its row's, its prompts, exit and jar texts.
const LocaleListRegistration kHoneyTexts{"DemoHoney", LocaleTags::VALUES, {
    {3872, "Honey Hunt"},
    {3873, "Scoop honey from the hives without waking the bees."},
    {3874, "The Woods"},
    {3875, "Stir the honey round with the direction keys (or the stick), then back round the other way for what is left. Hide when the bees come."},
    {542, "Stir round with %c_AHoneyCollectingGame[Forward] %c_AHoneyCollectingGame[Right] %c_AHoneyCollectingGame[Backward] %c_AHoneyCollectingGame[Left], then back the other way"},
    {543, "Press Interact to leave the hiding place"},
    {544, "Press Jump to swat the bees"},
    {546, "The bees are after you: hide!"},
    {547, "Press Interact to hide"},
    {548, "Press Interact to collect honey"},
    {549, "Press Interact to leave the woods"},
    {553, "Royal jelly!"},
    {554, "The jar is full: leave the woods"},
    {556, "The bees are angry"},
}};

const MiniGameControls kHoneyControls{"AHoneyCollectingGame", 120, {}};

}  // namespace demoworld
