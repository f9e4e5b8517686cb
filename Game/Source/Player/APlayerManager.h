// The players: a game-system manager object with two line-ups of players.
// Least version: only what its callers need so far.
#pragma once

#include "Player/APlayerSet.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class APlayerManager : public Vorlen::TObject, public Vorlen::TSingleton<APlayerManager>
{
  TDECLARE_CLASS(APlayerManager, Vorlen::TObject)

public:
  APlayerManager() : m_iCurrentSet(0) {}
  ~APlayerManager() override = default;

  APlayerSet* GetPlayerSet(Vorlen::TINT32 a_eType);
  // The unit of player n of the current set, or null.
  AUnit* GetPlayerUnit(Vorlen::TINT32 a_iPlayer) const { return m_aPlayerSets[m_iCurrentSet].GetHumanPlayerUnit(a_iPlayer); }

  // 0 "sim", 1 "minigame"; another index is refused.
  void SetCurrentPlayerSet(Vorlen::TINT32 a_iSet)
  {
    if (a_iSet == 0 || a_iSet == 1) m_iCurrentSet = a_iSet;
  }
  Vorlen::TINT32 GetCurrentPlayerSetIndex() const { return m_iCurrentSet; }
  void ResetPlayerIterator() { m_iPlayerIterator = 0; }

private:
  APlayerSet m_aPlayerSets[2];
  Vorlen::TINT32 m_iCurrentSet;
  Vorlen::TINT32 m_iPlayerIterator = 0;
};
