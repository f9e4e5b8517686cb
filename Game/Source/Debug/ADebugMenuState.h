// The game state laid over the current one while the engine's debug menu is
// open: it pauses the game, uses up every input event (the menu reads the
// debug keys itself) and hides the menu when it goes. Requests of the
// menu's commands (close, open the network editor, enter a cheat) run on
// its next update, after the menu has closed, from the state stack's own
// update. At most one is open.
#pragma once

#include "GameInterface/Stack/AGameState.h"

class AInputMap;

enum ADebugMenuAction : Vorlen::TINT32
{
  ADebugMenuAction_None = 0,
  ADebugMenuAction_Close = 1,
  ADebugMenuAction_NetworkEditor = 2,
  ADebugMenuAction_Cheat = 3,
};

class ADebugMenuState : public AGameState
{
  TDECLARE_CLASS(ADebugMenuState, AGameState)

public:
  // The input map of the state below, which holds the closing command.
  explicit ADebugMenuState(AInputMap* a_pInputMap = TNULL);
  ~ADebugMenuState() override;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override { return TTRUE; }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;

  // The game-state controller's hook for every event, after the mods'
  // window and the cheat catcher: true when the event is used up. The
  // "DebugMenu" command opens the menu over the top state and closes it.
  static Vorlen::TBOOL HandleInput(AGameState* a_pTop, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // Opens the state over the current one when allowed; true when one is
  // open afterwards.
  static Vorlen::TBOOL Open();
  // Stored in the open state for its next update; false when none is open.
  static Vorlen::TBOOL RequestAction(Vorlen::TINT32 a_iAction, Vorlen::TINT32 a_iArgument = 0);
  static Vorlen::TBOOL CanOpenOver(AGameState* a_pState);
  // The "DebugMenu" command (52) of the map, or the grave key without one.
  static Vorlen::TBOOL IsToggleEvent(AInputMap* a_pInputMap, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // The open state, or null.
  static ADebugMenuState* GetCurrent() { return ms_pCurrent; }
  static Vorlen::TBOOL IsOpen() { return ms_pCurrent != TNULL; }

  // True when the action removed the state.
  Vorlen::TBOOL RunAction(Vorlen::TINT32 a_iAction, Vorlen::TINT32 a_iArgument);
  Vorlen::TINT32 GetPendingAction() const { return m_iPendingAction; }
  Vorlen::TBOOL WasPaused() const { return m_bWasPaused; }
  Vorlen::TBOOL IsCloseRequested() const { return m_bCloseRequested; }

private:
  // Through the root task, which also pauses the game's clocks, when there
  // is one.
  static void SetGamePaused(Vorlen::TBOOL a_bPaused);
  // Pushes a new state over the top state.
  static void PushOver(AGameState* a_pTop);

  AInputMap* m_pToggleMap;
  Vorlen::TINT32 m_iPendingAction;
  Vorlen::TINT32 m_iActionArgument;
  Vorlen::TBOOL m_bWasPaused;
  Vorlen::TBOOL m_bCloseRequested;

  static ADebugMenuState* ms_pCurrent;
};
