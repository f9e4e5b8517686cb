// Conversation, rumour, topic and player-knowledge requirements, and the
// activity that passes the player's answers on.
#include <memory>
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionFearEvent.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Player/APlayerKnowledgeManager.h"
#include "Units/Player/AUnitPlayerKnowledgeComponent.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Tests requirements about what units have talked about and know, and how the player's answers
// spread. The fixture adds a player knowledge manager to the shared setup; it is created after the
// base is set up and destroyed after the base is torn down, so it is still there while the base
// cleans up. Entries get a name through Named, since unnamed ones would replace each other. Rumour
// and topic tests use units from SpawnKnowing, which can learn events, while player knowledge sits
// in a component that the tests add themselves.
class AKnowledgeRequirementsTest : public KindsTest
{
protected:
  void SetUp() override
  {
    KindsTest::SetUp();
    m_pKnowledge = std::make_unique<APlayerKnowledgeManager>();
  }
  void TearDown() override
  {
    KindsTest::TearDown();
    m_pKnowledge.reset();
  }

  static PropertyNode Named(const char* a_szName, Entries a_aKeys)
  {
    a_aKeys.insert(a_aKeys.begin(), {"name", PropertyNode::String(a_szName)});
    return PropertyNode::Block(a_aKeys);
  }

  std::unique_ptr<APlayerKnowledgeManager> m_pKnowledge;
};

TEST_F(AKnowledgeRequirementsTest, ConversationsCompareTimeAndFrequency)
{
  Load({{"conversation", Named("any", {{"action", PropertyNode::String("lastplayerinteraction")}})},
        {"conversation", Named("recent", {{"action", PropertyNode::String("lastplayerinteraction")},
                                          {"compare", PropertyNode::String("lessthan")},
                                          {"time", PropertyNode::Int(10)}})},
        {"conversation", Named("often", {{"action", PropertyNode::String("lastplayerinteractionfreq")},
                                         {"compare", PropertyNode::String("greaterthanequal")},
                                         {"time", PropertyNode::Int(1)},
                                         {"timespan", PropertyNode::Float(60.0f)}})}});
  AUnit* pCow = Spawn("cow");
  AUnit* pChicken = Spawn("chicken");
  AUnit* pRock = Spawn("rock");
  pCow->GetComponent<AInteractionComponent>()->SetTimeSinceLastConversation(5.0f);
  pChicken->GetComponent<AInteractionComponent>()->SetTimeSinceLastConversation(20.0f);
  // Without compare, the first entry accepts the cow at 5 and the chicken at 20 alike, but not the
  // rock, which was given no time.
  EXPECT_EQ(Passes(0, {pCow, pChicken, pRock}), (Verdicts{true, true, false}));
  EXPECT_EQ(Passes(1, {pCow, pChicken, pRock}), (Verdicts{true, false, false}));
  // The frequency counts recorded conversations within the timespan. Setting a time, as done for
  // the cow, records none, so only the chicken reaches the 1 that is asked for.
  pChicken->GetComponent<AInteractionComponent>()->RecordConversation();
  EXPECT_EQ(Passes(2, {pCow, pChicken}), (Verdicts{false, true}));
}

TEST_F(AKnowledgeRequirementsTest, RumoursWeighByStrengthAndTestKnowledge)
{
  Load({{"rumour", Named("calm", {{"event", PropertyNode::String("fear")}, {"occuring", PropertyNode::Bool(false)}})},
        {"rumour", Named("notcalm", {{"event", PropertyNode::String("fear")}, {"occuring", PropertyNode::Bool(false)}, {"invert", PropertyNode::Bool(true)}})},
        {"rumour", Named("fear", {{"event", PropertyNode::String("fear")}, {"mutatelevel", PropertyNode::Int(200)}})},
        {"rumour", Named("unknown", {{"event", PropertyNode::String("fear")}, {"unitknows", PropertyNode::Bool(false)}})},
        {"rumour", Named("level1", {{"event", PropertyNode::String("fear")}, {"unitknows", PropertyNode::Bool(true)}, {"mutatelevel", PropertyNode::Int(1)}})},
        {"rumour", Named("dropped", {{"event", PropertyNode::String("nosuchkind")}})}});
  // Of six entries the last names no known event and is dropped, leaving indices 0 to 4 as listed.
  EXPECT_EQ(m_pManager->GetNumRequirements(), 5);
  AUnit* pCow = SpawnKnowing("cow");
  AUnit* pChicken = SpawnKnowing("chicken");
  float fWeight = -1.0f;
  EXPECT_EQ(Passes(0, {pCow, pChicken}, &fWeight), (Verdicts{true, true}));
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
  Passes(1, {pCow}, &fWeight);
  EXPECT_FLOAT_EQ(fWeight, 0.0f);

  AInteractionEvent* pFear = Events()->CreateEvent<AInteractionFearEvent>();
  pFear->SetFalloff(AInteractionEvent::FALLOFF_LINEAR);
  // Halfway through a linear falloff, which gives the strength of 0.5 expected below.
  pFear->SetAge(240.0f);
  pFear->Inform(pCow, 1);
  Passes(0, {pCow}, &fWeight);
  EXPECT_FLOAT_EQ(fWeight, 0.0f);
  // A level of 200 is no level.
  EXPECT_EQ(Passes(2, {pCow, pChicken}, &fWeight), (Verdicts{true, true}));
  // The weight is the strength of the running event. This entry does not ask for knowledge, so the
  // chicken, which was never told, passes too.
  EXPECT_FLOAT_EQ(fWeight, 0.5f);
  EXPECT_EQ(Passes(3, {pCow, pChicken}), (Verdicts{false, true}));
  EXPECT_EQ(Passes(4, {pCow, pChicken}), (Verdicts{true, false}));
}

TEST_F(AKnowledgeRequirementsTest, TopicsLookAtTheFirstKnownEvents)
{
  Load({{"topictype", Named("anything", {})},
        {"topictype", Named("scared", {{"type", PropertyNode::String("Fear")}})},
        {"topictype", Named("nogifts", {{"notopicoftype", PropertyNode::String("gift")}})}});
  AUnit* pCow = SpawnKnowing("cow");
  AUnit* pChicken = SpawnKnowing("chicken");
  AUnit* pFarmer = SpawnKnowing("farmer");
  AUnit* pRock = Spawn("rock");
  Events()->CreateEvent<AInteractionFearEvent>()->Witness(pCow);
  Events()->CreateEvent<AInteractionGiftEvent>()->Witness(pChicken);
  float fWeight = -1.0f;
  // Any known event will do here. The farmer can know events but knows none, so it fails like the
  // rock.
  EXPECT_EQ(Passes(0, {pCow, pChicken, pFarmer, pRock}, &fWeight), (Verdicts{true, true, false, false}));
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
  // The file says Fear with a capital and still matches the fear event.
  EXPECT_EQ(Passes(1, {pCow, pChicken}), (Verdicts{true, false}));
  // Knowing nothing is no gift topic, so the farmer passes; the rock, spawned without
  // SpawnKnowing, fails even this negative test.
  EXPECT_EQ(Passes(2, {pCow, pChicken, pFarmer, pRock}), (Verdicts{true, false, true, false}));
  Passes(1, {pChicken, pFarmer}, &fWeight);
  EXPECT_FLOAT_EQ(fWeight, 0.0f);
}

TEST_F(AKnowledgeRequirementsTest, AnswersAndWhoKnowsThem)
{
  Load({{"playerknowledge", Named("unanswered", {{"question", PropertyNode::String("favourite")}, {"answer", PropertyNode::String("none")}})},
        {"playerknowledge", Named("apples", {{"question", PropertyNode::String("favourite")}, {"answer", PropertyNode::String("apples")}})},
        {"playerknowledge", Named("answered", {{"question", PropertyNode::String("favourite")}, {"answer", PropertyNode::String("any")}})}});
  // Loading the requirements has registered the question, and as the first one it has index 0, the
  // number given to SetKnowledge below.
  EXPECT_EQ(m_pKnowledge->FindQuestion(TPString8("favourite")), 0);
  AUnit* pCow = Spawn("cow");
  AUnit* pChicken = Spawn("chicken");
  auto* pKnows = new AUnitPlayerKnowledgeComponent;
  pCow->AddComponent(pKnows);
  EXPECT_EQ(Passes(0, {pCow, pChicken}), (Verdicts{true, true}));
  EXPECT_EQ(Passes(2, {pCow, pChicken}), (Verdicts{false, false}));

  m_pKnowledge->SetAnswer(TPString8("favourite"), TPString8("apples"));
  // Once the question is answered, none fails and any passes for both units, whether or not they
  // know the answer.
  EXPECT_EQ(Passes(0, {pCow, pChicken}), (Verdicts{false, false}));
  EXPECT_EQ(Passes(2, {pCow, pChicken}), (Verdicts{true, true}));
  // A particular answer must also be known to the unit. The answer is already apples, but nobody
  // passes until the cow is given the knowledge.
  EXPECT_EQ(Passes(1, {pCow, pChicken}), (Verdicts{false, false}));
  pKnows->SetKnowledge(0);
  EXPECT_EQ(Passes(1, {pCow, pChicken}), (Verdicts{true, false}));
}

TEST_F(AKnowledgeRequirementsTest, PropagatingAnUnregisteredQuestionSetsBit31)
{
  AUnit* pCow = Spawn("cow");
  AUnit* pChicken = Spawn("chicken");
  for (AUnit* pUnit : {pCow, pChicken}) pUnit->AddComponent(new AUnitPlayerKnowledgeComponent);
  auto fnKnowledge = [](AUnit* a_pUnit) { return a_pUnit->GetComponent<AUnitPlayerKnowledgeComponent>()->GetKnowledge(); };
  // Alone, the cow has no participant 1 to tell.
  ASSERT_NE(Play({{"propagateknowledge", PropertyNode::Block({{"question", PropertyNode::String("never")}})}}, {pCow}), nullptr);
  Frame();
  EXPECT_EQ(fnKnowledge(pCow), 0u);
  m_pManager.reset();
  ASSERT_NE(Play({{"propagateknowledge", PropertyNode::Block({{"question", PropertyNode::String("never")}})}}, {pCow, pChicken}), nullptr);
  Frame();
  // The cow is the one telling and learns nothing itself. No requirement registered the question,
  // so the chicken gets the top bit, 1 << 31 = 0x80000000, and not the bit of a registered
  // question.
  EXPECT_EQ(fnKnowledge(pCow), 0u);
  EXPECT_EQ(fnKnowledge(pChicken), 0x80000000u);
}

}  // namespace
