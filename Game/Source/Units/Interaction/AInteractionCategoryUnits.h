// Visiting the units of a participant category of a sequence: every
// participant in the category's range whose unit is not null.
#pragma once

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionSequence.h"

template <typename Fn>
void InteractionForEachCategoryUnit(AInteractionSequence* a_pSequence, Vorlen::TINT32 a_iCategory, Fn a_fnVisit)
{
  if (!a_pSequence) return;
  const AInteractionSequence::t_Participants::Iterator itEnd = a_pSequence->EndCategory(a_iCategory);
  for (AInteractionSequence::t_Participants::Iterator it = a_pSequence->BeginCategory(a_iCategory); it != itEnd; ++it)
    if (AUnit* pUnit = it->GetUnit()) a_fnVisit(pUnit);
}

// A data value that counts as true: any non-zero payload.
inline Vorlen::TBOOL InteractionIsTrue(const PBPropertyValue* a_pValue)
{
  return a_pValue && a_pValue->GetPayload() != 0;
}
