// The game's time of day: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGameTimeManager : public Vorlen::TTask, public Vorlen::TSingleton<AGameTimeManager>
{
  TDECLARE_CLASS(AGameTimeManager, Vorlen::TTask)

public:
  AGameTimeManager() = default;
  ~AGameTimeManager() override = default;

  // The game pauses (push) and resumes (toggle) the clock.
  void PushUpdateState() { m_iPushedStates++; }
  void ToggleUpdateState() { m_iToggles++; }
  Vorlen::TINT32 GetNumPushedStates() const { return m_iPushedStates; }
  Vorlen::TINT32 GetNumToggles() const { return m_iToggles; }
  // Night lights shine; the clock stands at day so far.
  Vorlen::TBOOL IsItNight() const { return m_bNight; }
  void SetNight(Vorlen::TBOOL a_bNight) { m_bNight = a_bNight; }

private:
  Vorlen::TINT32 m_iPushedStates = 0;
  Vorlen::TINT32 m_iToggles = 0;
  Vorlen::TBOOL m_bNight = TFALSE;
};
