/*
 * Picks the variant row a level plays and checks a row's numbers against the limits of
 * AMiniGameDataFile. WrapLevel expects the count that ReadVariantCount gives, which is at least 1.
 */
#include "MiniGame/AMiniGameDataRows.h"

#include <cstdint>

#include "MiniGame/AMiniGameDataFile.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TINT32 AMiniGameDataRows::ReadVariantCount(const AMiniGameDataFile& a_rFile)
{
  const TINT32* piVariants = a_rFile.GetRecords<TINT32>("NumGameVariants", 1, TTRUE);
  if (!piVariants) return 1;
  if (*piVariants >= 1) return *piVariants;
  TUtil::Log(TUtil::LogType_Warning, "%s: %d game variants, 1 kept\n", a_rFile.GetOwner(), *piVariants);
  return 1;
}

TINT32 AMiniGameDataRows::WrapLevel(TINT32 a_iLevel, TINT32 a_iVariants)
{
  if (a_iVariants < 1) return 0;
  // The remainder takes the level's sign: of 4 variants, level 5 gives row 1, and level -1 gives
  // -1 + 4 = 3.
  const TINT32 iRow = a_iLevel % a_iVariants;
  return iRow < 0 ? iRow + a_iVariants : iRow;
}

TBOOL AMiniGameDataRows::AcceptsKind(const AMiniGameDataFile& a_rFile, TFLOAT a_fSize, TINT32 a_iPoints, TINT32 a_iCount, TINT32 a_iKind)
{
  // The first refusal ends the chain; a count has no lower limit.
  return a_rFile.Accepts(a_fSize, -AMiniGameDataFile::MAX_MAGNITUDE, AMiniGameDataFile::MAX_MAGNITUDE, "GameData kind size", a_iKind) &&
         a_rFile.Accepts(a_iPoints, -AMiniGameDataFile::MAX_POINTS, AMiniGameDataFile::MAX_POINTS, "GameData kind points", a_iKind) &&
         a_rFile.Accepts(a_iCount, INT32_MIN, AMiniGameDataFile::MAX_TALLY, "GameData kind count", a_iKind);
}
