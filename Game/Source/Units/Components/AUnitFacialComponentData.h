// The static data of characters with a face: the head-turn limits, the
// head-turn speed and the head bone; it gives each unit a facial component.
#pragma once

#include "Units/Core/AUnitStaticData.h"
#include "Vorlen/TPString8.h"

class AUnitFacialComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AUnitFacialComponentData, AUnitStaticData)

public:
  AUnitFacialComponentData();
  ~AUnitFacialComponentData() override = default;

  // Absent keys keep their defaults; always true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  // A new component from the general heap, initialised with the unit.
  void CreateComponent(AUnit* a_pUnit) override;

  // Radians.
  Vorlen::TFLOAT m_fLookUpLimit;
  Vorlen::TFLOAT m_fLookDownLimit;
  Vorlen::TFLOAT m_fLookLeftLimit;
  Vorlen::TFLOAT m_fLookRightLimit;
  Vorlen::TFLOAT m_fLookSpeed;
  Vorlen::TPString8 m_strBoneName;
};
