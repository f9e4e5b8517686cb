// The quests' daily windows: deadlines, late reminders with their turning
// texts, and the time-left clock of an accepted quest.
#include "Game/Quests/QuestTestSupport.h"

#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "HUD/AGameTimeHudElement.h"
#include "HUD/ATimeLeftHudElement.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuest.h"
#include "support/TGameClock.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using fixtures::PropertyNode;
using questtest::QuestBlock;

namespace {

// MakeQuest builds the quest and leaves the clock in phase 2 at 700. A test then moves the clock
// with SetClock and calls OnUpdate, which is what marks a quest late and moves the time-left
// display. LateTexts reads the outcome from the profile, which outlives the quest manager and so
// keeps its messages when MakeQuest is called again.
class AQuestTimingTest : public questtest::QuestTest
{
protected:
  // One quest in act 1 tier 1 with the time allowance, a day quest (or a
  // night quest) through its spawn record.
  void MakeQuest(float a_fTime, bool a_bNight = false)
  {
    // A test may call this several times, and MakeQuests overwrites the pointer without deleting
    // the old manager.
    delete m_pQuests;
    m_pQuests = nullptr;
    // The population is made once per test, so the spawn record keeps the day or night kind of the
    // first call. One test cannot mix both kinds.
    if (!m_pPopulation)
    {
      fixtures::AnimalSpawnFile oSpawn;
      oSpawn.aTables[fixtures::kTableUnitName] = {"gwenda"};
      oSpawn.aTables[fixtures::kTableQuest] = {"Fetch"};
      oSpawn.aQuestTierSpawns.push_back({1, 1, fixtures::SpawnDataDesc::Of(a_bNight ? 2 : 1, 1, 0, 1)});
      MakePopulation(oSpawn);
    }
    WriteStory({{"q1", QuestBlock("Fetch", "gwenda", {{"dummy", PropertyNode::Block({})}}, {{"time", PropertyNode::Float(a_fTime)}})}},
               {{1, 1, "Fetch"}});
    ASSERT_NE(MakeQuests(), nullptr);
    // The low two bits of the flags tell when a quest runs: 1 by day, 2 by night, 3 at both times.
    EXPECT_EQ(m_pQuests->GetQuest(0)->GetFlags() & 3, a_bNight ? 2 : 1);
    // SetUp leaves this false, and TearDown sets it back for the tests that follow.
    AGameLoader::SetMainGameLoaded(TTRUE);
    SetClock(2, 700.0f);
  }

  // Phase and day time are set independently, so the caller must pass a pair that belongs
  // together. Phase 4 goes with 1100 as well as 250, since the night runs across midnight.
  void SetClock(int a_iPhase, float a_fDayTime)
  {
    testsupport::TGameClock oAt;
    oAt.m_iPhase = a_iPhase;
    oAt.m_fDayTime = a_fDayTime;
    oAt.Apply(*m_pTime);
  }

  // The late text ids on the phone, in order.
  std::vector<TINT32> LateTexts()
  {
    std::vector<TINT32> aIds;
    APlayerSimProfile* pProfile = m_pProfiles->GetMainProfile();
    // Items are counted from 1, so the last index is the count itself.
    for (TINT32 i = 1; i <= pProfile->GetNumUsedItems(); i++) aIds.push_back(pProfile->GetUsedItem(i)->m_iTextId);
    return aIds;
  }
};

TEST_F(AQuestTimingTest, AnUnacceptedDayQuestIsLateAfterItsDeadline)
{
  struct Case
  {
    float m_fTime;
    float m_fDayTime;
    bool m_bLate;
  };
  // Deadline P(4) - time: 980; a time of 2 counts as 5 (1075).
  const Case aCases[] = {{100.0f, 979.0f, false}, {100.0f, 981.0f, true}, {2.0f, 1074.0f, false}, {2.0f, 1076.0f, true}};
  for (const Case& rCase : aCases)
  {
    MakeQuest(rCase.m_fTime);
    // A message left by the case before would be counted again, and would also keep the giver from
    // sending a new one.
    m_pProfiles->GetMainProfile()->ReleaseAllItems();
    SetClock(2, rCase.m_fDayTime);
    m_pQuests->OnUpdate(0.0f);
    EXPECT_EQ(m_pQuests->GetOfferedQuests(), rCase.m_bLate ? 1 : 0) << rCase.m_fTime << " at " << rCase.m_fDayTime;
    EXPECT_EQ(LateTexts().size(), rCase.m_bLate ? 1u : 0u) << rCase.m_fTime << " at " << rCase.m_fDayTime;
  }
}

TEST_F(AQuestTimingTest, LateTextsTakeTurnsFromTheSecond)
{
  MakeQuest(100.0f);
  SetClock(2, 1000.0f);
  std::vector<TINT32> aSeen;
  for (int i = 0; i < 11; i++)
  {
    // Both resets are needed for another message: the quest must no longer count as offered, and
    // the phone must hold no late message from its giver.
    m_pQuests->SetOfferedQuests(0);
    m_pProfiles->GetMainProfile()->ReleaseAllItems();
    m_pQuests->OnUpdate(0.0f);
    const std::vector<TINT32> aTexts = LateTexts();
    ASSERT_EQ(aTexts.size(), 1u);
    aSeen.push_back(aTexts[0]);
  }
  // There are ten texts, 3209 to 3218. The index moves on before it is used, so the first message
  // is 3210, 3209 comes tenth, and the eleventh starts the round again.
  EXPECT_EQ(aSeen, (std::vector<TINT32>{3210, 3211, 3212, 3213, 3214, 3215, 3216, 3217, 3218, 3209, 3210}));
  // A giver with a late message on the phone gets no second one.
  m_pQuests->SetOfferedQuests(0);
  m_pQuests->OnUpdate(0.0f);
  EXPECT_EQ(LateTexts().size(), 1u);
  // Eleven messages leave the index at 11 mod 10 = 1. The message that was held back has not moved
  // it.
  EXPECT_EQ(AQuestManager::GetLateTextIndex(), 1);
}

TEST_F(AQuestTimingTest, ALateNightQuestSendsNoMessage)
{
  MakeQuest(100.0f, true);
  // Deadline P(0) - 100 = 200; in the night after midnight.
  SetClock(4, 250.0f);
  // At 250 the quest is past its 200 and is offered just as a day quest would be; only the message
  // is left out.
  m_pQuests->OnUpdate(0.0f);
  EXPECT_EQ(m_pQuests->GetOfferedQuests(), 1);
  EXPECT_TRUE(LateTexts().empty());
}

TEST_F(AQuestTimingTest, AnAcceptedQuestShowsTheTimeToItsDeadline)
{
  MakeQuest(100.0f);
  SetClock(1, 500.0f);
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Fetch")), nullptr);
  m_pQuests->OnUpdate(0.0f);
  EXPECT_TRUE(m_pQuests->IsTimeLeftShown());
  // 1080 - 500 = 580: the accepted quest runs to P(4) itself, not to the 980 at which an
  // unaccepted one becomes late.
  EXPECT_FLOAT_EQ(m_pQuests->GetTimeLeftTotal(), 580.0f);
  EXPECT_FLOAT_EQ(m_pQuests->GetTimeLeft(), 580.0f);
  // Ten seconds later: the deadline has not moved, the clock counts down.
  SetClock(1, 510.0f);
  m_pQuests->OnUpdate(10.0f);
  EXPECT_FLOAT_EQ(m_pQuests->GetTimeLeftTotal(), 580.0f);
  EXPECT_FLOAT_EQ(m_pQuests->GetTimeLeft(), 570.0f);
  // Not late while it runs.
  EXPECT_EQ(m_pQuests->GetOfferedQuests(), 0);
  m_pQuests->AbandonQuest();
  // The display is given a few updates to go away; the test does not ask that the first one
  // removes it.
  for (int i = 0; i < 3; i++) m_pQuests->OnUpdate(0.0f);
  EXPECT_FALSE(m_pQuests->IsTimeLeftShown());
}

TEST_F(AQuestTimingTest, TheTimeLeftTakesTheClocksPlaceOnThePlayStatesHud)
{
  AGameStateController oController;
  testsupport::TGameServices oServices;
  ASimState* pSim = new ASimState;
  oController.PushState(new AGameState);
  oController.PushState(pSim);
  ASimHudSet& rHud = pSim->GetHud();
  ASSERT_NE(rHud.GetTimeLeftElement(), nullptr);

  MakeQuest(100.0f);
  SetClock(1, 500.0f);
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Fetch")), nullptr);
  m_pQuests->OnUpdate(0.0f);
  // The manager finds the play state's hud by itself during OnUpdate; the test never passes it in.
  EXPECT_EQ(m_pQuests->GetTimeLeftHud(), &rHud);
  EXPECT_TRUE(rHud.IsTimeLeftMode());
  EXPECT_FALSE(rHud.GetTimeLeftElement()->IsHidden());
  EXPECT_TRUE(rHud.GetClock()->IsHidden());
  // Nothing has run off yet, so the time left equals the total and the fraction is 1.
  EXPECT_NEAR(rHud.GetTimeLeftElement()->GetTimer().GetFraction(), 1.0f, 1e-4f);

  m_pQuests->AbandonQuest();
  for (int i = 0; i < 3; i++) m_pQuests->OnUpdate(0.0f);
  // The manager must let go of the hud once the display ends, as the hud goes away together with
  // its state.
  EXPECT_EQ(m_pQuests->GetTimeLeftHud(), nullptr);
  EXPECT_FALSE(rHud.IsTimeLeftMode());
  EXPECT_FALSE(rHud.GetClock()->IsHidden());
  // From here on the stack gives up its states, so rHud must not be used any more.
  oController.ResetStack();
  oController.OnDestroy();
  AGameState::DeleteDyingStates();
}

TEST_F(AQuestTimingTest, AtNightOnlyQuestsThatRunAtNightAreOffered)
{
  fixtures::AnimalSpawnFile oSpawn;
  oSpawn.aTables[fixtures::kTableUnitName] = {"leofric", "gwenda"};
  oSpawn.aTables[fixtures::kTableQuest] = {"Leofric Welcome", "Fetch"};
  // Both day quests by their records; the welcome always runs any time.
  oSpawn.aQuestTierSpawns.push_back({1, 1, fixtures::SpawnDataDesc::Of(1, 1, 0, 1)});
  oSpawn.aQuestTierSpawns.push_back({1, 2, fixtures::SpawnDataDesc::Of(1, 1, 0, 2)});
  MakePopulation(oSpawn);
  WriteStory({{"q1", QuestBlock("Leofric Welcome", "leofric")}, {"q2", QuestBlock("Fetch", "gwenda")}},
             {{1, 1, "Leofric Welcome"}, {1, 1, "Fetch"}});
  ASSERT_NE(MakeQuests(), nullptr);
  EXPECT_EQ(m_pQuests->GetQuest(0)->GetFlags(), 3);
  EXPECT_EQ(m_pQuests->GetQuest(1)->GetFlags(), 1);
  // Set before SetQuestTier, because the tier's quests are offered by the time of that moment.
  SetClock(4, 1100.0f);
  m_pQuests->SetQuestTier(1, 1, TFALSE);
  APlayerSimProfile* pProfile = m_pProfiles->GetMainProfile();
  ASSERT_EQ(pProfile->GetNumPendingItems(), 1);
  EXPECT_EQ(pProfile->GetPendingItem(1)->m_strCharacter, TPString8("leofric"));
  EXPECT_FALSE(m_pQuests->IsQuestUnavailable(m_pQuests->GetQuest(0)));
  EXPECT_TRUE(m_pQuests->IsQuestUnavailable(m_pQuests->GetQuest(1)));
  // Availability follows the clock at the time of asking: the same quest is free again by day
  // without a new tier or an update.
  SetClock(1, 500.0f);
  EXPECT_FALSE(m_pQuests->IsQuestUnavailable(m_pQuests->GetQuest(1)));
}

TEST_F(AQuestTimingTest, TheBannerFadesInHoldsAndFadesOut)
{
  struct Case
  {
    float m_fTime;
    float m_fAlpha;
  };
  // Fade in, hold and fade out last 0.75 each, 2.25 in all. Halfway in, 0.375 / 0.75 = 0.5; on the
  // way out, (2.25 - 1.875) / 0.75 = 0.5. Times before the start or at the end give 0.
  const Case aCases[] = {{0.0f, 0.0f}, {0.375f, 0.5f}, {0.75f, 1.0f}, {1.5f, 1.0f}, {1.875f, 0.5f}, {2.25f, 0.0f}, {-1.0f, 0.0f}};
  for (const Case& rCase : aCases) EXPECT_FLOAT_EQ(AQuestManager::GetBannerFade(rCase.m_fTime, 0.75f, 0.75f, 0.75f), rCase.m_fAlpha) << rCase.m_fTime;
}

}  // namespace
