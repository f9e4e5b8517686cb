// With "gameindex": the best human score of that high-score record against
// "highscoreval" by "compare" (0 without a human row). With "minigame":
// never satisfied (its record keys are read, not tested). The weight
// alone answers.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AMiniGameResultRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AMiniGameResultRequirement, AInteractionRequirement)

public:
  enum Mode : Vorlen::TUINT8
  {
    MODE_RECORD = 1,
    MODE_HIGHSCORE = 2,
  };

  AMiniGameResultRequirement()
      : m_uiMode(0), m_iMinGamesPlayed(0), m_iMaxGamesPlayed(-1), m_fWinRatio(0.0f), m_uiCompare(COMPARE_ALL), m_iGameIndex(-1), m_fHighScore(0.0f)
  {
  }
  ~AMiniGameResultRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_MiniGame;
  Vorlen::TUINT8 m_uiMode;
  Vorlen::TINT32 m_iMinGamesPlayed;
  Vorlen::TINT32 m_iMaxGamesPlayed;
  Vorlen::TFLOAT m_fWinRatio;
  Vorlen::TUINT8 m_uiCompare;
  Vorlen::TINT32 m_iGameIndex;
  Vorlen::TFLOAT m_fHighScore;
};
