// The characters' files: their rigs and object types, and the player's
// costume libraries ("p" + gender letter + costume name), each holding the
// body texture of that gender and the quad's. The demo has the first
// costume only.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPaths.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/ScheduleWriter.h"

namespace demoworld {

void WriteCharacterFiles(DataSet& a_rData)
{
  // The farmhand's day, in the start-up asset file: he walks to the trough
  // in the morning (a new game begins at 10:00) and at dusk, back to his
  // post at dawn and in the afternoon, every day of every act.
  fixtures::ScheduleData oSchedules;
  oSchedules.oUnitNames = {"farmhand"};
  oSchedules.oLocationNames = {"farmhand_post", "trough"};
  oSchedules.oFSMNames = {"walk_to_location"};
  oSchedules.oActivities = {{0, 0, 0, 7, 0xFF, 0}, {1, 0, 1, 7, 0xFF, 0}, {0, 0, 2, 7, 0xFF, 0}, {1, 0, 3, 7, 0xFF, 0}};
  oSchedules.oSchedules = {{0, {0, 1, 2, 3}}};
  fixtures::AddSchedules(a_rData.SharedFile(kStartupAssetFile), oSchedules);

  WriteCharacterModels(a_rData);
  WriteCharacterObjectTypes(a_rData);
  for (const char* szCostume : {"american"})
    for (const auto& [cGender, szBody] : {std::pair<char, const char*>{'m', kPlayerMale}, {'f', kPlayerFemale}})
    {
      fixtures::KVZWriter oWriter;
      fixtures::KVZWriter::Section& rSection = oWriter.AddSection();
      oWriter.AddSymbol("MLQ", rSection,
                        fixtures::AddMaterialLibrary(rSection, {{std::string(szBody) + ".tga", PlayerBodyTexture(szBody)},
                                                                {std::string(kPlayerQuad) + ".tga", PlayerQuadRig().Texture()}})
                            .uiTable);
      a_rData.Add(std::string("Data/matlibs/p") + cGender + szCostume + ".mlq", oWriter);
    }
}

const FamilyRegistration kCharactersFamily{"characters", 90, WriteCharacterFiles};

}  // namespace demoworld
