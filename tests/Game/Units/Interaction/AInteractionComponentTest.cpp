// The interaction component: its idle timers and readiness, the interaction
// chance, the ignore list, the conversation history, the forced interaction,
// the manager's update and pool, the partner tests and the quick-save
// record; and gifts.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FSM/ATaggedObjectRef.h"
#include "Game/Units/InteractionTestSupport.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/ASpeechActivity.h"
#include "Units/Components/AGiftComponent.h"
#include "Units/Components/AGiftComponentData.h"
#include "Units/Interaction/AGift.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionComponentManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;
using namespace unitstest;

// A gift that counts its deletions.
class ATestGift : public AGift
{
  TDECLARE_CLASS(ATestGift, AGift)

public:
  ATestGift() = default;
  explicit ATestGift(const TPString8& a_rInteraction) : AGift(a_rInteraction) {}
  ~ATestGift() override { ms_iDeleted++; }
  static int ms_iDeleted;
};

int ATestGift::ms_iDeleted = 0;
TDEFINE_CLASS(ATestGift, AGift, 0, 1)

// A steer of no interior network: the pair test does not ask about areas.
class ATestOpenSteer : public ASteer
{
  TDECLARE_CLASS(ATestOpenSteer, ASteer)
};

TDEFINE_CLASS(ATestOpenSteer, ASteer, 0, 1)

namespace {

class AInteractionComponentTest : public UnitsTest
{
protected:
  void SetUp() override
  {
    UnitsTest::SetUp();
    // A data class the types name, and so linked into the program.
    ASSERT_STREQ(TGetClass(AGiftComponentData).GetName(), "AGiftComponentData");
    // An empty block gives the component its defaults, which allow spontaneous interactions and
    // conversation. "shy" turns both off, "player" differs from "talker" in its name alone, and
    // "rock" has no interaction component.
    const PropertyNode oInteraction = PropertyNode::Block({});
    WriteUnitTypes({{"talker", TypeNode("talker", "ATestUnit", "ATestOpenSteer", {{"AInteractionComponentData", oInteraction}})},
                    {"shy", TypeNode("shy", "ATestUnit", nullptr,
                                     {{"AInteractionComponentData", PropertyNode::Block({{"spontaneousinteractions", PropertyNode::Bool(false)},
                                                                                         {"allowconversation", PropertyNode::Int(0)}})}})},
                    {"player", TypeNode("player", "ATestUnit", "ATestOpenSteer", {{"AInteractionComponentData", oInteraction}})},
                    {"giftee", TypeNode("giftee", "ATestUnit", nullptr, {{"AInteractionComponentData", oInteraction}, {"AGiftComponentData", PropertyNode::Block({})}})},
                    {"rock", TypeNode("rock")}});
    MakeManager();
  }

  AInteractionComponent* Component(AUnit* a_pUnit) { return a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : nullptr; }

  // Idle updates of the component until it reports ready; the time taken.
  static float TimeUntilReady(AInteractionComponent* a_pComponent, float a_fStep, float a_fLimit)
  {
    // The step is added before the update, so the result includes the frame that reported ready.
    // -1 means the limit passed without it; a step of 1 and a limit of 20 make 20 updates.
    float fTime = 0.0f;
    while (fTime < a_fLimit)
    {
      fTime += a_fStep;
      if (a_pComponent->UpdateIdle(a_fStep)) return fTime;
    }
    return -1.0f;
  }
};

TEST_F(AInteractionComponentTest, ASpontaneousComponentIsReadySixSecondsAfterItsLastInteraction)
{
  AInteractionComponent* pComponent = Component(Spawn("talker"));
  ASSERT_NE(pComponent, nullptr);
  EXPECT_TRUE(pComponent->IsAllowNormalInteractions());
  EXPECT_TRUE(pComponent->IsAllowConversation());
  // Frames of 1/32 s: the ready time starts in the frame that reaches 5 s,
  // so readiness comes in the frame that ends at 6 s.
  const float fStep = 1.0f / 32.0f;
  // Frame 160 reaches 5 s and already adds its 1/32 s to the ready time; 32 such frames make one
  // second, so frame 191 is ready, at 191/32 = 5.96875 s. Steps of 1/32 add up without rounding,
  // which keeps the frame count exact.
  EXPECT_FLOAT_EQ(TimeUntilReady(pComponent, fStep, 10.0f), 6.0f - fStep);
  EXPECT_FLOAT_EQ(pComponent->GetTimeSinceLastInteraction(), 6.0f - fStep);

  // A failed attempt resets only the ready time: ready again a second later.
  EXPECT_FALSE(pComponent->TryStartInteraction()) << "no interaction manager";
  EXPECT_EQ(pComponent->GetReadyTime(), 0.0f);
  // The time since the last interaction stays past 5 s, so the ready time grows again from the
  // very next frame: 32 frames make the 1 second.
  EXPECT_FLOAT_EQ(TimeUntilReady(pComponent, fStep, 10.0f), 1.0f);

  // Without spontaneous interactions the times stay at 0 and it is never ready.
  AInteractionComponent* pShy = Component(Spawn("shy"));
  ASSERT_NE(pShy, nullptr);
  EXPECT_FALSE(pShy->IsAllowNormalInteractions());
  EXPECT_FALSE(pShy->IsAllowConversation());
  EXPECT_EQ(TimeUntilReady(pShy, 1.0f, 20.0f), -1.0f);
  EXPECT_EQ(pShy->GetTimeSinceLastInteraction(), 0.0f);
  EXPECT_FLOAT_EQ(pShy->GetTimeSinceLastConversation(), 0.0f);
}

TEST_F(AInteractionComponentTest, TheChanceGrowsFromOneToThreeSecondsUnlessAnInteractionIsForced)
{
  AInteractionComponent* pComponent = Component(Spawn("talker"));
  ASSERT_NE(pComponent, nullptr);
  const float afTimes[] = {0.5f, 1.0f, 2.0f, 3.0f, 10.0f};
  // Between the two ends the chance is (time - 1) / 2, so 2 s gives 0.5; below 1 s it is held at 0
  // and above 3 s at 1.
  const float afChances[] = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f};
  for (int i = 0; i < 5; i++)
  {
    pComponent->SetTimeSinceLastInteraction(afTimes[i]);
    EXPECT_FLOAT_EQ(pComponent->GetInteractionChance(), afChances[i]) << afTimes[i];
  }
  // A forced interaction removes the ramp but not the first second: at 1.0 s the chance is 1 where
  // it would be 0, and at 0.9 s it is still 0. Disabling outranks both, giving 0 even at 5 s.
  pComponent->SetForcedInteraction(TPString8("say_hello"), TPString8("wave"), 360.0f);
  pComponent->SetTimeSinceLastInteraction(1.0f);
  EXPECT_EQ(pComponent->GetInteractionChance(), 1.0f);
  pComponent->SetTimeSinceLastInteraction(0.9f);
  EXPECT_EQ(pComponent->GetInteractionChance(), 0.0f);
  pComponent->SetInteractionDisabled(TTRUE);
  pComponent->SetTimeSinceLastInteraction(5.0f);
  EXPECT_EQ(pComponent->GetInteractionChance(), 0.0f);

  // A forced interaction set while disabled is ignored; one set before is
  // forgotten after its time of idle updates.
  pComponent->SetForcedInteraction(TPString8("ignored"), TPString8(), 1.0f);
  // The earlier call keeps its time as well as its name: the refused one asked for 1 s, yet 359
  // updates of a second below still leave the interaction in place, and the 360th clears it.
  EXPECT_STREQ(pComponent->GetForcedInteraction().GetString(), "say_hello");
  pComponent->SetInteractionDisabled(TFALSE);
  for (int i = 0; i < 359; i++) pComponent->UpdateIdle(1.0f);
  EXPECT_STREQ(pComponent->GetOverrideInteraction().GetString(), "wave");
  pComponent->UpdateIdle(1.0f);
  EXPECT_TRUE(pComponent->GetForcedInteraction().IsEmpty());
  EXPECT_TRUE(pComponent->GetOverrideInteraction().IsEmpty());
}

TEST_F(AInteractionComponentTest, TheIgnoreListHoldsSixAndForgetsTheLeastTimeAndGoneUnits)
{
  AUnit* pOwner = Spawn("talker");
  AInteractionComponent* pComponent = Component(pOwner);
  std::vector<AUnit*> aOthers;
  for (int i = 0; i < 7; i++) aOthers.push_back(Spawn("rock"));

  pComponent->AddToIgnoreList(nullptr);
  pComponent->AddToIgnoreList(pOwner);
  EXPECT_EQ(pComponent->GetNumIgnoredUnits(), 0);
  // Entries added a second apart: the first has the least time left.
  for (int i = 0; i < 6; i++)
  {
    // Each entry starts with 15 s and loses a second per update, so after the loop the entries
    // have 9, 10, 11, 12, 13 and 14 s left, in the order they were added.
    pComponent->AddToIgnoreList(aOthers[size_t(i)]);
    pComponent->UpdateIdle(1.0f);
  }
  // Re-adding the first only refreshes it; the second is now the oldest.
  pComponent->AddToIgnoreList(aOthers[0]);
  EXPECT_EQ(pComponent->GetNumIgnoredUnits(), 6);
  EXPECT_FLOAT_EQ(pComponent->GetIgnoredUnit(0).m_fTimeLeft, 15.0f);
  // A full list gives up the entry with the least time left: with aOthers[0] back at 15 s, that is
  // aOthers[1] with 10 s.
  pComponent->AddToIgnoreList(aOthers[6]);
  EXPECT_EQ(pComponent->GetNumIgnoredUnits(), 6);
  EXPECT_TRUE(pComponent->IsInIgnoreList(aOthers[0]));
  EXPECT_FALSE(pComponent->IsInIgnoreList(aOthers[1]));
  EXPECT_TRUE(pComponent->IsInIgnoreList(aOthers[6]));

  // A unit that is gone leaves at the next idle update; the others run out
  // after their 15 seconds.
  m_pUnits->DestroyUnit(aOthers[3]);
  EXPECT_TRUE(pComponent->HasEmptyUnitReference());
  // An update of zero seconds still sweeps out empty references, so the drop from 6 to 5 is due to
  // the gone unit and not to time.
  pComponent->UpdateIdle(0.0f);
  EXPECT_EQ(pComponent->GetNumIgnoredUnits(), 5);
  EXPECT_FALSE(pComponent->HasEmptyUnitReference());
  // aOthers[0] and aOthers[6] still have the full 15 s, so an entry goes when its time reaches
  // exactly 0.
  pComponent->UpdateIdle(15.0f);
  EXPECT_EQ(pComponent->GetNumIgnoredUnits(), 0);
  pComponent->AddToIgnoreList(aOthers[2]);
  pComponent->ResetIgnoreList();
  EXPECT_EQ(pComponent->GetNumIgnoredUnits(), 0);
}

TEST_F(AInteractionComponentTest, ConversationsAreCountedWithinAWindowFromTheMostRecent)
{
  AInteractionComponent* pComponent = Component(Spawn("talker"));
  EXPECT_EQ(pComponent->CountConversationsWithin(100.0f), 0);
  // Recorded oldest first, the intervals read 10, 20, 40 from the index on.
  for (float fInterval : {40.0f, 20.0f, 10.0f})
  {
    // Each record stores the time since the conversation before it and then sets that time to 0.
    // The index steps down and wraps, 0 to 2 to 1 to 0, so entry 2 holds 40, entry 1 holds 20 and
    // entry 0, the newest, holds 10.
    pComponent->SetTimeSinceLastConversation(fInterval);
    pComponent->RecordConversation();
  }
  EXPECT_EQ(pComponent->GetHistoryIndex(), 0);
  EXPECT_EQ(pComponent->GetTimeSinceLastConversation(), 0.0f);
  // With 5 s gone since the last, the conversations lie 5, 5 + 10 = 15 and 15 + 20 = 35 s back. A
  // window of 30 takes in two, one of 35 takes in the third because its edge counts, and one of 4
  // takes in none. The 40 plays no part, as it leads back before the first recorded one.
  pComponent->SetTimeSinceLastConversation(5.0f);
  EXPECT_EQ(pComponent->CountConversationsWithin(30.0f), 2);
  EXPECT_EQ(pComponent->CountConversationsWithin(35.0f), 3);
  EXPECT_EQ(pComponent->CountConversationsWithin(4.0f), 0);

  AInteractionComponent* pNew = Component(Spawn("talker"));
  pNew->SetTimeSinceLastConversation(7.0f);
  pNew->RecordConversation();
  EXPECT_EQ(pNew->GetHistoryIndex(), 2) << "the index wraps from 0 to 2";
  EXPECT_EQ(pNew->CountConversationsWithin(1000.0f), 1);

  // The quick-save record: the tag, then the times, history and index.
  std::vector<TUINT8> aBytes(64, 0xCD);
  // The fill byte is not zero, so reading the tag as a C string below ends in the right place only
  // if its closing zero was saved too.
  AHackedQuickSave::Buffer oOut(aBytes.data(), TUINT32(aBytes.size()));
  pComponent->SaveState(&oOut);
  // 20 letters and the closing zero make 21 bytes; three times, three history entries and the
  // index are seven values of 4 bytes, so 49 bytes in all.
  EXPECT_EQ(oOut.GetCursor(), 21u + 7u * 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(aBytes.data())), "InteractionComponent");
  AInteractionComponent* pCopy = Component(Spawn("talker"));
  AHackedQuickSave::Buffer oIn(aBytes.data(), TUINT32(aBytes.size()));
  pCopy->LoadState(&oIn);
  // Depends on the elapsed 5 s being restored as well as the history: with 0 in its place the
  // three would lie 0, 10 and 30 s back and all be counted.
  EXPECT_EQ(pCopy->CountConversationsWithin(30.0f), 2);
  EXPECT_EQ(pCopy->GetHistoryEntry(2), 40.0f);
}

TEST_F(AInteractionComponentTest, TheManagerStartsReadyIdleComponentsAndSequencesMoveThemBetweenLists)
{
  // The interaction asks for one unit and the "start" condition and has no trigger, so a lone
  // ready unit can begin it unprompted. The pointer stays in scope to the end of the test because
  // the component manager turns to this interaction manager.
  interactiontest::InteractionManagerPtr pInteractions = interactiontest::MakeInteractionManager(
      {{"teststep", interactiontest::Step(1000)}},
      {{"i1", interactiontest::Interaction({{"preconditions", PropertyNode::Strings({"start"})}, {"numunits", PropertyNode::Int(1)}}, {0})}});
  AInteractionManager& oInteractions = *pInteractions;
  AInteractionComponentManager* pManager = AInteractionComponentManager::GetSingleton();
  AUnit* pTalker = Spawn("talker");
  AInteractionComponent* pComponent = Component(pTalker);
  EXPECT_TRUE(pManager->GetIdleComponents().Find(pComponent));

  // Disabled, the manager updates nobody.
  oInteractions.SetEnabled(TFALSE);
  pManager->Update(10.0f);
  EXPECT_EQ(pComponent->GetTimeSinceLastInteraction(), 0.0f);
  oInteractions.SetEnabled(TTRUE);
  // 4 s is short of the 5 s at which the ready time begins, so nothing starts yet; the 10 s update
  // then takes the component past both waits at once.
  pManager->Update(4.0f);
  EXPECT_TRUE(oInteractions.GetSequencePool().GetUsed().IsEmpty());
  pManager->Update(10.0f);
  ASSERT_FALSE(oInteractions.GetSequencePool().GetUsed().IsEmpty()) << "ready: the manager is asked";
  AInteractionSequence* pSequence = pComponent->GetCurrentInteraction();
  ASSERT_NE(pSequence, nullptr);
  EXPECT_TRUE(pTalker->IsInteracting());
  EXPECT_FALSE(pManager->GetIdleComponents().Find(pComponent));
  EXPECT_TRUE(pSequence->GetParticipants().Find(pComponent));
  EXPECT_EQ(pComponent->GetTimeSinceLastInteraction(), 0.0f);

  // A participant's timers stand still.
  pManager->Update(3.0f);
  EXPECT_EQ(pComponent->GetTimeSinceLastInteraction(), 0.0f);
  EXPECT_TRUE(pComponent->IsInActiveInteraction());
  AInteractionActivity* pActivity = nullptr;
  EXPECT_FALSE(pComponent->GetSpeechActivity(pActivity));
  // A sequence asked to end no longer counts as active, though it takes FinishSequence to release
  // the component and put it back on the idle list.
  pSequence->RequestEnd();
  EXPECT_FALSE(pComponent->IsInActiveInteraction());

  oInteractions.FinishSequence(pSequence, TFALSE);
  EXPECT_EQ(pComponent->GetCurrentInteraction(), nullptr);
  EXPECT_FALSE(pTalker->IsInteracting());
  EXPECT_TRUE(pManager->GetIdleComponents().Find(pComponent));
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(AInteractionComponentTest, PartnerTestsPassThePlayerAndHonourIgnoreListsAndDisabledUnits)
{
  AUnit* pA = Spawn("talker");
  AUnit* pB = Spawn("talker");
  AUnit* pPlayer = Spawn("player");
  EXPECT_TRUE(AInteractionComponent::CanInteractWith(pA, pB, TFALSE));
  Component(pA)->AddToIgnoreList(pB);
  EXPECT_FALSE(AInteractionComponent::CanInteractWith(pA, pB, TFALSE));
  // The last argument passes over the ignore list: it makes up for B being ignored here, but not
  // for B being disabled below.
  EXPECT_TRUE(AInteractionComponent::CanInteractWith(pA, pB, TTRUE));
  Component(pB)->SetInteractionDisabled(TTRUE);
  EXPECT_FALSE(AInteractionComponent::CanInteractWith(pA, pB, TTRUE));
  EXPECT_TRUE(AInteractionComponent::CanInteractWith(pA, nullptr, TTRUE));
  // The player passes in both directions although it is disabled and ignores B, and although B is
  // disabled too at this point.
  Component(pPlayer)->SetInteractionDisabled(TTRUE);
  Component(pPlayer)->AddToIgnoreList(pB);
  EXPECT_TRUE(AInteractionComponent::CanInteractWith(pPlayer, pB, TFALSE));
  EXPECT_TRUE(AInteractionComponent::CanInteractWith(pB, pPlayer, TFALSE));
  EXPECT_TRUE(AInteractionComponent::CanInteractWith(nullptr, pB, TFALSE));

  // Availability: forced skips the chance; a disabled or busy unit never is.
  Component(pB)->SetInteractionDisabled(TFALSE);
  EXPECT_TRUE(AInteractionComponent::IsUnitAvailable(pB, TTRUE));
  EXPECT_FALSE(AInteractionComponent::IsUnitAvailable(pB, TFALSE)) << "chance 0 just after spawning";
  // 3.5 s is past the end of the ramp, so the chance is 1 and the answer does not hang on luck.
  Component(pB)->SetTimeSinceLastInteraction(3.5f);
  EXPECT_TRUE(AInteractionComponent::IsUnitAvailable(pB, TFALSE));
  EXPECT_TRUE(Component(pB)->IsSuitableForInteraction());
  EXPECT_FALSE(AInteractionComponent::IsUnitAvailable(Spawn("rock"), TTRUE));
  EXPECT_FALSE(AInteractionComponent::IsSuitablePartner(pA, pB, TTRUE, TFALSE, TFALSE)) << "B is in A's ignore list";
  // The fourth argument lifts the ignore list for this question; it does not lift the disabling of
  // A below.
  EXPECT_TRUE(AInteractionComponent::IsSuitablePartner(pA, pB, TTRUE, TTRUE, TFALSE));
  Component(pA)->SetInteractionDisabled(TTRUE);
  EXPECT_FALSE(AInteractionComponent::IsSuitablePartner(pA, pB, TTRUE, TTRUE, TFALSE));
  EXPECT_FALSE(AInteractionComponent::IsUnitInteractive(pA));
  EXPECT_TRUE(AInteractionComponent::IsUnitInteractive(pB));
  EXPECT_FALSE(Component(pA)->IsSuitableForForcedInteraction());
}

TEST_F(AInteractionComponentTest, ScriptFunctionsSetTheFlagsOfTheUnitsComponent)
{
  // The base class comes before the derived one, whose table also counts the base's GetOwner. The
  // checks that follow use EXPECT, because a failing ASSERT would leave the test before
  // Deinitialize is reached.
  TGetClass(AUnitComponent).Initialize();
  TGetClass(AInteractionComponent).Initialize();
  AUnit* pTalker = Spawn("talker");
  AInteractionComponent* pComponent = Component(pTalker);
  AFunctionTable& rTable = AInteractionComponent::ms_oFunctionTable;
  EXPECT_EQ(rTable.GetNumFunctions(), 13) << "GetOwner and the twelve of the class";
  ATaggedObjectRef oContext(ATaggedObjectRef::Tag_Unit, pTalker);
  void* pInstance = rTable.GetInstance(&oContext);
  EXPECT_EQ(pInstance, static_cast<void*>(pComponent));
  auto Call = [&](const char* a_szName, const std::vector<PPropertyValue>& a_aArgs) {
    PProperties::PPropertyValueArray oArgs(4);
    for (const PPropertyValue& rArg : a_aArgs) oArgs.PushBack(rArg);
    PPropertyValue oResult;
    AFunction* pFunction = rTable.FindFunction(TPString8(a_szName));
    EXPECT_NE(pFunction, nullptr) << a_szName;
    if (pFunction) pFunction->Call(pInstance, &oResult, oArgs);
    return oResult;
  };
  PPropertyValue oFalse;
  oFalse.SetBoolean(TFALSE);
  PPropertyValue oTrue;
  oTrue.SetBoolean(TTRUE);
  Call("setinteractionsdisabled", {oTrue});
  EXPECT_TRUE(pComponent->IsInteractionDisabled());
  EXPECT_FALSE(Call("issuitableforforcedinteraction", {}).GetBoolean());
  Call("setallownormalinteractions", {oFalse});
  EXPECT_FALSE(Call("isallownormalinteractions", {}).GetBoolean());
  // A value other than 0 makes the reset visible. Without the reset, a unit allowed to interact
  // again would already have 4 of its 5 s behind it.
  pComponent->SetTimeSinceLastInteraction(4.0f);
  Call("setallownormalinteractions", {oTrue});
  EXPECT_EQ(pComponent->GetTimeSinceLastInteraction(), 0.0f) << "allowing resets the time";
  Call("setallowconversation", {oFalse});
  EXPECT_FALSE(pComponent->IsAllowConversation());
  // The reverse order of Initialize, derived class first. The function table is static and
  // outlives this test, so the set-up has to be undone here.
  TGetClass(AInteractionComponent).Deinitialize();
  TGetClass(AUnitComponent).Deinitialize();
}

TEST_F(AInteractionComponentTest, The201stComponentIsRefusedWithAWarning)
{
  AInteractionComponentManager* pManager = AInteractionComponentManager::GetSingleton();
  std::vector<AInteractionComponent*> aComponents;
  for (TUINT32 i = 0; i < AInteractionComponentManager::MAX_NUM_COMPONENTS; i++) aComponents.push_back(pManager->AllocateComponent());
  for (AInteractionComponent* pComponent : aComponents) ASSERT_NE(pComponent, nullptr);
  // A unit spawned now gets no component, and no assertion is raised.
  AUnit* pTalker = Spawn("talker");
  EXPECT_EQ(Component(pTalker), nullptr);
  EXPECT_EQ(m_oLog.Count("all 200 interaction components are in use"), 1);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  // No unit owns these components, so nothing else would give them back to the pool.
  for (AInteractionComponent* pComponent : aComponents) pManager->DestroyComponent(pComponent);
}

TEST_F(AInteractionComponentTest, AGiftWaitsForAFreeReceiverAndGoesWithItsComponent)
{
  interactiontest::InteractionManagerPtr pInteractions = interactiontest::MakeInteractionManager(
      {{"teststep", interactiontest::Step(1000)}}, {{"i1", interactiontest::Interaction({{"trigger", PropertyNode::String("thank_you")}}, {0})}});
  AInteractionManager& oInteractions = *pInteractions;
  AUnit* pGiftee = Spawn("giftee");
  AGiftComponent* pGifts = pGiftee->GetComponent<AGiftComponent>();
  ASSERT_NE(pGifts, nullptr);
  EXPECT_FALSE(pGifts->ReceiveGift(nullptr));

  // The age counts from the moment of receiving.
  ATestGift* pGift = new ATestGift(TPString8("thank_you"));
  // Real time has to pass, and the timer must be updated for the age to see it. The bound of 0.02
  // s leaves a margin under the 30 ms slept.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  g_oSystemManager.GetTimer().Update();
  EXPECT_GT(pGift->GetAge(), 0.02f);
  // Acceptance hands the gift to the component, which deletes it later, and restarts its age.
  ASSERT_TRUE(pGifts->ReceiveGift(pGift));
  EXPECT_LT(pGift->GetAge(), 0.02f);
  // A refused gift stays with the giver, so this one can be a stack object; an accepted one would
  // be deleted by the component.
  ATestGift oSecond;
  EXPECT_FALSE(pGifts->ReceiveGift(&oSecond)) << "one gift at a time; the giver keeps it";

  // Busy in an interaction: the gift stays held.
  AInteractionComponent* pComponent = Component(pGiftee);
  AInteractionSequence oSequence;
  pComponent->JoinInteraction(&oSequence);
  pGifts->Update(0.1f);
  EXPECT_EQ(pGifts->GetGift(), pGift);
  EXPECT_TRUE(oInteractions.GetSequencePool().GetUsed().IsEmpty());
  // Free and available: the first update starts the gift's interaction.
  pComponent->StopInteraction(TFALSE);
  // Past 3 s the chance is 1, so a single update is sure to find the unit available.
  pComponent->SetTimeSinceLastInteraction(3.5f);
  const int iDeleted = ATestGift::ms_iDeleted;
  pGifts->Update(0.1f);
  // The gift is deleted once its interaction has started, so pGift must not be used from here on.
  EXPECT_EQ(pGifts->GetGift(), nullptr);
  EXPECT_EQ(ATestGift::ms_iDeleted - iDeleted, 1);
  ASSERT_NE(pComponent->GetCurrentInteraction(), nullptr);
  EXPECT_STREQ(pComponent->GetCurrentInteraction()->GetInteraction()->GetTrigger().GetString(), "thank_you");
  EXPECT_TRUE(pGiftee->IsInteracting());

  // A taken gift belongs to the taker; a held one goes with the unit.
  oInteractions.FinishSequence(pComponent->GetCurrentInteraction(), TFALSE);
  ATestGift* pTaken = new ATestGift(TPString8("x"));
  pGifts->ReceiveGift(pTaken);
  EXPECT_EQ(pGifts->TakeGift(), pTaken);
  EXPECT_EQ(pGifts->TakeGift(), nullptr);
  // Given back, the gift is the component's again. With no update in between, it is still held
  // when the unit is destroyed, and its deletion is the second since iDeleted was read. oSecond is
  // not in that count, as it lives until the test ends.
  pGifts->ReceiveGift(pTaken);
  m_pUnits->DestroyUnit(pGiftee);
  EXPECT_EQ(ATestGift::ms_iDeleted - iDeleted, 2);
}

}  // namespace
