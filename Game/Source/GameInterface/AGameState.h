// One screen or mode of play on the game-state controller's stack.
// Least version: only what its callers need so far.
#pragma once

#include "Input/TInputInterface.h"
#include "Vorlen/TObject.h"

class AGameState : public Vorlen::TObject
{
  TDECLARE_CLASS(AGameState, Vorlen::TObject)

public:
  AGameState() : m_bEnded(TFALSE), m_pFollowingState(TNULL) {}
  // A following state that was never pushed goes with it.
  ~AGameState() override;

  // Pushed on the stack, and popped from it.
  virtual void OnInsertion() {}
  virtual void OnRemoval() {}
  // Became the top state, and stopped being it.
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  // Every frame while on top.
  virtual Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) { return TTRUE; }
  // Every drawn frame while on the stack: in the world pass, after the
  // scene's second model pass, and in the overlay pass.
  virtual void OnRender(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void OnPostRender(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void OnRenderOverlay(Vorlen::TFLOAT a_fDeltaTime) {}

  // An input event while on top; true when handled.
  virtual Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent& a_rEvent) { return TFALSE; }

  // The state is done: the controller pops it after its update and pushes
  // a_pFollowing (null: none), which it owns from then on.
  void EndState(AGameState* a_pFollowing);
  Vorlen::TBOOL IsEnded() const { return m_bEnded; }
  // Hands the following state over to the caller.
  AGameState* TakeFollowingState();

private:
  Vorlen::TBOOL m_bEnded;
  AGameState* m_pFollowingState;
};
