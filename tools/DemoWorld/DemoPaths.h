// Paths of the demo world's files that several families share.
#pragma once

namespace demoworld {

// The start-up asset file (schedules and other start-up symbols).
constexpr const char* kStartupAssetFile = "Data/Assets/lib_startup.kvz";
// The start-up material library of the GUI's textures (a symbol of the
// start-up asset file, listed by the start-up pack).
constexpr const char* kStartupGUILibrary = "gui_startup";

}  // namespace demoworld
