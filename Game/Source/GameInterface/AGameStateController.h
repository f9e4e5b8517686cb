// The game-state stack: a child of the root task that updates the top state
// each frame and offers it the input events. It holds its base state from its
// creation until its stack is emptied.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "Input/TInputInterface.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGameStateController : public Vorlen::TTask, public Vorlen::TSingleton<AGameStateController>
{
  TDECLARE_CLASS(AGameStateController, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_STATES = 32;

  AGameStateController();
  ~AGameStateController() override;

  // Pushes the base state.
  Vorlen::TBOOL OnCreate() override;
  // Updates the top state, then replaces the states that ended.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;

  // Offers the event to the mods window, then (with more than the base
  // state on the stack) to the cheat-code catcher, then to the top state;
  // true when one of them handled it.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent& a_rEvent);

  // The controller owns the state from now on; a full stack refuses (and
  // deletes) it.
  void PushState(AGameState* a_pState);
  void PopCurrentGameState();
  // Pops and destroys every state, the base state too.
  void ResetStack();

  // OnRender, OnPostRender or OnRenderOverlay of every state on the stack,
  // the bottom one first.
  void RenderStates(Vorlen::TFLOAT a_fDeltaTime);
  void PostRenderStates(Vorlen::TFLOAT a_fDeltaTime);
  void RenderStatesOverlay(Vorlen::TFLOAT a_fDeltaTime);

  AGameState* GetCurrentState() const { return m_iNumStates > 0 ? m_apStates[m_iNumStates - 1] : TNULL; }
  // True when the top state is of the class or of one derived from it.
  Vorlen::TBOOL IsCurrentState(const Vorlen::TClass* a_pClass) const;
  AGameState* FindGameStateOnStack(const char* a_szClassName) const;
  Vorlen::TINT32 GetNumStates() const { return m_iNumStates; }

private:
  AGameState* m_apStates[MAX_NUM_STATES];
  Vorlen::TINT32 m_iNumStates;
};
