// The music: a game-system task; it keeps running while the game is paused.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AMusicManager : public Vorlen::TTask, public Vorlen::TSingleton<AMusicManager>
{
  TDECLARE_CLASS(AMusicManager, Vorlen::TTask)

public:
  AMusicManager() = default;
  ~AMusicManager() override = default;
  // Music on or off; off closes the stream when asked.
  void SetEnabled(Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bCloseStream) { m_bEnabled = a_bEnabled; }
  Vorlen::TBOOL IsEnabled() const { return m_bEnabled; }

private:
  Vorlen::TBOOL m_bEnabled = TTRUE;
};
