// The gopher shop's price list ("NumberOfCostItems" and 60-byte
// "CostMapping" records with their texts) and the cook's animation names
// ("cookingstrings_StringTable", "cookingstrings_NumStrings").
//
//   fixtures::PriceListRecord oDeco{"deco_lamp", 0, 947, 20, 1};
//   std::vector<uint8_t> oBytes = fixtures::WritePriceList({oDeco});
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct PriceListRecord
{
  std::string oName;
  int32_t iKind = 0;
  int32_t iKey = 0;
  int32_t iCost = 0;
  int32_t iShelf = 0;
  int32_t iStock = -1;
  std::string oRequirements;
  std::string oUnlockQuest;
  std::string oAddModel;
  float fScale = 1.0f;
  // A raw value in place of the name's address (a text outside the file).
  std::optional<uint32_t> oBadName;
  // The barn's fields: the model in a place not bought and the area an
  // owned copy hides (empty: none).
  std::string oSubModel;
  std::string oReplacedArea;
};

void AddPriceList(KVZWriter& a_rWriter, const std::vector<PriceListRecord>& a_rRecords, std::optional<int32_t> a_oDeclared = std::nullopt);
std::vector<uint8_t> WritePriceList(const std::vector<PriceListRecord>& a_rRecords, std::optional<int32_t> a_oDeclared = std::nullopt);
// The names under "cookingstrings_"; the count as declared when given.
void AddCookingStrings(KVZWriter& a_rWriter, const std::vector<std::string>& a_rNames, std::optional<int32_t> a_oDeclared = std::nullopt);

}  // namespace fixtures
