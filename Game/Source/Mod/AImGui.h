// The mods window (a Dear ImGui overlay with each mod's settings).
// Least version: only what its callers need so far.
#pragma once

class AImGui
{
public:
  // Subscribes the window's handlers to the mod events it draws on.
  static void Subscribe() {}
};
