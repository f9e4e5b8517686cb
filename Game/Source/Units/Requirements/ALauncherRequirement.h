// The player's active squirt launcher is exactly the "normal" or the
// "aimed" kind; any other "launcher" value is always satisfied. The weight
// alone answers.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class ALauncherRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(ALauncherRequirement, AInteractionRequirement)

public:
  ALauncherRequirement() = default;
  ~ALauncherRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_Launcher;
};
