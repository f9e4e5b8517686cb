// Writes the game's asset data into resource files: DDS images, material
// library tables ("MLQ"), binary property trees (an asset pack's "Main") and
// the material-properties tables.
//
//   fixtures::KVZWriter oWriter;
//   auto& rSection = oWriter.AddSection();
//   uint32_t uiTable = fixtures::AddMaterialLibrary(rSection, {{"barn.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::DXT1)}});
//   oWriter.AddSymbol("MLQ", rSection, uiTable);
//
//   fixtures::PropertyBlock oMain;
//   oMain.Add("modellib", fixtures::PropertyValue::String("Data/lib_farm_models.kvz"));
//   oMain.Add("matlib", fixtures::PropertyValue::Strings({"farm", "gui_loc"}));
//   oWriter.AddSymbol("Main", rSection, fixtures::AddPropertyTree(rSection, oMain));
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace fixtures {

enum class DDSFormat
{
  A8R8G8B8,
  X8R8G8B8,
  A1R5G5B5,
  A4R4G4B4,
  DXT1,
  DXT5,
};

// A whole DDS file of one level, its pixels or blocks filled with a_uiFill.
std::vector<uint8_t> MakeDDS(uint32_t a_uiWidth, uint32_t a_uiHeight, DDSFormat a_eFormat, uint8_t a_uiFill = 0x80);

struct LibraryTexture
{
  std::string oName;
  std::vector<uint8_t> oData;
  uint32_t uiFormat = 1;  // 1: DDS
};

struct MaterialLibraryLayout
{
  uint32_t uiTable = 0;    // the 8-byte table
  uint32_t uiRecords = 0;  // the first 16-byte record
};

// The table and its records, names and images, all in a_rSection.
MaterialLibraryLayout AddMaterialLibrary(KVZWriter::Section& a_rSection, const std::vector<LibraryTexture>& a_rTextures);
// A resource file of one library, the table under "MLQ".
void WriteMaterialLibrary(const std::string& a_rPath, const std::vector<LibraryTexture>& a_rTextures);

// The tree's 12-byte record (and everything below it) in a_rSection; its
// offset.
uint32_t AddPropertyTree(KVZWriter::Section& a_rSection, const PropertyBlock& a_rBlock);
// A resource file with the block under "Main".
void WritePropertyFile(const std::string& a_rPath, const PropertyBlock& a_rBlock);

struct MaterialProperties
{
  struct Clamp
  {
    std::string oName;
    uint16_t uiU = 0;
    uint16_t uiV = 0;
  };
  struct AlphaRef
  {
    std::string oName;
    uint32_t uiValue = 0;
  };
  struct UVSpeed
  {
    std::string oName;
    float fU = 0.0f;
    float fV = 0.0f;
  };

  std::vector<std::string> oGlow;
  std::vector<std::string> oDoubleSided;
  std::vector<Clamp> oClamped;
  std::vector<AlphaRef> oAlphaRef;
  std::vector<std::string> oWorldEndRender;
  std::vector<std::string> oWorldStartRender;
  std::vector<UVSpeed> oUVOffsets;
};

struct MaterialPropertiesLayout
{
  uint32_t uiGlow = 0, uiDoubleSided = 0, uiClamped = 0, uiAlphaRef = 0;
  uint32_t uiWorldEndRender = 0, uiWorldStartRender = 0, uiUVOffsets = 0;
};

// The seven tables, each under a_rPrefix and its name ("GlowMaterials",
// "DoubleSidedMaterials", "ClampedMaterials", "AlphaRefMaterials",
// "WorldEndRender", "WorldStartRender", "WorldUVOffsetsPerSec").
MaterialPropertiesLayout AddMaterialProperties(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const MaterialProperties& a_rTables,
                                               const std::string& a_rPrefix = "");

}  // namespace fixtures
