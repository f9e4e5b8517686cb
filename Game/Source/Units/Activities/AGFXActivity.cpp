/*
 * Reads one optional switch from the interaction data and, when played, applies it in a single
 * update to the matching participants, which stay as they are if the switch was absent or
 * unreadable.
 */
#include "Units/Activities/AGFXActivity.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;

TDEFINE_CLASS(AGFXActivity, AInteractionActivity, 0, 1)

TBOOL AGFXActivity::Parse(const PBProperties* a_pBlock)
{
  if (const PBPropertyValue* pValue = a_pBlock ? a_pBlock->GetProperty("visible") : TNULL)
  {
    TBOOL bVisible = TTRUE;
    if (AInteractionData::ReadBool(pValue, bVisible, "AGFXActivity", "visible")) m_eVisibility = bVisible ? VISIBILITY_SHOW : VISIBILITY_HIDE;
  }
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AGFXActivity::Update(AInteractionSequence* a_pSequence)
{
  // Leaves before the loop, since the comparison below would turn "keep" into false and hide the
  // units.
  if (m_eVisibility == VISIBILITY_KEEP) return RESULT_FINISHED;
  const AInteractionSequence::t_Participants::Iterator itEnd = a_pSequence->EndCategory(m_eCategory);
  for (AInteractionSequence::t_Participants::Iterator it = a_pSequence->BeginCategory(m_eCategory); it != itEnd; ++it)
  {
    AUnit* pUnit = it->GetUnit();
    // A participant may have no unit, or one of another class, so both tests precede the cast.
    if (pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(pUnit)->SetVisible(m_eVisibility == VISIBILITY_SHOW);
  }
  return RESULT_FINISHED;
}
