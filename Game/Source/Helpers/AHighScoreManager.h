// The high scores: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include <cstring>

#include "Helpers/AHighScoreRecord.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHighScoreManager : public Vorlen::TTask, public Vorlen::TSingleton<AHighScoreManager>
{
  TDECLARE_CLASS(AHighScoreManager, Vorlen::TTask)

public:
  AHighScoreManager() = default;
  ~AHighScoreManager() override = default;
  static constexpr Vorlen::TUINT32 SAVE_SIZE = 6120;
  // Every record cleared (a new game starts with none) and the last record
  // forgotten; the flag is not used.
  void ScoreReset(Vorlen::TBOOL)
  {
    std::memset(m_aScores, 0, sizeof(m_aScores));
    m_iLastRecord = -1;
  }
  // The high scores as a save slot keeps them; a size other than SAVE_SIZE
  // copies nothing.
  Vorlen::TBOOL Save(void* a_pMemory, Vorlen::TINT32 a_iSize) const;
  Vorlen::TBOOL Load(const void* a_pMemory, Vorlen::TINT32 a_iSize);
  // The records the scores hold, one after another.
  static constexpr Vorlen::TINT32 NUM_RECORDS = Vorlen::TINT32(SAVE_SIZE / sizeof(AHighScoreRecord));
  // The record of the index; null outside them.
  const AHighScoreRecord* GetRecord(Vorlen::TINT32 a_iIndex) const
  {
    return a_iIndex >= 0 && a_iIndex < NUM_RECORDS ? reinterpret_cast<const AHighScoreRecord*>(m_aScores + a_iIndex * sizeof(AHighScoreRecord)) : TNULL;
  }
  AHighScoreRecord* GetRecord(Vorlen::TINT32 a_iIndex)
  {
    return a_iIndex >= 0 && a_iIndex < NUM_RECORDS ? reinterpret_cast<AHighScoreRecord*>(m_aScores + a_iIndex * sizeof(AHighScoreRecord)) : TNULL;
  }
  // The champion chart on screen; only kept yet.
  void ShowChampionChart() { m_bChartShown = TTRUE; }
  void HideChart() { m_bChartShown = TFALSE; }
  Vorlen::TBOOL IsChartShown() const { return m_bChartShown; }

  // The record the last finished game scored in (-1 for none).
  void SetLastRecord(Vorlen::TINT32 a_iRecord) { m_iLastRecord = a_iRecord; }
  Vorlen::TINT32 GetLastRecord() const { return m_iLastRecord; }
  // The grade of the score in the last record's table; F without one.
  Vorlen::TINT32 GetLastRecordGrade(Vorlen::TINT32 a_iScore) const
  {
    const AHighScoreRecord* pRecord = GetRecord(m_iLastRecord);
    return pRecord ? GetGrade(pRecord->m_iScoreTable, Vorlen::TFLOAT(a_iScore)) : NUM_GRADES - 1;
  }
  // The chart's own input and timing on or off; only kept yet.
  void SetChartEnabled(Vorlen::TBOOL a_bEnabled) { m_bChartEnabled = a_bEnabled; }
  Vorlen::TBOOL IsChartEnabled() const { return m_bChartEnabled; }
  // The chart of the last record on screen; false when there is none.
  Vorlen::TBOOL ShowLastRecord()
  {
    if (!GetRecord(m_iLastRecord)) return TFALSE;
    m_bChartShown = TTRUE;
    return TTRUE;
  }

  static constexpr Vorlen::TINT32 NUM_GRADES = 6;
  static constexpr Vorlen::TINT32 MAX_GRADE_TABLES = 32;
  // The least score of each grade from the gold star (0) to D (4) of a
  // score table; a table outside them is refused.
  void SetGradeTable(Vorlen::TINT32 a_iTable, const Vorlen::TFLOAT (&a_rafLeast)[NUM_GRADES - 1]);
  // 0 (gold star) to 5 (F): the first grade whose least score the score
  // reaches; F for a table without grades.
  Vorlen::TINT32 GetGrade(Vorlen::TINT32 a_iTable, Vorlen::TFLOAT a_fScore) const;
  // The records (not hidden, not the last) whose chart holds a gold-star
  // score of the owner.
  Vorlen::TINT32 GetNumStars(Vorlen::TINT32 a_iOwner) const
  {
    Vorlen::TINT32 iStars = 0;
    for (Vorlen::TINT32 i = 0; i < NUM_RECORDS - 1; i++)
    {
      const AHighScoreRecord* pRecord = GetRecord(i);
      if (pRecord->IsHidden()) continue;
      for (Vorlen::TINT32 j = 0; j < AHighScoreRecord::NUM_ROWS; j++)
        if (pRecord->m_aiScorers[j] == a_iOwner && GetGrade(pRecord->m_iScoreTable, pRecord->m_afScores[j]) == 0)
        {
          iStars++;
          break;
        }
    }
    return iStars;
  }

private:
  alignas(4) Vorlen::TUINT8 m_aScores[SAVE_SIZE] = {};
  Vorlen::TBOOL m_bChartShown = TFALSE;
  Vorlen::TBOOL m_bChartEnabled = TTRUE;
  Vorlen::TINT32 m_iLastRecord = -1;
  Vorlen::TFLOAT m_aafGradeScores[MAX_GRADE_TABLES][NUM_GRADES - 1] = {};
  Vorlen::TBOOL m_abGradeTables[MAX_GRADE_TABLES] = {};
};
