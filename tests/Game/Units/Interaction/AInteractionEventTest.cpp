// Interaction events: strength over age, the units' stores, ids, expiry,
// the kinds' own behaviour and the event manager's quick-save record.
#include <cstring>
#include <string>
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionCoyoteEvent.h"
#include "Units/Interaction/AInteractionFearEvent.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Interaction/AInteractionPlayerInsultEvent.h"
#include "Units/Interaction/AInteractionQuestEvent.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Creates events through the event manager, tells them to spawned units, and reads the result back
// from the manager's lists and the units' stores. Time passes when a test calls OnUpdate or sets
// an age directly, so expiry can be placed to the second. The next id is static state of the
// manager, and the save test changes it on purpose to see it restored. Several tests finish by
// requiring that no assert fired, which makes a refusal a plain return value.
class AInteractionEventTest : public KindsTest
{
protected:
  // The class names of a list, first to last.
  static std::vector<std::string> Names(const AInteractionEventManager::EventList& a_rList)
  {
    // The list is linked through its events, so the walk stops at End() and the names keep link
    // order; tests can therefore compare order as well as content.
    std::vector<std::string> aNames;
    for (AInteractionEvent* pEvent = a_rList.Begin(); pEvent != a_rList.End(); pEvent = pEvent->Next()) aNames.push_back(pEvent->GetClass()->GetName());
    return aNames;
  }
};

TEST_F(AInteractionEventTest, StrengthFadesByTheFalloff)
{
  AInteractionEvent* pEvent = Events()->CreateEvent<AInteractionFearEvent>();
  ASSERT_NE(pEvent, nullptr);
  EXPECT_FLOAT_EQ(pEvent->GetDuration(), 480.0f);
  // Strength depends on age over duration, t. At 240 of 480 seconds t is 0.5: inverse quadratic
  // gives 1 - 0.25 = 0.75, linear 0.5, quadratic 0.25. Without falloff the strength stays 1 until
  // the age reaches the duration, then drops to 0. The value 7 at t = 0.25 gives 0.75, the linear
  // result; quadratic would give 0.5625.
  const struct
  {
    TUINT8 uiFalloff;
    float fAge, fStrength;
  } aCases[] = {{AInteractionEvent::FALLOFF_INVERSE_QUADRATIC, 240.0f, 0.75f}, {AInteractionEvent::FALLOFF_LINEAR, 240.0f, 0.5f},
                {AInteractionEvent::FALLOFF_QUADRATIC, 240.0f, 0.25f},        {AInteractionEvent::FALLOFF_NONE, 240.0f, 1.0f},
                {AInteractionEvent::FALLOFF_NONE, 480.0f, 0.0f},              {7, 120.0f, 0.75f}};
  for (const auto& rCase : aCases)
  {
    pEvent->SetFalloff(rCase.uiFalloff);
    pEvent->SetAge(rCase.fAge);
    EXPECT_FLOAT_EQ(pEvent->GetCurrentStrength(), rCase.fStrength) << int(rCase.uiFalloff) << " " << rCase.fAge;
  }
}

TEST_F(AInteractionEventTest, AFullLongTermStoreForgetsTheHighestRankFirst)
{
  // SpawnKnowing gives the unit an event store, which Spawn alone does not; the last check of this
  // test relies on that difference.
  AUnit* pCow = SpawnKnowing("cow");
  // Four gifts (118), three quests (10), three fears (0): ten long-term.
  std::vector<AInteractionEvent*> aEvents;
  // Creation order fixes the indices used below: gifts are 0 to 3, quests 4 to 6 and fears 7 to 9.
  for (int i = 0; i < 4; i++) aEvents.push_back(Events()->CreateEvent<AInteractionGiftEvent>());
  for (int i = 0; i < 3; i++) aEvents.push_back(Events()->CreateEvent<AInteractionQuestEvent>());
  for (int i = 0; i < 3; i++) aEvents.push_back(Events()->CreateEvent<AInteractionFearEvent>());
  for (AInteractionEvent* pEvent : aEvents) EXPECT_TRUE(pEvent->Inform(pCow, 2));
  EXPECT_EQ(Store(pCow)->GetSecondListCount(), 10);
  // Told again, a unit keeps its first level.
  EXPECT_TRUE(aEvents[0]->Inform(pCow, 5));
  // The repeated Inform returned true although the value stays 2 and not 5, so its result means
  // that the unit knows the event, not that a level was written.
  EXPECT_EQ(Store(pCow)->GetEventValue(aEvents[0]), 2);

  AInteractionEvent* pEleventh = Events()->CreateEvent<AInteractionFearEvent>();
  EXPECT_TRUE(pEleventh->Inform(pCow, 0));
  // Of the four gifts sharing rank 118 the one told first gives way, even though the newcomer has
  // rank 0 and arrives at level 0.
  EXPECT_FALSE(aEvents[0]->IsKnownBy(pCow));
  for (size_t i = 1; i < aEvents.size(); i++) EXPECT_TRUE(aEvents[i]->IsKnownBy(pCow)) << i;
  // One index runs over both lists: LIST_SIZE is the first place of the long-term list, and the
  // newest event sits there.
  EXPECT_EQ(Store(pCow)->GetEvent(AUnitGameEventComponent::LIST_SIZE), pEleventh);

  // Coyote events are short-term only.
  AInteractionEvent* pCoyote = Events()->CreateEvent<AInteractionCoyoteEvent>();
  pCoyote->Witness(pCow);
  EXPECT_EQ(Store(pCow)->GetEvent(0), pCoyote);
  // A unit without a store is told nothing.
  EXPECT_FALSE(pCoyote->Inform(Spawn("chicken"), 0));
}

TEST_F(AInteractionEventTest, IdsSkipZeroAndANullClassIsNoEvent)
{
  // Counting up from -1 would reach 0 next; the manager passes over it, so the second event gets
  // 1.
  AInteractionEventManager::SetNextId(-1);
  EXPECT_EQ(Events()->CreateEvent<AInteractionGiftEvent>()->GetId(), -1);
  EXPECT_EQ(Events()->CreateEvent<AInteractionGiftEvent>()->GetId(), 1);
  EXPECT_EQ(Events()->GetNumActive(), 2);

  EXPECT_EQ(Events()->CreateEvent(nullptr), nullptr);
  // The base class is a valid class but no kind of its own, so creating it yields null just as a
  // null class does.
  EXPECT_EQ(Events()->CreateEvent(&TGetClass(AInteractionEvent)), nullptr);
  EXPECT_EQ(Events()->FindEvent(nullptr), nullptr);
  AInteractionEventManager::Cursor oCursor;
  EXPECT_EQ(Events()->FirstEvent(nullptr, oCursor), nullptr);
  EXPECT_EQ(Events()->FindEventByName(TPString8("nosuchclass")), nullptr);
  // Both gifts, -1 and 1, match this lower-case name; the newer one is found because new events go
  // to the front of the list.
  EXPECT_EQ(Events()->FindEventByName(TPString8("ainteractiongiftevent"))->GetId(), 1);
  // Only event kinds are looked up.
  EXPECT_EQ(AInteractionEventManager::FindEventClass("AUnitType"), nullptr);
  // FindEventKind takes the short kind name, while FindEventClass above takes a full class name.
  EXPECT_EQ(AInteractionEventManager::FindEventKind("FEAR"), &TGetClass(AInteractionFearEvent));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInteractionEventTest, ThePoolHoldsTwoHundredEvents)
{
  for (int i = 0; i < AInteractionEventManager::CAPACITY; i++) ASSERT_NE(Events()->CreateEvent<AInteractionCoyoteEvent>(), nullptr) << i;
  // A full pool answers with null and raises no assert, so callers have to check the pointer.
  EXPECT_EQ(Events()->CreateEvent<AInteractionCoyoteEvent>(), nullptr);
  // An expired event is free again and is activated once more.
  Events()->OnUpdate(481.0f);
  // No unit was told of these events, so nothing keeps them once their age of 481 seconds passes
  // the duration.
  EXPECT_EQ(Events()->GetNumActive(), 0);
  EXPECT_NE(Events()->CreateEvent<AInteractionCoyoteEvent>(), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInteractionEventTest, ExpiredEventsAreKeptWhileRemembered)
{
  AUnit* pCow = SpawnKnowing("cow");
  AInteractionEvent* pFear = Events()->CreateEvent<AInteractionFearEvent>();
  AInteractionEvent* pCoyote = Events()->CreateEvent<AInteractionCoyoteEvent>();
  AInteractionEvent* pQuest = Events()->CreateEvent<AInteractionQuestEvent>();
  // Fear and coyote are both known to the cow, while the quest is told to nobody; the three fates
  // after expiry differ because of this.
  pFear->Witness(pCow);
  pCoyote->Witness(pCow);
  Events()->OnUpdate(479.0f);
  // At 479 seconds all three are still active, listed newest first.
  EXPECT_EQ(Names(Events()->GetActiveList()), (std::vector<std::string>{"AInteractionQuestEvent", "AInteractionCoyoteEvent", "AInteractionFearEvent"}));
  Events()->OnUpdate(2.0f);
  // At 481 seconds the fear stays because the cow remembers it long-term, and the quest stays
  // although no unit knows it. The coyote event has only a short-term place, so it is freed and
  // the cow forgets it.
  EXPECT_EQ(Names(Events()->GetKeptList()), (std::vector<std::string>{"AInteractionQuestEvent", "AInteractionFearEvent"}));
  EXPECT_EQ(Events()->FindEvent(&TGetClass(AInteractionFearEvent)), pFear);
  EXPECT_FALSE(pCoyote->IsKnownBy(pCow));
  EXPECT_EQ(Events()->FindEvent(&TGetClass(AInteractionCoyoteEvent)), nullptr);
  // GetNumActive counts the kept events too, so it is not the length of the active list alone.
  EXPECT_EQ(Events()->GetNumActive(), 2);
  EXPECT_EQ(Events()->FindEventById(pQuest->GetId()), pQuest);
}

TEST_F(AInteractionEventTest, KindsSpeakAndInsultsStayRecentFor180Seconds)
{
  AUnit* apUnits[3] = {Spawn("cow"), Spawn("cow"), Spawn("cow")};
  AInteractionEvent* pCoyote = Events()->CreateEvent<AInteractionCoyoteEvent>();
  const char16_t* apLines[] = {u"Those Coyotes definately aint vegans!", u"I hope Tovin can defend us from the Coyotes!", u"The Coyotes are coming!"};
  // The unit's id modulo three picks the line, so a unit repeats itself: id 4 says the second
  // line, since 4 % 3 is 1.
  for (AUnit* pUnit : apUnits) EXPECT_EQ(std::u16string(pCoyote->GetRumourText(pUnit)), apLines[pUnit->GetId() % 3]);
  EXPECT_EQ(Events()->CreateEvent<AInteractionFearEvent>()->GetRumourText(apUnits[0]), nullptr);

  auto* pInsult = Events()->CreateEvent<AInteractionPlayerInsultEvent>();
  EXPECT_EQ(std::u16string(pInsult->GetRumourText(apUnits[0])), u"You insulted me!");
  EXPECT_TRUE(pInsult->IsRecent());
  const float fNow = AInteractionPlayerInsultEvent::GetNow();
  // The limit is inclusive: an insult exactly 180 seconds old is still recent, one of 181 seconds
  // is not.
  pInsult->SetInsultTime(fNow - 180.0f);
  EXPECT_TRUE(pInsult->IsRecent());
  pInsult->SetInsultTime(fNow - 181.0f);
  EXPECT_FALSE(pInsult->IsRecent());

  // Five attackers at most; each is told.
  auto* pAttack = static_cast<AInteractionCoyoteEvent*>(pCoyote);
  for (int i = 0; i < 6; i++) pAttack->AddAttacker(SpawnKnowing("chicken"));
  for (int i = 0; i < AInteractionCoyoteEvent::MAX_ATTACKERS; i++) EXPECT_NE(pAttack->GetAttacker(i).m_oUnit.m_oProxy.Get(), nullptr);
  // All six chickens know of the attack, the sixth included although it found no attacker place.
  // The three cows have no store but still count as units, hence 6 of 9.
  EXPECT_FLOAT_EQ(pAttack->GetKnownFraction(), 6.0f / 9.0f);
  // The spread fraction is not computed on demand: it stays 0 until an update refreshes it, here
  // after 15 seconds.
  EXPECT_FLOAT_EQ(pAttack->GetSpreadFraction(), 0.0f);
  Events()->OnUpdate(15.0f);
  EXPECT_FLOAT_EQ(pAttack->GetSpreadFraction(), 6.0f / 9.0f);
}

TEST_F(AInteractionEventTest, AQuickSaveOfEveryKindComesBackReversed)
{
  AUnit* pCow = SpawnKnowing("cow");
  AUnit* pFarmer = SpawnKnowing("farmer");
  // The order of creation matters: the checks after loading expect ids 1 to 4 for fear, gift,
  // insult and quest.
  auto* pFear = Events()->CreateEvent<AInteractionFearEvent>();
  pFear->SetUnitType(Type("chicken"));
  auto* pGift = Events()->CreateEvent<AInteractionGiftEvent>();
  pGift->SetGiver(pFarmer);
  pGift->SetReceiver(pCow);
  pGift->SetGift(TPString8("apple"));
  pGift->SetCount(3);
  auto* pInsult = Events()->CreateEvent<AInteractionPlayerInsultEvent>();
  pInsult->SetInsultTime(12.5f);
  auto* pQuest = Events()->CreateEvent<AInteractionQuestEvent>();
  // Witnessing also records the unit's name in the quest event, which is read back as "farmer"
  // after the load.
  pQuest->Witness(pFarmer);
  pQuest->SetSatisfied(TTRUE);
  Events()->CreateEvent<AInteractionCoyoteEvent>();
  Events()->OnUpdate(100.0f);
  // The quest event expires and is kept; the others age on.
  pQuest->SetAge(500.0f);
  Events()->OnUpdate(1.0f);
  ASSERT_EQ(Names(Events()->GetKeptList()), std::vector<std::string>{"AInteractionQuestEvent"});
  const std::vector<std::string> aActive = Names(Events()->GetActiveList());
  const TINT32 iNextId = AInteractionEventManager::GetNextId();

  std::vector<TUINT8> aBytes(4096);
  AHackedQuickSave::Buffer oOut(aBytes.data(), TUINT32(aBytes.size()));
  Events()->Save(&oOut);
  ASSERT_FALSE(oOut.HasOverrun());
  EXPECT_STREQ(reinterpret_cast<const char*>(aBytes.data()), "InteractionEventManager");

  // A wrong next id is planted so that the restored value can only have come from the record.
  AInteractionEventManager::SetNextId(77);
  // The input buffer ends where the saved bytes end, so the equal cursors below prove that Load
  // consumes exactly what Save wrote.
  AHackedQuickSave::Buffer oIn(aBytes.data(), oOut.GetCursor());
  ASSERT_TRUE(Events()->Load(&oIn));
  EXPECT_EQ(oIn.GetCursor(), oOut.GetCursor());
  EXPECT_EQ(AInteractionEventManager::GetNextId(), iNextId);
  // Four active events and one kept make five; the load replaced the events already present
  // instead of adding to them.
  EXPECT_EQ(Events()->GetNumActive(), 5);
  // The order turns round, as it does when a list saved front to back is rebuilt by putting each
  // event at the front. A second save and load would turn it back.
  EXPECT_EQ(Names(Events()->GetActiveList()), std::vector<std::string>(aActive.rbegin(), aActive.rend()));

  // Events are looked up again after the load, because the pointers from before it need not refer
  // to the same events any more.
  auto* pFear2 = static_cast<AInteractionFearEvent*>(Events()->FindEvent(&TGetClass(AInteractionFearEvent)));
  EXPECT_EQ(pFear2->GetId(), 1);
  EXPECT_FLOAT_EQ(pFear2->GetAge(), 101.0f);
  EXPECT_EQ(pFear2->GetUnitType(), Type("chicken"));
  auto* pGift2 = static_cast<AInteractionGiftEvent*>(Events()->FindEvent(&TGetClass(AInteractionGiftEvent)));
  EXPECT_EQ(pGift2->GetId(), 2);
  EXPECT_EQ(pGift2->GetGiver(), TPString8("farmer"));
  EXPECT_EQ(pGift2->GetReceiver(), TPString8("cow"));
  EXPECT_EQ(pGift2->GetGift(), TPString8("apple"));
  EXPECT_EQ(pGift2->GetCount(), 3);
  EXPECT_FLOAT_EQ(static_cast<AInteractionPlayerInsultEvent*>(Events()->FindEventById(3))->GetInsultTime(), 12.5f);
  auto* pQuest2 = static_cast<AInteractionQuestEvent*>(Events()->GetKeptList().Begin());
  EXPECT_EQ(pQuest2->GetId(), 4);
  EXPECT_TRUE(pQuest2->IsSatisfied());
  EXPECT_EQ(pQuest2->GetUnitName(), TPString8("farmer"));
  EXPECT_FLOAT_EQ(pQuest2->GetAge(), 501.0f);
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

// A unit's saved list counting past its record reads to the record's end and
// stops; the store keeps its ten places.
TEST_F(AInteractionEventTest, AStoresCountPastItsRecordStopsAtTheRecordsEnd)
{
  AUnit* pCow = SpawnKnowing("cow");
  for (int i = 0; i < 3; i++) ASSERT_TRUE(Events()->CreateEvent<AInteractionGiftEvent>()->Inform(pCow, 2));
  std::vector<TUINT8> aBytes(256);
  AHackedQuickSave::Buffer oOut(aBytes.data(), TUINT32(aBytes.size()));
  Store(pCow)->SaveState(&oOut);
  const TUINT32 uiSize = oOut.GetCursor();
  const TINT32 iHuge = 0x7FFFFFFF;
  // The first list's count follows the name and its terminating zero, so that is where the largest
  // TINT32 is written.
  memcpy(&aBytes[strlen("UnitGameEventComponent") + 1], &iHuge, 4);
  AHackedQuickSave::Buffer oIn(aBytes.data(), uiSize);
  Store(pCow)->LoadState(&oIn);
  EXPECT_LE(oIn.GetCursor(), uiSize);
  // The inflated first count swallows the rest of the record, the second list's bytes included, so
  // nothing is left to fill the long-term places.
  EXPECT_EQ(Store(pCow)->GetSecondListCount(), 0) << "the second list lay inside the first's count";
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AInteractionEventTest, DamagedRecordsStopTheLoad)
{
  Events()->CreateEvent<AInteractionGiftEvent>()->SetCount(9);
  Events()->CreateEvent<AInteractionFearEvent>();
  std::vector<TUINT8> aBytes(1024);
  AHackedQuickSave::Buffer oOut(aBytes.data(), TUINT32(aBytes.size()));
  Events()->Save(&oOut);
  const TUINT32 uiSize = oOut.GetCursor();

  // Every cut is refused without reading past it.
  for (TUINT32 uiCut = 0; uiCut < uiSize; uiCut++)
  {
    // Each cut gets its own vector of exactly uiCut bytes, so no leftover bytes of the full record
    // lie behind it.
    std::vector<TUINT8> aCut(aBytes.begin(), aBytes.begin() + uiCut);
    AHackedQuickSave::Buffer oIn(aCut.data(), uiCut);
    EXPECT_FALSE(Events()->Load(&oIn)) << uiCut;
    EXPECT_LE(oIn.GetCursor(), uiCut);
  }

  // A class that is no event kind, and a count past the pool.
  const size_t uiName = std::string(aBytes.begin(), aBytes.end()).find("AInteractionFearEvent");
  ASSERT_NE(uiName, std::string::npos);
  std::vector<TUINT8> aRenamed = aBytes;
  // The old name has 21 characters; the new one has 20 and a zero. Overwriting 21 bytes therefore
  // leaves every later offset unchanged.
  memcpy(&aRenamed[uiName], "AUnitTypeRequirement\0", 21);
  AHackedQuickSave::Buffer oRenamed(aRenamed.data(), uiSize);
  EXPECT_FALSE(Events()->Load(&oRenamed));
  EXPECT_TRUE(m_oLog.Saw("names no event kind"));
  // A refused load ends with no events at all, not with those read up to the bad one.
  EXPECT_EQ(Events()->GetNumActive(), 0);

  std::vector<TUINT8> aCounted = aBytes;
  // One more than the pool's 200, the smallest count that has to be refused.
  const TINT32 iHuge = 201;
  // The count lies behind the name, its zero and eight further bytes: 23 + 1 + 8 = 32.
  memcpy(&aCounted[strlen("InteractionEventManager") + 1 + 8], &iHuge, 4);
  AHackedQuickSave::Buffer oCounted(aCounted.data(), uiSize);
  EXPECT_FALSE(Events()->Load(&oCounted));
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

}  // namespace
