/*
 * Puts a state on top of the game-state stack for as long as the debug menu is shown. Both ways
 * in, HandleInput for a key event and Open for a direct call, go through CanOpenOver and then
 * PushOver. Closing and the menu's actions are only noted when asked for; OnUpdate carries them
 * out, so the state is popped from its own update. OnInsertion and OnRemoval mirror each other:
 * one records the pause state, pauses and shows the menu, the other undoes it. ms_pCurrent links
 * the static calls to the open state.
 */
#include "Debug/ADebugMenuState.h"

#include "ACheatActivator.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Developer/AInteriorNetworkPlacementState.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "GameInterface/Play/ATerrainLoadingStallState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Input/AInputCommand.h"
#include "Input/AInputMapManager.h"
#include "Input/TInputDeviceKeyboard.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Services/AGameMode.h"
#include "Tasks/ARootTask.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ADebugMenuState, AGameState, 0, 1)

ADebugMenuState* ADebugMenuState::ms_pCurrent = TNULL;

ADebugMenuState::ADebugMenuState(AInputMap* a_pInputMap)
    : m_pToggleMap(a_pInputMap), m_iPendingAction(ADebugMenuAction_None), m_iActionArgument(0), m_bWasPaused(TFALSE), m_bCloseRequested(TFALSE)
{
}

ADebugMenuState::~ADebugMenuState()
{
  // Cleared only if it still points here, so that destroying an old state can't hide a newer one.
  if (ms_pCurrent == this) ms_pCurrent = TNULL;
}

void ADebugMenuState::SetGamePaused(TBOOL a_bPaused)
{
  // Without a root task the pause goes to the game mode directly.
  if (ARootTask* pRoot = ARootTask::GetSingleton())
    pRoot->SetPaused(a_bPaused);
  else
    AGameMode::SetPaused(a_bPaused);
}

TBOOL ADebugMenuState::IsToggleEvent(AInputMap* a_pInputMap, const TInputInterface::InputEvent* a_pEvent)
{
  if (!a_pEvent) return TFALSE;
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  // With no map or no map manager there are no commands to look up, so the raw key decides.
  if (!a_pInputMap || !pMaps) return a_pEvent->GetDoodad() == TInputDeviceKeyboard::KEY_GRAVE;
  AInputCommandArray oCommands;
  // The map is pushed just for this lookup and popped straight after it, so the push and pop must
  // stay paired. The commands found are kept in oCommands and are read once the map is gone.
  pMaps->PushInputMap(a_pInputMap);
  pMaps->GetEventCommands(*a_pEvent, oCommands);
  pMaps->PopInputMap();
  for (TINT32 i = 0; i < oCommands.GetNumCommands(); i++)
    if (oCommands.GetCommand(i) == AInputCommand_DebugMenu) return TTRUE;
  return TFALSE;
}

TBOOL ADebugMenuState::CanOpenOver(AGameState* a_pState)
{
  // The root task's answers, which live in the game mode.
  if (!a_pState) return TFALSE;
  if (!AGameMode::IsGameSystemCreated() || !AGameMode::IsRenderWorld() || AGameMode::IsTransitioning()) return TFALSE;
  if (AGameLoader::IsChangingTerrain() || AGameLoader::IsReturningToFrontEnd() || AGameStateController::IsBusy()) return TFALSE;
  // Over a state of one of these classes the menu never opens.
  for (const TClass* pClass : {&TGetClass(AMovieState), &TGetClass(ATerrainLoadingStallState), &TGetClass(SaveLoadSKU),
                               &TGetClass(AInteriorNetworkPlacementState)})
    if (a_pState->IsA(pClass)) return TFALSE;
  return PDebugMenu_IsInitialised();
}

void ADebugMenuState::PushOver(AGameState* a_pTop)
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  if (!pStates) return;
  // The top state is used unchecked: HandleInput tests it for null itself, and Open relies on
  // CanOpenOver refusing null.
  TUtil::Log(TUtil::LogType_Info, "[debugmenu] opening the debug menu on top of %s\n", a_pTop->GetClass()->GetName());
  // Handing on the map of the state below lets the binding that opened the menu close it too.
  pStates->PushState(new ADebugMenuState(a_pTop->GetInputMap()));
}

TBOOL ADebugMenuState::HandleInput(AGameState* a_pTop, const TInputInterface::InputEvent* a_pEvent)
{
  if (!a_pTop || !a_pEvent) return TFALSE;
  const TBOOL bDown = a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN;
  if (a_pTop->IsA(&TGetClass(ADebugMenuState)))
  {
    ADebugMenuState* pMenu = static_cast<ADebugMenuState*>(a_pTop);
    // Only a flag is set here; the pop waits for OnUpdate.
    if (bDown && IsToggleEvent(pMenu->m_pToggleMap, a_pEvent)) pMenu->m_bCloseRequested = TTRUE;
    // Everything is used up while the menu is on top, key releases included, so nothing reaches
    // the states below.
    return TTRUE;
  }
  // A toggle that may not open the menu is reported as unused and stays available to the other
  // handlers.
  if (!bDown || !IsToggleEvent(a_pTop->GetInputMap(), a_pEvent) || !CanOpenOver(a_pTop)) return TFALSE;
  PushOver(a_pTop);
  return TTRUE;
}

TBOOL ADebugMenuState::Open()
{
  if (ms_pCurrent) return TTRUE;
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pTop = pStates ? pStates->GetCurrentState() : TNULL;
  if (!CanOpenOver(pTop)) return TFALSE;
  PushOver(pTop);
  return TTRUE;
}

TBOOL ADebugMenuState::RequestAction(TINT32 a_iAction, TINT32 a_iArgument)
{
  // There is one slot: a second request before the next update replaces the first.
  if (!ms_pCurrent) return TFALSE;
  ms_pCurrent->m_iPendingAction = a_iAction;
  ms_pCurrent->m_iActionArgument = a_iArgument;
  return TTRUE;
}

void ADebugMenuState::OnInsertion()
{
  ms_pCurrent = this;
  // Must be read before the pause below, or OnRemoval would leave the game paused for good.
  m_bWasPaused = AGameMode::IsPaused();
  SetGamePaused(TTRUE);
  if (!PDebugMenu_IsVisible()) PDebugMenu_SetVisible(TTRUE);
  AGameState::OnInsertion();
}

void ADebugMenuState::OnRemoval()
{
  if (ms_pCurrent == this) ms_pCurrent = TNULL;
  if (PDebugMenu_IsVisible()) PDebugMenu_SetVisible(TFALSE);
  // A game that was already paused when the menu opened stays paused.
  if (!m_bWasPaused) SetGamePaused(TFALSE);
  TUtil::Log(TUtil::LogType_Info, "[debugmenu] closed\n");
  AGameState::OnRemoval();
}

TBOOL ADebugMenuState::OnUpdate(TFLOAT)
{
  const TINT32 iAction = m_iPendingAction;
  // Taken out before it runs, because RunAction may pop this state. When it returns true, the
  // members are not touched again.
  m_iPendingAction = ADebugMenuAction_None;
  if (iAction != ADebugMenuAction_None && RunAction(iAction, m_iActionArgument)) return TTRUE;
  // Also reached when the menu was hidden by other means, and in the same update as a close
  // action, which sets the flag and returns false.
  if (m_bCloseRequested || !PDebugMenu_IsVisible())
    if (AGameStateController* pStates = AGameStateController::GetSingleton()) pStates->PopState(this);
  return TTRUE;
}

TBOOL ADebugMenuState::RunAction(TINT32 a_iAction, TINT32 a_iArgument)
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  switch (a_iAction)
  {
    case ADebugMenuAction_Close: m_bCloseRequested = TTRUE; return TFALSE;
    case ADebugMenuAction_NetworkEditor:
    {
      AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
      // Tested before the pop, so a failed request leaves the menu open.
      if (!pStates || !pNetworks || !pNetworks->GetCurrentOrFirstNetwork())
      {
        TUtil::Log(TUtil::LogType_Warning, "[debugmenu] no interior network in this world\n");
        return TFALSE;
      }
      // The menu goes first, so that the editor lies over the state below it and the game's
      // earlier pause state is restored before the editor starts.
      pStates->PopState(this);
      AGameState* pTop = pStates->GetCurrentState();
      TUtil::Log(TUtil::LogType_Info, "[debugmenu] opening the network editor on top of %s\n", pTop ? pTop->GetClass()->GetName() : "nothing");
      pStates->PushState(new AInteriorNetworkPlacementState);
      return TTRUE;
    }
    case ADebugMenuAction_Cheat:
      if (pStates) pStates->PopState(this);
      // Runs after the pop, using the argument passed by value rather than the member.
      ACheatActivator::DebugActivateCheat(a_iArgument);
      return TTRUE;
    default: return TFALSE;
  }
}
