// The yard chasing chicks and the chicken-coop defender share, written
// once: terrain 37 "chasingchicks2" (grass, the chicks' low pen round
// "Goal0", the coop's box on the north edge with a whole and a broken
// fence piece's locators beside it) and the hot-spot network
// "chasingchicks_scoring": chasing chicks' row of spots ("Goal1" south of
// the pen, a plain spot, "Goal2" and "Goal3"), the coop's three
// throwing spots ("Goal3", "Goal2" and "spot_near", a kind-0 spot aimed at
// its goal by the coop), the whole yard behind them as one plain area, the
// pen's goal "Goal0", and the marker model both games draw the spots with.
#include <cmath>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "DemoWorld/MiniGames/DemoYard.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/NetworkWriter.h"

namespace demoworld {

namespace yard_detail {

using namespace yard;

constexpr float kYardSize = 32.0f;
// The coop's throwing spots: 4 m squares in a row north of the pen, so
// that none lies over its rails.
constexpr float kCoopSpotsX0 = 8.0f;
constexpr float kCoopSpotsZ0 = 20.0f;

float YardGround(float, float)
{
  return 0.0f;
}

DemoSection YardSection()
{
  DemoSection oYard;
  oYard.oName = "Yard";
  StripMesh oGrass("chasingchicks_grass"), oPen("chasingchicks_pen"), oCoop("coopdef_coop");
  oGrass.AddGround(0.0f, 0.0f, kYardSize, kYardSize, 8, YardGround, 4.0f);
  // A low pen of four rails around the chicks' goal.
  oPen.AddBox(Map(kPenX - 1.5f, 0.0f, kPenZ - 1.5f), Map(kPenX + 1.5f, 0.4f, kPenZ - 1.3f));
  oPen.AddBox(Map(kPenX - 1.5f, 0.0f, kPenZ + 1.3f), Map(kPenX + 1.5f, 0.4f, kPenZ + 1.5f));
  oPen.AddBox(Map(kPenX - 1.5f, 0.0f, kPenZ - 1.5f), Map(kPenX - 1.3f, 0.4f, kPenZ + 1.5f));
  oPen.AddBox(Map(kPenX + 1.3f, 0.0f, kPenZ - 1.5f), Map(kPenX + 1.5f, 0.4f, kPenZ + 1.5f));
  // The coop, just behind its door.
  oCoop.AddBox(Map(kCoopX - 3.0f, 0.0f, kCoopZ + 1.0f), Map(kCoopX + 3.0f, 2.5f, kCoopZ + 4.0f));
  oYard.aHighModels = {{oGrass, oPen, oCoop}};
  oYard.oCollision.BeginGroup("coll_grass");
  oYard.oCollision.AddGround(0.0f, 0.0f, kYardSize, kYardSize, 2, YardGround);
  return oYard;
}

void WriteYardTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "chasingchicks2";
  oTerrain.aSections = {YardSection()};
  // The coop's fence: a whole piece and a broken one.
  oTerrain.aLocators = {MapLocator("fncp01_01", Map(10.0f, 0.0f, 30.0f)), MapLocator("fncp01_59", Map(22.0f, 0.0f, 30.0f))};
  oTerrain.aTextures = {{"chasingchicks_grass.tga", GrainTexture(32, 0xFF4C8A30, 5)},
                        {"chasingchicks_pen.tga", CheckerTexture(16, 4, 0xFF9A7A50, 0xFF7A5A30)},
                        {"coopdef_coop.tga", CheckerTexture(16, 4, 0xFF8A5A30, 0xFF6A3A18)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

fixtures::NetworkGoal YardGoal(const std::string& a_rName, float a_fX, float a_fZ, int32_t a_iArea)
{
  fixtures::NetworkGoal oGoal = fixtures::NetworkGoal::At(a_fX, a_fZ, a_iArea, a_rName);
  oGoal.afFacing[0] = 0.0f;
  oGoal.afFacing[2] = 1.0f;
  oGoal.fFloorY = 0.0f;
  return oGoal;
}

fixtures::Network YardSpotNetwork()
{
  fixtures::Network oNetwork;
  // Chasing chicks' row, west to east.
  const char* const aszChicksSpots[4] = {"Goal1", "Spot", "Goal2", "Goal3"};
  for (int i = 0; i < 4; i++)
  {
    const float x = kChicksSpotsX - 2.0f + 4.0f * float(i), z = kChicksSpotsZ - 2.0f;
    oNetwork.oAreas.push_back(fixtures::PolygonArea({{x, z}, {x + 4.0f, z}, {x + 4.0f, z + 4.0f}, {x, z + 4.0f}}, aszChicksSpots[i]));
  }
  // The coop's row.
  const char* const aszCoopSpots[3] = {"Goal3", "Goal2", "spot_near"};
  for (int i = 0; i < 3; i++)
  {
    const float x = kCoopSpotsX0 + 6.0f * float(i), z = kCoopSpotsZ0;
    oNetwork.oAreas.push_back(fixtures::PolygonArea({{x, z}, {x + 4.0f, z}, {x + 4.0f, z + 4.0f}, {x, z + 4.0f}}, aszCoopSpots[i]));
  }
  const int32_t iSpotNear = int32_t(oNetwork.oAreas.size()) - 1;
  // The whole yard after the spots (a point in a spot finds the spot
  // first): whoever carries something is always in an area, so walking off
  // a spot is seen. A plain spot of kind 0 in the yard's middle when a game
  // puts it in play.
  oNetwork.oAreas.push_back(fixtures::PolygonArea({{0.0f, 0.0f}, {kYardSize, 0.0f}, {kYardSize, kYardSize}, {0.0f, kYardSize}}, "yard"));
  oNetwork.oGoals = {YardGoal("Goal0", kPenX, kPenZ, 0), YardGoal("spot_near", kCoopX, kCoopZ, iSpotNear)};
  return oNetwork;
}

// The marker every hot spot shows: a flat disc of one colour (the games
// tint it by the spot's kind).
void WriteHotSpotMarkerModel(DataSet& a_rData)
{
  fixtures::KVZWriter oModel;
  fixtures::AddModel(oModel, oModel.AddSection(), fixtures::Model());
  a_rData.Add("Data/models/ccd_hotspotmarker.kvz", oModel);
}

// The spots' ground pictures, white (the marker tints them by kind): a
// ring of four dashes that shows it turning, a soft glow and an arrow.
void WriteHotSpotTextures(DataSet& a_rData)
{
  constexpr uint32_t kSize = 32;
  const auto Polar = [](uint32_t x, uint32_t y, float& a_rDistance, float& a_rAngle) {
    const float fHalf = float(kSize) * 0.5f;
    const float fX = (float(x) + 0.5f - fHalf) / fHalf, fY = (float(y) + 0.5f - fHalf) / fHalf;
    a_rDistance = std::sqrt(fX * fX + fY * fY);
    a_rAngle = std::atan2(fY, fX);
  };
  const std::vector<uint8_t> oRing = PatternTexture(kSize, kSize, [&](uint32_t x, uint32_t y) {
    float fDistance, fAngle;
    Polar(x, y, fDistance, fAngle);
    const bool bDash = std::fmod(fAngle + 4.0f * 3.14159265f, 1.5707963f) < 1.1f;
    return fDistance > 0.72f && fDistance < 0.98f && bDash ? 0xFFFFFFFFu : 0x00FFFFFFu;
  });
  const std::vector<uint8_t> oArrow = PatternTexture(kSize, kSize, [](uint32_t x, uint32_t y) {
    const float fHalfWidth = float(y) * 0.5f;
    return std::fabs(float(x) + 0.5f - 0.5f * float(kSize)) < fHalfWidth ? 0xFFFFFFFFu : 0x00FFFFFFu;
  });
  WriteMiniGameTextureLibrary(a_rData, kHotSpotLibrary,
                              {{"HUD\\Golf_Ball_Ring.tga", oRing}, {"HUD\\Context_Glow.tga", SpotTexture(kSize, 0xFFFFFF)}, {"HUD\\Chick_Arrow.tga", oArrow}});
}

}  // namespace yard_detail

void WriteYardFiles(DataSet& a_rData)
{
  using namespace yard_detail;
  WriteYardTerrain(a_rData);
  a_rData.Add("Data/Networks/chasingchicks_scoring.kvz", fixtures::NetworkFile(YardSpotNetwork()));
  WriteHotSpotMarkerModel(a_rData);
  WriteHotSpotTextures(a_rData);
}

const FamilyRegistration kYardFamily{"yard", 480, WriteYardFiles};

}  // namespace demoworld
