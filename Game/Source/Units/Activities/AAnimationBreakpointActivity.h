// Builds an animation breakpoint from its data (its "Type" names the kind)
// and finishes at once; the breakpoint is not used further.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class AAnimationBreakpoint;

class AAnimationBreakpointActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AAnimationBreakpointActivity, AInteractionActivity)

public:
  AAnimationBreakpointActivity() : m_pBreakpoint(TNULL) {}
  ~AAnimationBreakpointActivity() override;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence*) override { return RESULT_FINISHED; }

  AAnimationBreakpoint* GetBreakpoint() const { return m_pBreakpoint; }

private:
  AAnimationBreakpoint* m_pBreakpoint;
};
