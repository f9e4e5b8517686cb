// Completes one element ("elementnum", from 1) of an assigned quest
// ("quest", its "questinstancenum"th instance).
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

// Keeps the quest name, both numbers and a completed flag in the object, where Parse and Update
// can share them.
class AQuestElementActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AQuestElementActivity, AInteractionActivity)

public:
  // Both numbers start at 1, so untouched they mean the first element of the first instance.
  AQuestElementActivity() : m_iElementNum(1), m_iInstanceNum(1), m_bCompleted(TFALSE) {}
  ~AQuestElementActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TPString8 m_QuestName;
  Vorlen::TINT32 m_iElementNum;
  Vorlen::TINT32 m_iInstanceNum;
  Vorlen::TBOOL m_bCompleted;
};
