/*
 * Fills the question and answer strings from the property block. Keys that match neither are
 * passed over here, and the whole block then goes on to the base class's Parse, whose result is
 * the one returned.
 */
#include "Units/Activities/AAnswerActivity.h"

#include "Units/Interaction/AInteractionData.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnswerActivity, AInteractionActivity, 0, 1)

TBOOL AAnswerActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (AInteractionData::IsKey(szName, "question"))
      AInteractionData::ReadPString(pProperty->GetValue(), m_Question, "AAnswerActivity", szName);
    else if (AInteractionData::IsKey(szName, "answer"))
      AInteractionData::ReadPString(pProperty->GetValue(), m_Answer, "AAnswerActivity", szName);
  }
  return AInteractionActivity::Parse(a_pBlock);
}
