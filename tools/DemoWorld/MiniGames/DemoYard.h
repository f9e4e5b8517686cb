// The yard both chasing chicks and the chicken-coop defender play in:
// terrain 37 "chasingchicks2" and its hot-spot network
// "chasingchicks_scoring", written once by WriteYardFiles (DemoYard.cpp).
// Each game's own networks place their goals by these points.
#pragma once

namespace demoworld {

namespace yard {

// The middle of chasing chicks' first spot, "Goal1"; its row of spots runs
// east from there.
constexpr float kChicksSpotsX = 12.0f;
constexpr float kChicksSpotsZ = 12.0f;
// Chasing chicks' player 0 start, south-west of that row and in no spot.
constexpr float kChicksStartX = 5.0f;
constexpr float kChicksStartZ = 5.5f;
// The chicks' pen and its goal "Goal0", north of the first spot.
constexpr float kPenX = 12.0f;
constexpr float kPenZ = 18.0f;
// The coop's door on the yard's north edge.
constexpr float kCoopX = 16.0f;
constexpr float kCoopZ = 27.0f;
// The hot spots' ground pictures (ring, glow, arrow): a texture library
// both games' packs list.
constexpr const char* kHotSpotLibrary = "yard_hotspots";

}  // namespace yard

}  // namespace demoworld
