// A terrain of the demo world described as sections of meshes and
// collision, written as the terrain file, its locator file, one model file
// per level and section, a collision model per section and the terrain's
// material library.
#pragma once

#include <string>
#include <vector>

#include "DemoWorld/DemoGeometry.h"
#include "DemoWorld/DemoWorld.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/TerrainWriter.h"

namespace demoworld {

struct DemoSection
{
  std::string oName;
  // The high level: the section's own models; the low level: what the
  // neighbours see of it (none while every section sees every other at
  // high detail).
  std::vector<std::vector<StripMesh>> aHighModels;
  std::vector<std::vector<StripMesh>> aLowModels;
  CollisionBuilder oCollision;
};

struct DemoTerrainDescription
{
  // The terrain's name: "Data/Terrain/<name>/<name>.kvz".
  std::string oName;
  std::vector<DemoSection> aSections;
  std::vector<fixtures::TerrainLocator> aLocators;
  // Every texture the models name.
  std::vector<fixtures::LibraryTexture> aTextures;
};

// Writes the terrain's files. Every section sees every other at high
// detail, and collision is loaded whole with the level: the farm is small
// enough to stand in memory at once, and the same steps meet the same
// ground on every run.
void WriteDemoTerrain(DataSet& a_rData, const DemoTerrainDescription& a_rTerrain);

// A locator at a map point turned by a_fYaw radians about the vertical.
fixtures::TerrainLocator MapLocator(const std::string& a_rName, const MapPoint& a_rPoint, float a_fYaw = 0.0f);

}  // namespace demoworld
