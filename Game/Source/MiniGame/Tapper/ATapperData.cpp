#include "MiniGame/Tapper/ATapperData.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Vorlen/TUtil.h"
#include "MiniGame/AMiniGameDataFile.h"

using namespace Vorlen;

namespace {

constexpr AMiniGameDataFile::IntRange kTapperAny = {INT32_MIN, INT32_MAX};
constexpr AMiniGameDataFile::IntRange kTapperPoints = {-AMiniGameDataFile::MAX_POINTS, AMiniGameDataFile::MAX_POINTS};
// Lives, four mug qualities' points, four not read, two penalties, the
// caught mug's points, one not read, the dancer's threshold, the
// variants' level counts (kept within the table where used), and the
// points per extra life (compared in 64 bits).
constexpr AMiniGameDataFile::IntRange kTapperIntRanges[ATapperData::NUM_INTS] = {
    {0, AMiniGameDataFile::MAX_LIVES}, kTapperPoints, kTapperPoints, kTapperPoints, kTapperPoints, kTapperAny, kTapperAny,
    kTapperAny, kTapperAny, kTapperPoints, kTapperPoints, kTapperPoints, kTapperAny, kTapperPoints, kTapperAny, kTapperAny,
    kTapperAny, kTapperAny, kTapperAny};

// Every value lies within what the game sums and converts.
TBOOL TapperValuesHold(const AMiniGameDataFile& a_rFile, const TINT32* a_piInts, const TFLOAT* a_pfFloats)
{
  for (TINT32 i = 0; i < ATapperData::NUM_INTS; i++)
    if (!a_rFile.Accepts(a_piInts[i], kTapperIntRanges[i].iMin, kTapperIntRanges[i].iMax, "Ints", i)) return TFALSE;
  for (TINT32 i = 0; i < ATapperData::NUM_FLOATS; i++)
    if (!a_rFile.Accepts(a_pfFloats[i], -AMiniGameDataFile::MAX_MAGNITUDE, AMiniGameDataFile::MAX_MAGNITUDE, "Floats", i)) return TFALSE;
  return TTRUE;
}

// A level's floats (walking speed to the kinds' weights) are numbers the
// game converts.
TBOOL TapperLevelHolds(const AMiniGameDataFile& a_rFile, const TapperLevel& a_rLevel, TINT32 a_iLevel)
{
  const TFLOAT afFloats[] = {a_rLevel.m_fWalkSpeed,     a_rLevel.m_fCreateWaitMin, a_rLevel.m_fCreateWaitMax, a_rLevel.m_fWalkOnWaitMin,
                             a_rLevel.m_fWalkOnWaitMax, a_rLevel.m_fStopWaitMin,   a_rLevel.m_fStopWaitMax,   a_rLevel.m_fSpawnInterval,
                             a_rLevel.m_fSpawnAfterLeave, a_rLevel.m_fEnterDistance, a_rLevel.m_fParTime,     a_rLevel.m_fTimeBonus,
                             a_rLevel.m_afKindWeights[0], a_rLevel.m_afKindWeights[1], a_rLevel.m_afKindWeights[2], a_rLevel.m_afKindWeights[3]};
  for (TFLOAT fValue : afFloats)
    if (!a_rFile.Accepts(fValue, -AMiniGameDataFile::MAX_MAGNITUDE, AMiniGameDataFile::MAX_MAGNITUDE, "Levels", a_iLevel)) return TFALSE;
  return TTRUE;
}

}  // namespace

TBOOL ATapperData::Load(const char* a_szFileName)
{
  AMiniGameDataFile oFile("ATapperMiniGameState");
  if (!oFile.Load(a_szFileName)) return TFALSE;
  // Every block is found and checked before anything is copied.
  const TINT32* piInts = oFile.GetRecords<TINT32>("Ints", NUM_INTS);
  const TFLOAT* pfFloats = oFile.GetRecords<TFLOAT>("Floats", NUM_FLOATS);
  TINT32 iLevels = 0;
  if (!piInts || !pfFloats || !oFile.GetInt("LCount", iLevels) || !TapperValuesHold(oFile, piInts, pfFloats)) return TFALSE;
  if (iLevels < 0 || iLevels > MAX_LEVELS)
  {
    TUtil::Log(TUtil::LogType_Warning, "ATapperMiniGameState: %s holds %d levels, not 0 to %d: refused\n", a_szFileName, int(iLevels),
               int(MAX_LEVELS));
    return TFALSE;
  }
  const TapperLevel* pLevels = oFile.GetRecords<TapperLevel>("Levels", TUINT64(iLevels), iLevels == 0);
  if (iLevels > 0 && !pLevels) return TFALSE;
  for (TINT32 i = 0; i < iLevels; i++)
    if (!TapperLevelHolds(oFile, pLevels[i], i)) return TFALSE;

  memcpy(m_afFloats, pfFloats, sizeof(m_afFloats));
  memcpy(m_aiInts, piInts, sizeof(m_aiInts));
  for (TapperLevel& rLevel : m_aLevels) rLevel = TapperLevel();
  m_iNumLevels = 0;
  for (TINT32 i = 0; i < iLevels; i++)
  {
    TapperLevel& rLevel = m_aLevels[m_iNumLevels++];
    rLevel = pLevels[i];
    // A level's start spawns its first customers one by one: no more than
    // the customers the game holds.
    char acWhat[48];
    snprintf(acWhat, sizeof(acWhat), "start customers in level %d", int(i + 1));
    rLevel.m_iStartCustomers = oFile.ClampCount(rLevel.m_iStartCustomers, MAX_CUSTOMERS, acWhat);
  }
  return TTRUE;
}

TINT32 ATapperData::GetLevelsForVariant(TINT32 a_iVariant) const
{
  const TINT32 iVariant = a_iVariant < 0 ? 0 : a_iVariant >= NUM_VARIANTS ? NUM_VARIANTS - 1 : a_iVariant;
  const TINT32 iLevels = m_aiInts[14 + iVariant];
  return iLevels < 0 ? 0 : iLevels > m_iNumLevels ? m_iNumLevels : iLevels;
}
