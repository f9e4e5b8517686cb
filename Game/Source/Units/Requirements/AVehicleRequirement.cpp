/*
 * Parse reads which bike state is wanted, and Evaluate compares it with the bike manager's state
 * and writes the outcome to the mask's weight.
 */
#include "Units/Requirements/AVehicleRequirement.h"

#include "Helpers/ABikeManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Interaction/AInteractionData.h"

using namespace Vorlen;

TDEFINE_CLASS(AVehicleRequirement, AInteractionRequirement, 0, 1)

TBOOL AVehicleRequirement::Parse(const PBProperties* a_pBlock)
{
  // Without a block or the property, the flag keeps its earlier value.
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("bikeflag") : TNULL)
    AInteractionData::ReadBool(pValue, m_bBikeFlag, "AVehicleRequirement", "bikeflag");
  return AInteractionRequirement::Parse(a_pBlock);
}

void AVehicleRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  // No manager counts as an inactive bike, so a false flag then passes.
  const TBOOL bActive = pBikes && pBikes->IsActive();
  const TBOOL bPass = m_bBikeFlag ? bActive : !bActive;
  // A failed test with m_bInvert set gives 1: false != true.
  m_oMask.m_fWeight = bPass != m_bInvert ? 1.0f : 0.0f;
}
