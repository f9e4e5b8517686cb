// The player-set, sim-profile and squirt kinds, the world events, the
// barn and gopher tests, the launcher and the treasure, over the quest
// world's story, players and clock.
#include <memory>
#include <vector>

#include "Game/Quests/QuestTestSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/ATreasureManager.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Requirements/ABarnOpenRequirement.h"
#include "Units/Requirements/AGopherOpenRequirement.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/ALauncherRequirement.h"
#include "Units/Activities/APlayerSetActivity.h"
#include "Units/Activities/APlayerSimProfileActivity.h"
#include "Units/Requirements/ATreasureRequirement.h"
#include "Units/Core/AUnitType.h"
#include "Units/Requirements/ASpecialEventRequirement.h"
#include "support/TGameClock.h"

using namespace Vorlen;
using unittest::BlockBuilder;

namespace {

// Tiers 1 to 9 of act 1, each with a quest; the four quests of the night
// barn at tiers 2, 4, 6 and 8.
const char* const s_aPlayerSetStory[9] = {"Q1", AQuestManager::GetBarnDetailingQuest(), "Q3", AQuestManager::GetFlowersForTovinQuest(), "Q5",
                                          AQuestManager::GetRoundUpChicksQuest(), "Q7", AQuestManager::GetCoyoteTippingQuest(), "Q9"};

// Parses player-set, profile, barn, gopher, treasure, special-event and launcher kinds from
// property blocks and runs them against the quest world's managers. Activities are updated on the
// fixture's own sequence, while requirements are evaluated on a unit list that the test builds.
// The story written in SetUp gives act 1 nine tiers with one quest each, which is what the barn
// and gopher tests step through. Participants have to be released before the quest world is torn
// down.
class APlayerSetActivitiesTest : public questtest::QuestTest
{
protected:
  void SetUp() override
  {
    QuestTest::SetUp();
    std::vector<std::pair<std::string, fixtures::PropertyNode>> aQuests;
    std::vector<fixtures::TierEntry> aTiers;
    for (int i = 0; i < 9; i++)
    {
      // The block keys count from 0 and the tiers from 1: key "q1" holds the barn-detailing quest,
      // which sits at tier 2.
      aQuests.push_back({"q" + std::to_string(i), questtest::QuestBlock(s_aPlayerSetStory[i], "gwenda")});
      aTiers.push_back({1, i + 1, s_aPlayerSetStory[i]});
    }
    WriteStory(aQuests, aTiers);
    ASSERT_NE(MakeQuests(), nullptr);
  }
  void TearDown() override
  {
    // The sequence is a member and outlives TearDown, so its units are let go while the world that
    // spawned them still exists.
    m_oSequence.ReleaseParticipants(TFALSE);
    QuestTest::TearDown();
  }
  // Builds a kind from a block in the way the loader would, through Parse. A failed parse is
  // recorded but does not stop the test, so the object is returned in either case.
  template <class T>
  std::unique_ptr<T> Read(const BlockBuilder& a_rBlock)
  {
    unittest::TreePtr pTree(a_rBlock.Build());
    std::unique_ptr<T> pKind(new T);
    EXPECT_TRUE(pKind->Parse(pTree.get()));
    return pKind;
  }
  AUnit* Participant(AUnit* a_pUnit)
  {
    // The null test comes first, so a failed spawn is reported here and never reaches the
    // sequence.
    EXPECT_TRUE(a_pUnit && m_oSequence.AddParticipant(a_pUnit));
    return a_pUnit;
  }
  // Reuses a type that is already known, so the same name can be asked for repeatedly. A new type
  // gets an interaction component block, which its units need in order to take part.
  AUnit* Animal(const char* a_szType)
  {
    AUnitType* pType = m_pWorld->Units().FindUnitType(a_szType);
    if (!pType) pType = m_pWorld->MakeType(unittest::TypeBlock(a_szType, "AStationarySteer").Block("AInteractionComponentData", BlockBuilder()));
    return m_pWorld->Spawn(pType);
  }
  void AtPhase(int a_iPhase)
  {
    // The clock is read from the world's time, moved to the phase and written back; changing the
    // local copy alone would have no effect.
    testsupport::TGameClock oClock = testsupport::TGameClock::Of(*m_pTime);
    oClock.AtPhase(a_iPhase).Apply(*m_pTime);
  }
  // Evaluates on a list without units, so it suits requirements that answer from the state of the
  // world and not from a particular unit. The weight is copied out before the list goes away.
  static float Weight(AInteractionRequirement& a_rRequirement)
  {
    AInteractionUnitList oList;
    return a_rRequirement.EvaluateForList(oList).m_fWeight;
  }

  AInteractionSequence m_oSequence;
};

TEST_F(APlayerSetActivitiesTest, APlayerSetHoldsTheHumanTheAnimalsAndTheAdditionalAIs)
{
  // The player's type has an interaction component, so that it can take part.
  Animal("player");
  AUnit* pPlayer = MakePlayer();
  Participant(Animal("cow"));
  // The player joins between the two animals on purpose: the AI slots checked below must close the
  // gap, giving cow 0 and chicken 1.
  Participant(pPlayer);
  Participant(Animal("chicken"));
  auto pActivity = Read<APlayerSetActivity>(BlockBuilder().String("playerset", "minigame").Int("additionalaiplayers", 1));
  pActivity->Update(&m_oSequence);
  APlayerSet* pSet = m_pPlayers->GetPlayerSet(1);
  EXPECT_EQ(pSet->GetHumanPlayerCount(), 1);
  // Two animals taking part plus the one additional AI player make 3; the human is counted
  // separately.
  EXPECT_EQ(pSet->GetNumAIPlayers(), 3);
  ASSERT_NE(pSet->GetAIPlayerSlot(1), nullptr);
  EXPECT_EQ(pSet->GetAIPlayerSlot(0)->m_strName, TPString8("cow"));
  EXPECT_EQ(pSet->GetAIPlayerSlot(1)->m_strName, TPString8("chicken"));
  // The sim set and its player stay.
  EXPECT_EQ(m_pPlayers->GetPlayerSet(0)->GetPlayerUnit(0), pPlayer);
}

TEST_F(APlayerSetActivitiesTest, MoneyAddsAndShowsItsRewardUntilTheScreenGoes)
{
  // Stands in for the reward screen and records what is shown, so it has to be in place before the
  // activities run.
  interactiontest::RewardStates oStates;
  APlayerSimProfile* pProfile = m_pProfiles->GetMainProfile();
  const TINT32 iBefore = pProfile->GetPickups();
  auto pAdd = Read<APlayerSimProfileActivity>(BlockBuilder().String("mode", "add").String("type", "money").Int("value", 50));
  auto pNoMode = Read<APlayerSimProfileActivity>(BlockBuilder().String("type", "money").Int("value", 50));
  // Without a mode the activity finishes at once, pays nothing and shows no reward.
  EXPECT_EQ(pNoMode->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pProfile->GetPickups(), iBefore);
  EXPECT_TRUE(oStates.m_aRewards.empty());
  // The money is paid on the first update, but the activity keeps running for as long as its
  // reward is on screen.
  EXPECT_EQ(pAdd->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  EXPECT_EQ(pProfile->GetPickups(), iBefore + 50);
  ASSERT_EQ(oStates.m_aRewards.size(), 1u);
  EXPECT_EQ(oStates.m_aRewards[0].iReward, 2);
  EXPECT_EQ(oStates.m_aRewards[0].iFlag, 50);
  // An update while the reward is still open must not pay again; the final check of 50 in total
  // covers this.
  EXPECT_EQ(pAdd->Update(&m_oSequence), AInteractionActivity::RESULT_RUNNING);
  oStates.CloseReward();
  EXPECT_EQ(pAdd->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
  EXPECT_EQ(pProfile->GetPickups(), iBefore + 50);
  // Filling the launcher without a launcher does nothing and finishes.
  auto pMilk = Read<APlayerSimProfileActivity>(BlockBuilder().String("mode", "add").String("type", "powerup_full_milk"));
  EXPECT_EQ(pMilk->Update(&m_oSequence), AInteractionActivity::RESULT_FINISHED);
}

TEST_F(APlayerSetActivitiesTest, TheNightBarnFollowsTheFourQuestsTiers)
{
  AtPhase(4);
  // Index i is tier i + 1, so the night barn is open at tiers 3, 7 and 9. It opens past the quest
  // at tier 2 and shuts at tier 4, opens past tier 6 and shuts at tier 8, then opens past tier 8.
  // The tier of each of the four quests is itself closed.
  const bool abOpen[9] = {false, false, true, false, false, false, true, false, true};
  for (int i = 0; i < 9; i++)
  {
    m_pQuests->SetQuestTier(1, i + 1);
    EXPECT_EQ(ABarnOpenRequirement::IsBarnOpen(-1), abOpen[i]) << "tier " << i + 1;
    // Asks the same question with the tier given as an absolute number, which has to agree with
    // the answer drawn from the current tier.
    EXPECT_EQ(ABarnOpenRequirement::IsNightBarnTier(m_pQuests->GetAbsQuestTier(1, i + 1)), abOpen[i]) << "tier " << i + 1;
  }
  // By day it is open; the gopher never is.
  AtPhase(1);
  // Tier 2 is closed at night, so an open barn here can only be due to the time of day.
  m_pQuests->SetQuestTier(1, 2);
  EXPECT_TRUE(ABarnOpenRequirement::IsBarnOpen(-1));
  EXPECT_FALSE(AGopherOpenRequirement::IsGopherOpen());
  ABarnOpenRequirement oBarn;
  EXPECT_FLOAT_EQ(Weight(oBarn), 1.0f);
  // At night the gopher opens past the barn-detailing quest's tier.
  AtPhase(4);
  EXPECT_FALSE(AGopherOpenRequirement::IsGopherOpen());
  // Tier 3 is the first past the barn-detailing quest at tier 2; at tier 2 itself the gopher stays
  // shut.
  m_pQuests->SetQuestTier(1, 3);
  EXPECT_TRUE(AGopherOpenRequirement::IsGopherOpen());
}

TEST_F(APlayerSetActivitiesTest, WorldEventsAndTreasure)
{
  ATreasureManager oTreasure;
  oTreasure.Initialise();
  // A saved record with that many treasures made, all still hidden.
  const auto Created = [&oTreasure](int a_iCount) {
    AHackedQuickSave::Buffer oBuffer(8192);
    oBuffer.WriteString("ATMan");
    oBuffer.WriteInt32(0);
    oBuffer.WriteInt32(1);
    oBuffer.WriteUInt8(0);
    // All the treasures are counted under kind 0, and the other kinds get a count of 0. The fields
    // must be written in exactly the order in which Load reads them.
    for (int k = 0; k < ATreasureManager::NUM_KINDS; k++)
    {
      oBuffer.WriteInt32(k == 0 ? a_iCount : 0);
      oBuffer.WriteFloat(-1200.0f);
    }
    for (int i = 0; i < ATreasureManager::MAX_TREASURES; i++)
    {
      for (int c = 0; c < 4; c++) oBuffer.WriteFloat(0.0f);
      // The first a_iCount slots are of kind 0 and the rest are marked free, which keeps the slots
      // in step with the count written above.
      oBuffer.WriteUInt8(i < a_iCount ? 0 : ATreasureManager::KIND_FREE);
    }
    oBuffer.WriteString("ATManEnd");
    // Writing leaves the cursor at the end, so it is set back for Load to read from the start.
    oBuffer.SetCursor(0);
    oTreasure.Load(&oBuffer);
  };
  AUnit* pCow = Animal("cow");
  AInteractionUnitList oList;
  oList.Add(pCow);
  // Bit (0, 0) is role 0 and the first unit, so the list must always hold the cow in first place.
  auto fnHolds = [&](AInteractionRequirement& a_rRequirement) { return a_rRequirement.EvaluateForList(oList).IsSet(0, 0); };
  auto pAtLeast = Read<ATreasureRequirement>(BlockBuilder().Int("totalcreated", 5).String("compare", "greaterthanequal"));
  auto pAll = Read<ATreasureRequirement>(BlockBuilder().Int("totalcreated", 5));
  auto pNoMode = Read<ATreasureRequirement>(BlockBuilder().Int("currentamount", 0));
  Created(4);
  EXPECT_FALSE(fnHolds(*pAtLeast));
  // The limit is the same 5, but without a "compare" key it holds at 4 treasures, where
  // "greaterthanequal" does not.
  EXPECT_TRUE(fnHolds(*pAll));
  EXPECT_FALSE(fnHolds(*pNoMode));
  Created(5);
  // The list is started afresh for the new count, with the cow again as its first unit.
  oList.Init();
  oList.Add(pCow);
  EXPECT_TRUE(fnHolds(*pAtLeast));

  auto pUnknown = Read<ASpecialEventRequirement>(BlockBuilder().String("type", "no_such_event"));
  auto pInBarn = Read<ASpecialEventRequirement>(BlockBuilder().String("type", "player_in_barn"));
  // An unknown event name still parses; it simply never holds for the cow.
  EXPECT_FALSE(fnHolds(*pUnknown));
  EXPECT_FALSE(fnHolds(*pInBarn));
}

// Without a player (or without a launcher) neither launcher kind matches;
// a value of no kind always holds.
TEST_F(APlayerSetActivitiesTest, LauncherKindsFailWithoutAPlayerOrALauncher)
{
  // The inverted row turns the failing weight of 0 into 1. "slingshot" names neither kind, so it
  // holds even though there is no player.
  const struct
  {
    const char* szLauncher;
    bool bInvert;
    float fWeight;
  } aCases[] = {{"normal", false, 0.0f}, {"aimed", false, 0.0f}, {"normal", true, 1.0f}, {"slingshot", false, 1.0f}};
  for (const auto& rCase : aCases)
  {
    auto pLauncher = Read<ALauncherRequirement>(BlockBuilder().String("launcher", rCase.szLauncher).Bool("invert", rCase.bInvert));
    EXPECT_EQ(Weight(*pLauncher), rCase.fWeight) << rCase.szLauncher << " " << rCase.bInvert;
  }
  // A player without a launcher: no kind either.
  Animal("player");
  // The player is made only after the loop, since the rows above depend on there being none. From
  // here the missing launcher alone makes the requirement fail.
  MakePlayer();
  auto pNormal = Read<ALauncherRequirement>(BlockBuilder().String("launcher", "normal"));
  EXPECT_EQ(Weight(*pNormal), 0.0f);
}

}  // namespace
