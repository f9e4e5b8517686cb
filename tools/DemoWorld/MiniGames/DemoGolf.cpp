// Golf's data: the course file "golfdata.kvz" (level 0 a one-hole stroke
// course, level 1 a two-hole time course with bucks), the terrains "golf1"
// and "golf2" (a flat green with its tee "ball_%02d", hole "hole_%02d",
// "player_face", the four zones' spots "zone1_01".."zone4_04", "gopher_end",
// "bridge_loc" and on the bucks' hole the "coin_loc" spots), the pack its
// row names ("lib_golf": the tee, the two flags, the rescue gopher with its
// snorkel and floaties, the golfer, the bucks course's barnbuck and charity
// spectators' body), the golfer's unit "player_golf" and
// the holes' ambient sound lists "Golf%02d", their fly-over cameras
// "golf_hole_%d_camera" and the empty effect locator list "golf_particles".
#include <math.h>
#include <stdio.h>

#include <string>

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
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/GolfDataWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace golf_detail {

constexpr float kGreenSize = 40.0f;
// The tee at the green's west end, the hole 16 m east of it.
constexpr float kTeeX = 12.0f;
constexpr float kHoleX = 28.0f;
constexpr float kLineZ = 20.0f;
// The hole's point stands a little above the green: a ball on the green
// within the cup's reach lies below it.
constexpr float kHoleHeight = 0.1f;
// Where a zone's driven ball comes to rest: its distance from the hole, the
// angle across the line to the hole seen from the hole, and how far the
// ball rolls on past its spot (the longer the drive, the longer the roll).
// The swing meter wants each press within 0.05 s of its mark for the best
// zone, and a hand's presses, each up to 0.05 s off, land any of the three
// better zones: they share the best one's rest beside the hole, so that a
// good swing leaves the same putt. A swing left alone (or pressed far off
// its marks) drives to the worst zone, far short of the hole.
struct ZoneRest
{
  float fDistance;
  float fDegrees;
  float fRoll;
};
constexpr ZoneRest kBestRest = {1.45f, 56.3f, 1.6f};
constexpr ZoneRest kZoneRests[4] = {{10.0f, 12.0f, 0.35f}, kBestRest, kBestRest, kBestRest};
constexpr float kZoneSpotStep = 0.02f;

float GolfGround(float, float)
{
  return 0.0f;
}

DemoSection GolfGreen(const std::string& a_rName)
{
  DemoSection oGreen;
  oGreen.oName = a_rName;
  StripMesh oGrass("golf_grass");
  oGrass.AddGround(0.0f, 0.0f, kGreenSize, kGreenSize, 6, GolfGround, 4.0f);
  oGreen.aHighModels = {{oGrass}};
  oGreen.oCollision.BeginGroup("coll_grass");
  oGreen.oCollision.AddGround(0.0f, 0.0f, kGreenSize, kGreenSize, 2, GolfGround);
  return oGreen;
}

void WriteGolfTerrain(DataSet& a_rData, int a_iHole)
{
  char acTee[16];
  char acHole[16];
  snprintf(acTee, sizeof(acTee), "ball_%02d", a_iHole);
  snprintf(acHole, sizeof(acHole), "hole_%02d", a_iHole);
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "golf" + std::to_string(a_iHole);
  oTerrain.aSections = {GolfGreen("Green")};
  oTerrain.aLocators = {MapLocator(acTee, Map(kTeeX, 0.0f, kLineZ)), MapLocator(acHole, Map(kHoleX, kHoleHeight, kLineZ)),
                        MapLocator("player_face", Map(kTeeX, 0.0f, kLineZ + 1.0f)), MapLocator("gopher_end", Map(kHoleX + 2.0f, 0.0f, kLineZ + 2.0f)),
                        MapLocator("bridge_loc", Map(kHoleX, 0.0f, kLineZ - 8.0f))};
  // Off the line to the hole, on its north side: a zone's ball rolls on
  // from its spot to rest where the hole lies the zone's angle across the
  // line (the better zones nearest the hole), so a ball struck straight
  // along the line passes the cup by and the gopher must be turned to it.
  // A zone's four spots lie in a row out from the hole.
  for (int iZone = 0; iZone < 4; iZone++)
    for (int iSpot = 0; iSpot < 4; iSpot++)
    {
      char acSpot[16];
      snprintf(acSpot, sizeof(acSpot), "zone%1d_%02d", iZone + 1, iSpot + 1);
      const float fAngle = kZoneRests[iZone].fDegrees * 0.017453292f;
      const float fDistance = kZoneRests[iZone].fDistance + kZoneSpotStep * float(iSpot);
      const float fRestX = kHoleX - fDistance * cosf(fAngle);
      const float fRestZ = kLineZ + fDistance * sinf(fAngle);
      const float fLength = sqrtf((fRestX - kTeeX) * (fRestX - kTeeX) + (fRestZ - kLineZ) * (fRestZ - kLineZ));
      const float fX = fRestX - kZoneRests[iZone].fRoll * (fRestX - kTeeX) / fLength;
      const float fZ = fRestZ - kZoneRests[iZone].fRoll * (fRestZ - kLineZ) / fLength;
      oTerrain.aLocators.push_back(MapLocator(acSpot, Map(fX, 0.0f, fZ)));
    }
  if (a_iHole == 2)
    for (int i = 0; i < 3; i++)
    {
      char acCoin[16];
      snprintf(acCoin, sizeof(acCoin), "coin_loc%02d", i + 1);
      oTerrain.aLocators.push_back(MapLocator(acCoin, Map(kTeeX + 4.0f + 3.0f * float(i), 0.0f, kLineZ + 2.0f)));
    }
  oTerrain.aTextures = {{"golf_grass.tga", GrainTexture(32, 0xFF3A8A30, 5)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// The hole's fly-over camera: a skeleton without geometry whose bone
// "camera_base" stands behind the tee, 4 m up, looking along the line to the
// hole (model space is x east, y north, z up; a camera looks along its -z:
// the bone is turned east, then levelled). Its "fly" holds it still.
std::vector<uint8_t> GolfHoleCamera()
{
  fixtures::Skeleton oSkeleton;
  Vorlen::TQuaternion oEast;
  oEast.SetRotation(Vorlen::TVector3(0.0f, 0.0f, 1.0f), -1.5707964f);
  Vorlen::TQuaternion oLevel;
  oLevel.SetRotation(Vorlen::TVector3(1.0f, 0.0f, 0.0f), 1.3f);
  oSkeleton.oBones = {{"root", -1, Vorlen::TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}},
                      {"camera_turn", 0, oEast, {kTeeX - 5.0f, kLineZ, 4.0f}},
                      {"camera_base", 1, oLevel, {0.0f, 0.0f, 0.0f}}};
  return CameraModelFile(oSkeleton, "fly", 2.0f, 1);
}

// A prop: one box on a root bone, with the bones it is attached at.
Rig GolfProp(const std::string& a_rName, uint32_t a_uiColour, const float (&a_afMin)[3], const float (&a_afMax)[3],
             const std::vector<std::string>& a_rBones = {})
{
  Rig oRig(a_rName);
  oRig.SetSwatches({a_uiColour});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oRig.AddBox(iRoot, a_afMin, a_afMax, 0);
  for (const std::string& rBone : a_rBones) oRig.AddBone(rBone, iRoot, {0.0f, 0.0f, a_afMax[2]}, true);
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

std::vector<MiniGameAnimation> GolferAnimations()
{
  return {{"golf_start", "idle", false, "golf_start_attach", 0.3f},
          {"idle_lp", "idle", true, ""},
          {"idle_lp2", "idle", true, ""},
          {"idle_lp3", "idle", true, ""},
          {"golf_swingbk", "idle", false, ""},
          {"golf_swingfg", "idle", false, ""},
          {"golf_swingth", "idle", false, ""},
          {"win", "walk", false, ""},
          {"lose", "idle", false, ""}};
}

// The golfer in golf clothes, with a material library of its own (the
// costume is swapped in it).
Rig GolferRig()
{
  Rig oGolfer = PersonRig("golfer_m", 1.0f, {0xFFE0B090, 0xFFF0F0F0, 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010}, true);
  oGolfer.SetOwnLibrary(true);
  return oGolfer;
}

void WriteGolfPack(DataSet& a_rData)
{
  using fixtures::PropertyNode;
  using fixtures::PropertyValue;
  const std::vector<Rig> aRigs = {
      GolfProp("golf_tee", 0xFFE0C080, {-0.02f, -0.02f, 0.0f}, {0.02f, 0.02f, 0.05f}),
      GolfProp("golf_flag", 0xFFE02020, {-0.03f, -0.3f, 0.0f}, {0.03f, 0.3f, 2.0f}),
      GolfProp("sock_flag", 0xFF2060E0, {-0.03f, -0.3f, 0.0f}, {0.03f, 0.3f, 2.0f}),
      GolfProp("gopher_golf", 0xFF805030, {-0.25f, -0.3f, 0.0f}, {0.25f, 0.3f, 0.6f}, {"cb_llocator", "c_head", "c_r_upperarm", "c_l_upperarm"}),
      GolfProp("gopher_masksnorkel", 0xFF20A0E0, {-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.1f}),
      GolfProp("gopher_floatie", 0xFFF08020, {-0.1f, -0.1f, 0.0f}, {0.1f, 0.1f, 0.1f}),
      GolferRig()};
  std::vector<std::string> aModels;
  for (const Rig& rRig : aRigs)
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
  }
  std::vector<std::pair<std::string, PropertyNode>> aTypes = {
      {"golf_tee", MiniGameObjectType("golf_tee", {{"golf_tee_hit", "still", false, ""}})},
      {"golf_flag", MiniGameObjectType("golf_flag", {{"waveflag", "still", true, ""}})},
      {"sock_flag", MiniGameObjectType("sock_flag", {{"waveflag", "still", true, ""}})},
      {"gopher_golf", MiniGameObjectType("gopher_golf", {{"ballsave", "still", false, "ballsave", 0.5f}})},
      {"gopher_masksnorkel", MiniGameObjectType("gopher_masksnorkel", {{"idle", "still", true, ""}})},
      {"gopher_floatie", MiniGameObjectType("gopher_floatie", {{"idle", "still", true, ""}})},
      {"golfer_m", MiniGameObjectType("golfer_m", GolferAnimations(), "ABasicAnimControllerType")}};
  // The gophers' and balls' bodies and the gophers' sods are the target
  // units' models (DemoTargetUnits.cpp).
  for (const char* szUnit : {"golfgopher", "golfball", "sod_1", "sod_2", "sod_3"})
  {
    aModels.push_back(szUnit);
    aTypes.emplace_back(szUnit, TargetUnitObjectType(szUnit));
  }
  // The bucks course's coins are whack-a-raccoon's barnbuck (DemoWhack.cpp);
  // its two charity spectators by the tee wear the yard keeper's body.
  aModels.push_back("barnbuck");
  aTypes.emplace_back("barnbuck", MiniGameObjectType("barnbuck", {{"idle", "still", true, ""}}));
  aModels.push_back("yard_keeper");
  for (auto& rType : YardObjectTypes({"yard_keeper"}, nullptr)) aTypes.push_back(std::move(rType));
  // The power pointer (an arrow) and the wind-up ring's chunk.
  WriteMiniGameTextureLibrary(a_rData, "golf_fx",
                              {{"particles\\gopher_power_pointer.tga",
                                PatternTexture(16, 16, [](uint32_t x, uint32_t y) { return 2 * (x > 7 ? 15 - x : x) + 1 >= y ? 0xFFFFFFFFu : 0u; })},
                               {"particles\\gopher_power_chunk.tga", SpotTexture(16, 0xFFFFFF)}});
  WriteMiniGamePack(a_rData, "lib_golf", kMainGameAssetFile, aModels, std::move(aTypes), {}, {"golf_fx"});
}

}  // namespace golf_detail

using namespace golf_detail;

TypeBlocks GolfUnitTypes()
{
  TypeBlocks oTypes;
  oTypes.emplace_back("player_golf", fixtures::PropertyNode::Block({{"Unit", UnitBlock("player_golf", "AMovableUnit", "AStationarySteer")},
                                                                    {"Animations", fixtures::PropertyNode::Block({{"Models", fixtures::PropertyNode::Strings({"golfer_m", "golfer_m"})}})}}));
  return oTypes;
}

void WriteGolfFiles(DataSet& a_rData)
{
  WriteGolfTerrain(a_rData, 1);
  WriteGolfTerrain(a_rData, 2);
  WriteGolfPack(a_rData);
  for (int iHole = 1; iHole <= 2; iHole++) a_rData.Add("Data/models/golf_hole_" + std::to_string(iHole) + "_camera.kvz", GolfHoleCamera());
  // The holes' effect locators: none.
  a_rData.Add("Data/Particles/LocatorLists/golf_particles.kvz", fixtures::WriteParticleLocators({}));
  fixtures::GolfData oGolf;
  oGolf.aCourses.push_back({0, {1}, {90.0f}, true, false, std::nullopt});
  // Half a minute a hole: a few seconds for a player who plays to the cup.
  oGolf.aCourses.push_back({1, {1, 2}, {30.0f, 30.0f}, false, true, std::nullopt});
  oGolf.aHoles[0] = {0.3f, 0.0f, 0.0f, 0.0f};
  a_rData.Add("Data/MinigameData/Golf/golfdata.kvz", fixtures::WriteGolfData(oGolf));
  for (int iHole = 1; iHole <= 2; iHole++)
  {
    fixtures::AmbientSoundDesc oBirds;
    oBirds.afPosition[0] = kHoleX;
    oBirds.afPosition[2] = kLineZ;
    oBirds.iSoundId = sounds::kBirdsCue;
    oBirds.fVolume = 0.5f;
    a_rData.Add("Data/Sound/Golf0" + std::to_string(iHole) + ".kvz", fixtures::WriteAmbientSounds({oBirds}));
  }
  AddMiniGamePictures(a_rData, {"Golf", 0xFF88C0F0u, 0xFF50B050u, 0xFFFFFFFFu});
}

const FamilyRegistration kGolfFamily{"golf", 380, WriteGolfFiles};
const MiniGameIconRegistration kGolfIcon{{"Icon_Golf", 11, 0xFF50B050, 0xFFFFFFFF, IconFigure::DISC}};

// Golf's texts: its row's instruction, its title, description, pop-ups, hole
// message, prompts, result lines and the courses (the total is the GUI's).
const LocaleListRegistration kGolfTexts{"DemoGolf", LocaleTags::VALUES, {
    {3852, "Swing at the tee, then steer your gopher to roll the ball in."},
    {507, "Gopher Golf"},
    {508, "Drive off, then steer your gopher to sink the ball."},
    {509, "Time up!"},
    {510, "Out of strokes!"},
    {512, "Hole in one!"},
    {513, "Hole %1"},
    {514, "%c_AGolfMinigameState[Shoot]  Swing"},
    {516, "Splash!"},
    {518, "%c_AGolfMinigameState[ZoomOut]  Find the ball"},
    {584, "Tries left"},
    {726, "Front Green"},
    {727, "Back Green"},
    {728, "Water Hazard"},
    {729, "Windmill"},
    {730, "Long Course"},
    {731, "Championship"},
}};

// The gopher goes forward and back with "Up" and "Down"; the camera zooms
// with the world map's keys.
const MiniGameControls kGolfControls{"AGolfMinigameState", 100,
                                   {{"Up", {"W"}}, {"Down", {"S"}}, {"ZoomOut", {"Prior"}}, {"ZoomIn", {"Next"}}}};

}  // namespace demoworld
