// A game state on the stack ("world"), the distance to a position, or the
// horizontal distance to an area of an interior network ("location").
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"
#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"

class ALocationRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ALocationRequirement, AInteractionRequirement)

public:
  ALocationRequirement() = default;
  ~ALocationRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;
  const Vorlen::TPString8& GetLocationName() const { return m_LocationName; }

private:
  Vorlen::TPString8 m_NetworkName;
  Vorlen::TPString8 m_LocationName;
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fMinRadiusSq = 0.0f;
  Vorlen::TFLOAT m_fMaxRadiusSq = 0.0f;
};
