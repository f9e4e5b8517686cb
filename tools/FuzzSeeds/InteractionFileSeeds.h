// Seeds of the interaction files' fuzz target: the priority types, activity
// sets and interaction files that, together, name every requirement and
// activity kind.
#pragma once

#include <vector>

#include "FuzzSeeds/FuzzSeeds.h"

namespace fuzzseeds {

std::vector<Seed> InteractionFileSeeds();

}  // namespace fuzzseeds
