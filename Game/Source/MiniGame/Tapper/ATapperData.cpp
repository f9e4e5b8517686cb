#include "MiniGame/Tapper/ATapperData.h"

#include <cstring>

#include "Vorlen/TUtil.h"
#include "MiniGame/AMiniGameDataFile.h"

using namespace Vorlen;

TBOOL ATapperData::Load(const char* a_szFileName)
{
  AMiniGameDataFile oFile("ATapperMiniGameState");
  if (!oFile.Load(a_szFileName)) return TFALSE;
  // Every block is found and checked before anything is copied.
  const TINT32* piInts = oFile.GetRecords<TINT32>("Ints", NUM_INTS);
  const TFLOAT* pfFloats = oFile.GetRecords<TFLOAT>("Floats", NUM_FLOATS);
  TINT32 iLevels = 0;
  if (!piInts || !pfFloats || !oFile.GetInt("LCount", iLevels)) return TFALSE;
  if (iLevels < 0 || iLevels > MAX_LEVELS)
  {
    TUtil::Log(TUtil::LogType_Warning, "ATapperMiniGameState: %s holds %d levels, not 0 to %d: refused\n", a_szFileName, int(iLevels),
               int(MAX_LEVELS));
    return TFALSE;
  }
  const TapperLevel* pLevels = oFile.GetRecords<TapperLevel>("Levels", TUINT64(iLevels), iLevels == 0);
  if (iLevels > 0 && !pLevels) return TFALSE;

  memcpy(m_afFloats, pfFloats, sizeof(m_afFloats));
  memcpy(m_aiInts, piInts, sizeof(m_aiInts));
  for (TapperLevel& rLevel : m_aLevels) rLevel = TapperLevel();
  m_iNumLevels = 0;
  for (TINT32 i = 0; i < iLevels; i++) m_aLevels[m_iNumLevels++] = pLevels[i];
  return TTRUE;
}

TINT32 ATapperData::GetLevelsForVariant(TINT32 a_iVariant) const
{
  const TINT32 iVariant = a_iVariant < 0 ? 0 : a_iVariant >= NUM_VARIANTS ? NUM_VARIANTS - 1 : a_iVariant;
  const TINT32 iLevels = m_aiInts[14 + iVariant];
  return iLevels < 0 ? 0 : iLevels > m_iNumLevels ? m_iNumLevels : iLevels;
}
