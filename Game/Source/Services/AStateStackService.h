// What the world asks of the game-state stack: the transition flag word, the
// states and their modes (where the player is: see AGameMode), the pushes,
// pops and child states, the overlay, the pause, the save, and the requests
// to the screens above the world (AScreenRequest). Get never returns null:
// until the game system sets the game-state controller, a silent service
// answers (no states, no flags, requests unanswered).
#pragma once

#include "Core/Types.h"
#include "Services/AGameMode.h"
#include "Services/AScreenRequest.h"

class AGameState;

class AStateStackService
{
public:
  static AStateStackService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(AStateStackService* a_pService) { ms_pService = a_pService; }
  // The live state stack itself, for the screens above it: set by the stack
  // while it lives, whatever face the world is given; null without one.
  static AStateStackService* GetStack() { return ms_pStack; }

  // Bits of the flag word: input ignored, an action at the next update, exit
  // requested.
  static constexpr Vorlen::TUINT16 FLAG_IGNORE_INPUT = 0x0001;
  static constexpr Vorlen::TUINT16 FLAG_IMMEDIATE = 0x0010;
  static constexpr Vorlen::TUINT16 FLAG_EXIT_REQUESTED = 0x0400;

  virtual ~AStateStackService();

  // The flag word; bits added, starting a fade (SetFlags) or not (AddFlags).
  virtual Vorlen::TUINT16 GetFlags() const { return 0; }
  virtual void SetFlags(Vorlen::TUINT16 a_uiFlags) {}
  virtual void AddFlags(Vorlen::TUINT16 a_uiFlags) {}

  virtual Vorlen::TINT32 GetNumStates() const { return 0; }
  // The current (top) state, and its mode; null and MODE_SCREEN for none.
  virtual AGameState* GetCurrentState() const { return TNULL; }
  virtual AGameMode::Mode GetCurrentMode() const { return AGameMode::MODE_SCREEN; }
  // The lowest state of the mode on the stack (children not searched);
  // null for none.
  virtual AGameState* FindState(AGameMode::Mode a_eMode) const { return TNULL; }
  // For data and the screens that name a state by its class: the lowest
  // state of exactly that class on the stack (NAME_ON_STACK), or the current
  // state when it is of the class or derived from it (NAME_CURRENT), or of
  // the class itself (NAME_CURRENT_EXACTLY); null otherwise.
  enum NameMatch : Vorlen::TINT32
  {
    NAME_ON_STACK,
    NAME_CURRENT,
    NAME_CURRENT_EXACTLY,
  };
  virtual AGameState* FindNamedState(const char* a_szClass, NameMatch a_eMatch) const { return TNULL; }

  // Takes the state; on a full stack it dies at once.
  virtual void PushState(AGameState* a_pState) {}
  // The state (it must be the current one) popped.
  virtual void PopState(AGameState* a_pState) {}
  virtual void PopCurrentGameState() {}
  // Takes the state: it replaces the current one (above the bottom state).
  virtual void ReplaceState(AGameState* a_pState) {}
  // The current state's first descendant of the mode leaves (when it has
  // one).
  virtual void RemoveChildState(AGameMode::Mode a_eMode) {}
  // The current state's update run now, from outside the stack's own frame
  // (a fade's end): as in the stack's frame, the states that die in it are
  // freed only once it has returned.
  virtual void UpdateCurrentState(Vorlen::TFLOAT a_fDeltaTime) {}

  // The game-state overlay shown or hidden.
  virtual void ShowOverlay(Vorlen::TBOOL a_bShow, Vorlen::TBOOL a_bHideHUD, Vorlen::TFLOAT a_fAlpha, Vorlen::TBOOL a_bOnCurrent) {}
  // The alpha the next fade starts from when it asks for the overlay goal.
  virtual void SetOverlayGoal(Vorlen::TFLOAT a_fGoal) {}
  // The sound lowered with the next fade-out, or not.
  virtual void SetFadeSound(Vorlen::TBOOL a_bSet) {}
  // Pauses or resumes the game's task tree.
  virtual void SetGamePaused(Vorlen::TBOOL a_bPaused) {}
  // The player's progress saved (the first save, forced, the settings only).
  virtual void SaveCurrentGameState(Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bForce, Vorlen::TBOOL a_bSettingsOnly) {}

  // A request to the screens, answered at once in its result fields (a
  // request made on the spot is sent the same way, its answer dropped).
  virtual void Request(AScreenRequest& a_rRequest) {}
  void Request(AScreenRequest&& a_rRequest) { Request(a_rRequest); }

protected:
  static void SetStack(AStateStackService* a_pStack) { ms_pStack = a_pStack; }

private:
  static AStateStackService& Silent();
  static AStateStackService* ms_pService;
  static AStateStackService* ms_pStack;
};
