// Creates an event of a kind (or reuses a free one, or none while one of
// the kind runs) and makes every participant witness it; with
// "forceinteractionperiod" the participants also get pending rumour
// triggers for that long.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class AGenerateEventActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AGenerateEventActivity, AInteractionActivity)

public:
  AGenerateEventActivity() : m_pEventClass(TNULL), m_fForceInteractionPeriod(0.0f), m_bCreateNew(TFALSE) {}
  ~AGenerateEventActivity() override = default;

  // Its own keys only.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  const Vorlen::TClass* GetEventClass() const { return m_pEventClass; }

private:
  const Vorlen::TClass* m_pEventClass;
  Vorlen::TFLOAT m_fForceInteractionPeriod;
  Vorlen::TBOOL m_bCreateNew;
};
