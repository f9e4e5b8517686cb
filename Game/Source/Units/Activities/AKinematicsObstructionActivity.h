// Makes the participants one obstacle for other units' steering: attaches
// the obstruction message and creates its obstruction; finishes at once.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class AKinematicsObstructionActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AKinematicsObstructionActivity, AInteractionActivity)

public:
  AKinematicsObstructionActivity() = default;
  ~AKinematicsObstructionActivity() override = default;

  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
};
