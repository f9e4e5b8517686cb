// The requirement that stands for a name no data defines: it allows every
// unit in every role. Made for a requirement of a kind no class makes, it
// refuses them all instead (weight 0), so the interactions naming it never
// start. The manager makes it; data cannot (its class refuses creation, its
// Parse refuses every block).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class APlaceholderRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(APlaceholderRequirement, AInteractionRequirement)

public:
  APlaceholderRequirement() = default;
  explicit APlaceholderRequirement(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bRefuses = TFALSE) : m_bRefuses(a_bRefuses) { m_Name = a_rName; }
  ~APlaceholderRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties*) override { return TFALSE; }
  // Records nothing, or refuses every unit.
  void Evaluate(const AInteractionUnitList&) override;

  Vorlen::TBOOL Refuses() const { return m_bRefuses; }

private:
  Vorlen::TBOOL m_bRefuses = TFALSE;
};
