// Writes the treasure data file ("Data/Treasure/Treasure.kvz"): the four
// kinds' settings ("Other", 12 bytes each: per day, total, most at once),
// the number of patches ("NumbOfPatches") and the patches ("Patches", 8
// bytes each: most treasures, least objects).
//
//   fixtures::TreasureFile oFile;
//   oFile.aKinds[1] = {0.0f, 5, 5};
//   oFile.oPatches = {{1, 5}, {2, 10}};
//   std::vector<uint8_t> oBytes = fixtures::WriteTreasure(oFile);
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace fixtures {

struct TreasureKind
{
  float fPerDay = 0.0f;
  int32_t iTotal = 0;
  int32_t iMaxActive = 0;
};

struct TreasurePatch
{
  int32_t iMaxTreasures = 0;
  int32_t iMinObjects = 0;
};

struct TreasureFile
{
  TreasureKind aKinds[4];
  std::vector<TreasurePatch> oPatches;
  // The count written; the number of patches when not given.
  std::optional<int32_t> oNumPatches;
};

std::vector<uint8_t> WriteTreasure(const TreasureFile& a_rFile);

}  // namespace fixtures
