/*
 * Makes each game state a node in a tree: updates, input and the lifecycle hooks go on to the
 * child states in list order. A state enters through OnInsertion and then OnActivate, and leaves
 * through OnDeactivate, OnRemoval and DeleteLater. Leaving only queues it, and DeleteDyingStates
 * frees the queue later, so a state may remove itself in the middle of its own update.
 */
#include "GameInterface/Stack/AGameState.h"

#include "AApplication.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AGameStateControllerEvent.h"
#include "Input/AInputHandler.h"
#include "Input/AInputMapManager.h"
#include "Math/TMath.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameState, TObject, 0, 1)

AGameState* AGameState::ms_pFirstDying = TNULL;

namespace {

// The queue's tail, with ms_pFirstDying as its head; both are null while the queue is empty.
AGameState* s_pLastDying = TNULL;

// Calls a_fnCall on every child in order. The next child is taken before
// the call, so a child may remove itself; the walk stops when the call took
// the next child away too.
template <class F>
void ForEachChild(const AGameState::t_ChildList& a_rChildren, const AGameState* a_pOwner, F a_fnCall)
{
  AGameState::t_ChildList::Iterator it = a_rChildren.Begin();
  while (it != a_rChildren.End())
  {
    AGameState* pChild = it.Get();
    ++it;
    AGameState* pNext = it.Get();
    // At the end of the list pNext is no state, so this is noted before the call and tested before
    // pNext is used.
    const TBOOL bLast = it == a_rChildren.End();
    if (a_fnCall(pChild)) return;
    // A child that was removed is only queued for deletion, so its owner can still be read here.
    if (!bLast && (pNext->GetOwnerState() != a_pOwner || !pNext->IsLinked())) return;
  }
}

}  // namespace

// Until SaveCameraFOV finds a camera, RestoreCameraFOV would set 60 degrees, about 1.047 in
// radians.
AGameState::AGameState()
    : m_oHUDParams{},
      m_eOverlay(OVERLAY_NONE),
      m_pInputMap(TNULL),
      m_pOwnerState(TNULL),
      m_bIsInserted(TFALSE),
      m_bIsActive(TFALSE),
      m_fSavedFOV(60.0f / 180.0f * TMath::PI),
      m_bIsDying(TFALSE),
      m_pNextDying(TNULL)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (pRoot)
  {
    TFLOAT fWidth, fHeight;
    pRoot->GetDimensions(fWidth, fHeight);
    m_oGUIElement.SetDimensions(fWidth, fHeight);
    pRoot->AddChildTail(m_oGUIElement);
  }
  m_oGUIElement.Hide();
}

AGameState::~AGameState()
{
  // Children still in the list are cut loose, not deleted; otherwise their links and owner
  // pointers would lead into freed memory.
  while (AGameState* pChild = m_oChildStates.Head())
  {
    pChild->T2GenericDList::Node::Remove();
    pChild->m_pOwnerState = TNULL;
  }
}

// Virtual operations

TBOOL AGameState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  TBOOL bTaken = TFALSE;
  // The first child that takes the event ends the walk.
  ForEachChild(m_oChildStates, this, [&](AGameState* a_pChild) { return bTaken = a_pChild->ProcessInput(a_pEvent); });
  if (bTaken) return TTRUE;
  ARootTask* pRoot = ARootTask::GetSingleton();
  // Until the root task has created the game system, input that no child took is reported as
  // taken.
  return !(pRoot && pRoot->IsGameSystemCreated());
}

TBOOL AGameState::ProcessCommand(AInputCommand, const TInputInterface::InputEvent*, TBOOL&)
{
  return TFALSE;
}

TBOOL AGameState::Unknown1(void* a_pFirst, void* a_pSecond)
{
  TBOOL bTaken = TFALSE;
  ForEachChild(m_oChildStates, this, [&](AGameState* a_pChild) { return bTaken = a_pChild->Unknown1(a_pFirst, a_pSecond); });
  return bTaken;
}

TFLOAT AGameState::GetFOV()
{
  return ACamera::sm_fCurrentFOV;
}

TBOOL AGameState::OnUpdate(TFLOAT a_fDeltaTime)
{
  ForEachChild(m_oChildStates, this, [&](AGameState* a_pChild) {
    // The child's result is ignored, so one child cannot keep the others from their update.
    a_pChild->OnUpdate(a_fDeltaTime);
    return TFALSE;
  });
  return TTRUE;
}

void AGameState::OnInsertion()
{
  m_bIsInserted = TTRUE;
  ForEachChild(m_oChildStates, this, [](AGameState* a_pChild) {
    a_pChild->OnInsertion();
    return TFALSE;
  });
}

void AGameState::OnRemoval()
{
  ForEachChild(m_oChildStates, this, [](AGameState* a_pChild) {
    a_pChild->OnRemoval();
    return TFALSE;
  });
}

void AGameState::OnSuspend()
{
  ForEachChild(m_oChildStates, this, [](AGameState* a_pChild) {
    a_pChild->OnSuspend();
    return TFALSE;
  });
}

void AGameState::OnResume(AGameState* a_pRemoved)
{
  ForEachChild(m_oChildStates, this, [&](AGameState* a_pChild) {
    a_pChild->OnResume(a_pRemoved);
    return TFALSE;
  });
}

void AGameState::OnActivate()
{
  m_bIsActive = TTRUE;
  ForEachChild(m_oChildStates, this, [](AGameState* a_pChild) {
    a_pChild->OnActivate();
    return TFALSE;
  });
}

void AGameState::OnDeactivate()
{
  m_bIsActive = TFALSE;
  ForEachChild(m_oChildStates, this, [](AGameState* a_pChild) {
    a_pChild->OnDeactivate();
    return TFALSE;
  });
}

// Lifecycle

void AGameState::Activate()
{
  OnActivate();
  // Sent after the hook, when the state's own active flag is already set.
  AGameStateControllerEvent::Send(this, AGameStateControllerEvent::KIND_ACTIVATED);
}

void AGameState::Deactivate()
{
  OnDeactivate();
  AGameStateControllerEvent::Send(this, AGameStateControllerEvent::KIND_DEACTIVATED);
}

void AGameState::Destroy(TBOOL a_bDeactivate)
{
  if (TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface())
    if (pRenderer->GetDirect3DDevice()) pRenderer->BeginEndSceneHAL();
  if (a_bDeactivate) Deactivate();
  OnRemoval();
  DeleteLater();
}

// A state without an owner is left to the stack to pop. A child unlinks itself before its hooks
// run, so they find it already off the parent's list; it sends no controller event, since
// OnDeactivate is called directly.
void AGameState::Remove()
{
  if (!m_pOwnerState)
  {
    if (AStateStackService* pController = AStateStackService::GetStack()) pController->PopState(this);
    return;
  }
  if (!TVERIFY_TEXT(IsLinked(), "IsLinked()", "TASSERT")) return;
  T2GenericDList::Node::Remove();
  m_pOwnerState = TNULL;
  if (m_bIsActive) OnDeactivate();
  OnRemoval();
  DeleteLater();
}

// Child states

void AGameState::AddChildState(AGameState* a_pChild)
{
  if (!a_pChild || !TVERIFY_TEXT(!a_pChild->IsLinked() && a_pChild != this, "!IsLinked()", "TASSERT")) return;
  a_pChild->m_pOwnerState = this;
  m_oChildStates.PushBack(a_pChild);
  // Before the parent's insertion the child only waits in the list, and the parent's own hooks
  // reach it later. Afterwards it has to catch up here.
  if (!m_bIsInserted) return;
  a_pChild->OnInsertion();
  // A child that left in its own insertion is not activated.
  if (m_bIsActive && a_pChild->m_pOwnerState == this && !a_pChild->m_bIsDying) a_pChild->OnActivate();
}

void AGameState::ReplaceChildState(AGameState* a_pOldChild, AGameState* a_pNewChild)
{
  if (a_pOldChild && TVERIFY_TEXT(a_pOldChild->m_pOwnerState == this && a_pOldChild->IsLinked(), "IsLinked()", "TASSERT"))
  {
    a_pOldChild->T2GenericDList::Node::Remove();
    a_pOldChild->m_pOwnerState = TNULL;
    if (m_bIsActive) a_pOldChild->OnDeactivate();
    a_pOldChild->OnRemoval();
    a_pOldChild->DeleteLater();
  }
  // The new child goes to the end of the list, not to the old one's place. Either pointer may be
  // null, which makes this a plain add or a plain removal.
  AddChildState(a_pNewChild);
}

// Searches depth first, each child before its own children. The result is left untouched when
// nothing matches, so the caller sets it to null beforehand.
TBOOL AGameState::FindChildStateImpl(const TClass* a_pClass, AGameState*& a_rpResult) const
{
  for (t_ChildList::Iterator it = m_oChildStates.Begin(); it != m_oChildStates.End(); ++it)
  {
    if (it->IsA(a_pClass))
    {
      a_rpResult = it.Get();
      return TTRUE;
    }
    if (it->FindChildStateImpl(a_pClass, a_rpResult)) return TTRUE;
  }
  return TFALSE;
}

AGameState* AGameState::FindChildState(const TClass* a_pClass) const
{
  AGameState* pResult = TNULL;
  if (a_pClass) FindChildStateImpl(a_pClass, pResult);
  return pResult;
}

AGameState* AGameState::FindChildState(AGameMode::Mode a_eMode) const
{
  for (t_ChildList::Iterator it = m_oChildStates.Begin(); it != m_oChildStates.End(); ++it)
  {
    if (it->GetGameMode() == a_eMode) return it.Get();
    if (AGameState* pFound = it->FindChildState(a_eMode)) return pFound;
  }
  return TNULL;
}

TINT32 AGameState::GetChildStatesSound() const
{
  for (t_ChildList::Iterator it = m_oChildStates.Begin(); it != m_oChildStates.End(); ++it)
  {
    const TINT32 iSound = it->GetSound();
    // A sound of -1 means none; the first child with another value decides.
    if (iSound != -1) return iSound;
  }
  return -1;
}

// Input

void AGameState::SetInputMap(const TPString8& a_rName)
{
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  m_pInputMap = pMaps ? pMaps->FindMap(a_rName) : TNULL;
  TASSERT(m_pInputMap != TNULL);
}

void AGameState::SetInputMapIfKnown(const char* a_szName)
{
  // Without the maps there is nothing to look up (nor, in some tools, a
  // string pool to name it with).
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  if (!pMaps) return;
  const TPString8 oName(a_szName);
  // SetInputMap asserts on an unknown name, so the name is tried first; an unknown one keeps the
  // present map.
  if (pMaps->FindMap(oName)) SetInputMap(oName);
}

// Turns the event into commands through this state's own map and offers them to this state first.
// The children get the event only when no command was handled.
TBOOL AGameState::SendInputCommands(const TInputInterface::InputEvent* a_pEvent)
{
  if (!a_pEvent) return TFALSE;
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  AInputCommandArray oCommands;
  if (pMaps)
  {
    // Each way out below needs one matching pop.
    pMaps->PushInputMap(m_pInputMap);
    pMaps->GetEventCommands(*a_pEvent, oCommands);
  }

  AInputHandler* pHandler = AInputHandler::GetSingleton();
  TInputDeviceKeyboard* pKeyboard = pHandler ? pHandler->GetKeyboardDevice() : TNULL;
  // Alt+F4 ends the application before any command is processed.
  if (a_pEvent->GetDoodad() == TInputDeviceKeyboard::KEY_F4 && pKeyboard && pKeyboard->IsAltDown())
  {
    // The map is popped here too, so that the stack of maps stays even.
    if (pMaps) pMaps->PopInputMap();
    AGameLoader::UnloadForExit();
    g_oTheApp.Destroy();
    return TTRUE;
  }

  TBOOL bHandled = TFALSE;
  for (TINT32 i = 0; i < oCommands.GetNumCommands(); i++)
  {
    // A handled command ends the loop unless ProcessCommand clears this; an unhandled one always
    // lets the next have its turn.
    TBOOL bStop = TTRUE;
    if (!ProcessCommand(oCommands.GetCommand(i), a_pEvent, bStop)) continue;
    bHandled = TTRUE;
    if (bStop) break;
  }
  // Popped before the children are asked, as each of them pushes its own map.
  if (pMaps) pMaps->PopInputMap();
  oCommands.Clear();
  if (bHandled) return TTRUE;

  TBOOL bTaken = TFALSE;
  ForEachChild(m_oChildStates, this, [&](AGameState* a_pChild) { return bTaken = a_pChild->SendInputCommands(a_pEvent); });
  return bTaken;
}

// HUD, overlay and camera

void AGameState::GetHUDMaskImpl(TUINT32& a_ruiMask) const
{
  for (t_ChildList::Iterator it = m_oChildStates.Begin(); it != m_oChildStates.End(); ++it) it->GetHUDMaskImpl(a_ruiMask);
  // Flags add up over the whole tree: 2 here and 4 in a child give 6.
  a_ruiMask |= m_oHUDParams.m_uiFlags;
}

TUINT32 AGameState::GetHUDMask() const
{
  TUINT32 uiMask = 0;
  GetHUDMaskImpl(uiMask);
  return uiMask;
}

void AGameState::SaveCameraFOV()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) m_fSavedFOV = pCamera->GetFOV();
}

void AGameState::RestoreCameraFOV()
{
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) pCamera->SetFOV(m_fSavedFOV);
}

// Dying states

void AGameState::DeleteLater()
{
  // Queueing a state twice would overwrite its link and could close the queue into a ring.
  if (m_bIsDying) return;
  m_bIsDying = TTRUE;
  m_pNextDying = TNULL;
  if (s_pLastDying)
    s_pLastDying->m_pNextDying = this;
  else
    ms_pFirstDying = this;
  s_pLastDying = this;
}

void AGameState::DeleteDyingStates()
{
  while (AGameState* pState = ms_pFirstDying)
  {
    // The head moves on before the deletion, so a state queued by a destructor is still freed by
    // this loop. The tail is cleared with the last entry, or the next DeleteLater would write to a
    // deleted state.
    ms_pFirstDying = pState->m_pNextDying;
    if (!ms_pFirstDying) s_pLastDying = TNULL;
    pState->Delete();
  }
}

TINT32 AGameState::GetNumDyingStates()
{
  TINT32 iCount = 0;
  for (const AGameState* pState = ms_pFirstDying; pState; pState = pState->m_pNextDying) iCount++;
  return iCount;
}
