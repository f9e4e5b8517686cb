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
    if (!oFile.Holds(pTable + i, 1)) break;
    const TFLOAT* pValues = oFile.Follow(pTable[i], NUM_TUNING_VALUES, "AIData");
    if (!pValues) continue;
    memcpy(m_aafTuning[i], pValues, sizeof(m_aafTuning[i]));
    m_abTuningRead[i] = TTRUE;
  }
  if (const TINT32* piScores = oFile.GetRecords<TINT32>("Scores", 4)) memcpy(m_aiScores, piScores, sizeof(m_aiScores));
  if (const TINT32* piLives = oFile.GetRecords<TINT32>("Lives", AGateCrashGame::NUM_PLAYERS)) memcpy(m_aiLives, piLives, sizeof(m_aiLives));
  oFile.Close();
  return TTRUE;
}
