// The controller's fades and overlay: the flag word, the alpha step by step,
// the action run when a fade-out completes, the sound volume, the overlay
// table and rectangle. Input routing through the controller is at the end.
#include "Game/Input/GameInputSupport.h"
#include "Game/GameInterface/GameStateSupport.h"

#include "ACheatActivator.h"
#include "Debug/ADebugMenuState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Play/ASimState.h"
#include "Mod/AImGui.h"
#include "Sound/ASoundManager.h"
#include "support/TLoaderTrace.h"
#include "support/TSoundCues.h"

using namespace gameinput;

namespace {

typedef std::vector<std::string> Lines;
typedef AGameStateController Controller;
constexpr float kStep = 1.0f / 30.0f;

class AGameStateTransitionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pStates = m_oWorld.m_pStates;
    m_oGUI.GetRootElement()->SetDimensions(640.0f, 480.0f);
    for (TUINT32 i = 0; i < AGameState::OVERLAY_NUMOF; i++) Controller::ms_aOverlays[i] = Controller::OverlayData{};
  }

  void TearDown() override
  {
    // The requests made are carried out, so that none is left to the next test.
    for (int i = 0; i < 4 && !AGameLoader::UpdateTransitionTask(); i++) {}
    m_pStates->ResetStack();
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  TUINT8 BlackAlpha() const { return Controller::ms_aOverlays[AGameState::OVERLAY_BLACK].m_uiAlpha; }

  // The request the loader was asked for first, or the empty text.
  std::string FirstRequest() const { return m_oTrace.Steps().empty() ? std::string() : m_oTrace.Steps().front(); }

  testsupport::TAssertCounter m_oAsserts;
  testsupport::TLoaderTrace m_oTrace;
  GameInputWorld m_oWorld;
  CreatedGUI m_oGUI;
  StateJournal m_oJournal;
  Controller* m_pStates = nullptr;
};

}  // namespace

TEST_F(AGameStateTransitionTest, AFadeOutRunsItsActionOnTheSixteenthStep)
{
  TRecState* pState = new TRecState("play", 0x30);
  m_pStates->PushState(pState);
  m_pStates->AddFlags(0x0009);
  m_pStates->SetFlags(Controller::FLAGS_FADE_OUT);
  EXPECT_EQ(m_pStates->GetFlags(), 0x000B);
  EXPECT_EQ(m_pStates->GetOverlayAlpha(), 0.0f);
  EXPECT_EQ(pState->GetOverlay(), AGameState::OVERLAY_BLACK);
  m_oJournal.Take();

  for (int i = 1; i <= 15; i++) m_pStates->OnUpdate(kStep);
  EXPECT_EQ(m_pStates->GetOverlayAlpha(), 1.0f);
  EXPECT_EQ(BlackAlpha(), 255);
  EXPECT_EQ(m_oTrace.Count("ReturnToFrontEnd"), 0);
  // The state is not updated while the input is ignored.
  EXPECT_TRUE(m_oJournal.Take().empty());
  // The overlay covers the screen, in front of everything in the GUI.
  EXPECT_EQ(m_oGUI.GetRootElement()->ChildBegin(), &m_pStates->GetOverlayElement());
  EXPECT_TRUE(m_pStates->GetOverlayElement().IsVisible());
  EXPECT_EQ(m_pStates->GetOverlayElement().GetColour(), 0xFF000000u);

  m_pStates->OnUpdate(kStep);
  EXPECT_EQ(m_oTrace.Count("ReturnToFrontEnd"), 1);
  EXPECT_EQ(FirstRequest(), "ReturnToFrontEnd");
  EXPECT_EQ(m_pStates->GetOverlayAlpha(), 1.0f);
  // The loader's request empties the stack, which clears the flag word, and
  // leaves the return to the root task's transition.
  EXPECT_EQ(m_pStates->GetFlags(), 0);
  EXPECT_EQ(m_pStates->GetNumStates(), 1);
  EXPECT_TRUE(AGameLoader::IsReturningToFrontEnd());
}

TEST_F(AGameStateTransitionTest, TheActionsOfAFadeOutByPrecedence)
{
  struct Case
  {
    TUINT16 uiFlags;
    const char* szRequest;
    TUINT16 uiLeft;  // the bits left after the action
  };
  const Case aCases[] = {
      // A request that empties the stack clears the flag word with it.
      {0x0049, "ReturnToFrontEnd", 0x0000},
      {0x00C1, "SetTransitionToMiniGame -1", 0x0080},
      {0x0281, "LeaveScriptedSequence", 0x0000},
      {0x2601, "LoadSavedGame", 0x0000},
      {0x1001, "RestartMiniGame", 0x0000},
      {0x0001, "LeaveMiniGame", 0x0000},
      {0x0020, "StartNewGame", 0x0000},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.uiFlags);
    m_oTrace.Clear();
    m_pStates->ResetStack();
    m_pStates->PushState(new AGameState);
    m_pStates->AddFlags(rCase.uiFlags);
    m_pStates->SetFlags(Controller::FLAGS_FADE_OUT);
    int iSteps = 0;
    while (FirstRequest().empty() && iSteps < 40)
    {
      m_pStates->OnUpdate(kStep);
      iSteps++;
    }
    EXPECT_EQ(iSteps, 16);
    EXPECT_EQ(FirstRequest(), rCase.szRequest);
    EXPECT_EQ(m_pStates->GetFlags(), rCase.uiLeft);
  }

  // Without an action the fade ends black: the state's overlay goes, the
  // rectangle stays until the next refresh.
  m_pStates->ResetStack();
  m_oTrace.Clear();
  m_pStates->PushState(new AGameState);
  m_pStates->SetFlags(Controller::FLAGS_FADE_OUT);
  for (int i = 0; i < 16; i++) m_pStates->UpdateTransition(kStep);
  EXPECT_EQ(m_pStates->GetFlags(), 0);
  EXPECT_EQ(m_pStates->GetCurrentState()->GetOverlay(), AGameState::OVERLAY_NONE);
  EXPECT_TRUE(m_pStates->GetOverlayElement().IsVisible());
  m_pStates->UpdateScreenOverlay();
  EXPECT_FALSE(m_pStates->GetOverlayElement().IsVisible());
  EXPECT_EQ(m_pStates->GetOverlayElement().GetParent(), nullptr);
  EXPECT_EQ(FirstRequest(), "");
}

TEST_F(AGameStateTransitionTest, StartingAlphasAndTheOverlayGoal)
{
  m_pStates->PushState(new AGameState);
  m_pStates->AddFlags(Controller::FLAGS_FADE_IN);
  m_pStates->SetFlags(0x2002);
  EXPECT_EQ(m_pStates->GetOverlayAlpha(), 0.0f);

  m_pStates->ResetStack();
  m_pStates->PushState(new AGameState);
  m_pStates->SetFlags(Controller::FLAGS_FADE_IN);
  EXPECT_EQ(m_pStates->GetOverlayAlpha(), 1.0f);
  EXPECT_EQ(BlackAlpha(), 255);
  // A fade-in ends once the alpha falls below 0.
  int iSteps = 0;
  while ((m_pStates->GetFlags() & Controller::FLAGS_FADE_IN) && iSteps < 40)
  {
    m_pStates->OnUpdate(kStep);
    iSteps++;
  }
  EXPECT_EQ(iSteps, 16);
  EXPECT_EQ(m_pStates->GetOverlayAlpha(), 0.0f);
  EXPECT_EQ(m_pStates->GetCurrentState()->GetOverlay(), AGameState::OVERLAY_NONE);
  EXPECT_FALSE(m_pStates->GetOverlayElement().IsVisible());

  m_pStates->SetOverlayGoal(0.5f);
  m_pStates->AddFlags(Controller::FLAGS_FROM_OVERLAY_GOAL);
  m_pStates->SetFlags(Controller::FLAGS_FADE_OUT);
  EXPECT_EQ(m_pStates->GetOverlayAlpha(), 0.5f);
  EXPECT_EQ(m_pStates->GetOverlayGoal(), 0.5f);
  EXPECT_EQ(BlackAlpha(), 127);
  EXPECT_EQ(m_pStates->GetFlags() & Controller::FLAGS_FROM_OVERLAY_GOAL, 0);
  m_pStates->SetFlags(Controller::FLAGS_FADE_OUT);
  EXPECT_EQ(m_pStates->GetOverlayGoal(), 0.0f);
  EXPECT_EQ(m_pStates->GetOverlayAlpha(), 0.0f);
}

TEST_F(AGameStateTransitionTest, TheSoundFadesWithTheScreenWithinItsRange)
{
  testsupport::TSoundCues oSound;
  const TINT32 iHeld = oSound.StartHeldCue();
  m_pStates->PushState(new AGameState);
  // A deferred load of the saved game fades the screen and the sound.
  AGameLoader::LoadSavedGame(TFALSE);
  EXPECT_EQ(m_pStates->GetFlags(), 0x2203);
  m_pStates->OnUpdate(0.1f);
  EXPECT_NEAR(oSound.GetChannelVolume(iHeld), 0.8f, 1.0f / 255.0f);
  // The last step takes the volume below 0: the sound system gets 0.
  m_pStates->OnUpdate(0.35f);
  EXPECT_FLOAT_EQ(m_pStates->GetVolume(), 0.1f);
  m_pStates->OnUpdate(0.1f);
  EXPECT_LT(m_pStates->GetVolume(), 0.0f);
  EXPECT_EQ(oSound.GetChannelVolume(iHeld), 0.0f);
  EXPECT_EQ(m_oTrace.Count("LoadSavedGame"), 1);
  EXPECT_EQ(m_pStates->GetFlags() & Controller::FLAGS_FADE_SOUND, 0);
}

TEST_F(AGameStateTransitionTest, ImmediateRequestsAndStateRemoval)
{
  // 0x0010: the next update asks the loader at once, which fades first;
  // the state is not updated in that frame.
  TRecState* pState = new TRecState("menu");
  m_pStates->PushState(pState);
  m_pStates->AddFlags(0x0510);
  m_oJournal.Take();
  m_pStates->OnUpdate(kStep);
  EXPECT_TRUE(m_oJournal.Take().empty());
  EXPECT_EQ(m_pStates->GetFlags(), 0x040B);
  EXPECT_EQ(m_oTrace.Steps(), (std::vector<std::string>{"ReturnToFrontEnd (fade)"}));
  m_oTrace.Clear();
  // With 0x1000 the mini-game is restarted instead.
  m_pStates->ResetStack();
  m_pStates->PushState(new AGameState);
  m_pStates->AddFlags(0x1510);
  m_pStates->SetOverlayGoal(0.25f);
  m_pStates->OnUpdate(kStep);
  EXPECT_EQ(m_pStates->GetFlags(), 0x1403);
  EXPECT_EQ(m_pStates->GetOverlayAlpha(), 0.25f);
  EXPECT_EQ(FirstRequest(), "RestartMiniGame (fade)");
  m_oTrace.Clear();
  for (int i = 0; i < 16 && FirstRequest().empty(); i++) m_pStates->OnUpdate(kStep);
  EXPECT_EQ(FirstRequest(), "RestartMiniGame");
  EXPECT_EQ(m_pStates->GetFlags(), 0);

  // 0x0800: the current state goes and the play state below is blacked out.
  m_pStates->ResetStack();
  m_pStates->PushState(new ASimState);
  m_pStates->PushState(new TRecState("reward"));
  m_pStates->AddFlags(0x0801);
  m_pStates->SetFlags(Controller::FLAGS_FADE_OUT);
  for (int i = 0; i < 16; i++) m_pStates->OnUpdate(kStep);
  ASSERT_TRUE(m_pStates->IsCurrentState(&TGetClass(ASimState)));
  EXPECT_EQ(m_pStates->GetCurrentState()->GetOverlay(), AGameState::OVERLAY_BLACK);
  EXPECT_EQ(BlackAlpha(), 255);
  EXPECT_TRUE(m_pStates->GetOverlayElement().IsVisible());
  EXPECT_EQ(m_pStates->GetFlags(), 0);
}

TEST_F(AGameStateTransitionTest, OverlayTableAndHosts)
{
  // Out of range: nothing is written or read.
  m_pStates->SetOverlayParams(3, Controller::OverlayData{1, 2, 3, 4});
  EXPECT_TRUE(m_oAsserts.Saw("a_eOverlay < AGameState::OVERLAY_NUMOF"));
  EXPECT_EQ(m_pStates->GetOverlayParams(AGameState::OVERLAY_NUMOF), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 2);
  m_oAsserts.Clear();
  m_pStates->SetOverlayParams(1, Controller::OverlayData{0x80, 0x10, 0x20, 0x30});
  EXPECT_EQ(m_pStates->GetOverlayParams(1)->GetColour(), 0x80102030u);

  // A state with an overlay kind shows the rectangle in that colour.
  AGameState* pState = new AGameState;
  m_pStates->PushState(pState);
  pState->SetOverlay(1);
  m_pStates->UpdateScreenOverlay();
  EXPECT_EQ(m_pStates->GetOverlayElement().GetColour(), 0x80102030u);
  EXPECT_EQ(m_oGUI.GetRootElement()->ChildBegin(), &m_pStates->GetOverlayElement());
  EXPECT_TRUE(m_pStates->GetOverlayElement().IsInFront());
  m_pStates->ResetOverlays();
  EXPECT_TRUE(m_pStates->GetOverlayElement().IsVisible());
  m_pStates->UpdateScreenOverlay();
  EXPECT_FALSE(m_pStates->GetOverlayElement().IsVisible());

  // Without a host state on the stack nothing happens; with one, it is blacked out.
  m_pStates->ShowOverlay(TTRUE, TFALSE, 1.0f, TFALSE);
  EXPECT_EQ(pState->GetOverlay(), AGameState::OVERLAY_NONE);
  EXPECT_EQ(BlackAlpha(), 0);
  ASimState* pSim = new ASimState;
  m_pStates->PushState(pSim);
  pSim->GetHUDParams().SetFlags(0x10);
  m_pStates->PushState(new AGameState);
  m_pStates->ShowOverlay(TTRUE, TTRUE, 0.5f, TFALSE);
  EXPECT_EQ(pSim->GetOverlay(), AGameState::OVERLAY_BLACK);
  EXPECT_EQ(BlackAlpha(), 127);
  EXPECT_EQ(pSim->GetHUDParams().GetFlags(), 0x10u);
  // Not the current state's overlay: the rectangle stays hidden.
  EXPECT_FALSE(m_pStates->GetOverlayElement().IsVisible());
  m_pStates->ShowOverlay(TFALSE, TFALSE, 0.0f, TFALSE);
  EXPECT_EQ(pSim->GetOverlay(), AGameState::OVERLAY_NONE);
  m_pStates->ShowOverlay(TTRUE, TFALSE, 1.0f, TTRUE);
  EXPECT_EQ(m_pStates->GetCurrentState()->GetOverlay(), AGameState::OVERLAY_BLACK);
  EXPECT_TRUE(m_pStates->GetOverlayElement().IsVisible());
}

// Input routing

TEST_F(AGameStateTransitionTest, WhileInputIsIgnoredOnlyTheModsWindowSeesIt)
{
  AImGui oImGui;
  ACheatActivator oCheats;
  TRecState* pState = new TRecState("state");
  m_pStates->PushState(pState);
  m_oJournal.Take();
  m_oWorld.Tap(DIK_A);
  EXPECT_EQ(m_oJournal.Take(), (Lines{"state input down", "state input up"}));

  m_pStates->SetIgnoreInput(TTRUE);
  m_oWorld.Key(DIK_TAB, true);
  m_oWorld.Tap(DIK_A);
  m_oWorld.Key(DIK_TAB, false);
  EXPECT_TRUE(m_oJournal.Take().empty());
  EXPECT_EQ(oCheats.GetNumKeys(), 0);
  // The mods window still opens and closes.
  m_oWorld.Key(DIK_LMENU, true);
  m_oWorld.Tap(DIK_GRAVE);
  EXPECT_TRUE(m_pStates->IsCurrentState(&TGetClass(AImGuiState)));
  m_oWorld.Tap(DIK_GRAVE);
  m_oWorld.Key(DIK_LMENU, false);
  EXPECT_EQ(m_pStates->GetCurrentState(), pState);
  m_pStates->SetIgnoreInput(TFALSE);
}

TEST_F(AGameStateTransitionTest, WithTabHeldPressesGoToTheCheatActivator)
{
  ACheatActivator oCheats;
  TRecState* pState = new TRecState("state");
  m_pStates->PushState(pState);
  m_oWorld.Key(DIK_TAB, true);
  m_oJournal.Take();
  m_oWorld.Tap(DIK_Q);
  m_oWorld.Tap(DIK_X);
  // The releases still reach the state; the presses are recorded.
  EXPECT_EQ(m_oJournal.Take(), (Lines{"state input up", "state input up"}));
  EXPECT_EQ(oCheats.GetNumKeys(), 2);
  m_oWorld.Key(DIK_TAB, false);
  m_oJournal.Take();
  // Without Tab the history is cleared and the state sees the keys.
  m_oWorld.Tap(DIK_Q);
  EXPECT_EQ(oCheats.GetNumKeys(), 0);
  EXPECT_EQ(m_oJournal.Take(), (Lines{"state input down", "state input up"}));

  // With only the bottom state nothing takes the event.
  m_pStates->ResetStack();
  m_oWorld.Key(DIK_TAB, true);
  m_oWorld.Tap(DIK_Q);
  m_oWorld.Key(DIK_TAB, false);
  EXPECT_EQ(oCheats.GetNumKeys(), 0);
  const TInputInterface::InputEvent oEvent(m_oWorld.m_pHandler->GetKeyboardDevice(), TInputDeviceKeyboard::KEY_Q, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_FALSE(m_pStates->ProcessInput(&oEvent));
}

TEST_F(AGameStateTransitionTest, CommandsComeBeforeTheStatesOwnInputAndTheDebugMenuTakesAll)
{
  ASSERT_TRUE(ReadControls(*m_oWorld.m_pMaps, {{"Play", {{"Jump", {"Space"}}}}}));
  TRecState* pState = new TRecState("state");
  pState->SetInputMap(TPString8("Play"));
  m_pStates->PushState(pState);
  m_oJournal.Take();
  m_oWorld.Tap(DIK_SPACE);
  EXPECT_EQ(m_oJournal.Take(), (Lines{"state command 57", "state input down", "state command 57", "state input up"}));
  pState->m_aHandled = {AInputCommand_Jump};
  m_oWorld.Tap(DIK_SPACE);
  EXPECT_EQ(m_oJournal.Take(), (Lines{"state command 57", "state command 57"}));

  m_pStates->PushState(new ADebugMenuState);
  m_oJournal.Take();
  m_oWorld.Tap(DIK_SPACE);
  EXPECT_TRUE(m_oJournal.Take().empty());
  EXPECT_TRUE(m_pStates->IsCurrentState(&TGetClass(ADebugMenuState)));
}
