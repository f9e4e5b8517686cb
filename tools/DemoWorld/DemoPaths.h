// Paths of the demo world's files that several families share.
#pragma once

namespace demoworld {

// The start-up asset file (schedules and other start-up symbols).
constexpr const char* kStartupAssetFile = "Data/Assets/lib_startup.kvz";

}  // namespace demoworld
