// Builds the high-score data file "highscore.kvz": "NumberOfRecords",
// "GameData" (per entry: the record, its order, five (player, score)
// places from the first), "Grades" (six limits per record), "GameName"
// (two locale ids per record) and "GameFlags". Each symbol may be left out,
// and the stored count may differ from the entries, for damaged files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace fixtures {

struct HighScoreEntry
{
  int32_t iRecord = 0;
  int32_t iScoreOrder = 1;
  std::array<std::pair<int32_t, float>, 5> aPlaces{};
  std::array<float, 6> afGrades{};
  int32_t iNameId = -1;
  int32_t iSubNameId = -1;
  int32_t iFlags = 0;
};

struct HighScoreFile
{
  std::vector<HighScoreEntry> oEntries;
  // The stored count in place of the entries' count.
  std::optional<int32_t> oDeclaredCount;
  bool bGameData = true, bGrades = true, bNames = true, bFlags = true;
};

std::vector<uint8_t> HighScoreFileBytes(const HighScoreFile& a_rFile);

}  // namespace fixtures
