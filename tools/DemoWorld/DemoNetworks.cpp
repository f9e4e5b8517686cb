// The interior networks: "park2", the farm outdoors, with the goals the
// game and the story name; "barn", the floor inside the barn (the barn's
// own by day too: the loft ladder's and rope's areas, the entrance, the
// stalls and the box); "yardunits",
// the yard units' pen.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "Fixtures/NetworkWriter.h"

namespace demoworld {

namespace networks_detail {

using namespace layout;

// The ladder's area: its index in the network and its flag (an area with a
// special entry).
constexpr int32_t kLadderArea = 1;
constexpr uint32_t kLadderAreaFlag = 0x80;

fixtures::NetworkGoal Goal(const std::string& a_rName, float a_fX, float a_fZ, int32_t a_iArea, float a_fFacingX = 1.0f, float a_fFacingZ = 0.0f)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, a_iArea, a_rName);
  oGoal.afFacing[0] = a_fFacingX;
  oGoal.afFacing[1] = 0.0f;
  oGoal.afFacing[2] = a_fFacingZ;
  oGoal.afFacing[3] = 1.0f;
  // The farm's floor is the flat ground: every goal's height is known.
  oGoal.fFloorY = -kGroundHeight;
  return oGoal;
}

// The meadow, its east edge stopping short of the magic-bean bed and its
// strips, whose corners it holds so that they are linked.
fixtures::NetworkArea MeadowArea()
{
  const float x1 = kSectionWidth, z1 = kFarmDepth;
  std::vector<std::pair<float, float>> aCorners = {{x1, 0.0f}, {kBeanPlotX0, 0.0f}};
  for (const auto& rCorner : BeanPlotEdge()) aCorners.push_back(rCorner);
  aCorners.push_back({kBeanPlotX0, z1});
  for (const auto& rCorner : std::vector<std::pair<float, float>>{{x1, z1}, {x1, kLadderAreaZ1}, {x1, kLadderAreaZ0}}) aCorners.push_back(rCorner);
  return fixtures::PolygonArea(aCorners, "meadow");
}

// The farm: the yard and the meadow, cut so that the ladder of the hay loft
// is an area of its own (its special entry: the foot, the top and the exit
// onto the loft's roof); the barn's floor is not part of it.
fixtures::Network Park()
{
  fixtures::Network oNetwork;
  const float x1 = kSectionWidth, z1 = kFarmDepth;
  const float lx0 = kLadderAreaX0, lx1 = kLadderX, lz0 = kLadderAreaZ0, lz1 = kLadderAreaZ1;
  oNetwork.oAreas = {
      fixtures::PolygonArea({{0.0f, 0.0f}, {lx0, 0.0f}, {lx0, lz0}, {lx0, lz1}, {lx0, z1}, {0.0f, z1}}, "yard_west"),
      fixtures::PolygonArea({{lx0, lz0}, {lx1, lz0}, {lx1, lz1}, {lx0, lz1}}, "loft_ladder", 0.0f, kLadderAreaFlag),
      fixtures::PolygonArea({{lx0, 0.0f}, {x1, 0.0f}, {x1, lz0}, {lx1, lz0}, {lx0, lz0}}, "yard_south"),
      fixtures::PolygonArea({{lx1, lz0}, {x1, lz0}, {x1, lz1}, {lx1, lz1}}, "yard_middle"),
      fixtures::PolygonArea({{lx0, lz1}, {lx1, lz1}, {x1, lz1}, {x1, z1}, {lx0, z1}}, "yard_north"),
      MeadowArea(),
  };
  AddBeanPlots(oNetwork);
  fixtures::LinkSharedEdges(oNetwork, -1.0f);
  // The ladder: foot at the area's centre on the ground, top against the
  // loft's wall at its roof, exit a metre onto the roof (world y is -h).
  fixtures::NetworkSpecial oLadder;
  oLadder.iKey = kLadderArea;
  oLadder.fValue = -kGroundHeight;
  oLadder.oPoints = {{kLadderX - 0.1f, -kLoftHeight, kLadderZ, 1.0f}, {kLadderX + 1.0f, -kLoftHeight, kLadderZ, 1.0f}};
  oNetwork.oSpecials.insert(oNetwork.oSpecials.begin(), oLadder);
  oNetwork.oGoals = {
      Goal("park2_goals_playerstart", kPlayerStartX, kPlayerStartZ, 0),
      Goal("water_respawn_goal", kWaterRespawnX, kWaterRespawnZ, 5, -1.0f, 0.0f),
      Goal("barn_door", (kBarnX0 + kBarnX1) * 0.5f, kBarnZ0 - 2.0f, 4, 0.0f, 1.0f),
      // Out of the barn's door, facing the yard.
      Goal("barn_outside", kBarnDoorX, kBarnZ0 - 2.0f, 4, 0.0f, -1.0f),
      Goal("cow_pen", kCowX, kCowZ, 4),
      Goal("chicken_run", kChickenX, kChickenZ, 2),
      Goal("chicken_run", kChickenX + 2.0f, kChickenZ + 1.0f, 2, 0.0f, 1.0f),
      Goal("farmhand_post", kFarmhandX, kFarmhandZ, 4, 0.0f, -1.0f),
      Goal("trough", kTroughX, kTroughZ, 4),
      Goal("bike_stand", kBikeX, kBikeZ, 5),
  };
  // The animals' grazing spots: the cow's in the paddock, the hens' south
  // of the walk.
  for (const auto& rSpot : kPastureSpots) oNetwork.oGoals.push_back(Goal("pasture", rSpot[0], rSpot[1], 4));
  for (const auto& rSpot : kScratchSpots) oNetwork.oGoals.push_back(Goal("hen_scratch", rSpot[0], rSpot[1], 2));
  // Where the player wakes after a sleep, facing the trough, and the camera
  // behind him.
  oNetwork.oGoals.push_back(Goal("player_save", 64.5f, 20.0f, 4));
  oNetwork.oGoals.push_back(Goal("camera_save", 60.5f, 20.0f, 4));
  // The bike's rack facing north, the truck's place and the player's safe
  // place beside it.
  oNetwork.oGoals.push_back(Goal("bikepos01", kBikeRackX, kBikeRackZ, 0, 0.0f, 1.0f));
  oNetwork.oGoals.push_back(Goal("simtruckgoal", kTruckX, kTruckZ, 0, 0.0f, -1.0f));
  oNetwork.oGoals.push_back(Goal("farmersafepos", kFarmerSafeX, kFarmerSafeZ, 0));
  // The coin spawner, facing south.
  oNetwork.oGoals.push_back(Goal("stumppos01", kCoinStumpX, kCoinStumpZ, 0, 0.0f, -1.0f));
  oNetwork.oGoals.push_back(Goal("stumppos02", kCoinStump2X, kCoinStumpZ, 0, 0.0f, -1.0f));
  // The map's mark of the barn's quests, before the barn's door.
  oNetwork.oGoals.push_back(Goal("barn_quest_giver", kBarnDoorX, kBarnZ0 - 3.0f, 4, 0.0f, -1.0f));
  return oNetwork;
}

fixtures::Network Barn()
{
  fixtures::Network oNetwork;
  oNetwork.oAreas = {fixtures::PolygonArea({{kBarnX0 + 0.5f, kBarnZ0 + 0.5f}, {kBarnX1 - 0.5f, kBarnZ0 + 0.5f}, {kBarnX1 - 0.5f, kBarnZ1 - 0.5f},
                                            {kBarnX0 + 0.5f, kBarnZ1 - 0.5f}},
                                           "barn_floor")};
  oNetwork.oGoals = {Goal("barn_hay", (kBarnX0 + kBarnX1) * 0.5f, kBarnZ1 - 2.0f, 0)};
  // Inside by day: the ladder's foot (closed until the ladder is down) and
  // the rope's spot; the entrance, the cows' stalls and the box.
  oNetwork.oAreas.push_back(
      fixtures::PolygonArea({{kBarnLadderX - 0.5f, kBarnLadderZ - 1.0f}, {kBarnLadderX + 0.5f, kBarnLadderZ - 1.0f}, {kBarnLadderX + 0.5f, kBarnLoftZ0}, {kBarnLadderX - 0.5f, kBarnLoftZ0}},
                            "ladder_area"));
  oNetwork.oAreas.push_back(
      fixtures::PolygonArea({{kBarnRopeX - 0.5f, kBarnRopeZ - 1.0f}, {kBarnRopeX + 0.5f, kBarnRopeZ - 1.0f}, {kBarnRopeX + 0.5f, kBarnLoftZ0}, {kBarnRopeX - 0.5f, kBarnLoftZ0}},
                            "rope_area"));
  oNetwork.oGoals.push_back(Goal("barn_entrance", kBarnEntranceX, kBarnEntranceZ, 0, 0.0f, 1.0f));
  for (int i = 0; i < 3; i++) oNetwork.oGoals.push_back(Goal("quad" + std::to_string(i + 1), kBarnStallX, kBarnStallZ[i], 0, -1.0f, 0.0f));
  oNetwork.oGoals.push_back(Goal("oldtavish_box", kBarnBoxX, kBarnBoxZ, 0));
  return oNetwork;
}

// The yard units' pen: one square area; the thieves' den and their target
// on its west and east edges, the units' goals in a row facing south.
fixtures::Network YardUnits()
{
  const float x0 = kYardUnitsX0, z0 = kYardUnitsZ0, x1 = kYardUnitsX0 + kYardUnitsSide, z1 = kYardUnitsZ0 + kYardUnitsSide;
  fixtures::Network oNetwork;
  oNetwork.oAreas = {fixtures::PolygonArea({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, "yard_pen")};
  oNetwork.oGoals = {Goal("thiefspawn1", x0 + 1.0f, kYardUnitsRowZ, 0, -1.0f, 0.0f), Goal("Goal0", x1 - 1.0f, kYardUnitsRowZ, 0)};
  float fX = kYardUnitsRowX0;
  for (const char* szGoal : kYardUnitGoals)
  {
    oNetwork.oGoals.push_back(Goal(szGoal, fX, kYardUnitsRowZ, 0, 0.0f, -1.0f));
    fX += kYardUnitsStep;
  }
  return oNetwork;
}

}  // namespace networks_detail

using namespace networks_detail;

void WriteNetworkFiles(DataSet& a_rData)
{
  a_rData.Add("Data/Networks/park2.kvz", fixtures::NetworkFile(Park()));
  a_rData.Add("Data/Networks/barn.kvz", fixtures::NetworkFile(Barn()));
  a_rData.Add("Data/Networks/yardunits.kvz", fixtures::NetworkFile(YardUnits()));
}

const FamilyRegistration kNetworksFamily{"networks", 100, WriteNetworkFiles};

}  // namespace demoworld
