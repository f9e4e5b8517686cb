// Writes a level's terrain: the terrain file (the visibility record
// "terrainvis" with its sections, the load-order lists "orderdvis" and the
// marker "preloadcollision") and the locator file ("Locators" and
// "LocatorVIS"). SmallTerrain gives a whole small terrain, every file of it,
// shared by the tests and the benchmark.
//
//   fixtures::Terrain oTerrain;
//   oTerrain.oSections = {{"Hilltop", {{{"Data/Terrain/a.kvz"}, {1}, {0}, "", 0, 1}, {}}, "", 0, {0}}};
//   fixtures::KVZWriter oWriter;
//   fixtures::TerrainLayout oLayout = fixtures::AddTerrain(oWriter, oWriter.AddSection(), oTerrain);
//   oWriter.WriteFile("Data/Terrain/farm/farm.kvz");
//
// The layouts list every count, index and pointer field with its place, so
// that tests can damage them one by one (ByteBuffer::Set).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct TerrainLevel
{
  std::vector<std::string> oModels;
  // Per model: bit 0 lit and glow.
  std::vector<uint8_t> oFlags;
  // Per model: the block slot that holds it.
  std::vector<uint8_t> oBlockIndices;
  std::string oMatlib;
  uint8_t uiMatlibBlock = 0;
  uint16_t uiNumBlocks = 0;
};

struct TerrainSection
{
  std::string oName;
  // High, then low.
  TerrainLevel aLevels[2];
  std::string oCollision;
  uint8_t uiCollisionBlock = 0;
  // One byte per section of the terrain: -1, 0 or 1.
  std::vector<int8_t> oVisibility;
};

// An entry of a load-order list: section and level.
typedef std::pair<uint16_t, uint8_t> OrderedEntry;

struct Terrain
{
  std::string oMatlib;
  std::string oLocatorFile;
  std::vector<TerrainSection> oSections;
  uint32_t uiHighBlockSize = 0;
  int32_t iNumHighBlocks = 0;
  uint32_t uiLowBlockSize = 0;
  int32_t iNumLowBlocks = 0;
  uint32_t uiPersistentSize = 0;
  bool bTerrainVIS = true;
  bool bPreloadCollision = false;
  // One list per section.
  std::optional<std::vector<std::vector<OrderedEntry>>> oOrderedVIS;
};

// A field of the file that a reader must check: what it is, where, how wide.
struct FileField
{
  std::string oName;
  uint32_t uiOffset;
  uint32_t uiSize;
};

struct TerrainLayout
{
  uint32_t uiVIS = 0;
  uint32_t uiSections = 0;  // the first 100-byte section record
  uint32_t uiOrderedVIS = 0;
  std::vector<FileField> oFields;
};

// Everything into a_rSection (a single section keeps every pointer inside
// it).
TerrainLayout AddTerrain(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const Terrain& a_rTerrain);

struct TerrainLocator
{
  std::string oName;
  float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float afPosition[3] = {0.0f, 0.0f, 0.0f};
  // Scale code (low nibble) and light code (high nibble); no-collision
  // (bit 7) and regrowth type (bits 0-6).
  uint8_t uiParameter = 0;
  uint8_t uiFlags = 0;
};

struct TerrainLocatorGroup
{
  std::string oName;
  uint32_t uiFirst = 0;
  uint32_t uiCount = 0;
};

struct LocatorFile
{
  bool bLocators = true;
  std::vector<TerrainLocator> oLocators;
  // "LocatorVIS" when given.
  std::optional<std::vector<TerrainLocatorGroup>> oGroups;
};

struct LocatorLayout
{
  uint32_t uiLocators = 0;
  uint32_t uiLocatorVIS = 0;
  std::vector<FileField> oFields;
};

LocatorLayout AddLocators(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const LocatorFile& a_rFile);

// The small terrain: four sections in a row along x ("Hilltop", "Pond",
// "Golf", "Woods"), each 100 units wide (section i spans x from 100 i to
// 100 (i + 1), z from 0 to 100) with flat ground at y = kSmallTerrainGround
// in its collision model, whose faces are named for the section; a strip of
// it 10 wide lies over the next section's edge and is named for that one.
// Each shows itself at high detail (two world models, the first lit and
// glowing; Hilltop's with the night lights "ws_light__neighb" and
// "ws_light__barn") and its neighbours at low detail (one world model).
// Hilltop's high level has a material library of its own; the terrain has
// one too. A locator file with a group per section and an "undefined"
// group, and one locator in no group.
struct SmallTerrainOptions
{
  bool bOrderedVIS = true;
  bool bPreloadCollision = false;
  uint32_t uiPersistentSize = 512 * 1024;
  int32_t iNumHighBlocks = 6;
  int32_t iNumLowBlocks = 6;
  uint32_t uiHighBlockSize = 256 * 1024;
  uint32_t uiLowBlockSize = 128 * 1024;
};

struct SmallTerrainFiles
{
  // Every file, by path; the terrain file first, the locator file second.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> oFiles;
  Terrain oTerrain;
  TerrainLayout oTerrainLayout;
  LocatorFile oLocators;
  LocatorLayout oLocatorLayout;
};

constexpr float kSmallTerrainGround = 2.0f;
constexpr const char* kSmallTerrainPath = "Data/Terrain/farm/farm.kvz";
constexpr const char* kSmallTerrainLocators = "Data/Terrain/farm/farm_loc.kvz";

// The files of the small terrain.
SmallTerrainFiles SmallTerrain(const SmallTerrainOptions& a_rOptions = SmallTerrainOptions());
// Its terrain description alone (to change before writing), and the files of
// a description of it: the terrain file, its locator file, models and
// libraries.
Terrain SmallTerrainDescription(const SmallTerrainOptions& a_rOptions = SmallTerrainOptions());
SmallTerrainFiles WriteSmallTerrain(const Terrain& a_rTerrain);

}  // namespace fixtures
