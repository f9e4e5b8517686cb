// Waits until the game has been in the game state "state1" (a class name)
// in one frame and is in "state2" in a later one.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AGameStateActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AGameStateActivity, AInteractionActivity)

public:
  AGameStateActivity() = default;
  ~AGameStateActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  // One byte: the first state has been seen.
  Vorlen::TINT32 GetDataSize() override { return 1; }
  Vorlen::TINT32 Start(AInteractionSequence* a_pSequence) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

private:
  Vorlen::TPString8 m_FirstState;
  Vorlen::TPString8 m_SecondState;
};
