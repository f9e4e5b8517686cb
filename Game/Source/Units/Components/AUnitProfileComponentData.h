// The static data of unit types whose characters have a social profile: the
// type's interests (the key "interests", an array of names of the interests
// flag set) and a profile component for each unit.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class AUnitProfileComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AUnitProfileComponentData, AUnitStaticData)

public:
  AUnitProfileComponentData() : m_uiInterests(0) {}
  ~AUnitProfileComponentData() override = default;

  // Names the interests flag set lacks set no bit; a key that is no array
  // leaves the mask 0. Always true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  void CreateComponent(AUnit* a_pUnit) override;

  Vorlen::TUINT32 GetInterests() const { return m_uiInterests; }

private:
  Vorlen::TUINT32 m_uiInterests;
};
