// A question and its answer of a conversation, read from data; it does
// nothing when it runs.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AAnswerActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AAnswerActivity, AInteractionActivity)

public:
  AAnswerActivity() = default;
  ~AAnswerActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  const Vorlen::TPString8& GetQuestion() const { return m_Question; }
  const Vorlen::TPString8& GetAnswer() const { return m_Answer; }

private:
  Vorlen::TPString8 m_Question;
  Vorlen::TPString8 m_Answer;
};
