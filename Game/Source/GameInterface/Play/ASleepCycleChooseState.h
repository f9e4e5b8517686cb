// Asks whether the player wants to sleep (a message pop-up, skipped when no
// quest is assigned) and on consent pushes the sleep; in notice mode it only
// shows the notice that the game cannot be saved while a quest is assigned.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Vorlen/TGenericListener.h"

class ASleepCycleChooseState : public AGameState
{
  TDECLARE_CLASS(ASleepCycleChooseState, AGameState)

public:
  static constexpr Vorlen::TINT32 ASK_TITLE = 1064;
  static constexpr Vorlen::TINT32 ASK_TEXT = 185;
  static constexpr Vorlen::TINT32 NOTICE_TITLE = 1111;
  static constexpr Vorlen::TINT32 NOTICE_TEXT = 3357;
  // The quest banner's state when the player goes to sleep.
  static constexpr Vorlen::TINT32 SLEEP_BANNER_STATE = 14;

  ASleepCycleChooseState() : m_bDone(TFALSE), m_bNoticeMode(TFALSE) {}
  ~ASleepCycleChooseState() override = default;

  void SetNoticeMode(Vorlen::TBOOL a_bNoticeMode) { m_bNoticeMode = a_bNoticeMode; }
  Vorlen::TBOOL IsNoticeMode() const { return m_bNoticeMode; }
  Vorlen::TBOOL IsDone() const { return m_bDone; }

  // "Quit" is swallowed.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // Once: the pop-up is pushed, or (asking, no quest assigned) the sleep
  // replaces this state at once.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

private:
  static Vorlen::TBOOL OnPopupAnswer(void* a_pCaller, void* a_pOwner, void* a_pData);

  Vorlen::TBOOL m_bDone;
  Vorlen::TBOOL m_bNoticeMode;
  Vorlen::TGenericListener m_oResultListener;
};
