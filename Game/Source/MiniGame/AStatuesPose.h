// One pose of the statues game: its key sequence (the row is its first key),
// its animation, the points after each star, its title and its cue. The
// state holds the records; the HUD panel keeps pointers to them.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TPString8.h"

struct AStatuesPose
{
  static constexpr Vorlen::TINT32 NUM_KEYS = 5;
  // A key that ends the sequence.
  static constexpr Vorlen::TINT32 KEY_NONE = 4;

  Vorlen::TINT32 aiKeys[NUM_KEYS] = {KEY_NONE, KEY_NONE, KEY_NONE, KEY_NONE, KEY_NONE};
  Vorlen::TPString8 strName;
  Vorlen::TINT32 aiPoints[NUM_KEYS] = {};
  // Locale id of the title; negative for none.
  Vorlen::TINT32 iTitle = -1;
  Vorlen::TINT32 iCue = -1;
};
