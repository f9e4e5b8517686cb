// One five-place high-score chart, stored byte for byte in the save slot
// (68 bytes, little-endian); places run from the best.
#pragma once

#include <cstddef>

#include "Core/Types.h"

struct AHighScoreRecord
{
  static constexpr Vorlen::TINT32 NUM_ROWS = 5;

  // Orders 0, 2 and 4 rank lower scores higher; any other higher scores.
  Vorlen::TBOOL IsLowerBetter() const { return m_iScoreOrder == 0 || m_iScoreOrder == 2 || m_iScoreOrder == 4; }

  Vorlen::TINT32 m_iRecord;
  Vorlen::TINT32 m_iScoreOrder;
  // The place the last added score took, -1 for none.
  Vorlen::TINT32 m_iLastRank;
  // Locale text ids of the game's name and of its variant (negative for
  // none).
  Vorlen::TINT32 m_iNameId;
  Vorlen::TINT32 m_iSubNameId;
  // A record with flags earns no stars.
  Vorlen::TINT32 m_iFlags;
  Vorlen::TUINT8 m_bPlayedByPlayer1;
  Vorlen::TUINT8 m_aPadding[3];
  // Per place: a character (0 or more; a locale text id of its name) or a
  // human player (-2 player 1, -1 player 2); 0.0 marks an empty place.
  Vorlen::TINT32 m_aiPlayers[NUM_ROWS];
  Vorlen::TFLOAT m_afScores[NUM_ROWS];

  // The score book's view: the score's format is its order word; a record
  // with flags is hidden from it; played once player 1 has played.
  Vorlen::TINT32 GetScoreFormat() const { return m_iScoreOrder; }
  Vorlen::TBOOL IsHidden() const { return m_iFlags != 0; }
  Vorlen::TBOOL IsPlayed() const { return m_bPlayedByPlayer1 != 0; }
  void SetHidden(Vorlen::TBOOL a_bHidden) { m_iFlags = a_bHidden ? 1 : 0; }
  void SetPlayed(Vorlen::TBOOL a_bPlayed) { m_bPlayedByPlayer1 = a_bPlayed ? 1 : 0; }

  // The charts as the world reads them, while the high-score task that keeps
  // and shows them lives: the record of the index, or null (no task, or an
  // index outside them).
  static const AHighScoreRecord* FindLive(Vorlen::TINT32 a_iRecord)
  {
    return ms_pLive && a_iRecord >= 0 && a_iRecord < ms_iNumLive ? &ms_pLive[a_iRecord] : nullptr;
  }
  static void SetLive(const AHighScoreRecord* a_pRecords, Vorlen::TINT32 a_iCount)
  {
    ms_pLive = a_pRecords;
    ms_iNumLive = a_pRecords ? a_iCount : 0;
  }
  static const AHighScoreRecord* GetLive() { return ms_pLive; }

private:
  static inline const AHighScoreRecord* ms_pLive = nullptr;
  static inline Vorlen::TINT32 ms_iNumLive = 0;
};
static_assert(sizeof(AHighScoreRecord) == 68 && offsetof(AHighScoreRecord, m_iLastRank) == 8 && offsetof(AHighScoreRecord, m_bPlayedByPlayer1) == 24 &&
              offsetof(AHighScoreRecord, m_aiPlayers) == 28 && offsetof(AHighScoreRecord, m_afScores) == 48);
