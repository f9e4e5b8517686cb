// The older gift activity on the single gift a gift component holds:
// "remove" deletes a participant's gift, "swap" moves the gift of
// participant 0 to participant 1 (the other way round for another
// category; a new gift of "object" when there is none) and branches on
// whether it was taken, with "suggestfsm" suggesting a machine to the
// receiver; otherwise each unit of the category is offered a new gift.
#pragma once

#include "Units/Activities/AInteractionActivityBoolean.h"
#include "Vorlen/TPString8.h"

class AGift_DeprecatedActivity : public AInteractionActivityBoolean
{
  TDECLARE_CLASS(AGift_DeprecatedActivity, AInteractionActivityBoolean)

public:
  AGift_DeprecatedActivity() : m_bSwap(TFALSE), m_bRemove(TFALSE), m_bSuggest(TFALSE) {}
  ~AGift_DeprecatedActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  void Swap(AInteractionSequence* a_pSequence);
  void ApplySuggestion(AUnit* a_pUnit);

  Vorlen::TPString8 m_Object;
  Vorlen::TBOOL m_bSwap;
  Vorlen::TBOOL m_bRemove;
  Vorlen::TBOOL m_bSuggest;
  Vorlen::TPString8 m_SuggestFSM;
  Vorlen::TPString8 m_ForceTrigger;
  Vorlen::TPString8 m_OverrideTrigger;
};
