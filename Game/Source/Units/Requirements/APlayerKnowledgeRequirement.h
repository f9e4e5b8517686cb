// How the player answered a question ("any", "none" or a given answer), and
// for a given answer, whether the unit knows it.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class APlayerKnowledgeRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(APlayerKnowledgeRequirement, AInteractionRequirement)

public:
  APlayerKnowledgeRequirement() : m_bAnyAnswer(TFALSE), m_bNoAnswer(TFALSE) {}
  ~APlayerKnowledgeRequirement() override = default;

  // Registers the question with the knowledge manager.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_Question;
  Vorlen::TPString8 m_Answer;
  Vorlen::TBOOL m_bAnyAnswer;
  Vorlen::TBOOL m_bNoAnswer;
};
