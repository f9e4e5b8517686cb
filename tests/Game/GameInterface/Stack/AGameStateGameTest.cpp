// The state stack in the running game, each scenario in a child process:
// the start-up chain through the stack, the end of the game when its last
// state is popped, Alt+F4, and a state's input once the game system exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AApplication.h"
#include "DInput8/DInput8Layer.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Stack/AGameStateControllerEvent.h"
#include "Game/GameTestSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Input/AInputHandler.h"
#include "Platform/Windows/TInputDXDeviceKeyboard.h"
#include "Vorlen/TSystemManager.h"
#include "support/TLoaderTrace.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using gametest::Report;

namespace {

class AGameStateGameTest : public ::testing::Test
{
protected:
  testsupport::TTempFolder m_oFolder;
};

// Inserted states, by class, and the states freed.
struct Inserted
{
  std::vector<std::string> aNames;
  TGlobalListener<AGameStateControllerEvent> oListener;

  static TBOOL OnEvent(void* a_pThis, AGameStateControllerEvent* a_pEvent)
  {
    if (a_pEvent->GetKind() == AGameStateControllerEvent::KIND_INSERTED)
      static_cast<Inserted*>(a_pThis)->aNames.push_back(a_pEvent->GetState()->GetClass()->GetName());
    return TTRUE;
  }
};

using gametest::CreateGame;
using gametest::RunUntilGameSystem;

int RunStartupChain()
{
  if (!CreateGame("pastrel -windowed")) return 100;
  Inserted oInserted;
  oInserted.oListener.Connect(&oInserted, &Inserted::OnEvent);
  AGameStateController* pStates = AGameStateController::GetSingleton();
  CHILD_CHECK(pStates->GetNumStates() == 1);

  // A state popped before the game system exists does not end the game.
  pStates->PushState(new AGameState);
  pStates->PopCurrentGameState();
  CHILD_CHECK(pStates->GetNumStates() == 1);
  CHILD_CHECK(!g_oTheApp.IsDestroyed());
  oInserted.aNames.clear();

  CHILD_CHECK(RunUntilGameSystem());
  for (const std::string& rName : oInserted.aNames) Report("inserted: %s", rName.c_str());
  // The front end is loaded: its main menu stands on the bottom state.
  CHILD_CHECK(pStates->GetNumStates() == 2);
  CHILD_CHECK(pStates->IsCurrentState(&TGetClass(AFrontEndMainMenuState2)));
  CHILD_CHECK(AGameState::GetNumDyingStates() == 0);
  CHILD_CHECK(!g_oTheApp.IsDestroyed());

  // Untaken input is refused by a state once the game system exists.
  AGameState* pState = new AGameState;
  pStates->PushState(pState);
  const TInputInterface::InputEvent oEvent(AInputHandler::GetSingleton()->GetKeyboardDevice(), TInputDeviceKeyboard::KEY_A,
                                           TInputInterface::EVENT_TYPE_DOWN);
  CHILD_CHECK(!pState->ProcessInput(&oEvent));
  CHILD_CHECK(!pStates->ProcessInput(&oEvent));

  pStates->PopCurrentGameState();
  CHILD_CHECK(pStates->GetNumStates() == 2);
  CHILD_CHECK(!g_oTheApp.IsDestroyed());

  // Popping the last state above the bottom one ends the game.
  pStates->PopCurrentGameState();
  CHILD_CHECK(pStates->GetNumStates() == 1);
  CHILD_CHECK(g_oTheApp.IsDestroyed());
  oInserted.oListener.Disconnect();
  AApplication::Shutdown();
  Report("done");
  return gametest::g_iChildFailures;
}

int RunAltF4()
{
  const int iKeyboard = gametest::AddScriptedKeyboardAndMouse();
  if (!CreateGame("pastrel -windowed") || !RunUntilGameSystem()) return 100;
  auto fnKey = [&](BYTE a_uiScanCode, bool a_bDown) {
    DInput8Layer::Key(iKeyboard, a_uiScanCode, a_bDown);
    g_oSystemManager.Update();
  };
  AGameStateController::GetSingleton()->PushState(new AGameState);
  testsupport::TLoaderTrace oTrace;
  const BYTE uiF4 = BYTE(TInputDXDeviceKeyboard::GetScanCodeFromDoodad(TInputDeviceKeyboard::KEY_F4));

  fnKey(uiF4, true);
  fnKey(uiF4, false);
  CHILD_CHECK(!g_oTheApp.IsDestroyed());
  fnKey(DIK_LMENU, true);
  fnKey(uiF4, true);
  CHILD_CHECK(g_oTheApp.IsDestroyed());
  CHILD_CHECK(oTrace.Count("UnloadForExit") == 1);
  AApplication::Shutdown();
  Report("done");
  return gametest::g_iChildFailures;
}

}  // namespace

TEST_F(AGameStateGameTest, TheStartUpChainRunsThroughTheStackAndTheLastPopEndsTheGame)
{
  const gametest::ChildResult oResult = gametest::RunInChild(&RunStartupChain);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("done")) << oResult.m_oOutput;
  // The save check, then the three slideshows and the four movies, each in
  // the place of the one before.
  EXPECT_EQ(oResult.Lines("inserted: "), (std::vector<std::string>{"SaveLoadSKU", "ASlideshowState", "ASlideshowState", "ASlideshowState",
                                                                   "AMovieState", "AMovieState", "AMovieState", "AMovieState",
                                                                   "AFrontEndMainMenuState2"}))
      << oResult.m_oOutput;
  for (const std::string& rLine : gametest::UnexpectedAssertions(oResult.Lines("LOG: "))) ADD_FAILURE() << rLine;
}

TEST_F(AGameStateGameTest, AltAndF4EndTheGame)
{
  const gametest::ChildResult oResult = gametest::RunInChild(&RunAltF4);
  EXPECT_EQ(oResult.m_iExitCode, 0) << oResult.m_oOutput;
  EXPECT_TRUE(oResult.Has("done")) << oResult.m_oOutput;
}
