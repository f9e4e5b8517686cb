// The barn tapper's data: its small terrain "tappers" (a floor with four
// tables running along +x, the bar at their west end; per lane the tap,
// the bar's far end, the full and empty mugs' slides, the customers' path,
// the dancer's walk and the splash point; the barkeeper's, the tables' and
// the camera's places), its network "tapper" (the lanes' "start%d" goals
// with two alternatives each and "dest%d" at the bar), the pack its row
// names ("lib_tapper": bartender and customer, holding their mugs at
// "cb_rlocator" and "cb_llocator", mugs, coin, barkeeper, dancer, curtain
// and the four table models), its tuning "tapper.kvz" (two short
// levels of 2 and 4 lanes, a customer at each table), its intro and end
// sequences, and the units of the bartender and the customers.
#include <string>
#include <tuple>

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
#include "Fixtures/TapperDataWriter.h"

namespace demoworld {

namespace tapper_detail {

constexpr float kFloorSize = 16.0f;
// Lane n's table runs along +x at z = kLaneZ0 + 2n; the bar at x = 2.
constexpr float kLaneZ0 = 3.0f;
constexpr float kTableHeight = 1.0f;
constexpr float kBarX = 2.0f;
constexpr float kFarX = 12.0f;
constexpr float kDoorX = 14.0f;

float TapperFloor(float, float)
{
  return 0.0f;
}

float LaneZ(int a_iLane)
{
  return kLaneZ0 + 2.0f * float(a_iLane);
}

DemoSection TapperRoom()
{
  DemoSection oRoom;
  oRoom.oName = "Bar";
  StripMesh oFloor("tap_floor"), oWood("tap_wood");
  oFloor.AddGround(0.0f, 0.0f, kFloorSize, kFloorSize, 4, TapperFloor, 4.0f);
  // The bar across the taps, and a table under each lane's slides.
  oWood.AddBox(Map(kBarX - 0.9f, 0.0f, LaneZ(1) - 1.0f), Map(kBarX - 0.6f, kTableHeight, LaneZ(4) + 1.0f));
  for (int l = 1; l <= 4; l++) oWood.AddBox(Map(kBarX + 0.3f, kTableHeight - 0.1f, LaneZ(l) - 0.3f), Map(kFarX, kTableHeight, LaneZ(l) + 0.3f));
  oRoom.aHighModels = {{oFloor, oWood}};
  oRoom.oCollision.BeginGroup("coll_grass");
  oRoom.oCollision.AddGround(0.0f, 0.0f, kFloorSize, kFloorSize, 2, TapperFloor);
  return oRoom;
}

void AddLaneLocators(DemoTerrainDescription& a_rTerrain, int a_iLane)
{
  const std::string n = std::to_string(a_iLane);
  const float z = LaneZ(a_iLane);
  auto Add = [&](const std::string& a_rName, float a_fX, float a_fH, float a_fZ) { a_rTerrain.aLocators.push_back(MapLocator(a_rName, Map(a_fX, a_fH, a_fZ))); };
  // The bartender on the near side of the table, the customers on the far one.
  Add("player_tap" + n, kBarX - 0.2f, 0.0f, z - 0.7f);
  Add("player_end" + n, kFarX - 1.0f, 0.0f, z - 0.7f);
  Add("playerbeer_start" + n, kBarX + 0.5f, kTableHeight, z);
  Add("playerbeer_end" + n, kFarX - 0.5f, kTableHeight, z);
  Add("enemybeer_start" + n, kFarX - 0.5f, kTableHeight, z);
  Add("enemybeer_end" + n, kBarX + 0.5f, kTableHeight, z);
  Add("enemy_start" + n, kDoorX, 0.0f, z + 0.7f);
  Add("enemy_end" + n, kBarX + 0.5f, 0.0f, z + 0.7f);
  Add("oldtavish_start" + n, kBarX + 1.5f, kTableHeight, z);
  Add("oldtavish_end" + n, kFarX - 1.5f, kTableHeight, z);
  Add(std::string(a_iLane < 10 ? "splash0" : "splash") + n, kBarX - 0.2f, kTableHeight, z - 0.3f);
}

void WriteTapperTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "tappers";
  oTerrain.aSections = {TapperRoom()};
  for (int l = 1; l <= 4; l++) AddLaneLocators(oTerrain, l);
  // The barkeeper stands 1.3 to the locator's side (here towards -x),
  // behind the bar.
  oTerrain.aLocators.push_back(MapLocator("alwyn_pos", Map(kBarX - 0.3f, 0.0f, LaneZ(2) + 1.0f)));
  // The tables' models over lanes 3 and 4.
  oTerrain.aLocators.push_back(MapLocator("tp_table3_add", Map(7.0f, 0.0f, LaneZ(3))));
  oTerrain.aLocators.push_back(MapLocator("tp_table4_add", Map(7.0f, 0.0f, LaneZ(4))));
  oTerrain.aLocators.push_back(MapLocator("tp_table3_sub", Map(7.0f, 0.0f, LaneZ(3))));
  oTerrain.aLocators.push_back(MapLocator("tp_table4_sub", Map(7.0f, 0.0f, LaneZ(4))));
  // Behind and above the bar, looking down the tables.
  oTerrain.aLocators.push_back(MapLocator("camera", Map(-9.0f, 7.5f, LaneZ(2) + 1.0f)));
  oTerrain.aLocators.push_back(MapLocator("camera_target", Map(8.0f, 0.0f, LaneZ(2) + 1.0f)));
  oTerrain.aTextures = {{"tap_floor.tga", GrainTexture(32, 0xFF6A4A2A, 7)}, {"tap_wood.tga", CheckerTexture(16, 4, 0xFF8A5A30, 0xFF7A4A28)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

fixtures::NetworkGoal TapperGoal(const std::string& a_rName, float a_fX, float a_fZ)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, 0, a_rName);
  oGoal.afFacing[0] = -1.0f;
  oGoal.afFacing[2] = 0.0f;
  oGoal.fFloorY = 0.0f;
  return oGoal;
}

// The floor around the tables; each lane's door goal with alternatives
// behind it, and its goal at the bar.
fixtures::Network TapperNetwork()
{
  fixtures::Network oNetwork;
  oNetwork.oAreas = {fixtures::PolygonArea({{0.0f, 0.0f}, {kFloorSize, 0.0f}, {kFloorSize, kFloorSize}, {0.0f, kFloorSize}}, "bar")};
  for (int l = 1; l <= 4; l++)
  {
    const std::string n = std::to_string(l);
    const float z = LaneZ(l) + 0.7f;
    oNetwork.oGoals.push_back(TapperGoal("start" + n, kDoorX - 0.2f, z));
    oNetwork.oGoals.push_back(TapperGoal("start" + n + "p1", kDoorX + 0.4f, z));
    oNetwork.oGoals.push_back(TapperGoal("start" + n + "p2", kDoorX + 1.0f, z));
    oNetwork.oGoals.push_back(TapperGoal("dest" + n, kBarX + 1.2f, z));
  }
  return oNetwork;
}

// A hand of swatch 1 at the side of the body (a_fSide -1 his right, +1 his
// left), a little to the front, half his height up; its locator (an
// attachment bone) is the hand's centre, where a held mug stands.
void AddTapperHand(Rig& a_rFigure, const char* a_szLocator, float a_fSide, float a_fHeight)
{
  const float x = a_fSide * 0.33f, y = -0.12f, z = a_fHeight * 0.45f;
  a_rFigure.AddBox(0, {x - 0.06f, y - 0.06f, z - 0.06f}, {x + 0.06f, y + 0.06f, z + 0.05f}, 1);
  a_rFigure.AddBone(a_szLocator, 0, {x, y, z}, true);
}

// A box figure of its colours (body, head) and height, with a still and a
// short action sequence; a drinker holds his mug in his left hand.
Rig TapperFigure(const char* a_szName, uint32_t a_uiBody, uint32_t a_uiHead, float a_fHeight, bool a_bLeftHand = false)
{
  Rig oFigure(a_szName);
  oFigure.SetSwatches({a_uiBody, a_uiHead});
  const int iRoot = oFigure.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oFigure.AddBox(iRoot, {-0.25f, -0.2f, 0.0f}, {0.25f, 0.2f, a_fHeight * 0.8f}, 0);
  oFigure.AddBox(iRoot, {-0.15f, -0.15f, a_fHeight * 0.8f}, {0.15f, 0.15f, a_fHeight}, 1);
  if (a_bLeftHand) AddTapperHand(oFigure, "cb_llocator", 1.0f, a_fHeight);
  oFigure.AddSequence({"still", 1.0f, {}});
  oFigure.AddSequence({"act", 0.4f, {}, 0.0f, 0.1f});
  return oFigure;
}

// The bartender turns his head: "c_head" at the neck carries the head and
// its nose, and four overlays turn it to the face's limits (a full weight
// is a full turn).
constexpr float kLookSideways = 1.2f;
constexpr float kLookUpDown = 0.5f;

Rig TapperBartender(const char* a_szName, uint32_t a_uiBody, float a_fHeight)
{
  Rig oFigure(a_szName);
  oFigure.SetSwatches({a_uiBody, 0xFFE0B090});
  const int iRoot = oFigure.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oFigure.AddBox(iRoot, {-0.25f, -0.2f, 0.0f}, {0.25f, 0.2f, a_fHeight * 0.8f}, 0);
  const int iHead = oFigure.AddBone("c_head", iRoot, {0.0f, 0.0f, a_fHeight * 0.8f});
  oFigure.AddBox(iHead, {-0.15f, -0.15f, a_fHeight * 0.8f}, {0.15f, 0.15f, a_fHeight}, 1);
  oFigure.AddBox(iHead, {-0.04f, -0.24f, a_fHeight * 0.88f}, {0.04f, -0.15f, a_fHeight * 0.93f}, 1, true);
  // He serves with his right hand.
  AddTapperHand(oFigure, "cb_rlocator", -1.0f, a_fHeight);
  oFigure.AddSequence({"still", 1.0f, {}});
  oFigure.AddSequence({"act", 0.4f, {}, 0.0f, 0.1f});
  // The model faces -y with +x on its left: a turn about z towards +x is to
  // his left, one about x towards -z is down.
  for (const auto& [szName, iAxis, fAngle] : {std::tuple<const char*, int, float>{"lookl", 2, kLookSideways},
                                              {"lookr", 2, -kLookSideways},
                                              {"looku", 0, -kLookUpDown},
                                              {"lookd", 0, kLookUpDown}})
  {
    RigSequence oLook{szName, 1.0f, {{iHead, iAxis, 0.0f, 0.0f, fAngle}}};
    oLook.bOverlay = true;
    oFigure.AddSequence(oLook);
  }
  return oFigure;
}

Rig TapperBlock(const char* a_szName, uint32_t a_uiColour, const float (&a_afMin)[3], const float (&a_afMax)[3])
{
  Rig oBlock(a_szName);
  oBlock.SetSwatches({a_uiColour});
  const int iRoot = oBlock.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oBlock.AddBox(iRoot, a_afMin, a_afMax, 0);
  oBlock.AddSequence({"still", 1.0f, {}});
  oBlock.AddSequence({"act", 0.4f, {}});
  return oBlock;
}

// The curtain hangs in front of its own fixed view when closed and is
// raised out of it when open.
Rig TapperCurtain()
{
  Rig oCurtain = TapperBlock("tap_curtain", 0xFF901010, {-6.0f, -0.05f, -4.5f}, {6.0f, 0.05f, 4.5f});
  RigSequence oRaised{"raised", 1.0f, {}};
  oRaised.fLift = 10.0f;
  oCurtain.AddSequence(oRaised);
  return oCurtain;
}

// Loops play "still", the others "act" once.
std::vector<MiniGameAnimation> TapperAnimations(const std::vector<const char*>& a_rLoops, const std::vector<const char*>& a_rOnce)
{
  std::vector<MiniGameAnimation> aAnimations;
  for (const char* szLoop : a_rLoops) aAnimations.push_back({szLoop, "still", true, ""});
  for (const char* szOnce : a_rOnce) aAnimations.push_back({szOnce, "act", false, ""});
  return aAnimations;
}

// The bartender serves with the "carrysmall" set: the same animations.
fixtures::PropertyNode TapperBartenderType(const std::string& a_rModel, const std::vector<MiniGameAnimation>& a_rAnimations)
{
  return MiniGameObjectTypeWithSets(a_rModel, {{"default", a_rAnimations}, {"carrysmall", a_rAnimations}});
}

void WriteTapperPack(DataSet& a_rData)
{
  const std::vector<Rig> aRigs = {
      TapperBartender("tap_player_m", 0xFFF0F0F0, 1.8f),
      TapperBartender("tap_player_fe", 0xFFF0E0F0, 1.7f),
      TapperFigure("tap_drinker", 0xFF406080, 0xFFE0B090, 1.8f, true),
      TapperFigure("tap_alwyn", 0xFF804020, 0xFFE0B090, 1.9f),
      TapperFigure("tap_oldtavish", 0xFF208040, 0xFFD0A080, 1.6f),
      TapperBlock("tap_drink", 0xFFE0B020, {-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.3f}),
      TapperBlock("tap_drink_empty", 0xFFC0D0E0, {-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.3f}),
      TapperCurtain(),
      TapperBlock("tp_table3_add", 0xFF8A5A30, {-5.0f, -0.35f, 0.0f}, {5.0f, 0.35f, 0.9f}),
      TapperBlock("tp_table4_add", 0xFF8A5A30, {-5.0f, -0.35f, 0.0f}, {5.0f, 0.35f, 0.9f}),
      TapperBlock("tp_table3_sub", 0xFF503020, {-5.0f, -0.35f, 0.0f}, {5.0f, 0.35f, 0.2f}),
      TapperBlock("tp_table4_sub", 0xFF503020, {-5.0f, -0.35f, 0.0f}, {5.0f, 0.35f, 0.2f}),
  };
  // The tip coin is whack-a-raccoon's "barnbuck" model.
  std::vector<std::string> aModels = {"barnbuck"};
  for (const Rig& rRig : aRigs)
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
  }
  std::vector<MiniGameAnimation> aBartender =
      TapperAnimations({"idle_lp", "idle_lp2", "run_lp"}, {"fillup", "throw", "jump_left", "jump_right", "win", "sulk"});
  for (const char* szLook : {"lookl", "lookr", "looku", "lookd"}) aBartender.push_back({szLook, szLook, true, ""});
  const std::vector<MiniGameAnimation> aCustomer = TapperAnimations(
      {"walk_lp", "walk_lp2", "idle_lp3", "idle_lp2", "idle_lp_walk2", "angry1", "angry2", "dance"}, {"slideback", "throwback", "sulk"});
  // The end of the curtain's close removes the instruction screen it closed
  // over. Opened or closed, it rests in its idle: the game's pause menu
  // waits for the open one.
  std::vector<MiniGameAnimation> aCurtain = {{"opened_idle", "raised", true, ""}, {"closed_idle", "still", true, ""}, {"open", "raised", false, ""}};
  aCurtain.back().oThen = "opened_idle";
  aCurtain.push_back({"close", "act", false, ""});
  aCurtain.back().oUnitAction = "end_bp";
  aCurtain.back().fTime = 0.35f;
  aCurtain.back().oThen = "closed_idle";
  std::vector<std::pair<std::string, fixtures::PropertyNode>> aTypes = {
      {"tap_player_m", TapperBartenderType("tap_player_m", aBartender)},
      {"tap_player_fe", TapperBartenderType("tap_player_fe", aBartender)},
      {"tap_drinker", MiniGameObjectType("tap_drinker", aCustomer)},
      {"tap_alwyn", MiniGameObjectType("tap_alwyn", TapperAnimations({"idle_lp", "angry_lp"}, {"drop_glass", "money", "win", "sulk"}))},
      {"tap_oldtavish", MiniGameObjectType("tap_oldtavish", TapperAnimations({"idle_lp", "walk_lp"}, {"getontable", "getofftable", "dance2", "dance3", "jump"}))},
      {"tap_curtain", MiniGameObjectType("tap_curtain", aCurtain)},
  };
  for (const char* szStill : {"tap_drink", "tap_drink_empty", "barnbuck", "tp_table3_add", "tp_table4_add", "tp_table3_sub", "tp_table4_sub"})
    aTypes.emplace_back(szStill, MiniGameObjectType(szStill, TapperAnimations({"idle"}, {})));
  WriteMiniGamePack(a_rData, "lib_tapper", kMainGameAssetFile, aModels, std::move(aTypes), {"tapper"});
}

// Every level starts with a customer at each of its tables and spawns no
// more (start customers, most per lane, lanes, most active, quota, unused,
// most spawned, mugs thrown back: the first mug pushes him out), so that no
// lane is left to the draws and a served table stays empty. The four-lane
// level's customers walk slower, a customer's drawn extra speed is small,
// and the dancer's first visit is tested only once a quick bartender has
// served every table (he leaves the level's customers standing: a mug
// slides through a watcher).
void TapperDemoLevels(fixtures::TapperData& a_rData)
{
  fixtures::TapperLevelData& rTwo = a_rData.aLevels[0];
  rTwo.aiInts = {2, 1, 2, 2, 2, 0, 2, 0};
  rTwo.afFloats[0] = 0.8f;
  fixtures::TapperLevelData& rFour = a_rData.aLevels[1];
  rFour.aiInts = {4, 1, 4, 4, 4, 0, 4, 0};
  rFour.afFloats[0] = 0.45f;
  a_rData.afFloats[1] = 0.25f;
  a_rData.afFloats[49] = 10.0f;
}

}  // namespace tapper_detail

using namespace tapper_detail;

TypeBlocks TapperUnitTypes()
{
  TypeBlocks oTypes;
  for (const char* szType : {"tap_player_m", "tap_player_fe", "tap_drinker"})
    oTypes.emplace_back(szType, fixtures::PropertyNode::Block({{"Unit", UnitBlock(szType, "AMovableUnit", "AStationarySteer")},
                                                               {"Animations", fixtures::PropertyNode::Block({{"Models", fixtures::PropertyNode::Strings({szType})}})}}));
  // The bartender looks about when he is idle: his face turns as far as
  // his model's overlays.
  for (size_t t = 0; t < 2; t++)
    oTypes[t].second.aProperties.emplace_back("AUnitFacialComponentData",
                                         fixtures::PropertyNode::Block({{"LookLeftLimit", fixtures::PropertyNode::Float(kLookSideways)},
                                                                        {"LookRightLimit", fixtures::PropertyNode::Float(kLookSideways)},
                                                                        {"LookUpLimit", fixtures::PropertyNode::Float(kLookUpDown)},
                                                                        {"LookDownLimit", fixtures::PropertyNode::Float(kLookUpDown)}}));
  return oTypes;
}

void WriteTapperFiles(DataSet& a_rData)
{
  WriteTapperTerrain(a_rData);
  a_rData.Add("Data/Networks/tapper.kvz", fixtures::NetworkFile(TapperNetwork()));
  WriteTapperPack(a_rData);
  // The bartender walks 0.7 off the slides' line (on the table's near side),
  // so an empty reaching the bar end passes him about 1.0 away at the tap:
  // the catch distance reaches that far.
  fixtures::TapperData oData = fixtures::DemoTapperData();
  oData.afFloats[31] = 1.05f;
  // The fill gauge stands beside his head (world y points down).
  oData.afFloats[69] = -2.5f;
  TapperDemoLevels(oData);
  a_rData.Add("Data/MinigameData/Tapper/tapper.kvz", fixtures::WriteTapperData(oData));
  // Loaded on insertion ("sstap_intro.tso") and opened by the intro's state
  // ("sstap_intro.qmx"): the same sequence; the end sequences of their own.
  const std::vector<uint8_t> oIntro = MiniGameIntro("sstap_intro");
  a_rData.Add("Data/ScriptedSequence/sstap_intro.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/sstap_intro.qmx", oIntro);
  for (const char* szSequence : {"sstap_lose", "sstap_win"})
    a_rData.Add(std::string("Data/ScriptedSequence/") + szSequence + ".qmx", MiniGameIntro(szSequence));
  AddMiniGamePictures(a_rData, {"Tapper", 0xFF302018u, 0xFF6A4020u, 0xFFF0C040u});
}

const FamilyRegistration kTapperFamily{"tapper", 490, WriteTapperFiles};
const MiniGameIconRegistration kTapperIcon{{"Icon_Tapper", 10, 0xFFA06020, 0xFFF0C040, IconFigure::BARS}};

// The tapper's texts: its title, description, variants and instructions, its
// extra life and result lines.
const LocaleListRegistration kTapperTexts{"DemoTapper", LocaleTags::VALUES, {
    {3984, "Barn Tender"},
    {3985, "Fill the mugs and slide them to the thirsty customers."},
    {3986, "Quiet Night"},
    {3987, "Busy Night"},
    {3988, "Harvest Feast"},
    {3989, "Barn Dance"},
    {3990, "Fill at the tap, let go to slide the mug. Catch the empties and collect the tips."},
    {597, "Extra glass!"},
    {603, "Served"},
    {604, "Broken"},
}};

// The bartender changes lanes and runs on held keys. F is his Shoot alone:
// "Switch" takes a release, which would keep Shoot's.
const MiniGameControls kTapperControls{"ATapperMiniGameState", 140,
                                   {{"Switch", {"G"}}, {"ForwardWithUp", {"W", "Up"}}, {"BackwardWithUp", {"S", "Down"}}, {"LeftWithUp", {"A", "Left"}}, {"RightWithUp", {"D", "Right"}}}};

}  // namespace demoworld
