// The barn's table games' data. Pool: the two terrains "envpoolboat" and
// "EnvPoolTable" (a floor and the table with its cushions; the table's
// locator "bn_pool_table_add", the spots "ball_white" and "ball_black", the
// six pockets "hole_01" to "hole_06", and on the boat the props' places),
// the pack "lib_pool" (the boat's props, the balls' shiny texture) and the sequences "sspool_intro",
// "sspool_win" and "sspool_lose". Darts: the terrains "envdarts_large" (a
// back wall and floor, the 20 plates' locators on three rings about the
// origin and the four cogs beside them) and "EnvSSDarts" (the intro's set),
// the pack "lib_darts" (the rings, cogs and plates, each plate with its
// "coll_<y|b>_<value>" collision mesh; the players' arm with its release
// breakpoint and its hand's "dart_loc", and the dart), the units "player_darts" and "dart", the tuning
// "dartsdata.kvz" and the intro "ssdart_intro".
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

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
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace tablegames_detail {

using fixtures::PropertyNode;

// Pool: the room's floor, the table in its middle (its long side along
// z), the top at kTableTop; the playing area inside the cushions.
constexpr float kPoolRoom = 8.0f;
constexpr float kTableX = 4.0f;
constexpr float kTableZ = 4.0f;
constexpr float kTableTop = 0.8f;
constexpr float kCushion = 0.1f;
// The balls' centres: their radius and a little air over the cloth.
constexpr float kBallCentre = kTableTop + 0.045f + 0.02f;

// A table's cloth (half sizes), its spots' distances in from the ends, and
// how far its pockets' centres sit back from the cloth's corners (along
// both rails) and from the side rails.
struct PoolTableShape
{
  float fHalfX;
  float fHalfZ;
  float fWhiteInset;
  float fBlackInset;
  float fCornerBack;
  float fMiddleBack;
};

// The barn's table: small pockets at the cloth's corners. The computer
// strikes in proportion to a shot's length over twice the spots' distance:
// on a short table (1.2 x 2.4, its spots 1.2 apart) he struck every shot hard
// and his cue ball followed the black into a pocket, so a player who never
// aimed won on his foul. Its table is longer (2.0 x 4.8, the spots 4.0
// apart) and his shots are gentler. Its middle pockets sit half back in
// the rails: wholly out of play, they left him few pots, and a player who
// only tapped Shoot won on his fouls at the end of a long frame; half in,
// they take the balls that roll along the side rails.
constexpr PoolTableShape kBarnTable{1.0f, 2.4f, 0.45f, 0.35f, 0.0f, 0.04f};
// The boat's wide pockets caught every ball that strayed near them: the
// computer's shots put the black or the cue ball down after it by chance,
// and a player who only slammed the balls about won. Its table is wide, its
// spots near the ends (the baulk area still on the cloth, the rack clear of
// the far rail), its corner pockets set back a little into the rails and its
// middle pockets wholly: the boat plays on four pockets. On a 4.8 table
// the computer's firm shots still carried the cue ball on into a group ball
// or the black now and then, and a player who never aimed won on that foul;
// on this long table (2.6 x 7.2, the spots 6.4 apart) his object ball just
// reaches its pocket and the cue ball soon stops.
constexpr PoolTableShape kBoatTable{1.3f, 3.6f, 0.45f, 0.35f, 0.06f, 0.16f};

const PoolTableShape& PoolShape(bool a_bBoat)
{
  return a_bBoat ? kBoatTable : kBarnTable;
}

float PoolFloor(float, float)
{
  return 0.0f;
}

// Dark corners of the rails over a table's corner pockets.
void AddPocketMarks(StripMesh& a_rMesh, float a_fX0, float a_fX1, float a_fZ0, float a_fZ1, float a_fTop)
{
  constexpr float kMouth = 0.1f;
  for (const float fX : {a_fX0, a_fX1})
    for (const float fZ : {a_fZ0, a_fZ1})
    {
      const float fOutX = fX == a_fX0 ? -kCushion : kCushion, fInX = fX == a_fX0 ? kMouth : -kMouth;
      const float fOutZ = fZ == a_fZ0 ? -kCushion : kCushion, fInZ = fZ == a_fZ0 ? kMouth : -kMouth;
      a_rMesh.AddBox(Map(std::min(fX + fOutX, fX + fInX), a_fTop, std::min(fZ + fOutZ, fZ)),
                     Map(std::max(fX + fOutX, fX + fInX), a_fTop + 0.002f, std::max(fZ + fOutZ, fZ)), true, false, 1.0f);
      a_rMesh.AddBox(Map(std::min(fX + fOutX, fX), a_fTop, std::min(fZ + fOutZ, fZ + fInZ)),
                     Map(std::max(fX + fOutX, fX), a_fTop + 0.002f, std::max(fZ + fOutZ, fZ + fInZ)), true, false, 1.0f);
    }
}

DemoSection PoolRoom(bool a_bBoat)
{
  DemoSection oRoom;
  oRoom.oName = "Room";
  StripMesh oFloor(a_bBoat ? "pool_deck" : "pool_floor"), oCloth("pool_cloth"), oWood("pool_wood"), oPockets("pool_pocket");
  oFloor.AddGround(0.0f, 0.0f, kPoolRoom, kPoolRoom, 4, PoolFloor, 2.0f);
  const PoolTableShape& rShape = PoolShape(a_bBoat);
  const float x0 = kTableX - rShape.fHalfX, x1 = kTableX + rShape.fHalfX, z0 = kTableZ - rShape.fHalfZ, z1 = kTableZ + rShape.fHalfZ;
  oCloth.AddBox(Map(x0, 0.0f, z0), Map(x1, kTableTop, z1), true, false, 1.0f);
  const float fTop = kTableTop + 0.1f;
  const MapPoint aCushions[4][2] = {{Map(x0 - kCushion, kTableTop, z0 - kCushion), Map(x1 + kCushion, fTop, z0)},
                                    {Map(x0 - kCushion, kTableTop, z1), Map(x1 + kCushion, fTop, z1 + kCushion)},
                                    {Map(x0 - kCushion, kTableTop, z0), Map(x0, fTop, z1)},
                                    {Map(x1, kTableTop, z0), Map(x1 + kCushion, fTop, z1)}};
  for (const auto& rCushion : aCushions) oWood.AddBox(rCushion[0], rCushion[1], true, false, 1.0f);
  AddPocketMarks(oPockets, x0, x1, z0, z1, fTop);
  oRoom.aHighModels = {{oFloor, oCloth, oWood, oPockets}};
  oRoom.oCollision.BeginGroup("coll_wood");
  oRoom.oCollision.AddGround(0.0f, 0.0f, kPoolRoom, kPoolRoom, 2, PoolFloor);
  oRoom.oCollision.BeginGroup("coll");
  oRoom.oCollision.AddBox(Map(x0, 0.0f, z0), Map(x1, kTableTop, z1));
  oRoom.oCollision.BeginGroup("coll_timber");
  for (const auto& rCushion : aCushions) oRoom.oCollision.AddBox(rCushion[0], rCushion[1]);
  return oRoom;
}

void WritePoolTerrain(DataSet& a_rData, const std::string& a_rName, bool a_bBoat)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = a_rName;
  oTerrain.aSections = {PoolRoom(a_bBoat)};
  const PoolTableShape& rShape = PoolShape(a_bBoat);
  const float x0 = kTableX - rShape.fHalfX, x1 = kTableX + rShape.fHalfX, z0 = kTableZ - rShape.fHalfZ, z1 = kTableZ + rShape.fHalfZ;
  const float fCorner = rShape.fCornerBack, fMiddle = rShape.fMiddleBack;
  oTerrain.aLocators = {MapLocator("bn_pool_table_add", Map(kTableX, kTableTop, kTableZ)),
                        MapLocator("ball_white", Map(kTableX, kBallCentre, z0 + rShape.fWhiteInset)),
                        MapLocator("ball_black", Map(kTableX, kBallCentre, z1 - rShape.fBlackInset)),
                        MapLocator("hole_01", Map(x0 - fCorner, kBallCentre, z0 - fCorner)),
                        MapLocator("hole_02", Map(x1 + fCorner, kBallCentre, z0 - fCorner)),
                        MapLocator("hole_03", Map(x0 - fMiddle, kBallCentre, kTableZ)),
                        MapLocator("hole_04", Map(x1 + fMiddle, kBallCentre, kTableZ)),
                        MapLocator("hole_05", Map(x0 - fCorner, kBallCentre, z1 + fCorner)),
                        MapLocator("hole_06", Map(x1 + fCorner, kBallCentre, z1 + fCorner))};
  // The boat's props at its rails.
  if (a_bBoat)
  {
    oTerrain.aLocators.push_back(MapLocator("pool_fish", Map(1.0f, 0.0f, 6.5f)));
    oTerrain.aLocators.push_back(MapLocator("pool_float", Map(7.0f, 0.0f, 1.5f)));
    oTerrain.aLocators.push_back(MapLocator("pool_oarlock_left", Map(0.5f, 0.5f, 4.0f)));
    oTerrain.aLocators.push_back(MapLocator("pool_oarlock_right", Map(7.5f, 0.5f, 4.0f)));
  }
  oTerrain.aTextures = {{a_bBoat ? "pool_deck.tga" : "pool_floor.tga", GrainTexture(32, a_bBoat ? 0xFF8A6A48 : 0xFF6A4A30, 3)},
                        {"pool_cloth.tga", GrainTexture(16, 0xFF1E6E30, 2)},
                        {"pool_wood.tga", CheckerTexture(16, 4, 0xFF5A3418, 0xFF4A2A12)}};
  oTerrain.aTextures.push_back({"pool_pocket.tga", FlatTexture(0xFF101010)});
  WriteDemoTerrain(a_rData, oTerrain);
}

Rig PoolProp(const char* a_szName, uint32_t a_uiColour, float a_fSize)
{
  Rig oProp(a_szName);
  oProp.SetSwatches({a_uiColour});
  const int iRoot = oProp.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oProp.AddBox(iRoot, {-a_fSize, -a_fSize * 0.5f, 0.0f}, {a_fSize, a_fSize * 0.5f, a_fSize}, 0);
  oProp.AddSequence({"still", 1.0f, {}});
  return oProp;
}

void WritePoolFiles(DataSet& a_rData)
{
  WritePoolTerrain(a_rData, "envpoolboat", true);
  WritePoolTerrain(a_rData, "EnvPoolTable", false);
  const std::vector<Rig> aProps = {PoolProp("pool_fish", 0xFF70A0B0, 0.3f), PoolProp("pool_float", 0xFFE03020, 0.3f),
                                   PoolProp("pool_oarlock_left", 0xFF505050, 0.1f), PoolProp("pool_oarlock_right", 0xFF505050, 0.1f)};
  std::vector<std::string> aModels;
  std::vector<std::pair<std::string, PropertyNode>> aTypes;
  for (const Rig& rProp : aProps)
  {
    rProp.Write(a_rData);
    aModels.push_back(rProp.Name());
    aTypes.emplace_back(rProp.Name(), MiniGameObjectType(rProp.Name(), {{"idle", "still", true, ""}}));
  }
  // The balls', cue's and marker's models are the target units'
  // (DemoTargetUnits.cpp); their types come with the game's pack.
  for (const char* szUnit : {"poolball", "poolcue", "poolbfa"}) aModels.push_back(szUnit);
  aTypes.emplace_back("poolball", MiniGameObjectType("poolball", {{"idle_lp", "still", true, ""}}));
  // The balls' other looks: the black, the two groups' and the followers'.
  for (const char* szLook : {"poolball_black", "poolball_red", "poolball_yellow", "poolball_glint"})
  {
    aModels.push_back(szLook);
    aTypes.emplace_back(szLook, MiniGameObjectType(szLook, {{"idle_lp", "still", true, ""}}));
  }
  aTypes.emplace_back("poolcue", MiniGameObjectType("poolcue", {{"idle_lp", "still", true, ""}, {"strike", "still", false, ""}}));
  aTypes.emplace_back("poolbfa", MiniGameObjectType("poolbfa", {{"idle_lp", "still", true, ""}}));
  // The balls' environment texture: a bright highlight on a dim sky.
  WriteMiniGameTextureLibrary(a_rData, "pool_fx", {{"FX\\env_shiny.tga", SpotTexture(16, 0xFFFFFF)}});
  WriteMiniGamePack(a_rData, "lib_pool", kMainGameAssetFile, aModels, std::move(aTypes), {}, {"pool_fx"});
  // Loaded on insertion ("sspool_intro.tso") and opened by the intro's
  // state ("sspool_intro.qmx"); the end sequences are files of their own.
  const std::vector<uint8_t> oIntro = MiniGameIntro("sspool_intro");
  a_rData.Add("Data/ScriptedSequence/sspool_intro.tso", oIntro);
  a_rData.Add("Data/ScriptedSequence/sspool_intro.qmx", oIntro);
  for (const char* szSequence : {"sspool_lose", "sspool_win"})
    a_rData.Add(std::string("Data/ScriptedSequence/") + szSequence + ".qmx", MiniGameIntro(szSequence));
}

// Darts: the board at the origin facing -x, the rings' radii and the
// plates' half sizes by ring (outer, middle, inner). The plates of
// neighbouring rings do not meet, and the outer ones stay within the
// swing's reach (5 from the middle) but for their outer edge.
constexpr float kRingRadius[3] = {4.5f, 3.0f, 1.4f};
constexpr float kRingHalf[3] = {5.0f, 3.6f, 2.2f};
constexpr float kPlateHalf[3] = {0.75f, 0.8f, 0.75f};
constexpr float kPi = 3.14159265f;

struct DartPlateRow
{
  const char* szModel;
  const char* szCentre;
  const char* szCollision;
  int iRing;
  int iCount;
  uint32_t uiColour;
};

// In the board's order: the plate types and their counts.
constexpr DartPlateRow kDartPlates[6] = {
    {"dart_blue_inner", "blue_inner_center", "coll_b_25", 2, 2, 0xFF3050E0},
    {"dart_yellow_inner", "yellow_inner_center", "coll_y_25", 2, 2, 0xFFF0D020},
    {"dart_blue_middle", "blue_middle_center", "coll_b_10", 1, 4, 0xFF3050E0},
    {"dart_yellow_middle", "yellow_middle_center", "coll_y_10", 1, 4, 0xFFF0D020},
    {"dart_yellow_outer", "yellow_outer_center", "coll_y_05", 0, 4, 0xFFF0D020},
    {"dart_blue_outer", "blue_outer_center", "coll_b_05", 0, 4, 0xFF3050E0},
};

// The plate's angle about x on its ring: the two colours take turns.
float DartPlateAngle(int a_iType, int a_iNumber)
{
  const DartPlateRow& rRow = kDartPlates[a_iType];
  const int iOnRing = rRow.iCount * 2;
  const bool bSecond = a_iType == 1 || a_iType == 3 || a_iType == 5;
  return 2.0f * kPi * float(a_iNumber * 2 + (bSecond ? 1 : 0)) / float(iOnRing) + (rRow.iRing == 0 ? kPi / 8.0f : 0.0f);
}

float DartsFloor(float, float)
{
  return -6.0f;
}

DemoSection DartsRoom()
{
  DemoSection oRoom;
  oRoom.oName = "Pub";
  StripMesh oFloor("darts_floor"), oWall("darts_wall");
  oFloor.AddGround(-24.0f, -12.0f, 2.0f, 12.0f, 4, DartsFloor, 2.0f);
  oWall.AddQuad(Map(1.0f, -6.0f, -12.0f), Map(1.0f, -6.0f, 12.0f), Map(1.0f, 8.0f, 12.0f), Map(1.0f, 8.0f, -12.0f), 4.0f);
  oRoom.aHighModels = {{oFloor, oWall}};
  oRoom.oCollision.BeginGroup("coll_wood");
  oRoom.oCollision.AddGround(-24.0f, -12.0f, 2.0f, 12.0f, 2, DartsFloor);
  return oRoom;
}

void WriteDartsTerrains(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "envdarts_large";
  oTerrain.aSections = {DartsRoom()};
  for (int t = 0; t < 6; t++)
    for (int n = 0; n < kDartPlates[t].iCount; n++)
    {
      const float fAngle = DartPlateAngle(t, n), fRadius = kRingRadius[kDartPlates[t].iRing];
      char acName[32];
      snprintf(acName, sizeof(acName), "%s%02d", kDartPlates[t].szModel, n + 1);
      // Square to its spoke: turned about the board's axis by its angle.
      fixtures::TerrainLocator oLocator = MapLocator(acName, Map(0.0f, fRadius * std::cos(fAngle), fRadius * std::sin(fAngle)));
      oLocator.afRotation[0] = std::sin(-0.5f * fAngle);
      oLocator.afRotation[3] = std::cos(-0.5f * fAngle);
      oTerrain.aLocators.push_back(oLocator);
    }
  oTerrain.aLocators.push_back(MapLocator("cog_large01", Map(0.3f, 3.5f, -6.8f)));
  oTerrain.aLocators.push_back(MapLocator("cog_large02", Map(0.3f, 3.5f, 6.8f)));
  oTerrain.aLocators.push_back(MapLocator("cog_small01", Map(0.3f, -2.5f, -6.4f)));
  oTerrain.aLocators.push_back(MapLocator("cog_small02", Map(0.3f, -2.5f, 6.4f)));
  oTerrain.aTextures = {{"darts_floor.tga", GrainTexture(32, 0xFF4A3020, 3)}, {"darts_wall.tga", CheckerTexture(32, 8, 0xFF6A2A20, 0xFF5A2218)}};
  WriteDemoTerrain(a_rData, oTerrain);
  // The intro's set: the same room without the board.
  oTerrain.oName = "EnvSSDarts";
  oTerrain.aLocators.clear();
  WriteDemoTerrain(a_rData, oTerrain);
}

// A flat square facing -x: a plate, a ring's disc or a cog, with its
// collision face group.
Rig DartsSquare(const std::string& a_rName, const char* a_szCentre, uint32_t a_uiColour, float a_fHalf, float a_fDepth, const char* a_szCollision)
{
  Rig oSquare(a_rName);
  oSquare.SetSwatches({a_uiColour, 0xFF202020});
  const int iRoot = oSquare.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  if (a_szCentre) oSquare.AddBone(a_szCentre, iRoot, {0.0f, 0.0f, 0.0f}, true);
  oSquare.AddBox(iRoot, {a_fDepth - 0.05f, -a_fHalf, -a_fHalf}, {a_fDepth + 0.05f, a_fHalf, a_fHalf}, 0);
  oSquare.AddBox(iRoot, {a_fDepth - 0.06f, -a_fHalf * 0.3f, -a_fHalf * 0.3f}, {a_fDepth - 0.05f, a_fHalf * 0.3f, a_fHalf * 0.3f}, 1, true);
  oSquare.AddCollisionBox(a_szCollision, {a_fDepth - 0.05f, -a_fHalf, -a_fHalf}, {a_fDepth + 0.05f, a_fHalf, a_fHalf});
  oSquare.AddSequence({"still", 1.0f, {}});
  return oSquare;
}

// The player's throwing arm, low on the right of the view, and the dart.
Rig DartsArm(const std::string& a_rName, uint32_t a_uiSleeve)
{
  Rig oArm(a_rName);
  oArm.SetSwatches({a_uiSleeve, 0xFFE0B090});
  const int iRoot = oArm.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const int iArm = oArm.AddBone("r_arm", iRoot, {0.6f, 0.6f, -0.6f});
  oArm.AddBox(iArm, {-0.4f, -0.08f, -0.08f}, {0.3f, 0.08f, 0.08f}, 0);
  oArm.AddBox(iArm, {0.3f, -0.07f, -0.07f}, {0.45f, 0.07f, 0.07f}, 1);
  // The hand holds the dart at its tip until the throw lets go.
  oArm.AddBone("dart_loc", iArm, {0.45f, 0.0f, 0.0f}, true);
  oArm.AddSequence({"idle", 1.0f, {}});
  oArm.AddSequence({"throw", 0.3f, {{iArm, 0, 0.0f, -0.8f, 0.0f}}});
  oArm.AddSequence({"raise", 0.3f, {{iArm, 0, 0.0f, 0.4f, 0.0f}}});
  return oArm;
}

constexpr const char* kDartsArms[3] = {"darts_arm_m", "darts_arm_f", "darts_arm_barman"};

void WriteDartsPack(DataSet& a_rData)
{
  std::vector<Rig> aRigs;
  const char* const aszRings[3] = {"dartboard_outer", "dartboard_middle", "dartboard_inner"};
  const uint32_t auiRings[3] = {0xFF402810, 0xFF805030, 0xFF603820};
  for (int r = 0; r < 3; r++) aRigs.push_back(DartsSquare(aszRings[r], nullptr, auiRings[r], kRingHalf[r], 0.12f + 0.04f * float(2 - r), "coll_wood"));
  for (const DartPlateRow& rRow : kDartPlates) aRigs.push_back(DartsSquare(rRow.szModel, rRow.szCentre, rRow.uiColour, kPlateHalf[rRow.iRing], 0.0f, rRow.szCollision));
  aRigs.push_back(DartsSquare("cog_large", nullptr, 0xFF909098, 1.2f, 0.0f, "coll_tin"));
  aRigs.push_back(DartsSquare("cog_small", nullptr, 0xFFA0A0A8, 0.8f, 0.0f, "coll_tin"));
  const uint32_t auiSleeves[3] = {0xFF3060C0, 0xFFC04080, 0xFF404040};
  for (int i = 0; i < 3; i++) aRigs.push_back(DartsArm(kDartsArms[i], auiSleeves[i]));
  Rig oDart("dart");
  oDart.SetSwatches({0xFFE02020});
  // Thin, its tip at the origin and its body behind it along the facing
  // (-y is the front): it flies growing to ten times this size and sticks
  // into the board by its tip.
  oDart.AddBox(oDart.AddBone("root", -1, {0.0f, 0.0f, 0.0f}), {-0.012f, 0.0f, -0.012f}, {0.012f, 0.24f, 0.012f}, 0);
  oDart.AddSequence({"still", 1.0f, {}});
  aRigs.push_back(oDart);
  std::vector<std::string> aModels;
  std::vector<std::pair<std::string, PropertyNode>> aTypes;
  for (const Rig& rRig : aRigs)
  {
    rRig.Write(a_rData);
    aModels.push_back(rRig.Name());
  }
  for (size_t i = 0; i + 4 < aRigs.size(); i++) aTypes.emplace_back(aRigs[i].Name(), MiniGameObjectType(aRigs[i].Name(), {{"idle", "still", true, ""}}));
  // The arm lets go of the dart early in its throw.
  const std::vector<MiniGameAnimation> aArm = {
      {"darts_idle", "idle", true, ""}, {"darts_raise", "raise", false, ""}, {"darts_throw", "throw", false, "", 0.05f, "hd_throw_bp"}};
  for (const char* szArm : kDartsArms) aTypes.emplace_back(szArm, MiniGameObjectType(szArm, aArm, "ADartThrowAnimControllerType"));
  aTypes.emplace_back("dart", MiniGameObjectType("dart", {{"idle", "still", true, ""}}, "ABasicAnimControllerType"));
  WriteMiniGamePack(a_rData, "lib_darts", kMainGameAssetFile, aModels, std::move(aTypes));
}

void WriteDartsFiles(DataSet& a_rData)
{
  WriteDartsTerrains(a_rData);
  WriteDartsPack(a_rData);
  // Each line of the aim sweeps the board in 5 s (swing rate 0.2), so that a
  // press a tenth of a second off moves the dart by at most 0.3, within a
  // plate; the player has 9 s for both presses, and every plate of his he
  // hits earns a bonus of 9 (the bonus time puts the quick throw's limit
  // past them). Without a press the swings' limits throw off the board. The
  // barman aims in 0.31 s every time, his dart lands where he aims and his
  // bonus is 3: his ten plates make 140, so the player needs six or seven
  // of his own; a player who presses without aiming meets four at most.
  // On the fixture's rounds (the barman's aim offsets and times, the
  // multiplier 2 of the last) the demo sets: the ring speeds (inner,
  // middle, outer), slow in the first round and faster by half and by
  // double in the later ones; the player's times B and A, the swing rates,
  // the dart delay, the barman's four timings, the bonus time and the two
  // bonus factors.
  fixtures::DartsData oData = fixtures::DemoDartsData();
  const float afRingScale[3] = {1.0f, 1.5f, 2.0f};
  for (size_t r = 0; r < oData.aRounds.size() && r < 3; r++)
  {
    std::array<float, 22>& rRound = oData.aRounds[r];
    rRound[1] = 10.0f * afRingScale[r];
    rRound[2] = -7.5f * afRingScale[r];
    rRound[3] = 4.0f * afRingScale[r];
    rRound[4] = rRound[5] = 4.5f;
    rRound[6] = rRound[7] = 0.2f;
    rRound[11] = 0.0f;
    rRound[12] = rRound[13] = rRound[14] = rRound[15] = 0.075f;
    rRound[16] = 1.0f;
    rRound[19] = 1.0f;
    rRound[20] = 3.0f;
  }
  a_rData.Add("Data/MinigameData/Darts/dartsdata.kvz", fixtures::WriteDartsData(oData));
  const std::vector<uint8_t> oIntro = MiniGameIntro("ssdart_intro");
  a_rData.Add("Data/ScriptedSequence/ssdart_intro.qmx", oIntro);
}

}  // namespace tablegames_detail

using namespace tablegames_detail;

TypeBlocks TableGameUnitTypes()
{
  // The players' arms by character (the spawn's model index): the male and
  // the female player, then the barman.
  std::vector<std::string> aArms(std::begin(kDartsArms), std::end(kDartsArms));
  TypeBlocks oTypes;
  oTypes.emplace_back("player_darts", PropertyNode::Block({{"Unit", UnitBlock("player_darts", "AMovableUnit", "AStationarySteer")},
                                                           {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings(aArms)}})}}));
  oTypes.emplace_back("dart", PropertyNode::Block({{"Unit", UnitBlock("dart", "AMovableUnit", "AStationarySteer")},
                                                   {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"dart"})}})}}));
  return oTypes;
}

void WriteTableGameFiles(DataSet& a_rData)
{
  WritePoolFiles(a_rData);
  WriteDartsFiles(a_rData);
  AddMiniGamePictures(a_rData, {"Pool", 0xFF203048u, 0xFF305878u, 0xFF207040u});
  AddMiniGamePictures(a_rData, {"Darts", 0xFF302018u, 0xFF5A3418u, 0xFFE03030u});
}

const FamilyRegistration kTableGamesFamily{"table_games", 390, WriteTableGameFiles};
const MiniGameIconRegistration kPoolIcon{{"Icon_Pool", 5, 0xFF207040, 0xFFF0F0F0, IconFigure::RING}};
const MiniGameIconRegistration kDartsIcon{{"Icon_Darts", 12, 0xFF303030, 0xFFE03030, IconFigure::RING}};

// Barn pool's texts: its row's, its messages (the player's two visits after
// the computer's foul; the computer's are the GUI's turn line) and result
// lines.
const LocaleListRegistration kPoolTexts{"DemoTableGames pool", LocaleTags::VALUES, {
    {3832, "Barn Pool"},
    {3833, "Pot your colour, then the black."},
    {3834, "Rowing Boat"},
    {3835, "Boat at Dusk"},
    {3836, "Boat at Night"},
    {3837, "Choppy Water"},
    {3838, "Boat Champion"},
    {3839, "Barn Table"},
    {3840, "Aim the cue, set the power and strike. Pot your colour, then the black."},
    {628, "You win the frame!"},
    {629, "%1 wins the frame"},
    {630, "%1, the cue ball is in your hand"},
    {631, "%1 breaks off"},
    {634, "Frame won"},
    {635, "Frame lost"},
    {638, "Two visits for %1"},
    {641, "Good pot!"},
    {642, "Foul!"},
    {643, "No ball hit"},
    {645, "Cue ball potted"},
    {646, "Black potted"},
    {647, "Red potted"},
    {648, "Yellow potted"},
    {649, "Black hit first"},
    {650, "Red hit first"},
    {651, "Yellow hit first"},
    {652, "Shoot!"},
}};

// Darts' texts: its row's, its hit messages, prompts and the barman's name
// (its round lines are the GUI's).
const LocaleListRegistration kDartsTexts{"DemoTableGames darts", LocaleTags::VALUES, {
    {3853, "Darts"},
    {3854, "Throw at the board in the barn and beat the barman."},
    {3855, "Barn Board"},
    {3856, "Fix the aim across, then up and down: the dart flies where they meet."},
    {775, "Bullseye!"},
    {776, "Top plate!"},
    {777, "Double!"},
    {778, "Nice one"},
    {779, "Close"},
    {780, "Wrong colour!"},
    {781, "Missed"},
    {782, "%c_ADartMiniGame[Interact]  Fix across"},
    {783, "%c_ADartMiniGame[Interact]  Fix up and down"},
    {1071, "Alwyn"},
}};

// Pool aims with the mouse or a pad's stick too: a fine step where a key
// held for a frame turns the cue by a few tenths of a degree.
const MiniGameControls kPoolControls{"APastRelPoolMiniGame", 10, {{"Move", {"Cursor Axis", "Left Stick"}}}};

const MiniGameControls kDartsControls{"ADartMiniGame", 80, {}};

}  // namespace demoworld
