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
// The demo's two levels: raccoons at 1.5 s steps for a short first level;
// the characters, a ring of barnbucks and Ulric in a second.
WhackData DemoWhackData();

// The precision squirt's tuning file "Data.kvz": "GameData", rows of
// three (time limit, targets) pairs and an unused int; "NumGameVariants"
// when set (any value, however many rows there are).
struct PrecisionSquirtRow
{
  std::array<std::pair<float, int32_t>, 3> aRounds{};
};
struct PrecisionSquirtData
{
  std::vector<PrecisionSquirtRow> aRows;
  std::optional<int32_t> oNumVariants;
};
std::vector<uint8_t> WritePrecisionSquirtData(const PrecisionSquirtData& a_rData);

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

// Chasing chicks' tuning file "Data.kvz": "NumGameVariants", "GameData"
// rows of 18 words (word 0 the address of the row's 60-byte computer-player
// settings) and "HotSpotData" (five floats).
struct ChasingChicksKind
{
  float fSize = 1.0f;
  int32_t iPoints = 10;
  int32_t iCount = 1;
};
struct ChasingChicksRow
{
  // The settings' 15 words (ints 0, 3 and 14 written as floats' bits are
  // left to the caller); none: a null address.
  std::optional<std::array<float, 15>> oAISettings = std::array<float, 15>{0.0f, 3.0f, 8.0f, 0.0f, 1.0f, 10.0f, 1.0f, 10.0f,
                                                                           40.0f, 20.0f, 40.0f, 20.0f, 20.0f, 1.0f, 0.0f};
  float fTimeLimit = 60.0f;
  float fHumanStun = 2.0f;
  float fComputerStun = 2.0f;
  float fStartLighting = 0.0f;
  float fEndLighting = 1.0f;
  std::array<ChasingChicksKind, 4> aKinds = {};
};
struct ChasingChicksData
{
  std::vector<ChasingChicksRow> aRows = {ChasingChicksRow{}};
  // The count written into "NumGameVariants", when it differs.
  std::optional<int32_t> oDeclaredVariants;
  std::optional<std::array<float, 5>> oHotSpotData = std::array<float, 5>{5.0f, 10.0f, 1.0f, 1.0f, 1.0f};
  bool bGameData = true;
  // Row 0's settings address as this raw value, without relocation.
  std::optional<uint32_t> oBadAISettings;
};
std::vector<uint8_t> WriteChasingChicksData(const ChasingChicksData& a_rData);

// The coop defender's tuning file "Data.kvz": "ThiefData" (three 64-byte
// records, their carry texts at 48 and 52), "NumGameVariants", "GameData"
// rows of 76 bytes (a wave table and the hens' icon by address) and
// "HotSpotData".
struct CoopThief
{
  std::array<float, 10> afSpeeds = {1.0f, 2.0f, 1.0f, 2.0f, 3.0f, 1.5f, 4.0f, 1.2f, 3.0f, 5.0f};
  std::string oCarryName1 = "cb_rlocator";
  std::string oCarryName2 = "carry";
  int32_t iHits = 1;
};
struct CoopRow
{
  float fTimeLimit = 60.0f;
  int32_t iHens = 4;
  int32_t iLives = 3;
  // Coyotes, raccoons, evil thieves.
  std::vector<std::array<int8_t, 3>> aWaves = {{0, 1, 0}};
  // The count written in place of the table's size, when it differs.
  std::optional<int32_t> oDeclaredWaves;
  float fWaveInterval = 10.0f;
  std::string oHenIcon = "Hen_Icon";
  std::array<ChasingChicksKind, 4> aKinds = {};
};
struct CoopData
{
  std::array<CoopThief, 3> aThieves = {};
  std::vector<CoopRow> aRows = {CoopRow{}};
  std::optional<int32_t> oDeclaredVariants;
  std::optional<std::array<float, 5>> oHotSpotData = std::array<float, 5>{5.0f, 10.0f, 1.0f, 1.0f, 1.0f};
  bool bThiefData = true;
  bool bGameData = true;
  // Thief 1's first carry text's address as this raw value.
  std::optional<uint32_t> oBadCarryName;
};
std::vector<uint8_t> WriteCoopData(const CoopData& a_rData);

// The veggie-patch defender's tuning file "Data.kvz": "NumGameVariants",
// "GameData" rows of 64 bytes (locator entries of five kinds, the thieves'
// eight tuning floats, waves, 30 fence sections, all by address) and
// "ThiefAnimData" (four floats).
struct VeggieWave
{
  int32_t iKind = 0;
  int32_t iNumber = 1;
  float fLength = 5.0f;
};
struct VeggieFence
{
  std::string oName;  // the first 12 bytes are written, unterminated when 12 or more
  int32_t iDelay = -1;
};
struct VeggieRow
{
  float fDuration = 60.0f;
  int32_t iLives = 3;
  std::array<std::vector<std::string>, 5> aLocators = {};
  std::array<std::optional<int32_t>, 5> aDeclaredLocators = {};
  std::array<float, 8> afThiefParams = {2.0f, 2.0f, 3.0f, 3.0f, 2.0f, 2.0f, 2.0f, 3.0f};
  std::vector<VeggieWave> aWaves = {VeggieWave{}};
  std::optional<int32_t> oDeclaredWaves;
  std::vector<VeggieFence> aFences;  // padded to 30 with unnamed plain ones
};
struct VeggieData
{
  std::vector<VeggieRow> aRows = {VeggieRow{}};
  std::optional<int32_t> oDeclaredVariants;
  std::optional<std::array<float, 4>> oThiefAnimData = std::array<float, 4>{1.5f, 4.0f, 3.0f, 4.5f};
  bool bGameData = true;
  // Row 0's first kind-1 locator name's address as this raw value.
  std::optional<uint32_t> oBadLocatorName;
};
std::vector<uint8_t> WriteVeggieData(const VeggieData& a_rData);
// The car chase's tuning file ("Floats": eight floats, "Ints") and a
// hot-lap file ("Main": a count and the address of its (parameter, speed)
// pairs; the count and the address may be given raw).
struct CarChaseTuning
{
  std::optional<std::array<float, 8>> oFloats = std::array<float, 8>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
  std::optional<std::vector<int32_t>> oInts = std::vector<int32_t>{42, 7};
};
std::vector<uint8_t> WriteCarChaseTuning(const CarChaseTuning& a_rData);

struct CarChaseProfile
{
  std::vector<std::pair<float, float>> aPoints = {{0.0f, 10.0f}, {0.5f, 20.0f}, {1.0f, 30.0f}};
  std::optional<int32_t> oCount;
  std::optional<uint32_t> oRawAddress;
};
std::vector<uint8_t> WriteCarChaseProfile(const CarChaseProfile& a_rData);
// The darts game's tuning "dartsdata.kvz": "dartsdata", a record of 22
// four-byte fields per round (field 0 the mode, an int; field 8 reserved);
// fewer rounds than three make a damaged file.
struct DartsData
{
  std::vector<std::array<float, 22>> aRounds;
  std::string sSymbol = "dartsdata";
};
std::vector<uint8_t> WriteDartsData(const DartsData& a_rData);
// The demo's rounds: the rings turning faster each round, the last at
// multiplier 2; a quick player's time bonus outweighs the barman's.
DartsData DemoDartsData();

}  // namespace fixtures
