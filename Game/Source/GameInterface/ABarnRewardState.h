// The barn reward screen: shows the reward of an index for an item (and a
// flag of the reward) over the game.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "Vorlen/TPString8.h"

class ABarnRewardState : public AGameState
{
  TDECLARE_CLASS(ABarnRewardState, AGameState)

public:
  ABarnRewardState(Vorlen::TINT32 a_iReward, const Vorlen::TPString8& a_rItem, Vorlen::TINT32 a_iFlag)
      : m_iReward(a_iReward), m_Item(a_rItem), m_iFlag(a_iFlag)
  {
  }
  ~ABarnRewardState() override = default;

  Vorlen::TINT32 GetReward() const { return m_iReward; }
  const Vorlen::TPString8& GetItem() const { return m_Item; }
  Vorlen::TINT32 GetFlag() const { return m_iFlag; }

private:
  Vorlen::TINT32 m_iReward;
  Vorlen::TPString8 m_Item;
  Vorlen::TINT32 m_iFlag;
};
