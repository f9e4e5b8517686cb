// The mods window (a Dear ImGui overlay with each mod's settings). Only its
// subscription to the mod events exists so far; it subscribes to nothing.
#pragma once

class AImGui
{
public:
  // Subscribes the window's handlers to the mod events it draws on.
  static void Subscribe() {}
};
