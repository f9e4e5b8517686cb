// Units of one unit type ("type"; "screenname" is kept, not tested).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"
#include "Vorlen/TString8.h"

class AUnitType;

class ASpecificUnitRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ASpecificUnitRequirement, AInteractionRequirement)

public:
  ASpecificUnitRequirement() : m_pUnitType(TNULL) {}
  ~ASpecificUnitRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // A unit passes when its type is the type; none without a type.
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  const Vorlen::TString8& GetScreenName() const { return m_ScreenName; }
  AUnitType* GetUnitType() const { return m_pUnitType; }

  // The unit type of that name, or null.
  static AUnitType* FindUnitType(const char* a_szName);

private:
  Vorlen::TString8 m_ScreenName;
  AUnitType* m_pUnitType;
};
