// Asks whether the player wants to sleep, or (in notice mode) only shows
// the notice that the game cannot be saved while a quest is assigned.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"

class ASleepCycleChooseState : public AGameState
{
  TDECLARE_CLASS(ASleepCycleChooseState, AGameState)

public:
  ASleepCycleChooseState() : m_bDone(TFALSE), m_bNoticeMode(TFALSE) {}
  ~ASleepCycleChooseState() override = default;

  void SetNoticeMode(Vorlen::TBOOL a_bNoticeMode) { m_bNoticeMode = a_bNoticeMode; }
  Vorlen::TBOOL IsNoticeMode() const { return m_bNoticeMode; }

private:
  Vorlen::TBOOL m_bDone;
  Vorlen::TBOOL m_bNoticeMode;
};
