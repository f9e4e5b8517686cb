// The mini-game "minigame" can be replayed: weight 1.0, else -1.0 (2.0 and
// 0.0 inverted), so that an unavailable replay fails the interaction.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AReplayRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AReplayRequirement, AInteractionRequirement)

public:
  AReplayRequirement() = default;
  ~AReplayRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_MiniGame;
};
