// The player's unit.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AAnimatedUnit.h"

class AProjectileLauncher;

class AUnitPlayer : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitPlayer, AAnimatedUnit)

public:
  AUnitPlayer() = default;
  ~AUnitPlayer() override = default;

  // The launcher in use, or null; not owned.
  AProjectileLauncher* GetActiveLauncher() const { return m_pActiveLauncher; }
  // The launcher selected for use (the active one when it is in the hand).
  AProjectileLauncher* GetCurrentLauncher() const { return m_pCurrentLauncher; }
  void SetLaunchers(AProjectileLauncher* a_pActive, AProjectileLauncher* a_pCurrent)
  {
    m_pActiveLauncher = a_pActive;
    m_pCurrentLauncher = a_pCurrent;
  }
  // Selects again among the launchers; without launchers of its own yet it
  // only counts the calls and remembers the last argument.
  void ReselectLauncher(Vorlen::TINT32 a_iArgument)
  {
    m_iNumReselects++;
    m_iLastReselect = a_iArgument;
  }
  Vorlen::TINT32 GetNumReselects() const { return m_iNumReselects; }
  Vorlen::TINT32 GetLastReselect() const { return m_iLastReselect; }

private:
  AProjectileLauncher* m_pActiveLauncher = TNULL;
  AProjectileLauncher* m_pCurrentLauncher = TNULL;
  Vorlen::TINT32 m_iNumReselects = 0;
  Vorlen::TINT32 m_iLastReselect = -1;
};
