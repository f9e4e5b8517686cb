// Suggests a state machine to the first unit of its category, after
// writing "drivestrength" into its "suggestion" attribute, and runs the
// "true" branch when the unit's behaviour took the machine, else "false".
#pragma once

#include "Units/Activities/AInteractionActivityBoolean.h"
#include "Plugins/PPropertyParser/PProperties.h"
#include "Vorlen/TPString8.h"

class ASuggestionActivity : public AInteractionActivityBoolean
{
  TDECLARE_CLASS(ASuggestionActivity, AInteractionActivityBoolean)

public:
  ASuggestionActivity() : m_pFSMParams(TNULL), m_fDriveStrength(0.0f) {}
  // Releases the arguments.
  ~ASuggestionActivity() override;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TPString8 m_FSM;
  PProperties::PPropertyValueArray* m_pFSMParams;
  // 0 without "drivestrength".
  Vorlen::TFLOAT m_fDriveStrength;
};
