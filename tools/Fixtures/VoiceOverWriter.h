// Builds the quest voice-over file ("data/sound/QuestVO.kvz"): the symbol
// "NumQuestVOSets" (a 32-bit count) and "QuestVOSets", an array of 36-byte
// sets (flags, line count, next line, twelve 16-bit sub-stream numbers, the
// 3D minimum distance, a pointer to the set's name), the names in a second
// section.
//
//   std::vector<uint8_t> oFile = fixtures::WriteQuestVOSets({{"cow_moo", {3, 4, 5}, 2, 1.5f}});
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

struct QuestVOSetDesc
{
  std::string oName;
  std::vector<uint16_t> aLines;  // at most twelve are stored
  uint8_t uiFlags = 0;           // 2: the lines play in 3D
  float fMinDistance = 1.0f;
  uint16_t uiNext = 0;
  // Damage: the stored line count in place of the lines' own (>= 0).
  int iStoredCount = -1;
};

// a_oStoredNumSets is written as "NumQuestVOSets" in place of the sets' count.
std::vector<uint8_t> WriteQuestVOSets(const std::vector<QuestVOSetDesc>& a_rSets, std::optional<int32_t> a_oStoredNumSets = std::nullopt);

}  // namespace fixtures
