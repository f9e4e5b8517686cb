// Latch, fear, insult and group requirements, and the activities that
// generate and pass on events.
#include <string>
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Units/Activities/APropagateEventActivity.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionFearEvent.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Interaction/AInteractionPlayerInsultEvent.h"
#include "Units/Requirements/AEventRequirement.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Drives requirements that read latches and interaction events, and activities that create or
// spread those events. A requirement test loads its entries, lets units witness an event or sets a
// latch, then reads two separate results from Passes: a verdict for each unit and one weight for
// the whole requirement. Some requirements answer through only one of the two, so both are
// checked. The activity tests instead start a sequence with Play and read the effects after Frame
// has run it.
PropertyNode EventRequirementsBlock(Entries a_aKeys)
{
  return PropertyNode::Block(a_aKeys);
}

class AEventRequirementsTest : public KindsTest
{
};

TEST_F(AEventRequirementsTest, LatchValuesWeighTheInteraction)
{
  auto fnKey = [](const char* a_szName, const char* a_szKey, int a_iValue, bool a_bInvert) {
    return EventRequirementsBlock({{"name", PropertyNode::String(a_szName)},
                                   {"key", PropertyNode::String(a_szKey)},
                                   {"keyval", PropertyNode::Int(a_iValue)},
                                   {"invert", PropertyNode::Bool(a_bInvert)}});
  };
  // The latch holds 3, so the first entry weighs 1 and its inverted twin 0. The key neverset is
  // not latched anywhere and still matches 0, so an unset latch counts as 0.
  Load({{"event", fnKey("three", "level", 3, false)},
        {"event", fnKey("notthree", "level", 3, true)},
        {"event", fnKey("unset", "neverset", 0, false)},
        {"event", fnKey("long", "abcdefghijklmnopqrst", 1, false)}});
  m_pManager->SetPersistentLatch(TPString8("level"), 3);
  // Set under the first 15 letters of the 20-letter key above: the requirement can only find it if
  // its own key was cut to the same length.
  m_pManager->SetPersistentLatch(TPString8("abcdefghijklmno"), 1);
  AUnit* pCow = Spawn("cow");
  const struct
  {
    int iRequirement;
    float fWeight;
  } aCases[] = {{0, 1.0f}, {1, 0.0f}, {2, 1.0f}, {3, 1.0f}};
  for (const auto& rCase : aCases)
  {
    // Starts at -1, which none of the cases expects, so a weight that was not written cannot pass
    // for a result.
    float fWeight = -1.0f;
    EXPECT_EQ(Passes(rCase.iRequirement, {pCow}, &fWeight), Verdicts{true}) << rCase.iRequirement;
    EXPECT_FLOAT_EQ(fWeight, rCase.fWeight) << rCase.iRequirement;
  }
  // The long key is cut to 15 characters.
  EXPECT_STREQ(static_cast<AEventRequirement*>(m_pManager->GetRequirement(3))->GetKey(), "abcdefghijklmno");
  EXPECT_TRUE(m_oLog.Saw("longer than 15 characters"));
}

TEST_F(AEventRequirementsTest, FearRefusesOrAcceptsTheUnitsKnowingTheEvent)
{
  Load({{"fear", EventRequirementsBlock({{"name", PropertyNode::String("calm")}, {"unittype", PropertyNode::String("farmer")}, {"fear", PropertyNode::Bool(false)}})},
        {"fear", EventRequirementsBlock({{"name", PropertyNode::String("afraid")}, {"unittype", PropertyNode::String("farmer")}, {"fear", PropertyNode::Int(1)}})}});
  AUnit* pCow = SpawnKnowing("cow");
  AUnit* pChicken = SpawnKnowing("chicken");
  float fWeight = -1.0f;
  // Nobody is afraid yet, so entry 1 weighs 0 while its unit bits stay set; the refusal is carried
  // by the weight alone.
  EXPECT_EQ(Passes(1, {pCow, pChicken}, &fWeight), (Verdicts{true, true}));
  EXPECT_FLOAT_EQ(fWeight, 0.0f);

  auto* pFear = Events()->CreateEvent<AInteractionFearEvent>();
  pFear->SetUnitType(Type("farmer"));
  pFear->Witness(pChicken);
  // A fear of another type is no matter.
  Events()->CreateEvent<AInteractionFearEvent>()->Witness(pCow);
  EXPECT_EQ(Passes(0, {pCow, pChicken}, &fWeight), (Verdicts{true, false}));
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
  // Only the primary role is touched.
  EXPECT_EQ(Passes(0, {pCow, pChicken}, nullptr, 1), (Verdicts{true, true}));
  // With the chicken afraid, only the weight of entry 1 changes, from 0 to 1; the cow, which fears
  // no farmer, still passes.
  EXPECT_EQ(Passes(1, {pCow, pChicken}, &fWeight), (Verdicts{true, true}));
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
}

TEST_F(AEventRequirementsTest, InsultsCountFor180Seconds)
{
  Load({{"playerinsult", EventRequirementsBlock({{"name", PropertyNode::String("insulted")}})}});
  AUnit* pCow = SpawnKnowing("cow");
  AUnit* pChicken = SpawnKnowing("chicken");
  auto* pOld = Events()->CreateEvent<AInteractionPlayerInsultEvent>();
  // 200 seconds ago is past the limit of 180, so knowing this insult does not help the cow; the
  // 100 seconds used below are within it.
  pOld->SetInsultTime(AInteractionPlayerInsultEvent::GetNow() - 200.0f);
  pOld->Witness(pCow);
  float fWeight = -1.0f;
  EXPECT_EQ(Passes(0, {pCow, pChicken}, &fWeight), (Verdicts{false, false}));
  EXPECT_FLOAT_EQ(fWeight, 0.0f);
  auto* pRecent = Events()->CreateEvent<AInteractionPlayerInsultEvent>();
  pRecent->SetInsultTime(AInteractionPlayerInsultEvent::GetNow() - 100.0f);
  pRecent->Witness(pChicken);
  EXPECT_EQ(Passes(0, {pCow, pChicken}, &fWeight), (Verdicts{false, true}));
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
}

TEST_F(AEventRequirementsTest, GroupsUniteOrIntersectTheirMembers)
{
  // Rumours of two kinds that the units must know, weighted by strength.
  auto fnRumour = [](const char* a_szName, const char* a_szEvent) {
    return EventRequirementsBlock({{"name", PropertyNode::String(a_szName)}, {"event", PropertyNode::String(a_szEvent)}, {"unitknows", PropertyNode::Bool(true)}});
  };
  auto fnGroup = [](const char* a_szName, const char* a_szMode) {
    return EventRequirementsBlock(
        {{"name", PropertyNode::String(a_szName)}, {"boolean", PropertyNode::String(a_szMode)}, {"requirements", PropertyNode::Strings({"knowsfear", "knowsgift"})}});
  };
  Load({{"group", fnGroup("either", "or")},
        {"group", fnGroup("both", "and")},
        {"rumour", fnRumour("knowsfear", "fear")},
        {"rumour", fnRumour("knowsgift", "gift")}});
  AUnit* pCow = SpawnKnowing("cow");
  AUnit* pChicken = SpawnKnowing("chicken");
  // Held as base pointers so that the braced list in the loop below has one element type.
  AInteractionEvent* pFear = Events()->CreateEvent<AInteractionFearEvent>();
  AInteractionEvent* pGift = Events()->CreateEvent<AInteractionGiftEvent>();
  pFear->Witness(pCow);
  pGift->Witness(pChicken);
  for (AInteractionEvent* pEvent : {pFear, pGift})
  {
    pEvent->SetFalloff(AInteractionEvent::FALLOFF_LINEAR);
    // An age equal to the duration leaves a linear falloff no strength, so the rumours weigh 0
    // although they are still known.
    pEvent->SetAge(pEvent->GetDuration());
  }
  // Members named before they load take placeholders, replaced in place:
  // the rumours are 0 and 1, the groups 2 and 3.
  float fWeight = -1.0f;
  EXPECT_EQ(Passes(0, {pCow, pChicken}, &fWeight), (Verdicts{true, false}));
  EXPECT_FLOAT_EQ(fWeight, 0.0f);
  // The or group takes the union, the cow by fear and the chicken by gift, and weighs 1 even
  // though knowsfear has just weighed 0.
  EXPECT_EQ(Passes(2, {pCow, pChicken}, &fWeight), (Verdicts{true, true}));
  EXPECT_FLOAT_EQ(fWeight, 1.0f);

  // Half their lives: 0.5 each.
  pFear->SetAge(240.0f);
  pGift->SetAge(240.0f);
  // Now the cow knows both events and the chicken only the gift, so the intersection keeps the cow
  // alone. The and group multiplies the weights of its members: 0.5 * 0.5 = 0.25.
  pGift->Witness(pCow);
  EXPECT_EQ(Passes(3, {pCow, pChicken}, &fWeight), (Verdicts{true, false}));
  EXPECT_FLOAT_EQ(fWeight, 0.25f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AEventRequirementsTest, GeneratingReusesARunningEventButStillGivesTriggers)
{
  AUnit* pCow = SpawnKnowing("cow");
  AUnit* pChicken = SpawnKnowing("chicken");
  ASSERT_NE(Play({{"generateevent", EventRequirementsBlock({{"event", PropertyNode::String("fear")}, {"forceinteractionperiod", PropertyNode::Float(20.0f)}})},
                  {"generateevent", EventRequirementsBlock({{"event", PropertyNode::String("gift")}, {"createnew", PropertyNode::Bool(true)}})}},
                 {pCow, pChicken}),
            nullptr);
  // Created before the first Frame, so the fear activity, which lacks createnew, finds this event
  // running and reuses it. The cow is not made to know it, yet both units get the triggers checked
  // below.
  AInteractionEvent* pRunning = Events()->CreateEvent<AInteractionFearEvent>();
  Frame();
  EXPECT_FALSE(pRunning->IsKnownBy(pCow));
  for (AUnit* pUnit : {pCow, pChicken})
  {
    EXPECT_EQ(pUnit->GetComponent<AInteractionComponent>()->GetForcedInteraction(), TPString8("trigger_force_rumour"));
    EXPECT_EQ(pUnit->GetComponent<AInteractionComponent>()->GetOverrideInteraction(), TPString8("trigger_override_rumour"));
    EXPECT_TRUE(Events()->FindEvent(&TGetClass(AInteractionGiftEvent))->IsKnownBy(pUnit));
  }
}

TEST_F(AEventRequirementsTest, PropagatingAMutationUsesTheKindsMaximum)
{
  AUnit* pCow = SpawnKnowing("cow");
  AUnit* pChicken = SpawnKnowing("chicken");
  ASSERT_NE(Play({{"propagateevent", EventRequirementsBlock({{"unit", PropertyNode::String("secondary")},
                                                             {"event", PropertyNode::String("gift")},
                                                             {"mutatechance", PropertyNode::Int(1)},
                                                             {"forcemutatelevel", PropertyNode::Int(3)}})},
                  {"propagateevent", EventRequirementsBlock({{"event", PropertyNode::String("nosuchkind")}})}},
                 {pCow, pChicken}),
            nullptr);
  AInteractionEvent* pGift = Events()->CreateEvent<AInteractionGiftEvent>();
  // The cow knows the gift at level 2, which must differ from the level the chicken ends with to
  // show a mutation rather than a plain copy.
  pGift->Inform(pCow, 2);
  // The activity of no event kind was dropped.
  EXPECT_EQ(m_pManager->GetActivityTable().Size(), 1);
  Frame();
  EXPECT_TRUE(pGift->IsKnownBy(pChicken));
  EXPECT_EQ(Store(pChicken)->GetEventValue(pGift), 0);
  EXPECT_EQ(Store(pCow)->GetEventValue(pGift), 2);
  // The 3 asked for in the file ends as 0, the maximum this kind allows, and that is the level the
  // chicken received.
  EXPECT_EQ(static_cast<APropagateEventActivity*>(m_pManager->GetActivityTable()[0])->GetForceMutateLevel(), 0);
}

}  // namespace
