/*
 * Clears the mask and zeroes the weight when refusing; otherwise it leaves the mask untouched.
 */
#include "Units/Requirements/APlaceholderRequirement.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APlaceholderRequirement, AInteractionRequirement, 0, 1)

void APlaceholderRequirement::Evaluate(const AInteractionUnitList&)
{
  if (!m_bRefuses) return;
  m_oMask.Clear();
  m_oMask.m_fWeight = 0.0f;
}
