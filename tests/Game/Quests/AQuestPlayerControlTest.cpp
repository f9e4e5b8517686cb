// What quests do to the player's control: the input delay of a completed
// step, the cows' quest holding the player still, the launcher switched off
// while a quest sequence plays, and locate steps waiting while the player
// holds the secondary launcher or rides.
#include "ACheatActivator.h"
#include "Game/Quests/QuestTestSupport.h"
#include "Helpers/ABikeManager.h"
#include "support/TBikeRideState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Player/APlayerSet.h"
#include "Quests/ALocateQuestElement.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestElement.h"
#include "Quests/AQuestInstance.h"
#include "Units/Player/AControlComponentManager.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"
#include "Units/Projectiles/APlayerLauncherData.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using fixtures::PropertyNode;
using questtest::QuestBlock;

namespace {

// A dummy step whose end plays the interaction named.
std::pair<std::string, PropertyNode> StepEndingWith(const char* a_szSequence)
{
  // The nested braces make one entry: StepEndingWith("nap_a") is a "dummy" step whose block holds
  // the single property endseq = "nap_a".
  return {"dummy", PropertyNode::Block({{"endseq", PropertyNode::String(a_szSequence)}})};
}

// Fixture for the four tests below. The usual order in a test is WriteStory, MakeQuests, a player,
// GiveControl on that player, and then the interactions if quests are to start real sequences.
// Events are thrown by hand where a test needs one at an exact moment.
class AQuestPlayerControlTest : public questtest::QuestTest
{
protected:
  void SetUp() override
  {
    QuestTest::SetUp();
    // The type blocks below refer to several of these classes by strings, so each must be found by
    // name first. A miss is a fatal failure: gtest then skips the test body but still runs
    // TearDown.
    for (const TClass* pClass : {&TGetClass(AUnitPlayer), &TGetClass(APlayerLauncherData), &TGetClass(AMilkSquirtProjectileLauncher),
                                 &TGetClass(AAimedSquirtProjectileLauncher), &TGetClass(APlayerControlComponent)})
      ASSERT_NE(TClass::Find(pClass->GetName(), TNULL), nullptr);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    // Undone in the reverse order of SetUp, with the base fixture last. Deleting m_pCheats is
    // harmless in tests that did not call MakeCheats, because it is still null there.
    testsupport::TGameServices::Clear();
    delete m_pCheats;
    m_pCheats = nullptr;
    QuestTest::TearDown();
  }

  // The unit becomes the human player of slot 0.
  void UsePlayer(AUnit* a_pUnit)
  {
    APlayerSet* pSet = m_pPlayers->GetPlayerSet(0);
    // The slot is added just once. Later calls in the same test find it and merely swap the unit,
    // as the locate test does with "hero", "bare" and "farmhand" in turn.
    if (pSet->GetNumSlots() == 0) pSet->AddHumanPlayer(nullptr, 0);
    pSet->SetPlayerUnit(a_pUnit, 0);
  }

  // A player unit; with launchers, the milk squirt is primary and the
  // aimed squirt secondary.
  AUnitPlayer* MakeUnitPlayer(const char* a_szType, bool a_bLaunchers, const TVector4& a_rPosition = TVector4(0.0f, 0.0f, 0.0f, 1.0f))
  {
    unittest::BlockBuilder oType = unittest::TypeBlock(a_szType, "AStationarySteer", "AUnitPlayer");
    // The order of EnabledLaunchers gives the slot numbers that the locate test selects by: the
    // milk squirt is slot 0 and the aimed squirt slot 1.
    if (a_bLaunchers)
      oType.Block("APlayerLauncherData",
                  unittest::BlockBuilder()
                      .Array("EnabledLaunchers", unittest::BlockBuilder().String("", "AMilkSquirtProjectileLauncher").String("", "AAimedSquirtProjectileLauncher"))
                      .String("PrimaryLauncher", "AMilkSquirtProjectileLauncher")
                      .String("SecondaryLauncher", "AAimedSquirtProjectileLauncher"));
    AUnit* pUnit = m_pWorld->Spawn(m_pWorld->MakeType(oType), a_rPosition);
    // The class check has to come before the static_cast. On a failed spawn or another class the
    // function returns null before UsePlayer, so slot 0 keeps the unit it had.
    if (!pUnit || !pUnit->IsA(&TGetClass(AUnitPlayer))) return nullptr;
    UsePlayer(pUnit);
    return static_cast<AUnitPlayer*>(pUnit);
  }

  // The player's control component (made disabled, as the manager does).
  APlayerControlComponent* GiveControl(AUnit* a_pPlayer)
  {
    // The component is allocated by its exact class, which is what the static_cast at the end
    // relies on. The player must not be null, while a failed allocation returns null for the
    // caller to assert on.
    AControlComponent* pComponent = AControlComponentManager::GetSingleton()->AllocateComponent(&TGetClass(APlayerControlComponent));
    if (!pComponent) return nullptr;
    a_pPlayer->AddComponent(pComponent);
    return static_cast<APlayerControlComponent*>(pComponent);
  }

  // Units free to play the sequences the quests start, each of its own
  // type ("actor_a", "actor_b" ...).
  void SpawnActors(int a_iCount)
  {
    for (int i = 0; i < a_iCount; i++)
    {
      // An index of 0 gives "actor_a" and 3 gives "actor_d". The names must stay equal to those
      // MakeCheats builds, since its requirements match on them.
      const std::string oType = std::string("actor_") + char('a' + i);
      m_pWorld->Spawn(m_pWorld->MakeType(unittest::TypeBlock(oType.c_str(), "AStationarySteer")
                                             .Block("AInteractionComponentData", unittest::BlockBuilder().Bool("allowconversation", false))));
    }
  }

  // The activator, then the interactions: "cows_home", and "nap_a" to
  // "nap_d" each played by its own actor (so that one does not take the
  // actor of another), with the cows' requirement among theirs; its index.
  TINT32 MakeCheats()
  {
    // Any earlier pointer is overwritten without being deleted, so call this at most once in a
    // test.
    m_pCheats = new ACheatActivator;
    // With "other" in front, the rock requirement is not the first entry, so a lookup that simply
    // settled on the first one would reach the wrong requirement.
    interactiontest::InteractionEntries aRequirements = {
        {"unittype", PropertyNode::Block({{"name", PropertyNode::String("other")}})},
        {"unittype", PropertyNode::Block({{"name", PropertyNode::String("instance_rock_close_to_secondary")}})}};
    interactiontest::InteractionEntries aInteractions = interactiontest::TriggeredInteractions({"cows_home"});
    for (char c = 'a'; c <= 'd'; c++)
    {
      const std::string oActor = std::string("actor_") + c;
      // For 'b' this adds a requirement "actor_b" matching the type "actor_b", and an interaction
      // "iactor_b" that is triggered by "nap_b", takes one unit and asks for that requirement.
      aRequirements.emplace_back("unittype", PropertyNode::Block({{"name", PropertyNode::String(oActor)}, {"match", PropertyNode::String(oActor)}}));
      aInteractions.emplace_back("i" + oActor, interactiontest::Interaction({{"trigger", PropertyNode::String(std::string("nap_") + c)},
                                                                             {"numunits", PropertyNode::Int(1)},
                                                                             {"requirements", PropertyNode::Strings({oActor})}},
                                                                            {0}));
    }
    // The requirements are still being collected while the interactions are built, so their block
    // "r" goes in afterwards, at the front, ahead of the interactions that name its entries.
    aInteractions.insert(aInteractions.begin(), {"r", PropertyNode::Block(aRequirements)});
    // Resetting first destroys the old manager before the new one is built. The assignment alone
    // would build the new one while the old one was still alive.
    m_pInteractions.reset();
    m_pInteractions = interactiontest::MakeInteractionManager(interactiontest::NoCallActivity(), aInteractions);
    return m_pCheats->GetNamedLatch(ACheatActivator::NAMED_LATCH_ROCK_CLOSE);
  }

  // The latch index returned by MakeCheats doubles as the requirement index here, so tests assert
  // that it is not negative before calling this.
  TINT32 Override(TINT32 a_iRequirement) { return m_pInteractions->GetRequirement(a_iRequirement)->GetOverride(); }

  // Reports a sequence as started or ended without running it. The kind is passed in by the
  // caller, so one sequence can stand for different kinds.
  static void Throw(AInteractionSequence* a_pSequence, TUINT32 a_uiCode, TINT32 a_iType)
  {
    AInteractionManagerEvent oEvent(a_pSequence, a_uiCode, a_iType);
    oEvent.Throw();
  }

  // The sequence that element i's end started.
  AInteractionSequence* EndSequenceOf(AQuestInstance* a_pInstance, TINT32 a_iElement)
  {
    // The step keeps the id of its end sequence in the instance's data, not in the shared quest
    // element. That id is then looked up among the sequences in use, so the result is null once
    // the sequence has ended and left the pool.
    const TINT32 iId = m_pQuests->GetQuest(a_pInstance->GetQuestIndex())->GetElement(a_iElement)->GetBaseSlice(a_pInstance->GetData())->m_iEndSequence;
    TNodeList<AInteractionSequence>& rUsed = m_pInteractions->GetSequencePool().GetUsed();
    for (AInteractionSequence* pSequence = rUsed.Begin(); pSequence != rUsed.End(); pSequence = pSequence->Next())
      if (pSequence->GetId() == iId) return pSequence;
    return nullptr;
  }

  // Owned by the fixture: created in MakeCheats, deleted in TearDown, and null in tests that need
  // no latch.
  ACheatActivator* m_pCheats = nullptr;
};

}  // namespace

TEST_F(AQuestPlayerControlTest, CompletingAStepDelaysThePlayersInventoryOnce)
{
  WriteStory({{"q1", QuestBlock("Errand", "orla", {{"dummy", PropertyNode::Block({})}, {"dummy", PropertyNode::Block({})}})}}, {});
  ASSERT_NE(MakeQuests(), nullptr);
  APlayerControlComponent* pControl = GiveControl(MakePlayer());
  ASSERT_NE(pControl, nullptr);
  AQuestInstance* pInstance = m_pQuests->AssignQuest(nullptr, TPString8("Errand"));
  ASSERT_NE(pInstance, nullptr);

  // Starting from zero makes the check after the two failures meaningful: a delay set by either of
  // them would show.
  pControl->SetInventoryDelay(0.0f);
  // Failing, or failing for good, leaves the delay alone.
  pInstance->SetElementResult(1, AQuestInstance::RESULT_FAILED, TFALSE);
  pInstance->SetElementResult(1, AQuestInstance::RESULT_FAILED_FOR_GOOD, TFALSE);
  EXPECT_EQ(pControl->GetInventoryDelay(), 0.0f);
  pInstance->SetElementResult(0, AQuestInstance::RESULT_COMPLETE, TFALSE);
  EXPECT_EQ(pControl->GetInventoryDelay(), 1.0f);
  // A step already complete does not start the delay again.
  pControl->SetInventoryDelay(0.0f);
  // The delay was put back to zero just before, so a restarted delay would read 1 here instead of
  // 0.
  pInstance->SetElementResult(0, AQuestInstance::RESULT_COMPLETE, TFALSE);
  EXPECT_EQ(pControl->GetInventoryDelay(), 0.0f);

  // Without a control component (or a player) completing still works.
  m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(nullptr, 0);
  // Step 1 was failed for good earlier in this test, yet a later complete result still takes
  // effect and marks it complete.
  pInstance->SetElementResult(1, AQuestInstance::RESULT_COMPLETE, TFALSE);
  EXPECT_EQ(m_pQuests->GetQuest(pInstance->GetQuestIndex())->GetElement(1)->GetBaseSlice(pInstance->GetData())->m_uiComplete, 1);
}

// Runs two quests over the same "nap" sequences, one after the other. "Wide Awake" goes first to
// show that three closing sequences alone do not hold the player. "Sleepy Cows" has a fourth step,
// so it still has an open step when its third one closes.
TEST_F(AQuestPlayerControlTest, TheCowsQuestHoldsThePlayerFromItsThirdClosingSequence)
{
  WriteStory({{"q1", QuestBlock("Sleepy Cows", "orla", {StepEndingWith("nap_a"), StepEndingWith("nap_b"), StepEndingWith("nap_c"), StepEndingWith("nap_d")})},
              {"q2", QuestBlock("Wide Awake", "orla", {StepEndingWith("nap_a"), StepEndingWith("nap_b"), StepEndingWith("nap_c")})}},
             {});
  ASSERT_NE(MakeQuests(), nullptr);
  APlayerControlComponent* pControl = GiveControl(MakePlayer());
  ASSERT_NE(pControl, nullptr);
  // The actors' types are there when the interactions name them.
  SpawnActors(4);
  const TINT32 iLatch = MakeCheats();
  ASSERT_GE(iLatch, 0);

  // Another quest with three closing sequences leaves the player alone.
  AQuestInstance* pOther = m_pQuests->AssignQuest(nullptr, TPString8("Wide Awake"));
  ASSERT_NE(pOther, nullptr);
  pOther->Update(0.0f);
  pOther->SetAllElementsResult(AQuestInstance::RESULT_COMPLETE);
  pOther->Update(0.0f);
  ASSERT_NE(EndSequenceOf(pOther, 2), nullptr);
  // The start is announced by hand because the hold is tied to this event, not to the step's
  // result.
  Throw(EndSequenceOf(pOther, 2), AInteractionManagerEvent::CODE_SEQUENCE_STARTED, AInteractionManagerEvent::TYPE_NORMAL);
  EXPECT_TRUE(pControl->IsMovementEnabled());
  EXPECT_FALSE(pControl->IsActionLocked());
  // The sequences run their one activity and end.
  m_pInteractions->OnUpdate(0.1f);
  // The next quest uses the same interactions, each with a single actor, so the sequences of this
  // one must be gone before it begins.
  ASSERT_EQ(m_pInteractions->GetSequencePool().GetNumUsed(), 0);
  // Gives the finished quest up to four updates to leave the assigned list. The limit makes a
  // quest that stays assigned fail the assertion below instead of looping forever.
  for (int i = 0; i < 4 && m_pQuests->GetNumAssignedQuests() > 0; i++) m_pQuests->OnUpdate(0.0f);
  ASSERT_EQ(m_pQuests->GetNumAssignedQuests(), 0);

  AQuestInstance* pCows = m_pQuests->AssignQuest(nullptr, TPString8("Sleepy Cows"));
  ASSERT_NE(pCows, nullptr);
  pCows->Update(0.0f);
  // Two steps closing: not yet.
  pCows->SetElementResult(0, AQuestInstance::RESULT_COMPLETE, TFALSE);
  pCows->SetElementResult(1, AQuestInstance::RESULT_COMPLETE, TFALSE);
  pCows->Update(0.0f);
  ASSERT_NE(EndSequenceOf(pCows, 1), nullptr);
  Throw(EndSequenceOf(pCows, 1), AInteractionManagerEvent::CODE_SEQUENCE_STARTED, AInteractionManagerEvent::TYPE_NORMAL);
  EXPECT_TRUE(pControl->IsMovementEnabled());
  EXPECT_EQ(Override(iLatch), AInteractionRequirement::OVERRIDE_NONE);

  // The third: movement off, actions locked, the latch forced unsatisfied.
  pCows->SetElementResult(2, AQuestInstance::RESULT_COMPLETE, TFALSE);
  // It is the update after the result that starts the step's end sequence, so EndSequenceOf can be
  // asked only after it.
  pCows->Update(0.0f);
  AInteractionSequence* pThird = EndSequenceOf(pCows, 2);
  ASSERT_NE(pThird, nullptr);
  Throw(pThird, AInteractionManagerEvent::CODE_SEQUENCE_STARTED, AInteractionManagerEvent::TYPE_NORMAL);
  EXPECT_FALSE(pControl->IsMovementEnabled());
  EXPECT_TRUE(pControl->IsActionLocked());
  EXPECT_EQ(Override(iLatch), AInteractionRequirement::OVERRIDE_UNSATISFIED);
}

TEST_F(AQuestPlayerControlTest, TheCowsQuestLetsThePlayerGoWhenItsEndSequenceFinishes)
{
  WriteStory({{"q1", QuestBlock("Sleepy Cows", "orla", {{"dummy", PropertyNode::Block({})}}, {{"endseq", PropertyNode::String("cows_home")}})}}, {});
  ASSERT_NE(MakeQuests(), nullptr);
  APlayerControlComponent* pControl = GiveControl(MakePlayer());
  ASSERT_NE(pControl, nullptr);
  const TINT32 iLatch = MakeCheats();
  ASSERT_GE(iLatch, 0);
  SpawnActors(1);
  // Puts the player by hand into the held state that the previous test ends in, so one step is
  // enough here and the release can be tested by itself.
  pControl->SetMovementEnabled(TFALSE);
  pControl->SetActionLocked(TTRUE);
  ACheatActivator::SetLatch(iLatch, TFALSE);

  AQuestInstance* pCows = m_pQuests->AssignQuest(nullptr, TPString8("Sleepy Cows"));
  ASSERT_NE(pCows, nullptr);
  pCows->SetAllElementsResult(AQuestInstance::RESULT_COMPLETE);
  pCows->Update(0.0f);
  pCows->Update(0.0f);
  // The checks below mean something only while the quest's own end sequence is playing, so both
  // the state and the single sequence in use are confirmed first.
  ASSERT_EQ(pCows->GetState(), AQuestInstance::STATE_END_SEQUENCE);
  ASSERT_EQ(m_pInteractions->GetSequencePool().GetNumUsed(), 1);
  // Another sequence finishing changes nothing.
  AInteractionSequence oStray;
  // The stray sequence is a local object that the quest did not start. The event has the right
  // code, so the quest must tell sequences apart to keep the hold.
  Throw(&oStray, AInteractionManagerEvent::CODE_SEQUENCE_ENDED, AInteractionManagerEvent::TYPE_NORMAL);
  EXPECT_FALSE(pControl->IsMovementEnabled());
  EXPECT_TRUE(pControl->IsActionLocked());

  // The end sequence runs its one activity and ends.
  m_pInteractions->OnUpdate(0.1f);
  EXPECT_EQ(pCows->GetState(), AQuestInstance::STATE_COMPLETE);
  EXPECT_TRUE(pControl->IsMovementEnabled());
  EXPECT_FALSE(pControl->IsActionLocked());
  EXPECT_EQ(Override(iLatch), AInteractionRequirement::OVERRIDE_NONE);
}

TEST_F(AQuestPlayerControlTest, AQuestSequenceTakesTheLauncherAwayAndGivesItsSettingsBack)
{
  WriteStory({{"q1", QuestBlock("Errand", "orla")}}, {});
  ASSERT_NE(MakeQuests(), nullptr);
  AGameLoader::SetMainGameLoaded(TTRUE);
  AUnitPlayer* pPlayer = MakeUnitPlayer("hero", true);
  ASSERT_NE(pPlayer, nullptr);
  // The loop compares the active launcher with the secondary one by pointer. If both were null,
  // that comparison would pass without proving anything.
  ASSERT_NE(pPlayer->GetSecondaryLauncher(), nullptr);
  APlayerControlComponent* pControl = GiveControl(pPlayer);
  ASSERT_NE(pControl, nullptr);
  AInteractionSequence oSequence;

  struct Case
  {
    const char* szWhat;
    bool bSwitch;
    bool bRestoredInput;
  };
  // In "input off before" both settings are off during the sequence; afterwards the switch is on
  // again and the input stays off. "switch off before" ends the other way round.
  const Case aCases[] = {{"both on", true, true}, {"input off before", true, false}, {"switch off before", false, true}};
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    // With this launcher data the default is the secondary launcher, as the check after the first
    // event shows. It is selected again in each case so that the change to the primary can be
    // seen.
    pPlayer->SelectDefaultLauncher(TTRUE);
    pControl->SetSwitchEnabled(rCase.bSwitch);
    pControl->SetRestoredLauncherInput(rCase.bRestoredInput);
    // The live input is on in every case, so when "input off before" ends with it off, the value
    // must have come from the restored setting above.
    pControl->SetLauncherInput(TTRUE);
    // Only sequences of kinds 12 and 13 count.
    Throw(&oSequence, AInteractionManagerEvent::CODE_SEQUENCE_STARTED, AInteractionManagerEvent::TYPE_NORMAL);
    EXPECT_EQ(pControl->IsSwitchEnabled(), rCase.bSwitch);
    EXPECT_EQ(pPlayer->GetActiveLauncher(), pPlayer->GetSecondaryLauncher());

    Throw(&oSequence, AInteractionManagerEvent::CODE_SEQUENCE_STARTED, AInteractionManagerEvent::TYPE_MISSION_CONVERSATION);
    EXPECT_FALSE(pControl->IsSwitchEnabled());
    EXPECT_FALSE(pControl->IsLauncherInputEnabled());
    EXPECT_EQ(pPlayer->GetActiveLauncher(), pPlayer->GetLauncher(pPlayer->GetPrimaryLauncherIndex()));
    EXPECT_TRUE(m_pQuests->IsTimerPaused());

    // The sequence started as a conversation and ends as an objective: the end of one kind undoes
    // the start of the other.
    Throw(&oSequence, AInteractionManagerEvent::CODE_SEQUENCE_ENDED, AInteractionManagerEvent::TYPE_MISSION_OBJECTIVE);
    EXPECT_EQ(pControl->IsSwitchEnabled(), rCase.bSwitch);
    EXPECT_EQ(pControl->IsLauncherInputEnabled(), rCase.bRestoredInput);
    EXPECT_FALSE(m_pQuests->IsTimerPaused());
  }

  // The launcher switched on while a sequence plays is on after it.
  Throw(&oSequence, AInteractionManagerEvent::CODE_SEQUENCE_STARTED, AInteractionManagerEvent::TYPE_MISSION_CONVERSATION);
  // The last case left the switch off, so finding it on at the end shows that this call, made
  // between start and end, brings back the switch as well as the input.
  AQuestManager::SetSavedLauncherInput(TTRUE);
  Throw(&oSequence, AInteractionManagerEvent::CODE_SEQUENCE_ENDED, AInteractionManagerEvent::TYPE_MISSION_CONVERSATION);
  EXPECT_TRUE(pControl->IsSwitchEnabled());
  EXPECT_TRUE(pControl->IsLauncherInputEnabled());
}

TEST_F(AQuestPlayerControlTest, ALocateStepWaitsWhileTheSecondaryLauncherIsOutOrThePlayerRides)
{
  // The duck is 1 unit from the origin, where the player units stand, and the radius is 3. The
  // distance is thus met, and a running result for them comes from the launcher or the bike.
  Spawn("duck", TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  unittest::TreePtr pTree(unittest::BlockBuilder().String("unittype", "duck").Float("radius", 3.0f).Build());
  ALocateQuestElement oElement;
  TINT32 iSize = 0;
  ASSERT_TRUE(oElement.ReadProperties(pTree.get(), &iSize));
  // Counting in 64-bit words keeps the block aligned to 8 bytes, and the extra two cover the
  // rounding down: a size of 20 gives 20 / 8 + 2 = 4 words, or 32 bytes. The memory starts zeroed.
  std::vector<uint64_t> aData(size_t(iSize) / 8 + 2, 0);
  TUINT8* pData = reinterpret_cast<TUINT8*>(aData.data());
  ASSERT_TRUE(oElement.InitInstanceData(pData));

  AUnitPlayer* pPlayer = MakeUnitPlayer("hero", true);
  ASSERT_NE(pPlayer, nullptr);
  struct Case
  {
    const char* szWhat;
    TINT32 iLauncher;  // selected slot, -1 none
    bool bBike;
    TINT32 iProgress;
  };
  const Case aCases[] = {
      {"primary out", 0, false, AQuestElement::PROGRESS_COMPLETE},
      {"secondary out", 1, false, AQuestElement::PROGRESS_RUNNING},
      {"no launcher out", -1, false, AQuestElement::PROGRESS_COMPLETE},
      {"riding a bike", 0, true, AQuestElement::PROGRESS_RUNNING},
  };
  // The bike row uses slot 0, which completes without a bike, so its running result is due to the
  // ride alone.
  testsupport::TBikeRideState oBikes;
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    pPlayer->SelectLauncher(rCase.iLauncher, TTRUE);
    oBikes.SetActive(rCase.bBike);
    EXPECT_EQ(oElement.CheckProgress(pData), rCase.iProgress);
  }
  // Riding would hold the step back by itself, so it is switched off before the checks on the
  // other units.
  oBikes.SetActive(TFALSE);

  // A player unit without launchers: both empty count as the same.
  AUnitPlayer* pBare = MakeUnitPlayer("bare", false);
  ASSERT_NE(pBare, nullptr);
  // Compare "no launcher out" above: there the active launcher is empty but a secondary one
  // exists, so they differ and the step completes. Here neither exists, they compare equal, and
  // the step waits.
  EXPECT_EQ(oElement.CheckProgress(pData), AQuestElement::PROGRESS_RUNNING);
  // A player that is no player unit is not held back.
  UsePlayer(Spawn("farmhand"));
  EXPECT_EQ(oElement.CheckProgress(pData), AQuestElement::PROGRESS_COMPLETE);
  // Pairs with InitInstanceData and must run while the buffer behind pData still exists.
  oElement.ReleaseInstanceData(pData);
}
