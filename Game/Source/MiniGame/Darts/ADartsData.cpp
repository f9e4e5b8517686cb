/*
 * Copies the three round records out of the tuning file and hands them out by round, so nothing
 * refers to the file's memory once Load has closed it.
 */
#include "MiniGame/Darts/ADartsData.h"

#include <string.h>

#include "MiniGame/AMiniGameDataFile.h"

using namespace Vorlen;

ADartsData::ADartsData()
{
  memset(m_aRounds, 0, sizeof(m_aRounds));
}

TBOOL ADartsData::Load(const char* a_szFileName)
{
  memset(m_aRounds, 0, sizeof(m_aRounds));
  m_bLoaded = TFALSE;
  AMiniGameDataFile oFile("ADartMiniGame");
  if (!oFile.Load(a_szFileName)) return TFALSE;
  if (const ADartsRoundData* pRounds = oFile.GetRecords<ADartsRoundData>(SYMBOL, NUM_ROUNDS))
  {
    memcpy(m_aRounds, pRounds, sizeof(m_aRounds));
    m_bLoaded = TTRUE;
  }
  oFile.Close();
  return m_bLoaded;
}

void ADartsData::Set(const ADartsRoundData (&a_rRounds)[NUM_ROUNDS])
{
  memcpy(m_aRounds, a_rRounds, sizeof(m_aRounds));
  m_bLoaded = TTRUE;
}

const ADartsRoundData& ADartsData::GetRound(TINT32 a_iRound) const
{
  // Clamped at both ends: -1 gives record 0, and 5 gives record 2.
  return m_aRounds[a_iRound < 0 ? 0 : a_iRound >= NUM_ROUNDS ? NUM_ROUNDS - 1 : a_iRound];
}
