// Chicken launch's data: the range "ormondrange" (a lane along -z from the
// launch spot "player_start" to a board across it, "board" with the ten
// painted zones "success" (outermost) to "success_10" (the bull) in front of
// it, its centre "target_point00" turned to look out of the board and the
// board's scoring rings "target_point01"/"target_point02" beyond the zones,
// the levels' rings "ring_<level>_*", level 4's coins "coin_*" along level
// 2's rings, the cameras' and the judge's places, a barn
// "collision_barn" beside the lane, a pond "water" of type 18 beside the
// lane, a tower "col_tower" off it), the chicken's unit "ormondFireProgram",
// the pack "lib_chickenlaunch" (the chicken and its eighteen animations, the
// player's two throwers with the release breakpoint "ReleaseBP" and the
// bone "ormondattachpoint", the judge holding the card at "cb_llocator",
// the rings, the goggles, the ten score cards with their digits and the
// farm's windmills), the tuning file "cfp_data.kvz", the two failure
// sequences and the ambient bank "launch.kvz".
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoSound.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/AmbientSoundWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

#include <cstdio>
#include <string>

namespace demoworld {

namespace chickenlaunch_detail {

using fixtures::PropertyNode;
using fixtures::PropertyValue;

// The lane runs along x = 0 (the game's lane is |x| <= 30) from the launch
// spot at z = kLaunchZ to the board at z = kBoardZ.
constexpr float kRangeHalfWidth = 60.0f;
constexpr float kRangeNear = 60.0f;
constexpr float kRangeFar = 200.0f;
constexpr float kLaunchZ = 170.0f;
constexpr float kBoardZ = 120.0f;
constexpr float kBoardHalfWidth = 45.0f;
constexpr float kBoardHeight = 40.0f;
// The board's centre: high and to the thrower's left of the line a thrown
// chicken flies when nobody steers it (x = 0, 2.8 up), so only a chicken
// turned and lifted towards it reaches the painted zones.
constexpr float kTargetX = 10.0f;
constexpr float kTargetH = 10.0f;
// The painted zones: ten square bands kZoneStep wide round the centre, the
// bull the innermost; the board scores from their edge out to twice as far.
constexpr int kZones = 10;
constexpr float kZoneStep = 0.5f;
constexpr float kZonesHalf = kZones * kZoneStep;
// The barn beside the lane, short of the board.
constexpr float kBarnX0 = -28.0f, kBarnX1 = -18.0f, kBarnZ0 = 126.0f, kBarnZ1 = 136.0f, kBarnH = 9.0f;
constexpr float kHalfTurn = 3.14159265f;

float ChickenLaunchGround(float, float)
{
  return 0.0f;
}

// A square band round the target's centre at a distance before the board,
// from a_fInner to a_fOuter (a square when a_fInner is 0), as quads.
template <typename Mesh>
void AddZoneBand(Mesh& a_rMesh, float a_fInner, float a_fOuter, float a_fFront)
{
  const float z = kBoardZ + a_fFront, x = kTargetX, h = kTargetH, a = a_fInner, b = a_fOuter;
  auto Quad = [&](float x0, float h0, float x1, float h1) { a_rMesh.AddQuad(Map(x0, h0, z), Map(x1, h0, z), Map(x1, h1, z), Map(x0, h1, z)); };
  if (a <= 0.0f)
  {
    Quad(x - b, h - b, x + b, h + b);
    return;
  }
  Quad(x - b, h + a, x + b, h + b);
  Quad(x - b, h - b, x + b, h - a);
  Quad(x - b, h - a, x - a, h + a);
  Quad(x + a, h - a, x + b, h + a);
}

// The zone of a band, counted from the bull: "success_10" .. "success".
std::string ZoneName(int a_iBand)
{
  const int iValue = kZones - a_iBand;
  return iValue == 1 ? std::string("success") : "success_" + std::to_string(iValue);
}

DemoSection ChickenLaunchRange()
{
  DemoSection oRange;
  oRange.oName = "Range";
  StripMesh oGrass("cfp_grass"), oBoard("cfp_board"), oBull("cfp_bull"), oBullWhite("cfp_bullw"), oPond("cfp_water"), oTower("cfp_tower"),
      oBarn("cfp_barn"), oRoof("cfp_roof");
  oGrass.AddGround(-kRangeHalfWidth, kRangeNear, kRangeHalfWidth, kRangeFar, 6, ChickenLaunchGround, 4.0f);
  // The board: a wall across the lane, the target's zones painted on it in
  // red and white bands.
  oBoard.AddQuad(Map(-kBoardHalfWidth, 0.0f, kBoardZ), Map(kBoardHalfWidth, 0.0f, kBoardZ), Map(kBoardHalfWidth, kBoardHeight, kBoardZ),
                 Map(-kBoardHalfWidth, kBoardHeight, kBoardZ));
  for (int i = 0; i < kZones; i++) AddZoneBand(i % 2 == 0 ? oBull : oBullWhite, kZoneStep * float(i), kZoneStep * float(i + 1), 0.05f);
  oPond.AddQuad(Map(12.0f, 0.05f, 140.0f), Map(30.0f, 0.05f, 140.0f), Map(30.0f, 0.05f, 160.0f), Map(12.0f, 0.05f, 160.0f));
  oTower.AddBox(Map(-38.0f, 0.0f, 145.0f), Map(-34.0f, 20.0f, 149.0f));
  oBarn.AddBox(Map(kBarnX0, 0.0f, kBarnZ0), Map(kBarnX1, kBarnH, kBarnZ1), false);
  oRoof.AddBox(Map(kBarnX0 - 0.5f, kBarnH, kBarnZ0 - 0.5f), Map(kBarnX1 + 0.5f, kBarnH + 0.6f, kBarnZ1 + 0.5f));
  oRange.aHighModels = {{oGrass, oBoard, oBull, oBullWhite, oPond, oTower, oBarn, oRoof}};
  oRange.oCollision.BeginGroup("coll_grass");
  oRange.oCollision.AddGround(-kRangeHalfWidth, kRangeNear, kRangeHalfWidth, kRangeFar, 2, ChickenLaunchGround);
  oRange.oCollision.BeginGroup("board");
  oRange.oCollision.AddQuad(Map(-kBoardHalfWidth, 0.0f, kBoardZ), Map(kBoardHalfWidth, 0.0f, kBoardZ), Map(kBoardHalfWidth, kBoardHeight, kBoardZ),
                            Map(-kBoardHalfWidth, kBoardHeight, kBoardZ));
  // The zones stand a little before the board, so a ray meets them first.
  for (int i = 0; i < kZones; i++)
  {
    oRange.oCollision.BeginGroup(ZoneName(i));
    AddZoneBand(oRange.oCollision, kZoneStep * float(i), kZoneStep * float(i + 1), 0.1f);
  }
  oRange.oCollision.BeginGroup("collision_barn");
  oRange.oCollision.AddBox(Map(kBarnX0, 0.0f, kBarnZ0), Map(kBarnX1, kBarnH + 0.6f, kBarnZ1));
  oRange.oCollision.BeginGroup("water", 18);
  oRange.oCollision.AddQuad(Map(12.0f, 0.05f, 140.0f), Map(30.0f, 0.05f, 140.0f), Map(30.0f, 0.05f, 160.0f), Map(12.0f, 0.05f, 160.0f));
  oRange.oCollision.BeginGroup("col_tower");
  oRange.oCollision.AddBox(Map(-38.0f, 0.0f, 145.0f), Map(-34.0f, 20.0f, 149.0f));
  return oRange;
}

void WriteChickenLaunchTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "ormondrange";
  oTerrain.aSections = {ChickenLaunchRange()};
  oTerrain.aLocators = {MapLocator("player_start", Map(0.0f, 0.0f, kLaunchZ)),
                        MapLocator("start_cam_pos", Map(3.0f, 3.0f, kLaunchZ + 6.0f)),
                        MapLocator("start_cam_lookat", Map(0.0f, 3.0f, kBoardZ)),
                        // The end camera frames the bull high on the board and
                        // the judge under it.
                        MapLocator("end_cam_pos", Map(kTargetX - 1.0f, 5.0f, kBoardZ + 22.0f)),
                        MapLocator("end_cam_lookat", Map(kTargetX - 1.0f, 6.0f, kBoardZ)),
                        // The judge stands side-on, the card in his left
                        // hand turned to the end camera.
                        MapLocator("CFP_ulric_position", Map(kTargetX - 3.5f, 0.0f, kBoardZ + 5.0f), 0.5f * kHalfTurn),
                        MapLocator("ormond_stagger", Map(kTargetX + 1.5f, 0.0f, kBoardZ + 2.0f)),
                        // Its second axis points into the board, its third up.
                        MapLocator("target_point00", Map(kTargetX, kTargetH, kBoardZ), kHalfTurn),
                        MapLocator("target_point01", Map(kTargetX, kTargetH + kZonesHalf, kBoardZ)),
                        MapLocator("target_point02", Map(kTargetX, kTargetH + 2.0f * kZonesHalf, kBoardZ)),
                        // The first level's rings lead up and across to the
                        // target, clear of the unsteered line.
                        MapLocator("ring_1_01", Map(1.5f, 5.3f, kLaunchZ - 30.0f)),
                        MapLocator("ring_1_02", Map(3.5f, 7.0f, kLaunchZ - 40.0f)),
                        MapLocator("ring_2_01", Map(-6.0f, 6.0f, kLaunchZ - 20.0f)),
                        MapLocator("ring_3_01", Map(6.0f, 7.0f, kLaunchZ - 25.0f)),
                        MapLocator("coin_01", Map(-6.0f, 6.0f, kLaunchZ - 12.0f)),
                        MapLocator("coin_02", Map(-6.0f, 6.0f, kLaunchZ - 28.0f)),
                        // The range's three windmills, beside the lane.
                        MapLocator("wmill_01", Map(-40.0f, 0.0f, 180.0f)),
                        MapLocator("wmill_02", Map(42.0f, 0.0f, 150.0f)),
                        MapLocator("wmill_03", Map(-45.0f, 0.0f, 125.0f))};
  oTerrain.aTextures = {{"cfp_grass.tga", GrainTexture(32, 0xFF5C9A3C, 11)},
                        {"cfp_board.tga", CheckerTexture(16, 8, 0xFFF0F0F0, 0xFFE0E0E0)},
                        {"cfp_bull.tga", FlatTexture(0xFFD02020)},
                        {"cfp_bullw.tga", FlatTexture(0xFFF0F0F0)},
                        {"cfp_barn.tga", CheckerTexture(16, 2, 0xFFA03020, 0xFF902818)},
                        {"cfp_roof.tga", CheckerTexture(16, 4, 0xFF606068, 0xFF505058)},
                        {"cfp_water.tga", GrainTexture(32, 0xFF3070C0, 13)},
                        {"cfp_tower.tga", CheckerTexture(16, 4, 0xFF909098, 0xFF707078)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// The chicken: a small white bird; its tumble ends, its flight loops. The
// goggles sit at "CG_Head", the boost feathers at the two forearms.
Rig ChickenLaunchChicken()
{
  Rig oChicken = QuadrupedRig("cfp_ormond", 0.5f, 0.4f, {0xFFF4F4F0, 0xFFD03020, 0xFFE0A030, 0xFFE0A030});
  oChicken.AddBone("CG_Head", oChicken.FindBone("c_head"), {0.0f, -0.05f, 0.05f}, true);
  oChicken.AddBone("cg_l_forearm", oChicken.FindBone("c_spine"), {0.15f, 0.0f, 0.05f}, true);
  oChicken.AddBone("cg_r_forearm", oChicken.FindBone("c_spine"), {-0.15f, 0.0f, 0.05f}, true);
  oChicken.AddSequence({"flap", 0.4f, {}, 0.05f});
  oChicken.AddSequence({"tumble", 0.6f, {}});
  return oChicken;
}

std::vector<MiniGameAnimation> ChickenLaunchChickenAnimations()
{
  std::vector<MiniGameAnimation> aAnimations;
  for (const char* szName : {"flightloop", "flightFlap", "flightFlap2", "flightFlapFast", "flightDive", "prelaunchhold", "slide"})
    aAnimations.push_back({szName, "flap", true, ""});
  for (const char* szName : {"launchPullBack", "launch", "prelaunch", "impact", "postImpactSuccess", "postImpactFail", "tumble_end", "tumble_endhit",
                             "impactwobble"})
    aAnimations.push_back({szName, "idle", false, ""});
  for (const char* szName : {"flightTumble", "impacttotumble"}) aAnimations.push_back({szName, "tumble", false, ""});
  return aAnimations;
}

// A thrower: the player's person holding the chicken at "ormondattachpoint".
Rig ChickenLaunchThrower(const std::string& a_rName, uint32_t a_uiShirt)
{
  Rig oThrower = PersonRig(a_rName, 1.0f, {0xFFE0B090, a_uiShirt, 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010}, false);
  oThrower.AddBone("ormondattachpoint", oThrower.FindBone("c_r_clavicle"), {0.3f, -0.4f, 1.3f}, true);
  return oThrower;
}

std::vector<MiniGameAnimation> ChickenLaunchThrowerAnimations()
{
  return {{"idle_lp", "idle", true, ""}, {"americanm_pullback", "shake", false, ""}, {"americanm_release", "throw", false, "ReleaseBP", 0.3f}};
}

// The chicken's flying goggles: a dark band with two lenses.
Rig ChickenLaunchGoggles()
{
  Rig oGoggles("cfp_goggles");
  oGoggles.SetSwatches({0xFF302820, 0xFF80C0F0});
  const int iRoot = oGoggles.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oGoggles.AddBox(iRoot, {-0.08f, -0.02f, -0.01f}, {0.08f, 0.02f, 0.01f}, 0);
  oGoggles.AddBox(iRoot, {-0.07f, -0.03f, -0.015f}, {-0.01f, 0.03f, 0.015f}, 1);
  oGoggles.AddBox(iRoot, {0.01f, -0.03f, -0.015f}, {0.07f, 0.03f, 0.015f}, 1);
  oGoggles.AddSequence({"still", 1.0f, {}});
  return oGoggles;
}

// A ring: a square frame of four bars, 2.5 m across.
Rig ChickenLaunchRing()
{
  Rig oRing("cfp_ring");
  oRing.SetSwatches({0xFFF0C020});
  const int iRoot = oRing.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRing.AddBox(iRoot, {-1.25f, -0.1f, 1.15f}, {1.25f, 0.1f, 1.25f}, 0);
  oRing.AddBox(iRoot, {-1.25f, -0.1f, -1.25f}, {1.25f, 0.1f, -1.15f}, 0);
  oRing.AddBox(iRoot, {-1.25f, -0.1f, -1.25f}, {-1.15f, 0.1f, 1.25f}, 0);
  oRing.AddBox(iRoot, {1.15f, -0.1f, -1.25f}, {1.25f, 0.1f, 1.25f}, 0);
  oRing.AddSequence({"still", 1.0f, {}});
  return oRing;
}

// A score card held up by its handle (the origin is the grip): a panel
// from red (0) to green (9) with the score's digit in dark bars on its
// front (-y), seven-segment style.
Rig ChickenLaunchCard(int a_iScore)
{
  char acName[32];
  snprintf(acName, sizeof(acName), "cfp_card_%02d", a_iScore + 1);
  Rig oCard(acName);
  const uint32_t uiGreen = uint32_t(0x20 + a_iScore * 0x18), uiRed = uint32_t(0xF0 - a_iScore * 0x18);
  oCard.SetSwatches({0xFF000000u | (uiRed << 16) | (uiGreen << 8) | 0x20u, 0xFF6A4A28, 0xFF101010});
  const int iRoot = oCard.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oCard.AddBox(iRoot, {-0.03f, -0.03f, -0.15f}, {0.03f, 0.03f, 0.3f}, 1);
  oCard.AddBox(iRoot, {-0.5f, -0.02f, 0.3f}, {0.5f, 0.02f, 1.4f}, 0);
  // Segments a (top), b, c (right), d (bottom), e, f (left), g (middle).
  static const char* const s_apszDigits[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
  const float w = 0.27f, t = 0.09f, cz = 0.85f, hh = 0.4f;
  for (const char* p = s_apszDigits[a_iScore]; *p; p++)
  {
    float x0 = -w, x1 = w, z0 = cz - t * 0.5f, z1 = cz + t * 0.5f;
    switch (*p)
    {
      case 'a': z0 = cz + hh - t, z1 = cz + hh; break;
      case 'd': z0 = cz - hh, z1 = cz - hh + t; break;
      case 'b': x0 = w - t, z0 = cz, z1 = cz + hh; break;
      case 'c': x0 = w - t, z0 = cz - hh, z1 = cz; break;
      case 'e': x1 = -w + t, z0 = cz - hh, z1 = cz; break;
      case 'f': x1 = -w + t, z0 = cz, z1 = cz + hh; break;
      default: break;
    }
    oCard.AddBox(iRoot, {x0, -0.04f, z0}, {x1, -0.02f, z1}, 2);
  }
  oCard.AddSequence({"still", 1.0f, {}});
  return oCard;
}

// The judge: a person holding the score card out in his left hand.
Rig ChickenLaunchJudge()
{
  Rig oJudge = PersonRig("cfp_ulric_body", 1.0f, {0xFFE0B090, 0xFF806040, 0xFF403020, 0xFF402818, 0xFF603010, 0xFF101010}, false);
  oJudge.AddBone("cb_llocator", oJudge.FindBone("c_l_clavicle"), {0.1f, -0.25f, -0.45f}, true);
  return oJudge;
}

void WriteChickenLaunchPack(DataSet& a_rData)
{
  std::vector<Rig> aRigs = {ChickenLaunchChicken(), ChickenLaunchThrower("cfp_americanm_body", 0xFF3060C0),
                            ChickenLaunchThrower("cfp_americanf_body", 0xFFC04080),
                            ChickenLaunchJudge(),
                            ChickenLaunchRing(), ChickenLaunchGoggles()};
  for (int i = 0; i < 10; i++) aRigs.push_back(ChickenLaunchCard(i));
  std::vector<std::string> aModels;
  for (const Rig& rRig : aRigs)
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
  }
  std::vector<std::pair<std::string, PropertyNode>> aTypes = {
      {"ormondFireProgram", MiniGameObjectType("cfp_ormond", ChickenLaunchChickenAnimations())},
      {"cfp_americanm", MiniGameObjectType("cfp_americanm_body", ChickenLaunchThrowerAnimations())},
      {"cfp_americanf", MiniGameObjectType("cfp_americanf_body", ChickenLaunchThrowerAnimations())},
      // His right arm cheers a good score; the card stays still.
      {"cfp_ulric", MiniGameObjectType("cfp_ulric_body", {{"idle_lp", "idle", true, ""}, {"score_good", "pull", false, ""}, {"score_bad", "idle", false, ""}})},
      {"ormondringlarge", MiniGameObjectType("cfp_ring", {{"idle", "still", true, ""}})},
      {"cfp_goggles", MiniGameObjectType("cfp_goggles", {{"idle", "still", true, ""}})}};
  for (int i = 0; i < 10; i++)
  {
    char acType[32], acModel[32];
    snprintf(acType, sizeof(acType), "ch_scorecard_%02d", i + 1);
    snprintf(acModel, sizeof(acModel), "cfp_card_%02d", i + 1);
    aTypes.emplace_back(acType, MiniGameObjectType(acModel, {{"idle", "still", true, ""}}));
  }
  // The range's windmills are the farm's.
  for (const char* szWindmill : {"windmill_tail", "windmill_blades"})
  {
    aModels.push_back(szWindmill);
    aTypes.emplace_back(szWindmill, WindmillObjectType(szWindmill));
  }
  WriteMiniGamePack(a_rData, "lib_chickenlaunch", kMainGameAssetFile, aModels, std::move(aTypes));
}

}  // namespace chickenlaunch_detail

using namespace chickenlaunch_detail;

TypeBlocks ChickenLaunchUnitTypes()
{
  // The chicken: a unit standing still, its body the pack's object type of
  // the same name; the state flies it.
  TypeBlocks oTypes;
  oTypes.emplace_back("ormondFireProgram",
                      fixtures::PropertyNode::Block({{"Unit", UnitBlock("ormondFireProgram", "AMovableUnit", "AStationarySteer")},
                                                     {"Animations", fixtures::PropertyNode::Block({{"Models", fixtures::PropertyNode::Strings({"ormondFireProgram"})}})}}));
  return oTypes;
}

void WriteChickenLaunchFiles(DataSet& a_rData)
{
  WriteChickenLaunchTerrain(a_rData);
  WriteChickenLaunchPack(a_rData);
  a_rData.Add("Data/MinigameData/ChickenLaunch/cfp_data.kvz", fixtures::WriteChickenLaunchData(fixtures::ChickenLaunchData()));
  // A bash out of the window plays one of these (".tso" loaded, ".qmx"
  // opened by the sequence's state).
  for (const char* szSequence : {"cfp_overpwr_failcase", "cfp_underpwr_failcase"})
  {
    const std::vector<uint8_t> oSequence = MiniGameIntro(szSequence);
    a_rData.Add(std::string("Data/ScriptedSequence/") + szSequence + ".tso", oSequence);
    a_rData.Add(std::string("Data/ScriptedSequence/") + szSequence + ".qmx", oSequence);
  }
  // The range's ambient bank: birds over the lane.
  fixtures::AmbientSoundDesc oBirds;
  oBirds.afPosition[2] = kLaunchZ - 20.0f;
  oBirds.iSoundId = sounds::kBirdsCue;
  oBirds.fVolume = 0.4f;
  a_rData.Add("Data/Sound/launch.kvz", fixtures::WriteAmbientSounds({oBirds}));
  AddMiniGamePictures(a_rData, {"ChickenLaunch", 0xFF88C0F0u, 0xFF5C9A3Au, 0xFFE0A030u});
}

const FamilyRegistration kChickenLaunchFamily{"chicken_launch", 340, WriteChickenLaunchFiles};
const MiniGameIconRegistration kChickenLaunchIcon{{"Icon_ChickenLaunch", 1, 0xFFE0A030, 0xFFFFFFFF, IconFigure::TRIANGLE}};

// Chicken launch's texts: its row's, its gauge, flight messages and result
// lines.
const LocaleListRegistration kChickenLaunchTexts{"DemoChickenLaunch", LocaleTags::VALUES, {
    {3804, "Chicken Launch"},
    {3805, "Fling a chicken through the rings and onto the target."},
    {3806, "Meadow"},
    {3807, "Orchard"},
    {3808, "Hilltop"},
    {3809, "Storm"},
    {3810, "Bash the button to build power, then steer the chicken through the rings."},
    {606, "Time bonus"},
    {1031, "Bash to throw!"},
    {1032, "Too weak"},
    {1033, "Too strong"},
    {1035, "Good power"},
    {1038, "Rings"},
    {1039, "Target"},
    {1042, "Back to the range!"},
    {1044, "Wrong way!"},
    {1045, "%c_AChickenFireMinigameState[Select]  Boost"},
    {1046, "No boost left"},
}};

// The bash's pitch takes "Up" and "Down" on the walking keys.
const MiniGameControls kChickenLaunchControls{"AChickenFireMinigameState", 50,
                                   {{"Up", {"W", "Up"}}, {"Down", {"S", "Down"}}}};

}  // namespace demoworld
