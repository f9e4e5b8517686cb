// The static data of unit types whose characters learn facts about the
// player: it gives each unit a player-knowledge component.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class AUnitPlayerKnowledgeComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AUnitPlayerKnowledgeComponentData, AUnitStaticData)

public:
  AUnitPlayerKnowledgeComponentData() = default;
  ~AUnitPlayerKnowledgeComponentData() override = default;

  void CreateComponent(AUnit* a_pUnit) override;
};
