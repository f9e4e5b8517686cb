// Names a mini-game state ("minigamestate", kept for the data) and
// finishes at once.
#pragma once

#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AMiniGameRecruitmentActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AMiniGameRecruitmentActivity, AInteractionActivity)

public:
  AMiniGameRecruitmentActivity() = default;
  ~AMiniGameRecruitmentActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;

  const Vorlen::TPString8& GetMiniGameState() const { return m_MiniGameState; }

private:
  Vorlen::TPString8 m_MiniGameState;
};
