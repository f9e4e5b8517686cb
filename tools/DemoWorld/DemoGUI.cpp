// The GUI's data: the bitmap fonts, the texture sections in the start-up
// asset file and their textures as a start-up material library there, and
// the data-driven GUI's definition file.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPaths.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/GUIDefinitionWriter.h"
#include "Fixtures/GUIWriter.h"

namespace demoworld {

void WriteGUIFiles(DataSet& a_rData)
{
  a_rData.Add("Data/gui/fonts.kvz", fixtures::FontFile(fixtures::DemoFonts()));
  const std::string oDefinitions = fixtures::DemoGUIDefinitionText();
  a_rData.Add("Data/GUI/main.gui", std::vector<uint8_t>(oDefinitions.begin(), oDefinitions.end()));

  fixtures::KVZWriter& rStartup = a_rData.SharedFile(kStartupAssetFile);
  fixtures::AddDemoTextureSections(rStartup);
  fixtures::KVZWriter::Section& rLibrary = rStartup.AddSection();
  rStartup.AddSymbol(std::string(kStartupGUILibrary) + "_MLQ", rLibrary,
                     fixtures::AddMaterialLibrary(rLibrary, fixtures::DemoGUITextures()).uiTable);
}

}  // namespace demoworld
