// Writes the tapper's tuning file "tapper.kvz": "Ints" (19), "Floats" (70),
// "LCount" and "Levels" (96-byte records: eight ints, then sixteen floats).
//
//   fixtures::TapperData oData = fixtures::DemoTapperData();
//   oData.oDeclaredLevels = 12;                     // a count apart from the table
//   std::vector<uint8_t> oBytes = fixtures::WriteTapperData(oData);
//
// Damaged data: blocks cut short, a level count apart from the table, a
// symbol left out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace fixtures {

struct TapperLevelData
{
  // Start customers, most per lane, lanes, most active, quota, unused,
  // most spawned, mugs thrown back.
  std::array<int32_t, 8> aiInts = {1, 2, 2, 3, 3, 0, 4, 1};
  // Walk speed, create wait, walk-on wait, stop wait (each min and max),
  // spawn interval, spawn after leaving, enter distance, par time, time
  // bonus, the four kinds' weights.
  std::array<float, 16> afFloats = {1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 2.0f, 1.0f, 0.5f, 30.0f, 10.0f, 1.0f, 1.0f, 0.0f, 0.0f};
};

struct TapperData
{
  std::array<int32_t, 19> aiInts{};
  std::array<float, 70> afFloats{};
  std::vector<TapperLevelData> aLevels;
  // The count written into "LCount", when it differs; none: left out.
  std::optional<int32_t> oDeclaredLevels;
  bool bLevelCount = true;
  // The blocks written this many values short.
  int iIntsShort = 0;
  int iFloatsShort = 0;
};

std::vector<uint8_t> WriteTapperData(const TapperData& a_rData);
// The demo's tuning: two short levels, of 2 and 4 lanes, few customers.
TapperData DemoTapperData();

}  // namespace fixtures
