// The debug-menu state over the game: the "DebugMenu" key opens it and
// pauses, again closes it on the next update and restores the pause, the
// states it never opens over, every event used up while it is on top, and
// the requests carried out on its next update.
#include "Game/Input/GameInputSupport.h"
#include "Game/GameInterface/GameStateSupport.h"

#include "Debug/ADebugMenuState.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "Plugins/PDebug/PDebug.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Services/AGameMode.h"
#include "support/TRecordingDebugRenderer.h"

using namespace gameinput;

namespace {

typedef std::vector<std::string> Lines;

class ADebugMenuStateTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pStates = m_oWorld.m_pStates;
    PDebug_Initialise(&m_oRenderer);
    AGameMode::SetRootTaskPresent(TTRUE);
    AGameMode::SetGameSystemCreated(TTRUE);
    AGameMode::SetRenderWorld(TTRUE);
    // Not on the way back to the front end, whatever a test before left.
    AGameMode::SetReturningToFrontEnd(TFALSE);
    ASSERT_TRUE(ReadControls(*m_oWorld.m_pMaps, {{"Play", {{"DebugMenu", {"Grave"}}, {"Jump", {"Space"}}}}}));
    m_pPlay = new TRecState("play");
    m_pPlay->SetInputMap(TPString8("Play"));
    m_pStates->PushState(m_pPlay);
    m_oJournal.Take();
  }
  void TearDown() override
  {
    m_pStates->ResetStack();
    AGameMode::SetPaused(TFALSE);
    AGameMode::SetGameSystemCreated(TFALSE);
    AGameMode::SetRootTaskPresent(TFALSE);
    AGameMode::SetRenderWorld(TFALSE);
    PDebug_Shutdown();
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  bool MenuOnTop() const { return m_pStates->IsCurrentState(&TGetClass(ADebugMenuState)); }

  testsupport::TAssertCounter m_oAsserts;
  testsupport::TRecordingDebugRenderer m_oRenderer;
  GameInputWorld m_oWorld;
  CreatedGUI m_oGUI;
  StateJournal m_oJournal;
  AGameStateController* m_pStates = nullptr;
  TRecState* m_pPlay = nullptr;
};

TEST_F(ADebugMenuStateTest, TheKeyOpensAndPausesAgainClosesOnTheNextUpdateAndRestoresThePause)
{
  for (const bool bPausedBefore : {false, true})
  {
    SCOPED_TRACE(bPausedBefore);
    AGameMode::SetPaused(bPausedBefore);
    m_oWorld.Tap(DIK_GRAVE);
    ASSERT_TRUE(MenuOnTop());
    m_oJournal.Take();
    EXPECT_TRUE(ADebugMenuState::IsOpen());
    EXPECT_TRUE(AGameMode::IsPaused());
    EXPECT_TRUE(PDebugMenu_IsVisible());
    // Everything is used up, the menu's own key included.
    m_oWorld.Tap(DIK_SPACE);
    m_oWorld.Tap(DIK_GRAVE);
    EXPECT_TRUE(m_oJournal.Take().empty());
    EXPECT_TRUE(MenuOnTop());
    m_pStates->OnUpdate(1.0f / 30.0f);
    EXPECT_FALSE(MenuOnTop());
    EXPECT_FALSE(ADebugMenuState::IsOpen());
    EXPECT_FALSE(PDebugMenu_IsVisible());
    EXPECT_EQ(bool(AGameMode::IsPaused()), bPausedBefore);
    m_oJournal.Take();
  }
  // A second open while one is open does nothing more.
  EXPECT_TRUE(ADebugMenuState::Open());
  EXPECT_TRUE(ADebugMenuState::Open());
  EXPECT_EQ(m_pStates->GetNumStates(), 3);
  // Hidden by other means, the state goes on its next update.
  PDebugMenu_SetVisible(TFALSE);
  m_pStates->OnUpdate(1.0f / 30.0f);
  EXPECT_FALSE(MenuOnTop());
}

TEST_F(ADebugMenuStateTest, NoMenuOpensOverAMovieATransitionOrBeforeTheMenuExists)
{
  EXPECT_FALSE(ADebugMenuState::RequestAction(ADebugMenuAction_Close));
  EXPECT_FALSE(ADebugMenuState::CanOpenOver(nullptr));
  EXPECT_TRUE(ADebugMenuState::CanOpenOver(m_pPlay));

  AGameMode::SetRenderWorld(TFALSE);
  EXPECT_FALSE(ADebugMenuState::CanOpenOver(m_pPlay));
  AGameMode::SetRenderWorld(TTRUE);
  AGameMode::SetTransitioning(TTRUE);
  m_oWorld.Tap(DIK_GRAVE);
  EXPECT_FALSE(MenuOnTop());
  AGameMode::SetTransitioning(TFALSE);

  AMovieState* pMovie = new AMovieState("intro", 0, TNULL, 0);
  EXPECT_FALSE(ADebugMenuState::CanOpenOver(pMovie));
  delete pMovie;

  PDebug_Shutdown();
  EXPECT_FALSE(ADebugMenuState::Open());
  PDebug_Initialise(&m_oRenderer);
  // The grave key is the menu's key over a state without a map.
  m_pStates->PushState(new TRecState("bare"));
  m_oWorld.Tap(DIK_GRAVE);
  EXPECT_TRUE(MenuOnTop());
}

TEST_F(ADebugMenuStateTest, RequestsRunOnTheNextUpdateAfterTheMenuHasClosed)
{
  ASSERT_TRUE(ADebugMenuState::Open());
  EXPECT_TRUE(ADebugMenuState::RequestAction(ADebugMenuAction_Close));
  EXPECT_TRUE(MenuOnTop());
  m_pStates->OnUpdate(1.0f / 30.0f);
  EXPECT_FALSE(MenuOnTop());
  EXPECT_FALSE(AGameMode::IsPaused());

  // Without an interior network the editor only warns; the menu stays.
  ASSERT_TRUE(ADebugMenuState::Open());
  EXPECT_TRUE(ADebugMenuState::RequestAction(ADebugMenuAction_NetworkEditor));
  m_pStates->OnUpdate(1.0f / 30.0f);
  EXPECT_TRUE(MenuOnTop());
  // An unknown action does nothing either.
  EXPECT_TRUE(ADebugMenuState::RequestAction(99));
  m_pStates->OnUpdate(1.0f / 30.0f);
  EXPECT_TRUE(MenuOnTop());
}

}  // namespace
