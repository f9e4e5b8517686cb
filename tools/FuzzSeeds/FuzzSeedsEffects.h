// Seeds of the effects' readers: particle libraries, locator lists, milk
// particle data and the time-of-day file.
#pragma once

#include <vector>

#include "FuzzSeeds/FuzzSeeds.h"

namespace fuzzseeds {

std::vector<Seed> ParticleLibrarySeeds();
std::vector<Seed> ParticleLocatorSeeds();
std::vector<Seed> MilkParticleSeeds();
std::vector<Seed> GameTimeFXSeeds();

}  // namespace fuzzseeds
