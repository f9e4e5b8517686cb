// One pose of the statues game: its key sequence (the row is its first key),
// its animation (whose breakpoint of the same name ends the pose), the points
// after each star (cumulative), its title and its cue. The state holds the
// records; the HUD panel keeps pointers to them.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TPString8.h"

struct AStatuesPose
{
  static constexpr Vorlen::TINT32 NUM_KEYS = 5;
  // Directions: 0 Up, 1 Left, 2 Right, 3 Down; 4 ends the sequence.
  static constexpr Vorlen::TINT32 KEY_UP = 0;
  static constexpr Vorlen::TINT32 KEY_LEFT = 1;
  static constexpr Vorlen::TINT32 KEY_RIGHT = 2;
  static constexpr Vorlen::TINT32 KEY_DOWN = 3;
  static constexpr Vorlen::TINT32 KEY_NONE = 4;

  Vorlen::TINT32 aiKeys[NUM_KEYS] = {KEY_NONE, KEY_NONE, KEY_NONE, KEY_NONE, KEY_NONE};
  Vorlen::TPString8 strName;
  Vorlen::TINT32 aiPoints[NUM_KEYS] = {};
  // Locale id of the title; negative for none.
  Vorlen::TINT32 iTitle = -1;
  Vorlen::TINT32 iCue = -1;

  // The row (its first key); a pose of row r has r + 3 keys and stars.
  Vorlen::TINT32 GetRow() const { return aiKeys[0]; }
  Vorlen::TINT32 GetNumStars() const { return aiKeys[0] + 3; }
};
