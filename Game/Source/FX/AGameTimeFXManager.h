// The time-of-day effects: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGameTimeFXManager : public Vorlen::TTask, public Vorlen::TSingleton<AGameTimeFXManager>
{
  TDECLARE_CLASS(AGameTimeFXManager, Vorlen::TTask)

public:
  AGameTimeFXManager() = default;
  ~AGameTimeFXManager() override = default;

  // Held while the game is paused.
  void HoldEffects() { m_bHeld = TTRUE; }
  void ResumeEffects() { m_bHeld = TFALSE; }
  Vorlen::TBOOL AreEffectsHeld() const { return m_bHeld; }

private:
  Vorlen::TBOOL m_bHeld = TFALSE;
};
