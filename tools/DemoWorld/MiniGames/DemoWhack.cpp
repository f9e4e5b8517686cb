// Whack-a-raccoon's data: its small terrain "EnvWacARac" (a board of nine
// holes "hole_1" to "hole_9", the clock's "dial", the score dials "score_1"
// to "score_4" and the camera's "camera" and "camera_target"), the pack its
// row names ("lib_whack": the raccoon, the four characters, the barnbuck,
// the mallet with its "impactbp" breakpoint, the rings, the dials and the
// clock's hand), its tuning file "whackarac.kvz" (two short levels), its
// intro "sswar_intro" and its end sequences "sswar_lose" and "sswar_win".
#include <algorithm>
#include <cmath>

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
// The holes 2 m apart around the board's middle, row by row: row 0 nearest
// the camera, so that "forward" (row 2) leads up the screen; column 0 on
// the left.
constexpr float kHolesX = 12.0f;
constexpr float kHolesZ = 12.0f;
constexpr float kHoleStep = 2.0f;
// The score dials (units on the right) and the clock's dial stand in a row
// behind the board, low enough that the camera sees them below the HUD's
// clock at the top of the screen: the score dials' lower halves are sunk in
// the ground. A plank in front of the score dials shows each one's top
// digit through a window; the dials are wider than their spacing, so every
// other one stands a little further back (and a little lower, for the
// camera above to see its digit in the window).
constexpr float kDialsHeight = 0.1f;
constexpr float kDialsZ = kHolesZ + 4.0f;
constexpr float kDialStep = 1.6f;
constexpr float kDialRadius = 1.55f;
constexpr float kDialBack = 0.12f;
// A digit on a dial: its middle's distance from the dial's, its size and
// its strokes' width; the next digits round the rim stay out of the window.
constexpr float kDigitRadius = 1.1f;
constexpr float kDigitWidth = 0.42f;
constexpr float kDigitHeight = 0.7f;
constexpr float kDigitStroke = 0.1f;
constexpr float kWindowMargin = 0.035f;
constexpr float kPi = 3.14159265f;
// The clock's drum: its middle (the game draws it 0.1 left of its locator),
// its radius and half length, and how far round from its top the camera
// sees it face on (the camera stands above the board, about 29 degrees
// over the drum).
constexpr float kClockHeight = 1.0f;
constexpr float kClockRadius = 0.4f;
constexpr float kClockHalfLength = 0.45f;
constexpr float kClockFacing = 61.0f;

float WhackDialX(int a_iDial)
{
  return kHolesX + 1.5f * kDialStep - kDialStep * float(a_iDial);
}

float WhackClockX()
{
  return WhackDialX(0) + kDialRadius + 0.9f;
}

MapPoint WhackDial(int a_iDial)
{
  const float fBack = a_iDial % 2 ? kDialBack : 0.0f;
  return Map(WhackDialX(a_iDial), kDialsHeight - 0.5f * fBack, kDialsZ + fBack);
}

float WhackGround(float, float)
{
  return 0.0f;
}

MapPoint WhackHole(int a_iHole)
{
  return Map(kHolesX + kHoleStep * float(a_iHole % 3 - 1), 0.0f, kHolesZ + kHoleStep * float(a_iHole / 3 - 1));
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
  // The plank: below, above and between the dials' windows.
  StripMesh oPlank("whack_plank");
  const float fFront = kDialsZ - 0.1f, fBack = kDialsZ - 0.05f;
  const float fLeft = WhackDialX(3) - kDialRadius - 0.3f, fRight = WhackDialX(0) + kDialRadius + 0.3f;
  const float fLow = kDialsHeight + kDigitRadius - kDigitHeight * 0.5f - kWindowMargin;
  const float fHigh = kDialsHeight + kDigitRadius + kDigitHeight * 0.5f + kWindowMargin;
  const float fHalfWindow = kDigitWidth * 0.5f + kWindowMargin;
  oPlank.AddBox(Map(fLeft, 0.0f, fFront), Map(fRight, fLow, fBack));
  oPlank.AddBox(Map(fLeft, fHigh, fFront), Map(fRight, kDialsHeight + kDialRadius + 0.25f, fBack));
  float fFrom = fLeft;
  for (int i = 3; i >= 0; i--)
  {
    oPlank.AddBox(Map(fFrom, fLow, fFront), Map(WhackDialX(i) - fHalfWindow, fHigh, fBack), false);
    fFrom = WhackDialX(i) + fHalfWindow;
  }
  oPlank.AddBox(Map(fFrom, fLow, fFront), Map(fRight, fHigh, fBack), false);
  // The clock's drum between two posts, each with a dark tab that points
  // at the drum's side the camera sees face on.
  StripMesh oTabs("whack_hole");
  const float fFacing = kClockFacing * kPi / 180.0f;
  const float fTabHeight = kClockHeight + kClockRadius * std::cos(fFacing), fTabZ = kDialsZ - kClockRadius * std::sin(fFacing);
  for (float fSide : {-1.0f, 1.0f})
  {
    const float fInner = WhackClockX() + fSide * (kClockHalfLength + 0.04f), fOuter = fInner + fSide * 0.1f;
    oPlank.AddBox(Map(std::min(fInner, fOuter), 0.0f, kDialsZ - 0.05f), Map(std::max(fInner, fOuter), kClockHeight + 0.05f, kDialsZ + 0.05f));
    oTabs.AddBox(Map(std::min(fInner, fOuter), fTabHeight - 0.04f, fTabZ - 0.12f), Map(std::max(fInner, fOuter), fTabHeight + 0.04f, kDialsZ), true, true);
  }
  oBoard.aHighModels = {{oGrass, oHoles, oPlank, oTabs}};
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
    oTerrain.aLocators.push_back(MapLocator("score_" + std::to_string(i + 1), WhackDial(i)));
  oTerrain.aLocators.push_back(MapLocator("dial", Map(WhackClockX() + 0.1f, kClockHeight, kDialsZ)));
  oTerrain.aLocators.push_back(MapLocator("camera", Map(kHolesX, 7.0f, kHolesZ - 7.0f)));
  oTerrain.aLocators.push_back(MapLocator("camera_target", Map(kHolesX, 0.0f, kHolesZ + 0.5f)));
  oTerrain.aTextures = {{"whack_grass.tga", GrainTexture(32, 0xFF4E8A34, 5)}, {"whack_hole.tga", CheckerTexture(16, 4, 0xFF2A1A10, 0xFF3A2A18)},
                          {"whack_plank.tga", GrainTexture(32, 0xFF6A4424, 11)}};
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

// The mallet: a handle held out from its end (the model's origin) towards
// +y, and a wooden head across its far end. Each hole's swing carries it
// there, the head over the hole, and brings the head down on what stands
// in it and up again; the blow itself is an overlay with the breakpoint.
constexpr float kMalletReach = 1.65f;
constexpr float kMalletHeight = 0.9f;

Rig WhackMallet()
{
  Rig oMallet("wacmallet");
  oMallet.SetSwatches({0xFFA07040, 0xFF704820});
  const int iRoot = oMallet.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oMallet.AddBox(iRoot, {-0.05f, 0.0f, -0.05f}, {0.05f, kMalletReach, 0.05f}, 1);
  oMallet.AddBox(iRoot, {-0.35f, kMalletReach - 0.2f, -0.2f}, {0.35f, kMalletReach + 0.2f, 0.2f}, 0);
  // At rest it lies on the grass right of the near holes.
  RigSequence oRest{"still", 1.0f, {}};
  oRest.afShift[0] = kHolesX + 2.0f * kHoleStep;
  oRest.afShift[1] = kHolesZ - kHoleStep - kMalletReach;
  oRest.afShift[2] = 0.2f;
  oMallet.AddSequence(oRest);
  oMallet.AddSequence({"strike", 0.3f, {}, 0.0f, 0.0f, true});
  for (int i = 0; i < 9; i++)
  {
    // Raised, down on the hole halfway, raised again.
    RigSequence oSwing{"swing_" + std::to_string(i + 1), 0.3f, {{iRoot, 0, 0.6f, 0.25f, 0.6f}}};
    const MapPoint oHole = WhackHole(i);
    oSwing.afShift[0] = oHole.x;
    oSwing.afShift[1] = oHole.z - kMalletReach;
    oSwing.afShift[2] = kMalletHeight;
    oMallet.AddSequence(oSwing);
  }
  // Drawn wherever on the board a swing carries it.
  oMallet.SetBounds({kHolesX, kHolesZ, 1.0f}, 7.0f);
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

// A score dial: a round face with the digits 0 to 9 round its rim, each
// upright when the dial has turned it to the top (0 at the top unturned,
// 1 a tenth of a turn on the dial's turn, and so on).
Rig WhackScoreDial()
{
  Rig oDial("wacadial");
  oDial.SetSwatches({0xFFF2EAD2, 0xFF1E1E28});
  const int iRoot = oDial.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  // The face: a disc of slices, each as wide as the circle is at its edge
  // nearer the middle.
  constexpr int kSlices = 24;
  for (int i = 0; i < kSlices; i++)
  {
    const float fLow = kDialRadius * (2.0f * float(i) / float(kSlices) - 1.0f), fHigh = fLow + 2.0f * kDialRadius / float(kSlices);
    const float fEdge = std::min(std::fabs(fLow), std::fabs(fHigh));
    const float fHalf = std::sqrt(kDialRadius * kDialRadius - fEdge * fEdge);
    oDial.AddBox(iRoot, {-fHalf, 0.0f, fLow}, {fHalf, 0.05f, fHigh}, 0);
  }
  // Each digit's strokes, as on a counter: top, upper right, lower right,
  // bottom, lower left, upper left, middle.
  static const char* const s_aszStrokes[10] = {"abcdef", "bc", "abged", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
  const float fW = kDigitWidth * 0.5f, fH = kDigitHeight * 0.5f, fT = kDigitStroke, fR = kDigitRadius;
  const float fFront = -0.02f, fBack = 0.0f;
  for (int iDigit = 0; iDigit < 10; iDigit++)
  {
    // The game turns the dial by a tenth of a turn a digit, the other way
    // round: that brings this digit to the top, upright.
    const float fTurn = kPi * 0.2f * float(iDigit);
    for (const char* p = s_aszStrokes[iDigit]; *p; p++)
    {
      float afMin[3] = {-fW, fFront, fR - fH}, afMax[3] = {fW, fBack, fR + fH};
      switch (*p)
      {
        case 'a': afMin[2] = fR + fH - fT; break;
        case 'b': afMin[0] = fW - fT; afMin[2] = fR; break;
        case 'c': afMin[0] = fW - fT; afMax[2] = fR; break;
        case 'd': afMax[2] = fR - fH + fT; break;
        case 'e': afMax[0] = -fW + fT; afMax[2] = fR; break;
        case 'f': afMax[0] = -fW + fT; afMin[2] = fR; break;
        default: afMin[2] = fR - fT * 0.5f; afMax[2] = fR + fT * 0.5f; break;
      }
      oDial.AddTurnedBox(iRoot, afMin, afMax, 1, fTurn);
    }
  }
  oDial.AddSequence({"still", 1.0f, {}});
  oDial.SetBounds({0.0f, 0.0f, 0.0f}, kDialRadius * 1.5f);
  return oDial;
}

// The clock's hand: a drum that the game rolls about its axis (the
// board's left-right one) a full turn over a level's time, its top towards
// the camera. Its staves are painted so that the one facing the camera
// (where the posts' tabs point) is green for the first half of the time,
// yellow until four fifths and red to the end.
Rig WhackTimerDrum()
{
  Rig oDrum("wacaarrow");
  oDrum.SetSwatches({0xFF40B040, 0xFFE0C030, 0xFFD03020, 0xFF303030});
  const int iRoot = oDrum.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  constexpr float kRadius = kClockRadius, kHalfLength = kClockHalfLength;
  constexpr int kStaves = 20;
  const float fHalfWidth = kRadius * std::tan(kPi / float(kStaves));
  for (int i = 0; i < kStaves; i++)
  {
    const float fDegrees = 360.0f * float(i) / float(kStaves);
    // The share of the level's time at which this stave faces the camera.
    const float fShare = std::fmod(kClockFacing - fDegrees + 720.0f, 360.0f) / 360.0f;
    const int iSwatch = fShare < 0.5f ? 0 : fShare < 0.8f ? 1 : 2;
    oDrum.AddTurnedBox(iRoot, {-kHalfLength, -fHalfWidth, kRadius - 0.06f}, {kHalfLength, fHalfWidth, kRadius}, iSwatch, fDegrees * kPi / 180.0f, 0);
  }
  // A dark core fills the drum's ends, its corners inside the staves.
  const float fCore = (kRadius - 0.03f) / std::sqrt(2.0f);
  for (int i = 0; i < 4; i++)
    oDrum.AddTurnedBox(iRoot, {-kHalfLength + 0.01f, -fCore, -fCore}, {kHalfLength - 0.01f, fCore, fCore}, 3, kPi * 0.125f * float(i), 0);
  oDrum.AddSequence({"still", 1.0f, {}});
  oDrum.SetBounds({0.0f, 0.0f, 0.0f}, kRadius * 1.8f);
  return oDrum;
}

std::vector<MiniGameAnimation> WhackMalletAnimations()
{
  std::vector<MiniGameAnimation> aAnimations = {{"idle", "still", true, ""}, {"impact", "strike", false, "impactbp"}, {"reset", "still", false, ""}};
  for (int i = 1; i <= 9; i++)
    for (const char* szStep : {"imp", "rec", "rst"})
      aAnimations.push_back({"hole_" + std::to_string(i) + "_" + szStep, "swing_" + std::to_string(i), false, ""});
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
                                  WhackScoreDial(),
                                  WhackTimerDrum()};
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
