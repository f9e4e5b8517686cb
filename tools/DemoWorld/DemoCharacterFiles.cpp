// The characters' files: their rigs and object types, and the player's
// costume libraries ("p" + gender letter + costume name), each holding the
// body texture of that gender.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoFamilies.h"
#include "Fixtures/AssetWriter.h"

namespace demoworld {

void WriteCharacterFiles(DataSet& a_rData)
{
  WriteCharacterModels(a_rData);
  WriteCharacterObjectTypes(a_rData);
  for (const char* szCostume : {"american", "angus", "beefmstr", "spaniard", "longhorn", "brahman", "holsten"})
    for (const auto& [cGender, szBody] : {std::pair<char, const char*>{'m', kPlayerMale}, {'f', kPlayerFemale}})
    {
      fixtures::KVZWriter oWriter;
      fixtures::KVZWriter::Section& rSection = oWriter.AddSection();
      oWriter.AddSymbol("MLQ", rSection,
                        fixtures::AddMaterialLibrary(rSection, {{std::string(szBody) + ".tga", PlayerBodyTexture(szBody)}}).uiTable);
      a_rData.Add(std::string("Data/matlibs/p") + cGender + szCostume + ".mlq", oWriter);
    }
}

}  // namespace demoworld
