// Writes golf's data file ("golfdata.kvz"): courses "MiniGameLevel%d" of
// 152 bytes (18 hole numbers, 18 time limits, the hole count, the stroke and
// bucks flags) and "HoleData", 18 address fields of four-float hole records.
//
//   fixtures::GolfData oGolf;
//   oGolf.aCourses.push_back({0, {3, 4}, {60.0f, 45.0f}, true, false});
//   std::vector<uint8_t> oBytes = fixtures::WriteGolfData(oGolf);
//
// Damaged data: a hole count apart from the list, a hole entry left
// unrelocated (a raw value), the hole table left out or cut short.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct GolfCourse
{
  int iLevel = 0;  // written as "MiniGameLevel<iLevel + 1>"
  std::vector<int32_t> aHoles;
  std::vector<float> aTimeLimits;
  bool bStrokes = true;
  bool bBucks = false;
  // The count written, when it differs from the list.
  std::optional<int32_t> oDeclaredCount;
};

struct GolfData
{
  std::vector<GolfCourse> aCourses;
  // Hole n's four values at n - 1 (restitution, impact friction, roll
  // threshold, rolling friction); zeros select the defaults.
  std::array<std::array<float, 4>, 18> aHoles = {};
  // A hole entry (index) written as this raw value, without relocation.
  std::vector<std::pair<int, uint32_t>> aBadEntries;
  bool bHoleTable = true;
  // Entries of the table written (18 for a whole table).
  int iTableEntries = 18;
};

void AddGolfData(KVZWriter& a_rWriter, const GolfData& a_rData);
std::vector<uint8_t> WriteGolfData(const GolfData& a_rData);

}  // namespace fixtures
