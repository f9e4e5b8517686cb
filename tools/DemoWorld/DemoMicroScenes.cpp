// The short scenes of free roaming: the high-squirt spots near the start
// (the sunglasses and the "Panel_01" section come from the household and
// GUI writers).
#include <string>
#include <vector>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoTerrain.h"

namespace demoworld {

// Three spots north of the start, a few metres apart. The second is the
// nearest: its record (1) has an empty chart, record 0 holds the first
// game's scorers.
std::vector<fixtures::TerrainLocator> MicroScenesFarmLocators()
{
  using namespace layout;
  const float aSpots[3][2] = {{kPlayerStartX + 8.0f, kPlayerStartZ + 6.0f}, {kPlayerStartX + 3.0f, kPlayerStartZ + 3.0f},
                              {kPlayerStartX - 6.0f, kPlayerStartZ + 9.0f}};
  std::vector<fixtures::TerrainLocator> oLocators;
  for (int i = 0; i < 3; i++)
    oLocators.push_back(MapLocator("highsquirt_0" + std::to_string(i + 1), Map(aSpots[i][0], kGroundHeight, aSpots[i][1])));
  return oLocators;
}

}  // namespace demoworld
