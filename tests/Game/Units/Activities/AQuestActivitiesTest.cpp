// Quest activities and requirements read from blocks and run on a sequence
// of the quest world's units.
#include <memory>
#include <vector>

#include "Game/Quests/QuestTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionQuestEvent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Activities/AQuestActivity.h"
#include "Units/Requirements/AQuestRequirement.h"
#include "Units/Requirements/ATierActRequirement.h"

using namespace Vorlen;
using questtest::QuestBlock;
using unittest::BlockBuilder;

namespace {

// Runs quest activities on a sequence of spawned units and reads the outcome back through the
// quest manager and through quest requirements. The story holds two quests in act 1, Barn Dance at
// tier 1 and Hay Ride at tier 2. The order in which units join the sequence matters, because the
// first participant counts as the giver of a quest. Requirements are evaluated on separate lists,
// so they can also be asked about units that never took part.
class AQuestActivitiesTest : public questtest::QuestTest
{
protected:
  void SetUp() override
  {
    QuestTest::SetUp();
    WriteStory({{"q1", QuestBlock("Barn Dance", "gwenda")}, {"q2", QuestBlock("Hay Ride", "tobyn")}}, {{1, 1, "Barn Dance"}, {1, 2, "Hay Ride"}});
    ASSERT_NE(MakeQuests(), nullptr);
  }
  void TearDown() override
  {
    // The sequence member lives on after TearDown, so it must drop its units before the world that
    // owns them goes.
    m_oSequence.ReleaseParticipants(TFALSE);
    QuestTest::TearDown();
  }

  // Parses a block into a new kind. A failed parse is recorded without ending the test, and the
  // caller owns the result.
  template <class T>
  std::unique_ptr<T> Read(const BlockBuilder& a_rBlock)
  {
    unittest::TreePtr pTree(a_rBlock.Build());
    std::unique_ptr<T> pKind(new T);
    EXPECT_TRUE(pKind->Parse(pTree.get()));
    return pKind;
  }
  // A unit of the type (with an interaction component) taking part in the
  // test's sequence.
  AUnit* Participant(const char* a_szType)
  {
    AUnitType* pType = m_pWorld->Units().FindUnitType(a_szType);
    if (!pType) pType = m_pWorld->MakeType(unittest::TypeBlock(a_szType, "AStationarySteer").Block("AInteractionComponentData", BlockBuilder()));
    // A type that could not be made leaves the unit null, which the next line reports without
    // touching the sequence.
    AUnit* pUnit = pType ? m_pWorld->Spawn(pType) : nullptr;
    EXPECT_TRUE(pUnit && m_oSequence.AddParticipant(pUnit));
    return pUnit;
  }
  // The verdicts of every unit in role 0.
  static std::vector<bool> Verdicts(AInteractionRequirement& a_rRequirement, const std::vector<AUnit*>& a_rUnits)
  {
    // Units are added in the caller's order, so bit i of the mask belongs to a_rUnits[i]. The mask
    // comes back by reference, and its bits are copied into a vector before the list goes out of
    // scope.
    AInteractionUnitList oList;
    for (AUnit* pUnit : a_rUnits) oList.Add(pUnit);
    const AInteractionUnitMask& rMask = a_rRequirement.EvaluateForList(oList);
    std::vector<bool> aVerdicts;
    for (size_t i = 0; i < a_rUnits.size(); i++) aVerdicts.push_back(rMask.IsSet(0, TINT32(i)));
    return aVerdicts;
  }

  AInteractionSequence m_oSequence;
};

TEST_F(AQuestActivitiesTest, ANameAloneAssignsFromTheFirstParticipant)
{
  // Gwenda joins first and is therefore the giver; tobyn is there to show that a second
  // participant is not chosen.
  AUnit* pGiver = Participant("gwenda");
  Participant("tobyn");
  auto pGive = Read<AQuestActivity>(BlockBuilder().String("name", "Barn Dance"));
  EXPECT_TRUE(pGive->IsQuestAssignment());
  auto pThank = Read<AQuestActivity>(BlockBuilder().String("name", "Hay Ride").Bool("thank", true));
  EXPECT_FALSE(pThank->IsQuestAssignment());
  // The thanking activity runs before anything is assigned, so the count of 0 shows that it hands
  // out no quest itself.
  pThank->Update(&m_oSequence);
  EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
  pGive->Update(&m_oSequence);
  ASSERT_EQ(m_pQuests->GetNumAssignedQuests(), 1);
  EXPECT_EQ(m_pQuests->GetAssignedQuest(0)->GetGiverUnit(), pGiver);
  EXPECT_EQ(m_pQuests->GetAssignedQuest(0)->GetQuest()->GetName(), TPString8("Barn Dance"));
}

TEST_F(AQuestActivitiesTest, TierActPassesOnlyPastTheTier)
{
  auto pPast = Read<ATierActRequirement>(BlockBuilder().Int("act", 2).Int("tier", 3));
  // The act is given as a string, not as an integer, and this requirement passes at every act and
  // tier in the table.
  auto pAlways = Read<ATierActRequirement>(BlockBuilder().String("act", "2"));
  AUnit* pUnit = Spawn("cow");
  // The test is strict, so act 2 tier 3 fails and tier 4 passes. The act outranks the tier: act 3
  // tier 0 passes, while act 1 tier 9 does not.
  const struct
  {
    TINT32 iAct, iTier;
    bool bPasses;
  } aCases[] = {{2, 3, false}, {2, 4, true}, {3, 0, true}, {1, 9, false}};
  for (const auto& rCase : aCases)
  {
    m_pQuests->SetQuestTier(rCase.iAct, rCase.iTier);
    ASSERT_EQ(m_pQuests->GetAct(), rCase.iAct);
    EXPECT_EQ(Verdicts(*pPast, {pUnit}), std::vector<bool>{rCase.bPasses}) << rCase.iAct << " " << rCase.iTier;
    EXPECT_EQ(Verdicts(*pAlways, {pUnit}), std::vector<bool>{true});
  }
}

TEST_F(AQuestActivitiesTest, RequirementsReadQuestEventsAndGivers)
{
  AUnit* pGwenda = Participant("gwenda");
  AUnit* pTobyn = Spawn("tobyn");
  auto pGiven = Read<AQuestRequirement>(BlockBuilder().String("quest", "Barn Dance").Bool("given", true));
  auto pAnyGiven = Read<AQuestRequirement>(BlockBuilder().Bool("given", true));
  auto pByUnit = Read<AQuestRequirement>(BlockBuilder().Bool("givenbyunit", true));
  // With "exists" false the requirement is turned round: it holds until a satisfied event for the
  // quest is known, and fails afterwards.
  auto pNoEvent = Read<AQuestRequirement>(BlockBuilder().String("quest", "Barn Dance").Bool("exists", false).Bool("satisfied", true));
  auto pThanked = Read<AQuestRequirement>(BlockBuilder().String("quest", "Barn Dance").Bool("event", true).Bool("satisfied", true));
  EXPECT_EQ(Verdicts(*pGiven, {pGwenda}), std::vector<bool>{false});
  EXPECT_EQ(Verdicts(*pAnyGiven, {pGwenda}), std::vector<bool>{false});
  EXPECT_EQ(Verdicts(*pNoEvent, {pGwenda}), std::vector<bool>{true});

  // The activity is a temporary that lives until the end of this statement, which is long enough
  // since the quest is kept by the manager.
  Read<AQuestActivity>(BlockBuilder().String("name", "Barn Dance"))->Update(&m_oSequence);
  EXPECT_EQ(Verdicts(*pGiven, {pGwenda}), std::vector<bool>{true});
  EXPECT_EQ(Verdicts(*pAnyGiven, {pGwenda}), std::vector<bool>{true});
  // Both units are asked at once, and only the one that gave the quest passes.
  EXPECT_EQ(Verdicts(*pByUnit, {pGwenda, pTobyn}), (std::vector<bool>{true, false}));

  // A satisfied quest event told to gwenda's type.
  auto* pEvent = m_pEvents->CreateEvent<AInteractionQuestEvent>();
  ASSERT_NE(pEvent, nullptr);
  // Quest 0 is Barn Dance, the first in the story. The quest and the satisfied flag are set before
  // the event is witnessed, so that gwenda learns of the finished event.
  pEvent->SetQuest(m_pQuests->GetQuest(0));
  pEvent->SetSatisfied(TTRUE);
  pEvent->Witness(pGwenda);
  EXPECT_EQ(Verdicts(*pNoEvent, {pGwenda}), std::vector<bool>{false});
  // Tobyn fails because the event was witnessed by gwenda alone.
  EXPECT_EQ(Verdicts(*pThanked, {pGwenda, pTobyn}), (std::vector<bool>{true, false}));
}

TEST_F(AQuestActivitiesTest, AForcedStateCompletesTheLastMatchingQuest)
{
  Participant("gwenda");
  Read<AQuestActivity>(BlockBuilder().String("name", "Barn Dance"))->Update(&m_oSequence);
  ASSERT_EQ(m_pQuests->GetNumAssignedQuests(), 1);
  AQuestInstance* pInstance = m_pQuests->GetAssignedQuest(0);
  // The requirement counts elements from 1 and the instance from 0, so "questelement" 1 is the
  // element that IsElementComplete(0) reports on.
  auto pElement = Read<AQuestRequirement>(BlockBuilder().String("quest", "Barn Dance").Int("questelement", 1));
  // The cow has no part in the quest, so the verdict rests on the state of the quest and not on
  // the unit.
  EXPECT_EQ(Verdicts(*pElement, {Spawn("cow")}), std::vector<bool>{true});
  // Of another name, given by the first participant: it matches by giver.
  Read<AQuestActivity>(BlockBuilder().String("name", "Hay Ride").String("forcestate", "completed").String("category", "primary"))->Update(&m_oSequence);
  // The instance takes results as it runs.
  for (int i = 0; i < 3 && !pInstance->IsElementComplete(0); i++) pInstance->Update(0.5f);
  EXPECT_TRUE(pInstance->IsElementComplete(0));
  EXPECT_EQ(Verdicts(*pElement, {Spawn("cow")}), std::vector<bool>{false});
}

}  // namespace
