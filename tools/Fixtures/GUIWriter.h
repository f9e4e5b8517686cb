// Writes the 2D GUI's resource files: the texture-section table (an 8-byte
// header, 60-byte records and their names) and font files (one symbol per
// font: a 28-byte definition, its texture names, index table and 12-byte
// glyph records).
//
//   fixtures::TextureSectionTable oTable;
//   oTable.oSections.push_back({"clockyellow", "hud.tga", 16, 32, 48, 64});
//   fixtures::WriteTextureSectionFile("data/gui/texsec.kvz", oTable);   // symbol "texturesections"
//
//   fixtures::FontDefinition oFont{"Rekord18", {"font18.tga"}};
//   oFont.uiFirst = 'a'; oFont.uiLast = 'z'; oFont.uiLineHeight = 18;
//   oFont.oGlyphs.push_back({'a', 0, 0, 8, 17});                        // code, texel x, y, width, height
//   fixtures::WriteFontFile("data/gui/fonts.kvz", {oFont});
//
// Damaged data: counts, page counts and index entries are written as given
// (oDeclaredCount, oDeclaredPages, oIndexOverrides).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct TextureSectionRecord
{
  std::string oName;
  std::string oTexture;
  int32_t iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
};

struct TextureSectionTable
{
  std::vector<TextureSectionRecord> oSections;
  std::optional<int32_t> oDeclaredCount;
  // Written into every record's material field.
  uint32_t uiMaterialField = 0;
};

// The records and the header in a_rTable, the names in a_rNames; the
// header's offset.
uint32_t AddTextureSections(KVZWriter::Section& a_rTable, KVZWriter::Section& a_rNames, const TextureSectionTable& a_rSections);
std::vector<uint8_t> TextureSectionFile(const TextureSectionTable& a_rSections, const std::string& a_rSymbol = "texturesections");
void WriteTextureSectionFile(const std::string& a_rPath, const TextureSectionTable& a_rSections,
                             const std::string& a_rSymbol = "texturesections");

struct FontGlyph
{
  uint16_t uiCode = 0;
  uint16_t uiX = 0, uiY = 0;
  uint8_t uiWidth = 0, uiHeight = 0;
  int8_t iLeftBearing = 0, iRightBearing = 0, iVerticalOffset = 0;
};

struct FontDefinition
{
  std::string oName;
  std::vector<std::string> oTextures;
  int8_t iSpacing = 0;
  int8_t iLinesMargin = 0;
  uint8_t uiLineHeight = 0;
  uint16_t uiFirst = 0;
  uint16_t uiLast = 0;
  // Glyph i is record i; a code without one has index -1.
  std::vector<FontGlyph> oGlyphs;
  std::optional<uint8_t> oDeclaredPages;
  // (code, index) written over the index table.
  std::vector<std::pair<uint16_t, int32_t>> oIndexOverrides;
};

// The definition in a_rDefinition (its offset returned), everything it
// points at in a_rData.
uint32_t AddFontDefinition(KVZWriter::Section& a_rDefinition, KVZWriter::Section& a_rData, const FontDefinition& a_rFont);
std::vector<uint8_t> FontFile(const std::vector<FontDefinition>& a_rFonts);
void WriteFontFile(const std::string& a_rPath, const std::vector<FontDefinition>& a_rFonts);

}  // namespace fixtures
