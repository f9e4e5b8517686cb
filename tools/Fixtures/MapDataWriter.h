// Writes world-map data files ("Data\MinigameData\Map\mapdata.kvz"): the
// symbol "Main" with a count and 16-byte entries (x, y, id, flag).
//
//   std::vector<uint8_t> oBytes = fixtures::WriteMapData({{256, 128, 5, 0}, {100, 50, 153, 1}});
//   fixtures::WriteMapData(oEntries, /*count*/ 9);   // a count beyond the entries
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

struct MapDataEntry
{
  int32_t iX = 0;
  int32_t iY = 0;
  int32_t iId = 0;
  int32_t iFlag = 0;
};

// With a_iCount below 0 the count is the number of entries.
std::vector<uint8_t> WriteMapData(const std::vector<MapDataEntry>& a_rEntries, int32_t a_iCount = -1);

}  // namespace fixtures
