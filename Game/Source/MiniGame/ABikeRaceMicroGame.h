// The bike-race mini-game's state.
// Least version: only what its callers need so far.
#pragma once

#include "MiniGame/AMiniGameState.h"

class AUnit;

class ABikeRaceMicroGame : public AMiniGameState
{
  TDECLARE_CLASS(ABikeRaceMicroGame, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 MAX_RIVALS = 3;

  ABikeRaceMicroGame() = default;
  ~ABikeRaceMicroGame() override = default;

  // The rivals' units (bikers 1 to 3).
  Vorlen::TINT32 GetNumRivals() const { return m_iNumRivals; }
  AUnit* GetRivalUnit(Vorlen::TINT32 a_iRival) const { return a_iRival >= 0 && a_iRival < m_iNumRivals ? m_apRivalUnits[a_iRival] : TNULL; }
  S1* GetResults() override { return &GetResultTable(); }

protected:
  // None until the race spawns its rivals.
  AUnit* m_apRivalUnits[MAX_RIVALS] = {};
  Vorlen::TINT32 m_iNumRivals = 0;
};
