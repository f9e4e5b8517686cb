// The start-up data: the start-up asset file and pack, the material
// properties, the grass layers, the sky and its flares, the weather and the
// stars.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPaths.h"
#include "DemoWorld/DemoTextures.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/ModelWriter.h"

namespace demoworld {

namespace startup_detail {

// Wraps the textures in a KVZ file of one section. The "MLQ" symbol is given the table offset that
// AddMaterialLibrary returns, so the table and the symbol must refer to the same section.
std::vector<uint8_t> MaterialLibrary(const std::vector<fixtures::LibraryTexture>& a_rTextures)
{
  fixtures::KVZWriter oWriter;
  fixtures::KVZWriter::Section& rSection = oWriter.AddSection();
  oWriter.AddSymbol("MLQ", rSection, fixtures::AddMaterialLibrary(rSection, a_rTextures).uiTable);
  return oWriter.Write(false);
}

void WriteSkyLibraries(DataSet& a_rData)
{
  using fixtures::LibraryTexture;
  // Clouds: soft bands of white over the sky's blue; at night darker.
  const auto fnClouds = [](uint32_t a_uiTint) {
    // The integer division steps the bands down one row index for each three columns: at y = 0, x
    // = 0 to 8 gives 0 to 2 (dense), x = 9 gives 3 (thin). Three rows in eight are dense.
    return PatternTexture(32, 32, [a_uiTint](uint32_t x, uint32_t y) {
      const uint32_t uiAlpha = ((x / 3 + y) % 8 < 3) ? 0xA0u : 0x20u;
      // The tint must leave its top byte clear, since it is OR-ed with the alpha there.
      return (uiAlpha << 24) | a_uiTint;
    });
  };
  // Both skies share one pattern, so their bands lie in the same places and only the tint differs.
  a_rData.Add("Data/Sky/sky.mlq", MaterialLibrary({LibraryTexture{"sky_sunny_16.tga", fnClouds(0xFFFFFF)},
                                                    LibraryTexture{"sky_night_16.tga", fnClouds(0x303850)}}));
  a_rData.Add("Data/MiscTextures/SunflaretexWin.mlq",
              MaterialLibrary({LibraryTexture{"sun.tga", SpotTexture(16, 0xFFF0A0)},
                               LibraryTexture{"corona.tga", SpotTexture(16, 0xFFE0C0)},
                               LibraryTexture{"moon.tga", SpotTexture(16, 0xE0E0F0)}}));
  a_rData.Add("Data/MiscTextures/Weather.mlq",
              MaterialLibrary({LibraryTexture{"World\\Rain.tga", PatternTexture(16, 16, [](uint32_t x, uint32_t) {
                                                 // A streak two texels wide, columns 7 and 8 of 16.
                                                 // The clear texels stay white too, so only alpha
                                                 // changes across its edge.
                                                 return (x >= 7 && x < 9) ? 0xC0FFFFFFu : 0x00FFFFFFu;
                                               })},
                               LibraryTexture{"World\\Rain_splash.tga", SpotTexture(16, 0xFFFFFF)}}));
}

// The stars: a model without levels, its keyframe and material libraries.
void WriteStars(DataSet& a_rData)
{
  a_rData.Add("Data/matlibs/stars.mlq", MaterialLibrary({fixtures::LibraryTexture{"stars.tga", CheckerTexture(16, 1, 0x00000000, 0xFFFFFFFF)}}));
  fixtures::KVZWriter oKeys;
  fixtures::KVZWriter::Section& rKeySection = oKeys.AddSection();
  // One key of each sort: a zero vector, the identity rotation and the value 1.
  const fixtures::KeyLibrary oKeyLibrary{"stars", {{0.0f, 0.0f, 0.0f}}, {Vorlen::TQuaternion::IDENTITY}, {1.0f}};
  oKeys.AddSymbol("keylib", rKeySection, fixtures::AddKeyLibrary(rKeySection, oKeyLibrary).uiHeader);
  a_rData.Add("Data/models/stars.kfb", oKeys);
  fixtures::KVZWriter oStars;
  fixtures::AddModel(oStars, oStars.AddSection(), fixtures::Model());
  a_rData.Add("Data/models/stars.kvz", oStars);
}

}  // namespace startup_detail

using namespace startup_detail;

void WriteStartupFiles(DataSet& a_rData)
{
  // The start-up asset file: other families add their symbols to it.
  a_rData.SharedFile(kStartupAssetFile);

  // The pack names one material library and carries an explicitly empty list of key libraries.
  fixtures::PropertyBlock oPack;
  oPack.Add("matlib", fixtures::PropertyValue::Strings({kStartupGUILibrary}));
  oPack.Add("keylib", fixtures::PropertyValue::Strings({}));
  a_rData.Add("Data/lib_startup.kvz", fixtures::PropertyTreeWriter::WriteFile(fixtures::PropertyNode::Block(oPack.oProperties)));

  // A default-constructed MaterialProperties, so the file holds that type's initial values.
  fixtures::KVZWriter oProperties;
  fixtures::AddMaterialProperties(oProperties, oProperties.AddSection(), fixtures::MaterialProperties());
  a_rData.Add("Data/MiscTextures/MaterialProperties.kvz", oProperties);

  // The grass layers: blades of three greens.
  std::vector<fixtures::LibraryTexture> oLayers;
  // The loop below indexes this by layer, so its length and the loop's bound of 3 must change
  // together.
  const uint32_t auiGreens[] = {0x5FA040, 0x4E9038, 0x6AB048};
  for (int i = 0; i < 3; i++)
    oLayers.push_back({"treeb" + std::to_string(i + 1) + ".tga", PatternTexture(16, 16, [i, &auiGreens](uint32_t x, uint32_t y) {
                         // Two texels of any five along a row are opaque, and the layer number
                         // shifts which: at y = 0, layer 0 fills x = 0 and 3, layer 1 fills x = 0
                         // and 2. Clear texels keep the green.
                         return ((x * 7 + y * 3 + uint32_t(i)) % 5 < 2 ? 0xFF000000u : 0x00000000u) | auiGreens[i];
                       })});
  a_rData.Add("Data/MiscTextures/GrasslayertexWin.mlq", MaterialLibrary(oLayers));

  WriteSkyLibraries(a_rData);
  WriteStars(a_rData);
}

// The writer is handed over as a function, so it keeps the signature the other families' writers
// have.
const FamilyRegistration kStartupFamily{"startup", 30, WriteStartupFiles};

}  // namespace demoworld
