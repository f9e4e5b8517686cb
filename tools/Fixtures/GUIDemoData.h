// The GUI's demo data: the fonts "Rekord18" and "Rekord26" (printable ASCII,
// rasterised from the GDI stand-in's own bitmap font at cell heights 18 and
// 26, one page each) and the texture sections "Loader_Cow_01",
// "Loader_Cow_02", "Pointer_Up" and "Pointer_Down" on one generated texture.
// The textures belong in the start-up material library, the sections in the
// start-up pack (as "texsec_texturesections"); the same bytes every time.
//
//   fixtures::WriteDemoGUIFiles("demo");            // demo/data/gui/fonts.kvz and texsec.kvz
//   fixtures::AddDemoTextureSections(oStartupPack); // "texsec_texturesections"
//   for (auto& rTexture : fixtures::DemoGUITextures()) ...   // into the start-up library
#pragma once

#include <string>
#include <vector>

#include "Fixtures/AssetWriter.h"
#include "Fixtures/GUIWriter.h"

namespace fixtures {

// The fonts' and the sections' texture names.
extern const char* const kDemoSectionTexture;
extern const char* const kDemoFontTextures[2];

std::vector<FontDefinition> DemoFonts();
TextureSectionTable DemoTextureSections();
// A8R8G8B8 DDS images, named as the fonts and sections name them.
std::vector<LibraryTexture> DemoGUITextures();

// The sections as "texsec_texturesections" in a resource file being written.
void AddDemoTextureSections(KVZWriter& a_rWriter);
// <folder>/data/gui/fonts.kvz, and <folder>/data/gui/texsec.kvz with the
// sections under "texturesections" (read when the start-up pack is not
// loaded). The folders are made.
void WriteDemoGUIFiles(const std::string& a_rFolder);

}  // namespace fixtures
