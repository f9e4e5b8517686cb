// A drive function that yields one of the unit's animal attributes (or one
// minus it).
#pragma once

#include "Units/Drives/ADriveFunction.h"

class AAnimalAttributeDriveFunction : public ADriveFunction
{
  TDECLARE_CLASS(AAnimalAttributeDriveFunction, ADriveFunction)

public:
  AAnimalAttributeDriveFunction();
  ~AAnimalAttributeDriveFunction() override = default;

  // "attribute" (one of the four names, any case) and "invert"; false
  // without an attribute. No per-unit state.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties, Vorlen::TINT32& a_riStateSize) override;
  // A unit without animal attributes leaves the value it was given.
  void Evaluate(AUnit* a_pUnit, Vorlen::TUINT8* a_pState, Vorlen::TFLOAT& a_rfValue) override;

  Vorlen::TINT32 GetAttributeIndex() const { return m_iAttribute; }
  Vorlen::TBOOL IsInverted() const { return m_bInvert; }

private:
  Vorlen::TINT32 m_iAttribute;
  Vorlen::TBOOL m_bInvert;
};
