// Game states on their own: child states and the propagation of the
// lifecycle calls, removal from inside a call, the class search, the HUD
// mask, sounds, input maps and commands, the camera's field of view.
#include "Game/Input/GameInputSupport.h"
#include "Game/GameInterface/GameStateSupport.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Play/ASleepCycleChooseState.h"
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"

using namespace gameinput;

namespace {

// Drives AGameState objects directly, without pushing them on a controller's stack, and checks how
// they pass calls on to their children. Recording states write a line to a journal for each
// lifecycle call, input event and command; a test empties it with Take before the step of interest
// and then compares the whole sequence. Remove unlinks a state and queues it, and the deletion is
// a separate step, DeleteDyingStates, so states given to an owner are made on the heap and removed
// before the test ends.
typedef std::vector<std::string> Lines;
typedef TInputDeviceKeyboard K;
typedef TInputInterface::InputEvent Event;

class AGameStateTest : public ::testing::Test
{
protected:
  // Runs after the test's own locals are gone. The queue is emptied before the count is read, so
  // an assert raised while a state is deleted still fails the test.
  void TearDown() override
  {
    AGameState::DeleteDyingStates();
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  // A test that provokes asserts on purpose must call Clear after checking them, or TearDown fails
  // it.
  testsupport::TAssertCounter m_oAsserts;
  StateJournal m_oJournal;
};

}  // namespace

TEST_F(AGameStateTest, ChildrenAreInsertedAndActivatedAsTheirOwnerIs)
{
  // Owner never inserted, inserted only, inserted and active.
  struct Case
  {
    bool bInserted, bActive;
    Lines aExpected;
  };
  // The child is brought to its owner's stage and no further: an owner that is inserted but not
  // active gives only "child insertion".
  const Case aCases[] = {{false, false, {}}, {true, false, {"child insertion"}}, {true, true, {"child insertion", "child activate"}}};
  for (const Case& rCase : aCases)
  {
    TRecState oOwner("owner");
    if (rCase.bInserted) oOwner.OnInsertion();
    if (rCase.bActive) oOwner.OnActivate();
    // Drops the owner's own lines, so that what follows comes from AddChildState alone.
    m_oJournal.Take();
    TRecState* pChild = new TRecState("child");
    oOwner.AddChildState(pChild);
    EXPECT_EQ(m_oJournal.Take(), rCase.aExpected);
    EXPECT_EQ(pChild->GetOwnerState(), &oOwner);
    EXPECT_EQ(pChild->IsInserted(), rCase.bInserted);
    EXPECT_EQ(pChild->IsActive(), rCase.bActive);
    // The lines written by this removal and the deletion are dropped by the Take of the next pass.
    pChild->Remove();
    AGameState::DeleteDyingStates();
  }
}

TEST_F(AGameStateTest, OwnersChangeTheirFlagsBeforeTellingTheirChildren)
{
  TRecState oOwner("owner");
  TRecState* pChild = new TRecState("child");
  TRecState* pGrandchild = new TRecState("grandchild");
  // The tree is built before the owner is inserted, so adding forwards nothing and each line
  // compared below comes from a call on oOwner.
  oOwner.AddChildState(pChild);
  pChild->AddChildState(pGrandchild);
  bool bOwnerActiveSeen = false;
  // Runs at the deepest level of the update walk, while the owner's OnUpdate is still in progress,
  // and so reads the owner's flag as a descendant sees it.
  pGrandchild->m_fnOnUpdate = [&](TRecState*) { bOwnerActiveSeen = oOwner.IsActive(); };

  oOwner.OnInsertion();
  oOwner.OnActivate();
  oOwner.OnUpdate(0.5f);
  oOwner.OnSuspend();
  // The argument travels down with the call: all three states report "after null".
  oOwner.OnResume(nullptr);
  oOwner.OnDeactivate();
  oOwner.OnRemoval();
  EXPECT_TRUE(bOwnerActiveSeen);
  EXPECT_FALSE(pGrandchild->IsActive());
  // OnRemoval reaches the grandchild but leaves its inserted flag set, whereas OnDeactivate has
  // cleared the active one.
  EXPECT_TRUE(pGrandchild->IsInserted());
  EXPECT_EQ(m_oJournal.Take(), (Lines{"owner insertion", "child insertion", "grandchild insertion", "owner activate", "child activate",
                                      "grandchild activate", "owner update", "child update", "grandchild update", "owner suspend",
                                      "child suspend", "grandchild suspend", "owner resume after null", "child resume after null",
                                      "grandchild resume after null", "owner deactivate", "child deactivate", "grandchild deactivate",
                                      "owner removal", "child removal", "grandchild removal"}));
  // Needed before oOwner goes out of scope: a dying owner only detaches its children, and nothing
  // would delete them then.
  pGrandchild->Remove();
  pChild->Remove();
}

TEST_F(AGameStateTest, AChildThatRemovesItselfDiesAfterTheCall)
{
  TRecState oOwner("owner");
  oOwner.OnInsertion();
  oOwner.OnActivate();
  TRecState* apChildren[3] = {new TRecState("a"), new TRecState("b"), new TRecState("c")};
  for (TRecState* pChild : apChildren) oOwner.AddChildState(pChild);
  bool bDeleted = false;
  // The state reports its deletion through this local, since its own pointer must not be used once
  // it is gone.
  apChildren[1]->m_pbDeleted = &bDeleted;
  // Removes the state from inside its own update, while the owner is still walking its children.
  apChildren[1]->m_fnOnUpdate = [](TRecState* a_pThis) { a_pThis->Remove(); };
  m_oJournal.Take();

  oOwner.OnUpdate(0.1f);
  // The walk goes on past the removed child, which is still alive.
  EXPECT_EQ(m_oJournal.Take(), (Lines{"owner update", "a update", "b update", "b deactivate", "b removal", "c update"}));
  EXPECT_FALSE(bDeleted);
  EXPECT_EQ(oOwner.GetNumChildStates(), 2);
  // The queue is static and shared by all states, so the count of 1 relies on earlier tests having
  // emptied it.
  EXPECT_EQ(AGameState::GetNumDyingStates(), 1);
  AGameState::DeleteDyingStates();
  EXPECT_TRUE(bDeleted);

  // An inactive child is removed without a deactivation.
  oOwner.OnDeactivate();
  m_oJournal.Take();
  apChildren[0]->Remove();
  EXPECT_EQ(m_oJournal.Take(), (Lines{"a removal"}));
  apChildren[2]->Remove();
}

// The new state does not take the old one's place: a list of old, other becomes other, new. The
// old state has left before the new one is inserted.
TEST_F(AGameStateTest, ReplacingAChildPutsTheNewOneLast)
{
  for (bool bActive : {false, true})
  {
    TRecState oOwner("owner");
    oOwner.OnInsertion();
    if (bActive) oOwner.OnActivate();
    TRecState* pOld = new TRecState("old");
    TRecState* pOther = new TRecState("other");
    oOwner.AddChildState(pOld);
    oOwner.AddChildState(pOther);
    m_oJournal.Take();
    TRecState* pNew = new TRecState("new");
    oOwner.ReplaceChildState(pOld, pNew);
    // Called before the journal is read, so that "old deleted" closes the compared sequence.
    AGameState::DeleteDyingStates();
    const Lines aExpected = bActive ? Lines{"old deactivate", "old removal", "new insertion", "new activate", "old deleted"}
                                    : Lines{"old removal", "new insertion", "old deleted"};
    EXPECT_EQ(m_oJournal.Take(), aExpected);
    ASSERT_EQ(oOwner.GetNumChildStates(), 2);
    EXPECT_EQ(oOwner.GetChildStates().Head(), pOther);
    EXPECT_EQ(pNew->GetOwnerState(), &oOwner);
    pOther->Remove();
    pNew->Remove();
    AGameState::DeleteDyingStates();
  }
}

TEST_F(AGameStateTest, ADeletedOwnerLeavesItsChildrenWithoutOwner)
{
  AGameState* pOwner = new AGameState;
  TRecState* pChild = new TRecState("child");
  pOwner->AddChildState(pChild);
  delete pOwner;
  EXPECT_EQ(pChild->GetOwnerState(), nullptr);
  EXPECT_FALSE(pChild->IsLinked());
  // Never removed, so never queued; with no owner and no link left it is deleted by hand.
  delete pChild;

  // A child added twice, or to itself, is refused.
  AGameState oA, oB;
  AGameState* pTwice = new AGameState;
  oA.AddChildState(pTwice);
  // The first owner keeps the state. This call and the next are refused with one assert each,
  // which makes the count of 2.
  oB.AddChildState(pTwice);
  oA.AddChildState(&oA);
  EXPECT_EQ(m_oAsserts.Count(), 2);
  m_oAsserts.Clear();
  EXPECT_EQ(pTwice->GetOwnerState(), &oA);
  EXPECT_EQ(oB.GetNumChildStates(), 0);
  EXPECT_EQ(oA.GetNumChildStates(), 1);
  pTwice->Remove();
}

// A derived class satisfies a search for its base: the walk visits first, grandchild, second,
// third, and the mini-game state answers for ASimState.
TEST_F(AGameStateTest, TheClassSearchIsDepthFirstAndSkipsTheStateItself)
{
  ASimState oRoot;
  AGameState* pFirst = new AGameState;
  ABarnExploreMinigameState* pGrandchild = new ABarnExploreMinigameState;
  ASimState* pSecond = new ASimState;
  ASleepCycleChooseState* pThird = new ASleepCycleChooseState;
  oRoot.AddChildState(pFirst);
  pFirst->AddChildState(pGrandchild);
  oRoot.AddChildState(pSecond);
  oRoot.AddChildState(pThird);

  // A grandchild under an earlier child comes before a later child.
  EXPECT_EQ(oRoot.FindChildState(&TGetClass(ASimState)), pGrandchild);
  EXPECT_EQ(oRoot.FindChildState(&TGetClass(ASleepCycleChooseState)), pThird);
  // Every state here is an AGameState, so the first one visited wins.
  EXPECT_EQ(oRoot.FindChildState(&TGetClass(AGameState)), pFirst);
  // The grandchild is of this class itself but has nothing below it, so the result is null.
  EXPECT_EQ(pGrandchild->FindChildState(&TGetClass(ABarnExploreMinigameState)), nullptr);
  EXPECT_EQ(oRoot.FindChildState(&TGetClass(ACamera)), nullptr);

  // The casts give the braced list a single element type. The grandchild goes before its owner
  // pFirst.
  for (AGameState* pState : {static_cast<AGameState*>(pGrandchild), static_cast<AGameState*>(pThird), static_cast<AGameState*>(pSecond), pFirst})
    pState->Remove();
}

TEST_F(AGameStateTest, HUDMaskSoundsAndTheirChildren)
{
  TRecState oState("state", 0x4);
  TRecState* pChild = new TRecState("child", 0x80);
  TRecState* pGrandchild = new TRecState("grandchild", 0x100);
  TRecState* pLater = new TRecState("later");
  oState.AddChildState(pChild);
  pChild->AddChildState(pGrandchild);
  oState.AddChildState(pLater);
  // The masks of the whole subtree are combined: 0x4, 0x80 and 0x100 give 0x184.
  EXPECT_EQ(oState.GetHUDMask(), 0x184u);
  EXPECT_EQ(pChild->GetHUDMask(), 0x180u);
  // Combining does not write back: the state's own flags are still 0x4.
  EXPECT_EQ(oState.GetHUDParams().GetFlags(), 0x4u);

  EXPECT_EQ(oState.GetChildStatesSound(), -1);
  pLater->m_iSound = 7;
  pGrandchild->m_iSound = 3;  // not a child of the state
  // The child still has -1, which counts as no sound, so the later sibling's 7 is found.
  EXPECT_EQ(oState.GetChildStatesSound(), 7);
  pChild->m_iSound = 5;
  EXPECT_EQ(oState.GetChildStatesSound(), 5);
  EXPECT_EQ(oState.GetNumChildStates(), 2);

  pGrandchild->Remove();
  pChild->Remove();
  pLater->Remove();
}

TEST_F(AGameStateTest, ConstructionAndTheCamerasFieldOfView)
{
  CreatedGUI oGUI;
  // Set before the state is constructed, because its element takes the root's width at that point.
  oGUI.GetRootElement()->SetDimensions(800.0f, 600.0f);
  {
    // Lives in an inner scope so that the check after it can show that the destructor takes the
    // element out of the root.
    AGameState oState;
    EXPECT_EQ(oState.GetGUIElement().GetParent(), oGUI.GetRootElement());
    EXPECT_EQ(oGUI.GetRootElement()->ChildBegin(), &oState.GetGUIElement());
    EXPECT_FALSE(oState.GetGUIElement().IsVisible());
    EXPECT_EQ(oState.GetGUIElement().GetWidth(), 800.0f);
    EXPECT_EQ(oState.GetOverlay(), AGameState::OVERLAY_NONE);
    // Sixty degrees in radians. The comparison is exact, so the expression must keep this order of
    // operations.
    EXPECT_EQ(oState.GetSavedFOV(), 60.0f / 180.0f * TMath::PI);
    EXPECT_EQ(oState.GetFOV(), ACamera::sm_fCurrentFOV);
    EXPECT_EQ(oState.GetInputMap(), nullptr);
    EXPECT_TRUE(oState.ShouldPlacePlayerAtStartGoal());
    EXPECT_EQ(oState.GetSound(), -1);

    // Without cameras the saved value stays.
    oState.SaveCameraFOV();
    EXPECT_EQ(oState.GetSavedFOV(), 60.0f / 180.0f * TMath::PI);
    ACameraManager oCameras;
    oCameras.GetCurrentCamera()->SetFOV(0.5f);
    oState.SaveCameraFOV();
    // A different value in between shows that the restore really writes: 0.5 is saved, 1.5 set,
    // 0.5 comes back.
    oCameras.GetCurrentCamera()->SetFOV(1.5f);
    oState.RestoreCameraFOV();
    EXPECT_EQ(oCameras.GetCurrentCamera()->GetFOV(), 0.5f);
  }
  EXPECT_EQ(oGUI.GetRootElement()->ChildBegin(), nullptr);
}

TEST_F(AGameStateTest, InputGoesToTheChildrenUntilOneTakesIt)
{
  GameInputWorld oWorld;
  TInputDevice* pKeyboard = oWorld.m_pHandler->GetKeyboardDevice();
  const Event oEvent(pKeyboard, K::KEY_A, TInputInterface::EVENT_TYPE_DOWN);
  // Without children: taken only while the game system does not exist.
  AGameState oLone;
  EXPECT_TRUE(oLone.ProcessInput(&oEvent));

  TRecState oOwner("owner");
  TRecState* apChildren[3] = {new TRecState("a"), new TRecState("b"), new TRecState("c")};
  for (TRecState* pChild : apChildren) oOwner.AddChildState(pChild);
  // "b" would take the event but is never asked, because "a" has already answered.
  apChildren[1]->m_bTakesInput = TTRUE;
  m_oJournal.Take();
  // The qualified call runs the base routing on the owner and skips the recording override, so no
  // "owner" line appears.
  EXPECT_TRUE(oOwner.AGameState::ProcessInput(&oEvent));
  // "a" answers as the base does: taken, before the game system.
  EXPECT_EQ(m_oJournal.Take(), (Lines{"a input down"}));
  for (TRecState* pChild : apChildren) pChild->Remove();
}

TEST_F(AGameStateTest, CommandsOfTheStatesInputMap)
{
  GameInputWorld oWorld;
  // Three commands share one key, so a single press yields several commands. The maps must be read
  // before SetInputMap looks them up by name.
  ASSERT_TRUE(ReadControls(*oWorld.m_pMaps, {{"Menu", {{"OK", {"Return"}}, {"Select", {"Return"}}, {"Back", {"Return"}}}}, {"Child", {{"Jump", {"Return"}}}}}));
  TInputDevice* pKeyboard = oWorld.m_pHandler->GetKeyboardDevice();
  const Event oReturn(pKeyboard, K::KEY_RETURN, TInputInterface::EVENT_TYPE_DOWN);

  TRecState oState("state");
  oState.SetInputMap(TPString8("Menu"));
  ASSERT_NE(oState.GetInputMap(), nullptr);
  TRecState* pChild = new TRecState("child");
  pChild->SetInputMap(TPString8("Child"));
  pChild->m_aHandled = {AInputCommand_Jump};
  oState.AddChildState(pChild);

  // Nothing handled: the child gets the event.
  m_oJournal.Take();
  // The state handled none of its three commands, so the true comes from the child, which handles
  // Jump, 57.
  EXPECT_TRUE(oState.SendInputCommands(&oReturn));
  EXPECT_EQ(m_oJournal.Take(), (Lines{"state command 1", "state command 8", "state command 4", "child command 57"}));

  // A handler that stops the event ends it there.
  oState.m_aHandled = {AInputCommand_Select};
  EXPECT_TRUE(oState.SendInputCommands(&oReturn));
  // Select is 8: command 4 is not sent after it and the child's map is not tried.
  EXPECT_EQ(m_oJournal.Take(), (Lines{"state command 1", "state command 8"}));

  // One that lets it go on: the other commands still come, the children not.
  oState.m_bStop = TFALSE;
  EXPECT_TRUE(oState.SendInputCommands(&oReturn));
  EXPECT_EQ(m_oJournal.Take(), (Lines{"state command 1", "state command 8", "state command 4"}));
  // The call leaves no input map pushed behind it, whether or not the event was taken.
  EXPECT_EQ(oWorld.m_pMaps->GetNumPushedInputMaps(), 0);

  // Nobody takes it.
  pChild->m_aHandled.clear();
  oState.m_aHandled.clear();
  EXPECT_FALSE(oState.SendInputCommands(&oReturn));
  EXPECT_EQ(oWorld.m_pMaps->GetNumPushedInputMaps(), 0);

  // A map that does not exist.
  oState.SetInputMap(TPString8("Nowhere"));
  // A failed lookup does not keep the earlier "Menu" map; the state ends up with none.
  EXPECT_EQ(oState.GetInputMap(), nullptr);
  EXPECT_TRUE(m_oAsserts.Saw("m_pInputMap != TNULL"));
  m_oAsserts.Clear();
  pChild->Remove();
}
