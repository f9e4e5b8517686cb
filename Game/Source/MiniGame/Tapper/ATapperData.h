// The tapper's tuning file "tapper.kvz": the integer block "Ints" (19),
// the float block "Floats" (70), the level count "LCount" and the level
// table "Levels" (96-byte records). Nothing has a default: a file that
// does not load, or whose blocks or levels are short, or whose level count
// is outside [0, 11], or that holds a value outside what the game sums and
// converts (lives, points, penalties; a float that is no number or beyond
// a million), is refused as a whole (warned) and leaves the data as it was.
// A level's start customers are kept within 0 to 32, the customers the
// game holds (warned when cut).
#pragma once

#include "Core/Types.h"

struct TapperLevel
{
  Vorlen::TINT32 m_iStartCustomers;      // present when the level starts
  Vorlen::TINT32 m_iMaxPerLane;          // active in one lane at once
  Vorlen::TINT32 m_iNumLanes;            // tables in use, 1 to 4
  Vorlen::TINT32 m_iMaxActive;           // active at once
  Vorlen::TINT32 m_iQuota;               // served to finish the level
  Vorlen::TINT32 m_iUnused;
  Vorlen::TINT32 m_iMaxSpawned;          // spawned in the level
  Vorlen::TINT32 m_iMugsThrownBack;      // a customer's mugs before he is pushed out
  Vorlen::TFLOAT m_fWalkSpeed;
  Vorlen::TFLOAT m_fCreateWaitMin;       // wait timer of a new customer
  Vorlen::TFLOAT m_fCreateWaitMax;
  Vorlen::TFLOAT m_fWalkOnWaitMin;       // wait timer after a mug thrown back
  Vorlen::TFLOAT m_fWalkOnWaitMax;
  Vorlen::TFLOAT m_fStopWaitMin;         // a stop's own wait
  Vorlen::TFLOAT m_fStopWaitMax;
  Vorlen::TFLOAT m_fSpawnInterval;
  Vorlen::TFLOAT m_fSpawnAfterLeave;
  Vorlen::TFLOAT m_fEnterDistance;       // beyond the full-mug slide's far end
  Vorlen::TFLOAT m_fParTime;
  Vorlen::TFLOAT m_fTimeBonus;           // points per second under par
  Vorlen::TFLOAT m_afKindWeights[4];     // spawn weights of kinds 0 to 3
};
static_assert(sizeof(TapperLevel) == 96);

class ATapperData
{
public:
  static constexpr const char* FILE_NAME = "Data\\MinigameData\\Tapper\\tapper.kvz";
  static constexpr Vorlen::TINT32 NUM_INTS = 19;
  static constexpr Vorlen::TINT32 NUM_FLOATS = 70;
  static constexpr Vorlen::TINT32 MAX_LEVELS = 11;
  static constexpr Vorlen::TINT32 NUM_VARIANTS = 4;
  // The customers the game holds (four kinds of eight).
  static constexpr Vorlen::TINT32 MAX_CUSTOMERS = 32;

  // False (with a log line) when the file is refused; the data stays.
  Vorlen::TBOOL Load(const char* a_szFileName = FILE_NAME);

  Vorlen::TINT32 GetInt(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < NUM_INTS ? m_aiInts[a_iIndex] : 0; }
  Vorlen::TFLOAT GetFloat(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < NUM_FLOATS ? m_afFloats[a_iIndex] : 0.0f; }
  Vorlen::TINT32 GetNumLevels() const { return m_iNumLevels; }
  // Null outside the table.
  const TapperLevel* GetLevel(Vorlen::TINT32 a_iLevel) const { return a_iLevel >= 0 && a_iLevel < m_iNumLevels ? &m_aLevels[a_iLevel] : TNULL; }
  // The levels a variant plays: int[14 + variant] (the variant clamped to
  // 0-3), at most the levels the table holds and at least none.
  Vorlen::TINT32 GetLevelsForVariant(Vorlen::TINT32 a_iVariant) const;

private:
  Vorlen::TINT32 m_aiInts[NUM_INTS] = {};
  Vorlen::TFLOAT m_afFloats[NUM_FLOATS] = {};
  TapperLevel m_aLevels[MAX_LEVELS] = {};
  Vorlen::TINT32 m_iNumLevels = 0;
};
