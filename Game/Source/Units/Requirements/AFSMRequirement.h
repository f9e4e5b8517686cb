// Units whose behaviour has the current drive "drive", runs the machine
// "fsm" and is in its state "fsmstate" (a called machine's while it runs);
// empty names are not tested.
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AFSMRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AFSMRequirement, AInteractionRequirement)

public:
  AFSMRequirement() = default;
  ~AFSMRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

private:
  Vorlen::TPString8 m_strDrive;
  Vorlen::TPString8 m_strFSM;
  Vorlen::TPString8 m_strFSMState;
};
