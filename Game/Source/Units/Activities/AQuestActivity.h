// Hands a quest ("name") to the player from a participant, or forces an
// assigned quest's elements complete or failed ("forcestate"). With
// "thank" or "thankonbehalf" and no forced state it does nothing.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AQuestActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AQuestActivity, AInteractionActivity)

public:
  enum ThankFlags : Vorlen::TUINT8
  {
    THANK = 0x1,
    THANK_ON_BEHALF = 0x2,
  };

  enum ForceState : Vorlen::TUINT8
  {
    FORCE_COMPLETED = 0,
    FORCE_FAILED = 1,
    FORCE_NONE = 3,
  };

  AQuestActivity() : m_uiThankFlags(0), m_eForceState(FORCE_NONE) {}
  ~AQuestActivity() override = default;

  // Without a thank flag the category becomes 0 unless "category" says
  // otherwise.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  // It hands a quest out: no forced state, no thank flag.
  Vorlen::TBOOL IsQuestAssignment() const { return m_eForceState == FORCE_NONE && m_uiThankFlags == 0; }
  const Vorlen::TPString8& GetQuestName() const { return m_QuestName; }

private:
  Vorlen::TPString8 m_QuestName;
  Vorlen::TUINT8 m_uiThankFlags;
  Vorlen::TUINT8 m_eForceState;
};
