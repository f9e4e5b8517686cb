/*
 * Loads the computer players' tuning, the scores and the starting lives into the members, which
 * start out holding the defaults. When the file does not open, Load returns before touching a
 * member.
 */
#include "MiniGame/GateCrash/AGateCrashData.h"

#include <string.h>

#include "MiniGame/AMiniGameDataFile.h"

using namespace Vorlen;

TBOOL AGateCrashData::Load(TINT32 a_iNumComputers, const char* a_szFileName)
{
  AMiniGameDataFile oFile("AGateCrashMinigameState");
  if (!oFile.Load(a_szFileName)) return TFALSE;
  const TINT32 iComputers = oFile.ClampCount(a_iNumComputers, AGateCrashGame::NUM_PLAYERS, "computer players");
  const TPtr32<const TFLOAT>* pTable = iComputers > 0 ? oFile.GetRecords<TPtr32<const TFLOAT>>("AIData", 1) : TNULL;
  for (TINT32 i = 0; pTable && i < iComputers; i++)
  {
    // The table was fetched for one record, so each slot is checked before its address is read. A
    // slot outside the file ends the loop, while a bad address inside skips one player.
    if (!oFile.Holds(pTable + i, 1)) break;
    const TFLOAT* pValues = oFile.Follow(pTable[i], NUM_TUNING_VALUES, "AIData");
    if (!pValues) continue;
    memcpy(m_aafTuning[i], pValues, sizeof(m_aafTuning[i]));
    m_abTuningRead[i] = TTRUE;
  }
  const AMiniGameDataFile::IntRange oPoints = {-AMiniGameDataFile::MAX_POINTS, AMiniGameDataFile::MAX_POINTS};
  const AMiniGameDataFile::IntRange oLives = {1, AMiniGameDataFile::MAX_LIVES};
  const AMiniGameDataFile::IntRange aScoreRanges[4] = {oPoints, oPoints, oPoints, oPoints};
  const AMiniGameDataFile::IntRange aLifeRanges[AGateCrashGame::NUM_PLAYERS] = {oLives, oLives, oLives, oLives};
  oFile.ReadInts("Scores", m_aiScores, 4, aScoreRanges);
  oFile.ReadInts("Lives", m_aiLives, AGateCrashGame::NUM_PLAYERS, aLifeRanges);
  oFile.Close();
  return TTRUE;
}
