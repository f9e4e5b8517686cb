// Units whose known events have all the categories "type" and none of
// "notopicoftype" (only the first short-term and the first long-term event
// are asked).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ATopicTypeRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ATopicTypeRequirement, AInteractionRequirement)

public:
  ATopicTypeRequirement() : m_uiTypes(0), m_uiNotTypes(0) {}
  ~ATopicTypeRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  Vorlen::TUINT32 GetTypes() const { return m_uiTypes; }
  Vorlen::TUINT32 GetNotTypes() const { return m_uiNotTypes; }

private:
  Vorlen::TUINT32 m_uiTypes;
  Vorlen::TUINT32 m_uiNotTypes;
};
