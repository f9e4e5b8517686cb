// Relationship, reputation and interest flags changed and tested by
// interactions, and suggestions that branch on the unit's behaviour.
#include <memory>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"
#include "Game/Units/InteractionKindsSupport.h"
#include "Units/Components/AUnitProfileComponent.h"
#include "Units/Core/AUnitFlagSetsManager.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Population/AAnimalAttributes.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Changes and tests the flag words in a unit's profile through interactions, and checks which
// branch a refused suggestion takes. SetUp writes small flag files and builds the flag manager
// that gives each name its bit, so the tests can compare plain numbers. Activities are played and
// run by a frame, while requirements are loaded and asked by index for a verdict on each unit.
// Units get their profile from the helper; one spawned directly has none and fails the
// requirements it is tested with.
class ASocialActivitiesTest : public KindsTest
{
protected:
  void SetUp() override
  {
    KindsTest::SetUp();
    // know 0x1, friend 0x2 and enemy 0x4 (one group), other 0x8.
    unitstest::WriteFile(AUnitFlagSetsManager::RELATIONSHIPS_FILE,
                         fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"basic", PropertyNode::Strings({"know"})},
                                                                                      {"feeling", PropertyNode::Strings({"friend", "enemy"})},
                                                                                      {"extra", PropertyNode::Strings({"other"})}})));
    unitstest::WriteFile(AUnitFlagSetsManager::REPUTATIONS_FILE,
                         fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"all", PropertyNode::Strings({"kind", "brave"})}})));
    // The flag files are written first, since the manager takes its names from them. In the
    // reputation file "kind" is 0x1 and "brave" is 0x2.
    m_pSets = std::make_unique<AUnitFlagSetsManager>();
  }
  void TearDown() override
  {
    // The units and interactions go first, while the flag sets they refer to still exist.
    KindsTest::TearDown();
    m_pSets.reset();
  }
  // A unit of the type with a profile of these relationship flags.
  AUnit* WithProfile(const char* a_szType, TUINT32 a_uiRelationships)
  {
    AUnit* pUnit = Spawn(a_szType);
    auto* pProfile = new AUnitProfileComponent;
    pProfile->SetRelationships(a_uiRelationships);
    pUnit->AddComponent(pProfile);
    return pUnit;
  }
  // The unit must have a profile, since the component is used without a test for null.
  static TUINT32 Relationships(AUnit* a_pUnit) { return a_pUnit->GetComponent<AUnitProfileComponent>()->GetRelationships(); }

  std::unique_ptr<AUnitFlagSetsManager> m_pSets;
};

TEST_F(ASocialActivitiesTest, RelationshipChangesClearTheFlagsGroup)
{
  // The cow starts as enemy and other, 0xC. Adding friend clears the group 0x6, leaving 0x8, then
  // sets friend 0x2 and know 0x1, which gives 0xB. The chicken starts at 0x7, and removing friend
  // clears 0x6 and leaves 0x1.
  AUnit* pCow = WithProfile("cow", 0x4 | 0x8);
  AUnit* pChicken = WithProfile("chicken", 0x7);
  ASSERT_NE(Play({{"relationship", PropertyNode::Block({{"Flags", PropertyNode::String("friend")}, {"action", PropertyNode::String("add")}, {"category", PropertyNode::String("primary")}})},
                  {"relationship", PropertyNode::Block({{"flags", PropertyNode::String("friend")}, {"action", PropertyNode::String("remove")}, {"category", PropertyNode::String("secondary")}})},
                  {"relationship", PropertyNode::Block({{"flags", PropertyNode::String("other")}, {"action", PropertyNode::String("Add")}})}},
                 {pCow, pChicken}),
            nullptr);
  // One frame is enough for all the relationship changes, each on the participant that its
  // category names.
  Frame();
  // Adding "friend" drops "enemy" and brings "know"; removing it drops the
  // group; an action in another case is no action.
  EXPECT_EQ(Relationships(pCow), 0x1u | 0x2u | 0x8u);
  EXPECT_EQ(Relationships(pChicken), 0x1u);
}

TEST_F(ASocialActivitiesTest, RequirementsTestTheFlagWords)
{
  // The order of these blocks matters, because Passes refers to them by index from 0 to 4.
  Load({{"relationship", PropertyNode::Block({})},
        {"relationship", PropertyNode::Block({{"flags", PropertyNode::String("friend")}, {"flags", PropertyNode::String("enemy")}, {"name", PropertyNode::String("b")}})},
        {"reputation", PropertyNode::Block({{"name", PropertyNode::String("c")}})},
        {"reputation", PropertyNode::Block({{"flags", PropertyNode::String("brave")}, {"playerreputation", PropertyNode::Bool(true)}, {"name", PropertyNode::String("d")}})},
        {"interest", PropertyNode::Block({{"flags", PropertyNode::String("nosuchflag")}, {"name", PropertyNode::String("e")}})}});
  AUnit* pNone = WithProfile("cow", 0);
  AUnit* pFriend = WithProfile("cow", 0x2);
  AUnit* pRock = Spawn("rock");
  // A block without flags asks for a unit that has none, so the friend fails. The rock fails for
  // another reason: it has no profile at all.
  EXPECT_EQ(Passes(0, {pNone, pFriend, pRock}), (Verdicts{true, false, false}));
  // Of two flags of one group only the first counts.
  EXPECT_EQ(Passes(1, {pNone, pFriend, pRock}), (Verdicts{false, true, false}));
  // No reputation has been set yet, so both cows match the block without flags, and their
  // relationships play no part.
  EXPECT_EQ(Passes(2, {pNone, pFriend, pRock}), (Verdicts{true, true, false}));
  // Reputations are kept in more than one set; set 1 is the one that "playerreputation" reads, and
  // 0x2 is "brave".
  pFriend->GetComponent<AUnitProfileComponent>()->SetReputations(1, 0x2);
  EXPECT_EQ(Passes(3, {pNone, pFriend}), (Verdicts{false, true}));
  // A name of no flag is bit 31.
  pNone->GetComponent<AUnitProfileComponent>()->SetInterests(0, 0x80000000u);
  // The cow with bit 31 set passes and the other, whose interests were never touched, does not.
  EXPECT_EQ(Passes(4, {pNone, pFriend}), (Verdicts{true, false}));
}

TEST_F(ASocialActivitiesTest, ARefusedSuggestionRunsTheFalseBranchAfterWritingTheAttribute)
{
  AUnit* pCow = Spawn("cow");
  auto* pAttributes = new AAnimalAttributes;
  pCow->AddComponent(pAttributes);
  // The behaviour is added without any drive, which is what makes it refuse the suggestion.
  pCow->AddComponent(new AUnitBehaviour);
  // Starts between the two branch values, so the result shows which branch ran: 0 for "true", 1
  // for "false", and 0.5 if neither did.
  pAttributes->SetHappiness(0.5f);
  // Both branches have the same shape and differ only in the happiness they set.
  auto fnBranch = [](float a_fHappiness) {
    return PropertyNode::Block({{"activities", PropertyNode::Block({{"drive", PropertyNode::Block({{"attribute", PropertyNode::String("happiness")},
                                                                                                   {"set", PropertyNode::Float(a_fHappiness)}})}})},
                                {"postconditions", PropertyNode::Strings({"suggested"})}});
  };
  // The first suggestion gives a strength of 0.7 and the second gives none. Both act on the same
  // cow, so the value read at the end is the later one.
  ASSERT_NE(Play({{"suggestion", PropertyNode::Block({{"fsm", PropertyNode::String("graze")},
                                                      {"drivestrength", PropertyNode::Float(0.7f)},
                                                      {"true", fnBranch(0.0f)},
                                                      {"false", fnBranch(1.0f)}})},
                  {"suggestion", PropertyNode::Block({{"fsm", PropertyNode::String("graze")}})}},
                 {pCow}),
            nullptr);
  Frame();
  // Without a current drive the behaviour refuses; a block without
  // "drivestrength" writes 0.
  EXPECT_FLOAT_EQ(pAttributes->GetSuggestion(), 0.0f);
  // Happiness went from 0.5 to 1, the value of the "false" branch, so the refusal did not end the
  // interaction early.
  EXPECT_FLOAT_EQ(pAttributes->GetHappiness(), 1.0f);
}

}  // namespace
