// The bike-race mini-game's state.
// Least version: only what its callers need so far.
#pragma once

#include "Cameras/ABikePhysicsCameraHelper.h"
#include "MiniGame/AMiniGameState.h"

class AUnit;

// The race announces its rivals to the bike camera while it lives.
class ABikeRaceMicroGame : public AMiniGameState, public ABikeCameraRivals
{
  TDECLARE_CLASS(ABikeRaceMicroGame, AMiniGameState)

public:
  static constexpr Vorlen::TINT32 MAX_RIVALS = 3;

  ABikeRaceMicroGame() { ABikePhysicsCameraHelper::SetRivals(this); }
  ~ABikeRaceMicroGame() override
  {
    if (ABikePhysicsCameraHelper::GetRivals() == this) ABikePhysicsCameraHelper::SetRivals(TNULL);
  }

  // The rivals' units (bikers 1 to 3).
  Vorlen::TINT32 GetNumRivals() const override { return m_iNumRivals; }
  AUnit* GetRivalUnit(Vorlen::TINT32 a_iRival) const override
  {
    return a_iRival >= 0 && a_iRival < m_iNumRivals ? m_apRivalUnits[a_iRival] : TNULL;
  }
  S1* GetResults() override { return &GetResultTable(); }

protected:
  // None until the race spawns its rivals.
  AUnit* m_apRivalUnits[MAX_RIVALS] = {};
  Vorlen::TINT32 m_iNumRivals = 0;
};
