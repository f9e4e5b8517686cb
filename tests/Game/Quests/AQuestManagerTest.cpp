// The quest manager: acts and tiers from the tier table, tier changes and
// the story's sequences, assigned quests and their instances, offers, and
// the manager's quick-save record.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Game/Quests/QuestTestSupport.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AWeatherManager.h"
#include "Mod/AModEvents.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestElement.h"
#include "Quests/AQuestInstance.h"
#include "MiniGame/AReplayManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/AMusicManager.h"
#include "support/TRecordingSound.h"
#include "Tasks/ARootTask.h"
#include "Units/Population/ANPCBehaviourManager.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using fixtures::PropertyNode;
using questtest::QuestBlock;

namespace {

// The events received, each as old act, old tier, new act, new tier. The handler is a plain
// function subscribed without user data, so it leaves them here; a test clears the list before it
// subscribes.
std::vector<std::vector<int>> g_aModEvents;

void OnCountersRaised(ModEvent::AQuestManager::CountersRaised* a_pEvent, void*)
{
  g_aModEvents.push_back({a_pEvent->iOldCounter1, a_pEvent->iOldCounter2, a_pEvent->iNewCounter1, a_pEvent->iNewCounter2});
}

class AQuestManagerTest : public questtest::QuestTest
{
protected:
  // Acts of 11, 22 and 19 tiers; quests at act 1 tier 11 (two), act 2
  // tier 1 and act 3 tier 19.
  void MakeStory()
  {
    // The highest tier named for an act sets its number of tiers, so six entries give 11 + 22 + 19
    // = 52. "Unknown Quest" has no quest block and serves only to stretch act 2 to tier 22.
    // "Loose" stands in no tier, and "Blocking" has two elements of which the first blocks.
    WriteStory({{"q1", QuestBlock("Act1 Last", "gwenda")},
                {"q2", QuestBlock("Act1 Last B", "rennick")},
                {"q3", QuestBlock("Act2 First", "tobyn")},
                {"q4", QuestBlock("Act3 Last", "marek")},
                {"q5", QuestBlock("Loose", "orla")},
                {"q6", QuestBlock("Blocking", "orla",
                                  {{"dummy", PropertyNode::Block({{"block", PropertyNode::Bool(true)}})}, {"dummy", PropertyNode::Block({})}})}},
               {{1, 11, "Act1 Last"}, {1, 11, "Act1 Last B"}, {2, 1, "Act2 First"}, {2, 22, "Unknown Quest"}, {3, 19, "Act3 Last"},
                {1, 3, "Blocking"}});
    ASSERT_NE(MakeQuests(), nullptr);
  }

  // Completes the assigned quest through its elements and the manager's
  // update.
  void CompleteAssigned()
  {
    // At most one quest is assigned at a time, so index 0 is the one.
    AQuestInstance* pInstance = m_pQuests->GetAssignedQuest(0);
    ASSERT_NE(pInstance, nullptr);
    // The result is given before the quest has started; the updates below carry it through the
    // states. The loop ends as soon as the manager has removed the quest, and its bound keeps a
    // stuck quest from hanging the test.
    pInstance->SetAllElementsResult(AQuestInstance::RESULT_COMPLETE);
    // New, running (the elements start), complete.
    for (int i = 0; i < 3 && m_pQuests->GetNumAssignedQuests() > 0; i++) m_pQuests->OnUpdate(0.0f);
    EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
  }
};

TEST_F(AQuestManagerTest, TiersCountThroughTheActs)
{
  MakeStory();
  EXPECT_EQ(m_pQuests->GetNumTiersInAct(0), 11);
  EXPECT_EQ(m_pQuests->GetNumTiersInAct(1), 22);
  EXPECT_EQ(m_pQuests->GetNumTiersInAct(2), 19);
  EXPECT_EQ(m_pQuests->GetNumTiers(), 52);
  // Absolute tiers count from 1 through all acts: act 2 tier 1 is 11 + 1 = 12, act 3 tier 1 is 11
  // + 22 + 1 = 34, and tier 33 below is act 2 tier 22.
  EXPECT_EQ(m_pQuests->GetAbsQuestTier(2, 1), 12);
  EXPECT_EQ(m_pQuests->GetAbsQuestTier(3, 1), 34);
  // The tier naming a quest that was not loaded has none.
  EXPECT_EQ(m_pQuests->GetQuestTier(33)->m_uiCount, 0);
  EXPECT_EQ(m_pQuests->GetQuestTier(11)->m_uiCount, 2);

  TINT32 iAct = 0;
  TINT32 iTier = 0;
  // The name is written in lower case on purpose: the search ignores case.
  ASSERT_NE(m_pQuests->FindQuestTier("act2 first", &iAct, &iTier), nullptr);
  EXPECT_EQ(iAct, 2);
  EXPECT_EQ(iTier, 1);
  // A value no tier can have, to show that a failed search leaves the outputs alone.
  iAct = iTier = -5;
  EXPECT_EQ(m_pQuests->FindQuestTier("Loose", &iAct, &iTier), nullptr);
  EXPECT_EQ(iAct, -5);
  EXPECT_FALSE(m_pQuests->IsQuestComplete(TPString8("Loose"), 1));
}

TEST_F(AQuestManagerTest, StoryTiersRequestTheirSequences)
{
  MakeStory();
  // The first tiers of acts 2 and 3 each ask for a sequence of their own, 1 and 3.
  m_pQuests->SetQuestTier(2, 1, TFALSE);
  EXPECT_EQ(AGameLoader::GetLastScriptedSequence(), 1);
  m_pQuests->SetQuestTier(3, 1, TFALSE);
  EXPECT_EQ(AGameLoader::GetLastScriptedSequence(), 3);
  EXPECT_EQ(AGameLoader::GetPrevGameStateClass(), TClass::Find("ASimState"));
  // Without the reset the 3 of the last request would still stand and hide that tier 5 of act 1
  // asks for nothing.
  AGameLoader::ResetLastScriptedSequence();
  m_pQuests->SetQuestTier(1, 5, TFALSE);
  EXPECT_EQ(AGameLoader::GetLastScriptedSequence(), -1);
}

TEST_F(AQuestManagerTest, CompletingTheLastQuestOfActThreeCompletesTheGame)
{
  MakeStory();
  m_pQuests->SetQuestTier(3, 19, TFALSE);
  // Forgets what the tier change may have asked for, so the 10 below comes from completing the
  // quest.
  AGameLoader::ResetLastScriptedSequence();
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Act3 Last")), nullptr);
  CompleteAssigned();
  // Act 4 tier 1 is the place after the last of the three acts; it stands for the finished game
  // and has no tiers in the table.
  EXPECT_EQ(m_pQuests->GetAct(), 4);
  EXPECT_EQ(m_pQuests->GetTier(), 1);
  EXPECT_TRUE(m_pQuests->IsGameComplete());
  EXPECT_EQ(AGameLoader::GetLastScriptedSequence(), 10);
  // Requested once: nothing more is asked for afterwards.
  AGameLoader::ResetLastScriptedSequence();
  // Neither advancing nor setting the tier may start the ending again, though SetQuestTier names
  // the very place the story is in.
  m_pQuests->AdvanceQuestTier(3);
  m_pQuests->SetQuestTier(4, 1, TFALSE);
  EXPECT_EQ(m_pQuests->GetAct(), 4);
  EXPECT_EQ(AGameLoader::GetLastScriptedSequence(), -1);
  EXPECT_TRUE(m_pQuests->IsQuestComplete(TPString8("Act3 Last"), 0));
}

TEST_F(AQuestManagerTest, ATierAdvancesWhenAllItsQuestsAreCompleteAndModEventSevenTellsIt)
{
  MakeStory();
  // The list is global and outlives a test, so it is emptied first.
  g_aModEvents.clear();
  ASSERT_TRUE(AModEvents::Subscribe<ModEvent::AQuestManager::CountersRaised>(&OnCountersRaised, nullptr));
  m_pQuests->SetQuestTier(1, 11, TFALSE);
  APlayerSimProfile* pProfile = m_pProfiles->GetMainProfile();
  // Both quests of tier 11 are offered at once, one pending item for each.
  EXPECT_EQ(pProfile->GetNumPendingItems(), 2);

  m_pQuests->AssignQuest(nullptr, TPString8("Act1 Last"));
  EXPECT_EQ(m_pQuests->FindAssignedQuest(TPString8("Act1 Last"), 1), m_pQuests->GetAssignedQuest(0));
  EXPECT_EQ(m_pQuests->FindAssignedQuest(TPString8("Act1 Last"), 2), nullptr);
  CompleteAssigned();
  // One of two: the tier stays, no event, the other quest is still offered.
  EXPECT_EQ(m_pQuests->GetTier(), 11);
  // The tier counts its completed quests and advances when the count reaches its number of quests,
  // here two.
  EXPECT_EQ(m_pQuests->GetCurrentQuestTier()->m_uiCompleted, 1);
  EXPECT_TRUE(g_aModEvents.empty());
  ASSERT_EQ(pProfile->GetNumPendingItems(), 1);
  EXPECT_EQ(pProfile->GetPendingItem(1)->m_strCharacter, TPString8("rennick"));

  m_pQuests->AssignQuest(nullptr, TPString8("Act1 Last B"));
  CompleteAssigned();
  EXPECT_EQ(m_pQuests->GetAct(), 2);
  EXPECT_EQ(m_pQuests->GetTier(), 1);
  ASSERT_EQ(g_aModEvents.size(), 1u);
  // From act 1 tier 11 to act 2 tier 1: the last tier of an act leads into the first of the next.
  EXPECT_EQ(g_aModEvents[0], (std::vector<int>{1, 11, 2, 1}));
  // The subscription is not tied to this test's objects, so it is taken back here.
  EXPECT_TRUE(AModEvents::Unsubscribe<ModEvent::AQuestManager::CountersRaised>(&OnCountersRaised, nullptr));
}

TEST_F(AQuestManagerTest, AnInstanceWithoutSequencesRunsAndCompletes)
{
  MakeStory();
  AQuestInstance* pInstance = m_pQuests->AssignQuest(nullptr, TPString8("Loose"));
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->GetState(), AQuestInstance::STATE_NEW);
  EXPECT_EQ(pInstance->GetSerial(), 1);
  // The first update only leads from new to running, but its time already counts: two updates of
  // 0.5 s give the 1.0 below.
  pInstance->Update(0.5f);
  EXPECT_EQ(pInstance->GetState(), AQuestInstance::STATE_RUNNING);
  pInstance->Update(0.5f);
  EXPECT_EQ(pInstance->GetState(), AQuestInstance::STATE_RUNNING);
  EXPECT_FLOAT_EQ(pInstance->GetElapsedTime(), 1.0f);
  // The result is only noted here; the state changes in the next update.
  pInstance->SetElementResult(0, AQuestInstance::RESULT_COMPLETE, TFALSE);
  pInstance->Update(0.5f);
  EXPECT_EQ(pInstance->GetState(), AQuestInstance::STATE_COMPLETE);
  EXPECT_TRUE(pInstance->IsElementComplete(0));
  // A quest of no tier leaves the story where it is.
  m_pQuests->OnUpdate(0.0f);
  EXPECT_EQ(m_pQuests->GetAct(), 1);
  EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
  // The pool's instance serves the next quest.
  EXPECT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Loose")), nullptr);
  EXPECT_EQ(m_pQuests->AssignQuest(nullptr, TPString8("No Such Quest")), nullptr);
}

TEST_F(AQuestManagerTest, ABlockingPendingElementHoldsBackLaterResults)
{
  MakeStory();
  AQuestInstance* pInstance = m_pQuests->AssignQuest(nullptr, TPString8("Blocking"));
  const AQuestElement::BaseSlice* pSecond = m_pQuests->GetQuest(pInstance->GetQuestIndex())->GetElement(1)->GetBaseSlice(pInstance->GetData());
  // With TTRUE as its last argument the call respects blocking: element 0 is pending and blocks,
  // so the result for element 1 is dropped. With TFALSE it is stored all the same.
  pInstance->SetElementResult(1, AQuestInstance::RESULT_COMPLETE, TTRUE);
  EXPECT_EQ(pSecond->m_uiComplete, 0);
  pInstance->SetElementResult(1, AQuestInstance::RESULT_COMPLETE, TFALSE);
  EXPECT_EQ(pSecond->m_uiComplete, 1);
  // Element 1 is done but waits behind element 0.
  pInstance->Update(0.0f);
  pInstance->Update(0.0f);
  EXPECT_FALSE(pInstance->IsElementComplete(1));
  // Failing for good fails the quest once every element has stopped.
  m_pQuests->SetQuestTier(1, 3, TFALSE);
  // Abandoning fails the quest for good, but it stays assigned until the updates below have
  // stopped its elements and removed it.
  m_pQuests->AbandonQuest();
  EXPECT_EQ(m_pQuests->GetOfferedQuests(), 1);
  m_pQuests->OnUpdate(0.0f);
  m_pQuests->OnUpdate(0.0f);
  EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
  // The failure banner waits for its delay.
  EXPECT_EQ(m_pQuests->GetBannerState(), 8);
  // A failed quest does not advance the story, even when it belongs to the current tier.
  EXPECT_EQ(m_pQuests->GetTier(), 3);
  EXPECT_TRUE(m_pQuests->IsQuestUnavailable(m_pQuests->GetQuest(pInstance->GetQuestIndex())));
}

TEST_F(AQuestManagerTest, TheRecordSurvivesTheQuickSaveAndAPendingStartBannerCountsAsShown)
{
  MakeStory();
  m_pQuests->SetQuestTier(1, 11, TFALSE);
  m_pQuests->AssignQuest(nullptr, TPString8("Act1 Last"));
  CompleteAssigned();
  AQuestInstance* pInstance = m_pQuests->AssignQuest(nullptr, TPString8("Blocking"));
  // Updated directly, not through the manager, so that the quest has 2 s behind it while its start
  // banner, state 0, is still pending.
  pInstance->Update(2.0f);
  EXPECT_EQ(m_pQuests->GetBannerState(), 0);

  questtest::SaveBuffer oSave;
  ASSERT_TRUE(m_pQuests->Save(&oSave.oBuffer));
  // Saving also changes the running manager: the pending banner is dropped and counts as shown, so
  // play after the save and play after a load agree.
  EXPECT_EQ(m_pQuests->GetBannerState(), AQuestManager::BANNER_NONE);
  EXPECT_TRUE(m_pQuests->IsStartBannerShown());
  m_pQuests->Reset();
  EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
  EXPECT_EQ(m_pQuests->GetTier(), 1);

  // Writing and reading share one cursor, so it goes back to the start before the load.
  oSave.oBuffer.SetCursor(0);
  ASSERT_TRUE(m_pQuests->Load(&oSave.oBuffer));
  EXPECT_EQ(m_pQuests->GetAct(), 1);
  EXPECT_EQ(m_pQuests->GetTier(), 11);
  EXPECT_EQ(m_pQuests->GetBannerState(), AQuestManager::BANNER_NONE);
  EXPECT_TRUE(m_pQuests->IsStartBannerShown());
  EXPECT_TRUE(m_pQuests->IsQuestComplete(TPString8("Act1 Last"), 1));
  ASSERT_EQ(m_pQuests->GetNumAssignedQuests(), 1);
  AQuestInstance* pLoaded = m_pQuests->GetAssignedQuest(0);
  EXPECT_EQ(pLoaded->GetQuest()->GetName(), TPString8("Blocking"));
  // The first quest took serial 1 and is done; the serial of the one in progress comes from the
  // record and is not given anew.
  EXPECT_EQ(pLoaded->GetSerial(), 2);
  EXPECT_FLOAT_EQ(pLoaded->GetElapsedTime(), 2.0f);
  // Bits 0 and 1: both elements are still pending.
  EXPECT_EQ(pLoaded->GetPendingMask(), 3);
}

TEST_F(AQuestManagerTest, ASaveThatDoesNotFitTheStoryIsRefused)
{
  MakeStory();
  struct Case
  {
    const char* m_szWhat;
    // The 32-bit words written after the tag; each list stops once the value in question has been
    // given.
    std::vector<TINT32> m_aWords;
  };
  // Serial, number of assigned, then (for none assigned) tier, act, tiers.
  const Case aCases[] = {
      {"two assigned quests", {1, 2}},
      {"a negative count", {1, -1}},
      {"an instance of no quest", {1, 1, 1, 99, 1}},
      {"act 7", {1, 0, 1, 7, 52}},
      {"tier 61", {1, 0, 61, 1, 52}},
      {"too many tiers", {1, 0, 1, 1, 99}},
  };
  // One manager takes all the cases in turn, so the checks after each load also show that a
  // refused record leaves nothing behind for the next.
  for (const Case& rCase : aCases)
  {
    questtest::SaveBuffer oSave;
    oSave.oBuffer.WriteString("QuestManager");
    for (TINT32 iWord : rCase.m_aWords) oSave.oBuffer.WriteInt32(iWord);
    oSave.oBuffer.SetCursor(0);
    EXPECT_FALSE(m_pQuests->Load(&oSave.oBuffer)) << rCase.m_szWhat;
    EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0) << rCase.m_szWhat;
    EXPECT_EQ(m_pQuests->GetAct(), 1) << rCase.m_szWhat;
  }
  // A truncated record reads as far as it goes and is refused.
  questtest::SaveBuffer oShort(20);
  // The tag takes 13 bytes with its terminator, the serial and the count 4 each: 21 bytes, one
  // more than the buffer holds, so the count is cut.
  oShort.oBuffer.WriteString("QuestManager");
  oShort.oBuffer.WriteInt32(1);
  oShort.oBuffer.WriteInt32(0);
  oShort.oBuffer.SetCursor(0);
  EXPECT_FALSE(m_pQuests->Load(&oShort.oBuffer));
}

TEST_F(AQuestManagerTest, TierTablesBeyondTheLimitsAreCut)
{
  // Acts 0 and 4 lie outside the three acts and add no tiers. Act 1 takes 40 tiers, which leaves
  // act 2 only 20 of the 40 it names, so tier 61 does not exist.
  std::vector<fixtures::TierEntry> aTiers = {{0, 1, "Q"}, {4, 1, "Q"}, {1, 40, "Q"}, {2, 40, "Q"}};
  // Four entries for one tier, to fill it to its limit of quests.
  for (int i = 0; i < 4; i++) aTiers.push_back({1, 2, "Q"});
  WriteStory({{"q1", QuestBlock("Q", "gwenda")}}, aTiers);
  ASSERT_NE(MakeQuests(), nullptr);
  EXPECT_EQ(m_pQuests->GetNumTiers(), AQuestManager::MAX_NUM_TIERS);
  EXPECT_EQ(m_pQuests->GetNumTiersInAct(0), 40);
  EXPECT_EQ(m_pQuests->GetNumTiersInAct(1), 20);
  EXPECT_EQ(m_pQuests->GetQuestTier(2)->m_uiCount, AQuestManager::MAX_NUM_TIER_QUESTS);
  EXPECT_EQ(m_pQuests->GetQuestTier(40)->m_uiCount, 1);
  EXPECT_EQ(m_pQuests->GetQuestTier(61), nullptr);
}

}  // namespace

namespace {

TEST_F(AQuestManagerTest, ACompletedQuestReschedulesTheCharactersAndHidesTheReplayMarkers)
{
  MakeStory();
  // Nothing here connects these two to the quest manager; it is enough that they exist while it
  // works.
  ANPCBehaviourManager oNPCs;
  AReplayManager oReplays;
  // Asking for a quest hides the replay markers, whether there is one of
  // that name or not.
  EXPECT_EQ(m_pQuests->AssignQuest(nullptr, TPString8("No Such Quest")), nullptr);
  EXPECT_EQ(oReplays.GetNumHides(), 1);
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Act1 Last")), nullptr);
  EXPECT_EQ(oReplays.GetNumHides(), 2);
  m_pQuests->OnUpdate(0.0f);
  EXPECT_FALSE(oNPCs.GetFlags() & ANPCBehaviourManager::FLAG_PROCESS_SCHEDULES) << "nothing completed yet";
  EXPECT_EQ(oReplays.GetNumHides(), 2);
  // Removing the quest hides them, and so does the update that completed it.
  CompleteAssigned();
  EXPECT_TRUE(oNPCs.GetFlags() & ANPCBehaviourManager::FLAG_PROCESS_SCHEDULES);
  EXPECT_EQ(oNPCs.GetNextSchedule(), 0);
  // Two from the requests above, one from removing the quest and one from the update that
  // completed it.
  EXPECT_EQ(oReplays.GetNumHides(), 4);
}

}  // namespace

namespace {

TEST_F(AQuestManagerTest, ADamagedQuestManagerRecordEndsTheProfilesLoad)
{
  MakeStory();
  AHackedQuickSave oQuickSave;
  ASSERT_TRUE(oQuickSave.SaveProfileState());
  AHackedQuickSave::Buffer* pBuffer = oQuickSave.GetBuffer(AHackedQuickSave::BUFFER_PROFILE);
  ASSERT_TRUE(pBuffer->IsFull());
  // Two assigned quests after the record's tag and serial: more than one
  // can be.
  const TUINT8* pData = pBuffer->GetData();
  // The search below compares the terminator too, so a longer string that begins the same way does
  // not match.
  const char szTag[] = "QuestManager";
  const TUINT8* pTag = std::search(pData, pData + pBuffer->GetSize(), szTag, szTag + sizeof(szTag));
  // Without the tag the write below would go past the buffer's data.
  ASSERT_NE(pTag, pData + pBuffer->GetSize());
  const TINT32 iTwo = 2;
  // The tag's 13 bytes and the serial's 4 come first, so the number of assigned quests lies 17
  // bytes in.
  memcpy(const_cast<TUINT8*>(pTag) + sizeof(szTag) + 4, &iTwo, 4);

  oQuickSave.SetCurrentBufferIndex(AHackedQuickSave::BUFFER_PROFILE);
  EXPECT_FALSE(oQuickSave.LoadProfileState());
  // The refused load also marks the buffer as no longer full.
  EXPECT_FALSE(pBuffer->IsFull());
  EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
}

}  // namespace

namespace {

// The quest manager's record for no assigned quest, written field by field.
struct QuestManagerRecord
{
  // The defaults differ from what a reset manager holds (tier 1, game not complete, banner not
  // shown, next serial 1), so a field taken over from a refused record shows at once.
  TINT32 iSerial = 9, iTier = 2, iAct = 1, iNumTiers = 52;
  TBOOL bGameComplete = TTRUE;
  TINT32 iBannerState = 5;
  TBOOL bStartBannerShown = TTRUE;
  // One byte of completed quests for each tier. It is kept apart from iNumTiers because both must
  // change together for a record that is whole in itself.
  TINT32 iNumMasks = 52;

  void Write(AHackedQuickSave::Buffer& a_rBuffer) const
  {
    a_rBuffer.WriteString("QuestManager");
    a_rBuffer.WriteInt32(iSerial);
    // No quest is assigned, so no instance record follows and the tier comes next.
    a_rBuffer.WriteInt32(0);
    a_rBuffer.WriteInt32(iTier);
    a_rBuffer.WriteInt32(iAct);
    a_rBuffer.WriteInt32(iNumTiers);
    a_rBuffer.WriteBool(bGameComplete);
    a_rBuffer.WriteInt32(iBannerState);
    a_rBuffer.WriteBool(bStartBannerShown);
    // All bits set: every quest of the tier would count as complete if the mask were taken.
    for (TINT32 t = 0; t < iNumMasks; t++) a_rBuffer.WriteUInt8(0xFF);
  }
};

TEST_F(AQuestManagerTest, ARefusedRecordChangesNothing)
{
  MakeStory();
  struct Case
  {
    const char* szWhat;
    QuestManagerRecord oRecord;
    TUINT32 uiBufferSize;
  };
  QuestManagerRecord oAct7, oOtherStory, oShort;
  oAct7.iAct = 7;
  // Count and masks agree with each other, so the record is refused only because the story has 52
  // tiers.
  oOtherStory.iNumTiers = oOtherStory.iNumMasks = 51;
  // The fields before the masks take 39 bytes: 13 for the tag, six words and two one-byte flags. A
  // buffer of 60 therefore ends after 21 of the 52 masks, and the load fails with all single
  // fields already read.
  const Case aCases[] = {
      {"act 7", oAct7, 4096},
      {"51 tiers where the story has 52", oOtherStory, 4096},
      {"completed masks cut short", oShort, 60},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    m_pQuests->Reset();
    // Set by hand so that the banner's state before the load is known; the record carries 5.
    m_pQuests->SetBannerState(AQuestManager::BANNER_NONE);
    questtest::SaveBuffer oSave(rCase.uiBufferSize);
    rCase.oRecord.Write(oSave.oBuffer);
    oSave.oBuffer.SetCursor(0);
    EXPECT_FALSE(m_pQuests->Load(&oSave.oBuffer));
    EXPECT_FALSE(m_pQuests->IsGameComplete());
    EXPECT_EQ(m_pQuests->GetBannerState(), AQuestManager::BANNER_NONE);
    EXPECT_FALSE(m_pQuests->IsStartBannerShown());
    EXPECT_EQ(m_pQuests->GetTier(), 1);
    EXPECT_EQ(m_pQuests->GetNumTiers(), 52);
    EXPECT_FALSE(m_pQuests->IsQuestComplete(TPString8("Act1 Last"), 1));
    // The next serial tells whether the record's 9 was taken. The quest assigned here goes with
    // the reset at the start of the next round.
    AQuestInstance* pInstance = m_pQuests->AssignQuest(nullptr, TPString8("Loose"));
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->GetSerial(), 1) << "the serial stays";
  }

  // An instance read before a bad field goes back to the pool.
  m_pQuests->Reset();
  ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Loose")), nullptr);
  questtest::SaveBuffer oSave;
  ASSERT_TRUE(m_pQuests->Save(&oSave.oBuffer));
  m_pQuests->Reset();
  const char szTag[] = "QuestManager";
  const TUINT8* pData = oSave.aBytes.data();
  const TUINT8* pTag = std::search(pData, pData + oSave.aBytes.size(), szTag, szTag + sizeof(szTag));
  // The manager was saved alone, so its record begins at the buffer's first byte and positions can
  // be counted from there.
  ASSERT_EQ(pTag, pData);
  // The act follows the instance record: the tier, then the act.
  const TUINT32 uiAct = oSave.oBuffer.GetCursor() - 52 - 1 - 4 - 1 - 4 - 4;
  const TINT32 iSeven = 7;
  // The act begins 66 bytes before the end of the record: 52 masks, two one-byte flags, and the
  // banner state, the number of tiers and the act at 4 bytes each.
  memcpy(oSave.aBytes.data() + uiAct, &iSeven, 4);
  oSave.oBuffer.SetCursor(0);
  // The instance is read before the act, so it has already been taken from the pool when the act
  // is refused.
  EXPECT_FALSE(m_pQuests->Load(&oSave.oBuffer));
  EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
  EXPECT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Loose")), nullptr);
}

// The instance's state word is the first of its record, after the tag,
// the serial and the count.
constexpr TUINT32 kQuestInstanceStateAt = sizeof("QuestManager") + 4 + 4;

TEST_F(AQuestManagerTest, AQuestSavedWhileItsOwnSequencePlayedGoesOnAfterTheLoad)
{
  MakeStory();
  const struct
  {
    // The state put into the save, and the one the load must turn it into. No sequence is playing
    // after a load that could end these states, so each goes on to the state that follows its
    // sequence.
    TINT32 iSaved;
    TINT32 iLoaded;
  } aCases[] = {
      {AQuestInstance::STATE_START_SEQUENCE, AQuestInstance::STATE_RUNNING},
      {AQuestInstance::STATE_END_SEQUENCE, AQuestInstance::STATE_COMPLETE},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iSaved);
    m_pQuests->Reset();
    ASSERT_NE(m_pQuests->AssignQuest(nullptr, TPString8("Loose")), nullptr);
    questtest::SaveBuffer oSave;
    ASSERT_TRUE(m_pQuests->Save(&oSave.oBuffer));
    // 13 + 4 + 4 = 21 bytes in. The save is patched because no sequence plays in this test that
    // would bring the quest into this state.
    memcpy(oSave.aBytes.data() + kQuestInstanceStateAt, &rCase.iSaved, 4);
    m_pQuests->Reset();
    oSave.oBuffer.SetCursor(0);
    ASSERT_TRUE(m_pQuests->Load(&oSave.oBuffer));
    // Even a quest loaded as complete is still assigned at this point; removing it is the work of
    // the manager's update.
    ASSERT_EQ(m_pQuests->GetNumAssignedQuests(), 1);
    EXPECT_EQ(m_pQuests->GetAssignedQuest(0)->GetState(), rCase.iLoaded);
  }
  // The completed one is removed at the next update.
  m_pQuests->OnUpdate(0.0f);
  EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
}

TEST_F(AQuestManagerTest, AStepSavedWhileItsSequencePlayedGoesOnAfterTheLoad)
{
  MakeStory();
  const struct
  {
    const char* szWhat;
    TINT32 iSaved;
    // Tells the two fail cases apart: with 0 the step may be tried again and runs on, with 1 it
    // has failed for good.
    TUINT8 uiFinal;
    TINT32 iLoaded;
  } aCases[] = {
      {"its start sequence", AQuestElement::STATE_START_SEQUENCE, 0, AQuestElement::STATE_RUNNING},
      {"its end sequence", AQuestElement::STATE_END_SEQUENCE, 0, AQuestElement::STATE_DONE},
      {"its fail sequence", AQuestElement::STATE_FAIL_SEQUENCE, 0, AQuestElement::STATE_RUNNING},
      {"its fail sequence, failed for good", AQuestElement::STATE_FAIL_SEQUENCE, 1, AQuestElement::STATE_FAILED},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    m_pQuests->Reset();
    AQuestInstance* pInstance = m_pQuests->AssignQuest(nullptr, TPString8("Loose"));
    ASSERT_NE(pInstance, nullptr);
    // Starts the elements, so that the state written below is not replaced by their start.
    pInstance->Update(0.0f);
    AQuestElement::BaseSlice* pSlice = pInstance->GetQuest()->GetElement(0)->GetBaseSlice(pInstance->GetData());
    // Written straight into the instance's data, which the save then stores.
    pSlice->m_iState = rCase.iSaved;
    pSlice->m_iStartSequence = pSlice->m_iEndSequence = pSlice->m_iFailSequence = 7;
    // Only a step in its fail sequence carries the failed mark.
    pSlice->m_uiFailed = rCase.iSaved == AQuestElement::STATE_FAIL_SEQUENCE;
    pSlice->m_uiFinal = rCase.uiFinal;
    questtest::SaveBuffer oSave;
    ASSERT_TRUE(m_pQuests->Save(&oSave.oBuffer));
    m_pQuests->Reset();
    oSave.oBuffer.SetCursor(0);
    ASSERT_TRUE(m_pQuests->Load(&oSave.oBuffer));
    AQuestInstance* pLoaded = m_pQuests->GetAssignedQuest(0);
    ASSERT_NE(pLoaded, nullptr);
    const AQuestElement::BaseSlice* pLoadedSlice = pLoaded->GetQuest()->GetElement(0)->GetBaseSlice(pLoaded->GetData());
    EXPECT_EQ(pLoadedSlice->m_iState, rCase.iLoaded);
    if (rCase.iLoaded == AQuestElement::STATE_RUNNING)
    {
      // A step that runs again has to lose its old failure.
      EXPECT_EQ(pLoadedSlice->m_uiFailed, 0);
    }
    // Whatever it became, the quest ends: done steps complete it, steps
    // failed for good fail it, running ones complete when told.
    pLoaded->SetAllElementsResult(AQuestInstance::RESULT_COMPLETE);
    for (int i = 0; i < 4 && m_pQuests->GetNumAssignedQuests() > 0; i++) m_pQuests->OnUpdate(0.0f);
    EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
  }
}

TEST_F(AQuestManagerTest, AbandoningClearsAStepThatWaitsForASequenceThatNeverComes)
{
  MakeStory();
  for (TINT32 iState : {AQuestElement::STATE_START_SEQUENCE, AQuestElement::STATE_END_SEQUENCE, AQuestElement::STATE_FAIL_SEQUENCE})
  {
    SCOPED_TRACE(iState);
    m_pQuests->Reset();
    AQuestInstance* pInstance = m_pQuests->AssignQuest(nullptr, TPString8("Blocking"));
    ASSERT_NE(pInstance, nullptr);
    // Starts the elements before the waiting state is forced on the first.
    pInstance->Update(0.0f);
    AQuestElement::BaseSlice* pSlice = pInstance->GetQuest()->GetElement(0)->GetBaseSlice(pInstance->GetData());
    pSlice->m_iState = iState;
    pSlice->m_iStartSequence = pSlice->m_iEndSequence = pSlice->m_iFailSequence = 7;
    // No sequence of that id runs: without the abandon it would wait for ever.
    for (int i = 0; i < 3; i++) m_pQuests->OnUpdate(0.0f);
    // Updates alone do not free the quest, so its removal below is owed to the abandon.
    EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 1);
    m_pQuests->AbandonQuest();
    // Up to four updates, since the failed elements have to stop before the quest is removed.
    for (int i = 0; i < 4 && m_pQuests->GetNumAssignedQuests() > 0; i++) m_pQuests->OnUpdate(0.0f);
    EXPECT_EQ(m_pQuests->GetNumAssignedQuests(), 0);
    EXPECT_EQ(m_pQuests->AssignQuest(nullptr, TPString8("Loose")) != nullptr, true) << "the story takes another quest";
  }
}

TEST_F(AQuestManagerTest, TheResultMusicWaitsForThePauseTheSimStateAndTheStreamAndFadesTheRainOut)
{
  MakeStory();
  {
    // Declared first in this block and so destroyed last, after everything that plays through it.
    // The block itself ends before the asserts are counted, because the state controller raises
    // one as it goes.
    testsupport::TRecordingSound oSound;
    oSound.GetCues().WriteMusicStreams();
    AMultiplexStreamPlayer oStreams;
    AMusicManager oMusic;
    AWeatherManager oWeather;
    std::unique_ptr<ARootTask> pRoot(new ARootTask);
    AGameStateController oController;
    testsupport::TGameServices oServices;
    ASimState* pSim = new ASimState;
    oController.PushState(new AGameState);
    oController.PushState(pSim);
    // Light rain, so that the result music has a rain cue to bring along.
    oWeather.SetWeather(AWeatherManager::WEATHER_LIGHTRAIN);

    // Paused: the music waits and no rain cue starts.
    pRoot->SetPaused(TTRUE);
    m_pQuests->PlayQuestCompleteMusic();
    EXPECT_FALSE(oMusic.IsEnabled()) << "the music manager is off while the result music is due";
    EXPECT_EQ(oSound.GetNumCuesRequested(), 0);
    m_pQuests->OnUpdate(0.0f);
    // -1 means that no result cue plays: the update has kept the music due but not begun it.
    EXPECT_EQ(m_pQuests->GetQuestMusicCue(), -1);
    // The sim state holds it back; then the stream must be between pieces.
    pRoot->SetPaused(TFALSE);
    pSim->SetResultMusicBlocked(TTRUE);
    m_pQuests->OnUpdate(0.0f);
    EXPECT_EQ(m_pQuests->GetQuestMusicCue(), -1);
    pSim->SetResultMusicBlocked(TFALSE);
    oStreams.SelectStream("PZ_DAY");
    for (int i = 0; i < 2; i++) oStreams.Update(0.0f);
    // A playing stream is the third thing that holds the music back, after the pause and the sim
    // state; the two updates before it get the selected stream ready.
    ASSERT_TRUE(oStreams.Play(1.0f));
    m_pQuests->OnUpdate(0.0f);
    EXPECT_EQ(m_pQuests->GetQuestMusicCue(), -1);
    // Stopped at once, so the very next update finds the stream free and starts the music that has
    // been due since the pause.
    oStreams.Stop(TTRUE);
    m_pQuests->OnUpdate(0.0f);
    EXPECT_NE(m_pQuests->GetQuestMusicCue(), -1);
    EXPECT_EQ(oSound.GetLastCue(), 2);
    AWaveBank* pMusicBank = ASoundManager::FindWaveBank("music");
    ASSERT_NE(pMusicBank, nullptr);
    // The bank is held only as long as the result cue plays; the count falls back to 0 once the
    // cue has ended.
    EXPECT_EQ(pMusicBank->GetRefCount(), 1) << "the music bank's samples are loaded";
    // The cue has ended: the music comes back.
    oSound.EndCue(m_pQuests->GetQuestMusicCue());
    m_pQuests->OnUpdate(0.0f);
    EXPECT_EQ(m_pQuests->GetQuestMusicCue(), -1);
    EXPECT_TRUE(oMusic.IsEnabled());
    EXPECT_EQ(pMusicBank->GetRefCount(), 0);
    // The play state's own music may play again; no rain cue besides.
  EXPECT_EQ(oSound->GetNumUsedCues(), oMusic.GetMusicCue() != -1 ? 1 : 0) << "no rain cue to fade";

    // Unpaused in the rain: the rain cue plays with the failure music and
    // fades out with it.
    m_pQuests->PlayQuestFailedMusic();
    // Not paused this time, so the rain cue starts within the call itself, and the failure music,
    // cue 3, follows in the next update.
    EXPECT_EQ(oSound.GetLastCue(), 188);
    // The index names this one playing cue, so its fading can still be checked after other cues
    // have been requested.
    const TINT32 iRain = oSound->GetLastCueIndex();
    m_pQuests->OnUpdate(0.0f);
    EXPECT_EQ(oSound.GetLastCue(), 3);
    oSound.EndCue(m_pQuests->GetQuestMusicCue());
    m_pQuests->OnUpdate(0.0f);
    EXPECT_TRUE(oSound->IsCueFading(iRain));
    EXPECT_TRUE(oSound.IsCueUsed(iRain)) << "fading, not stopped";
    m_pQuests->PlayQuestFailedMusic();
    // The last cue before this call was the failure music, 3, so 188 here is a new request.
    EXPECT_EQ(oSound.GetLastCue(), 188) << "a new rain cue once the last one went";
  }
  // A controller that never ran keeps its states to the end.
  EXPECT_EQ(m_pAsserts->Count(), 1);
  EXPECT_TRUE(m_pAsserts->Saw("m_oStates.Size() == 0"));
  // The one assert was expected and is cleared after the check.
  m_pAsserts->Clear();
}

}  // namespace
