// Units of a type ("match"; without it, the type of the list's first unit),
// and when given, of a unit class or below ("class") and a model ("model":
// "data/models/<model>.zmv"); "skin" is kept, not tested. It names the unit
// type an interaction wants.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AUnitType;

class AUnitTypeRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AUnitTypeRequirement, AInteractionRequirement)

public:
  AUnitTypeRequirement() : m_pUnitType(TNULL), m_iSkin(-1), m_pClass(TNULL) {}
  ~AUnitTypeRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // The type's name (the "lamb" type's without one) in the entry of the
  // category.
  void GetUnitTypes(Vorlen::TPString8 a_aTypes[3]) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  AUnitType* GetUnitType() const { return m_pUnitType; }
  Vorlen::TINT32 GetSkin() const { return m_iSkin; }
  const Vorlen::TPString8& GetModelName() const { return m_ModelName; }
  const Vorlen::TClass* GetUnitClass() const { return m_pClass; }

private:
  AUnitType* m_pUnitType;
  Vorlen::TINT32 m_iSkin;
  Vorlen::TPString8 m_ModelName;
  const Vorlen::TClass* m_pClass;
};
