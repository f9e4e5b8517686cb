// The interior networks: "park2", the farm outdoors, with the goals the
// game and the story name; "barn", the floor inside the barn.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "Fixtures/NetworkWriter.h"

namespace demoworld {

namespace networks_detail {

using namespace layout;

fixtures::NetworkGoal Goal(const std::string& a_rName, float a_fX, float a_fZ, int32_t a_iArea, float a_fFacingX = 1.0f, float a_fFacingZ = 0.0f)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, a_iArea, a_rName);
  oGoal.afFacing[0] = a_fFacingX;
  oGoal.afFacing[1] = 0.0f;
  oGoal.afFacing[2] = a_fFacingZ;
  oGoal.afFacing[3] = 1.0f;
  return oGoal;
}

// The farm: the yard and the meadow, one area each, joined along x = 80;
// the barn's floor is not part of it.
fixtures::Network Park()
{
  fixtures::Network oNetwork;
  const float x1 = kSectionWidth, x2 = 2.0f * kSectionWidth;
  oNetwork.oAreas = {fixtures::PolygonArea({{0.0f, 0.0f}, {x1, 0.0f}, {x1, kFarmDepth}, {0.0f, kFarmDepth}}, "yard"),
                     fixtures::PolygonArea({{x1, 0.0f}, {x2, 0.0f}, {x2, kFarmDepth}, {x1, kFarmDepth}}, "meadow")};
  fixtures::LinkSharedEdges(oNetwork, -1.0f);
  oNetwork.oGoals = {
      Goal("park2_goals_playerstart", kPlayerStartX, kPlayerStartZ, 0),
      Goal("water_respawn_goal", kWaterRespawnX, kWaterRespawnZ, 1, -1.0f, 0.0f),
      Goal("barn_door", (kBarnX0 + kBarnX1) * 0.5f, kBarnZ0 - 2.0f, 0, 0.0f, 1.0f),
      Goal("cow_pen", kCowX, kCowZ, 0),
      Goal("chicken_run", kChickenX, kChickenZ, 0),
      Goal("farmhand_post", kFarmhandX, kFarmhandZ, 0, 0.0f, -1.0f),
      Goal("bike_stand", kBikeX, kBikeZ, 0),
  };
  return oNetwork;
}

fixtures::Network Barn()
{
  fixtures::Network oNetwork;
  oNetwork.oAreas = {fixtures::PolygonArea({{kBarnX0 + 0.5f, kBarnZ0 + 0.5f}, {kBarnX1 - 0.5f, kBarnZ0 + 0.5f}, {kBarnX1 - 0.5f, kBarnZ1 - 0.5f},
                                            {kBarnX0 + 0.5f, kBarnZ1 - 0.5f}},
                                           "barn_floor")};
  oNetwork.oGoals = {Goal("barn_hay", (kBarnX0 + kBarnX1) * 0.5f, kBarnZ1 - 2.0f, 0)};
  return oNetwork;
}

}  // namespace networks_detail

using namespace networks_detail;

void WriteNetworkFiles(DataSet& a_rData)
{
  a_rData.Add("Data/Networks/park2.kvz", fixtures::NetworkFile(Park()));
  a_rData.Add("Data/Networks/barn.kvz", fixtures::NetworkFile(Barn()));
}

}  // namespace demoworld
