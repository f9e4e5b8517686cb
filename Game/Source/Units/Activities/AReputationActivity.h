// Adds or removes reputation flags of the units of its category: their own
// word, or with "playerreputation" the player reputation word.
#pragma once

#include "Units/Activities/AInteractionActivity.h"

class AReputationActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AReputationActivity, AInteractionActivity)

public:
  enum Action : Vorlen::TUINT8
  {
    ACTION_ADD = 0x1,
    ACTION_REMOVE = 0x2,
    ACTION_PLAYER = 0x4,
  };

  AReputationActivity() : m_uiMask(0), m_ui8Action(0) {}
  ~AReputationActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TUINT32 m_uiMask;
  Vorlen::TUINT8 m_ui8Action;
};
