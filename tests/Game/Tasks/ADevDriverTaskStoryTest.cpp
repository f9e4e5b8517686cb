// The developer's story request on a new game: the quests of the earlier
// tiers are completed through quest events, and the rewards of completed
// quests are handed out.
#include "Game/Quests/QuestTestSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGateManager.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "Quests/AQuest.h"
#include "Tasks/ADevDriverTask.h"
#include "Units/Interaction/AInteractionQuestEvent.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using questtest::QuestBlock;

namespace {

class ADevDriverTaskStoryTest : public questtest::QuestTest
{
protected:
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    ADevDriverTask::Dev_Reset();
    AMiscFunctions::SetLauncherEnabled(TFALSE);
    AMiscFunctions::SetSuperSquirtEnabled(TFALSE);
    questtest::QuestTest::TearDown();
  }
};

TEST_F(ADevDriverTaskStoryTest, EarlierTiersAreCompletedAndTheirRewardsHandedOut)
{
  // Acts of 2, 3 and 2 tiers; tier 1 holds two quests, tier 2 three.
  WriteStory({{"q1", QuestBlock("Corwen Apple Pie", "corwen")},
              {"q2", QuestBlock("Alwyn (Night) Barn Detailing", "alwyn")},
              {"q3", QuestBlock("Tovin Tomato Launcher", "tovin")},
              {"q4", QuestBlock("Marek Super Squirt", "marek")},
              {"q5", QuestBlock("Pastrel Hero", "pastrel")}},
             {{1, 1, "Corwen Apple Pie"},
              {1, 1, "Alwyn (Night) Barn Detailing"},
              {1, 2, "Tovin Tomato Launcher"},
              {1, 2, "Marek Super Squirt"},
              {1, 2, "Pastrel Hero"},
              {2, 3, "Unknown Quest"},
              {3, 2, "Unknown Quest"}});
  AQuestManager* pQuests = MakeQuests();
  ASSERT_NE(pQuests, nullptr);
  AGateManager oGates;
  AQuestManager::QuestTier* pFirst = pQuests->GetQuestTier(1);
  AQuestManager::QuestTier* pSecond = pQuests->GetQuestTier(2);
  ASSERT_EQ(pFirst->m_uiCount, 2);
  ASSERT_EQ(pSecond->m_uiCount, 3);
  // Alwyn's quest is complete already, and so are Tovin's and Marek's.
  pFirst->m_uiCompleted = 0x2;
  pSecond->m_uiCompleted = 0x3;
  // The quest events, newest first.
  auto fnQuestEvents = [this]() {
    std::vector<AInteractionQuestEvent*> aEvents;
    AInteractionEventManager::Cursor oCursor;
    for (AInteractionEvent* pEvent = m_pEvents->FirstEvent(&TGetClass(AInteractionQuestEvent), oCursor); pEvent;
         pEvent = m_pEvents->NextEvent(&TGetClass(AInteractionQuestEvent), oCursor))
      aEvents.push_back(static_cast<AInteractionQuestEvent*>(pEvent));
    return aEvents;
  };
  const size_t iEventsBefore = fnQuestEvents().size();

  EXPECT_FALSE(ADevDriverTask::Dev_ApplyStoryRequest()) << "no request";
  ADevDriverTask::Dev_RequestStory(2, 2);
  ASSERT_TRUE(ADevDriverTask::Dev_ApplyStoryRequest());
  EXPECT_EQ(pQuests->GetAct(), 2);
  EXPECT_EQ(pQuests->GetTier(), 2);
  EXPECT_EQ(pFirst->m_uiCompleted, 0x3);
  EXPECT_EQ(pSecond->m_uiCompleted, 0x7);

  // One completed quest event for each quest completed here, in tier order.
  const std::vector<AInteractionQuestEvent*> aEvents = fnQuestEvents();
  ASSERT_EQ(aEvents.size(), iEventsBefore + 2);
  const char* aszCompleted[] = {"Corwen Apple Pie", "Pastrel Hero"};
  for (int i = 0; i < 2; i++)
  {
    AInteractionQuestEvent* pQuestEvent = aEvents[1 - i];
    ASSERT_NE(pQuestEvent->GetQuest(), nullptr);
    EXPECT_EQ(pQuestEvent->GetQuest()->GetName(), TPString8(aszCompleted[i]));
    EXPECT_TRUE(pQuestEvent->IsSatisfied());
  }

  // Rewards of the completed quests; no player, so no launcher.
  EXPECT_EQ(m_pInteractions->GetPersistentLatch("gotcash"), 1);
  EXPECT_TRUE(oGates.IsGateOpen(TPString8("tomato")));
  EXPECT_TRUE(AMiscFunctions::IsSuperSquirtEnabled());
  EXPECT_FALSE(AMiscFunctions::IsLauncherEnabled());

  ADevDriverTask::Dev_FinishStoryRequest();
  EXPECT_FALSE(ADevDriverTask::Dev_IsStoryRequestPending());
}

}  // namespace
