// Seeds of the barn's readers: the locator maps and the item table.
#pragma once

#include <vector>

#include "FuzzSeeds/FuzzSeeds.h"

namespace fuzzseeds {

std::vector<Seed> BarnDataSeeds();
std::vector<Seed> BarnItemsSeeds();

}  // namespace fuzzseeds
