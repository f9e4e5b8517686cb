// The precision squirt's tuning file: "GameData", one row of 28 bytes per
// variant (each round's time limit and number of targets), and the
// optional "NumGameVariants" (the rows; 1 when missing, a count below 1
// counting as 1). The row used is min(rows - 1, variant). A round's targets
// are kept within 0..50 (a warning when cut); a time limit that is not a
// number, below 0 or above ten hours is refused (warned) and reads 0, so
// that the time bonus converts. A file that does not load, or whose row lies
// outside it, leaves every round empty.
#pragma once

#include <cstddef>

#include "Core/Types.h"

class APrecisionSquirtData
{
public:
  static constexpr const char* FILE_NAME = "Data/MinigameData/SharpSquirter/Data.kvz";
  static constexpr Vorlen::TINT32 NUM_ROUNDS = 3;

  struct Round
  {
    Vorlen::TFLOAT m_fTimeLimit;
    Vorlen::TINT32 m_iTargets;
  };
  // One variant's row as the file stores it.
  struct Row
  {
    Round m_aRounds[NUM_ROUNDS];
    Vorlen::TINT32 m_iUnused;
  };
  static_assert(sizeof(Round) == 8 && sizeof(Row) == 28);

  // False when the file does not load or lacks the row (the rounds stay
  // empty).
  Vorlen::TBOOL Load(Vorlen::TINT32 a_iVariant, const char* a_szFileName = FILE_NAME);
  // Round 1 to 3; an empty round outside.
  Round GetRound(Vorlen::TINT32 a_iRound) const;

  Round m_aRounds[NUM_ROUNDS] = {};
  Vorlen::TINT32 m_iRow = 0;
};
