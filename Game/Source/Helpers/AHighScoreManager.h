// The high scores: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AHighScoreManager : public Vorlen::TTask, public Vorlen::TSingleton<AHighScoreManager>
{
  TDECLARE_CLASS(AHighScoreManager, Vorlen::TTask)

public:
  AHighScoreManager() = default;
  ~AHighScoreManager() override = default;
  static constexpr Vorlen::TUINT32 SAVE_SIZE = 6120;
  // The high scores as a save slot keeps them; a size other than SAVE_SIZE
  // copies nothing.
  Vorlen::TBOOL Save(void* a_pMemory, Vorlen::TINT32 a_iSize) const;
  Vorlen::TBOOL Load(const void* a_pMemory, Vorlen::TINT32 a_iSize);
  // The champion chart on screen; only kept yet.
  void ShowChampionChart() { m_bChartShown = TTRUE; }
  void HideChart() { m_bChartShown = TFALSE; }
  Vorlen::TBOOL IsChartShown() const { return m_bChartShown; }

private:
  Vorlen::TUINT8 m_aScores[SAVE_SIZE] = {};
  Vorlen::TBOOL m_bChartShown = TFALSE;
};
