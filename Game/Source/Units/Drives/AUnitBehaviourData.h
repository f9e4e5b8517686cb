// The static data of unit types whose units run state-machine scripts: the
// default script, started when a unit is made, and the unit's AUnitBehaviour.
#pragma once

#include "Units/Core/AUnitStaticData.h"
#include "Vorlen/TPString8.h"

class AUnitBehaviourData : public AUnitStaticData
{
  TDECLARE_CLASS(AUnitBehaviourData, AUnitStaticData)

public:
  AUnitBehaviourData() = default;
  ~AUnitBehaviourData() override = default;

  // "defaultfsm". True.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  // The behaviour, running the default script when it is loaded.
  void CreateComponent(AUnit* a_pUnit) override;

  const Vorlen::TPString8& GetDefaultFSMName() const { return m_strDefaultFSM; }

private:
  Vorlen::TPString8 m_strDefaultFSM;
};
