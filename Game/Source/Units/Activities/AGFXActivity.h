// The activity that shows ("visible" true) or hides ("visible" false) the
// animated units among the participants of its category.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class AGFXActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AGFXActivity, AInteractionActivity)

public:
  enum Visibility : Vorlen::TINT32
  {
    VISIBILITY_KEEP = 0,
    VISIBILITY_SHOW = 1,
    VISIBILITY_HIDE = 2,
  };

  AGFXActivity() : m_eVisibility(VISIBILITY_KEEP) {}
  ~AGFXActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TINT32 GetVisibility() const { return m_eVisibility; }

private:
  Vorlen::TINT32 m_eVisibility;
};
