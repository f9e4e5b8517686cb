// Quests read from their files and the four kinds of element working on
// their slices of the instance data.
#include <algorithm>
#include <cstring>

#include "Game/Quests/QuestTestSupport.h"
#include "MiniGame/AMiniGameManager.h"
#include "MiniGame/AMiniGameState.h"
#include "Player/APlayerSet.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Quests/ADummyQuestElement.h"
#include "Quests/AGameEventQuestElement.h"
#include "Quests/AGiftQuestElement.h"
#include "Quests/ALocateQuestElement.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestElementLocator.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Interaction/AUnitGameEventComponent.h"

using namespace Vorlen;
using fixtures::PropertyNode;
using questtest::QuestBlock;

namespace {

// Read parses one element and sizes m_aData for it, and Data then hands that buffer to the
// element's instance data calls. There is one buffer for the whole test and each Read clears it,
// so an element that holds something in its data is released before the next one is read.
class AQuestTest : public questtest::QuestTest
{
protected:
  // The element read from the block, with a zeroed data buffer of its size.
  template <class T>
  std::unique_ptr<T> Read(const unittest::BlockBuilder& a_rBlock)
  {
    unittest::TreePtr pTree(a_rBlock.Build());
    std::unique_ptr<T> pElement(new T);
    // Cleared first so that no size from an earlier element carries over. The value standing here
    // after ReadProperties decides how large the buffer becomes.
    m_iDataSize = 0;
    EXPECT_TRUE(pElement->ReadProperties(pTree.get(), &m_iDataSize));
    // Whole 64-bit words keep the slice aligned for 8-byte members, and at least 16 bytes stay
    // spare behind it. A size of 20 gives 35 / 8 + 1 = 5 words, or 40 bytes; a size of 0 still
    // gives two words, so Data never points at an empty vector.
    m_aData.assign(size_t(m_iDataSize + 15) / 8 + 1, 0);
    return pElement;
  }
  // The pointer holds only until the next Read, whose assign may move the storage.
  TUINT8* Data() { return reinterpret_cast<TUINT8*>(m_aData.data()); }

  TINT32 m_iDataSize = 0;
  std::vector<uint64_t> m_aData;
};

// The shortened keys "nm", "qx" and "sx" must still reach name, giver and start sequence, while
// "endseq" and "endseqblocks" share their beginning and must stay two separate properties.
TEST_F(AQuestTest, KeysAreRecognisedByTheirFirstCharactersAndAnUnknownElementEndsTheList)
{
  WriteStory({{"q1", PropertyNode::Block({{"nm", PropertyNode::String("Barn Dance")},
                                          {"qx", PropertyNode::String("gwenda")},
                                          {"sx", PropertyNode::String("barn_intro")},
                                          {"time", PropertyNode::Float(120.0f)},
                                          {"txt", PropertyNode::LocaleString(40)},
                                          {"xreq", PropertyNode::LocaleString(41)},
                                          {"endseq", PropertyNode::String("barn_outro")},
                                          {"endseqblocks", PropertyNode::Bool(false)},
                                          {"elements", PropertyNode::Block({{"dummy", PropertyNode::Block({})},
                                                                            {"bogus", PropertyNode::Block({})},
                                                                            {"dummy", PropertyNode::Block({})}})}})},
              // Properties not starting with 'q' are no quests.
              {"note", QuestBlock("Not A Quest", "nobody")}},
             {});
  ASSERT_NE(MakeQuests(), nullptr);
  ASSERT_EQ(m_pQuests->GetNumQuests(), 1);
  AQuest* pQuest = m_pQuests->GetQuest(0);
  EXPECT_EQ(pQuest->GetName(), TPString8("Barn Dance"));
  EXPECT_EQ(pQuest->GetGiver(), TPString8("gwenda"));
  EXPECT_EQ(pQuest->GetStartSequence(), TPString8("barn_intro"));
  EXPECT_EQ(pQuest->GetEndSequence(), TPString8("barn_outro"));
  EXPECT_FALSE(pQuest->GetEndSequenceBlocks());
  EXPECT_FLOAT_EQ(pQuest->GetTime(), 120.0f);
  // Both ids lie past the fixture's 32 texts (0 to 31) and are still kept as read; it is the text
  // lookup that comes back null.
  EXPECT_EQ(pQuest->GetOfferTextId(), 40);
  EXPECT_EQ(pQuest->GetRequirementTextId(), 41);
  // An id past the locale's table has no text.
  EXPECT_EQ(pQuest->GetOfferText(), nullptr);
  // The unknown block stands between two dummies to tell stopping from skipping: skipping it would
  // give 2 elements, ending the list there gives 1.
  ASSERT_EQ(pQuest->GetNumElements(), 1);
  EXPECT_TRUE(pQuest->GetElement(0)->IsA(&TGetClass(ADummyQuestElement)));
  // The size of a single base slice shows that the elements after the unknown one reserve no
  // instance data either.
  EXPECT_EQ(pQuest->GetInstanceDataSize(), TINT32(sizeof(AQuestElement::BaseSlice)));
}

// The block holds 17 dummies, and the quest is kept with its element count capped instead of being
// refused. m_bAssertsExpected stays false, so TearDown also demands that going over the limit
// raises no counted assertion.
TEST_F(AQuestTest, MoreThanSixteenElementsAreLeftOutWithAWarning)
{
  std::vector<std::pair<std::string, PropertyNode>> aElements;
  for (int i = 0; i < 17; i++) aElements.push_back({"dummy", PropertyNode::Block({})});
  WriteStory({{"q1", QuestBlock("Many", "gwenda", aElements)}}, {});
  ASSERT_NE(MakeQuests(), nullptr);
  EXPECT_EQ(m_pQuests->GetQuest(0)->GetNumElements(), AQuest::MAX_ELEMENTS);
}

TEST_F(AQuestTest, QuestFileNamesThatLeaveTheFolderAreRefused)
{
  // The list is written directly instead of through WriteStory, so there is no tier_data.kvz and
  // Create has to succeed without it. The plain name comes last, which shows that a refused name
  // does not end the reading of the list.
  WriteBytes("Data/QuestLst.kvz", fixtures::QuestListFile({"../story", "sub/story", "sub\\story", "story"}));
  WriteBytes("Data/Quests/story.kvz", fixtures::QuestFile({{"q1", QuestBlock("Safe", "gwenda")}}));
  // A real quest file lies where "../story" would lead, so following that name would show up as a
  // second quest called "Outside" and not just as a file that could not be found.
  WriteBytes("Data/story.kvz", fixtures::QuestFile({{"q1", QuestBlock("Outside", "gwenda")}}));
  ASSERT_NE(MakeQuests(), nullptr);
  ASSERT_EQ(m_pQuests->GetNumQuests(), 1);
  EXPECT_EQ(m_pQuests->GetQuest(0)->GetName(), TPString8("Safe"));
}

// SetUp makes only empty Data folders. Create returns false, MakeQuests deletes the manager and
// returns null, and TearDown's delete of the null pointer then does nothing.
TEST_F(AQuestTest, WithoutTheQuestListCreateFails)
{
  EXPECT_EQ(MakeQuests(), nullptr);
}

TEST_F(AQuestTest, SetLocationReadsUnitsGoalsAndPlainNames)
{
  struct Case
  {
    const char* m_szText;
    TINT32 m_iKind;
    const char* m_szName;
  };
  // A missing closing parenthesis still yields the name, and an empty text yields no kind at all.
  // The last name is cut to its first 31 characters, ending in "thir".
  const Case aCases[] = {
      {"unit(duck)", AQuestElementLocator::KIND_UNIT, "duck"},
      {"goal(pen)", AQuestElementLocator::KIND_GOAL, "pen"},
      {"barn", AQuestElementLocator::KIND_GOAL, "barn"},
      {"", AQuestElementLocator::KIND_NONE, ""},
      {"unit(open", AQuestElementLocator::KIND_UNIT, "open"},
      {"a_very_long_goal_name_over_thirty_one_characters", AQuestElementLocator::KIND_GOAL, "a_very_long_goal_name_over_thir"},
  };
  for (const Case& rCase : aCases)
  {
    // A new locator for each case, so that no kind or name from the case before can pass for a
    // result.
    AQuestElementLocator oLocator;
    oLocator.SetLocation(rCase.m_szText);
    EXPECT_EQ(oLocator.GetKind(), rCase.m_iKind) << rCase.m_szText;
    EXPECT_STREQ(oLocator.GetName(), rCase.m_szName) << rCase.m_szText;
  }
}

TEST_F(AQuestTest, ALocateElementCompletesOnlyStrictlyWithinItsRadius)
{
  // The player stands at the origin, so the duck's x is its distance.
  MakePlayer();
  AUnit* pDuck = Spawn("duck", TVector4(2.9f, 0.0f, 0.0f, 1.0f));
  // The comparison is made on squares: at 2.9 the distance is 8.41, below 9, and the element
  // completes; at 3.0 it is exactly 9 and does not.
  auto pElement = Read<ALocateQuestElement>(unittest::BlockBuilder().String("unittype", "duck").Float("radius", 3.0f));
  ASSERT_EQ(pElement->GetMode(), ALocateQuestElement::MODE_UNIT);
  EXPECT_FLOAT_EQ(pElement->GetRadiusSq(), 9.0f);
  EXPECT_FALSE(pElement->GetSpawn());
  ASSERT_TRUE(pElement->InitInstanceData(Data()));
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_COMPLETE);
  // Progress is measured anew at each check, so a unit that moves out of the radius takes the
  // element from complete back to running.
  pDuck->SetPosition(TVector4(3.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_RUNNING);
  // Once the unit is gone the element waits.
  m_pWorld->Destroy(pDuck);
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_RUNNING);
  // Released before the next Read, which overwrites this same buffer.
  pElement->ReleaseInstanceData(Data());

  // A goal in a network that does not exist never completes.
  auto pGoal = Read<ALocateQuestElement>(unittest::BlockBuilder().String("goal", "pen").String("network", "farm").Float("radius", 100.0f));
  EXPECT_EQ(pGoal->GetMode(), ALocateQuestElement::MODE_GOAL);
  pGoal->InitInstanceData(Data());
  EXPECT_EQ(pGoal->CheckProgress(Data()), AQuestElement::PROGRESS_RUNNING);
  pGoal->ReleaseInstanceData(Data());
}

TEST_F(AQuestTest, ALocateElementWithAStartSequenceSpawnsItsMissingUnit)
{
  // Only the type is made and no hen is spawned, so a unit found later must come from
  // InitInstanceData.
  Type("hen");
  auto pElement = Read<ALocateQuestElement>(unittest::BlockBuilder().String("unittype", "hen").String("unitname", "henny").String("startseq", "hello"));
  EXPECT_TRUE(pElement->GetSpawn());
  ASSERT_TRUE(pElement->InitInstanceData(Data()));
  // The spawned unit has to be registered under the element's "unitname", and the element's own
  // data must resolve to that same unit, not to a second one.
  AUnit* pHen = m_pNames->FindUnit(TPString8("henny"));
  ASSERT_NE(pHen, nullptr);
  EXPECT_EQ(pElement->ResolveUnit(Data()), pHen);
  pElement->ReleaseInstanceData(Data());
}

TEST_F(AQuestTest, AGiftCompletesAtTheAmountAndTakesTheGiftsFromTheReceiver)
{
  AUnit* pPlayer = MakePlayer();
  // A cow with a bag of four slots; apples and pears are units.
  Type("apple");
  Type("pear");
  AUnit* pCow = m_pWorld->Spawn(m_pWorld->MakeType(unittest::TypeBlock("cow", "AStationarySteer")
                                                     .Block("AInventoryComponentData", unittest::BlockBuilder().Int("MaxItems", 4).String("CategoryName", "Bag"))));
  ASSERT_NE(pCow, nullptr);
  AUnitGameEventComponent* pEvents = new AUnitGameEventComponent;
  pCow->AddComponent(pEvents);
  AInventoryComponent* pInventory = static_cast<AInventoryComponent*>(AInventoryComponentInterface::FindInventoryComponent(pCow));
  ASSERT_NE(pInventory, nullptr);
  // Four apples match the gifts made below, 1 + 3. The two pears are there to show that only the
  // gift type is taken away.
  ASSERT_TRUE(pInventory->AddItemByName(TPString8("apple"), 4));
  ASSERT_TRUE(pInventory->AddItemByName(TPString8("pear"), 2));

  auto pElement = Read<AGiftQuestElement>(unittest::BlockBuilder().Int("amount", 2).String("gifttype", "apple").String("receivertype", "cow"));
  ASSERT_TRUE(pElement->InitInstanceData(Data()));
  EXPECT_EQ(pElement->Receiver(Data())->Resolve(), pCow);

  // Gifts from the player to the cow, known to the cow.
  auto fnGift = [&](AInteractionGiftEvent& a_rGift, const char* a_szGift, TINT32 a_iCount) {
    pEvents->AddEvent(&a_rGift, 1);
    a_rGift.SetGiver(pPlayer);
    a_rGift.SetReceiver(pCow);
    a_rGift.SetGift(TPString8(a_szGift));
    a_rGift.SetCount(a_iCount);
  };
  AInteractionGiftEvent oOne;
  fnGift(oOne, "apple", 1);
  AInteractionGiftEvent oPears;
  fnGift(oPears, "pear", 5);
  // One apple is short of the amount of 2, and the five pears do not add to it. While the element
  // runs nothing leaves the bag.
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_RUNNING);
  EXPECT_EQ(pInventory->GetCountOfType(TPString8("apple")), 4);

  AInteractionGiftEvent oThree;
  fnGift(oThree, "apple", 3);
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_COMPLETE);
  // Completion takes all the apples given, 1 + 3 = 4, and not just the amount of 2 that was asked
  // for, which would leave two in the bag.
  EXPECT_EQ(pInventory->GetCountOfType(TPString8("apple")), 0);
  EXPECT_EQ(pInventory->GetCountOfType(TPString8("pear")), 2);
  pElement->ReleaseInstanceData(Data());
  // The gift events are locals and die when the test returns, before TearDown destroys the world
  // and the cow. The components are therefore removed while the events still exist.
  pCow->RemoveAllComponents();
}

TEST_F(AQuestTest, AGameEventElementTakesOnlyItsOwnMiniGamesResult)
{
  auto pElement = Read<AGameEventQuestElement>(unittest::BlockBuilder()
                                                   .String("minigame", "CowTipping")
                                                   .String("endstate", "lose")
                                                   .String("winplayer", "player")
                                                   .Array("players", unittest::BlockBuilder().String("", "ai").String("", "player")));
  EXPECT_EQ(pElement->GetNumPlayers(), 2);
  // The name is turned into its position in the players list, counted from 0: "ai" is 0 and
  // "player" is 1.
  EXPECT_EQ(pElement->GetWinPlayer(), 1);
  EXPECT_EQ(pElement->GetEndState(), 1);
  pElement->InitInstanceData(Data());
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_RUNNING);

  AMiniGameState::S1 oResult;
  strcpy(oResult.m_szName, "BikeRace");
  pElement->OnMiniGameResult(Data(), &oResult);
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_RUNNING);

  // The spelling differs from the "CowTipping" of the properties only in case, so names must be
  // compared without regard to it.
  strcpy(oResult.m_szName, "cowtipping");
  oResult.m_bWon = TFALSE;
  pElement->OnMiniGameResult(Data(), &oResult);
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_FAILED);
  EXPECT_EQ(pElement->GetBaseSlice(Data())->m_uiFinal, 1);

  // The final flag set by the lost result does not lock the element: a later result of the same
  // mini game replaces it, and failed becomes complete.
  oResult.m_bWon = TTRUE;
  pElement->OnMiniGameResult(Data(), &oResult);
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_COMPLETE);

  // A name filling the whole field is read without running past it.
  memset(oResult.m_szName, 'x', sizeof(oResult.m_szName));
  pElement->OnMiniGameResult(Data(), &oResult);
  EXPECT_EQ(pElement->CheckProgress(Data()), AQuestElement::PROGRESS_COMPLETE);
}

TEST_F(AQuestTest, AGameEventElementSetsUpThePlayersOfItsOwnMiniGame)
{
  auto pElement = Read<AGameEventQuestElement>(unittest::BlockBuilder()
                                                   .String("minigame", "CowTipping")
                                                   .Int("variant", 3)
                                                   .Array("players", unittest::BlockBuilder().String("", "Orla").String("", "player").String("", "Brodie")));
  pElement->InitInstanceData(Data());
  // The variant is static and may hold a value from an earlier test. Starting at 0 makes both the
  // untouched 0 after "BikeRace" and the later 2 meaningful.
  AMiniGameManager::SetVariant(0);
  pElement->OnMiniGameStart(Data(), TPString8("BikeRace"));
  APlayerSet* pSet = m_pPlayers->GetPlayerSet(1);
  EXPECT_EQ(pSet->GetTotalPlayerCount(), 0);
  EXPECT_EQ(AMiniGameManager::GetVariant(), 0);

  pElement->OnMiniGameStart(Data(), TPString8("cowtipping"));
  // Of the three listed names "player" becomes the human and the other two become AI players.
  EXPECT_EQ(pSet->GetHumanPlayerCount(), 1);
  EXPECT_EQ(pSet->GetNumAIPlayers(), 2);
  // Variants count from 1 in the properties and from 0 in the manager, so 3 becomes 2.
  EXPECT_EQ(AMiniGameManager::GetVariant(), 2);
  std::vector<std::string> aNames;
  for (TINT32 i = 0; i < pSet->GetNumSlots(); i++) aNames.push_back(pSet->GetPlayerSlot(i)->m_strName.GetCString());
  // Sorted because the test asks only who is in the set, not which slot each one got. Capitals
  // sort before small letters, so "player" comes last.
  std::sort(aNames.begin(), aNames.end());
  EXPECT_EQ(aNames, (std::vector<std::string>{"Brodie", "Orla", "player"}));
}

TEST_F(AQuestTest, ElementSlicesSurviveTheQuickSaveAndAWrongTagIsOnlyAWarning)
{
  AUnit* pDuck = Spawn("duck");
  m_pNames->SetUnitName(TPString8("donald"), pDuck->GetId());
  auto pElement = Read<ALocateQuestElement>(unittest::BlockBuilder().String("unittype", "duck").String("unitname", "donald").Bool("block", true));
  EXPECT_TRUE(pElement->IsBlocking());
  pElement->InitInstanceData(Data());
  AQuestElement::BaseSlice* pSlice = pElement->GetBaseSlice(Data());
  // Values that differ from the zeroed copy buffer, so that finding them there proves they came
  // through the save.
  pSlice->m_iState = AQuestElement::STATE_END_SEQUENCE;
  pSlice->m_iEndSequence = 17;
  pSlice->m_uiComplete = 1;

  questtest::SaveBuffer oSave;
  pElement->SaveInstanceData(&oSave.oBuffer, Data());
  // The saved data opens with the element's tag as a null-terminated string, ahead of the slice.
  EXPECT_STREQ(reinterpret_cast<const char*>(oSave.aBytes.data()), "LocateQuestElem");
  std::vector<uint64_t> aCopy(m_aData.size(), 0);
  // Saving has moved the cursor, so it goes back to the start before the same bytes are read.
  oSave.oBuffer.SetCursor(0);
  pElement->LoadInstanceData(&oSave.oBuffer, reinterpret_cast<TUINT8*>(aCopy.data()));
  const AQuestElement::BaseSlice* pLoaded = pElement->GetBaseSlice(reinterpret_cast<TUINT8*>(aCopy.data()));
  EXPECT_EQ(pLoaded->m_iState, AQuestElement::STATE_END_SEQUENCE);
  EXPECT_EQ(pLoaded->m_iEndSequence, 17);
  EXPECT_EQ(pLoaded->m_uiComplete, 1);
  // The unit reference has to come back as well and lead to the same duck in the world.
  EXPECT_EQ(pElement->Located(reinterpret_cast<TUINT8*>(aCopy.data()))->Resolve(), pDuck);
  pElement->ReleaseInstanceData(reinterpret_cast<TUINT8*>(aCopy.data()));

  // The tag now reads "XocateQuestElem" while the data behind it is unchanged. Loading must carry
  // on, and without a counted assertion, as TearDown expects none here.
  oSave.aBytes[0] = 'X';
  oSave.oBuffer.SetCursor(0);
  pElement->LoadInstanceData(&oSave.oBuffer, reinterpret_cast<TUINT8*>(aCopy.data()));
  EXPECT_EQ(pElement->GetBaseSlice(reinterpret_cast<TUINT8*>(aCopy.data()))->m_iEndSequence, 17);
  pElement->ReleaseInstanceData(reinterpret_cast<TUINT8*>(aCopy.data()));
  pElement->ReleaseInstanceData(Data());
}

}  // namespace
