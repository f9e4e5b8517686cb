// The GUI's data: the bitmap fonts, the texture sections in the start-up
// asset file and their textures as a start-up material library there.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPaths.h"
#include "Fixtures/GUIDemoData.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/GUIWriter.h"

namespace demoworld {

void WriteGUIFiles(DataSet& a_rData)
{
  a_rData.Add("Data/gui/fonts.kvz", fixtures::FontFile(fixtures::DemoFonts()));

  fixtures::KVZWriter& rStartup = a_rData.SharedFile(kStartupAssetFile);
  fixtures::AddDemoTextureSections(rStartup);
  fixtures::KVZWriter::Section& rLibrary = rStartup.AddSection();
  rStartup.AddSymbol(std::string(kStartupGUILibrary) + "_MLQ", rLibrary,
                     fixtures::AddMaterialLibrary(rLibrary, fixtures::DemoGUITextures()).uiTable);
}

}  // namespace demoworld
