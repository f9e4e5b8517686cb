// A mini-game the player can replay from the farm: its registry index, its
// name and which of its levels are open (flag 1).
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TPString8.h"

class AReplayableGame
{
public:
  static constexpr Vorlen::TINT32 NUM_LEVELS = 12;

  AReplayableGame() = default;
  AReplayableGame(Vorlen::TINT32 a_iMiniGame, const Vorlen::TPString8& a_rName) : m_iMiniGame(a_iMiniGame), m_strName(a_rName) {}

  Vorlen::TINT32 GetMiniGameIndex() const { return m_iMiniGame; }
  const Vorlen::TPString8& GetName() const { return m_strName; }
  Vorlen::TINT32 GetLevelFlag(Vorlen::TINT32 a_iLevel) const { return a_iLevel >= 0 && a_iLevel < NUM_LEVELS ? m_aiLevelFlags[a_iLevel] : 0; }
  void SetLevelFlag(Vorlen::TINT32 a_iLevel, Vorlen::TINT32 a_iFlag)
  {
    if (a_iLevel >= 0 && a_iLevel < NUM_LEVELS) m_aiLevelFlags[a_iLevel] = a_iFlag;
  }
  // The levels whose flag is exactly 1.
  Vorlen::TINT32 GetNumAvailableLevels() const
  {
    Vorlen::TINT32 iCount = 0;
    for (Vorlen::TINT32 iFlag : m_aiLevelFlags) iCount += iFlag == 1 ? 1 : 0;
    return iCount;
  }

private:
  Vorlen::TINT32 m_iMiniGame = -1;
  Vorlen::TPString8 m_strName;
  Vorlen::TINT32 m_aiLevelFlags[NUM_LEVELS] = {};
};
