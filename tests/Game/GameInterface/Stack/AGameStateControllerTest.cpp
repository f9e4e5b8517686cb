// The game-state controller's stack: the order of lifecycle calls and
// events for push, pop, replace and reset, the capacity, states that end
// themselves, the named operations, the script functions and the game-flow
// requests.
#include "Game/Input/GameInputSupport.h"
#include "Game/GameInterface/GameStateSupport.h"

#include <algorithm>
#include <functional>

#include "AApplication.h"
#include "FSM/AFunctionTable.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Play/ASleepCycleChooseState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/APlayerProgress.h"
#include "support/TLoaderTrace.h"
#include "support/TSaveFolderScope.h"
#include "support/TSceneStateStack.h"
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"

using namespace gameinput;

namespace {

typedef std::vector<std::string> Lines;

class AGameStateControllerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pStates = m_oWorld.m_pStates;
  }

  void TearDown() override
  {
    // The requests made are carried out, so that none is left to the next test.
    for (int i = 0; i < 4 && !AGameLoader::UpdateTransitionTask(); i++) {}
    m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    EXPECT_EQ(AGameState::GetNumDyingStates(), 0);
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  std::vector<std::string> StackNames() const
  {
    std::vector<std::string> aNames;
    for (TINT32 i = 0; i < m_pStates->GetNumStates(); i++) aNames.push_back(TRecState::NameOf(m_pStates->GetState(i)));
    return aNames;
  }

  testsupport::TAssertCounter m_oAsserts;
  GameInputWorld m_oWorld;
  // The save states and menus show themselves in it.
  CreatedGUI m_oGUI;
  StateJournal m_oJournal;
  AGameStateController* m_pStates = nullptr;
};

// A state that says the mode it is given.
class TModeState : public TRecState
{
public:
  TModeState(const char* a_szName, AGameMode::Mode a_eMode) : TRecState(a_szName), m_eMode(a_eMode) {}
  AGameMode::Mode GetGameMode() const override { return m_eMode; }

private:
  AGameMode::Mode m_eMode;
};

}  // namespace

TEST_F(AGameStateControllerTest, TheWorldAsksWhereThePlayerIsByMode)
{
  AStateStackService* pOldFace = &AStateStackService::Get();
  // No stack: nowhere, and requests go unanswered.
  AStateStackService::Set(nullptr);
  EXPECT_EQ(AGameMode::GetCurrentMode(), AGameMode::MODE_SCREEN);
  AScreenRequest oTracked(AScreenRequest::KIND_COLLECTIBLE_TRACKED);
  oTracked.bResult = TTRUE;
  AStateStackService::Get().Request(oTracked);
  EXPECT_TRUE(oTracked.bResult) << "left as it was made";

  AStateStackService::Set(m_pStates);
  EXPECT_EQ(AGameMode::GetCurrentMode(), AGameMode::MODE_SCREEN) << "the bottom state";
  m_pStates->CreateAndPushNamedState(TPString8("ASimState"));
  EXPECT_TRUE(AGameMode::IsCurrent(AGameMode::MODE_FREE_ROAM));
  EXPECT_TRUE(AGameMode::IsPlayCurrent());

  // A child does not move the player; it leaves by its mode.
  AGameState* pPlay = m_pStates->GetCurrentState();
  pPlay->AddChildState(new TModeState("hunt", AGameMode::MODE_TREASURE_HUNT));
  EXPECT_TRUE(AGameMode::IsCurrent(AGameMode::MODE_FREE_ROAM));
  EXPECT_FALSE(AGameMode::IsOnStack(AGameMode::MODE_TREASURE_HUNT)) << "children are not searched";
  ASSERT_NE(pPlay->FindChildState(AGameMode::MODE_TREASURE_HUNT), nullptr);
  m_pStates->RemoveChildState(AGameMode::MODE_SEQUENCE);
  m_pStates->RemoveChildState(AGameMode::MODE_TREASURE_HUNT);
  EXPECT_EQ(pPlay->FindChildState(AGameMode::MODE_TREASURE_HUNT), nullptr);

  // A state pushed over the play state is where the player is; popped, the
  // play state is again.
  m_pStates->PushState(new TModeState("sequence", AGameMode::MODE_SEQUENCE));
  EXPECT_TRUE(AGameMode::IsCurrent(AGameMode::MODE_SEQUENCE));
  EXPECT_FALSE(AGameMode::IsPlayCurrent());
  EXPECT_TRUE(AGameMode::IsOnStack(AGameMode::MODE_FREE_ROAM));
  EXPECT_EQ(m_pStates->FindState(AGameMode::MODE_FREE_ROAM), pPlay);
  m_pStates->PopCurrentGameState();
  EXPECT_TRUE(AGameMode::IsCurrent(AGameMode::MODE_FREE_ROAM));
  EXPECT_FALSE(AGameMode::IsOnStack(AGameMode::MODE_SEQUENCE));

  // The barn is a play state of its own: not the free roaming.
  m_pStates->CreateAndTransferToNamedState(TPString8("ABarnExploreMinigameState"));
  EXPECT_TRUE(AGameMode::IsCurrent(AGameMode::MODE_BARN));
  EXPECT_TRUE(AGameMode::IsPlayCurrent());
  EXPECT_FALSE(AGameMode::IsOnStack(AGameMode::MODE_FREE_ROAM));

  // Data still names states by class.
  EXPECT_NE(m_pStates->FindNamedState("ASimState", AStateStackService::NAME_CURRENT), nullptr) << "derived classes count";
  EXPECT_EQ(m_pStates->FindNamedState("ASimState", AStateStackService::NAME_CURRENT_EXACTLY), nullptr);
  EXPECT_EQ(m_pStates->FindNamedState("ASimState", AStateStackService::NAME_ON_STACK), nullptr);
  EXPECT_NE(m_pStates->FindNamedState("ABarnExploreMinigameState", AStateStackService::NAME_ON_STACK), nullptr);
  AStateStackService::Set(pOldFace);
}

TEST_F(AGameStateControllerTest, TheFadeRequestsSetTheBlackOverlayAndTheCurrentStatesOverlay)
{
  AStateStackService* pOldFace = &AStateStackService::Get();
  AStateStackService::Set(m_pStates);
  TRecState* pState = new TRecState("a");
  m_pStates->PushState(pState);
  // The level as an alpha byte, out-of-range levels held to clear and black.
  const std::pair<float, int> aLevels[] = {{0.75f, 191}, {0.5f, 127}, {0.0f, 0}, {1.0f, 255}, {1.5f, 255}, {-0.5f, 0}};
  for (const auto& rLevel : aLevels)
  {
    AScreenRequest oLevel(AScreenRequest::KIND_BLACK_OVERLAY_LEVEL);
    oLevel.fValue = rLevel.first;
    AStateStackService::Get().Request(oLevel);
    EXPECT_EQ(AGameStateController::ms_aOverlays[AGameState::OVERLAY_BLACK].GetColour(), TUINT32(rLevel.second) << 24) << rLevel.first;
  }
  AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_CURRENT_OVERLAY, TTRUE));
  EXPECT_EQ(pState->GetOverlay(), TUINT32(AGameState::OVERLAY_BLACK));
  AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_CURRENT_OVERLAY, TFALSE));
  EXPECT_EQ(pState->GetOverlay(), TUINT32(AGameState::OVERLAY_NONE));
  AStateStackService::Set(pOldFace);
}

TEST_F(AGameStateControllerTest, PushPopAndReplaceCallTheStatesInOrder)
{
  ASSERT_EQ(StackNames(), (Lines{"AGameState"}));
  // Over the bottom state alone: the bottom state is neither deactivated nor suspended.
  TRecState* pA = new TRecState("a");
  m_pStates->PushState(pA);
  EXPECT_EQ(m_oJournal.Take(), (Lines{"a event3", "a insertion", "a activate", "a event1"}));

  TRecState* pB = new TRecState("b");
  m_pStates->PushState(pB);
  EXPECT_EQ(m_oJournal.Take(), (Lines{"a deactivate", "a event2", "a suspend", "b event3", "b insertion", "b activate", "b event1"}));
  EXPECT_EQ(m_pStates->GetPreviousState(), pA);

  m_pStates->PopState(pB);
  EXPECT_EQ(m_oJournal.Take(), (Lines{"b deactivate", "b event2", "b removal", "a resume after b", "a activate", "a event1", "b deleted"}));

  // Replacing: the state below is neither resumed nor activated.
  m_pStates->PushState(new TRecState("c"));
  m_oJournal.Take();
  m_pStates->ReplaceState(new TRecState("d"));
  EXPECT_EQ(m_oJournal.Take(), (Lines{"c deactivate", "c event2", "c removal", "d event3", "d insertion", "d activate", "d event1", "c deleted"}));
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "a", "d"}));
  EXPECT_FALSE(pA->IsActive());

  // Resetting: the current state is deactivated, the others only removed.
  m_pStates->ResetStack();
  EXPECT_EQ(m_oJournal.Take(), (Lines{"d deactivate", "d event2", "d removal", "a removal", "d deleted", "a deleted"}));
  EXPECT_EQ(StackNames(), (Lines{"AGameState"}));

  // Replacing over the bottom state alone destroys nothing.
  m_pStates->ReplaceState(new TRecState("e"));
  EXPECT_EQ(m_oJournal.Take(), (Lines{"e event3", "e insertion", "e activate", "e event1"}));
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "e"}));
}

TEST_F(AGameStateControllerTest, PoppingTheLastRealStateBeforeTheGameSystemLeavesTheBottomState)
{
  m_pStates->PushState(new TRecState("a"));
  m_pStates->PopCurrentGameState();
  EXPECT_EQ(StackNames(), (Lines{"AGameState"}));
  EXPECT_FALSE(g_oTheApp.IsDestroyed());
  m_oJournal.Take();

  // Nothing to pop, and the bottom state is never popped.
  m_pStates->PopCurrentGameState();
  EXPECT_TRUE(m_oAsserts.Saw("m_oStates.Size() > 1"));
  m_pStates->PopState(m_pStates->GetCurrentState());
  EXPECT_EQ(StackNames(), (Lines{"AGameState"}));
  EXPECT_TRUE(m_oJournal.Lines().empty());

  // Only the current state can be popped.
  TRecState* pA = new TRecState("a");
  m_pStates->PushState(pA);
  m_pStates->PushState(new TRecState("b"));
  m_oAsserts.Clear();
  m_pStates->PopState(pA);
  EXPECT_TRUE(m_oAsserts.Saw("a_pGameState == pCurrentGameState"));
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "a", "b"}));
  m_oAsserts.Clear();
}

TEST_F(AGameStateControllerTest, AnEleventhStateIsRefusedAndDies)
{
  for (int i = 1; i < AGameStateController::MAX_NUM_STATES; i++) m_pStates->PushState(new TRecState(("s" + std::to_string(i)).c_str()));
  ASSERT_EQ(m_pStates->GetNumStates(), 10);
  m_oJournal.Take();
  bool bDeleted = false;
  TRecState* pExtra = new TRecState("extra");
  pExtra->m_pbDeleted = &bDeleted;
  m_pStates->PushState(pExtra);
  EXPECT_TRUE(m_oAsserts.Saw("m_iNumElements < CAPACITY"));
  m_oAsserts.Clear();
  EXPECT_TRUE(bDeleted);
  // The current state was not covered.
  EXPECT_EQ(m_oJournal.Take(), (Lines{"extra deleted"}));
  EXPECT_TRUE(m_pStates->GetCurrentState()->IsActive());
  EXPECT_EQ(m_pStates->GetNumStates(), 10);

  // Replacing on a full stack still fits.
  m_pStates->ReplaceState(new TRecState("last"));
  EXPECT_EQ(TRecState::NameOf(m_pStates->GetCurrentState()), "last");
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AGameStateControllerTest, AStateThatEndsItselfDiesAfterTheUpdate)
{
  TRecState* pBelow = new TRecState("below");
  TRecState* pTop = new TRecState("top");
  m_pStates->PushState(pBelow);
  m_pStates->PushState(pTop);
  bool bDeleted = false;
  bool bAliveAfterRemove = false;
  pTop->m_pbDeleted = &bDeleted;
  pTop->m_fnOnUpdate = [&](TRecState* a_pThis) {
    a_pThis->Remove();
    bAliveAfterRemove = !bDeleted && a_pThis->m_oName == "top";
  };
  m_oJournal.Take();
  m_pStates->OnUpdate(1.0f / 30.0f);
  EXPECT_TRUE(bAliveAfterRemove);
  EXPECT_TRUE(bDeleted);
  // Only the current state is updated; the state below is resumed with the
  // address of the one that left.
  EXPECT_EQ(m_oJournal.Take(), (Lines{"top update", "top deactivate", "top event2", "top removal", "below resume after top", "below activate",
                                      "below event1", "top deleted"}));
}

// A state that leaves the stack in its own insertion (it pops itself, or the
// stack is emptied as a game's leave does, or it is covered by another) is
// never activated there; one that left dies at the call's safe point. The
// same holds for a child that leaves in its insertion.
TEST_F(AGameStateControllerTest, AStateThatLeavesInItsOwnInsertionIsNeverActivated)
{
  struct Case
  {
    const char* szName;
    std::function<void(AGameStateController*, TRecState*)> fnLeave;
    bool bReplace;
    Lines aStack;
    const char* szActiveTop;
    bool bDies;
  };
  const Case aCases[] = {
      {"pops itself", [](AGameStateController*, TRecState* a_pThis) { a_pThis->Remove(); }, false, {"AGameState", "below"}, "below", true},
      {"empties the stack", [](AGameStateController* a_pStates, TRecState*) { a_pStates->ResetStack(); }, false, {"AGameState"}, nullptr, true},
      {"replacing, pops itself", [](AGameStateController*, TRecState* a_pThis) { a_pThis->Remove(); }, true, {"AGameState"}, nullptr, true},
      {"covered", [](AGameStateController* a_pStates, TRecState*) { a_pStates->PushState(new TRecState("cover")); }, false,
       {"AGameState", "below", "x", "cover"}, "cover", false},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    m_pStates->PushState(new TRecState("below"));
    bool bDeleted = false;
    TRecState* pState = new TRecState("x");
    pState->m_pbDeleted = &bDeleted;
    pState->m_fnOnInsertion = [&](TRecState* a_pThis) { rCase.fnLeave(m_pStates, a_pThis); };
    m_oJournal.Take();
    if (rCase.bReplace)
      m_pStates->ReplaceState(pState);
    else
      m_pStates->PushState(pState);
    const Lines aJournal = m_oJournal.Take();
    EXPECT_EQ(std::count(aJournal.begin(), aJournal.end(), "x activate"), 0) << ::testing::PrintToString(aJournal);
    EXPECT_EQ(std::count(aJournal.begin(), aJournal.end(), "x event1"), 0);
    EXPECT_EQ(StackNames(), rCase.aStack);
    EXPECT_EQ(bDeleted, rCase.bDies) << "gone at the safe point";
    if (rCase.szActiveTop)
    {
      EXPECT_EQ(TRecState::NameOf(m_pStates->GetCurrentState()), rCase.szActiveTop);
    }
    EXPECT_TRUE(m_pStates->GetCurrentState()->IsActive() || m_pStates->GetNumStates() == 1);
    if (!rCase.bDies)
    {
      // Uncovered, it is resumed and activated then.
      m_pStates->PopCurrentGameState();
      EXPECT_TRUE(m_oJournal.Has("x activate"));
      EXPECT_TRUE(pState->IsActive());
    }
    m_pStates->ResetStack();
    m_oJournal.Take();
  }

  // A child that removes itself in its insertion under an active state.
  TRecState* pOwner = new TRecState("owner");
  m_pStates->PushState(pOwner);
  TRecState* pChild = new TRecState("child");
  pChild->m_fnOnInsertion = [](TRecState* a_pThis) { a_pThis->Remove(); };
  m_oJournal.Take();
  pOwner->AddChildState(pChild);
  EXPECT_EQ(m_oJournal.Take(), (Lines{"child insertion", "child removal"}));
  EXPECT_EQ(pOwner->GetNumChildStates(), 0);
}

// The screens reach the live stack through the face's GetStack, also while
// the world is given another face.
TEST_F(AGameStateControllerTest, ScreensReachTheLiveStackWhateverFaceTheWorldHas)
{
  EXPECT_EQ(AStateStackService::GetStack(), static_cast<AStateStackService*>(m_pStates));
  TRecState* pTop = new TRecState("top");
  m_pStates->PushState(new TRecState("below"));
  m_pStates->PushState(pTop);
  {
    testsupport::TSceneStateStack oWorldFace;
    EXPECT_EQ(&AStateStackService::Get(), static_cast<AStateStackService*>(&oWorldFace));
    pTop->Remove();
    EXPECT_EQ(oWorldFace.m_iPushes, 0);
  }
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "below"}));
}

TEST_F(AGameStateControllerTest, NamedStatesAndQueries)
{
  m_pStates->CreateAndPushNamedState(TPString8("asimstate"));
  ASSERT_TRUE(m_pStates->GetCurrentState()->IsExactly(&TGetClass(ASimState)));
  m_pStates->CreateAndPushNamedState(TPString8("ASleepCycleChooseState"));
  m_pStates->CreateAndPushNamedState(TPString8("ASimState"));
  m_pStates->CreateAndPushNamedState(TPString8("ANoSuchState"));
  m_pStates->CreateAndPushNamedState(TPString8("ACamera"));
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "ASimState", "ASleepCycleChooseState", "ASimState"}));
  EXPECT_TRUE(m_pStates->IsCurrentState(&TGetClass(AGameState)));
  EXPECT_FALSE(m_pStates->IsCurrentState(&TGetClass(ABarnExploreMinigameState)));
  EXPECT_EQ(m_pStates->FindGameStateOnStack(TPString8("ASimState")), m_pStates->GetState(1));
  EXPECT_EQ(m_pStates->FindGameStateOnStack(TPString8("asimstate")), nullptr);
  EXPECT_TRUE(m_pStates->IsStateOnStack(TPString8("ASleepCycleChooseState")));

  // The current state's name pops nothing; a name found twice returns to the lower one.
  m_pStates->ReturnToNamedState(TPString8("ASimState"));
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "ASimState"}));
  m_pStates->ReturnToNamedState(TPString8("ASimState"));
  m_pStates->ReturnToNamedState(TPString8("ASleepCycleChooseState"));
  EXPECT_EQ(m_pStates->GetNumStates(), 2);

  m_pStates->CreateAndTransferToNamedState(TPString8("ABarnExploreMinigameState"));
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "ABarnExploreMinigameState"}));
  m_pStates->AddChildStateByName(TPString8("ASleepCycleChooseState"));
  AGameState* pChild = m_pStates->GetCurrentState()->FindChildState(&TGetClass(ASleepCycleChooseState));
  ASSERT_NE(pChild, nullptr);
  EXPECT_TRUE(pChild->IsActive());

  // Rebuilt in place: the stack emptied, the flags cleared.
  m_pStates->AddFlags(0x0401);
  m_pStates->RecreateMiniGameState(TPString8("ASimState"));
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "ASimState"}));
  EXPECT_EQ(m_pStates->GetFlags(), 0);

  // A class that cannot be created by class is not pushed.
  m_pStates->CreateAndPushNamedState(TPString8("AStartMenuState"));
  EXPECT_TRUE(m_oAsserts.Saw("This class cannot be created at runtime!"));
  m_oAsserts.Clear();
  EXPECT_EQ(m_pStates->GetNumStates(), 2);
}

TEST_F(AGameStateControllerTest, ScriptFunctionsReachTheStack)
{
  TClass& rClass = TGetClass(AGameStateController);
  rClass.Initialize();
  AFunctionTable& rTable = AGameStateController::ms_oFunctionTable;
  EXPECT_EQ(m_pStates->GetFunctionTable(), &rTable);
  EXPECT_STREQ(rTable.GetName().GetCString(), "agamestatecontroller");
  EXPECT_EQ(rTable.GetNumFunctions(), 11);
  EXPECT_EQ(rTable.GetInstance(nullptr), m_pStates);
  EXPECT_EQ(rTable.FindFunction(TPString8("PopCurrentState")), nullptr);

  auto fnCall = [&](const char* a_szName, std::vector<PPropertyValue> a_aArgs) {
    PPropertyValue oResult;
    AFunction* pFunction = rTable.FindFunction(TPString8(a_szName));
    EXPECT_NE(pFunction, nullptr) << a_szName;
    if (!pFunction) return oResult;
    EXPECT_TRUE(pFunction->IsMethod());
    PProperties::PPropertyValueArray oArgs(4);
    for (const PPropertyValue& rArg : a_aArgs) oArgs.PushBack(rArg);
    pFunction->Call(rTable.GetInstance(nullptr), &oResult, oArgs);
    return oResult;
  };

  fnCall("createandpushnamedstate", {PPropertyValue(TPString8("ASimState"))});
  fnCall("createandaddchildstate", {PPropertyValue(TPString8("ASleepCycleChooseState"))});
  EXPECT_EQ(m_pStates->GetCurrentState()->GetNumChildStates(), 1);
  EXPECT_TRUE(fnCall("isstateonstack", {PPropertyValue(TPString8("ASimState"))}).GetBoolean());
  EXPECT_FALSE(fnCall("isstateonstack", {PPropertyValue(7)}).GetBoolean());
  fnCall("createandtransfertonamedstate", {PPropertyValue(TPString8("ABarnExploreMinigameState"))});
  fnCall("createandpushnamedstate", {PPropertyValue(TPString8("ASimState"))});
  fnCall("returntonamedstate", {PPropertyValue(TPString8("ABarnExploreMinigameState"))});
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "ABarnExploreMinigameState"}));
  fnCall("resetstackforsinglestate", {PPropertyValue(TPString8("ASimState"))});
  EXPECT_EQ(StackNames(), (Lines{"AGameState", "ASimState"}));
  fnCall("popcurrentstate", {});
  EXPECT_EQ(StackNames(), (Lines{"AGameState"}));
  EXPECT_TRUE(fnCall("reset", {}).GetBoolean());

  testsupport::TLoaderTrace oTrace;
  fnCall("startgamestate", {PPropertyValue(TPString8("AGalleryState"))});
  EXPECT_EQ(oTrace.FirstWith("SetTransitionToGameState"), "SetTransitionToGameState AGalleryState");
  EXPECT_STREQ(AGameLoader::GetGameStateName().GetCString(), "AGalleryState");
  fnCall("finishgamestate", {});
  EXPECT_TRUE(oTrace.Has("SetTransitionToMainGame"));
  EXPECT_TRUE(AGameLoader::IsChangingTerrain());
  fnCall("savecurrentgamestate", {PPropertyValue(false), PPropertyValue(false), PPropertyValue(false)});
  EXPECT_TRUE(m_pStates->IsCurrentState(&TGetClass(SaveLoadSKU)));

  rClass.Deinitialize();
  EXPECT_EQ(rTable.GetNumFunctions(), 0);
  EXPECT_TRUE(rTable.GetName().IsEmpty());
}

TEST_F(AGameStateControllerTest, SavesAndTheStartMenu)
{
  APlayerProgress oProgress(1, 4, 0, 0);
  testsupport::TSaveFolderScope oSaveFolder;
  // No quest is assigned: a save is pushed.
  m_pStates->SaveCurrentGameState(TFALSE, TFALSE, TFALSE);
  ASSERT_TRUE(m_pStates->IsCurrentState(&TGetClass(SaveLoadSKU)));
  SaveLoadSKU* pSave = static_cast<SaveLoadSKU*>(m_pStates->GetCurrentState());
  EXPECT_EQ(pSave->GetMode(), SaveLoadSKU::MODE_SAVE);
  EXPECT_EQ(pSave->GetProgress(), &oProgress);
  EXPECT_EQ(pSave->GetNextState(), nullptr);
  // It writes the file, shows the result, and with nothing to hand over to
  // removes itself.
  for (int i = 0; i < 4 && m_pStates->GetNumStates() > 1; i++) m_pStates->OnUpdate(1.0f / 30.0f);
  EXPECT_EQ(m_pStates->GetNumStates(), 1);
  EXPECT_TRUE(oSaveFolder.HasSave());

  // The start menu waits for a fade.
  m_pStates->PushState(new AGameState);
  m_pStates->SetFlags(AGameStateController::FLAGS_FADE_IN);
  EXPECT_TRUE(AGameStateController::IsBusy());
  m_pStates->StartMenuIfPossible();
  EXPECT_EQ(m_pStates->GetNumStates(), 2);
  for (int i = 0; i < 40 && AGameStateController::IsBusy(); i++) m_pStates->OnUpdate(1.0f / 30.0f);
  EXPECT_FALSE(AGameStateController::IsBusy());
  m_pStates->StartMenuIfPossible();
  EXPECT_TRUE(m_pStates->IsCurrentState(&TGetClass(AStartMenuState)));
}
