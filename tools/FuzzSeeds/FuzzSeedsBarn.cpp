#include "FuzzSeeds/FuzzSeedsBarn.h"

#include "Fixtures/BarnDataWriter.h"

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

}  // namespace fuzzseeds
