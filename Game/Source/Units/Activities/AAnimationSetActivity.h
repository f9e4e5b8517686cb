// Gives each participant's animatable object the named animation set (its
// type's first set when it has none of that name); a character or alien
// controller takes the set too and every animation stops.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AAnimationSetActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AAnimationSetActivity, AInteractionActivity)

public:
  AAnimationSetActivity() = default;
  ~AAnimationSetActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TPString8 m_AnimationSetName;
};
