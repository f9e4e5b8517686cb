/*
 * Builds DDS images in memory and lays out material libraries, property trees and
 * material-property tables in resource-file sections. The Add functions append to the caller's
 * section and return offsets, while the Write functions wrap the same data in a file. Tables are
 * first reserved as zeros and then patched by offset, because the names and images they point at
 * are appended behind them as the loops run. A field left unpatched therefore stays zero, which
 * serves as the null pointer or the end of a list.
 */
#include "Fixtures/AssetWriter.h"

#include <cstring>

namespace fixtures {

namespace {

// Copies the value in the host's byte order, so the little-endian header fields come out right on
// a little-endian machine. The offset needs no alignment, but four bytes must already exist there;
// MakeDDS inserts its 128 header bytes before the first call.
void AssetWriterPut32(std::vector<uint8_t>& a_rData, size_t a_uiOffset, uint32_t a_uiValue)
{
  memcpy(&a_rData[a_uiOffset], &a_uiValue, 4);
}

// The first letter goes into the lowest byte: "DXT1" gives 0x31545844, which is stored as the
// bytes D X T 1. The casts through uint8_t keep a negative char from spreading its sign into the
// higher bytes.
constexpr uint32_t FourCC(const char* a_szCode)
{
  return uint32_t(uint8_t(a_szCode[0])) | (uint32_t(uint8_t(a_szCode[1])) << 8) | (uint32_t(uint8_t(a_szCode[2])) << 16) |
         (uint32_t(uint8_t(a_szCode[3])) << 24);
}

// A list of pointers to names, ended by a null pointer.
uint32_t AddNameList(KVZWriter::Section& a_rSection, const std::vector<std::string>& a_rNames)
{
  a_rSection.Align(4);
  // The extra slot is never patched and ends the list. An empty list is thus one null pointer, and
  // its offset can still be named by a symbol.
  const uint32_t uiList = a_rSection.PutZeros(4 * (a_rNames.size() + 1));
  for (size_t i = 0; i < a_rNames.size(); i++) a_rSection.SetPointer(uiList + 4 * uint32_t(i), a_rSection, a_rSection.PutString(a_rNames[i]));
  return uiList;
}

// A count and a pointer to that many name pointers.
uint32_t AddCountedNames(KVZWriter::Section& a_rSection, const std::vector<std::string>& a_rNames)
{
  a_rSection.Align(4);
  const uint32_t uiList = a_rSection.PutZeros(8);
  a_rSection.Set<int32_t>(uiList, int32_t(a_rNames.size()));
  // With no names the count and the pointer both stay zero.
  if (a_rNames.empty()) return uiList;
  // No Align is needed here: the eight bytes just reserved began on a multiple of four. The
  // strings must come after this array, since they would break both its alignment and its
  // continuity.
  const uint32_t uiNames = a_rSection.PutZeros(4 * a_rNames.size());
  a_rSection.SetPointer(uiList + 4, a_rSection, uiNames);
  for (size_t i = 0; i < a_rNames.size(); i++) a_rSection.SetPointer(uiNames + 4 * uint32_t(i), a_rSection, a_rSection.PutString(a_rNames[i]));
  return uiList;
}

}  // namespace

std::vector<uint8_t> MakeDDS(uint32_t a_uiWidth, uint32_t a_uiHeight, DDSFormat a_eFormat, uint8_t a_uiFill)
{
  // These are the DDS pixel-format flags: 0x40 for RGB masks, 0x1 added when there is alpha, 0x4
  // for a four-letter code instead of masks. uiBits and uiFourCC are never both set, and the code
  // below uses that to tell plain from compressed formats.
  uint32_t uiFlags = 0x40, uiBits = 0, uiR = 0, uiG = 0, uiB = 0, uiA = 0, uiFourCC = 0;
  size_t uiDataSize = 0;
  // Compressed images are stored in whole 4x4 blocks, so each side rounds up: 5x4 pixels take 2
  // blocks, 16 bytes in DXT1 or 32 in DXT5.
  const size_t uiBlocks = size_t((a_uiWidth + 3) / 4) * ((a_uiHeight + 3) / 4);
  switch (a_eFormat)
  {
  case DDSFormat::A8R8G8B8: uiFlags |= 0x1; uiBits = 32; uiR = 0xFF0000; uiG = 0xFF00; uiB = 0xFF; uiA = 0xFF000000; break;
  case DDSFormat::X8R8G8B8: uiBits = 32; uiR = 0xFF0000; uiG = 0xFF00; uiB = 0xFF; break;
  case DDSFormat::A1R5G5B5: uiFlags |= 0x1; uiBits = 16; uiR = 0x7C00; uiG = 0x3E0; uiB = 0x1F; uiA = 0x8000; break;
  case DDSFormat::A4R4G4B4: uiFlags |= 0x1; uiBits = 16; uiR = 0xF00; uiG = 0xF0; uiB = 0xF; uiA = 0xF000; break;
  case DDSFormat::DXT1: uiFlags = 0x4; uiFourCC = FourCC("DXT1"); uiDataSize = uiBlocks * 8; break;
  case DDSFormat::DXT5: uiFlags = 0x4; uiFourCC = FourCC("DXT5"); uiDataSize = uiBlocks * 16; break;
  }
  // The DXT cases leave uiBits at 0 and so keep their block-based size. A 4x4 image at 32 bits
  // takes 64 bytes.
  if (uiBits) uiDataSize = size_t(a_uiWidth) * a_uiHeight * (uiBits / 8);

  std::vector<uint8_t> oFile;
  oFile.reserve(128 + uiDataSize);
  // The 4-byte magic and the 124-byte header. Fields not set below, the mip count among them, stay
  // zero.
  oFile.insert(oFile.end(), 128, uint8_t(0));
  oFile.insert(oFile.end(), uiDataSize, a_uiFill);
  memcpy(oFile.data(), "DDS ", 4);
  AssetWriterPut32(oFile, 4, 124);
  // The flags that say caps, height, width and pixel format are present, then 0x80000 for a total
  // size or 0x8 for a row pitch. The field at offset 20 has to follow the same choice.
  AssetWriterPut32(oFile, 8, 0x1 | 0x2 | 0x4 | 0x1000 | (uiFourCC ? 0x80000 : 0x8));
  AssetWriterPut32(oFile, 12, a_uiHeight);
  AssetWriterPut32(oFile, 16, a_uiWidth);
  // A compressed image gives the size of all its blocks, a plain one the bytes of a row: 16 for a
  // width of 4 at 32 bits.
  AssetWriterPut32(oFile, 20, uiFourCC ? uint32_t(uiDataSize) : a_uiWidth * (uiBits / 8));
  // The pixel-format structure starts here with its own size and runs up to the alpha mask at 104.
  AssetWriterPut32(oFile, 76, 32);
  AssetWriterPut32(oFile, 80, uiFlags);
  AssetWriterPut32(oFile, 84, uiFourCC);
  AssetWriterPut32(oFile, 88, uiBits);
  AssetWriterPut32(oFile, 92, uiR);
  AssetWriterPut32(oFile, 96, uiG);
  AssetWriterPut32(oFile, 100, uiB);
  AssetWriterPut32(oFile, 104, uiA);
  AssetWriterPut32(oFile, 108, 0x1000);
  return oFile;
}

MaterialLibraryLayout AddMaterialLibrary(KVZWriter::Section& a_rSection, const std::vector<LibraryTexture>& a_rTextures)
{
  MaterialLibraryLayout oLayout;
  a_rSection.Align(4);
  oLayout.uiTable = a_rSection.PutZeros(8);
  a_rSection.Set<int32_t>(oLayout.uiTable, int32_t(a_rTextures.size()));
  // An empty library is a zero count with a null pointer, and uiRecords stays 0 in the layout.
  if (a_rTextures.empty()) return oLayout;
  oLayout.uiRecords = a_rSection.PutZeros(16 * a_rTextures.size());
  a_rSection.SetPointer(oLayout.uiTable + 4, a_rSection, oLayout.uiRecords);
  for (size_t i = 0; i < a_rTextures.size(); i++)
  {
    const LibraryTexture& rTexture = a_rTextures[i];
    // Each record holds the format, the name pointer, the image size and the image pointer, four
    // bytes apiece; record 2 starts 32 bytes into the array.
    const uint32_t uiAt = oLayout.uiRecords + 16 * uint32_t(i);
    a_rSection.Set<uint32_t>(uiAt, rTexture.uiFormat);
    a_rSection.SetPointer(uiAt + 4, a_rSection, a_rSection.PutString(rTexture.oName));
    a_rSection.Set<uint32_t>(uiAt + 8, uint32_t(rTexture.oData.size()));
    // The name just written can end at any offset, so the image is moved up to the next multiple
    // of four. An empty image keeps a null pointer beside its size of 0.
    a_rSection.Align(4);
    if (!rTexture.oData.empty()) a_rSection.SetPointer(uiAt + 12, a_rSection, a_rSection.PutBytes(rTexture.oData));
  }
  return oLayout;
}

void WriteMaterialLibrary(const std::string& a_rPath, const std::vector<LibraryTexture>& a_rTextures)
{
  KVZWriter oWriter;
  KVZWriter::Section& rSection = oWriter.AddSection();
  oWriter.AddSymbol("MLQ", rSection, AddMaterialLibrary(rSection, a_rTextures).uiTable);
  oWriter.WriteFile(a_rPath);
}

uint32_t AddPropertyTree(KVZWriter::Section& a_rSection, const PropertyBlock& a_rBlock)
{
  a_rSection.Align(4);
  return PropertyTreeWriter::WriteBlock(a_rSection, PropertyNode::Block(a_rBlock));
}

void WritePropertyFile(const std::string& a_rPath, const PropertyBlock& a_rBlock)
{
  PropertyTreeWriter::WriteFile(a_rPath, PropertyNode::Block(a_rBlock));
}

MaterialPropertiesLayout AddMaterialProperties(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const MaterialProperties& a_rTables,
                                               const std::string& a_rPrefix)
{
  MaterialPropertiesLayout oLayout;
  oLayout.uiGlow = AddNameList(a_rSection, a_rTables.oGlow);
  oLayout.uiDoubleSided = AddNameList(a_rSection, a_rTables.oDoubleSided);

  a_rSection.Align(4);
  // One spare 8-byte entry stays zero, so a null name ends the table. The two clamp values share
  // the second word as 16-bit halves.
  oLayout.uiClamped = a_rSection.PutZeros(8 * (a_rTables.oClamped.size() + 1));
  for (size_t i = 0; i < a_rTables.oClamped.size(); i++)
  {
    const uint32_t uiAt = oLayout.uiClamped + 8 * uint32_t(i);
    a_rSection.SetPointer(uiAt, a_rSection, a_rSection.PutString(a_rTables.oClamped[i].oName));
    a_rSection.Set<uint16_t>(uiAt + 4, a_rTables.oClamped[i].uiU);
    a_rSection.Set<uint16_t>(uiAt + 6, a_rTables.oClamped[i].uiV);
  }
  // Needed because the names of the table before may end at an odd offset.
  a_rSection.Align(4);
  oLayout.uiAlphaRef = a_rSection.PutZeros(8 * (a_rTables.oAlphaRef.size() + 1));
  for (size_t i = 0; i < a_rTables.oAlphaRef.size(); i++)
  {
    const uint32_t uiAt = oLayout.uiAlphaRef + 8 * uint32_t(i);
    a_rSection.SetPointer(uiAt, a_rSection, a_rSection.PutString(a_rTables.oAlphaRef[i].oName));
    a_rSection.Set<uint32_t>(uiAt + 4, a_rTables.oAlphaRef[i].uiValue);
  }
  // These two tables carry a count instead of an end marker, as does the UV table below.
  oLayout.uiWorldEndRender = AddCountedNames(a_rSection, a_rTables.oWorldEndRender);
  oLayout.uiWorldStartRender = AddCountedNames(a_rSection, a_rTables.oWorldStartRender);

  a_rSection.Align(4);
  oLayout.uiUVOffsets = a_rSection.PutZeros(8);
  a_rSection.Set<int32_t>(oLayout.uiUVOffsets, int32_t(a_rTables.oUVOffsets.size()));
  if (!a_rTables.oUVOffsets.empty())
  {
    const uint32_t uiRecords = a_rSection.PutZeros(12 * a_rTables.oUVOffsets.size());
    a_rSection.SetPointer(oLayout.uiUVOffsets + 4, a_rSection, uiRecords);
    for (size_t i = 0; i < a_rTables.oUVOffsets.size(); i++)
    {
      const uint32_t uiAt = uiRecords + 12 * uint32_t(i);
      a_rSection.SetPointer(uiAt, a_rSection, a_rSection.PutString(a_rTables.oUVOffsets[i].oName));
      a_rSection.Set<float>(uiAt + 4, a_rTables.oUVOffsets[i].fU);
      a_rSection.Set<float>(uiAt + 8, a_rTables.oUVOffsets[i].fV);
    }
  }

  // Every table gets its symbol even when empty, since each has at least an end marker or a zero
  // count to point at.
  a_rWriter.AddSymbol(a_rPrefix + "GlowMaterials", a_rSection, oLayout.uiGlow);
  a_rWriter.AddSymbol(a_rPrefix + "DoubleSidedMaterials", a_rSection, oLayout.uiDoubleSided);
  a_rWriter.AddSymbol(a_rPrefix + "ClampedMaterials", a_rSection, oLayout.uiClamped);
  a_rWriter.AddSymbol(a_rPrefix + "AlphaRefMaterials", a_rSection, oLayout.uiAlphaRef);
  a_rWriter.AddSymbol(a_rPrefix + "WorldEndRender", a_rSection, oLayout.uiWorldEndRender);
  a_rWriter.AddSymbol(a_rPrefix + "WorldStartRender", a_rSection, oLayout.uiWorldStartRender);
  a_rWriter.AddSymbol(a_rPrefix + "WorldUVOffsetsPerSec", a_rSection, oLayout.uiUVOffsets);
  return oLayout;
}

}  // namespace fixtures
