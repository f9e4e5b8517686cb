// Gives a participant another steering class, or only while it stands
// inside the current interior network ("type" "whennetwork").
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class ASteerActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASteerActivity, AInteractionActivity)

public:
  ASteerActivity() : m_bWhenNetwork(TFALSE), m_pSteerClass(TNULL) {}
  ~ASteerActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  const Vorlen::TClass* GetSteerClass() const { return m_pSteerClass; }

private:
  Vorlen::TBOOL m_bWhenNetwork;
  const Vorlen::TClass* m_pSteerClass;
};
