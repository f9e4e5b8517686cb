// Writes the data files of gate crash ("muddata.kvz": "AIData" addresses of
// four floats per computer player, "Scores", "Lives") and whack-a-raccoon
// ("whackarac.kvz": "LevelCount", "Level%i" with its spawn entries,
// "LevelFormCount%i", "NumFormations", "Formations", "Ints", "Floats").
//
//   fixtures::GateCrashData oMud;
//   oMud.aAI = {{1.0f, 0.1f, 0.1f, 0.0f}};
//   std::vector<uint8_t> oBytes = fixtures::WriteGateCrashData(oMud);
//
// Damaged data: declared counts apart from the lists, an "AIData" address
// left unrelocated (a raw value), symbols left out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct GateCrashData
{
  std::vector<std::array<float, 4>> aAI;
  // An entry's address as this raw value, without relocation.
  std::vector<std::optional<uint32_t>> aBadAI;
  std::optional<std::array<int32_t, 4>> oScores = std::array<int32_t, 4>{5, 10, 20, 50};
  std::optional<std::array<int32_t, 4>> oLives = std::array<int32_t, 4>{3, 3, 3, 3};
};

void AddGateCrashData(KVZWriter& a_rWriter, const GateCrashData& a_rData);
std::vector<uint8_t> WriteGateCrashData(const GateCrashData& a_rData);

struct WhackSpawn
{
  float fTime = 0.0f;
  int32_t iCode = 1;
  float fUpTime = 0.0f;
  int32_t iKind = 0;
};

struct WhackLevel
{
  int32_t iTarget = 0;
  float fTimeLimit = 10.0f;
  float fMaxUpTime = 1.0f;
  std::vector<WhackSpawn> aSpawns;
  // The count written into "LevelFormCount%i", when it differs.
  std::optional<int32_t> oDeclaredCount;
};

struct WhackData
{
  std::vector<WhackLevel> aLevels;
  std::optional<int32_t> oDeclaredLevels;
  std::vector<std::pair<std::vector<int32_t>, int32_t>> aFormations;  // holes, count
  std::optional<int32_t> oDeclaredFormations;
  std::optional<std::array<int32_t, 6>> oInts = std::array<int32_t, 6>{1, 1, 1, 1, 1, 3};
  std::optional<std::array<float, 8>> oFloats = std::array<float, 8>{1.0f, 1.0f, 1.0f, 0.1f, 0.5f, 2.0f, 0.3f, 0.2f};
};

void AddWhackData(KVZWriter& a_rWriter, const WhackData& a_rData);
std::vector<uint8_t> WriteWhackData(const WhackData& a_rData);
// The demo's level: raccoons at 1.5 s steps for a short level.
WhackData DemoWhackData();

// Chicken launch's tuning file: "Main" with the blocks "BashParams",
// "TimeOuts" and "Misc" of float keys (a missing value is not written).
struct ChickenLaunchData
{
  std::vector<std::pair<std::string, float>> aBashParams = {{"BashInc", 0.1f}, {"BashRed", 0.3f}, {"MinBash", 0.2f},
                                                           {"UnderPowerBash", 0.5f}, {"OverPowerBash", 0.85f}, {"IdealPowerBash", 0.7f}};
  std::vector<std::pair<std::string, float>> aTimeOuts = {
      {"UnderPowerTimeout", 5.0f}, {"OverPowerTimeout", 5.0f}, {"LaunchTimeout", 5.0f}, {"BoostTimeout", 5.0f}};
  std::vector<std::pair<std::string, float>> aMisc = {{"OrmondBoostAccel", 1.0f}};
};
std::vector<uint8_t> WriteChickenLaunchData(const ChickenLaunchData& a_rData);

// The darts game's tuning "dartsdata.kvz": "dartsdata", a record of 22
// four-byte fields per round (field 0 the mode, an int; field 8 reserved);
// fewer rounds than three make a damaged file.
struct DartsData
{
  std::vector<std::array<float, 22>> aRounds;
  std::string sSymbol = "dartsdata";
};
std::vector<uint8_t> WriteDartsData(const DartsData& a_rData);
// The demo's rounds: short aiming times, turning rings, multiplier 1.
DartsData DemoDartsData();

}  // namespace fixtures
