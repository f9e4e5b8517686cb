// The static data of unit types whose characters respawn near the player:
// the base name of the respawn goals ("goal") and a respawn component for
// each unit.
#pragma once

#include "Units/Core/AUnitStaticData.h"
#include "Vorlen/TPString8.h"

class ARespawnComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(ARespawnComponentData, AUnitStaticData)

public:
  ARespawnComponentData() = default;
  ~ARespawnComponentData() override = default;

  // The block is not read: the name is "goal". True.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  void CreateComponent(AUnit* a_pUnit) override;

  const Vorlen::TPString8& GetGoalName() const { return m_strGoalName; }

private:
  Vorlen::TPString8 m_strGoalName;
};
