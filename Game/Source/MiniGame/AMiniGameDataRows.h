// The variant rows of a mini-game's data file: how many there are
// ("NumGameVariants"; missing or below 1 counts as 1, the latter with a
// warning) and which one a level uses (the level wrapped into them, a
// negative one too).
#pragma once

#include "Core/Types.h"

class AMiniGameDataFile;

namespace AMiniGameDataRows {

Vorlen::TINT32 ReadVariantCount(const AMiniGameDataFile& a_rFile);
Vorlen::TINT32 WrapLevel(Vorlen::TINT32 a_iLevel, Vorlen::TINT32 a_iVariants);

}  // namespace AMiniGameDataRows
