// The barn-explore state without its world: where the player starts, the
// ambient cues each floor plays by night and not by day, the ladder's drop
// through the script table, the goal walk of the scripts, and the barn flag
// of the game loader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FSM/AFunctionRef.h"
#include "Game/FSM/FSMTestSupport.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Helpers/ABarnExploreArea.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Helpers/AHighScoreRecord.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ASimPersistData.h"
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/AGameMode.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "support/TClassInitialisationScope.h"
#include "support/TGopherShopRecord.h"
#include "support/TLogRecord.h"

using namespace Vorlen;

namespace {

// Runs the barn-explore state against a test world, building it on the stack when only its own
// methods matter and pushing it onto a state controller when scripts or leaving are tested.
// Scripts are called by name through the function table, just as data would call them. Much of
// what is checked is shared by all barns rather than kept in one: the current area, the loader's
// previous state class, the radios and the persistent flags. SetUp and TearDown therefore put back
// the area and the previous class, and tests that change other shared data set it explicitly.
class ABarnExploreMinigameStateTest : public fsmtest::FSMTest
{
protected:
  void SetUp() override
  {
    FSMTest::SetUp();
    TGetClass(ABarnExploreMinigameState).Initialize();
    // Area 1 is the main floor, so a test's first EnterBasement counts as a move down from it.
    g_iBarnExploreArea = 1;
  }
  void TearDown() override
  {
    // The previous class is held by the loader, not by a barn, so the last value set by one test
    // would otherwise carry into the next.
    AGameLoader::SetPrevGameStateClass(nullptr);
    g_iBarnExploreArea = 0;
    FSMTest::TearDown();
  }
  // Finds a script function of the barn by its lower-case class and function names and invokes it
  // with an empty context. Failures are reported under the function's name but do not stop the
  // test, so a failed call hands back a default result.
  PPropertyValue CallScript(const char* a_szName, std::vector<PPropertyValue> a_aArgs = {})
  {
    AFunctionRef oRef;
    EXPECT_TRUE(oRef.Find(TPString8("abarnexploreminigamestate"), TPString8(a_szName))) << a_szName;
    PProperties::PPropertyValueArray oArgs(a_aArgs.data(), TINT32(a_aArgs.size()));
    PPropertyValue oResult;
    ATaggedObjectRef oContext;
    EXPECT_TRUE(oRef.Invoke(&oContext, &oResult, oArgs)) << a_szName;
    return oResult;
  }

  // As fixture members these two are built before SetUp and destroyed after TearDown, so they
  // cover the whole test.
  testsupport::TClassInitialisationScope m_oClasses{&TGetClass(ABarnExploreMinigameState)};
  testsupport::TGopherShopRecord m_oShop;
};

}  // namespace

TEST_F(ABarnExploreMinigameStateTest, PlayerStartsAtTheStartGoalOnlyFromThePlayStateOrTheFrontEnd)
{
  struct Case
  {
    const char* szPrevious;
    bool bStartGoal;
  };
  const Case aCases[] = {{"ASimState", true}, {"AFrontEndMainMenuState2", true}, {"AWhackARaccMiniGameState", false}, {"ACowTippingMiniGameState", false}};
  // The program links the games it refers to: this one is looked up by name.
  ASSERT_STREQ(TGetClass(ACowTippingMiniGameState).GetName(), "ACowTippingMiniGameState");
  // One barn serves all the cases, so the answer has to come from the loader at the time of the
  // call, not from the barn's construction.
  ABarnExploreMinigameState oBarn;
  for (const Case& rCase : aCases)
  {
    const TClass* pClass = TClass::Find(rCase.szPrevious);
    ASSERT_NE(pClass, nullptr) << rCase.szPrevious;
    AGameLoader::SetPrevGameStateClass(pClass);
    EXPECT_EQ(bool(oBarn.ShouldPlacePlayerAtStartGoal()), rCase.bStartGoal) << rCase.szPrevious;
  }
}

TEST_F(ABarnExploreMinigameStateTest, TheLoaderKnowsTheBarnWhileAStateLives)
{
  {
    // The inner scope ends the barn's life before the second check: the flag goes on with
    // construction and off with destruction, without any activation.
    ABarnExploreMinigameState oBarn;
    EXPECT_TRUE(AGameLoader::IsBarnExploreMiniGame());
  }
  EXPECT_FALSE(AGameLoader::IsBarnExploreMiniGame());
}

TEST_F(ABarnExploreMinigameStateTest, FloorsPlayTheirAmbientCuesByNightOnly)
{
  std::vector<std::pair<int, int>> aBought;
  for (int i = 0; i < 30; i++) aBought.emplace_back(900 + i, 1);
  m_oShop.Write(aBought);
  // The basement cue needs a completion above 60 percent. The assertion stops the test here if the
  // 30 purchases no longer reach that.
  ASSERT_GT(AGopherShopInterface::GetCompletionPercent(), 60);
  {
    ABarnExploreMinigameState oNight;
    oNight.SetNightForTest(TTRUE, TFALSE, TFALSE);
    testsupport::TLogRecord oLog;
    // Coming from area 1, this move has to set the area to 0, log the basement cue and start
    // fading the layer just left, layer 1.
    oNight.EnterBasement();
    EXPECT_EQ(g_iBarnExploreArea, 0);
    EXPECT_TRUE(oLog.Saw("[barn] level 0 cue 692"));
    // Down to the basement the main-floor layer fades out, up again the
    // basement layer.
    EXPECT_EQ(oNight.GetCrossfadeTimer(), 2.0f);
    // The fading layer is the one being left, not the one entered: 1 on the way down, then 0 on
    // the way up.
    EXPECT_EQ(oNight.GetFadingLayer(), 1);
    oNight.EnterMainFloor();
    EXPECT_TRUE(oLog.Saw("[barn] level 1 cue 694"));
    EXPECT_EQ(oNight.GetFadingLayer(), 0);
    oNight.EnterLoft();
    EXPECT_EQ(g_iBarnExploreArea, 2);
    EXPECT_FALSE(oLog.Saw("cue 693")) << "no booths bought: a quiet loft";
  }
  // At 60 % or less the basement has no cue of its own.
  m_oShop.Write({{900, 1}});
  {
    ABarnExploreMinigameState oNight;
    oNight.SetNightForTest(TTRUE, TFALSE, TFALSE);
    // A fresh record for this block, so the cue 692 logged by the first barn cannot be seen here.
    testsupport::TLogRecord oLog;
    oNight.EnterBasement();
    EXPECT_FALSE(oLog.Saw("cue 692"));
  }
  // The purchases go back above 60 percent, so the silence that follows comes from the day alone
  // and not from a low completion.
  m_oShop.Write(aBought);
  ABarnExploreMinigameState oDay;
  oDay.SetNightForTest(TFALSE, TFALSE, TFALSE);
  testsupport::TLogRecord oLog;
  oDay.EnterBasement();
  oDay.EnterMainFloor();
  oDay.EnterLoft();
  EXPECT_FALSE(oLog.Saw("cue")) << "by day no ambient cue";
  // -1 stands for no cue, and it must hold for each of the three levels, not just the last one
  // entered.
  for (int iLevel = 0; iLevel < 3; iLevel++) EXPECT_EQ(oDay.GetAmbientCue(iLevel), -1);
  EXPECT_EQ(oDay.GetCrossfadeTimer(), 0.0f) << "by day no crossfade";
}

TEST_F(ABarnExploreMinigameStateTest, ScriptsWalkTheGoalsAndDropTheLadder)
{
  std::unique_ptr<AGameStateController> pStates = std::make_unique<AGameStateController>();
  pStates->OnCreate();
  ABarnExploreMinigameState* pBarn = new ABarnExploreMinigameState;
  pBarn->SetNightForTest(TFALSE, TFALSE, TFALSE);
  pStates->PushState(pBarn);
  // CallScript passes no object, so the pushed barn has to be the one GetBarnState returns before
  // scripts can act on it.
  ASSERT_EQ(ABarnExploreMinigameState::GetBarnState(), pBarn);
  std::string oGoals;
  // Seven reads over six goals: the last increment leaves the counter where it is, so dance5 comes
  // twice.
  for (int i = 0; i < 7; i++)
  {
    oGoals += std::string(CallScript("getdancegoal").GetTPString8().GetCString()) + " ";
    CallScript("incdancegoal");
  }
  EXPECT_EQ(oGoals, "dance1 dance2 dance3 dance6 dance4 dance5 dance5 ");
  // Benches use the same counter as dances. No bench script has advanced it, yet it already stands
  // at the sixth goal.
  EXPECT_STREQ(CallScript("getbenchgoal").GetTPString8().GetCString(), "bench5");
  EXPECT_FALSE(pBarn->GetLadder().m_bDropping);
  // The script only starts the drop. No update runs here, so the ladder is still dropping when it
  // is checked.
  CallScript("dropladder");
  EXPECT_TRUE(pBarn->GetLadder().m_bDropping);
  EXPECT_TRUE(CallScript("ismusicplaying").GetBoolean());
  // The argument picks the radio: true flips the ground floor's, false the basement's. After this
  // call music counts as off although the basement radio still plays.
  CallScript("togglemusic", {PPropertyValue(true)});
  EXPECT_FALSE(CallScript("ismusicplaying").GetBoolean());
  // The switches are the game mode's radios, each flipped by its layer.
  EXPECT_FALSE(AGameMode::IsGroundFloorRadioOn());
  EXPECT_TRUE(AGameMode::IsBasementRadioOn());
  CallScript("togglemusic", {PPropertyValue(false)});
  EXPECT_FALSE(AGameMode::IsBasementRadioOn());
  CallScript("togglemusic", {PPropertyValue(true)});
  EXPECT_TRUE(AGameMode::IsGroundFloorRadioOn());
  // A new barn turns both on again.
  {
    ABarnExploreMinigameState oNext;
    // The basement radio was switched off above, so this can only hold if constructing the second
    // barn turned it on.
    EXPECT_TRUE(AGameMode::IsBasementRadioOn());
  }
  // The order matters: resetting the stack retires the pushed barn, DeleteDyingStates then frees
  // it, and the controller is shut down last.
  pStates->ResetStack();
  AGameState::DeleteDyingStates();
  pStates->OnDestroy();
}

// The scene stops the stamina while the barn lives; leaving gives it back.
TEST_F(ABarnExploreMinigameStateTest, LeavingTheBarnUpdatesStaminaAgain)
{
  APlayerProfileManager oProfiles;
  std::unique_ptr<AGameStateController> pStates = std::make_unique<AGameStateController>();
  pStates->OnCreate();
  ABarnExploreMinigameState* pBarn = new ABarnExploreMinigameState;
  pBarn->SetNightForTest(TFALSE, TFALSE, TFALSE);
  pStates->PushState(pBarn);
  // Stands in for the scene and comes after the push, so only leaving the barn can turn the
  // updates on again.
  oProfiles.GetMainProfile()->SetUpdateStamina(TFALSE);
  pStates->ResetStack();
  AGameState::DeleteDyingStates();
  EXPECT_TRUE(oProfiles.GetMainProfile()->IsUpdatingStamina());
  pStates->OnDestroy();
}

TEST_F(ABarnExploreMinigameStateTest, ChampionSequencePlaysOncePerGame)
{
  // Every chart held by the player alone: the player heads the champion
  // chart. The charts are put back afterwards.
  std::vector<uint8_t> aSaved(AHighScoreManager::SAVE_SIZE);
  ASSERT_TRUE(AHighScoreManager::Save(aSaved.data(), TINT32(aSaved.size())));
  // The bound includes RECORD_STARS itself, and indices without a record are skipped. Every place
  // on each chart goes to player 1, so nobody else can lead.
  for (TINT32 r = 0; r <= AHighScoreManager::RECORD_STARS; r++)
    if (AHighScoreRecord* pRecord = AHighScoreManager::GetRecord(r))
      for (TINT32 i = 0; i < AHighScoreManager::NUM_SCORES; i++) pRecord->m_aiPlayers[i] = AHighScoreManager::PLAYER_1;
  ASimPersistData oPersist;
  // Each visit builds a new barn, so only the persistent flag tells the second from the first. The
  // first visit sets it, the second finds it set and skips the sequence.
  for (bool bSecondVisit : {false, true})
  {
    ABarnExploreMinigameState oBarn;
    oBarn.SetNightForTest(TTRUE, TFALSE, TFALSE);
    oBarn.CheckStoryOnLoad();
    EXPECT_EQ(bool(oBarn.IsReturningFromChamp()), !bSecondVisit) << (bSecondVisit ? "second visit" : "first visit");
    EXPECT_TRUE(oPersist.TestFlags(ABarnExploreMinigameState::PERSIST_CHAMPION_SEEN));
  }
  // The night the sequence plays, the scene is set up when the barn comes
  // back after it; leaving takes the world out of interior mode all the same.
  {
    // The flag was left set by the loop. Without clearing it the sequence would not be due, and
    // the assertion below would fail.
    oPersist.ClearFlags(ABarnExploreMinigameState::PERSIST_CHAMPION_SEEN);
    AInstanceManager oInstances;
    ABarnExploreMinigameState oBarn;
    oBarn.SetNightForTest(TTRUE, TFALSE, TFALSE);
    oBarn.CheckStoryOnLoad();
    ASSERT_TRUE(oBarn.IsReturningFromChamp());
    // Activation after the sequence uses up the returning mark and puts the world in interior
    // mode, which OnRemoval then has to undo.
    oBarn.OnActivate();
    EXPECT_FALSE(oBarn.IsReturningFromChamp());
    EXPECT_TRUE(oInstances.IsInteriorMode());
    oBarn.OnRemoval();
    EXPECT_FALSE(oInstances.IsInteriorMode());
  }
  // By day the champion sequence never plays.
  oPersist.ClearFlags(ABarnExploreMinigameState::PERSIST_CHAMPION_SEEN);
  // The flag is clear and the player still leads the charts, so daytime is the only thing left to
  // hold the sequence back.
  ABarnExploreMinigameState oDay;
  oDay.SetNightForTest(TFALSE, TFALSE, TFALSE);
  oDay.CheckStoryOnLoad();
  EXPECT_FALSE(oDay.IsReturningFromChamp());
  EXPECT_TRUE(AHighScoreManager::Load(aSaved.data(), TINT32(aSaved.size())));
}

// The end scene's first character snaps back to the throne unless its
// interior steer walks it (flag 0x400).
TEST_F(ABarnExploreMinigameStateTest, TheEndCharacterIsHeldUnlessItsSteerWalksIt)
{
  // The type names AInteriorSteer as its steer, which is what makes the static cast below valid.
  AUnitType* pType = m_pWorld->MakeType(unittest::TypeBlock("end_marek", "AInteriorSteer"));
  AUnit* pUnit = m_pWorld->Spawn(pType);
  ASSERT_NE(pUnit, nullptr);
  AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(pUnit->GetSteer());
  const TVector4 vThrone(1.0f, 0.0f, 2.0f, 1.0f), vAway(6.0f, 0.0f, 7.0f, 1.0f), vFacing(0.0f, 0.0f, -1.0f, 0.0f);
  ABarnExploreMinigameState oBarn;
  for (bool bWalked : {false, true})
  {
    SCOPED_TRACE(bWalked ? "walked" : "held");
    // Only the one bit changes; the steer's other flags stay as they were in both passes.
    pSteer->SetFlags(bWalked ? pSteer->GetFlags() | AInteriorSteer::FLAG_SPEECH_DIALOG : pSteer->GetFlags() & ~AInteriorSteer::FLAG_SPEECH_DIALOG);
    // Set again in each pass because the held pass moves the unit to the throne. The walked pass
    // then expects this position untouched.
    pUnit->SetPosition(vAway);
    oBarn.HoldEndCharacterForTest(pUnit, vThrone, vFacing);
    const TVector4& rAt = pSteer->GetPositionRef();
    EXPECT_FLOAT_EQ(rAt.x, bWalked ? vAway.x : vThrone.x);
    EXPECT_FLOAT_EQ(rAt.z, bWalked ? vAway.z : vThrone.z);
  }
  m_pWorld->Destroy(pUnit);
}

TEST_F(ABarnExploreMinigameStateTest, RegisteredCharactersLoseTheirFaceAndOnlyCommandsReleaseTheirSteer)
{
  AUnitType* pType = m_pWorld->MakeType(unittest::TypeBlock("nb_walker", "AInteriorSteer")
                                            .Block("AUnitFacialComponentData", unittest::BlockBuilder().Float("LookSpeed", 5.0f)));
  struct Case
  {
    const char* szGroup;
    bool bReleased;
  };
  for (const Case& rCase : {Case{"seated", false}, Case{"command_wander", true}})
  {
    SCOPED_TRACE(rCase.szGroup);
    AUnit* pUnit = m_pWorld->Spawn(pType);
    ASSERT_NE(pUnit, nullptr);
    AUnitFacialComponent* pFace = pUnit->GetComponent<AUnitFacialComponent>();
    ASSERT_NE(pFace, nullptr);
    EXPECT_TRUE(pFace->IsEnabled());
    AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(pUnit->GetSteer());
    // Held and still is the starting point for both cases, so a release shows up as a change of
    // both hold and mode.
    pSteer->SetHold(TTRUE);
    pSteer->SetSteerMode(AInteriorSteer::MODE_STILL);
    ABarnExploreMinigameState oBarn;
    // Only the group differs between the cases: "command_wander" frees the steer, "seated" leaves
    // it held.
    const ABarnData::FsmEntry oEntry = {nullptr, nullptr, rCase.szGroup, 0, -1, -1};
    oBarn.RegisterNpc(pUnit, nullptr, &oEntry, TFALSE);
    EXPECT_FALSE(pFace->IsEnabled());
    EXPECT_EQ(bool(pSteer->IsHeld()), !rCase.bReleased);
    EXPECT_EQ(pSteer->GetSteerMode(), rCase.bReleased ? AInteriorSteer::MODE_MOVING : AInteriorSteer::MODE_STILL);
    // Each case has its own barn, so the list holds just the character registered in this pass.
    EXPECT_EQ(oBarn.GetMainFloorUnits().Size(), 1);
    m_pWorld->Destroy(pUnit);
  }
}

TEST_F(ABarnExploreMinigameStateTest, SkinVariantsTakeTurnsAndFiveCharactersAtMostWearOne)
{
  ABarnExploreMinigameState oBarn;
  testsupport::TLogRecord oLog;
  EXPECT_EQ(oBarn.PickSkinVariant(nullptr, 0), -1);
  EXPECT_EQ(oBarn.GetSkinVariantCount(), 0) << "no variant: no record taken";
  std::vector<int> aPicked;
  for (int i = 0; i < 6; i++) aPicked.push_back(oBarn.PickSkinVariant(nullptr, 3));
  // The counter steps before it is used, so three variants give 1, 2, 0, 1, 2. The sixth pick is
  // refused by the limit, not by the counter.
  EXPECT_EQ(aPicked, (std::vector<int>{1, 2, 0, 1, 2, -1}));
  EXPECT_EQ(oBarn.GetSkinVariantCount(), ABarnExploreMinigameState::MAX_SKIN_VARIANTS);
  EXPECT_TRUE(oLog.Saw("wear skin variants; no more"));
  // The counter is shared while a barn lives and starts again with the next.
  ABarnExploreMinigameState oNext;
  // The new barn starts its counter at 0, which steps to 1. The five records taken by the first
  // barn do not count against it.
  EXPECT_EQ(oNext.PickSkinVariant(nullptr, 2), 1);
}
