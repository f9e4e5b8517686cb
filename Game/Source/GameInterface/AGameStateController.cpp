/*
 * Keeps an owned stack of states in a fixed array and passes updates and input to the top one. A
 * state ends itself by marking it with EndState; the controller replaces it only after its update
 * has returned, so no state is deleted while its own update runs. Pushing and popping pair the
 * insertion and activation calls with their opposites.
 */
#include "GameInterface/AGameStateController.h"

#include "ACheatActivator.h"
#include "Mod/AImGui.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameStateController, TTask, 0, 1)

AGameStateController::AGameStateController() : m_iNumStates(0) {}

AGameStateController::~AGameStateController()
{
  ResetStack();
}

TBOOL AGameStateController::OnCreate()
{
  PushState(new AGameState);
  return TTask::OnCreate();
}

TBOOL AGameStateController::OnUpdate(TFLOAT a_fDeltaTime)
{
  AGameState* pState = GetCurrentState();
  if (pState) pState->OnUpdate(a_fDeltaTime);

  // The safe point: no state is running now.
  while ((pState = GetCurrentState()) && pState->IsEnded())
  {
    // Taken before the pop, because the pop deletes the state and its destructor would delete the
    // following one. The loop then checks the new top, which may have ended during its own
    // insertion.
    AGameState* pFollowing = pState->TakeFollowingState();
    PopCurrentGameState();
    if (pFollowing) PushState(pFollowing);
  }
  return TTRUE;
}

void AGameStateController::OnDestroy()
{
  // The destructor calls this again; an emptied stack makes that a no-op.
  ResetStack();
  TTask::OnDestroy();
}

void AGameStateController::PushState(AGameState* a_pState)
{
  if (!a_pState) return;
  // With 32 states on the stack the next one is refused, and deleted because ownership has already
  // passed here.
  if (!TVERIFY(m_iNumStates < MAX_NUM_STATES))
  {
    delete a_pState;
    return;
  }
  if (AGameState* pTop = GetCurrentState()) pTop->OnDeactivate();
  // The state is on the stack before its callbacks run, so GetCurrentState already returns it
  // there.
  m_apStates[m_iNumStates++] = a_pState;
  a_pState->OnInsertion();
  a_pState->OnActivate();
}

void AGameStateController::PopCurrentGameState()
{
  AGameState* pState = GetCurrentState();
  if (!pState) return;
  pState->OnDeactivate();
  pState->OnRemoval();
  // The count drops only after both callbacks, so they still see this state as the top.
  m_iNumStates--;
  delete pState;
  if (AGameState* pTop = GetCurrentState()) pTop->OnActivate();
}

void AGameStateController::ResetStack()
{
  while (m_iNumStates > 0)
  {
    // Unlike a single pop, this lowers the count before the callbacks and does not activate the
    // state underneath, which goes next.
    AGameState* pState = m_apStates[--m_iNumStates];
    pState->OnDeactivate();
    pState->OnRemoval();
    delete pState;
  }
}

TBOOL AGameStateController::IsCurrentState(const TClass* a_pClass) const
{
  AGameState* pState = GetCurrentState();
  return pState && a_pClass && pState->IsA(a_pClass);
}

AGameState* AGameStateController::FindGameStateOnStack(const char* a_szClassName) const
{
  if (!a_szClassName) return TNULL;
  // The search runs from the top down and compares the state's own class name, so a derived class
  // does not match its base's name, unlike in IsCurrentState.
  for (TINT32 i = m_iNumStates - 1; i >= 0; i--)
    if (T2String8::Compare(m_apStates[i]->GetClass()->GetName(), a_szClassName) == 0) return m_apStates[i];
  return TNULL;
}

void AGameStateController::RenderStates(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < m_iNumStates; i++) m_apStates[i]->OnRender(a_fDeltaTime);
}

void AGameStateController::PostRenderStates(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < m_iNumStates; i++) m_apStates[i]->OnPostRender(a_fDeltaTime);
}

void AGameStateController::RenderStatesOverlay(TFLOAT a_fDeltaTime)
{
  for (TINT32 i = 0; i < m_iNumStates; i++) m_apStates[i]->OnRenderOverlay(a_fDeltaTime);
}

TBOOL AGameStateController::ProcessInput(const TInputInterface::InputEvent& a_rEvent)
{
  if (AImGui* pImGui = AImGui::GetSingleton())
    if (pImGui->ProcessInput(a_rEvent)) return TTRUE;
  if (m_iNumStates > 1)
  {
    if (ACheatActivator* pCheats = ACheatActivator::GetSingleton())
    {
      if (!pCheats->IsListening())
        pCheats->ResetKeys();
      else if (pCheats->ProcessInput(&a_rEvent))
        return TTRUE;
    }
  }
  AGameState* pState = GetCurrentState();
  return pState && pState->ProcessInput(a_rEvent);
}
