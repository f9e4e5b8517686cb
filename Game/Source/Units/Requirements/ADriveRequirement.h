// Units whose animal attribute lies in "range" (both ends included); the
// player is not tested.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ADriveRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ADriveRequirement, AInteractionRequirement)

public:
  // Primary category.
  ADriveRequirement();
  ~ADriveRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // Nothing is recorded without an attribute.
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TINT32 m_iAttribute;
  Vorlen::TFLOAT m_fMin;
  Vorlen::TFLOAT m_fMax;
};
