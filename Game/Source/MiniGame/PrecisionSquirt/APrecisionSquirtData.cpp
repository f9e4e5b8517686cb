/*
 * Fills m_aRounds with one variant's time limits and target counts from the tuning file. Load
 * empties the rounds, picks the row, then passes each value through the file's checks, so GetRound
 * only has to check the round number.
 */
#include "MiniGame/PrecisionSquirt/APrecisionSquirtData.h"

#include "MiniGame/AMiniGameDataFile.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtGame.h"

using namespace Vorlen;

TBOOL APrecisionSquirtData::Load(TINT32 a_iVariant, const char* a_szFileName)
{
  for (Round& rRound : m_aRounds) rRound = Round{0.0f, 0};
  AMiniGameDataFile oFile("APrecisionSquirt");
  if (!oFile.Load(a_szFileName)) return TFALSE;
  TINT32 iRows = 1;
  if (const TINT32* piRows = oFile.GetRecords<TINT32>("NumGameVariants", 1, TTRUE)) iRows = *piRows;
  m_iRow = APrecisionSquirtRules::TuningRow(iRows, a_iVariant);
  // Row m_iRow is read by index from the table's start, so m_iRow + 1 records are needed: row 2
  // needs three.
  const Row* pRows = oFile.GetRecords<Row>("GameData", TUINT64(m_iRow) + 1);
  if (!pRows) return TFALSE;
  for (TINT32 i = 0; i < NUM_ROUNDS; i++)
  {
    const Round& rRead = pRows[m_iRow].m_aRounds[i];
    m_aRounds[i].m_fTimeLimit = oFile.Accepts(rRead.m_fTimeLimit, 0.0f, AMiniGameDataFile::MAX_SECONDS, "GameData time limit", i) ? rRead.m_fTimeLimit : 0.0f;
    m_aRounds[i].m_iTargets = oFile.ClampCount(rRead.m_iTargets, APrecisionSquirtCourse::MAX_TARGETS, "round targets");
  }
  oFile.Close();
  return TTRUE;
}

APrecisionSquirtData::Round APrecisionSquirtData::GetRound(TINT32 a_iRound) const
{
  return a_iRound >= 1 && a_iRound <= NUM_ROUNDS ? m_aRounds[a_iRound - 1] : Round{0.0f, 0};
}
