/*
 * Keeps the running game states on a stack and passes the frame's update, input and draw calls to
 * them. A plain state created with the controller sits at the bottom for its whole life, which is
 * why so many tests ask for more than one state. Updates and input go to the top state, while the
 * draw calls reach every state from the bottom up. Requests to leave, restart or load are stored
 * as flags, and a fade to black runs first before the loader is called. Operations that run state
 * code open a SafePoint, so a state that dies under one stays in memory until the outermost one
 * closes.
 */
#include "GameInterface/Stack/AGameStateController.h"

#include <cstring>

#include "AApplication.h"
#include "ACheatActivator.h"
#include "FSM/AFunctionTable.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "GUI/AFadeManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Stack/AGameStateControllerEvent.h"
#include "HUD/AHudManager.h"
#include "Mod/AImGui.h"
#include "Services/AMiniGameService.h"
#include "Sound/ASoundManager.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TPString8.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AGameStateController::ms_oFunctionTable(&TGetClass(AGameStateController), TNULL);

TDEFINE_CLASS_CREATE(AGameStateController)

AGameStateControllerEvent::AGameStateControllerEvent(AGameState* a_pState, TINT32 a_eKind)
    : m_pState(a_pState), m_pStateClass(a_pState ? a_pState->GetClass() : TNULL), m_eKind(a_eKind)
{
}
TDEFINE_CLASS_RECORD(AGameStateController, TTask, 0, 1)

AGameStateController::OverlayData AGameStateController::ms_aOverlays[AGameState::OVERLAY_NUMOF] = {};
TBOOL AGameStateController::ms_bPausedByMenu = TFALSE;

namespace {

// One step of a thirtieth of a second, given to the HUD by callers that have no frame time of
// their own.
constexpr TFLOAT kHUDUpdateTime = 1.0f / 30.0f;

// Looks the controller up when asked, so the function table needs no pointer that could outlive
// it.
void* GetControllerInstance(AFunctionTable*, void*)
{
  return AGameStateController::GetSingleton();
}

TUINT8 GameStateControllerAlphaByte(TFLOAT a_fAlpha)
{
  // Written as a negated test so that a NaN also gives 0. The two clamps keep the cast in range,
  // and the cast truncates: 0.5 gives 127.5 and so 127.
  if (!(a_fAlpha > 0.0f)) return 0;
  if (a_fAlpha >= 1.0f) return 255;
  return TUINT8(a_fAlpha * 255.0f);
}

// False as well when there is no root task, so PopState does not end the application in that case.
TBOOL IsGameSystemCreated()
{
  ARootTask* pRoot = ARootTask::GetSingleton();
  return pRoot && pRoot->IsGameSystemCreated();
}

}  // namespace

void AGameStateController::InitialiseClass()
{
  // The quoted names are independent of the method names: "PopCurrentState" runs
  // PopCurrentGameState and "ResetStackForSingleState" runs RecreateMiniGameState. Renaming a
  // method must leave its string alone, or callers that look it up by name lose it.
  typedef AGameStateController C;
  ms_oFunctionTable.Initialise(&GetControllerInstance);
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<TBOOL, C>("Reset", &C::Reset));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C, const TPString8&>("ResetStackForSingleState", &C::RecreateMiniGameState));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C, TPString8>("CreateAndPushNamedState", &C::CreateAndPushNamedState));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C>("PopCurrentState", &C::PopCurrentGameState));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C, TPString8>("ReturnToNamedState", &C::ReturnToNamedState));
  ms_oFunctionTable.AddFunction(
      new AMethodPointerNArgsRT<void, C, const TPString8&>("CreateAndTransferToNamedState", &C::CreateAndTransferToNamedState));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C, const TPString8&>("CreateAndAddChildState", &C::AddChildStateByName));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<TBOOL, C, const TPString8&>("IsStateOnStack", &C::IsStateOnStack));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C, TPString8>("StartGameState", &C::StartGameState));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C>("FinishGameState", &C::FinishGameState));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<void, C, TBOOL, TBOOL, TBOOL>("SaveCurrentGameState", &C::SaveCurrentGameState));
}

void AGameStateController::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// Safe points

AGameStateController::SafePoint::SafePoint(AGameStateController* a_pController) : m_pController(a_pController)
{
  // Counts nesting, because stack operations call each other and states call back into the
  // controller.
  m_pController->m_iCallDepth++;
}

AGameStateController::SafePoint::~SafePoint()
{
  // Only the outermost scope frees. When ReturnToNamedState calls PopState the depth goes 1, 2, 1,
  // so the popped state survives until ReturnToNamedState itself is done.
  if (--m_pController->m_iCallDepth == 0) AGameState::DeleteDyingStates();
}

// Task

AGameStateController::AGameStateController()
    : m_uiFlags(0), m_fOverlayAlpha(0.0f), m_fVolume(1.0f), m_fOverlayGoal(0.0f), m_iCallDepth(0)
{
  SetStack(this);
}

AGameStateController::~AGameStateController()
{
  TASSERT(m_oStates.Size() == 0);
  // States left behind are freed all the same.
  while (m_oStates.Size() > 0)
  {
    AGameState* pState = m_oStates[m_oStates.Size() - 1];
    m_oStates.PopBack();
    // These states get no OnDeactivate or OnRemoval, unlike those that OnDestroy takes down.
    pState->DeleteLater();
  }
  m_oOverlayElement.RemoveSelf();
  if (m_iCallDepth == 0) AGameState::DeleteDyingStates();
}

TBOOL AGameStateController::OnCreate()
{
  SafePoint oSafePoint(this);
  // This is the permanent bottom state. PopState refuses to take it, and reaching it by popping
  // ends the application.
  InsertGameState(new AGameState);

  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fWidth, fHeight);
  m_oOverlayElement.SetDimensions(fWidth, fHeight);
  m_oOverlayElement.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oOverlayElement.SetInFront();
  m_oOverlayElement.Hide();
  return TTask::OnCreate();
}

TBOOL AGameStateController::OnUpdate(TFLOAT a_fDeltaTime)
{
  SafePoint oSafePoint(this);
  // An immediate request skips the fade. Its flag is cleared before the loader call so that it
  // runs once, and the frame ends here because the loader may have changed the stack.
  if (m_uiFlags & FLAGS_IMMEDIATE)
  {
    m_uiFlags &= TUINT16(~FLAGS_IMMEDIATE);
    if (m_uiFlags & FLAGS_RESTART_MINIGAME)
      AGameLoader::RestartMiniGame(TFALSE);
    else
      AGameLoader::ReturnToFrontEnd(TNULL, TTRUE, TFALSE);
    return TTRUE;
  }

  if (m_oStates.Size() > 1)
  {
    // True means a request was carried out at the end of a fade, so the current state may be a
    // different one and nothing more is done in this frame.
    if (UpdateTransition(a_fDeltaTime)) return TTRUE;
    // The flags are read after the transition step, so the state stands still during a fade but
    // can already be updated in the frame in which a fade-in ends.
    if (!(m_uiFlags & (FLAGS_IGNORE_INPUT | FLAGS_FADE_OUT | FLAGS_FADE_IN))) GetCurrentState()->OnUpdate(a_fDeltaTime);
  }
  UpdateScreenOverlay();
  return TTRUE;
}

void AGameStateController::OnDestroy()
{
  {
    // The inner block closes this safe point, and so frees the dying states, before the base class
    // is destroyed.
    SafePoint oSafePoint(this);
    TASSERT(m_oStates.Size() == 1);
    // Anything left above the bottom state goes with it.
    TBOOL bCurrent = TTRUE;
    while (m_oStates.Size() > 0)
    {
      AGameState* pState = m_oStates[m_oStates.Size() - 1];
      m_oStates.PopBack();
      // Just the top and the bottom state are deactivated. States in between were deactivated when
      // they were covered, but PushState leaves the bottom one active. With three states the
      // argument is true, false, true from the top down.
      pState->Destroy(bCurrent || m_oStates.Size() == 0);
      bCurrent = TFALSE;
    }
    m_oOverlayElement.RemoveSelf();
  }
  TTask::OnDestroy();
}

AFunctionTable* AGameStateController::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

// Queries

AGameState* AGameStateController::GetCurrentState() const
{
  TASSERT_TEXT(m_oStates.Size() > 0, "m_iNumElements > 0", "TASSERT");
  return m_oStates.Size() > 0 ? m_oStates[m_oStates.Size() - 1] : TNULL;
}

AGameState* AGameStateController::GetPreviousState() const
{
  return m_oStates.Size() >= 2 ? m_oStates[m_oStates.Size() - 2] : TNULL;
}

TBOOL AGameStateController::IsCurrentState(const char* a_szClass) const
{
  // Accepts classes derived from the named one, where IsCurrentStateExactly does not. A name
  // without a class gives false.
  return IsCurrentState(TClass::Find(a_szClass));
}

TBOOL AGameStateController::IsCurrentStateExactly(const char* a_szClass) const
{
  return m_oStates.Size() > 0 && GetCurrentState()->GetClass() == TClass::Find(a_szClass);
}

AGameMode::Mode AGameStateController::GetCurrentMode() const
{
  return m_oStates.Size() > 0 ? GetCurrentState()->GetGameMode() : AGameMode::MODE_SCREEN;
}

AGameState* AGameStateController::FindState(AGameMode::Mode a_eMode) const
{
  // The match nearest the bottom wins, and child states are not searched. The bottom state reports
  // MODE_SCREEN, so a search for that mode stops at it.
  for (TINT32 i = 0; i < m_oStates.Size(); i++)
    if (m_oStates[i]->GetGameMode() == a_eMode) return m_oStates[i];
  return TNULL;
}

AGameState* AGameStateController::FindNamedState(const char* a_szClass, NameMatch a_eMatch) const
{
  if (!a_szClass) return TNULL;
  switch (a_eMatch)
  {
  case NAME_ON_STACK: return FindStateOnStack(a_szClass);
  case NAME_CURRENT: return IsCurrentState(a_szClass) ? GetCurrentState() : TNULL;
  case NAME_CURRENT_EXACTLY: return IsCurrentStateExactly(a_szClass) ? GetCurrentState() : TNULL;
  }
  return TNULL;
}

void AGameStateController::RemoveChildState(AGameMode::Mode a_eMode)
{
  AGameState* pCurrent = m_oStates.Size() > 0 ? GetCurrentState() : TNULL;
  // Searches the descendants of the current state, not that state itself. No safe point is opened
  // here, so a removed child waits on the dying list for the next one to close.
  if (AGameState* pChild = pCurrent ? pCurrent->FindChildState(a_eMode) : TNULL) pChild->Remove();
}

void AGameStateController::RemoveChildState(const char* a_szClass)
{
  const TClass* pClass = TClass::Find(a_szClass);
  AGameState* pCurrent = GetCurrentState();
  AGameState* pChild = pCurrent && pClass ? pCurrent->FindChildState(pClass) : TNULL;
  if (pChild) pChild->Remove();
}

void AGameStateController::RequestMiniGameStart(const char* a_szMiniGame, TINT32 a_iLevel)
{
  if (AMiniGameService* pMiniGames = AMiniGameService::GetLive()) pMiniGames->RequestMiniGame(TPString8(a_szMiniGame), a_iLevel);
}

void AGameStateController::SetGamePaused(TBOOL a_bPaused)
{
  if (ARootTask* pRoot = ARootTask::GetSingleton()) pRoot->SetPaused(a_bPaused);
}

TBOOL AGameStateController::IsCurrentState(const TClass* a_pClass) const
{
  AGameState* pState = m_oStates.Size() > 0 ? m_oStates[m_oStates.Size() - 1] : TNULL;
  return pState && a_pClass && pState->IsA(a_pClass);
}

AGameState* AGameStateController::FindGameStateOnStack(const TPString8& a_rName) const
{
  if (a_rName.IsEmpty()) return TNULL;
  // Compares the exact class name, so a derived class does not match, and begins at the bottom of
  // the stack.
  for (TINT32 i = 0; i < m_oStates.Size(); i++)
    if (strcmp(m_oStates[i]->GetClass()->GetName(), a_rName.GetCString()) == 0) return m_oStates[i];
  return TNULL;
}

TBOOL AGameStateController::IsBusy()
{
  AGameStateController* pController = GetSingleton();
  // A transition counts as busy even when the fade manager has nothing running, and the fade
  // manager is asked even when there is no controller.
  if (pController && (pController->m_uiFlags & (FLAGS_FADE_OUT | FLAGS_FADE_IN))) return TTRUE;
  AFadeManager* pFades = AFadeManager::GetSingleton();
  return pFades && pFades->HasActiveFades(TFALSE);
}

// Stack operations

TBOOL AGameStateController::CheckCapacity(AGameState* a_pState)
{
  // The state is handed over even on failure: with a full stack it is put on the dying list, so
  // the caller must not use it after a false result.
  if (TVERIFY_TEXT(m_oStates.Size() < MAX_NUM_STATES, "m_iNumElements < CAPACITY", "TASSERT")) return TTRUE;
  a_pState->DeleteLater();
  return TFALSE;
}

// Opens no safe point and relies on the caller's. Without one, a state that popped itself in
// OnInsertion could be freed while this method still works with it.
void AGameStateController::InsertGameState(AGameState* a_pState)
{
  if (!a_pState || !CheckCapacity(a_pState)) return;
  // Sent before the push, so at this moment the state is not on the stack yet.
  AGameStateControllerEvent::Send(a_pState, AGameStateControllerEvent::KIND_INSERTED);
  m_oStates.PushBack(a_pState);
  a_pState->OnInsertion();
  // A state that left (or covered itself) in its own insertion is not
  // activated: it may be gone by the next safe point.
  if (IsLiveCurrentState(a_pState)) a_pState->Activate();
}

TBOOL AGameStateController::IsLiveCurrentState(const AGameState* a_pState) const
{
  // The pointer is compared before IsDying is read, so a state that is no longer on top is not
  // dereferenced.
  return m_oStates.Size() > 0 && m_oStates[m_oStates.Size() - 1] == a_pState && !a_pState->IsDying();
}

void AGameStateController::PushState(AGameState* a_pState)
{
  SafePoint oSafePoint(this);
  // Capacity is tested before the current state is touched, so a refused push leaves that state
  // active. InsertGameState tests again, since the calls in between run state code that may push.
  if (!a_pState || !CheckCapacity(a_pState)) return;
  // The bottom state is neither deactivated nor suspended when it is covered, which matches
  // PopState never resuming it.
  if (m_oStates.Size() > 1)
  {
    AGameState* pCovered = GetCurrentState();
    pCovered->Deactivate();
    pCovered->Suspend();
  }
  InsertGameState(a_pState);
}

void AGameStateController::PopState(AGameState* a_pState)
{
  SafePoint oSafePoint(this);
  AGameState* pCurrent = m_oStates.Size() > 0 ? m_oStates[m_oStates.Size() - 1] : TNULL;
  if (!TVERIFY_TEXT(a_pState == pCurrent, "a_pGameState == pCurrentGameState", "TASSERT")) return;
  // The bottom state is never popped.
  if (!TVERIFY_TEXT(m_oStates.Size() > 1, "m_oStates.Size() > 1", "TASSERT")) return;

  // Taken off before Destroy, so that code run by the state's own shutdown calls already sees the
  // stack without it.
  m_oStates.PopBack();
  a_pState->Destroy();

  // The last real state has gone. With the game system running this ends the application, so code
  // that wants to swap that state must use ReplaceState and not a pop followed by a push.
  if (m_oStates.Size() == 1)
  {
    if (IsGameSystemCreated()) g_oTheApp.Destroy();
    return;
  }
  AGameState* pTop = GetCurrentState();
  // The popped state is dying but still in memory thanks to the safe point, so its pointer is
  // valid for comparison. OnResume may itself change the stack, hence the check before activation.
  pTop->OnResume(a_pState);
  if (IsLiveCurrentState(pTop)) pTop->Activate();
}

void AGameStateController::PopCurrentGameState()
{
  SafePoint oSafePoint(this);
  TASSERT(m_oStates.Size() > 1);
  if (m_oStates.Size() > 1) PopState(GetCurrentState());
}

void AGameStateController::UpdateCurrentState(TFLOAT a_fDeltaTime)
{
  SafePoint oSafePoint(this);
  // Goes straight to the state, without the transition step and the flag tests that OnUpdate
  // makes, and reaches the bottom state too.
  if (m_oStates.Size() > 0) GetCurrentState()->OnUpdate(a_fDeltaTime);
}

void AGameStateController::ReplaceState(AGameState* a_pState)
{
  SafePoint oSafePoint(this);
  if (!a_pState) return;
  // The state underneath is not resumed or activated in between, and the application does not end
  // when the replaced state was the only one above the bottom. With just the bottom state present
  // this is a plain insertion.
  if (m_oStates.Size() > 1)
  {
    AGameState* pCurrent = GetCurrentState();
    m_oStates.PopBack();
    pCurrent->Destroy();
  }
  InsertGameState(a_pState);
}

void AGameStateController::ResetStack()
{
  SafePoint oSafePoint(this);
  // Refreshed while the current state is still there and not again after the loop, so a black
  // overlay can stay up while the stack is empty of real states.
  UpdateScreenOverlay();
  // Drops pending fades and requests along with the states they were meant for.
  m_uiFlags = 0;
  // Only the top state is still active; the ones below were deactivated when they were covered.
  // Unlike popping, this resumes nothing and does not end the application.
  TBOOL bCurrent = TTRUE;
  while (m_oStates.Size() > 1)
  {
    AGameState* pState = GetCurrentState();
    m_oStates.PopBack();
    pState->Destroy(bCurrent);
    bCurrent = TFALSE;
  }
}

AGameState* AGameStateController::CreateStateByName(const TPString8& a_rClassName)
{
  if (a_rClassName.IsEmpty()) return TNULL;
  // The search is limited to AGameState classes, which is what the static_cast below relies on. An
  // unknown name ends in null, and callers then do nothing with it.
  TClass* pClass = TClass::Find(a_rClassName.GetCString(), &TGetClass(AGameState));
  TObject* pObject = pClass ? pClass->CreateObject() : TNULL;
  return static_cast<AGameState*>(pObject);
}

void AGameStateController::RecreateMiniGameState(const TPString8& a_rClassName)
{
  SafePoint oSafePoint(this);
  m_uiFlags = 0;
  // The stack is emptied before the new state is created, so an unknown name leaves just the
  // bottom state. CreateAndTransferToNamedState creates first and leaves the stack alone in that
  // case.
  ResetStack();
  if (AGameState* pState = CreateStateByName(a_rClassName)) InsertGameState(pState);
}

void AGameStateController::CreateAndPushNamedState(TPString8 a_strClassName)
{
  SafePoint oSafePoint(this);
  if (AGameState* pState = CreateStateByName(a_strClassName)) PushState(pState);
}

void AGameStateController::CreateAndTransferToNamedState(const TPString8& a_rClassName)
{
  SafePoint oSafePoint(this);
  if (AGameState* pState = CreateStateByName(a_rClassName)) ReplaceState(pState);
}

void AGameStateController::AddChildStateByName(const TPString8& a_rClassName)
{
  SafePoint oSafePoint(this);
  if (AGameState* pState = CreateStateByName(a_rClassName)) GetCurrentState()->AddChildState(pState);
}

void AGameStateController::ReturnToNamedState(TPString8 a_strClassName)
{
  SafePoint oSafePoint(this);
  AGameState* pTarget = FindGameStateOnStack(a_strClassName);
  // An unknown name pops nothing. Otherwise each pop resumes and activates the state it uncovers,
  // even one that the next turn of the loop destroys.
  if (!pTarget) return;
  // Bounded: a state that pushes another when it is resumed cannot keep
  // this going.
  for (TINT32 i = 0; i < MAX_NUM_STATES && m_oStates.Size() > 1 && GetCurrentState() != pTarget; i++) PopState(GetCurrentState());
}

// Game-flow requests

void AGameStateController::HideHUD(TFLOAT a_fDeltaTime)
{
  if (m_oStates.Size() == 0) return;
  // Clears the state's own mask only; the masks of its children are stored separately. The HUD is
  // updated at once so that the change does not wait for its next regular update, and nothing here
  // restores the mask.
  GetCurrentState()->GetHUDParams().m_uiFlags = 0;
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->OnUpdate(a_fDeltaTime);
}

void AGameStateController::StartGameState(TPString8 a_strClassName)
{
  SafePoint oSafePoint(this);
  HideHUD(kHUDUpdateTime);
  UpdateScreenOverlay();
  AGameLoader::SetTransitionToGameState(a_strClassName, TTRUE);
}

void AGameStateController::SetSceneTerrain(TINT32 a_iTerrain)
{
  AGameLoader::Terrain_Set(a_iTerrain, TFALSE, TTRUE, 0, 0, 0, 0);
}

void AGameStateController::SpawnSimPlayer()
{
  AGameLoader::SpawnSimPlayer();
}

void AGameStateController::LeaveMiniGame(TBOOL a_bNow)
{
  AGameLoader::LeaveMiniGame(a_bNow);
}

const char* AGameStateController::GetPrevGameStateName() const
{
  const TClass* pPrevious = AGameLoader::GetPrevGameStateClass();
  // Gives an empty string instead of null when there is no previous state.
  return pPrevious ? pPrevious->GetName() : "";
}

// Input

TBOOL AGameStateController::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (!a_pEvent) return TFALSE;
  SafePoint oSafePoint(this);
  if (AImGui* pImGui = AImGui::GetSingleton())
    if (pImGui->ProcessInput(*a_pEvent)) return TTRUE;
  // Input is swallowed, not refused, while a transition blocks it, so the caller does not offer it
  // elsewhere. ImGui has had its chance before this.
  if (m_uiFlags & FLAGS_IGNORE_INPUT) return TTRUE;
  if (m_oStates.Size() <= 1) return TFALSE;

  if (ACheatActivator* pCheats = ACheatActivator::GetSingleton())
  {
    if (!pCheats->IsListening())
      pCheats->ResetKeys();
    else if (pCheats->ProcessInput(a_pEvent))
      return TTRUE;
  }
  if (HandleDebugMenuInput(a_pEvent)) return TTRUE;
  if (AGUISystem* pGUISystem = AGUISystem::GetSingleton())
    if (pGUISystem->ProcessInput(a_pEvent)) return TTRUE;

  // The current state may change on the way: each step asks for it again.
  if (GetCurrentState()->SendInputCommands(a_pEvent)) return TTRUE;
  // The raw event is offered only after the state and its children have refused it as mapped
  // commands.
  return GetCurrentState()->ProcessInput(a_pEvent);
}

// Drawing

void AGameStateController::RenderStates(TFLOAT a_fDeltaTime)
{
  SafePoint oSafePoint(this);
  // Covered states are drawn as well, the bottom one first, so the top state draws last.
  for (TINT32 i = 0; i < m_oStates.Size(); i++) m_oStates[i]->OnRender(a_fDeltaTime);
}

void AGameStateController::PostRenderStates(TFLOAT a_fDeltaTime)
{
  SafePoint oSafePoint(this);
  for (TINT32 i = 0; i < m_oStates.Size(); i++) m_oStates[i]->OnPostRender(a_fDeltaTime);
}

void AGameStateController::RenderStatesOverlay(TFLOAT a_fDeltaTime)
{
  SafePoint oSafePoint(this);
  for (TINT32 i = 0; i < m_oStates.Size(); i++) m_oStates[i]->OnRenderOverlay(a_fDeltaTime);
}

// Transitions and the overlay

void AGameStateController::SetFlag(TUINT16 a_uiFlag, TBOOL a_bSet)
{
  // Changes the bits and nothing else; use SetFlags to start a fade, since that also sets the
  // starting alpha, the volume and the overlay. The cast is needed because ~ widens its operand to
  // int.
  if (a_bSet)
    m_uiFlags |= a_uiFlag;
  else
    m_uiFlags &= TUINT16(~a_uiFlag);
}

void AGameStateController::SetFlags(TUINT16 a_uiFlags)
{
  m_uiFlags |= a_uiFlags;
  m_fVolume = 1.0f;
  // A one-time choice: the fade starts from the stored goal, and the flag is cleared so that the
  // next fade starts from its usual end.
  if (m_uiFlags & FLAGS_FROM_OVERLAY_GOAL)
  {
    m_uiFlags &= TUINT16(~FLAGS_FROM_OVERLAY_GOAL);
    m_fOverlayAlpha = m_fOverlayGoal;
  }
  else
  {
    m_fOverlayGoal = 0.0f;
    // The whole argument is compared, so black is the starting point only when a fade-in is
    // requested alone. Other requests start clear.
    m_fOverlayAlpha = a_uiFlags == FLAGS_FADE_IN ? 1.0f : 0.0f;
  }
  UpdateOverlayAlpha();
  if (m_oStates.Size() > 0) GetCurrentState()->SetOverlay(AGameState::OVERLAY_BLACK);
  UpdateScreenOverlay();
}

void AGameStateController::UpdateOverlayAlpha()
{
  SetBlackOverlayLevel(m_fOverlayAlpha);
}

TBOOL AGameStateController::UpdateTransition(TFLOAT a_fDeltaTime)
{
  // Keeps pCurrent in memory to the end of the method, even when a request below removes it from
  // the stack.
  SafePoint oSafePoint(this);
  if (!TVERIFY(m_oStates.Size() >= 1)) return TFALSE;
  AGameState* pCurrent = GetCurrentState();

  if (m_uiFlags & FLAGS_FADE_OUT)
  {
    // Two units per second make a full fade last half a second: a frame of 0.1 s adds 0.2.
    m_fOverlayAlpha += a_fDeltaTime * 2.0f;
    if (m_uiFlags & FLAGS_FADE_SOUND)
    {
      // The member may run below 0, for instance to -0.2 after 0.6 s; only the copy handed to the
      // sound system is limited.
      m_fVolume -= a_fDeltaTime * 2.0f;
      // The sound system takes volumes in [0, 1] only.
      TFLOAT fVolume = m_fVolume < 0.0f ? 0.0f : (m_fVolume > 1.0f ? 1.0f : m_fVolume);
      if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->SetGlobalVolume(fVolume);
    }
    // The fade ends only above 1, so an alpha of exactly 1 takes one more frame. The false result
    // lets OnUpdate go on to give the overlay element its new colour.
    if (m_fOverlayAlpha <= 1.0f)
    {
      UpdateOverlayAlpha();
      return TFALSE;
    }

    m_uiFlags &= TUINT16(~(FLAGS_FADE_OUT | FLAGS_FADE_SOUND));
    m_fOverlayAlpha = 1.0f;
    UpdateScreenOverlay();
    // The element was refreshed just before, so it stays on the screen while the loader works,
    // although the state no longer asks for an overlay.
    pCurrent->SetOverlay(AGameState::OVERLAY_NONE);

    // Blocked input marks a fade-out that leads to a request. One request is served per fade, in
    // the order of the tests, and with none of the flags set the mini-game is left. Each request
    // flag is cleared before its call, so one that the call sets again is kept.
    if (m_uiFlags & FLAGS_IGNORE_INPUT)
    {
      HideHUD(a_fDeltaTime);
      m_uiFlags &= TUINT16(~FLAGS_IGNORE_INPUT);
      if (m_uiFlags & FLAGS_RETURN_TO_FRONTEND)
      {
        m_uiFlags &= TUINT16(~FLAGS_RETURN_TO_FRONTEND);
        AGameLoader::ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
      }
      else if (m_uiFlags & FLAGS_NEXT_MINIGAME)
      {
        m_uiFlags &= TUINT16(~FLAGS_NEXT_MINIGAME);
        AGameLoader::SetTransitionToMiniGame(AGameLoader::GetNextMiniGame(), TTRUE);
      }
      else if (m_uiFlags & FLAGS_LEAVE_SSEQ)
      {
        m_uiFlags &= TUINT16(~FLAGS_LEAVE_SSEQ);
        AGameLoader::LeaveScriptedSequence(TTRUE);
      }
      else if (m_uiFlags & FLAGS_LOAD_SAVED_GAME)
      {
        m_uiFlags &= TUINT16(~FLAGS_LOAD_SAVED_GAME);
        AGameLoader::LoadSavedGame(TTRUE);
      }
      else if (m_uiFlags & FLAGS_REMOVE_STATE)
      {
        m_uiFlags &= TUINT16(~FLAGS_REMOVE_STATE);
        pCurrent->Remove();
        // The removed state took its overlay with it, so black is put on the conversation,
        // free-roam or barn state to keep the screen dark if that state is now current.
        ShowOverlay(TTRUE, TFALSE, 1.0f, TFALSE);
      }
      else if (m_uiFlags & FLAGS_RESTART_MINIGAME)
      {
        m_uiFlags &= TUINT16(~FLAGS_RESTART_MINIGAME);
        GetCurrentState()->GetGUIElement().Hide();
        AGameLoader::RestartMiniGame(TTRUE);
      }
      else
      {
        pCurrent->GetGUIElement().Hide();
        AGameLoader::LeaveMiniGame(TTRUE);
      }
      m_uiFlags &= TUINT16(~FLAGS_EXIT_REQUESTED);
      return TTRUE;
    }
    // A new game is started by a fade-out that did not block input, so it is tested apart from the
    // requests above.
    if (m_uiFlags & FLAGS_NEW_GAME)
    {
      m_uiFlags &= TUINT16(~FLAGS_NEW_GAME);
      AGameLoader::StartNewGame();
      m_uiFlags &= TUINT16(~FLAGS_EXIT_REQUESTED);
      return TTRUE;
    }
    UpdateOverlayAlpha();
    return TFALSE;
  }

  // Reached only when no fade-out is running. If both flags are set, the fade-out goes first and
  // leaves the alpha at 1 for this one to count down from.
  if (m_uiFlags & FLAGS_FADE_IN)
  {
    m_fOverlayAlpha -= a_fDeltaTime * 2.0f;
    if (m_fOverlayAlpha < 0.0f)
    {
      m_uiFlags &= TUINT16(~FLAGS_FADE_IN);
      m_fOverlayAlpha = 0.0f;
      UpdateScreenOverlay();
      pCurrent->SetOverlay(AGameState::OVERLAY_NONE);
      OnFadeInDone(pCurrent);
    }
    UpdateOverlayAlpha();
    return TFALSE;
  }
  return TFALSE;
}

void AGameStateController::SetOverlayParams(TUINT32 a_eOverlay, const OverlayData& a_rData)
{
  if (!TVERIFY(a_eOverlay < AGameState::OVERLAY_NUMOF)) return;
  // The table is static and shared by all states. A new colour shows only after the next
  // UpdateScreenOverlay.
  ms_aOverlays[a_eOverlay] = a_rData;
}

AGameStateController::OverlayData* AGameStateController::GetOverlayParams(TUINT32 a_eOverlay)
{
  if (!TVERIFY(a_eOverlay < AGameState::OVERLAY_NUMOF)) return TNULL;
  // Points into the shared table, so writing through it changes the overlay for every state that
  // uses this kind.
  return &ms_aOverlays[a_eOverlay];
}

void AGameStateController::SetBlackOverlayLevel(TFLOAT a_fLevel)
{
  OverlayData& rData = ms_aOverlays[AGameState::OVERLAY_BLACK];
  rData.m_uiAlpha = GameStateControllerAlphaByte(a_fLevel);
  rData.m_uiRed = 0;
  rData.m_uiGreen = 0;
  rData.m_uiBlue = 0;
}

void AGameStateController::UpdateScreenOverlay()
{
  TBOOL bShown = TFALSE;
  // Only the current state's overlay counts; one set on a covered or bottom state is not
  // displayed.
  if (m_oStates.Size() > 1)
  {
    const TUINT32 eOverlay = GetCurrentState()->GetOverlay();
    if (eOverlay != AGameState::OVERLAY_NONE && eOverlay < AGameState::OVERLAY_NUMOF)
    {
      m_oOverlayElement.SetColour(ms_aOverlays[eOverlay].GetColour());
      bShown = TTRUE;
    }
  }
  // Unlinked and appended again on each call, which makes it the last child of the root once more,
  // after elements that were added since.
  m_oOverlayElement.RemoveSelf();
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (bShown && pRoot)
  {
    pRoot->AddChildTail(m_oOverlayElement);
    m_oOverlayElement.Show();
  }
  else
  {
    m_oOverlayElement.Hide();
  }
}

void AGameStateController::ShowOverlay(TBOOL a_bShow, TBOOL a_bHideHUD, TFLOAT a_fAlpha, TBOOL a_bOnCurrent)
{
  if (a_bHideHUD && m_oStates.Size() > 0) HideHUD(kHUDUpdateTime);

  AGameState* pTarget = TNULL;
  if (a_bOnCurrent)
  {
    pTarget = m_oStates.Size() > 0 ? GetCurrentState() : TNULL;
  }
  else
  {
    // Tried in this order, so a conversation is preferred to the free-roam or barn state when both
    // are on the stack. With none of them present nothing is shown.
    static const AGameMode::Mode s_aeHosts[] = {AGameMode::MODE_CONVERSATION, AGameMode::MODE_FREE_ROAM, AGameMode::MODE_BARN};
    for (AGameMode::Mode eHost : s_aeHosts)
      if ((pTarget = FindState(eHost)) != TNULL) break;
  }
  if (!pTarget) return;

  if (a_bShow)
  {
    pTarget->SetOverlay(AGameState::OVERLAY_BLACK);
    SetBlackOverlayLevel(a_fAlpha);
  }
  else
  {
    pTarget->SetOverlay(AGameState::OVERLAY_NONE);
  }
  // If the chosen state is covered, its overlay is only remembered and appears at a refresh made
  // once that state is current.
  UpdateScreenOverlay();
}

void AGameStateController::ResetOverlays()
{
  // Clears the request in each stack state but leaves the element as it is until the next
  // UpdateScreenOverlay.
  for (TINT32 i = 0; i < m_oStates.Size(); i++) m_oStates[i]->SetOverlay(AGameState::OVERLAY_NONE);
}
