// A finished mini-game's result table, which the mini-game states hand on as
// AMiniGameState::S1: the winner, the registered mini-game by index (-1 for
// one known only by name, then its name), whether the player won, the result
// screens' flags, and four player rows of up to five score lines each.
// Includes nothing of the game: the quests and the result screens read it.
#pragma once

#include "Core/Types.h"

// One score line: a wide label (copied, cut to fit) and a value.
struct AMiniGameScoreEntry
{
  static constexpr Vorlen::TINT32 LABEL_SIZE = 48;

  void Set(const Vorlen::TWCHAR* a_wszLabel, Vorlen::TINT32 a_iValue)
  {
    CopyLabel(m_wszLabel, a_wszLabel);
    m_iValue = a_iValue;
  }
  static void CopyLabel(Vorlen::TWCHAR* a_pOut, const Vorlen::TWCHAR* a_wszLabel)
  {
    Vorlen::TINT32 i = 0;
    for (; a_wszLabel && a_wszLabel[i] && i < LABEL_SIZE - 1; i++) a_pOut[i] = a_wszLabel[i];
    a_pOut[i] = 0;
  }

  Vorlen::TWCHAR m_wszLabel[LABEL_SIZE] = {};
  Vorlen::TINT32 m_iValue = 0;
};

struct AMiniGameResult
{
  static constexpr Vorlen::TINT32 MAX_RESULT_ROWS = 5;
  static constexpr Vorlen::TINT32 MAX_PLAYERS = 4;
  static constexpr Vorlen::TINT32 NAME_SIZE = 32;

  // One player's row.
  struct Player
  {
    // A line at the end; false (nothing written) once five are there.
    Vorlen::TBOOL AddLine(const Vorlen::TWCHAR* a_wszLabel, Vorlen::TINT32 a_iValue)
    {
      if (m_iNumLines < 0 || m_iNumLines >= MAX_RESULT_ROWS) return TFALSE;
      m_aLines[m_iNumLines++].Set(a_wszLabel, a_iValue);
      return TTRUE;
    }
    Vorlen::TINT32 GetNumLines() const { return m_iNumLines < 0 ? 0 : m_iNumLines > MAX_RESULT_ROWS ? MAX_RESULT_ROWS : m_iNumLines; }
    void SetTotal(const Vorlen::TWCHAR* a_wszLabel, Vorlen::TINT32 a_iTotal)
    {
      AMiniGameScoreEntry::CopyLabel(m_wszTotalLabel, a_wszLabel);
      m_iTotal = a_iTotal;
    }

    Vorlen::TBOOL m_bPresent = TFALSE;  // taking part
    Vorlen::TINT32 m_iScore = 0;        // the ranking value; the party totals add up here
    Vorlen::TINT32 m_iNumLines = 0;
    AMiniGameScoreEntry m_aLines[MAX_RESULT_ROWS];
    Vorlen::TWCHAR m_wszTotalLabel[AMiniGameScoreEntry::LABEL_SIZE] = {};
    Vorlen::TINT32 m_iTotal = 0;
  };

  Vorlen::TBOOL IsWon() const { return m_bWon; }
  // The player's row; the first for an index outside them.
  const Player& GetPlayer(Vorlen::TINT32 a_iIndex) const { return m_aPlayers[a_iIndex >= 0 && a_iIndex < MAX_PLAYERS ? a_iIndex : 0]; }
  Player& GetPlayer(Vorlen::TINT32 a_iIndex) { return m_aPlayers[a_iIndex >= 0 && a_iIndex < MAX_PLAYERS ? a_iIndex : 0]; }
  // The name, copied and cut to fit (the index is left alone).
  void SetName(const char* a_szName)
  {
    Vorlen::TINT32 i = 0;
    for (; a_szName && a_szName[i] && i < NAME_SIZE - 1; i++) m_szName[i] = a_szName[i];
    for (; i < NAME_SIZE; i++) m_szName[i] = 0;
  }

  Vorlen::TINT32 m_iWinner = -1;  // the winning player; -1 when the human did not win
  Vorlen::TINT32 m_iMiniGame = -1;
  char m_szName[NAME_SIZE] = {};
  Vorlen::TBOOL m_bWon = TTRUE;
  Vorlen::TBOOL m_bHasTotal = TTRUE;  // without it the rows carry no score lines
  Vorlen::TBOOL m_bShowTrophyScreen = TFALSE;
  Vorlen::TBOOL m_bSpecialDefeat = TFALSE;
  Player m_aPlayers[MAX_PLAYERS];
};
