// The bikes: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnit;

class ABikeManager : public Vorlen::TTask, public Vorlen::TSingleton<ABikeManager>
{
  TDECLARE_CLASS(ABikeManager, Vorlen::TTask)

public:
  ABikeManager() : m_pCurrentBikeUnit(TNULL) {}
  ~ABikeManager() override = default;

  // Releases the current bike costume's assets and the glow object.
  void ReleaseCurrentCostume() { m_iCostume = -1; }
  Vorlen::TINT32 GetCostume() const { return m_iCostume; }
  // The unit of the bike it tracks, or null.
  AUnit* GetCurrentBikeUnit() const { return m_pCurrentBikeUnit; }
  void SetCurrentBikeUnit(AUnit* a_pUnit) { m_pCurrentBikeUnit = a_pUnit; }
  // Steps the player's bike by the time given; with a_bPlace it is put back
  // beside the player. There is no bike to step yet: the calls are counted.
  void UpdatePlayerBike(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bPlace) { m_iNumPlayerBikeUpdates++; }
  Vorlen::TINT32 GetNumPlayerBikeUpdates() const { return m_iNumPlayerBikeUpdates; }

private:
  Vorlen::TINT32 m_iCostume = -1;
  AUnit* m_pCurrentBikeUnit;
  Vorlen::TINT32 m_iNumPlayerBikeUpdates = 0;
};
