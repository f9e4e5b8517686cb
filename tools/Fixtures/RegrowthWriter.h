// Writes regrowth data files ("Data\treeregrowth\treeregrowth.kvz"): the
// type table ("GrowthMapping", 40-byte rows), the type names ("EnumNames",
// null-terminated), the bone-name prefixes ("BoneNames"), the model names
// ("ModelNames", "NumberModels") and the crate schemas ("CrateSchema").
//
//   fixtures::RegrowthFile oFile;
//   oFile.oModels = {"apple_small", "apple_ripe"};
//   fixtures::RegrowthType& rApple = oFile.oTypes.emplace_back();
//   rApple.oName = "apple"; rApple.uiFirstModel = 0; rApple.iNumStages = 3;
//   rApple.uiTypeFlags = 1; rApple.uiNumFruits = 4;
//   std::vector<uint8_t> oBytes = fixtures::WriteRegrowth(oFile);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct RegrowthType
{
  std::string oName;
  // Null when absent; an empty prefix matches nothing.
  std::optional<std::string> oBonePrefix;
  float fGrowRate = 1.0f;
  int32_t iNumStages = 2;
  int32_t iScreenNameId = 0;
  std::optional<std::string> oUnitType;
  std::optional<std::string> oInteraction;
  std::optional<std::string> oKnockEffect1;
  std::optional<std::string> oKnockEffect2;
  int32_t iKnockSoundCue = 0;
  uint8_t uiFirstModel = 255;
  uint8_t uiGrowMode = 0;
  uint8_t uiTypeFlags = 0;
  uint8_t uiNumFruits = 0;
  uint8_t uiNumRegrow = 0;
};

struct RegrowthCrateItem
{
  std::string oName;
  int32_t iCount = 1;
  float fWeight = 1.0f;
};

struct RegrowthCrateSchema
{
  std::string oPattern;
  std::vector<RegrowthCrateItem> oItems;
};

struct RegrowthFile
{
  std::vector<RegrowthType> oTypes;
  std::vector<std::string> oModels;
  std::vector<RegrowthCrateSchema> oSchemas;
  // Symbols left out, for damaged files.
  bool bEnumNames = true;
  bool bGrowthMapping = true;
};

void AddRegrowth(KVZWriter& a_rWriter, const RegrowthFile& a_rFile);
std::vector<uint8_t> WriteRegrowth(const RegrowthFile& a_rFile);

}  // namespace fixtures
