// A mini-game's result: the registered mini-game by index (-1 for one known
// only by name), its name, whether the player lost, and what the party
// result screens show (each player's score lines and total, the trophy
// screen's flags). The mini-game states hand it on as AMiniGameState::S1.
#pragma once

#include "Core/Types.h"

struct AMiniGameResult
{
  static constexpr Vorlen::TINT32 MAX_RESULT_ROWS = 5;
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;

  // One player's record.
  struct Player
  {
    Vorlen::TINT32 m_iNumLines = 0;
    const Vorlen::TWCHAR* m_apLabels[MAX_RESULT_ROWS] = {};
    Vorlen::TINT32 m_aiValues[MAX_RESULT_ROWS] = {};
    const Vorlen::TWCHAR* m_pTotalLabel = TNULL;
    Vorlen::TINT32 m_iTotal = 0;
    Vorlen::TBOOL m_bPresent = TFALSE;
  };

  Vorlen::TBOOL IsWon() const { return !m_bLost; }
  // The player's record; the first for an index outside them.
  const Player& GetPlayer(Vorlen::TINT32 a_iIndex) const { return m_aPlayers[a_iIndex >= 0 && a_iIndex < MAX_PLAYERS ? a_iIndex : 0]; }

  Vorlen::TINT32 m_iMiniGame = -1;
  char m_szName[32] = {};
  Vorlen::TBOOL m_bLost = TFALSE;
  Vorlen::TBOOL m_bHasTotal = TTRUE;
  Vorlen::TBOOL m_bShowTrophyScreen = TFALSE;
  Vorlen::TBOOL m_bSpecialDefeat = TFALSE;
  Player m_aPlayers[MAX_PLAYERS];
};
