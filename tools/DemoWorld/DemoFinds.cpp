// The things the player finds: the hint notes at their locators with the
// note's and the zone icons' models, and the treasure data file.
#include <cmath>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoTerrain.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/TreasureWriter.h"

namespace demoworld {

// The first note stands 2.5 south of the player's start, facing north, out
// of the way of walks east from the start; the others further off.
std::vector<fixtures::TerrainLocator> FindsFarmLocators()
{
  using namespace layout;
  const float kFindsFaceNorth = 3.1415927f;
  const float aNotes[4][2] = {{kPlayerStartX, kPlayerStartZ - 2.5f}, {kPlayerStartX + 2.5f, kPlayerStartZ + 12.0f},
                              {kPlayerStartX + 2.5f, kPlayerStartZ - 12.0f}, {kPlayerStartX - 10.0f, kPlayerStartZ + 6.0f}};
  std::vector<fixtures::TerrainLocator> oLocators;
  for (int i = 0; i < 4; i++)
    oLocators.push_back(MapLocator("hint0" + std::to_string(i + 1), Map(aNotes[i][0], kGroundHeight + 1.0f, aNotes[i][1]), kFindsFaceNorth));
  return oLocators;
}

void WriteFindsFiles(DataSet& a_rData)
{
  // Models without meshes: the notes and icons draw nothing in the demo's
  // pictures.
  for (const char* szModel : {"hint_note", "saveicon", "icon_sleep", "icon_enter", "icon_food", "icon_drink", "icon_bucks"})
  {
    fixtures::KVZWriter oModel;
    fixtures::AddModel(oModel, oModel.AddSection(), fixtures::Model());
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oModel);
  }
  // Flowers twice a day, up to 6 at once; three cans at once; the patch
  // rule of the flowers.
  fixtures::TreasureFile oTreasure;
  oTreasure.aKinds[0] = {2.0f, 20, 6};
  oTreasure.aKinds[1] = {0.0f, 3, 3};
  oTreasure.aKinds[2] = {0.0f, 0, 0};
  oTreasure.aKinds[3] = {0.0f, 0, 0};
  oTreasure.oPatches = {{1, 2}, {2, 5}};
  a_rData.Add("Data/Treasure/Treasure.kvz", fixtures::WriteTreasure(oTreasure));
}

const FamilyRegistration kFindsFamily{"finds", 210, WriteFindsFiles};

}  // namespace demoworld
