/*
 * Copies the high-score records to and from a save buffer as raw bytes, and ranks scores against
 * grade tables filled in at run time.
 */
#include "Helpers/AHighScoreManager.h"

#include <cstring>

using namespace Vorlen;

TDEFINE_CLASS(AHighScoreManager, TTask, 0, 1)

TBOOL AHighScoreManager::Save(void* a_pMemory, TINT32 a_iSize) const
{
  if (!a_pMemory || a_iSize != TINT32(SAVE_SIZE)) return TFALSE;
  memcpy(a_pMemory, m_aScores, SAVE_SIZE);
  return TTRUE;
}

TBOOL AHighScoreManager::Load(const void* a_pMemory, TINT32 a_iSize)
{
  if (!a_pMemory || a_iSize != TINT32(SAVE_SIZE)) return TFALSE;
  // Replaces only the records; the last record, chart flags and grade tables stay as they were.
  memcpy(m_aScores, a_pMemory, SAVE_SIZE);
  return TTRUE;
}

void AHighScoreManager::SetGradeTable(TINT32 a_iTable, const TFLOAT (&a_rafLeast)[NUM_GRADES - 1])
{
  if (a_iTable < 0 || a_iTable >= MAX_GRADE_TABLES) return;
  memcpy(m_aafGradeScores[a_iTable], a_rafLeast, sizeof(a_rafLeast));
  m_abGradeTables[a_iTable] = TTRUE;
}

TINT32 AHighScoreManager::GetGrade(TINT32 a_iTable, TFLOAT a_fScore) const
{
  if (a_iTable < 0 || a_iTable >= MAX_GRADE_TABLES || !m_abGradeTables[a_iTable]) return NUM_GRADES - 1;
  // The first match wins, so a table must run from high to low: with 50, 40, 30, 20, 10 a score of
  // 35 gives 2.
  for (TINT32 i = 0; i < NUM_GRADES - 1; i++)
    if (a_fScore >= m_aafGradeScores[a_iTable][i]) return i;
  return NUM_GRADES - 1;
}
