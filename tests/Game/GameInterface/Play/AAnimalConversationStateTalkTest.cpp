// The talk's loop on a real interaction manager: a talk without a follow-up
// ends and lets its sequence go, seven fitting interactions make an offer of
// six in display order and then name, the offer's first plays and the held
// sequence then takes its next link, the answer list's steps stay within its
// answers and a confirmed answer plays only once the list has closed, and starting a talk ends the player's own
// interruptible sequence.
#include <algorithm>
#include <memory>
#include <string>

#include "Game/Units/InteractionTestSupport.h"
#include "GameInterface/Play/AAnimalConversationState.h"
#include "Presentation/Screens/ASpeechDialogManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

class AAnimalConversationStateTalkTest : public InteractionTest
{
protected:
  // The player's type: others take it as a partner anywhere.
  Entries ExtraUnitTypes() const override
  {
    return {{"player", unitstest::TypeNode("player", "ATestUnit", "ATestHashSteer", {{"AInteractionComponentData", PropertyNode::Block({})}})}};
  }
  void TearDown() override
  {
    if (m_pTalk)
    {
      m_pTalk->OnDeactivate();
      m_pTalk->OnRemoval();
    }
    m_pTalk.reset();
    InteractionTest::TearDown();
  }

  // "italk" for "player" (with further keys) playing a one-frame step, and
  // the untriggered interactions given.
  void Write(const InteractionEntries& a_rChoices, InteractionEntries a_aTalkKeys = {})
  {
    a_aTalkKeys.emplace_back("trigger", PropertyNode::String("player"));
    a_aTalkKeys.emplace_back("numunits", PropertyNode::Int(2));
    InteractionEntries aInteractions = {{"italk", Interaction(a_aTalkKeys, {0})}};
    aInteractions.insert(aInteractions.end(), a_rChoices.begin(), a_rChoices.end());
    WriteData({{"teststep", Step(1)}}, aInteractions);
    ASSERT_NE(CreateManager(), nullptr);
  }
  // An untriggered interaction of two units with that display order.
  static std::pair<std::string, PropertyNode> Choice(const char* a_szName, int a_iDisplayOrder)
  {
    return {a_szName, Interaction({{"numunits", PropertyNode::Int(2)}, {"displayorder", PropertyNode::Int(a_iDisplayOrder)}}, {0})};
  }
  // The talk of a cow with a farmer, inserted and active.
  void StartTalk()
  {
    m_pCow = Spawn("cow");
    m_pFarmer = Spawn("farmer", unitstest::Point(1, 0, 0));
    const AUnit* apUnits[] = {m_pCow, m_pFarmer};
    m_pSequence = m_pManager->AssignInteractionToUnits(apUnits, 2, TPString8("player"), 7 | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK);
    ASSERT_NE(m_pSequence, nullptr);
    ASSERT_TRUE(m_pSequence->GetFlags() & AInteractionSequence::FLAG_HELD) << "a talk's sequence is held";
    m_pTalk = std::make_unique<AAnimalConversationState>(m_pCow, m_pSequence);
    m_pTalk->OnInsertion();
    m_pTalk->OnActivate();
  }
  // A frame of the manager, then of the talk.
  void Tick()
  {
    Frame(0.1f);
    m_pTalk->OnUpdate(0.1f);
  }
  std::string Name(TINT32 a_iInteraction) { return m_pManager->GetInteraction(a_iInteraction)->GetName().GetCString(); }

  AUnit* m_pCow = nullptr;
  AUnit* m_pFarmer = nullptr;
  AInteractionSequence* m_pSequence = nullptr;
  std::unique_ptr<AAnimalConversationState> m_pTalk;
};

}  // namespace

TEST_F(AAnimalConversationStateTalkTest, ATalkWithNothingToFollowEndsAndItsSequenceGoes)
{
  Write({});
  StartTalk();
  for (int i = 0; i < 4 && m_pTalk->GetPhase() != AAnimalConversationState::PHASE_ENDED; i++) Tick();
  EXPECT_EQ(m_pTalk->GetPhase(), AAnimalConversationState::PHASE_ENDED);
  EXPECT_EQ(m_pTalk->GetNumChoices(), 0);
  const AInteractionSequenceHandle oHandle(m_pSequence);
  m_pTalk->OnDeactivate();
  m_pTalk->OnRemoval();
  m_pTalk.reset();
  // Let go, the sequence takes nothing further and the manager ends it.
  EXPECT_FALSE(m_pSequence->GetFlags() & AInteractionSequence::FLAG_HELD);
  Frame();
  EXPECT_EQ(oHandle.Get(), nullptr);
  EXPECT_TRUE(m_pManager->GetSequencePool().GetUsed().IsEmpty());
  EXPECT_EQ(m_pCow->GetComponent<AInteractionComponent>()->CountConversationsWithin(100.0f), 1) << "the talk is archived";
}

TEST_F(AAnimalConversationStateTalkTest, SevenFittingInteractionsOfferSixByDisplayOrderThenName)
{
  Write({Choice("iMoo", 2), Choice("iBaa", 2), Choice("iLast", 9), Choice("iFirst", -3), Choice("iZed", 0), Choice("iAbe", 0), Choice("iCaw", 2)});
  StartTalk();
  for (int i = 0; i < 4 && m_pTalk->GetPhase() != AAnimalConversationState::PHASE_OFFERED; i++) Tick();
  ASSERT_EQ(m_pTalk->GetPhase(), AAnimalConversationState::PHASE_OFFERED);
  ASSERT_EQ(m_pTalk->GetNumChoices(), 6);
  std::vector<std::string> aOffered;
  for (int i = 0; i < 6; i++) aOffered.push_back(Name(m_pTalk->GetChoice(i)));
  // Whichever one is left out, the rest keep this order.
  std::vector<std::string> aOrder = {"iFirst", "iAbe", "iZed", "iBaa", "iCaw", "iMoo", "iLast"};
  std::vector<std::string> aExpected;
  for (const std::string& rName : aOrder)
    if (std::find(aOffered.begin(), aOffered.end(), rName) != aOffered.end()) aExpected.push_back(rName);
  EXPECT_EQ(aOffered, aExpected);
  EXPECT_TRUE(m_pTalk->IsStartPending());
  EXPECT_EQ(m_pTalk->GetNextInteraction(), m_pTalk->GetChoice(0));

  // The first of the offer plays; when it is over the held sequence takes
  // its next link itself.
  m_pTalk->OnUpdate(0.0f);
  EXPECT_EQ(m_pTalk->GetPhase(), AAnimalConversationState::PHASE_CHOSEN);
  EXPECT_EQ(std::string(m_pSequence->GetInteraction()->GetName().GetCString()), aOffered[0]);
  for (int i = 0; i < 4 && m_pTalk->GetPhase() == AAnimalConversationState::PHASE_CHOSEN; i++) Tick();
  EXPECT_EQ(m_pTalk->GetPhase(), AAnimalConversationState::PHASE_SEQUENCE);
  EXPECT_NE(m_pSequence->GetInteraction(), nullptr);
  EXPECT_TRUE(m_pSequence->GetFlags() & AInteractionSequence::FLAG_HELD);
}

TEST_F(AAnimalConversationStateTalkTest, AConfirmedAnswerPlaysOnlyOnceTheListHasClosed)
{
  ASpeechDialogManager oDialogs;
  oDialogs.OnCreate();
  Write({Choice("iYes", 0), Choice("iNo", 1)});
  StartTalk();
  for (int i = 0; i < 4 && m_pTalk->GetPhase() != AAnimalConversationState::PHASE_OFFERED; i++) Tick();
  ASSERT_EQ(m_pTalk->GetNumChoices(), 2);
  static const TWCHAR* const s_awszAnswers[] = {u"yes", u"no"};
  ASSERT_TRUE(oDialogs.OpenChoices(s_awszAnswers, 2));
  oDialogs.OnUpdate(0.31f);
  TBOOL bStop = TFALSE;
  EXPECT_TRUE(m_pTalk->ProcessCommand(AInputCommand_Down, nullptr, bStop));
  m_pTalk->OnUpdate(0.21f);
  EXPECT_TRUE(m_pTalk->ProcessCommand(AInputCommand_Down, nullptr, bStop));
  EXPECT_EQ(AAnimalConversationState::GetChoiceListHighlight(), 1) << "held at the last answer";
  EXPECT_FALSE(m_pTalk->ProcessCommand(AInputCommand_Interact, nullptr, bStop));
  EXPECT_EQ(m_pTalk->GetConfirmedChoice(), 1);
  m_pTalk->OnUpdate(0.1f);
  EXPECT_EQ(m_pTalk->GetConfirmedChoice(), 1) << "kept while the list shrinks";
  oDialogs.OnUpdate(0.31f);
  ASSERT_EQ(AAnimalConversationState::GetChoiceListState(), 0);
  m_pTalk->OnUpdate(0.0f);
  EXPECT_EQ(m_pTalk->GetConfirmedChoice(), -1);
  EXPECT_EQ(std::string(m_pSequence->GetInteraction()->GetName().GetCString()), "iNo");
  m_pTalk->OnDeactivate();
  m_pTalk->OnRemoval();
  m_pTalk.reset();
}

TEST_F(AAnimalConversationStateTalkTest, StartingATalkEndsThePlayersOwnSequenceAndNeedsConversation)
{
  WriteData({{"teststep", Step(100)}}, {{"italk", Interaction({{"trigger", PropertyNode::String("player")}, {"numunits", PropertyNode::Int(2)}}, {0})},
                                        {"ialone", Interaction({{"trigger", PropertyNode::String("alone")},
                                                                               {"numunits", PropertyNode::Int(1)},
                                                                               {"interruptible", PropertyNode::Bool(true)}},
                                                                              {0})}});
  ASSERT_NE(CreateManager(), nullptr);
  AUnit* pCow = Spawn("cow");
  AUnit* pPlayer = Spawn("player", unitstest::Point(1, 0, 0));
  AInteractionComponent* pComponent = pPlayer->GetComponent<AInteractionComponent>();
  pComponent->SetAllowConversation(TFALSE);
  EXPECT_EQ(AAnimalConversationState::StartConversation(pCow, pPlayer), nullptr) << "the player's component forbids it";
  pComponent->SetAllowConversation(TTRUE);
  AInteractionSequence* pOwn = m_pManager->AssignInteraction(pPlayer, TPString8("alone"), AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_NO_NEIGHBOURS);
  ASSERT_NE(pOwn, nullptr);
  const AInteractionSequenceHandle oOwn(pOwn);
  AInteractionSequence* pTalk = AAnimalConversationState::StartConversation(pCow, pPlayer);
  ASSERT_NE(pTalk, nullptr);
  EXPECT_TRUE(pTalk->GetFlags() & AInteractionSequence::FLAG_HELD);
  EXPECT_EQ(pTalk->GetNumParticipants(), 2);
  EXPECT_EQ(oOwn.Get(), nullptr) << "the player's own sequence was ended";
}
