// Tells the participants of a category about a running (or kept) event of
// a kind, with the level the first knowing participant holds, possibly
// mutated.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class AInteractionEvent;

class APropagateEventActivity : public AInteractionActivity
{
  TDECLARE_CLASS(APropagateEventActivity, AInteractionActivity)

public:
  APropagateEventActivity();
  ~APropagateEventActivity() override = default;

  // Its own keys only; false when "event" names no event kind.
  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TINT8 GetForceMutateLevel() const { return m_iForceMutateLevel; }

private:
  const Vorlen::TClass* m_pEventClass;
  AInteractionEvent* m_pEvent;
  Vorlen::TFLOAT m_fMutateChance;
  Vorlen::TINT8 m_iForceMutateLevel;
};
