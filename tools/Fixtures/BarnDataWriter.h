// Writes the barn's locator maps ("<prefix>_NumFSMMap", "_FSMMap" with
// 24-byte entries, "_NumAreaMap", "_AreaMap" with 12-byte entries) into a
// resource file or a writer of its own.
//
//   fixtures::BarnData oData;
//   oData.oFsm.push_back({"", "pig_loc", "seated", 0x004});
//   oData.oAreas.push_back({"bn_table_1_add", "pig_loc", "table_area"});
//   std::vector<uint8_t> oBytes = fixtures::WriteBarnData(oData);
//
// Damaged data: the declared counts can differ from the lists, and a
// locator can point outside the file (oBadLocator).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct BarnFsmEntry
{
  // Empty texts are written as null.
  std::string oModel;
  std::string oLocator;
  std::string oGroup;
  uint32_t uiFlags = 0;
  int32_t iFirstTier = 0;
  int32_t iLastTier = 0;
  std::optional<uint32_t> oBadLocator;
};

struct BarnAreaEntry
{
  std::string oModel;
  std::string oLocator;
  std::string oArea;
};

struct BarnData
{
  std::string oPrefix = "barndata";
  std::vector<BarnFsmEntry> oFsm;
  std::vector<BarnAreaEntry> oAreas;
  std::optional<int32_t> oDeclaredFsm, oDeclaredAreas;
};

void AddBarnData(KVZWriter& a_rWriter, const BarnData& a_rData);
std::vector<uint8_t> WriteBarnData(const BarnData& a_rData);

}  // namespace fixtures
