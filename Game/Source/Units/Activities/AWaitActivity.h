// Holds an interaction for a fixed or random time, or until a quest reaches
// a state; a unit of an exempt type among its units ends it at once.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AWaitActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AWaitActivity, AInteractionActivity)

public:
  enum QuestState : Vorlen::TUINT8
  {
    QUEST_COMPLETE = 0,
    QUEST_ASSIGNED = 1,
    QUEST_FAIL = 2,
    // "queststate" absent or unknown: once the period is over the wait
    // holds without end.
    QUEST_NONE = 255,
  };

  AWaitActivity() : m_fPeriod(0.0f), m_eQuestState(QUEST_NONE), m_uiTier(255) {}
  ~AWaitActivity() override = default;

  // False (the activity is dropped) without "period", "random" and "quest".
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TFLOAT GetPeriod() const { return m_fPeriod; }

private:
  Vorlen::TFLOAT m_fPeriod;
  Vorlen::TPString8 m_UnitExempt;
  Vorlen::TPString8 m_Quest;
  Vorlen::TUINT8 m_eQuestState;
  Vorlen::TUINT8 m_uiTier;
};
