// The debug statistics overlay: the lines the game's systems report each
// frame and the frame time.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class ADebugStatsOverlay : public Vorlen::TSingleton<ADebugStatsOverlay>
{
public:
  ADebugStatsOverlay() = default;
  ~ADebugStatsOverlay() = default;
  ADebugStatsOverlay(const ADebugStatsOverlay&) = delete;
  ADebugStatsOverlay& operator=(const ADebugStatsOverlay&) = delete;

  // Once a frame after the GUI; nothing is shown yet.
  void Render(Vorlen::TFLOAT a_fDeltaTime) {}
};
