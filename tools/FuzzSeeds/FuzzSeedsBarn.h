// Seeds of the barn's readers: the locator maps.
#pragma once

#include <vector>

#include "FuzzSeeds/FuzzSeeds.h"

namespace fuzzseeds {

std::vector<Seed> BarnDataSeeds();

}  // namespace fuzzseeds
