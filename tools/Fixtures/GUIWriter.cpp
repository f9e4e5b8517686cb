/*
 * Builds the GUI's binary fixtures in memory as KVZ sections and, through the Write functions,
 * puts them on disk. Each file has two sections: one for the fixed-size structures that symbols
 * name, the other for the data they point at. The Add functions append to sections the caller owns
 * and return the offset at which their structure starts, which the file builders pass on to
 * AddSymbol. Data must be put before a pointer to it, since its offset is only known then.
 */
#include "Fixtures/GUIWriter.h"

#include <map>

namespace fixtures {

uint32_t AddTextureSections(KVZWriter::Section& a_rTable, KVZWriter::Section& a_rNames, const TextureSectionTable& a_rSections)
{
  a_rTable.Align(4);
  const uint32_t uiHeader = a_rTable.Size();
  // The header is this pointer and the count, 4 bytes each, so the first record starts 8 bytes
  // after it.
  a_rTable.PutPointer(a_rTable, uiHeader + 8);
  a_rTable.Put<int32_t>(a_rSections.oDeclaredCount.value_or(int32_t(a_rSections.oSections.size())));
  for (const TextureSectionRecord& rSection : a_rSections.oSections)
  {
    a_rTable.PutPointer(a_rNames, a_rNames.PutString(rSection.oName));
    a_rTable.PutPointer(a_rNames, a_rNames.PutString(rSection.oTexture));
    a_rTable.Put<int32_t>(rSection.iLeft);
    a_rTable.Put<int32_t>(rSection.iTop);
    a_rTable.Put<int32_t>(rSection.iRight);
    a_rTable.Put<int32_t>(rSection.iBottom);
    a_rTable.Put<uint32_t>(a_rSections.uiMaterialField);
    // Fills the record to 60 bytes: two pointers (8), the rectangle (16), the material field (4)
    // and these 32.
    a_rTable.PutZeros(32);
  }
  return uiHeader;
}

std::vector<uint8_t> TextureSectionFile(const TextureSectionTable& a_rSections, const std::string& a_rSymbol)
{
  KVZWriter oWriter;
  auto& rTable = oWriter.AddSection();
  auto& rNames = oWriter.AddSection();
  oWriter.AddSymbol(a_rSymbol, rTable, AddTextureSections(rTable, rNames, a_rSections));
  // Without records no name was put, so one zero word keeps the section from being empty.
  if (rNames.Size() == 0) rNames.Put<uint32_t>(0);
  return oWriter.Write(false);
}

void WriteTextureSectionFile(const std::string& a_rPath, const TextureSectionTable& a_rSections, const std::string& a_rSymbol)
{
  WriteBytes(a_rPath, TextureSectionFile(a_rSections, a_rSymbol));
}

uint32_t AddFontDefinition(KVZWriter::Section& a_rDefinition, KVZWriter::Section& a_rData, const FontDefinition& a_rFont)
{
  // The previous font's names can end at any byte, and the index table holds 4-byte values.
  a_rData.Align(4);
  // Maps code to glyph record. A later glyph with the same code replaces an earlier one, and
  // overrides replace both; codes outside uiFirst to uiLast never reach the file.
  std::map<uint16_t, int32_t> oIndices;
  for (size_t i = 0; i < a_rFont.oGlyphs.size(); i++) oIndices[a_rFont.oGlyphs[i].uiCode] = int32_t(i);
  for (const auto& rOverride : a_rFont.oIndexOverrides) oIndices[rOverride.first] = rOverride.second;
  const uint32_t uiIndices = a_rData.Size();
  // The counter is 32 bits wide so that the loop still ends when uiLast is 65535. For 'a' to 'z'
  // with a glyph for 'a' alone, it writes 0 and then 25 times -1.
  for (uint32_t uiCode = a_rFont.uiFirst; uiCode <= a_rFont.uiLast; uiCode++)
  {
    const auto it = oIndices.find(uint16_t(uiCode));
    a_rData.Put<int32_t>(it == oIndices.end() ? -1 : it->second);
  }
  const uint32_t uiGlyphs = a_rData.Size();
  for (const FontGlyph& rGlyph : a_rFont.oGlyphs)
  {
    a_rData.Put<uint16_t>(0);
    a_rData.Put<uint16_t>(rGlyph.uiX);
    a_rData.Put<uint16_t>(rGlyph.uiY);
    a_rData.Put<uint8_t>(rGlyph.uiWidth);
    a_rData.Put<uint8_t>(rGlyph.uiHeight);
    a_rData.Put<int8_t>(rGlyph.iLeftBearing);
    a_rData.Put<int8_t>(rGlyph.iRightBearing);
    a_rData.Put<int8_t>(rGlyph.iVerticalOffset);
    a_rData.Put<uint8_t>(0);
  }
  const uint32_t uiNames = a_rData.Size();
  for (const std::string& rTexture : a_rFont.oTextures) a_rData.PutString(rTexture);
  // Gives the name pointer a byte of its own to point at when there are no textures.
  if (a_rFont.oTextures.empty()) a_rData.Put<uint8_t>(0);

  a_rDefinition.Align(4);
  const uint32_t uiDefinition = a_rDefinition.Put<uint32_t>(0);
  // Only the first name's address is stored; the others follow it in the order of oTextures.
  a_rDefinition.PutPointer(a_rData, uiNames);
  a_rDefinition.Put<int8_t>(a_rFont.iSpacing);
  a_rDefinition.Put<int8_t>(a_rFont.iLinesMargin);
  a_rDefinition.Put<uint8_t>(a_rFont.uiLineHeight);
  a_rDefinition.Put<uint8_t>(a_rFont.oDeclaredPages.value_or(uint8_t(a_rFont.oTextures.size())));
  a_rDefinition.Put<uint16_t>(a_rFont.uiLast);
  a_rDefinition.Put<uint16_t>(a_rFont.uiFirst);
  a_rDefinition.Put<uint32_t>(0);
  a_rDefinition.PutPointer(a_rData, uiIndices);
  a_rDefinition.PutPointer(a_rData, uiGlyphs);
  return uiDefinition;
}

std::vector<uint8_t> FontFile(const std::vector<FontDefinition>& a_rFonts)
{
  KVZWriter oWriter;
  auto& rDefinitions = oWriter.AddSection();
  auto& rData = oWriter.AddSection();
  for (const FontDefinition& rFont : a_rFonts) oWriter.AddSymbol(rFont.oName, rDefinitions, AddFontDefinition(rDefinitions, rData, rFont));
  // With no fonts both sections are still empty here, and each gets a zero word.
  for (auto* pSection : {&rDefinitions, &rData})
    if (pSection->Size() == 0) pSection->Put<uint32_t>(0);
  return oWriter.Write(false);
}

void WriteFontFile(const std::string& a_rPath, const std::vector<FontDefinition>& a_rFonts)
{
  WriteBytes(a_rPath, FontFile(a_rFonts));
}

}  // namespace fixtures
