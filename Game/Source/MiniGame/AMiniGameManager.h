// The mini-games: a game-system task; it keeps running while the game is
// paused.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TTask.h"

class AMiniGameManager : public Vorlen::TTask
{
  TDECLARE_CLASS(AMiniGameManager, Vorlen::TTask)

public:
  AMiniGameManager() = default;
  ~AMiniGameManager() override = default;

  // The registered mini-game's name; none are registered yet (null).
  static const char* GetMiniGameName(Vorlen::TINT32 a_iIndex) { return TNULL; }
  // The variant the next mini-game is played in (from 0).
  static void SetVariant(Vorlen::TINT32 a_iVariant) { ms_iVariant = a_iVariant; }
  static Vorlen::TINT32 GetVariant() { return ms_iVariant; }

private:
  static inline Vorlen::TINT32 ms_iVariant = 0;
};
