// The names of the input maps that unit data refers to.
#pragma once

namespace demoworld {

// The player's walking and the bike's map; the play state has a map of its
// own ("NormalPastrel"), so that no key reaches the camera through both.
constexpr const char* kPlayerInputMap = "PlayerOnFoot";
constexpr const char* kBikeInputMap = "BikeInputMap";

}  // namespace demoworld
