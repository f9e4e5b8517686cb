// The car chase's data files: the tuning file "carchase.kvz" ("Floats":
// eight floats, "Ints": the first integer used) and a level's hot-lap file
// ("Main": a point count and the address of that many pairs of a track
// parameter and a speed). Whatever does not load or lies outside the file
// is refused with a warning: the tuning stays zero, the profile empty.
#pragma once

#include "Core/Types.h"
#include "MiniGame/CarChase/ACarChaseGame.h"

namespace ACarChaseData {

constexpr const char* TUNING_FILE = "Data\\MinigameData\\carchasedata\\carchase.kvz";
constexpr const char* TRACK_FILE = "Data\\MiniGameData\\carchasedata\\car_race.kvz";
constexpr Vorlen::TINT32 NUM_TUNING_FLOATS = 8;

struct Tuning
{
  Vorlen::TFLOAT m_afFloats[NUM_TUNING_FLOATS] = {};
  Vorlen::TINT32 m_iInt = 0;
};

// False when the file does not load or a block is missing or outside (the
// block stays zero).
Vorlen::TBOOL LoadTuning(Tuning& a_rTuning, const char* a_szFileName = TUNING_FILE);
// The "Main" profile; false (empty) when it does not load or lies outside.
Vorlen::TBOOL LoadProfile(ACarChaseProfile& a_rProfile, const char* a_szFileName);

}  // namespace ACarChaseData
