// Seeds of the barn's readers: the locator maps and the item table.
#include "FuzzSeeds/FuzzSeeds.h"

#include "Fixtures/BarnDataWriter.h"
#include "Fixtures/GopherShopWriter.h"

namespace fuzzseeds {

// The locator maps: an entry for any model, one with tiers and flags, an
// area with and one without a walk area; and a map whose locator lies
// outside the file with counts past the lists.
std::vector<Seed> BarnDataSeeds()
{
  fixtures::BarnData oData;
  oData.oFsm = {{"", "pig_loc", "seated", 0x004}, {"bn_stage_add", "nb_halvard_loc", "band", 0x030, 3, 20}, {"bn_booth_1_add", "random1_loc"}};
  oData.oAreas = {{"bn_table_1_add", "pig_loc", "table_area"}, {"bn_stage_add", "nb_halvard_loc", ""}};
  fixtures::BarnData oBad = oData;
  oBad.oFsm[1].oBadLocator = 0x7FFFFFF0u;
  oBad.oDeclaredFsm = 9;
  oBad.oDeclaredAreas = 7;
  return {{"maps", fixtures::WriteBarnData(oData)}, {"bad_locator", fixtures::WriteBarnData(oBad)}};
}
const SeedRegistration kRegisterBarnDataSeeds{"barn_data", BarnDataSeeds};

// The barn's decorations in a price list: both booth groups, the vase, the
// booth decorations, an item that hides another's area, one of three places
// and a held item; and the same with a name outside the file and a count
// past the records.
std::vector<Seed> BarnItemsSeeds()
{
  auto fnDecoration = [](const char* a_szArea, int a_iKey, const char* a_szAdd, const char* a_szSub, int a_iMax, const char* a_szReplaced) {
    fixtures::PriceListRecord oRecord{a_szArea, 0, a_iKey, 10, 0, a_iMax};
    oRecord.oAddModel = a_szAdd;
    oRecord.oSubModel = a_szSub;
    oRecord.oReplacedArea = a_szReplaced;
    return oRecord;
  };
  std::vector<fixtures::PriceListRecord> aRecords = {fnDecoration("in_booths", 966, "", "", 1, ""),
                                                     fnDecoration("in_booths_b", 965, "", "", 1, ""),
                                                     fnDecoration("in_vase", 958, "bn_vase", "", 1, ""),
                                                     fnDecoration("in_booth_deco", 967, "bn_booth_1_deco", "", 1, ""),
                                                     fnDecoration("in_neon", 971, "bn_neon_add", "", 1, "in_mirror"),
                                                     fnDecoration("in_stools", 973, "bn_stool_1_add", "bn_stool_1_sub", 3, ""),
                                                     fnDecoration("in_held", 300, "bn_held", "", 1, "")};
  aRecords.back().iKind = 3;
  std::vector<fixtures::PriceListRecord> aBad = aRecords;
  aBad[2].oBadName = 0x7FFFFFF0u;
  return {{"decorations", fixtures::WritePriceList(aRecords)}, {"bad_name", fixtures::WritePriceList(aBad, 12)}};
}
const SeedRegistration kRegisterBarnItemsSeeds{"barn_items", BarnItemsSeeds};

}  // namespace fuzzseeds
