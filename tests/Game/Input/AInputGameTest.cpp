// Input in the running game, each scenario in a child process: the
// machine's keyboard and mouse read through SDL while the window has the
// focus, and the mods window opened and closed with Alt and the grave key.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "AApplication.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Game/GameTestSupport.h"
#include "Input/AInputHandler.h"
#include "Mod/AImGui.h"
#include "DInput8/DInput8Layer.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32WindowLayer.h"
#include "Platform/Windows/TMSWindow.h"
#include "Tasks/ARootTask.h"
#include "Vorlen/TSystemManager.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using gametest::Report;

namespace {

class AInputGameTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

using gametest::StartGame;

struct Seen
{
  TINT32 iDoodad;
  TInputInterface::EVENT_TYPE eType;
};

struct EventRecord
{
  std::vector<Seen> aSeen;
  TListener<EventRecord, TInputInterface, TInputInterface::InputEvent> oListener;

  static TBOOL OnEvent(EventRecord* a_pThis, TInputInterface*, TInputInterface::InputEvent* a_pEvent)
  {
    // Position events are left out, so the record holds just the events a scenario may look for.
    // Seen copies the two values, as the event belongs to the caller.
    if (a_pEvent->GetEventType() != TInputInterface::EVENT_TYPE_POSITION) a_pThis->aSeen.push_back(Seen{a_pEvent->GetDoodad(), a_pEvent->GetEventType()});
    return TTRUE;
  }

  bool Saw(TINT32 a_iDoodad, TInputInterface::EVENT_TYPE a_eType) const
  {
    for (const Seen& rSeen : aSeen)
      if (rSeen.iDoodad == a_iDoodad && rSeen.eType == a_eType) return true;
    return false;
  }
};

int RunSDLInputScenario()
{
  // The return value is the child's exit code. 100 marks a game that did not start, to set it
  // apart from a count of failed checks.
  if (!StartGame()) return 100;
  HWND hWnd = TRenderD3DInterface::Interface()->GetMSWindow()->GetHWND();
  // The focus change is followed by an update, so the game has handled it before the foreground
  // window is checked and input is sent.
  Win32Layer::SimulateFocusGain(hWnd);
  g_oSystemManager.Update();
  CHILD_CHECK(GetForegroundWindow() == hWnd);

  EventRecord oRecord;
  oRecord.oListener.Connect(TInputInterface::GetSingleton()->GetInputEventEmitter(), &oRecord, &EventRecord::OnEvent, -1);
  SDL_Window* pWindow = Win32Layer::GetSDLWindow(hWnd);
  SDL_Event oEvent = {};
  oEvent.type = SDL_KEYDOWN;
  // The window id ties the event to the game's window; the button event below needs it too.
  oEvent.key.windowID = SDL_GetWindowID(pWindow);
  oEvent.key.state = SDL_PRESSED;
  oEvent.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SDL_PushEvent(&oEvent);
  oEvent = {};
  oEvent.type = SDL_MOUSEBUTTONDOWN;
  oEvent.button.windowID = SDL_GetWindowID(pWindow);
  oEvent.button.button = SDL_BUTTON_LEFT;
  oEvent.button.state = SDL_PRESSED;
  SDL_PushEvent(&oEvent);
  // The events wait in SDL's queue until an update pumps them; three updates leave room for the
  // steps from the queue to the listeners.
  for (int i = 0; i < 3; i++) g_oSystemManager.Update();

  CHILD_CHECK(oRecord.Saw(TInputDeviceKeyboard::KEY_SPACE, TInputInterface::EVENT_TYPE_DOWN));
  CHILD_CHECK(oRecord.Saw(TInputDeviceMouse::BUTTON_1, TInputInterface::EVENT_TYPE_DOWN));
  CHILD_CHECK(AInputHandler::GetSingleton()->GetKeyboardDevice()->IsDown(TInputDeviceKeyboard::KEY_SPACE));
  // The record lives on this stack and the emitter belongs to the input interface, so they part
  // before the shutdown.
  oRecord.oListener.Disconnect();
  AApplication::Shutdown();
  Report("done");
  return gametest::g_iChildFailures;
}

int RunModsWindowScenario()
{
  // The scripted devices are added before the game starts, so they are there when it looks for its
  // devices.
  const int iKeyboard = gametest::AddScriptedKeyboardAndMouse();
  if (!StartGame()) return 100;
  ARootTask* pRoot = ARootTask::GetSingleton();
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AImGui* pImGui = AImGui::GetSingleton();
  CHILD_CHECK(pImGui != nullptr);
  if (!pImGui) return 101;
  // A state of its own above the front end's menu.
  pStates->PushState(new AGameState);
  auto fnKey = [&](BYTE a_uiScanCode, bool a_bDown) {
    // One update follows each key change, so a press and its release fall into different frames
    // and both are seen.
    DInput8Layer::Key(iKeyboard, a_uiScanCode, a_bDown);
    g_oSystemManager.Update();
  };

  for (bool bPausedBefore : {false, true})
  {
    // Both starting values are tried because closing the window must bring back the earlier pause,
    // not simply end it.
    pRoot->SetPaused(bPausedBefore);
    const TINT32 iStates = pStates->GetNumStates();
    const TINT32 iFrames = pImGui->GetNumFramesBegun();
    fnKey(DIK_GRAVE, true);
    fnKey(DIK_GRAVE, false);
    // Grave without Alt must leave the stack as it was.
    CHILD_CHECK(pStates->GetNumStates() == iStates);
    fnKey(DIK_LMENU, true);
    fnKey(DIK_GRAVE, true);
    CHILD_CHECK(pStates->GetCurrentState()->IsExactly(&TGetClass(AImGuiState)));
    CHILD_CHECK(pRoot->IsPaused());
    CHILD_CHECK(pImGui->IsEnabled());
    g_oSystemManager.Update();
    // Drawn after the game GUI, through the Direct3D back end.
    CHILD_CHECK(pImGui->GetNumFramesBegun() >= iFrames + 2);
    fnKey(DIK_GRAVE, false);
    // Alt is still held from the opening, so this second press of grave is the one that closes the
    // window.
    fnKey(DIK_GRAVE, true);
    fnKey(DIK_GRAVE, false);
    fnKey(DIK_LMENU, false);
    CHILD_CHECK(pStates->GetNumStates() == iStates);
    CHILD_CHECK(pRoot->IsPaused() == bPausedBefore);
    CHILD_CHECK(!pImGui->IsEnabled());
  }
  // The last round leaves the game paused, so the pause ends here before the shutdown.
  pRoot->SetPaused(TFALSE);
  AApplication::Shutdown();
  Report("done");
  return gametest::g_iChildFailures;
}

}  // namespace

TEST_F(AInputGameTest, TheGameReadsTheKeyboardAndMouseThroughSDL)
{
  // The three checks differ: the child ended by itself, no check in it failed, and it reached its
  // last line instead of returning early.
  const gametest::ChildResult oResult = gametest::RunInChild(&RunSDLInputScenario);
  EXPECT_TRUE(oResult.m_bExited);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("done")) << oResult.m_oOutput;
}

TEST_F(AInputGameTest, AltAndGraveOpenTheModsWindowAndPauseTheGame)
{
  const gametest::ChildResult oResult = gametest::RunInChild(&RunModsWindowScenario);
  EXPECT_TRUE(oResult.m_bExited);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("done")) << oResult.m_oOutput;
}
