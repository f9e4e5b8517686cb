// The barn's inside, by day and by night, on the farm barn's own footprint:
// its terrains "envbarnintday" (26: the stalls, the hay loft along the north
// wall with its rope and the ladder's hatch) and "envbarnint" (2: the main
// floor over the south half, the basement under the north half, the loft
// above the basement's west end, climbed by its ladder from the main floor),
// the state's two packs
// ("ABarnExploreMinigameState" by day: the sleeping quad cows, the box and
// the loft ladder; "-n" by night: the decorations "bn_*" with their "_loc"
// bones and the "nb_" characters placed there), the barn's library
// ("Data/Assets/lib_barn.kvz" with its "barndata"), the networks "barnauto",
// "barn_night" and "barnauto_night" ("barn" is the farm's), the night's two
// music streams and the barn's sound bank, the loft rope (whose script drops
// the ladder), the barn's door on the farm ("barn_entrance_door", whose
// interaction enters the barn) and the bar's models of "SS10_end".
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoHousehold.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/BarnDataWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace barn_detail {

using fixtures::PropertyNode;
using layout::kBarnBasementHeight, layout::kBarnBoxX, layout::kBarnBoxZ, layout::kBarnDayLoftHeight, layout::kBarnDoorX, layout::kBarnDoorZ;
using layout::kBarnEntranceX, layout::kBarnEntranceZ, layout::kBarnHeight, layout::kBarnLadderX, layout::kBarnLadderZ, layout::kBarnLoftZ0;
using layout::kBarnNightLadderX;
using layout::kBarnNightLoftHeight, layout::kBarnNightLoftX1, layout::kBarnRopeX, layout::kBarnRopeZ, layout::kBarnX0, layout::kBarnX1;
using layout::kBarnBlenderX, layout::kBarnBlenderZ, layout::kBarnCounterHeight;
using layout::kBarnPoolTableX, layout::kBarnPoolTableZ, layout::kBarnStairX0, layout::kBarnStairZ0, layout::kBarnStairZ1;
using layout::kBarnZ0, layout::kBarnZ1, layout::kGroundHeight;

constexpr const char* kBarnLibrary = "Data/Assets/lib_barn.kvz";
constexpr const char* kBarnPack = "ABarnExploreMinigameState";
constexpr const char* kBarnNightPack = "ABarnExploreMinigameState-n";
// The door's name in the interaction prompt.
constexpr int kBarnDoorName = 3939;
// The night's pool table's name in the interaction prompt.
constexpr int kBarnPoolTableName = 3949;
// The bar's blender's name in the interaction prompt.
constexpr int kBarnBlenderName = 3975;
// A network area with a special entry (a ladder).
constexpr uint32_t kBarnLadderAreaFlag = 0x80;

float BarnFloor(float, float)
{
  return 0.0f;
}

float BarnBasementFloor(float, float)
{
  return kBarnBasementHeight;
}

float BarnLoftFloor(float, float)
{
  return kBarnNightLoftHeight;
}

float BarnDayLoftFloor(float, float)
{
  return kBarnDayLoftHeight;
}

// The west stair hall by night, outside the west wall where the barn's
// staircase camera rides: its flight runs north along the camera's path
// from the hall's landing on the main floor's level down to the basement's;
// a door through the west wall opens onto each level. The hall reaches west
// past the path, so the camera rides inside it.
constexpr float kStairHallWestX = 28.0f, kStairHallX0 = 34.8f, kStairHallFlightX1 = 36.8f, kStairHallRoomX0 = 37.0f, kStairHallZ0 = 26.0f;
constexpr float kStairHallRoomZ1 = 31.8f, kStairHallDoorZ0 = 30.0f, kStairHallBasementDoorZ0 = 32.5f, kStairHallBasementDoorZ1 = 35.8f;

// A box of wall, drawn and colliding.
void AddBarnWallBox(StripMesh& a_rWalls, CollisionBuilder& a_rCollision, const MapPoint& a_rMin, const MapPoint& a_rMax)
{
  a_rWalls.AddBox(a_rMin, a_rMax, true, false, 4.0f, 0.6f);
  a_rCollision.AddBox(a_rMin, a_rMax);
}

// The four walls from a_fBottom to the roof's eaves, their collision too;
// with a_bHallDoors the west wall has the stair hall's two doors.
void AddBarnWalls(StripMesh& a_rWalls, CollisionBuilder& a_rCollision, float a_fBottom, bool a_bHallDoors)
{
  const float t = 0.2f;
  AddBarnWallBox(a_rWalls, a_rCollision, Map(kBarnX0 - t, a_fBottom, kBarnZ0 - t), Map(kBarnX1 + t, kBarnHeight, kBarnZ0));
  AddBarnWallBox(a_rWalls, a_rCollision, Map(kBarnX0 - t, a_fBottom, kBarnZ1), Map(kBarnX1 + t, kBarnHeight, kBarnZ1 + t));
  AddBarnWallBox(a_rWalls, a_rCollision, Map(kBarnX1, a_fBottom, kBarnZ0), Map(kBarnX1 + t, kBarnHeight, kBarnZ1));
  if (!a_bHallDoors)
  {
    AddBarnWallBox(a_rWalls, a_rCollision, Map(kBarnX0 - t, a_fBottom, kBarnZ0), Map(kBarnX0, kBarnHeight, kBarnZ1));
    return;
  }
  // Bottom and top of each piece of the west wall, from south to north:
  // the main floor's door, then the basement's.
  const float aPieces[][4] = {{kBarnZ0, kStairHallDoorZ0, a_fBottom, kBarnHeight},
                              {kStairHallDoorZ0, kStairHallRoomZ1, a_fBottom, 0.0f},
                              {kStairHallDoorZ0, kStairHallRoomZ1, 2.6f, kBarnHeight},
                              {kStairHallRoomZ1, kStairHallBasementDoorZ0, a_fBottom, kBarnHeight},
                              {kStairHallBasementDoorZ0, kStairHallBasementDoorZ1, kBarnBasementHeight + 2.5f, kBarnHeight},
                              {kStairHallBasementDoorZ1, kBarnZ1, a_fBottom, kBarnHeight}};
  for (const auto& rPiece : aPieces) AddBarnWallBox(a_rWalls, a_rCollision, Map(kBarnX0 - t, rPiece[2], rPiece[0]), Map(kBarnX0, rPiece[3], rPiece[1]));
}

// The stair hall: the landing and the room inside the main floor's door,
// the flight down, a floor at the basement's level under
// all of it, the rails along the flight and the room's north edge (down to
// the lower floor, so nothing opens onto the space under the room), its
// outer walls.
void AddStairHall(StripMesh& a_rFloor, StripMesh& a_rWalls, CollisionBuilder& a_rCollision)
{
  const float t = 0.2f, fTop = 4.0f;
  a_rFloor.AddGround(kStairHallX0, kStairHallZ0, kBarnX0, kBarnStairZ0, 1, BarnFloor, 2.0f);
  a_rFloor.AddGround(kStairHallRoomX0, kBarnStairZ0, kBarnX0, kStairHallRoomZ1, 1, BarnFloor, 2.0f);
  a_rFloor.AddGround(kStairHallWestX, kStairHallZ0, kBarnX0, kBarnZ1, 4, BarnBasementFloor, 2.0f);
  a_rCollision.AddGround(kStairHallX0, kStairHallZ0, kBarnX0, kBarnStairZ0, 1, BarnFloor);
  a_rCollision.AddGround(kStairHallRoomX0, kBarnStairZ0, kBarnX0, kStairHallRoomZ1, 1, BarnFloor);
  a_rCollision.AddGround(kStairHallWestX, kStairHallZ0, kBarnX0, kBarnZ1, 2, BarnBasementFloor);
  const MapPoint aFlight[4] = {Map(kStairHallX0, 0.0f, kBarnStairZ0), Map(kStairHallFlightX1, 0.0f, kBarnStairZ0),
                               Map(kStairHallFlightX1, kBarnBasementHeight, kBarnStairZ1), Map(kStairHallX0, kBarnBasementHeight, kBarnStairZ1)};
  a_rWalls.AddQuad(aFlight[0], aFlight[1], aFlight[2], aFlight[3], 1.0f, 0.7f);
  a_rCollision.AddQuad(aFlight[0], aFlight[1], aFlight[2], aFlight[3]);
  AddBarnWallBox(a_rWalls, a_rCollision, Map(kStairHallFlightX1, kBarnBasementHeight, kBarnStairZ0), Map(kStairHallRoomX0, 1.0f, kBarnStairZ1 - 1.0f));
  // The west rail steps down with the flight, a metre over its upper end of
  // each metre, so the camera beside it sees over it.
  for (float z = kBarnStairZ0; z < kBarnStairZ1 - 1.0f; z += 1.0f)
  {
    const float fTop = kBarnBasementHeight * (z - kBarnStairZ0) / (kBarnStairZ1 - kBarnStairZ0) + 1.0f;
    AddBarnWallBox(a_rWalls, a_rCollision, Map(kStairHallX0 - t, kBarnBasementHeight, z), Map(kStairHallX0, fTop, std::min(z + 1.0f, kBarnStairZ1 - 1.0f)));
  }
  AddBarnWallBox(a_rWalls, a_rCollision, Map(kStairHallRoomX0, kBarnBasementHeight, kStairHallRoomZ1), Map(kBarnX0 - t, 1.0f, kStairHallRoomZ1 + t));
  AddBarnWallBox(a_rWalls, a_rCollision, Map(kStairHallWestX - t, kBarnBasementHeight, kStairHallZ0 - t), Map(kStairHallWestX, fTop, kBarnZ1 + t));
  AddBarnWallBox(a_rWalls, a_rCollision, Map(kStairHallWestX, kBarnBasementHeight, kStairHallZ0 - t), Map(kBarnX0 - t, fTop, kStairHallZ0));
  AddBarnWallBox(a_rWalls, a_rCollision, Map(kStairHallWestX, kBarnBasementHeight, kBarnZ1), Map(kBarnX0 - t, fTop, kBarnZ1 + t));
}

// By day: the floor, the stalls along the east wall, the loft along the
// north wall at kBarnDayLoftHeight.
DemoSection BarnDayRoom()
{
  DemoSection oRoom;
  oRoom.oName = "barn";
  StripMesh oFloor("barn_int_floor"), oWalls("barn_int_wall"), oLoft("barn_int_loft");
  oFloor.AddGround(kBarnX0, kBarnZ0, kBarnX1, kBarnZ1, 4, BarnFloor, 2.0f);
  oRoom.oCollision.BeginGroup("coll_wood");
  oRoom.oCollision.AddGround(kBarnX0, kBarnZ0, kBarnX1, kBarnZ1, 2, BarnFloor);
  AddBarnWalls(oWalls, oRoom.oCollision, 0.0f, false);
  // The stalls' low partitions.
  for (float z : {26.0f, 29.0f, 32.0f}) oWalls.AddBox(Map(kBarnX1 - 3.0f, 0.0f, z - 0.1f), Map(kBarnX1, 1.2f, z + 0.1f), true, false, 4.0f, 0.8f);
  oLoft.AddBox(Map(kBarnX0, kBarnDayLoftHeight - 0.2f, kBarnLoftZ0), Map(kBarnX1, kBarnDayLoftHeight, kBarnZ1), true, true, 2.0f, 0.9f);
  oRoom.oCollision.AddGround(kBarnX0, kBarnLoftZ0, kBarnX1, kBarnZ1, 1, BarnDayLoftFloor);
  oRoom.aHighModels = {{oFloor, oWalls, oLoft}};
  return oRoom;
}

// By night: the main floor over the south half (its north edge drops into
// the basement), the basement under the north half, the loft over the
// basement's west end; the stairs' flight down the east wall and the west
// stair hall's.
std::vector<DemoSection> BarnNightRooms()
{
  DemoSection oBarn, oBasement, oStairs;
  oBarn.oName = "barn";
  oBasement.oName = "basement";
  oStairs.oName = "stairs";
  StripMesh oFloor("barn_int_floor"), oWalls("barn_int_wall"), oLoft("barn_int_loft");
  // The main floor stops at the stairwell along the east wall.
  oFloor.AddGround(kBarnX0, kBarnZ0, kBarnStairX0, kBarnLoftZ0, 4, BarnFloor, 2.0f);
  oFloor.AddGround(kBarnStairX0, kBarnZ0, kBarnX1, kBarnStairZ0, 1, BarnFloor, 2.0f);
  oBarn.oCollision.BeginGroup("coll_wood");
  oBarn.oCollision.AddGround(kBarnX0, kBarnZ0, kBarnStairX0, kBarnLoftZ0, 2, BarnFloor);
  oBarn.oCollision.AddGround(kBarnStairX0, kBarnZ0, kBarnX1, kBarnStairZ0, 1, BarnFloor);
  AddBarnWalls(oWalls, oBarn.oCollision, kBarnBasementHeight, true);
  oLoft.AddBox(Map(kBarnX0, kBarnNightLoftHeight - 0.2f, kBarnLoftZ0), Map(kBarnNightLoftX1, kBarnNightLoftHeight, kBarnZ1), true, true, 2.0f, 0.9f);
  oBarn.oCollision.AddGround(kBarnX0, kBarnLoftZ0, kBarnNightLoftX1, kBarnZ1, 1, BarnLoftFloor);
  // The loft's ladder against its south edge: two rails and rungs (the
  // network's ladder area climbs it).
  const float fLadderZ = kBarnLoftZ0 - 0.15f;
  for (float fSide : {-0.3f, 0.3f})
    oLoft.AddBox(Map(kBarnNightLadderX + fSide - 0.05f, 0.0f, fLadderZ - 0.05f), Map(kBarnNightLadderX + fSide + 0.05f, kBarnNightLoftHeight + 0.8f, fLadderZ + 0.05f),
                 true, false, 4.0f, 0.6f);
  for (float h = 0.3f; h < kBarnNightLoftHeight; h += 0.467f)
    oLoft.AddBox(Map(kBarnNightLadderX - 0.3f, h, fLadderZ - 0.03f), Map(kBarnNightLadderX + 0.3f, h + 0.05f, fLadderZ + 0.03f), true, false, 1.0f, 0.6f);
  oBarn.aHighModels = {{oFloor, oWalls, oLoft}};

  StripMesh oBasementFloor("barn_int_basement");
  oBasementFloor.AddGround(kBarnX0, kBarnLoftZ0, kBarnX1, kBarnZ1, 4, BarnBasementFloor, 2.0f);
  oBasement.oCollision.BeginGroup("coll_wood");
  oBasement.oCollision.AddGround(kBarnX0, kBarnLoftZ0, kBarnX1, kBarnZ1, 2, BarnBasementFloor);
  // The basement's south wall under the main floor's edge, up to the
  // stairwell's rail; under the flight the floor goes on to the well's
  // south end, walled there: nowhere does the basement open onto the void
  // under the main floor.
  const MapPoint aSouthWall[2] = {Map(kBarnX0, kBarnBasementHeight, kBarnLoftZ0 - 0.2f), Map(kBarnStairX0 - 0.2f, 0.0f, kBarnLoftZ0)};
  const MapPoint aWellWall[2] = {Map(kBarnStairX0 - 0.2f, kBarnBasementHeight, kBarnStairZ0 - 0.2f), Map(kBarnX1, 0.0f, kBarnStairZ0)};
  StripMesh oBasementWalls("barn_int_wall");
  for (const auto& rBox : {aSouthWall, aWellWall})
  {
    oBasementWalls.AddBox(rBox[0], rBox[1], true, false, 4.0f, 0.6f);
    oBasement.oCollision.AddBox(rBox[0], rBox[1]);
  }
  oBasementFloor.AddGround(kBarnStairX0, kBarnStairZ0, kBarnX1, kBarnLoftZ0, 1, BarnBasementFloor, 2.0f);
  oBasement.oCollision.AddGround(kBarnStairX0, kBarnStairZ0, kBarnX1, kBarnLoftZ0, 1, BarnBasementFloor);
  oBasement.aHighModels = {{oBasementFloor, oBasementWalls}};

  // The flight: a board sloping gently enough to climb, from the main floor
  // down the east wall; the rail on its west side stands a metre over the
  // main floor and stops short of the foot so the flight can be left there.
  const MapPoint aFlight[4] = {Map(kBarnStairX0, 0.0f, kBarnStairZ0), Map(kBarnX1, 0.0f, kBarnStairZ0), Map(kBarnX1, kBarnBasementHeight, kBarnStairZ1),
                               Map(kBarnStairX0, kBarnBasementHeight, kBarnStairZ1)};
  const MapPoint aRail[2] = {Map(kBarnStairX0 - 0.2f, kBarnBasementHeight, kBarnStairZ0), Map(kBarnStairX0, 1.0f, kBarnStairZ1 - 1.0f)};
  StripMesh oFlight("barn_int_wall"), oHallFloor("barn_int_floor");
  oFlight.AddQuad(aFlight[0], aFlight[1], aFlight[2], aFlight[3], 1.0f, 0.7f);
  oFlight.AddBox(aRail[0], aRail[1], true, false, 4.0f, 0.6f);
  oStairs.oCollision.BeginGroup("coll_wood");
  oStairs.oCollision.AddQuad(aFlight[0], aFlight[1], aFlight[2], aFlight[3]);
  oStairs.oCollision.AddBox(aRail[0], aRail[1]);
  AddStairHall(oHallFloor, oFlight, oStairs.oCollision);
  oStairs.aHighModels = {{oFlight, oHallFloor}};
  return {oBarn, oBasement, oStairs};
}

std::vector<fixtures::LibraryTexture> BarnTextures()
{
  return {{"barn_int_floor.tga", GrainTexture(32, 0xFF8A6A40, 9)},
          {"barn_int_wall.tga", GrainTexture(32, 0xFF7A3020, 4)},
          {"barn_int_loft.tga", GrainTexture(16, 0xFFD8B860, 6)},
          {"barn_int_basement.tga", CheckerTexture(16, 4, 0xFF585048, 0xFF484038)}};
}

// The door out, on the inside of the south wall where the farm's door is,
// facing into the barn.
fixtures::TerrainLocator BarnExitLocator()
{
  return MapLocator("barn_exit_door", Map(kBarnDoorX, 0.0f, kBarnZ0 + 0.15f));
}

void WriteBarnTerrains(DataSet& a_rData)
{
  DemoTerrainDescription oDay;
  oDay.oName = "envbarnintday";
  oDay.aSections = {BarnDayRoom()};
  // The ladder's locator is given in the frame the state turns it by
  // (x, z, -y): the ladder comes to rest standing on the floor below the
  // loft's hatch.
  oDay.aLocators = {MapLocator("ladder_barn_loc", Map(kBarnLadderX, -kBarnLadderZ, 0.0f)),
                    MapLocator("barn_rope", Map(kBarnRopeX, 0.0f, kBarnRopeZ)), BarnExitLocator()};
  oDay.aTextures = BarnTextures();
  WriteDemoTerrain(a_rData, oDay);

  DemoTerrainDescription oNight;
  oNight.oName = "envbarnint";
  oNight.aSections = BarnNightRooms();
  // Two spots for the kitchen's dishes on the main floor.
  oNight.aLocators = {MapLocator("fd_1", Map(46.0f, 0.0f, 26.0f)), MapLocator("fd_2", Map(47.0f, 0.0f, 26.0f)),
                      MapLocator("barn_pool_table", Map(kBarnPoolTableX, 0.0f, kBarnPoolTableZ)),
                      MapLocator("barn_blender", Map(kBarnBlenderX, kBarnCounterHeight, kBarnBlenderZ)), BarnExitLocator()};
  oNight.aTextures = BarnTextures();
  WriteDemoTerrain(a_rData, oNight);
}

fixtures::NetworkGoal BarnGoal(const std::string& a_rName, float a_fX, float a_fZ, float a_fFacingX, float a_fFacingZ)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, 0, a_rName);
  oGoal.afFacing[0] = a_fFacingX;
  oGoal.afFacing[1] = 0.0f;
  oGoal.afFacing[2] = a_fFacingZ;
  oGoal.afFacing[3] = 1.0f;
  oGoal.fFloorY = 0.0f;
  return oGoal;
}

// The main floor's network (the state's second network, and the night's):
// the floor inside the door, the entrance facing north.
fixtures::Network BarnFloorNetwork(const std::string& a_rArea, float a_fZ1, bool a_bStairwell)
{
  fixtures::Network oNetwork;
  if (a_bStairwell)
    // Walks keep clear of the stairwell and its rail.
    oNetwork.oAreas = {fixtures::PolygonArea({{kBarnX0 + 0.5f, kBarnZ0 + 0.5f},
                                              {kBarnX1 - 0.5f, kBarnZ0 + 0.5f},
                                              {kBarnX1 - 0.5f, kBarnStairZ0 - 0.5f},
                                              {kBarnStairX0 - 0.7f, kBarnStairZ0 - 0.5f},
                                              {kBarnStairX0 - 0.7f, a_fZ1},
                                              // The ladder's area's edge.
                                              {kBarnNightLadderX + 0.5f, a_fZ1},
                                              {kBarnNightLadderX - 0.5f, a_fZ1},
                                              {kBarnX0 + 0.5f, a_fZ1}},
                                             a_rArea)};
  else
    oNetwork.oAreas = {fixtures::PolygonArea({{kBarnX0 + 0.5f, kBarnZ0 + 0.5f}, {kBarnX1 - 0.5f, kBarnZ0 + 0.5f}, {kBarnX1 - 0.5f, a_fZ1},
                                              {kBarnX0 + 0.5f, a_fZ1}},
                                             a_rArea)};
  oNetwork.oGoals = {BarnGoal("barn_entrance", kBarnEntranceX, kBarnEntranceZ, 0.0f, 1.0f)};
  if (!a_bStairwell) return oNetwork;
  // By night the loft's ladder: an area with a special entry north of the
  // floor (its foot at the area's centre, on the floor), its top against
  // the loft's edge and its exit a metre onto the loft (world y is -h).
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{kBarnNightLadderX - 0.5f, a_fZ1},
                                                   {kBarnNightLadderX + 0.5f, a_fZ1},
                                                   {kBarnNightLadderX + 0.5f, kBarnLoftZ0},
                                                   {kBarnNightLadderX - 0.5f, kBarnLoftZ0}},
                                                  "loft_ladder", 0.0f, kBarnLadderAreaFlag));
  fixtures::NetworkSpecial oLadder;
  oLadder.iKey = 1;
  oLadder.fValue = 0.0f;
  oLadder.oPoints = {{kBarnNightLadderX, -kBarnNightLoftHeight, kBarnLoftZ0 - 0.1f, 1.0f}, {kBarnNightLadderX, -kBarnNightLoftHeight, kBarnLoftZ0 + 1.0f, 1.0f}};
  oNetwork.oSpecials.push_back(oLadder);
  fixtures::LinkSharedEdges(oNetwork);
  return oNetwork;
}

void WriteBarnNetworks(DataSet& a_rData)
{
  a_rData.Add("Data/Networks/barnauto.kvz", fixtures::NetworkFile(BarnFloorNetwork("barnauto_floor", kBarnZ1 - 0.5f, false)));
  a_rData.Add("Data/Networks/barn_night.kvz", fixtures::NetworkFile(BarnFloorNetwork("barn_main_floor", kBarnLoftZ0 - 0.5f, true)));
  a_rData.Add("Data/Networks/barnauto_night.kvz", fixtures::NetworkFile(BarnFloorNetwork("barnauto_main_floor", kBarnLoftZ0 - 0.5f, true)));
}

// A still model of boxes in map space (x, z, h from the barn's origin): the
// barn's items stand at the world's origin, so their boxes sit where they
// show; locator bones at their map points.
struct BarnBox
{
  float afMin[3];
  float afMax[3];
  int iSwatch;
};
struct BarnBone
{
  const char* szName;
  float afAt[3];
};

Rig BarnModel(const std::string& a_rName, const std::vector<uint32_t>& a_rColours, const std::vector<BarnBox>& a_rBoxes,
              const std::vector<BarnBone>& a_rBones = {})
{
  Rig oRig(a_rName);
  oRig.SetSwatches(a_rColours);
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  float afLow[3] = {1e9f, 1e9f, 1e9f}, afHigh[3] = {-1e9f, -1e9f, -1e9f};
  for (const BarnBox& rBox : a_rBoxes)
  {
    oRig.AddBox(iRoot, rBox.afMin, rBox.afMax, rBox.iSwatch);
    for (int i = 0; i < 3; i++)
    {
      afLow[i] = std::min(afLow[i], rBox.afMin[i]);
      afHigh[i] = std::max(afHigh[i], rBox.afMax[i]);
    }
  }
  for (const BarnBone& rBone : a_rBones) oRig.AddBone(rBone.szName, iRoot, rBone.afAt, true);
  const float afCentre[3] = {0.5f * (afLow[0] + afHigh[0]), 0.5f * (afLow[1] + afHigh[1]), 0.5f * (afLow[2] + afHigh[2])};
  float fRadius = 0.0f;
  for (int i = 0; i < 3; i++) fRadius = std::max(fRadius, afHigh[i] - afLow[i]);
  oRig.SetBounds(afCentre, fRadius);
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

// A box of one colour at (x, z) on the floor at a_fH, a_fW wide, a_fD deep
// and a_fHeight high.
BarnBox At(float a_fX, float a_fZ, float a_fH, float a_fW, float a_fD, float a_fHeight, int a_iSwatch = 0)
{
  return {{a_fX - 0.5f * a_fW, a_fZ - 0.5f * a_fD, a_fH}, {a_fX + 0.5f * a_fW, a_fZ + 0.5f * a_fD, a_fH + a_fHeight}, a_iSwatch};
}

// The night's items: the fixed ones, the three tables, the shop's jukebox
// (947) either bought or not, the dance floor and the tapper's corner.
std::vector<Rig> BarnNightItems()
{
  const float b = kBarnBasementHeight;
  return {
      // The saloon bar along the west wall: two "ct_" spots on its counter,
      // the pig behind it.
      BarnModel("bn_saloon_bar_add", {0xFF6A3A18, 0xFFB08850}, {At(45.0f, 27.0f, 0.0f, 0.8f, 4.0f, 1.1f), At(45.0f, 27.0f, 1.1f, 1.0f, 4.2f, 0.08f, 1)},
                {{"ct_1", {45.0f, 26.0f, 1.2f}}, {"ct_2", {45.0f, 28.0f, 1.2f}}, {"nb_pig_loc", {44.6f, 27.0f, 0.0f}}}),
      BarnModel("bn_saloon_bar_sub", {0xFF503020}, {At(45.0f, 27.0f, 0.0f, 0.8f, 4.0f, 0.3f)}),
      BarnModel("bn_mirror_add", {0xFFC0D8E8}, {At(44.25f, 27.0f, 1.4f, 0.1f, 2.0f, 1.2f)}),
      BarnModel("bn_mirror_sub", {0xFF707070}, {At(44.25f, 27.0f, 1.4f, 0.1f, 2.0f, 1.2f)}),
      BarnModel("bn_cows_milk", {0xFFF0F0F0}, {At(45.0f, 29.5f, 0.0f, 0.6f, 0.6f, 1.0f)}),
      BarnModel("bn_drop_lights", {0xFFFFE080}, {At(48.0f, 27.0f, 5.5f, 0.3f, 0.3f, 0.3f), At(52.0f, 27.0f, 5.5f, 0.3f, 0.3f, 0.3f)}),
      BarnModel("bn_crocodile", {0xFF408030}, {At(55.6f, 28.0f, 2.0f, 0.1f, 2.4f, 0.6f)}),
      // The stage in the south-east corner, by day of the band nights.
      BarnModel("bn_stage_add", {0xFF8A2020}, {At(54.0f, 25.5f, 0.0f, 3.6f, 2.6f, 0.5f)},
                {{"ot_start", {54.0f, 25.5f, 0.5f}}, {"ot_left", {53.0f, 25.5f, 0.5f}}, {"ot_right", {55.0f, 25.5f, 0.5f}}}),
      BarnModel("bn_stage_sub", {0xFF604030}, {At(54.0f, 25.5f, 0.0f, 3.6f, 2.6f, 0.1f)}),
      BarnModel("bn_dance_1", {0xFFE0C040, 0xFF2040A0}, {At(50.0f, 28.5f, 0.0f, 3.0f, 3.0f, 0.04f), At(50.0f, 28.5f, 0.0f, 1.5f, 1.5f, 0.05f, 1)}),
      // A table with a goat at it, one with a hen, one with a sheep.
      BarnModel("bn_table_1_add", {0xFF8A5A30}, {At(48.5f, 25.8f, 0.0f, 1.2f, 1.2f, 0.8f)}, {{"nb_gen_goat_loc", {48.5f, 24.9f, 0.0f}}}),
      BarnModel("bn_table_2_add", {0xFF8A5A30}, {At(51.5f, 25.8f, 0.0f, 1.2f, 1.2f, 0.8f)}, {{"nb_gen_hen_loc", {51.5f, 24.9f, 0.0f}}}),
      BarnModel("bn_table_3_add", {0xFF8A5A30}, {At(52.6f, 29.0f, 0.0f, 1.2f, 1.2f, 0.8f)}, {{"nb_gen_sheep_loc", {53.5f, 29.0f, 0.0f}}}),
      BarnModel("bn_jukebox_add", {0xFFD04020, 0xFFFFE0A0}, {At(47.0f, 29.6f, 0.0f, 1.0f, 0.6f, 1.6f), At(47.0f, 29.3f, 0.8f, 0.6f, 0.05f, 0.6f, 1)}),
      BarnModel("bn_jukebox_sub", {0xFF504030}, {At(47.0f, 29.6f, 0.0f, 1.0f, 0.6f, 0.3f)}),
      // The loft's four east booths (the shop's 966), each a bench and its
      // empty place.
      BarnModel("bn_booth_1_add", {0xFF7A4A28}, {At(47.5f, 33.0f, kBarnNightLoftHeight, 0.8f, 0.5f, 0.5f)}),
      BarnModel("bn_booth_1_sub", {0xFF504030}, {At(47.5f, 33.0f, kBarnNightLoftHeight, 0.8f, 0.5f, 0.05f)}),
      BarnModel("bn_booth_2_add", {0xFF7A4A28}, {At(47.5f, 35.0f, kBarnNightLoftHeight, 0.8f, 0.5f, 0.5f)}),
      BarnModel("bn_booth_2_sub", {0xFF504030}, {At(47.5f, 35.0f, kBarnNightLoftHeight, 0.8f, 0.5f, 0.05f)}),
      BarnModel("bn_booth_5_add", {0xFF7A4A28}, {At(45.0f, 33.0f, kBarnNightLoftHeight, 0.8f, 0.5f, 0.5f)}),
      BarnModel("bn_booth_5_sub", {0xFF504030}, {At(45.0f, 33.0f, kBarnNightLoftHeight, 0.8f, 0.5f, 0.05f)}),
      BarnModel("bn_booth_7_add", {0xFF7A4A28}, {At(45.0f, 35.0f, kBarnNightLoftHeight, 0.8f, 0.5f, 0.5f)}),
      BarnModel("bn_booth_7_sub", {0xFF504030}, {At(45.0f, 35.0f, kBarnNightLoftHeight, 0.8f, 0.5f, 0.05f)}),
      // The tapper's corner in the basement.
      BarnModel("bn_tapper_add", {0xFF8A5A30}, {At(52.0f, 35.0f, b, 3.0f, 0.8f, 1.0f)}),
      BarnModel("bn_tapper_sub", {0xFF503020}, {At(52.0f, 35.0f, b, 3.0f, 0.8f, 0.4f)}),
  };
}

// By day: the loft ladder (standing along +z, the state turns it up), the
// box.
std::vector<Rig> BarnDayItems()
{
  Rig oLadder("ladder_barn");
  oLadder.SetSwatches({0xFF9A7040});
  const int iRoot = oLadder.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  for (float fSide : {-0.3f, 0.3f}) oLadder.AddBox(iRoot, {fSide - 0.05f, -0.05f, 0.0f}, {fSide + 0.05f, 0.05f, kBarnDayLoftHeight + 0.5f}, 0);
  for (float h = 0.3f; h < kBarnDayLoftHeight; h += 0.5f) oLadder.AddBox(iRoot, {-0.3f, -0.03f, h}, {0.3f, 0.03f, h + 0.05f}, 0);
  oLadder.AddSequence({"still", 1.0f, {}});
  Rig oBox("oldtavish_box");
  oBox.SetSwatches({0xFFA07040});
  oBox.AddBox(oBox.AddBone("root", -1, {0.0f, 0.0f, 0.0f}), {-0.4f, -0.4f, 0.0f}, {0.4f, 0.4f, 0.6f}, 0);
  oBox.AddSequence({"still", 1.0f, {}});
  // The rope hanging from the loft's edge, down to the player's reach.
  Rig oRope("barn_rope");
  oRope.SetSwatches({0xFFD0C090});
  oRope.AddBox(oRope.AddBone("root", -1, {0.0f, 0.0f, 0.0f}), {-0.04f, -0.04f, 1.0f}, {0.04f, 0.04f, kBarnDayLoftHeight}, 0);
  oRope.AddSequence({"still", 1.0f, {}});
  return {oLadder, oBox, oRope};
}

// The night's pool table (a unit at its locator): the cloth on four legs,
// its cushions round the top.
Rig BarnPoolTableRig()
{
  Rig oTable("barn_pool_table");
  oTable.SetSwatches({0xFF5A3418, 0xFF1E6E30});
  const int iRoot = oTable.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  for (float x : {-0.9f, 0.9f})
    for (float y : {-0.4f, 0.4f}) oTable.AddBox(iRoot, {x - 0.06f, y - 0.06f, 0.0f}, {x + 0.06f, y + 0.06f, 0.7f}, 0);
  oTable.AddBox(iRoot, {-1.0f, -0.55f, 0.7f}, {1.0f, 0.55f, 0.8f}, 0);
  oTable.AddBox(iRoot, {-0.9f, -0.45f, 0.8f}, {0.9f, 0.45f, 0.81f}, 1);
  const float afCentre[3] = {0.0f, 0.0f, 0.4f};
  oTable.SetBounds(afCentre, 1.2f);
  oTable.AddSequence({"still", 1.0f, {}});
  return oTable;
}

// The bar's blender (a unit at its locator on the counter): a dark base,
// the glass jug on it and its lid.
Rig BarnBlenderRig()
{
  Rig oBlender("barn_blender");
  oBlender.SetSwatches({0xFF303038, 0xFFC8E0F0, 0xFFE04050});
  const int iRoot = oBlender.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oBlender.AddBox(iRoot, {-0.12f, -0.12f, 0.0f}, {0.12f, 0.12f, 0.12f}, 0);
  oBlender.AddBox(iRoot, {-0.09f, -0.09f, 0.12f}, {0.09f, 0.09f, 0.42f}, 1);
  oBlender.AddBox(iRoot, {-0.1f, -0.1f, 0.42f}, {0.1f, 0.1f, 0.46f}, 2);
  const float afCentre[3] = {0.0f, 0.0f, 0.23f};
  oBlender.SetBounds(afCentre, 0.3f);
  oBlender.AddSequence({"still", 1.0f, {}});
  return oBlender;
}

// The characters: persons and four-legged ones, each with its idles.
struct BarnCharacter
{
  const char* szName;
  bool bPerson;
  uint32_t uiColour;
};
const BarnCharacter kBarnCharacters[] = {
    {"nb_pig", true, 0xFFF0A0A0},          {"nb_oldtavish", true, 0xFF208040},   {"nb_generic_goat", false, 0xFFC0B090},
    {"nb_generic_hen", false, 0xFFF8F0E0}, {"nb_generic_sheep", false, 0xFFF0F0E8}, {"nb_generic_pig", false, 0xFFE8A0A0},
    {"nb_generic_horse", false, 0xFF805030}, {"nb_generic_cow", false, 0xFFE0E0E0}, {"quad_cow", false, 0xFFD8C8B0},
};

Rig BarnCharacterRig(const BarnCharacter& a_rCharacter)
{
  if (a_rCharacter.bPerson) return PersonRig(a_rCharacter.szName, 0.9f, {a_rCharacter.uiColour, 0xFF804020, 0xFF604030, 0xFF302010, 0xFF303030, 0xFF101010}, false);
  return QuadrupedRig(a_rCharacter.szName, 1.2f, 0.9f, {a_rCharacter.uiColour, 0xFF303030, 0xFF504030, 0xFFE0A0A0});
}

// The characters idle in their rig's "idle"; the still models hold "still".
std::vector<MiniGameAnimation> BarnIdles(const std::string& a_rSequence)
{
  return {{"idle", a_rSequence, true, ""}, {"idle_lp", a_rSequence, true, ""}};
}

bool IsBarnCharacter(const std::string& a_rName)
{
  for (const BarnCharacter& rCharacter : kBarnCharacters)
    if (a_rName == rCharacter.szName) return true;
  return false;
}

// A pack of the rigs and the types of their models; the barn's library and
// sound bank.
void WriteBarnPack(DataSet& a_rData, const std::string& a_rPack, const std::vector<Rig>& a_rRigs)
{
  std::vector<std::string> aModels;
  std::vector<std::pair<std::string, PropertyNode>> aTypes;
  for (const Rig& rRig : a_rRigs)
  {
    aModels.push_back(rRig.Name());
    aTypes.emplace_back(rRig.Name(), MiniGameObjectType(rRig.Name(), BarnIdles(IsBarnCharacter(rRig.Name()) ? "idle" : "still")));
  }
  // The dishes and drinks made in the kitchen and at the bar stand on the
  // floor and the counter in the kitchen's models, placed where their units
  // stand.
  for (const std::string& rDish : HouseholdDishModels())
  {
    aModels.push_back(rDish);
    aTypes.emplace_back(rDish, MiniGameObjectType(rDish, BarnIdles("still"), "ABasicAnimControllerType"));
  }
  std::vector<std::string> aTypeNames;
  for (const auto& rType : aTypes) aTypeNames.push_back(rType.first);
  fixtures::PropertyBlock oPack;
  oPack.Add("modellib", fixtures::PropertyValue::String(kBarnLibrary));
  // The farm's particle library serves the games too.
  oPack.Add("ParticleLibrary", fixtures::PropertyValue::String(kParticleLibrary));
  oPack.Add("matlib", fixtures::PropertyValue::Strings(aModels));
  oPack.Add("keylib", fixtures::PropertyValue::Strings(aModels));
  oPack.Add("AnimObjTypes", fixtures::PropertyValue::Strings(aTypeNames));
  oPack.Add("soundbanks", fixtures::PropertyValue::Strings({"barn"}));
  // The player's bodies, as the farm's pack has them.
  oPack.Add("playercharacter", PlayerCharacterBlock());
  a_rData.Add("Data/" + a_rPack + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(oPack.oProperties)));
  a_rData.Add("Data/modeltypes/libs/" + a_rPack + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(std::move(aTypes))));
}

// The door out: the farm door's red board, in both packs.
Rig BarnExitDoorRig()
{
  Rig oDoor("barn_exit_door");
  oDoor.SetSwatches({0xFF902818});
  oDoor.AddBox(oDoor.AddBone("root", -1, {0.0f, 0.0f, 0.0f}), {-0.8f, -0.1f, 0.0f}, {0.8f, 0.1f, 2.6f}, 0);
  oDoor.AddSequence({"still", 1.0f, {}});
  return oDoor;
}

void WriteBarnPacks(DataSet& a_rData)
{
  std::vector<Rig> aDay = BarnDayItems();
  std::vector<Rig> aNight = BarnNightItems();
  for (const BarnCharacter& rCharacter : kBarnCharacters)
    (std::string(rCharacter.szName) == "quad_cow" ? aDay : aNight).push_back(BarnCharacterRig(rCharacter));
  aNight.push_back(BarnPoolTableRig());
  aNight.push_back(BarnBlenderRig());
  aNight.push_back(BarnModel("nb_shake_empty", {0xFFF0E0F0}, {{{-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 0.2f}, 0}}));
  const Rig oExit = BarnExitDoorRig();
  oExit.Write(a_rData);
  for (const std::vector<Rig>* pRigs : {&aDay, &aNight})
    for (const Rig& rRig : *pRigs) rRig.Write(a_rData);
  aDay.push_back(oExit);
  aNight.push_back(oExit);
  WriteBarnPack(a_rData, kBarnPack, aDay);
  WriteBarnPack(a_rData, kBarnNightPack, aNight);
}

// Which character at the bar casts a blob shadow; nobody else takes up an
// activity.
fixtures::BarnData BarnLocatorData()
{
  fixtures::BarnData oData;
  oData.oFsm = {{"bn_saloon_bar_add", "nb_pig_loc", "", 0x004}};
  return oData;
}

// The bar "SS10_end" stands up: the night's bar, mirror and milk and the
// bar's cabinet, their textures in the library "barn_objs".
void WriteBarnSequenceObjects(DataSet& a_rData)
{
  Rig oCabinet = BarnModel("bn_bar_cabinet", {0xFF6A3A18}, {At(45.0f, 24.6f, 0.0f, 0.6f, 0.8f, 1.8f)});
  oCabinet.SetOwnLibrary(false);
  oCabinet.Write(a_rData);
  std::vector<fixtures::LibraryTexture> aTextures = {{oCabinet.Name() + ".tga", oCabinet.Texture()}};
  for (const Rig& rRig : BarnNightItems())
    if (rRig.Name() == "bn_saloon_bar_add" || rRig.Name() == "bn_mirror_add" || rRig.Name() == "bn_cows_milk")
      aTextures.push_back({rRig.Name() + ".tga", rRig.Texture()});
  fixtures::KVZWriter oKeys;
  fixtures::KVZWriter::Section& rKeys = oKeys.AddSection();
  const fixtures::KeyLibrary oKeyLibrary{"barn_objs", {{0.0f, 0.0f, 0.0f}}, {Vorlen::TQuaternion::IDENTITY}, {1.0f}};
  oKeys.AddSymbol("keylib", rKeys, fixtures::AddKeyLibrary(rKeys, oKeyLibrary).uiHeader);
  a_rData.Add("Data/models/barn_objs.kfb", oKeys);
  WriteMiniGameTextureLibrary(a_rData, "barn_objs", aTextures);
}

}  // namespace barn_detail

using namespace barn_detail;

TypeBlocks BarnUnitTypes()
{
  TypeBlocks oTypes = {{"barn_entrance_door", EntranceUnitType("barn_entrance_door", kBarnDoorName)},
                       {"barn_pool_table", EntranceUnitType("barn_pool_table", kBarnPoolTableName)},
                       {"barn_blender", EntranceUnitType("barn_blender", kBarnBlenderName)},
                       {"barn_exit_door", EntranceUnitType("barn_exit_door", kBarnDoorName)}};
  for (const BarnCharacter& rCharacter : kBarnCharacters)
    oTypes.emplace_back(rCharacter.szName, PropertyNode::Block({{"Unit", UnitBlock(rCharacter.szName, "AMovableUnit", "AStationarySteer")},
                                                                {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({rCharacter.szName})}})}}));
  oTypes.emplace_back("oldtavish_box", PropertyNode::Block({{"Unit", UnitBlock("oldtavish_box", "AMovableUnit", "AStationarySteer")},
                                                            {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"oldtavish_box"})}})}}));
  // The loft's rope: an actor whose script drops the ladder
  // (tools/DemoScripts/barn.fsm).
  oTypes.emplace_back("barn_rope", PropertyNode::Block({{"Unit", UnitBlock("barn_rope", "AUnitActor", "AStationarySteer")},
                                                        {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"barn_rope"})}})},
                                                        {"AUnitBehaviourData", PropertyNode::Block({{"defaultfsm", PropertyNode::String("barn_rope")}})}}));
  return oTypes;
}

std::vector<fixtures::TerrainLocator> BarnFarmLocators()
{
  // Facing south, towards the player coming from the yard.
  return {MapLocator("barn_entrance_door", Map(kBarnDoorX, kGroundHeight, kBarnDoorZ), 3.1415927f)};
}

void WriteBarnFiles(DataSet& a_rData)
{
  // The door: a tall red board on the barn's south wall.
  WriteEntranceModel(a_rData, "barn_entrance_door", 0xFF902818, 1.6f, 0.2f, 2.6f);
  WriteBarnTerrains(a_rData);
  WriteBarnNetworks(a_rData);
  WriteBarnPacks(a_rData);
  WriteBarnSequenceObjects(a_rData);
  fixtures::AddBarnData(a_rData.SharedFile(kBarnLibrary), BarnLocatorData());
  // The barn's cues: the pinball, the foosball, the three floors' ambient
  // loops (basement, loft, main floor) and the mechanical bull.
  a_rData.Add("Data/Sound/soundbank_barn.kvz", ToneSoundBank("barn", {690, 691, 692, 693, 694, 698}, {692, 693, 694}));
}

const FamilyRegistration kBarnFamily{"barn", 500, WriteBarnFiles};

}  // namespace demoworld
