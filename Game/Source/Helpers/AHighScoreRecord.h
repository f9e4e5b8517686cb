// One high-score table as the chart shows it: 17 32-bit words.
// Least version: only what its callers need so far.
#pragma once

#include <cstddef>

#include "Core/Types.h"

struct AHighScoreRecord
{
  static constexpr Vorlen::TINT32 NUM_ROWS = 5;

  // The score table, for the grades.
  Vorlen::TINT32 m_iScoreTable;
  Vorlen::TINT32 m_iWord1;
  // The row of a new entry, 0 to 4; -1 for none.
  Vorlen::TINT32 m_iNewEntryRow;
  // Locale text ids of the title (the mini-game's name) and of the heading
  // (negative for none).
  Vorlen::TINT32 m_iTitleId;
  Vorlen::TINT32 m_iHeadingId;
  Vorlen::TINT32 m_aiWords5To6[2];
  // Per row: a character's name (a locale text id), or 0 or less for the
  // player (-1 and -2 with the player's own portrait).
  Vorlen::TINT32 m_aiScorers[NUM_ROWS];
  Vorlen::TFLOAT m_afScores[NUM_ROWS];

  // Word 1 is the score's format; word 5 the game's flags (a record with
  // flags is hidden from the score book); byte 24 is set once the player
  // has played.
  Vorlen::TINT32 GetScoreFormat() const { return m_iWord1; }
  Vorlen::TBOOL IsHidden() const { return m_aiWords5To6[0] != 0; }
  Vorlen::TBOOL IsPlayed() const { return (m_aiWords5To6[1] & 0xFF) != 0; }
  void SetHidden(Vorlen::TBOOL a_bHidden) { m_aiWords5To6[0] = a_bHidden ? 1 : 0; }
  void SetPlayed(Vorlen::TBOOL a_bPlayed) { m_aiWords5To6[1] = (m_aiWords5To6[1] & ~0xFF) | (a_bPlayed ? 1 : 0); }
};
static_assert(sizeof(AHighScoreRecord) == 68 && offsetof(AHighScoreRecord, m_iNewEntryRow) == 8 && offsetof(AHighScoreRecord, m_aiScorers) == 28 &&
              offsetof(AHighScoreRecord, m_afScores) == 48);
