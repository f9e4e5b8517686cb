// "action" "wait": waits for the day phase "phase" (never finishes without
// one); "setto" and "advancephase" finish at once and change nothing.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AGameTimeActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AGameTimeActivity, AInteractionActivity)

public:
  enum ActionFlags : Vorlen::TUINT8
  {
    ACTION_WAIT = 1,
    ACTION_SETTO = 2,
    ACTION_ADVANCEPHASE = 4,
  };

  AGameTimeActivity() : m_uiActionFlags(0), m_iPhase(0) {}
  ~AGameTimeActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  // "dawn" 0 to "night" 4; -1 for another name.
  static Vorlen::TINT32 GetPhaseFromName(const char* a_szName);

private:
  Vorlen::TUINT8 m_uiActionFlags;
  Vorlen::TINT32 m_iPhase;
};
