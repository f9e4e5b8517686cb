// Units by how long ago ("lastplayerinteraction") or how often lately
// ("lastplayerinteractionfreq") the player talked with them.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AConversationRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AConversationRequirement, AInteractionRequirement)

public:
  enum Mode : Vorlen::TUINT8
  {
    MODE_NONE = 0,
    MODE_TIME_SINCE = 1,
    MODE_FREQUENCY = 2,
  };

  AConversationRequirement() : m_ui8Mode(MODE_NONE), m_fTimeSpan(0.0f), m_fTime(0.0f), m_ui8Compare(COMPARE_ALL) {}
  ~AConversationRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // Without a mode nothing is recorded.
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TUINT8 m_ui8Mode;
  Vorlen::TFLOAT m_fTimeSpan;
  Vorlen::TFLOAT m_fTime;
  Vorlen::TUINT8 m_ui8Compare;
};
