// The animated effects.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AUnit;

class AAniEffectManager : public Vorlen::TSingleton<AAniEffectManager>
{
public:
  AAniEffectManager() = default;
  ~AAniEffectManager() = default;
  AAniEffectManager(const AAniEffectManager&) = delete;
  AAniEffectManager& operator=(const AAniEffectManager&) = delete;

  // Every frame while it exists.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  // Ends the live effects that act on the unit; there are none yet, the
  // requests are counted.
  void RemoveEffectsOfUnit(AUnit* a_pUnit)
  {
    m_pLastUnitCleared = a_pUnit;
    m_iNumUnitsCleared++;
  }
  AUnit* GetLastUnitCleared() const { return m_pLastUnitCleared; }
  Vorlen::TINT32 GetNumUnitsCleared() const { return m_iNumUnitsCleared; }

private:
  AUnit* m_pLastUnitCleared = TNULL;
  Vorlen::TINT32 m_iNumUnitsCleared = 0;
};
