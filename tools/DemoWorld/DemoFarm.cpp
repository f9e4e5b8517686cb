// The farm's terrain ("EnvMain"): the yard with the barn, its ladder and the
// fences, the meadow with the pond; and the front end's terrain, the barn
// on a patch of grass.
#include <cmath>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoHousehold.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"

namespace demoworld {

namespace farm_detail {

using namespace layout;

// The ground: flat, but for the pond's round basin.
float GroundHeight(float a_fX, float a_fZ)
{
  const float fDX = a_fX - kPondX, fDZ = a_fZ - kPondZ;
  // The squared distance over the squared radius: 0 at the pond's middle, 1 on its rim. Comparing
  // squares needs no root, and the same ratio shapes the basin below.
  const float fRatio = (fDX * fDX + fDZ * fDZ) / (kPondRadius * kPondRadius);
  // A parabola that meets the flat ground at the rim without a step. Half a radius out the ratio
  // is 0.25, so the ground there has gone three quarters of the way to kPondBottom.
  return fRatio >= 1.0f ? kGroundHeight : kGroundHeight + (kPondBottom - kGroundHeight) * (1.0f - fRatio);
}

// Has GroundHeight's signature so that AddGround can take either one; used wherever a ground has
// no pond.
float FlatHeight(float, float)
{
  return kGroundHeight;
}

// Appends three meshes to the model: walls with gables, roof, door. It draws only; a caller that
// wants the barn solid adds the collision itself, as Hilltop does.
void AddBarn(std::vector<StripMesh>& a_rModel, float a_fX0, float a_fZ0, float a_fX1, float a_fZ1, float a_fHeight)
{
  StripMesh oWalls("barn_wood"), oRoof("barn_roof"), oDoor("barn_door");
  oWalls.AddBox(Map(a_fX0, 0.0f, a_fZ0), Map(a_fX1, a_fHeight, a_fZ1), false, false, 4.0f, 0.8f);
  // A gabled roof along x.
  const float fMidZ = (a_fZ0 + a_fZ1) * 0.5f, fRidge = a_fHeight + 3.0f;
  // The two slopes meet at the ridge over the middle of z and reach 0.5 past the walls. The second
  // is the first turned half round, its corners running from x1 to x0, so that both wind the same
  // way seen from outside.
  oRoof.AddQuad(Map(a_fX0 - 0.5f, a_fHeight, a_fZ0 - 0.5f), Map(a_fX1 + 0.5f, a_fHeight, a_fZ0 - 0.5f), Map(a_fX1 + 0.5f, fRidge, fMidZ),
                Map(a_fX0 - 0.5f, fRidge, fMidZ), 4.0f, 0.9f);
  oRoof.AddQuad(Map(a_fX1 + 0.5f, a_fHeight, a_fZ1 + 0.5f), Map(a_fX0 - 0.5f, a_fHeight, a_fZ1 + 0.5f), Map(a_fX0 - 0.5f, fRidge, fMidZ),
                Map(a_fX1 + 0.5f, fRidge, fMidZ), 4.0f, 0.7f);
  // Each gable is a quad whose last two corners fall together on the ridge, which leaves a
  // triangle. The two ends run along z in opposite directions so that both face outwards.
  oWalls.AddQuad(Map(a_fX0, a_fHeight, a_fZ0), Map(a_fX0, a_fHeight, a_fZ1), Map(a_fX0, fRidge, fMidZ), Map(a_fX0, fRidge, fMidZ), 4.0f, 0.8f);
  oWalls.AddQuad(Map(a_fX1, a_fHeight, a_fZ1), Map(a_fX1, a_fHeight, a_fZ0), Map(a_fX1, fRidge, fMidZ), Map(a_fX1, fRidge, fMidZ), 4.0f, 0.8f);
  // The door on the south wall, a little proud of it.
  const float fMidX = (a_fX0 + a_fX1) * 0.5f;
  // Four wide and four high in the middle of the wall. The 0.05 in front keeps the door from lying
  // in the wall's own plane, where the two would flicker through each other.
  oDoor.AddQuad(Map(fMidX - 2.0f, 0.0f, a_fZ0 - 0.05f), Map(fMidX + 2.0f, 0.0f, a_fZ0 - 0.05f), Map(fMidX + 2.0f, 4.0f, a_fZ0 - 0.05f),
                Map(fMidX - 2.0f, 4.0f, a_fZ0 - 0.05f), 4.0f, 0.7f);
  // The vector takes copies, so the meshes must be finished before they are pushed.
  a_rModel.push_back(oWalls);
  a_rModel.push_back(oRoof);
  a_rModel.push_back(oDoor);
}

// The hay loft: a flat-roofed lean-to against the barn.
StripMesh Loft()
{
  StripMesh oLoft("barn_wood");
  oLoft.AddBox(Map(kLoftX0, 0.0f, kLoftZ0), Map(kLoftX1, kLoftHeight, kLoftZ1), false, false, 4.0f, 0.75f);
  return oLoft;
}

// A slab 0.2 thick on top of the loft, reaching 0.2 past it on three sides. At kLoftX1 it ends
// flush with the loft's wall.
StripMesh LoftRoof()
{
  StripMesh oRoof("loft_floor");
  oRoof.AddBox(Map(kLoftX0 - 0.2f, kLoftHeight, kLoftZ0 - 0.2f), Map(kLoftX1, kLoftHeight + 0.2f, kLoftZ1 + 0.2f), true, true, 2.0f, 0.9f);
  return oRoof;
}

// The ladder against the loft's west wall: two rails and rungs.
StripMesh Ladder()
{
  StripMesh oLadder("ladder_wood");
  // The ladder's middle line, 0.15 outside kLadderX so that it stands clear of that plane.
  const float x = kLadderX - 0.15f;
  // The rails stand 0.6 apart and rise 0.8 above the loft's height.
  for (float fSide : {-0.3f, 0.3f}) oLadder.AddBox(Map(x - 0.05f, 0.0f, kLadderZ + fSide - 0.05f), Map(x + 0.05f, kLoftHeight + 0.8f, kLadderZ + fSide + 0.05f));
  // Rungs at 0.3, 0.767, 1.234 and so on, the last one starting below the loft's height.
  for (float h = 0.3f; h < kLoftHeight; h += 0.467f) oLadder.AddBox(Map(x - 0.03f, h, kLadderZ - 0.3f), Map(x + 0.03f, h + 0.05f, kLadderZ + 0.3f));
  return oLadder;
}

// Fence posts and rails along a line.
void AddFence(StripMesh& a_rFence, float a_fX0, float a_fZ0, float a_fX1, float a_fZ1)
{
  const float fLength = std::hypot(a_fX1 - a_fX0, a_fZ1 - a_fZ0);
  // The number of gaps, not of posts: a length of 10 gives 3 + 1 = 4 gaps of 2.5, and the loop
  // below sets 5 posts. It is at least 1, so the division by it holds even for a line of no
  // length, and both ends get a post.
  const int iPosts = int(fLength / 3.0f) + 1;
  for (int i = 0; i <= iPosts; i++)
  {
    const float t = float(i) / float(iPosts);
    const float x = a_fX0 + (a_fX1 - a_fX0) * t, z = a_fZ0 + (a_fZ1 - a_fZ0) * t;
    a_rFence.AddBox(Map(x - 0.1f, 0.0f, z - 0.1f), Map(x + 0.1f, 1.2f, z + 0.1f));
  }
  // Each rail is one flat quad through the middle of the posts; the upper one ends at 1.12, just
  // under the posts' 1.2.
  for (float h : {0.5f, 1.0f})
    a_rFence.AddQuad(Map(a_fX0, h, a_fZ0), Map(a_fX1, h, a_fZ1), Map(a_fX1, h + 0.12f, a_fZ1), Map(a_fX0, h + 0.12f, a_fZ0), 4.0f, 0.9f);
}

// One upright quad as high as the posts stands for the whole run. It begins no group of its own,
// so the caller must have begun one.
void AddFenceCollision(CollisionBuilder& a_rCollision, float a_fX0, float a_fZ0, float a_fX1, float a_fZ1)
{
  a_rCollision.AddQuad(Map(a_fX0, 0.0f, a_fZ0), Map(a_fX1, 0.0f, a_fZ1), Map(a_fX1, 1.2f, a_fZ1), Map(a_fX0, 1.2f, a_fZ0));
}

// The western half of the farm, x from 0 to kSectionWidth; Pond goes on from that edge.
DemoSection Hilltop()
{
  DemoSection oSection;
  oSection.oName = "Hilltop";
  const float x1 = kSectionWidth;
  StripMesh oGrass("farm_grass"), oYard("farm_dirt");
  oGrass.AddGround(0.0f, 0.0f, x1, kFarmDepth, 16, FlatHeight, 4.0f);
  // The yard around the barn, a little above the grass.
  oYard.AddQuad(Map(14.0f, 0.02f, 10.0f), Map(62.0f, 0.02f, 10.0f), Map(62.0f, 0.02f, 30.0f), Map(14.0f, 0.02f, 30.0f), 4.0f);
  std::vector<StripMesh> oGround = {oGrass, oYard};
  std::vector<StripMesh> oBarn;
  AddBarn(oBarn, kBarnX0, kBarnZ0, kBarnX1, kBarnZ1, kBarnHeight);
  oBarn.push_back(Loft());
  oBarn.push_back(LoftRoof());
  oBarn.push_back(Ladder());
  StripMesh oFence("fence_wood");
  // The south side is fenced in two runs, which leaves the gate's gap between kPaddockGateX0 and
  // kPaddockGateX1.
  AddFence(oFence, kPaddockX0, kPaddockZ0, kPaddockGateX0, kPaddockZ0);
  AddFence(oFence, kPaddockGateX1, kPaddockZ0, kPaddockX1, kPaddockZ0);
  AddFence(oFence, kPaddockX1, kPaddockZ0, kPaddockX1, kPaddockZ1);
  AddFence(oFence, kPaddockX1, kPaddockZ1, kPaddockX0, kPaddockZ1);
  AddFence(oFence, kPaddockX0, kPaddockZ1, kPaddockX0, kPaddockZ0);
  oBarn.push_back(oFence);
  oSection.aHighModels = {oGround, oBarn};

  CollisionBuilder& rCollision = oSection.oCollision;
  rCollision.BeginGroup("coll_grass");
  rCollision.AddGround(0.0f, 0.0f, x1, kFarmDepth, 8, FlatHeight);
  rCollision.BeginGroup("coll_wood");
  // Barn and loft are solid as plain boxes up to their wall heights; the roof, the ladder and the
  // yard's dirt are drawn only.
  rCollision.AddBox(Map(kBarnX0, 0.0f, kBarnZ0), Map(kBarnX1, kBarnHeight, kBarnZ1));
  rCollision.AddBox(Map(kLoftX0, 0.0f, kLoftZ0), Map(kLoftX1, kLoftHeight, kLoftZ1));
  // The same five runs as the drawn fence. Change both together, or the player meets a wall that
  // is not seen or walks through one that is.
  AddFenceCollision(rCollision, kPaddockX0, kPaddockZ0, kPaddockGateX0, kPaddockZ0);
  AddFenceCollision(rCollision, kPaddockGateX1, kPaddockZ0, kPaddockX1, kPaddockZ0);
  AddFenceCollision(rCollision, kPaddockX1, kPaddockZ0, kPaddockX1, kPaddockZ1);
  AddFenceCollision(rCollision, kPaddockX1, kPaddockZ1, kPaddockX0, kPaddockZ1);
  AddFenceCollision(rCollision, kPaddockX0, kPaddockZ1, kPaddockX0, kPaddockZ0);
  return oSection;
}

DemoSection Pond()
{
  DemoSection oSection;
  oSection.oName = "Pond";
  // Starts where Hilltop ends. The two grounds join without a step as long as the pond's circle
  // stays clear of that edge, since outside the circle GroundHeight is flat.
  const float x0 = kSectionWidth, x1 = 2.0f * kSectionWidth;
  StripMesh oGrass("farm_grass"), oWater("pond_water");
  oGrass.AddGround(x0, 0.0f, x1, kFarmDepth, 32, GroundHeight, 4.0f);
  const float r = kPondRadius;
  // A square around the round basin. Its corners lie about 1.41 radii out, over flat ground, so
  // only a water level below kGroundHeight keeps them hidden.
  oWater.AddQuad(Map(kPondX - r, kPondWater, kPondZ - r), Map(kPondX + r, kPondWater, kPondZ - r), Map(kPondX + r, kPondWater, kPondZ + r),
                 Map(kPondX - r, kPondWater, kPondZ + r), 6.0f);
  oSection.aHighModels = {{oGrass, oWater}};

  CollisionBuilder& rCollision = oSection.oCollision;
  rCollision.BeginGroup("coll_grass");
  // The same extent, division and height function as the drawn grass, so that the basin walked on
  // matches the one seen. On Hilltop's flat ground the two may differ.
  rCollision.AddGround(x0, 0.0f, x1, kFarmDepth, 32, GroundHeight);
  // The water's surface is a group apart, on the same square as the drawn water, while the basin
  // beneath stays in the grass group.
  rCollision.BeginGroup("coll_deepwater");
  rCollision.AddQuad(Map(kPondX - r, kPondWater, kPondZ - r), Map(kPondX + r, kPondWater, kPondZ - r), Map(kPondX + r, kPondWater, kPondZ + r),
                     Map(kPondX - r, kPondWater, kPondZ + r));
  return oSection;
}

std::vector<fixtures::LibraryTexture> FarmTextures()
{
  // Each name is a StripMesh's name with ".tga" added; a mesh of a new name needs its texture here
  // too. The terrains written below share this one list. The barn's wood has a dark line at x 0,
  // 8, 16 and 24, which makes four boards.
  return {
      {"farm_grass.tga", GrainTexture(32, 0xFF4F8F3A, 1)},   {"farm_dirt.tga", GrainTexture(32, 0xFF9A7B4F, 2)},
      {"barn_wood.tga", PatternTexture(32, 32, [](uint32_t x, uint32_t) { return (x % 8 == 0) ? 0xFF5A1E14u : 0xFF9E3326u; })},
      {"barn_roof.tga", PatternTexture(32, 32, [](uint32_t, uint32_t y) { return (y % 6 == 0) ? 0xFF3A3A40u : 0xFF5C5C66u; })},
      {"barn_door.tga", CheckerTexture(32, 16, 0xFFE8E0D0, 0xFF8A2A20)}, {"ladder_wood.tga", GrainTexture(16, 0xFFB08850, 3)},
      {"loft_floor.tga", GrainTexture(16, 0xFFD8B860, 6)},
      {"fence_wood.tga", GrainTexture(16, 0xFFC8B090, 4)},            {"pond_water.tga", GrainTexture(32, 0xFF3070B0, 5)},
  };
}

// A story sequence's terrain: the yard's grass with the barn, where the
// sequence camera films.
void WriteStoryTerrain(DataSet& a_rData, const std::string& a_rName)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = a_rName;
  DemoSection oYard;
  oYard.oName = "Dummy";
  StripMesh oYardGrass("farm_grass");
  oYardGrass.AddGround(0.0f, 0.0f, 100.0f, 100.0f, 5, FlatHeight, 4.0f);
  std::vector<StripMesh> oYardModel = {oYardGrass};
  // At the farm's own coordinates, so a place by the barn is the same here as in "EnvMain".
  AddBarn(oYardModel, kBarnX0, kBarnZ0, kBarnX1, kBarnZ1, kBarnHeight);
  oYard.aHighModels = {oYardModel};
  // Only the grass collides here; the barn is just a picture.
  oYard.oCollision.BeginGroup("coll_grass");
  oYard.oCollision.AddGround(0.0f, 0.0f, 100.0f, 100.0f, 2, FlatHeight);
  oTerrain.aSections = {oYard};
  oTerrain.aTextures = FarmTextures();
  WriteDemoTerrain(a_rData, oTerrain);
}

}  // namespace farm_detail

using namespace farm_detail;

void WriteFarmFiles(DataSet& a_rData)
{
  DemoTerrainDescription oFarm;
  oFarm.oName = "EnvMain";
  oFarm.aSections = {Hilltop(), Pond()};
  // This assignment replaces the whole list, so it has to come before the other families' locators
  // are appended.
  oFarm.aLocators = {MapLocator("farm_yard", Map(30.0f, 0.0f, 20.0f)), MapLocator("pond_bank", Map(kWaterRespawnX, 0.0f, kWaterRespawnZ)),
                     MapLocator("chicken_coop", Map(kCoopX, 0.0f, kCoopZ)), MapLocator("dev_start", Map(kDevStartX, 0.0f, kDevStartZ), kDevStartYaw)};
  for (const fixtures::TerrainLocator& rLocator : SceneryFarmLocators()) oFarm.aLocators.push_back(rLocator);
  for (const fixtures::TerrainLocator& rLocator : FindsFarmLocators()) oFarm.aLocators.push_back(rLocator);
  for (const fixtures::TerrainLocator& rLocator : PowerUpFarmLocators()) oFarm.aLocators.push_back(rLocator);
  for (const fixtures::TerrainLocator& rLocator : BikeFarmLocators()) oFarm.aLocators.push_back(rLocator);
  for (const fixtures::TerrainLocator& rLocator : HouseholdFarmLocators()) oFarm.aLocators.push_back(rLocator);
  for (const fixtures::TerrainLocator& rLocator : BeanFarmLocators()) oFarm.aLocators.push_back(rLocator);
  for (const fixtures::TerrainLocator& rLocator : MicroScenesFarmLocators()) oFarm.aLocators.push_back(rLocator);
  for (const fixtures::TerrainLocator& rLocator : EntranceFarmLocators()) oFarm.aLocators.push_back(rLocator);
  for (const fixtures::TerrainLocator& rLocator : BarnFarmLocators()) oFarm.aLocators.push_back(rLocator);
  // The farm's turning props, out of the walks' sight (their wind draws
  // from the game's random source while in view).
  for (const auto& rProp : {std::make_pair("wmill_02", Map(-5010.0f, 0.0f, -5000.0f)),
                            std::make_pair("wvane_01", Map(-5000.0f, 0.0f, -5010.0f)), std::make_pair("wwheel", Map(-5010.0f, 0.0f, -5010.0f)),
                            std::make_pair("loc_barnsign", Map(-4990.0f, 0.0f, -5000.0f)), std::make_pair("scarecrow", Map(-4990.0f, 0.0f, -5010.0f)),
                            std::make_pair("fncveggate", Map(-4980.0f, 0.0f, -5010.0f))})
    oFarm.aLocators.push_back(MapLocator(rProp.first, rProp.second));
  oFarm.aTextures = FarmTextures();
  WriteDemoTerrain(a_rData, oFarm);

  // The front end: the barn on a patch of grass, seen from the front.
  DemoTerrainDescription oFrontEnd;
  // A terrain of its own with a single section; it shares only the barn, the textures and the
  // coordinates with the farm.
  oFrontEnd.oName = "frontend";
  DemoSection oBarn;
  oBarn.oName = "Barn";
  StripMesh oGrass("farm_grass");
  oGrass.AddGround(0.0f, 0.0f, 80.0f, 80.0f, 4, FlatHeight, 4.0f);
  std::vector<StripMesh> oModel = {oGrass};
  AddBarn(oModel, kBarnX0, kBarnZ0, kBarnX1, kBarnZ1, kBarnHeight);
  oBarn.aHighModels = {oModel};
  oBarn.oCollision.BeginGroup("coll_grass");
  oBarn.oCollision.AddGround(0.0f, 0.0f, 80.0f, 80.0f, 2, FlatHeight);
  oFrontEnd.aSections = {oBarn};
  // The sign hangs 0.2 in front of the wall and so before the door's 0.05, and at height 6 it is
  // above the door's top at 4.
  oFrontEnd.aLocators = {MapLocator("frontend_camera", Map(46.0f, 2.0f, 10.0f)),
                         // The barn sign over the barn's door (the title in English).
                         MapLocator("loc_barnsign", Map((kBarnX0 + kBarnX1) * 0.5f, 6.0f, kBarnZ0 - 0.2f))};
  oFrontEnd.aTextures = FarmTextures();
  WriteDemoTerrain(a_rData, oFrontEnd);

  // The story sequences' terrains.
  for (const std::string& rTerrain : StorySequenceTerrains()) WriteStoryTerrain(a_rData, rTerrain);
}

// Place 80 is ahead of "finds" at 210, whose locators the farm already uses: they come from a
// function call, not from files that family has written.
const FamilyRegistration kFarmFamily{"farm", 80, WriteFarmFiles};

}  // namespace demoworld
