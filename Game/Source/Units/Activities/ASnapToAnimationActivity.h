// With "waitforplayend", waits while the unit of its category (primary by
// default) still plays "animation"; otherwise finishes at once.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class ASnapToAnimationActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASnapToAnimationActivity, AInteractionActivity)

public:
  ASnapToAnimationActivity() : m_bWaitForPlayEnd(TFALSE) { m_eCategory = 0; }
  ~ASnapToAnimationActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TPString8 m_AnimationName;
  Vorlen::TBOOL m_bWaitForPlayEnd;
};
