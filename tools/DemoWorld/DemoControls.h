// The names of the input maps that unit data refers to.
#pragma once

namespace demoworld {

// The player's walking (the map of free play) and the bike's map.
constexpr const char* kPlayerInputMap = "NormalPastrel";
constexpr const char* kBikeInputMap = "BikeInputMap";

}  // namespace demoworld
