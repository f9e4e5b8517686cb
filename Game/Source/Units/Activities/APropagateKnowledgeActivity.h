// Participant 1 and the further participants learn the player's answer to
// a question.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class APropagateKnowledgeActivity : public AInteractionActivity
{
  TDECLARE_CLASS(APropagateKnowledgeActivity, AInteractionActivity)

public:
  APropagateKnowledgeActivity() = default;
  ~APropagateKnowledgeActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TPString8 m_Question;
};
