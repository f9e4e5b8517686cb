// Writes the story's data files: the quest list ("Data/QuestLst.kvz"),
// quest files and the tier table (property trees at "Main"), and the binary
// animal spawn file with its sets and string tables.
//
//   std::vector<uint8_t> oList = fixtures::QuestListFile({"act1"});
//   fixtures::AnimalSpawnFile oSpawn;
//   oSpawn.aTables[fixtures::kTableUnitType] = {"cow"};      // index 1 is "cow"
//   oSpawn.aSpawns.push_back(fixtures::AnimalSpawnDesc::Active(fixtures::SpawnDataDesc::Of(1, 3, 1)));
//   std::vector<uint8_t> oBytes = fixtures::WriteAnimalSpawnFile(oSpawn);
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"

namespace fixtures {

// "Main" { files: [names] }.
std::vector<uint8_t> QuestListFile(const std::vector<std::string>& a_rFiles);

// One row of the tier table.
struct TierEntry
{
  int32_t iAct;
  int32_t iTier;
  std::string oQuest;
};
// "Main" { t0: {act, tier, quest}, t1: ... }.
std::vector<uint8_t> TierDataFile(const std::vector<TierEntry>& a_rEntries);
// "Main" with the quests' blocks under their keys (names starting with 'q').
std::vector<uint8_t> QuestFile(const std::vector<std::pair<std::string, PropertyNode>>& a_rQuests);

enum StringTableIndex
{
  kTableUnitType = 0,
  kTableUnitName = 1,
  kTableQuest = 2,
  kTableAnimationSet = 3,
  kTableAnimation = 4,
  kTableNetwork = 5,
  kTableArea = 6,
  kTableGoal = 7,
  kTableLocator = 8,
  kTableCommand = 9,
  kTableInteraction = 10,
  kNumStringTables = 11,
};

#pragma pack(push, 1)
struct SpawnDataDesc
{
  uint8_t uiCondition = 0;
  uint8_t uiCount = 1;
  uint8_t uiAnimationSet = 0;
  uint8_t uiAnimation = 0;
  int16_t iType = 0;
  int16_t iName = 0;
  uint16_t uiNetwork = 0;
  uint16_t uiArea = 0;
  uint16_t uiGoal = 0;
  uint16_t uiLocator = 0;
  uint16_t uiCommand = 0;
  uint16_t uiInteraction = 0;
  uint16_t uiMarkerBits = 0;

  static SpawnDataDesc Of(uint8_t a_uiCondition, uint8_t a_uiCount, int16_t a_iType, int16_t a_iName = 0)
  {
    SpawnDataDesc oData;
    oData.uiCondition = a_uiCondition;
    oData.uiCount = a_uiCount;
    oData.iType = a_iType;
    oData.iName = a_iName;
    return oData;
  }
};
struct AnimalSpawnDesc
{
  uint16_t uiState = 2;
  int16_t iQuestTierSpawn = 0;
  SpawnDataDesc oData;

  static AnimalSpawnDesc Active(const SpawnDataDesc& a_rData) { return AnimalSpawnDesc{2, 0, a_rData}; }
};
struct QuestTierSpawnDesc
{
  uint8_t uiTier = 0;
  uint8_t uiQuest = 0;
  SpawnDataDesc oData;
};
struct SaveableUnitDesc
{
  uint8_t uiType = 0;
  uint8_t uiName = 0;
  uint8_t uiCarried = 0;
  uint8_t uiPadding = 0;
};
#pragma pack(pop)
static_assert(sizeof(SpawnDataDesc) == 22);
static_assert(sizeof(AnimalSpawnDesc) == 26);
static_assert(sizeof(QuestTierSpawnDesc) == 24);

struct AnimalSpawnFile
{
  std::vector<AnimalSpawnDesc> aSpawns;
  // Entry 0 is the placeholder "none" and is written first by the writer
  // when bAddPlaceholder is set.
  std::vector<QuestTierSpawnDesc> aQuestTierSpawns;
  bool bAddPlaceholder = true;
  std::vector<SaveableUnitDesc> aSaveableUnits;
  // The strings of each table from index 1 (index 0 is written as null).
  std::vector<std::string> aTables[kNumStringTables];
  // Sets left out of the symbol table.
  bool bOmitSets = false;
};

std::vector<uint8_t> WriteAnimalSpawnFile(const AnimalSpawnFile& a_rFile);

}  // namespace fixtures
