// Cow tipping's data: its small terrain "cowtipping" (a field with the
// windmill at "wmillcowtip", three cows' spots and a spot on each side of each, the
// launcher's place and the camera's), the pack its row names ("lib_cowtipping": the windmill's and
// the cow's object types, the particle library of the squirt's effects and
// the farm's milk drops), its data file with the level programs, its
// instruction picture and its texts; the unit types of the launcher that squirts from "cowtipping_launcher" and
// of the cows ("cowtipping_cow": a box cow that stands, or lies on its side
// once tipped).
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
#include "Fixtures/CowTippingWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace cowtipping_detail {

constexpr float kFieldSize = 60.0f;
// The cows' spots, the launcher and the windmill on the field: the third
// cow stands between the others, as far from the launcher as they are, so
// the milk takes as long to reach each.
constexpr float kLauncherX = 30.0f;
constexpr float kLauncherZ = 14.0f;
constexpr float kCowX[3] = {24.0f, 36.0f, 30.0f};
constexpr float kCowZ[3] = {40.0f, 40.0f, 40.683f};
// The cow that comes to stand beside each: so close that a squirt at the
// marked cow tips it too.
constexpr float kBeside = 1.1f;
// The squirt leaves this high over the grass (at the grass it would hit it
// at once).
constexpr float kLauncherHeight = 1.2f;
constexpr const char* kCowModel = "cowtipping_cow";
constexpr float kHalfPi = 1.5707964f;

float CowTippingGround(float, float)
{
  return 0.0f;
}

DemoSection CowTippingField()
{
  DemoSection oField;
  oField.oName = "Field";
  StripMesh oGrass("cowtip_grass");
  oGrass.AddGround(0.0f, 0.0f, kFieldSize, kFieldSize, 6, CowTippingGround, 4.0f);
  oField.aHighModels = {{oGrass}};
  oField.oCollision.BeginGroup("coll_grass");
  oField.oCollision.AddGround(0.0f, 0.0f, kFieldSize, kFieldSize, 2, CowTippingGround);
  return oField;
}

void WriteCowTippingTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "cowtipping";
  oTerrain.aSections = {CowTippingField()};
  oTerrain.aLocators = {MapLocator("wmillcowtip", Map(8.0f, 0.0f, 50.0f)), MapLocator("cowtipping_launcher", Map(kLauncherX, kLauncherHeight, kLauncherZ)),
                        MapLocator("cowtipping_target01", Map(kCowX[0], 0.0f, kCowZ[0])),
                        MapLocator("cowtipping_target02", Map(kCowX[1], 0.0f, kCowZ[1])),
                        MapLocator("cowtipping_target05", Map(kCowX[2], 0.0f, kCowZ[2])),
                        // Beside the cows at 1, 2 and 5: 3, 4 and 6 on one side, 7, 8
                        // and 9 on the other.
                        MapLocator("cowtipping_target03", Map(kCowX[0] - kBeside, 0.0f, kCowZ[0])),
                        MapLocator("cowtipping_target04", Map(kCowX[1] + kBeside, 0.0f, kCowZ[1])),
                        MapLocator("cowtipping_target06", Map(kCowX[2] + kBeside, 0.0f, kCowZ[2])),
                        MapLocator("cowtipping_target07", Map(kCowX[0] + kBeside, 0.0f, kCowZ[0])),
                        MapLocator("cowtipping_target08", Map(kCowX[1] - kBeside, 0.0f, kCowZ[1])),
                        MapLocator("cowtipping_target09", Map(kCowX[2] - kBeside, 0.0f, kCowZ[2])),
                        // The camera over the launcher's shoulder: the squirt flies away
                        // from it to the cows.
                        MapLocator("cowtipping_camera", Map(kLauncherX, 3.0f, kLauncherZ + 6.0f)),
                        MapLocator("cowtipping_camera_target", Map(kLauncherX, 0.5f, kCowZ[0]))};
  oTerrain.aTextures = {{"cowtip_grass.tga", GrainTexture(32, 0xFF5C9A3A, 11)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// A cow of boxes: a white body with a dark patch and head, dark legs. It
// stands ("idle_lp") or lies on its side ("tipped_lp": the body rolled a
// quarter turn about its length, round a pivot half its width up).
Rig CowRig()
{
  Rig oRig(kCowModel);
  oRig.SetSwatches({0xFFF0F0F0, 0xFF303030, 0xFFE0A0A0});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const int iBody = oRig.AddBone("body", iRoot, {0.0f, 0.0f, 0.5f});
  oRig.AddBox(iBody, {-0.5f, -1.1f, 0.6f}, {0.5f, 1.1f, 1.4f}, 0);
  oRig.AddBox(iBody, {-0.52f, -0.3f, 0.9f}, {0.52f, 0.4f, 1.3f}, 1);
  oRig.AddBox(iBody, {-0.3f, -1.6f, 1.0f}, {0.3f, -1.1f, 1.5f}, 1);
  oRig.AddBox(iBody, {-0.2f, -1.7f, 1.0f}, {0.2f, -1.55f, 1.2f}, 2);
  for (float fX : {-0.35f, 0.35f})
    for (float fY : {-0.8f, 0.8f}) oRig.AddBox(iBody, {fX - 0.12f, fY - 0.12f, 0.0f}, {fX + 0.12f, fY + 0.12f, 0.6f}, 1);
  oRig.AddSequence({"still", 1.0f, {{iBody, 1, 0.0f, 0.0f, 0.0f}}});
  oRig.AddSequence({"tipped", 1.0f, {{iBody, 1, 0.0f, 0.0f, kHalfPi}}});
  return oRig;
}

std::vector<MiniGameAnimation> CowAnimations()
{
  return {{"idle_lp", "still", true}, {"tipped_lp", "tipped", true}};
}

void WriteCowTippingPack(DataSet& a_rData)
{
  // The squirt's milk drops are the farm's.
  WriteMiniGamePack(a_rData, "lib_cowtipping", kMainGameAssetFile, {"windmill_tail", "windmill_blades", kCowModel},
                    {{"windmillcowtip_tail", WindmillObjectType("windmill_tail")},
                     {"windmillcowtip_blades", WindmillObjectType("windmill_blades")},
                     {kCowModel, MiniGameObjectType(kCowModel, CowAnimations())}},
                    {}, {kMilkDropLibrary});
  CowRig().Write(a_rData);
}

}  // namespace cowtipping_detail

using namespace cowtipping_detail;

TypeBlocks CowTippingUnitTypes()
{
  // The launcher's unit stands still where the squirt leaves: it has no
  // model of its own, the field's launcher place shows it.
  TypeBlocks oTypes;
  for (const char* szName : {"cowtipping_launcher_m", "cowtipping_launcher_fe"})
    oTypes.emplace_back(szName, fixtures::PropertyNode::Block({{"Unit", UnitBlock(szName, "AUnit", "AStationarySteer")}}));
  // The cows stand where the program puts them.
  oTypes.emplace_back(kCowModel, fixtures::PropertyNode::Block({{"Unit", UnitBlock(kCowModel, "AMovableUnit", "AStationarySteer")},
                                                               {"Animations", fixtures::PropertyNode::Block({{"Models", fixtures::PropertyNode::Strings({kCowModel})}})}}));
  return oTypes;
}

void WriteCowTippingFiles(DataSet& a_rData)
{
  WriteCowTippingTerrain(a_rData);
  WriteCowTippingPack(a_rData);
  // One level per story level, each with its own program.
  a_rData.Add("Data/MinigameData/CowTipping/cowtipping.dat",
              fixtures::WriteCowTippingData(9.8f, {fixtures::DemoCowTippingLevel(0), fixtures::DemoCowTippingLevel(1), fixtures::DemoCowTippingLevel(2)}));
  // The last level's load screen and its instruction screen (the English
  // one): the field by night.
  for (const char* szPicture : {"bkg_Showdown", "bkg_ShowdownE"})
    AddDemoPicture(a_rData, szPicture, [](float x, float y) -> uint32_t {
      if (y > 250 && y < 310 && x > 270 && x < 370) return 0xFFD0D0D0u;
      return y < 240 ? 0xFF101838u : 0xFF1C3A1Cu;
    });
  // The instruction screen: a field with two cows under a blue sky.
  AddDemoPicture(a_rData, "Instructions_CowTipping", [](float x, float y) -> uint32_t {
    const bool bCow = y > 250 && y < 310 && ((x > 160 && x < 260) || (x > 380 && x < 480));
    if (bCow) return 0xFFF0F0F0u;
    return y < 240 ? 0xFF78B4E6u : 0xFF5C9A3Au;
  });
  // The load screen; the instruction picture is the one above.
  AddMiniGamePictures(a_rData, {"CowTipping", 0xFF101838u, 0xFF1C3A1Cu, 0xFF60C060u, false, true});
}

const FamilyRegistration kCowTippingFamily{"cow_tipping", 270, WriteCowTippingFiles};
const MiniGameIconRegistration kCowTippingIcon{{"Icon_CowTipping", 9, 0xFF60C060, 0xFFFFFFFF, IconFigure::SQUARE}};

// Cow tipping's texts: its title, description, levels, instructions, result
// lines, pop-up and result texts.
const LocaleListRegistration kCowTippingTexts{"DemoCowTipping", LocaleTags::VALUES, {
    {3960, "Cow Tipping"},
    {3961, "Squirt the cows over before they wake."},
    {3962, "Field"},
    {3963, "Night Field"},
    {3964, "Showdown"},
    {3965, "Squirt milk at the marked cow to tip it."},
    {3966, "Cows tipped"},
    {3967, "Shots"},
    {3968, "Points"},
    {3969, "Tip the cows!"},
    {3970, "All tipped!"},
    {3971, "The cows stood firm"},
    {3992, "Not that cow!"},
}};

const MiniGameControls kCowTippingControls{"ACowTippingMiniGameState", 70, {}};

}  // namespace demoworld
