// The variant rows of a mini-game's data file: how many there are
// ("NumGameVariants"; missing or below 1 counts as 1, the latter with a
// warning) and which one a level uses (the level wrapped into them, a
// negative one too), and whether a row's hot-spot kind holds what the game
// sums.
#pragma once

#include "Core/Types.h"

class AMiniGameDataFile;

namespace AMiniGameDataRows {

Vorlen::TINT32 ReadVariantCount(const AMiniGameDataFile& a_rFile);
Vorlen::TINT32 WrapLevel(Vorlen::TINT32 a_iLevel, Vorlen::TINT32 a_iVariants);
// A row's hot-spot kind (size, points per catch, spots at once) lies within
// what the game sums and counts; when not, a warning names the field.
Vorlen::TBOOL AcceptsKind(const AMiniGameDataFile& a_rFile, Vorlen::TFLOAT a_fSize, Vorlen::TINT32 a_iPoints, Vorlen::TINT32 a_iCount,
                          Vorlen::TINT32 a_iKind);

}  // namespace AMiniGameDataRows
