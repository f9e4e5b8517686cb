// The game state laid over the current one while the debug menu is open: it
// pauses the game and swallows the game's input.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class ADebugMenuState : public AGameState
{
  TDECLARE_CLASS(ADebugMenuState, AGameState)

public:
  ADebugMenuState() = default;
  ~ADebugMenuState() override = default;

  // Takes every event.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override { return TTRUE; }

  // The game-state controller's hook: true (the event is used up) while a
  // debug-menu state is current. The menu is not set up yet, so it never
  // opens over another state.
  static Vorlen::TBOOL HandleInput(AGameState* a_pTop, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // Asks the open debug menu to close; false when none is open (never yet).
  static Vorlen::TBOOL RequestClose(Vorlen::TINT32, Vorlen::TINT32) { return TFALSE; }
};
