// The mini-games: a game-system task; it keeps running while the game is
// paused.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AMiniGameManager : public Vorlen::TTask, public Vorlen::TSingleton<AMiniGameManager>
{
  TDECLARE_CLASS(AMiniGameManager, Vorlen::TTask)

public:
  AMiniGameManager() = default;
  ~AMiniGameManager() override = default;

  // The mini-game asked for and not started yet; empty when none.
  const Vorlen::TPString8& GetRequestedMiniGame() const { return m_strRequested; }
  void SetRequestedMiniGame(const Vorlen::TPString8& a_rName) { m_strRequested = a_rName; }

private:
  Vorlen::TPString8 m_strRequested;
};
