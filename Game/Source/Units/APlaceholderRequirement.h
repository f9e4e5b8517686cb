// The requirement that stands for a name no data defines: it allows every
// unit in every role. The manager makes it for an unresolved name; data
// cannot (its class refuses creation, its Parse refuses every block).
#pragma once

#include "Units/AInteractionRequirement.h"

class APlaceholderRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(APlaceholderRequirement, AInteractionRequirement)

public:
  APlaceholderRequirement() = default;
  explicit APlaceholderRequirement(const Vorlen::TPString8& a_rName) { m_Name = a_rName; }
  ~APlaceholderRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties*) override { return TFALSE; }
  // Records nothing.
  void Evaluate(const AInteractionUnitList&) override {}
};
