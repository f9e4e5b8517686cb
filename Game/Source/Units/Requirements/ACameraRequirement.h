// The requirement that units be in the current camera's view ("type"
// "inview") within "viewdistance" (150 by default). Without "inview" no unit
// is tested: the weight is that of "invert" alone.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ACameraRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ACameraRequirement, AInteractionRequirement)

public:
  ACameraRequirement() : m_bNoViewTest(TTRUE), m_fViewDistance(150.0f) {}
  ~ACameraRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  Vorlen::TBOOL IsViewTested() const { return !m_bNoViewTest; }
  Vorlen::TFLOAT GetViewDistance() const { return m_fViewDistance; }

private:
  Vorlen::TUINT32 m_bNoViewTest;
  Vorlen::TFLOAT m_fViewDistance;
};
