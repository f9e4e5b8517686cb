// Whack-a-raccoon's data: its small terrain "EnvWacARac" (a board of nine
// holes "hole_1" to "hole_9", the clock's "dial", the score dials "score_1"
// to "score_4" and the camera's "camera" and "camera_target"), the pack its
// row names ("lib_whack": the raccoon, the four characters, the barnbuck,
// the mallet with its "impactbp" breakpoint, the rings, the dials and the
// clock's hand), its tuning file "whackarac.kvz" (two short levels), its
// intro "sswar_intro" and its end sequences "sswar_lose" and "sswar_win".
#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLocale.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/MiniGames/DemoMiniGameIcons.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace whack_detail {

using fixtures::PropertyNode;
using fixtures::PropertyValue;

constexpr float kBoardSize = 24.0f;
// The holes 2 m apart around the board's middle, row by row.
constexpr float kHolesX = 12.0f;
constexpr float kHolesZ = 12.0f;
constexpr float kHoleStep = 2.0f;
// The score dials (units on the right) and the clock's dial stand in a row
// behind the board, low enough that the camera sees them below the HUD's
// clock at the top of the screen.
constexpr float kDialsHeight = 1.5f;
constexpr float kDialsZ = kHolesZ + 4.0f;

float WhackGround(float, float)
{
  return 0.0f;
}

MapPoint WhackHole(int a_iHole)
{
  return Map(kHolesX + kHoleStep * float(a_iHole % 3 - 1), 0.0f, kHolesZ + kHoleStep * float(1 - a_iHole / 3));
}

DemoSection WhackBoard()
{
  DemoSection oBoard;
  oBoard.oName = "Board";
  StripMesh oGrass("whack_grass"), oHoles("whack_hole");
  oGrass.AddGround(0.0f, 0.0f, kBoardSize, kBoardSize, 4, WhackGround, 4.0f);
  // A dark rim around each hole.
  for (int i = 0; i < 9; i++)
  {
    const MapPoint oHole = WhackHole(i);
    oHoles.AddBox(Map(oHole.x - 0.6f, 0.0f, oHole.z - 0.6f), Map(oHole.x + 0.6f, 0.05f, oHole.z + 0.6f));
  }
  oBoard.aHighModels = {{oGrass, oHoles}};
  oBoard.oCollision.BeginGroup("coll_grass");
  oBoard.oCollision.AddGround(0.0f, 0.0f, kBoardSize, kBoardSize, 2, WhackGround);
  return oBoard;
}

void WriteWhackTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "EnvWacARac";
  oTerrain.aSections = {WhackBoard()};
  for (int i = 0; i < 9; i++) oTerrain.aLocators.push_back(MapLocator("hole_" + std::to_string(i + 1), WhackHole(i)));
  for (int i = 0; i < 4; i++)
    oTerrain.aLocators.push_back(MapLocator("score_" + std::to_string(i + 1), Map(kHolesX + 1.5f - float(i), kDialsHeight, kDialsZ)));
  oTerrain.aLocators.push_back(MapLocator("dial", Map(kHolesX + 4.0f, kDialsHeight, kDialsZ)));
  oTerrain.aLocators.push_back(MapLocator("camera", Map(kHolesX, 7.0f, kHolesZ - 7.0f)));
  oTerrain.aLocators.push_back(MapLocator("camera_target", Map(kHolesX, 0.0f, kHolesZ + 0.5f)));
  oTerrain.aTextures = {{"whack_grass.tga", GrainTexture(32, 0xFF4E8A34, 5)}, {"whack_hole.tga", CheckerTexture(16, 4, 0xFF2A1A10, 0xFF3A2A18)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// A pop-up: a body of its colours with a darker band across its face,
// rising out of its hole.
Rig WhackPopUp(const char* a_szName, uint32_t a_uiBody, uint32_t a_uiFace, float a_fHeight)
{
  Rig oPopUp(a_szName);
  oPopUp.SetSwatches({a_uiBody, a_uiFace});
  const int iRoot = oPopUp.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oPopUp.AddBox(iRoot, {-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, a_fHeight}, 0);
  oPopUp.AddBox(iRoot, {-0.25f, -0.32f, a_fHeight - 0.25f}, {0.25f, -0.3f, a_fHeight - 0.1f}, 1);
  oPopUp.AddSequence({"still", 1.0f, {}});
  oPopUp.AddSequence({"rise", 0.3f, {}, 0.0f, 0.2f});
  return oPopUp;
}

// The barnbuck: a small gold coin standing on its edge.
Rig WhackBarnbuck()
{
  Rig oCoin("barnbuck");
  oCoin.SetSwatches({0xFFE8C030});
  const int iRoot = oCoin.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oCoin.AddBox(iRoot, {-0.3f, -0.04f, 0.0f}, {0.3f, 0.04f, 0.6f}, 0);
  oCoin.AddSequence({"still", 1.0f, {}});
  return oCoin;
}

// The mallet: a wooden head on a handle; every swing one short sequence,
// the blow an overlay over it.
Rig WhackMallet()
{
  Rig oMallet("wacmallet");
  oMallet.SetSwatches({0xFFA07040, 0xFF704820});
  const int iRoot = oMallet.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oMallet.AddBox(iRoot, {-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 1.5f}, 1);
  oMallet.AddBox(iRoot, {-0.4f, -0.2f, 1.5f}, {0.4f, 0.2f, 1.9f}, 0);
  oMallet.AddSequence({"still", 1.0f, {}});
  oMallet.AddSequence({"swing", 0.3f, {{iRoot, 0, 0.6f, 0.0f, 0.0f}}});
  // The blow itself plays over the hole's swing, with the breakpoint.
  oMallet.AddSequence({"strike", 0.3f, {}, 0.0f, 0.0f, true});
  return oMallet;
}

Rig WhackPlate(const char* a_szName, uint32_t a_uiColour, float a_fSize)
{
  Rig oPlate(a_szName);
  oPlate.SetSwatches({a_uiColour});
  const int iRoot = oPlate.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oPlate.AddBox(iRoot, {-a_fSize, -a_fSize, 0.0f}, {a_fSize, a_fSize, 0.05f}, 0);
  oPlate.AddSequence({"still", 1.0f, {}});
  return oPlate;
}

std::vector<MiniGameAnimation> WhackMalletAnimations()
{
  std::vector<MiniGameAnimation> aAnimations = {{"idle", "still", true, ""}, {"impact", "strike", false, "impactbp"}, {"reset", "still", false, ""}};
  for (int i = 1; i <= 9; i++)
    for (const char* szStep : {"imp", "rec", "rst"})
      aAnimations.push_back({"hole_" + std::to_string(i) + "_" + szStep, "swing", false, ""});
  return aAnimations;
}

// The pop-ups' animations: "up", "down" and "hit" all rise.
std::vector<MiniGameAnimation> WhackPopUpAnimations()
{
  return {{"idle_1", "still", true, ""}, {"up", "rise", false, ""}, {"down", "rise", false, ""}, {"hit", "rise", false, ""}};
}

void WriteWhackPack(DataSet& a_rData)
{
  const std::vector<Rig> aRigs = {WhackPopUp("racforwaca", 0xFF808080, 0xFF202020, 0.8f),
                                  WhackPopUp("ulricforwaca", 0xFF3060C0, 0xFFE0B090, 1.0f),
                                  WhackPopUp("ormondforwaca", 0xFF40A040, 0xFFE0B090, 1.0f),
                                  WhackPopUp("eggforwaca", 0xFFF0F0E0, 0xFFE0C040, 0.7f),
                                  WhackPopUp("coyoteforwaca", 0xFFC09050, 0xFF604020, 0.9f),
                                  WhackBarnbuck(),
                                  WhackMallet(),
                                  WhackPlate("wackring", 0xFFE0E020, 0.6f),
                                  WhackPlate("wacadial", 0xFFF0F0F0, 0.4f),
                                  WhackPlate("wacaarrow", 0xFF202020, 0.1f)};
  std::vector<std::string> aModels;
  for (const Rig& rRig : aRigs)
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
  }
  const std::vector<MiniGameAnimation> aStill = {{"idle", "still", true, ""}};
  fixtures::PropertyBlock oPack;
  oPack.Add("modellib", PropertyValue::String(kMainGameAssetFile));
  // The farm's particle library serves the games too.
  oPack.Add("ParticleLibrary", PropertyValue::String(kParticleLibrary));
  oPack.Add("matlib", PropertyValue::Strings(aModels));
  oPack.Add("keylib", PropertyValue::Strings(aModels));
  oPack.Add("AnimObjTypes", PropertyValue::Strings(aModels));
  a_rData.Add("Data/lib_whack.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(oPack.oProperties)));
  std::vector<std::pair<std::string, PropertyNode>> aTypes;
  for (const char* szPopUp : {"racforwaca", "ulricforwaca", "ormondforwaca", "eggforwaca", "coyoteforwaca"})
    aTypes.emplace_back(szPopUp, MiniGameObjectType(szPopUp, WhackPopUpAnimations()));
  aTypes.emplace_back("wacmallet", MiniGameObjectType("wacmallet", WhackMalletAnimations()));
  for (const char* szStill : {"barnbuck", "wackring", "wacadial", "wacaarrow"}) aTypes.emplace_back(szStill, MiniGameObjectType(szStill, aStill));
  a_rData.Add("Data/modeltypes/libs/lib_whack.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(std::move(aTypes))));
}

}  // namespace whack_detail

using namespace whack_detail;

void WriteWhackFiles(DataSet& a_rData)
{
  WriteWhackTerrain(a_rData);
  WriteWhackPack(a_rData);
  a_rData.Add("Data/MinigameData/WhackARac/whackarac.kvz", fixtures::WriteWhackData(fixtures::DemoWhackData()));
  // Loaded on insertion ("sswar_intro.tso") and opened by the intro's state
  // ("sswar_intro.qmx"): the same sequence.
  const std::vector<uint8_t> oIntro = MiniGameIntro("sswar_intro");
  a_rData.Add("Data/ScriptedSequence/sswar_intro.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/sswar_intro.qmx", oIntro);
  // The end sequences, opened by their states from files of their own.
  for (const char* szSequence : {"sswar_lose", "sswar_win"})
    a_rData.Add(std::string("Data/ScriptedSequence/") + szSequence + ".qmx", MiniGameIntro(szSequence));
  AddMiniGamePictures(a_rData, {"Whack", 0xFF78B4E6u, 0xFF4C8C34u, 0xFF8A5A30u});
}

const FamilyRegistration kWhackFamily{"whack", 310, WriteWhackFiles};
const MiniGameIconRegistration kWhackIcon{{"Icon_Whack", 0, 0xFF8A5A30, 0xFFE0E0E0, IconFigure::DISC}};

// Whack-a-raccoon's texts: its row's, its result lines.
const LocaleListRegistration kWhackTexts{"DemoWhack", LocaleTags::VALUES, {
    {3800, "Whack-a-Raccoon"},
    {3801, "Bop the raccoons as they pop out of their holes."},
    {3802, "Garden"},
    {3803, "Move the mallet over a hole and whack what pops up. Leave Ulric be: he costs a life."},
    {511, "Not one got away!"},
    {578, "Coyotes"},
    {579, "Raccoons"},
    {682, "Eggs"},
    {683, "Ormonds"},
}};

// The ring: a held key moves it one hole and back on release; the mouse
// ("Cursor Axis") aims it at the hole under the pointer.
const MiniGameControls kWhackControls{"AWhackARaccMiniGameState", 160,
                                   {{"ForwardWithUp", {"W", "Up"}}, {"BackwardWithUp", {"S", "Down"}}, {"LeftWithUp", {"A", "Left"}}, {"RightWithUp", {"D", "Right"}}, {"Move", {"Cursor Axis"}}}};

}  // namespace demoworld
