// One line-up of players: the units of its human players.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AUnit;
namespace Vorlen {
class TInputDeviceController;
}

class APlayerSet
{
public:
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;

  APlayerSet()
  {
    for (AUnit*& rpUnit : m_apUnits) rpUnit = TNULL;
  }

  // The unit of the n-th human player, or null.
  AUnit* GetHumanPlayerUnit(Vorlen::TINT32 a_iPlayer) const { return a_iPlayer >= 0 && a_iPlayer < MAX_PLAYERS ? m_apUnits[a_iPlayer] : TNULL; }
  void SetPlayerUnit(Vorlen::TINT32 a_iPlayer, AUnit* a_pUnit)
  {
    if (a_iPlayer >= 0 && a_iPlayer < MAX_PLAYERS) m_apUnits[a_iPlayer] = a_pUnit;
  }

  // No players: every slot empty.
  void Reset()
  {
    for (AUnit*& rpUnit : m_apUnits) rpUnit = TNULL;
    m_pHumanController = TNULL;
  }
  // The human player on the controller; the int is not used.
  void AddHumanPlayer(Vorlen::TInputDeviceController* a_pController, Vorlen::TINT32 a_iUnused) { m_pHumanController = a_pController; }
  Vorlen::TInputDeviceController* GetHumanController() const { return m_pHumanController; }

  // Every slot forgets its unit (the units are gone).
  void ResetPlayerUnits()
  {
    for (AUnit*& rpUnit : m_apUnits) rpUnit = TNULL;
  }

private:
  AUnit* m_apUnits[MAX_PLAYERS];
  Vorlen::TInputDeviceController* m_pHumanController = TNULL;
};
