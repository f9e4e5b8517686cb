// The characters' smaller components: the memory of interaction events, the
// player knowledge and the profile, respawning near the player, playing
// sounds, and squirting milk.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectile.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "support/TRecordingSound.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionFearEvent.h"
#include "Units/Components/ANPCMilkLauncherComponent.h"
#include "Units/Components/ANPCMilkLauncherComponentData.h"
#include "Units/Population/ARespawnComponent.h"
#include "Units/Population/ARespawnComponentData.h"
#include "Units/Components/ASoundComponent.h"
#include "Units/Components/ASoundComponentData.h"
#include "Units/Core/AUnitFlagSetsManager.h"
#include "Units/Interaction/AUnitGameEventComponent.h"
#include "Units/Interaction/AUnitGameEventData.h"
#include "Units/Player/AUnitPlayerKnowledgeComponent.h"
#include "Units/Player/AUnitPlayerKnowledgeComponentData.h"
#include "Units/Components/AUnitProfileComponent.h"
#include "Units/Components/AUnitProfileComponentData.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "Win32/Win32File.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace {

// An event whose categories and forget rank a test sets.
class ATestEvent : public AInteractionEvent
{
public:
  // Sets the fields directly, so an event can live on the stack or in a unique_ptr without a
  // manager. The rank decides which event a full list gives up, and the default category mask 2
  // has just bit 1 set.
  ATestEvent(TINT32 a_iId, TUINT8 a_uiRank, TUINT16 a_uiCategories = 2)
  {
    SetId(a_iId);
    m_uiForgetRank = a_uiRank;
    m_uiCategories = a_uiCategories;
  }
};

// Events of the manager with these ids.
std::vector<AInteractionEvent*> NPCComponentsEvents(AInteractionEventManager& a_rEvents, std::initializer_list<TINT32> a_aIds)
{
  std::vector<AInteractionEvent*> aEvents;
  for (TINT32 iId : a_aIds)
  {
    // Made by the manager because LoadState finds events by id, which a free-standing ATestEvent
    // would not allow. The pointers are not deleted by the tests.
    aEvents.push_back(a_rEvents.CreateEvent<AInteractionFearEvent>());
    // Replaces the id from creation with a known one, so that hand-written records can refer to
    // it.
    aEvents.back()->SetId(iId);
  }
  return aEvents;
}

class ANPCComponentsTest : public navtest::NavTest
{
protected:
  // Set in the constructor, which GoogleTest runs before SetUp, so the flag is in place when the
  // base fixture sets itself up.
  ANPCComponentsTest() { m_bWithUnits = true; }

  // A character of a type that lists the static data blocks, at the place.
  AUnit* Spawn(const char* a_szType, std::initializer_list<const char*> a_aBlocks, const TVector4& a_rAt = TVector4(2, 0, 2, 1),
               const unittest::BlockBuilder& a_rFirstBlock = unittest::BlockBuilder())
  {
    unittest::BlockBuilder oType = unittest::TypeBlock(a_szType, "AInteriorSteer", "TTestVisibleUnit");
    bool bFirst = true;
    for (const char* szBlock : a_aBlocks)
    {
      // The caller's properties go to the first block listed and the others are left empty, so a
      // test that passes properties must name their block first.
      oType.Block(szBlock, bFirst ? a_rFirstBlock : unittest::BlockBuilder());
      bFirst = false;
    }
    AUnitType* pType = m_pUnits->MakeType(oType);
    AUnit* pUnit = m_pUnits->Spawn(pType, a_rAt);
    // A failed EXPECT does not stop the test, so a null unit is still returned to the caller.
    EXPECT_TRUE(pUnit != nullptr);
    return pUnit;
  }

  // The scheduler's clock moves on by about the time given.
  static void Advance(TFLOAT a_fSeconds)
  {
    // Needs a running scheduler, unlike Now, which answers 0 without one.
    TScheduler* pScheduler = g_oSystemManager.GetScheduler();
    // The small tolerance keeps rounding from adding a step: 0.1 takes two steps of 0.05, and a
    // sum just short of 0.1 does not start a third.
    for (TFLOAT fDone = 0.0f; fDone < a_fSeconds - 1e-4f; fDone += 0.05f) pScheduler->Update(0.05f);
  }

  static TFLOAT Now()
  {
    TScheduler* pScheduler = g_oSystemManager.GetScheduler();
    return pScheduler ? pScheduler->GetTotalTime() : 0.0f;
  }
};

// ---------------------------------------------------------------------------
// Interaction events

TEST_F(ANPCComponentsTest, AFullListReplacesTheEventOfHighestPriorityValue)
{
  // The classes are referenced so that their registrations are linked in.
  AUnit* pUnit = Spawn("cow", {TGetClass(AUnitGameEventData).GetName()});
  AUnitGameEventComponent* pMemory = pUnit->GetComponent<AUnitGameEventComponent>();
  ASSERT_NE(pMemory, nullptr);
  std::vector<std::unique_ptr<ATestEvent>> aEvents;
  // The value 200 stands at positions 1 and 3, which makes a tie for the highest. The eleventh
  // event has rank 1.
  const TUINT8 aPriorities[] = {10, 200, 30, 200, 5, 60, 70, 80, 90, 100, 1};
  for (int i = 0; i < 11; i++) aEvents.push_back(std::make_unique<ATestEvent>(100 + i, aPriorities[i]));
  // Ten events fill the first list, each with its own position as value.
  for (int i = 0; i < 10; i++) EXPECT_TRUE(pMemory->AddEvent(aEvents[i].get(), TINT8(i)));
  // An event already in the list is refused and keeps its old value, 3, instead of taking the 99.
  EXPECT_FALSE(pMemory->AddEvent(aEvents[3].get(), 99));
  EXPECT_EQ(pMemory->GetEventValue(aEvents[3].get()), 3);
  // The eleventh takes the place of the first of the two 200s.
  EXPECT_TRUE(pMemory->AddEvent(aEvents[10].get(), 42));
  EXPECT_FALSE(pMemory->HasEvent(aEvents[1].get()));
  EXPECT_TRUE(pMemory->HasEvent(aEvents[3].get()));
  // The new event sits in the slot of the one it replaced, so the others keep their positions.
  EXPECT_EQ(pMemory->GetEvent(1), aEvents[10].get());
  // The event pushed out does not move to the second list; it is forgotten.
  EXPECT_EQ(pMemory->GetSecondListCount(), 0);
  EXPECT_FALSE(pMemory->HasEventInSecondList(aEvents[10].get()));
  EXPECT_FALSE(pMemory->AddEvent(nullptr, 1));
}

TEST_F(ANPCComponentsTest, ValuesFlagsAndRemovalLookAtBothLists)
{
  AUnit* pUnit = Spawn("cow", {"AUnitGameEventData"});
  AUnitGameEventComponent* pMemory = pUnit->GetComponent<AUnitGameEventComponent>();
  // The category masks share no bits, so each flag query below can be answered by one event only.
  ATestEvent oBoth(1, 255, 0x6), oOnlyNegative(2, 255, 0x1), oLater(3, 255, 0x8);
  pMemory->AddEvent(&oBoth, -1);
  pMemory->AddEventToSecondList(&oBoth, 5);
  pMemory->AddEvent(&oOnlyNegative, -1);
  // The value -1 in the first list does not count as an answer, so the search goes on and finds 5
  // in the second.
  EXPECT_EQ(pMemory->GetEventValue(&oBoth), 5);
  // With -1 as its sole value the event gives 0, the same as an event that is not held, so
  // GetEventValue cannot tell the two apart; HasEvent can.
  EXPECT_EQ(pMemory->GetEventValue(&oOnlyNegative), 0);
  EXPECT_EQ(pMemory->GetEventValue(&oLater), 0);
  EXPECT_TRUE(pMemory->HasEventInSecondList(&oBoth));
  EXPECT_EQ(pMemory->GetSecondListCount(), 1);

  // Only the first occupied entry of each list counts.
  pMemory->AddEvent(&oLater, 1);
  // Both lists begin with oBoth, whose mask 0x6 holds both bits asked for. The event with 0x8 is
  // third in the first list and is not looked at.
  EXPECT_TRUE(pMemory->HasEventWithAllFlags(0x6));
  EXPECT_FALSE(pMemory->HasEventWithAllFlags(0x8));
  EXPECT_FALSE(pMemory->HasEventWithAnyFlag(0x8));
  EXPECT_TRUE(pMemory->HasEventWithAnyFlag(0x2));
  // The class asked for is the base class, so an event of a derived class matches.
  EXPECT_EQ(pMemory->FindEventOfClass(&TGetClass(AInteractionEvent)), &oBoth);

  // The first list's entry goes first, then the second's.
  pMemory->RemoveEvent(&oBoth);
  // One call removes one entry, so an event held in both lists is still known after the first
  // removal.
  EXPECT_TRUE(pMemory->HasEvent(&oBoth));
  EXPECT_EQ(pMemory->GetEventValue(&oBoth), 5);
  // The second call finds nothing in the first list and clears the entry in the second.
  pMemory->RemoveEvent(&oBoth);
  EXPECT_FALSE(pMemory->HasEvent(&oBoth));
  // The first occupied entry is the second now: the third is not asked.
  EXPECT_TRUE(pMemory->HasEventWithAnyFlag(0x1));
  EXPECT_FALSE(pMemory->HasEventWithAnyFlag(0x8));
}

TEST_F(ANPCComponentsTest, SaveAndLoadKeepTheOrderAndTheNegativeValues)
{
  AInteractionEventManager oEvents;
  const std::vector<AInteractionEvent*> aEvents = NPCComponentsEvents(oEvents, {7, 8, 9});
  AInteractionEvent& oA = *aEvents[0];
  AInteractionEvent& oB = *aEvents[1];
  AInteractionEvent& oC = *aEvents[2];
  AUnit* pUnit = Spawn("cow", {"AUnitGameEventData"});
  AUnitGameEventComponent* pMemory = pUnit->GetComponent<AUnitGameEventComponent>();
  pMemory->AddEvent(&oA, -1);
  pMemory->AddEvent(&oB, 3);
  pMemory->AddEvent(&oC, -1);
  // Leaves a gap: the first list now has slot 0 empty, oB in slot 1 and oC in slot 2.
  pMemory->RemoveEvent(&oA);
  // The same event goes to the other list with a negative value, so the record has to keep the
  // lists apart and the sign intact.
  pMemory->AddEventToSecondList(&oA, -1);

  TUINT8 aBytes[256] = {};
  AHackedQuickSave::Buffer oOut(aBytes, sizeof(aBytes));
  pMemory->SaveState(&oOut);
  // The record opens with the component's name as a zero-terminated string, which the hand-written
  // records in the next test copy.
  EXPECT_STREQ(reinterpret_cast<const char*>(aBytes), "UnitGameEventComponent");

  // A gone event loads as an empty entry.
  oB.SetId(100);
  AHackedQuickSave::Buffer oIn(aBytes, sizeof(aBytes));
  // The gap at slot 0 was not saved, so oB's entry loads into slot 0 and oC's into slot 1. The
  // record refers to oB by id 8, which no event has now, so slot 0 ends up empty while oC keeps
  // its place after it.
  pMemory->LoadState(&oIn);
  EXPECT_EQ(pMemory->GetEvent(0), nullptr);
  EXPECT_EQ(pMemory->GetEvent(1), &oC);
  EXPECT_EQ(pMemory->GetValue(1), -1);
  // The second list begins at index 10, right behind the ten entries of the first.
  EXPECT_EQ(pMemory->GetEvent(10), &oA);
  EXPECT_EQ(pMemory->GetValue(10), -1);
  // Loading must use exactly the bytes that saving wrote; otherwise whatever follows in the save
  // would be read from the wrong place.
  EXPECT_EQ(oIn.GetCursor(), oOut.GetCursor());
}

TEST_F(ANPCComponentsTest, ALoadedCountOutsideTheListIsHeldToIt)
{
  AInteractionEventManager oEvents;
  // Ids 0 to 11 exist, so an empty slot after loading comes from the count handling and not from
  // an event that could not be found.
  const std::vector<AInteractionEvent*> aEvents = NPCComponentsEvents(oEvents, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  AUnit* pUnit = Spawn("cow", {"AUnitGameEventData"});
  AUnitGameEventComponent* pMemory = pUnit->GetComponent<AUnitGameEventComponent>();

  const struct
  {
    // The count written and the number of entries written are separate, so a record can claim more
    // or fewer than it holds.
    TINT32 iFirstCount, iEntries, iSecondCount;
    int iKeptFirst;
  } aCases[] = {
      {12, 12, 1, 10},  // more than ten: the rest is read and dropped
      {-5, 0, 1, 0},    // negative: none
      {1 << 30, 3, 1, 3},  // more than the record holds: what is there
  };
  // The same component loads all the cases, so each load also has to clear what the one before it
  // left.
  for (const auto& rCase : aCases)
  {
    TUINT8 aBytes[512] = {};
    AHackedQuickSave::Buffer oOut(aBytes, sizeof(aBytes));
    // Layout of the record: the name, a count, then per entry a 32-bit id and one byte of value;
    // the second list follows with its own count.
    oOut.WriteString("UnitGameEventComponent");
    oOut.WriteInt32(rCase.iFirstCount);
    for (int i = 0; i < rCase.iEntries; i++)
    {
      oOut.WriteInt32(i);
      oOut.WriteUInt8(TUINT8(i));
    }
    // The record with the huge count ends after its three entries, so it has no second list to
    // write or to check.
    if (rCase.iFirstCount < (1 << 30))
    {
      oOut.WriteInt32(rCase.iSecondCount);
      oOut.WriteInt32(11);
      // The byte 0xFF comes back as -1, since values are signed.
      oOut.WriteUInt8(0xFF);
    }
    // In the huge case the buffer ends where the writing ended, so the reader runs out of data
    // after three entries. With the whole array it would go on into the zero bytes.
    AHackedQuickSave::Buffer oIn(aBytes, rCase.iFirstCount < (1 << 30) ? sizeof(aBytes) : oOut.GetCursor());
    pMemory->LoadState(&oIn);
    int iKept = 0;
    // Counts the filled slots of the first list alone; the second list is checked below.
    for (int i = 0; i < AUnitGameEventComponent::LIST_SIZE; i++) iKept += pMemory->GetEvent(i) != nullptr;
    EXPECT_EQ(iKept, rCase.iKeptFirst) << rCase.iFirstCount;
    if (rCase.iFirstCount < (1 << 30))
    {
      // This also proves that surplus entries are consumed: with twelve written and ten kept, the
      // last two must still be read, or the second list's count would be taken from the middle of
      // an entry.
      EXPECT_EQ(pMemory->GetEvent(10), aEvents[11]) << rCase.iFirstCount;
      EXPECT_EQ(pMemory->GetValue(10), -1);
    }
    // The rest of the second list must be empty, which also rules out surplus entries of the first
    // list spilling into it.
    for (int i = 11; i < AUnitGameEventComponent::NUM_EVENTS; i++) EXPECT_EQ(pMemory->GetEvent(i), nullptr);
  }
}

// ---------------------------------------------------------------------------
// Knowledge and profile

TEST_F(ANPCComponentsTest, KnowledgeBitsWrapAndTheProfileRoundTrips)
{
  std::filesystem::create_directories("Data/SocialGroups");
  using fixtures::PropertyNode;
  // The order in the file gives the bits: grass is 0x1, hay 0x2 and corn 0x4.
  fixtures::WriteBytes(AUnitFlagSetsManager::INTERESTS_FILE,
                       fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"food", PropertyNode::Strings({"grass", "hay", "corn"})}})));
  // The file was just written, so cached path lookups are dropped before the manager below looks
  // for it.
  Win32Layer::FlushPathCache();
  // Made after the file exists and before the units are spawned, since their interest names are
  // turned into bits with its help.
  AUnitFlagSetsManager oSets;
  m_pAsserts->Clear();

  unittest::BlockBuilder oProfile;
  // Mud is not among the known interests and adds no bit, so corn and grass give 0x4 + 0x1 = 0x5.
  oProfile.Array("interests", unittest::BlockBuilder().String("", "corn").String("", "mud").String("", "grass"));
  // The profile block stands first because Spawn gives the properties to the first block.
  AUnit* pUnit = Spawn("cow", {TGetClass(AUnitProfileComponentData).GetName(), TGetClass(AUnitPlayerKnowledgeComponentData).GetName()},
                       TVector4(2, 0, 2, 1), oProfile);
  AUnitProfileComponent* pProfile = pUnit->GetComponent<AUnitProfileComponent>();
  AUnitPlayerKnowledgeComponent* pKnowledge = pUnit->GetComponent<AUnitPlayerKnowledgeComponent>();
  ASSERT_NE(pProfile, nullptr);
  ASSERT_NE(pKnowledge, nullptr);
  EXPECT_EQ(pProfile->GetInterests(0), 0x5u);
  // The data fills the first mask alone; the second stays 0 until it is set.
  EXPECT_EQ(pProfile->GetInterests(1), 0u);

  // The bit number wraps at 32: 33 becomes bit 1, which gives the mask 0x2.
  pKnowledge->SetKnowledge(33);
  EXPECT_EQ(pKnowledge->GetKnowledge(), 0x2u);
  EXPECT_TRUE(pKnowledge->HasKnowledge(1));
  EXPECT_FALSE(pKnowledge->HasKnowledge(0));
  // A negative number wraps as well, so -1 becomes bit 31.
  pKnowledge->SetKnowledge(-1);
  EXPECT_TRUE(pKnowledge->HasKnowledge(31));

  // Five different values, so two fields swapped in saving or loading would show up.
  pProfile->SetReputations(0, 0x11);
  pProfile->SetReputations(1, 0x22);
  pProfile->SetRelationships(0x33);
  pProfile->SetInterests(0, 0x44);
  pProfile->SetInterests(1, 0x55);
  TUINT8 aBytes[64] = {};
  AHackedQuickSave::Buffer oOut(aBytes, sizeof(aBytes));
  pProfile->SaveState(&oOut);
  // Five 32-bit values make 20 bytes, so no name precedes them as it does in the event component's
  // record.
  EXPECT_EQ(oOut.GetCursor(), 20u);
  // Loads into a component that belongs to no unit, so the values can come only from the record.
  AUnitProfileComponent oLoaded;
  AHackedQuickSave::Buffer oIn(aBytes, sizeof(aBytes));
  oLoaded.LoadState(&oIn);
  EXPECT_EQ(oLoaded.GetReputations(0), 0x11u);
  EXPECT_EQ(oLoaded.GetReputations(1), 0x22u);
  EXPECT_EQ(oLoaded.GetRelationships(), 0x33u);
  EXPECT_EQ(oLoaded.GetInterests(0), 0x44u);
  EXPECT_EQ(oLoaded.GetInterests(1), 0x55u);

  // Interests written as bare names count as their texts.
  unittest::BlockBuilder oNamed;
  oNamed.Array("interests", unittest::BlockBuilder().Name("", "hay").Name("", "corn").Name("", "mud"));
  AUnit* pGoat = Spawn("goat", {"AUnitProfileComponentData"}, TVector4(4, 0, 2, 1), oNamed);
  // Hay and corn give 0x2 + 0x4 = 0x6, and the unknown mud is skipped here too.
  EXPECT_EQ(pGoat->GetComponent<AUnitProfileComponent>()->GetInterests(0), 0x6u);

  // A key that is no array leaves the mask 0.
  unittest::BlockBuilder oNotArray;
  // Corn is a known interest, so the mask of 0 comes from the form of the property and not from
  // its text.
  oNotArray.String("interests", "corn");
  AUnit* pOther = Spawn("hen", {"AUnitProfileComponentData"}, TVector4(3, 0, 2, 1), oNotArray);
  EXPECT_EQ(pOther->GetComponent<AUnitProfileComponent>()->GetInterests(0), 0u);
}

// ---------------------------------------------------------------------------
// Respawning

class ARespawnTest : public ANPCComponentsTest
{
protected:
  // The network is written before it is loaded and made current; the players and the camera
  // follow, and the services are set last, when the three managers exist.
  void SetUp() override
  {
    ANPCComponentsTest::SetUp();
    fixtures::Network oNetwork = navtest::Row(4, 10.0f, 10.0f);
    oNetwork.oGoals.push_back(fixtures::NetworkGoal::At(5, 5, 0, "goal01"));
    fixtures::NetworkGoal oFacing = fixtures::NetworkGoal::At(35, 5, 3, "goal02");
    // Facing along +z. The respawn test reads this direction back from the moved companion.
    oFacing.afFacing[0] = 0.0f;
    oFacing.afFacing[2] = 1.0f;
    oNetwork.oGoals.push_back(oFacing);
    fixtures::NetworkGoal oFlat = fixtures::NetworkGoal::At(25, 5, 2, "goal03");
    // Clears the x part that the goal has by default, which leaves no direction at all, for the
    // case where a substitute is needed.
    oFlat.afFacing[0] = 0.0f;
    oNetwork.oGoals.push_back(oFlat);
    Write("house", oNetwork);
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    ASSERT_TRUE(m_pNetworks->LoadNetwork(TPString8("house")));
    ASSERT_TRUE(m_pNetworks->SetCurrentNetwork(TPString8("house")));
    m_pPlayers = std::make_unique<APlayerManager>();
    // The controller is an invented non-null address with no object behind it, so nothing these
    // tests run may dereference it.
    m_pPlayers->GetCurrentPlayerSet()->AddHumanPlayer(reinterpret_cast<TInputDeviceController*>(uintptr_t(64)), -1);
    m_pCameras = std::make_unique<ACameraManager>();
    // Starts the camera far from all three goals, well beyond the viewing distance of 15, so a
    // test has to move it before anything is seen.
    PlaceCamera(TVector4(200, 0, 200, 1), TVector4(0, 0, 1, 1));
    testsupport::TGameServices::Set();
  }

  // Clears the services first, then releases the managers in the reverse order of their creation,
  // and leaves the base for last.
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    m_pCameras.reset();
    m_pPlayers.reset();
    m_pNetworks.reset();
    ANPCComponentsTest::TearDown();
  }

  // Sets the forward row and the position and keeps the identity's other rows, which is enough for
  // a check based on distance and forward direction.
  void PlaceCamera(const TVector4& a_rAt, const TVector4& a_rForward)
  {
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    oMatrix.AsBasisVector4(2) = a_rForward;
    oMatrix.GetTranslation() = a_rAt;
    m_pCameras->GetCurrentCamera()->SetMatrix(oMatrix);
  }

  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<ACameraManager> m_pCameras;
};

TEST_F(ARespawnTest, TheCompanionMovesOnlyWhenNeitherItNorTheGoalIsSeen)
{
  AUnit* pCompanion = Spawn("dog", {TGetClass(ARespawnComponentData).GetName()}, TVector4(2, 0, 2, 1));
  // The player stands about 1.4 from goal02 at (35, 5), which makes that the goal to respawn at.
  AUnit* pPlayer = SpawnUnit(TVector4(34, 0, 6, 1));
  m_pPlayers->GetCurrentPlayerSet()->SetPlayerUnit(pPlayer, 0);
  ARespawnComponent* pRespawn = pCompanion->GetComponent<ARespawnComponent>();
  ASSERT_NE(pRespawn, nullptr);
  // "goal01" to "goal03" contain "goal".
  EXPECT_EQ(pRespawn->GetNumGoals(), 3);
  // A new component cools down first, so a companion does not move right after it is spawned.
  EXPECT_EQ(pRespawn->GetState(), ARespawnComponent::STATE_COOLING_DOWN);

  // 5 s of cool-down, then more than 3 s of watching.
  for (int i = 0; i < 50; i++) pRespawn->Update(0.1f);
  EXPECT_EQ(pRespawn->GetState(), ARespawnComponent::STATE_COOLING_DOWN);
  // After 50 steps of 0.1 the cool-down was used up but not exceeded; the 51st step goes past it.
  pRespawn->Update(0.1f);
  EXPECT_EQ(pRespawn->GetState(), ARespawnComponent::STATE_WATCHING);

  // The goal near the player is in front of the camera within 15.
  PlaceCamera(TVector4(35, 0, -5, 1), TVector4(0, 0, 1, 1));
  // The goal is 10 straight ahead of the camera, so it is seen. The 31 steps are just over the 3
  // seconds between checks.
  for (int i = 0; i < 31; i++) pRespawn->Update(0.1f);
  EXPECT_EQ(pRespawn->GetState(), ARespawnComponent::STATE_WATCHING);
  // A check that fails sets the timer back to 0, so the next one comes after another full wait and
  // not on the next update.
  EXPECT_EQ(pRespawn->GetTimer(), 0.0f);
  EXPECT_FLOAT_EQ(pCompanion->GetSteer()->GetPositionRef().x, 2.0f);

  // Turned away: the next check moves the companion, facing the goal.
  PlaceCamera(TVector4(35, 0, -5, 1), TVector4(0, 0, -1, 1));
  // The goal is now behind the camera and farther than 2 from it, and the companion, over 30 away,
  // is out of range, so neither is seen.
  for (int i = 0; i < 31; i++) pRespawn->Update(0.1f);
  EXPECT_EQ(pRespawn->GetState(), ARespawnComponent::STATE_COOLING_DOWN);
  EXPECT_FLOAT_EQ(pCompanion->GetSteer()->GetPositionRef().x, 35.0f);
  EXPECT_NEAR(pCompanion->GetSteer()->GetFacingRef().z, 1.0f, 1e-5f);

  // Already there: nothing moves, but the cool-down starts again.
  bool bWatched = false;
  // Up to 10 seconds, enough for 5 of cool-down and 3 of watching. The flag is needed because the
  // companion is cooling down at the start as well; only that state after watching ends the loop.
  for (int i = 0; i < 100; i++)
  {
    pRespawn->Update(0.1f);
    bWatched = bWatched || pRespawn->GetState() == ARespawnComponent::STATE_WATCHING;
    if (bWatched && pRespawn->GetState() == ARespawnComponent::STATE_COOLING_DOWN) break;
  }
  EXPECT_EQ(pRespawn->GetState(), ARespawnComponent::STATE_COOLING_DOWN);
  EXPECT_FLOAT_EQ(pCompanion->GetSteer()->GetPositionRef().x, 35.0f);
  // The loop stopped on the very step that restarted the cool-down, so none of it has run off yet.
  EXPECT_FLOAT_EQ(pRespawn->GetTimer(), ARespawnComponent::COOL_DOWN);
}

// Checks the camera test on its own, with a near limit of 2 and a far limit of 15, and then the
// choice of goal. The sideways point (10, 2.9) is about 10.4 away, inside the range, but its dot
// with the forward axis is about 0.28 and falls short of 0.3.
TEST_F(ARespawnTest, GoalsTheCameraSeesAndGoalsWithoutFacing)
{
  // Closer than 2 counts as seen whatever the direction.
  PlaceCamera(TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1));
  EXPECT_TRUE(ARespawnComponent::IsSeenByCamera(TVector4(0, 0, -1.9f, 1), 2.0f, 15.0f));
  // Behind the camera and outside the near limit, so the direction decides and the point is not
  // seen.
  EXPECT_FALSE(ARespawnComponent::IsSeenByCamera(TVector4(0, 0, -3.0f, 1), 2.0f, 15.0f));
  EXPECT_TRUE(ARespawnComponent::IsSeenByCamera(TVector4(1, 0, 14.0f, 1), 2.0f, 15.0f));
  // The far limit is exclusive: a point exactly 15 straight ahead does not count.
  EXPECT_FALSE(ARespawnComponent::IsSeenByCamera(TVector4(0, 0, 15.0f, 1), 2.0f, 15.0f));
  // The dot with the forward axis must exceed 0.3.
  EXPECT_FALSE(ARespawnComponent::IsSeenByCamera(TVector4(10, 0, 2.9f, 1), 2.0f, 15.0f));

  AUnit* pCompanion = Spawn("dog", {"ARespawnComponentData"});
  ARespawnComponent* pRespawn = pCompanion->GetComponent<ARespawnComponent>();
  TVector4 vGoal, vDirection;
  // From (24, 9) the goal at (25, 5) is about 4.1 away and the one at (35, 5) about 11.7.
  ASSERT_TRUE(pRespawn->FindNearestRespawnGoal(TVector4(24, 0, 9, 1), vGoal, vDirection));
  EXPECT_FLOAT_EQ(vGoal.x, 25.0f);
  // This goal has no facing, so the direction falls back to the negative x axis instead of a zero
  // vector.
  EXPECT_TRUE(vDirection.IsEqual(TVector4::VEC_NEGX));
  ASSERT_TRUE(pRespawn->FindNearestRespawnGoal(TVector4(4, 0, 4, 1), vGoal, vDirection));
  EXPECT_FLOAT_EQ(vGoal.x, 5.0f);
  EXPECT_FLOAT_EQ(vDirection.x, 1.0f);
}

TEST_F(ARespawnTest, ThePlayerItselfIsNeverMoved)
{
  AUnit* pCompanion = Spawn("dog", {"ARespawnComponentData"}, TVector4(2, 0, 2, 1));
  // The companion is made the player's unit itself, the case in which a respawn would move the
  // player.
  m_pPlayers->GetCurrentPlayerSet()->SetPlayerUnit(pCompanion, 0);
  ARespawnComponent* pRespawn = pCompanion->GetComponent<ARespawnComponent>();
  // Twenty seconds, well beyond the cool-down and several checks, with the camera far away so that
  // being seen is not what prevents the move.
  for (int i = 0; i < 200; i++) pRespawn->Update(0.1f);
  EXPECT_EQ(pRespawn->GetState(), ARespawnComponent::STATE_WATCHING);
  EXPECT_FLOAT_EQ(pCompanion->GetSteer()->GetPositionRef().x, 2.0f);
}

// ---------------------------------------------------------------------------
// Sounds

TEST_F(ANPCComponentsTest, PlaySoundKeepsItsIntervalAndChance)
{
  // The test makes its own scheduler and destroys it at the end, so it must not start while
  // another one exists.
  ASSERT_EQ(g_oSystemManager.GetScheduler(), nullptr);
  TSystemManager::Create();
  // A failed ASSERT returns from the test at once; the destructor still removes the scheduler, so
  // it cannot leak into the next test.
  struct SchedulerScope
  {
    ~SchedulerScope() { TSystemManager::DestroySystemTimer(); }
  } oScope;
  testsupport::TRecordingSound oSound;
  // Moves the clock away from 0 first, so that the last play time, set one second before the
  // spawn, is still positive.
  Advance(2.0f);
  AUnit* pUnit = Spawn("cow", {TGetClass(ASoundComponentData).GetName()});
  ASoundComponent* pSound = pUnit->GetComponent<ASoundComponent>();
  ASSERT_NE(pSound, nullptr);
  EXPECT_NEAR(pSound->GetLastPlayTime(), Now() - 1.0f, 1e-4f);

  // Chance 0 never plays; the budget grows all the same.
  pSound->PlaySound(12, 0.0f, 0.5f);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 0);
  EXPECT_GT(pSound->GetBudget(), 0.9f);

  // The clock was set a second back: with chance 1 it plays.
  pSound->PlaySound(12, 10.0f, 0.5f);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);
  EXPECT_EQ(oSound.GetLastCueRequested(), 12);
  const TINT32 iHandle = pSound->GetLastCue();
  EXPECT_NE(iHandle, -1);
  EXPECT_EQ(oSound.GetCueNumber(iHandle), 12);
  // The cue is placed at the unit's steer position, so it is heard from where the unit stands.
  EXPECT_TRUE(oSound.GetLastCuePosition().IsEqual(pUnit->GetSteer()->GetPositionRef()));

  // While the cue plays nothing changes, not even the budget.
  ASSERT_TRUE(oSound.IsCueUsed(iHandle));
  const TFLOAT fBudget = pSound->GetBudget();
  // The interval is 0 here, so the cue still in use is what holds the call back.
  pSound->PlaySound(12, 1.0f, 0.0f);
  EXPECT_EQ(pSound->GetBudget(), fBudget);
  // Ends the cue, so that the calls below are held back by the interval and not by a cue in use.
  oSound.EndCue(iHandle);

  // Within the minimum interval nothing starts, whatever the chance.
  for (int i = 0; i < 40; i++)
  {
    // Forty steps of 0.1 make 4 seconds, which stays below the minimum interval of 5 even with a
    // chance of 1000.
    Advance(0.1f);
    pSound->PlaySound(12, 1000.0f, 5.0f);
  }
  EXPECT_EQ(oSound.GetNumCuesRequested(), 1);
  // More than 10 s of quiet and chance 1: certain.
  Advance(7.0f);
  // With the 4 seconds before it the quiet now lasts 11, past both the interval and the 10
  // seconds. The new cue number shows that this call made the second request.
  pSound->PlaySound(13, 1.0f, 5.0f);
  EXPECT_EQ(oSound.GetNumCuesRequested(), 2);
  EXPECT_EQ(oSound.GetLastCueRequested(), 13);
}

// ---------------------------------------------------------------------------
// Milk

TEST_F(ANPCComponentsTest, FireAtTargetKeepsFiringForTwoSecondsAfterTheLastCall)
{
  ASimpleProjectileManager oProjectiles;
  // The shots are taken from this pool, so it has to be filled before the launcher fires; the
  // checks below look into pool 0 as well.
  ASSERT_TRUE(oProjectiles.CreatePool(25, 0));
  AUnit* pUnit = Spawn("cow", {TGetClass(ANPCMilkLauncherComponentData).GetName()});
  // The target has the same z as the cow, which spawns at (2, 0, 2), so a straight shot runs along
  // +x.
  AUnit* pTarget = SpawnUnit(TVector4(6, 0, 2, 1));
  ANPCMilkLauncherComponent* pMilk = pUnit->GetComponent<ANPCMilkLauncherComponent>();
  ASSERT_NE(pMilk, nullptr);
  AAimedSquirtProjectileLauncher* pLauncher = pMilk->GetLauncher();
  ASSERT_NE(pLauncher, nullptr);
  EXPECT_TRUE(pLauncher->IsTargetingSuspended());
  EXPECT_FALSE(pLauncher->ControlsInteraction());
  EXPECT_EQ(pLauncher->GetOwnerUnit(), pUnit);

  // A call without a target is refused and must not start the firing time.
  EXPECT_FALSE(pMilk->FireAtTarget(nullptr, 1.0f));
  EXPECT_FALSE(pMilk->IsFiring());
  // Every frame for a second: activated once only, so the fire delay of 1 s
  // lets one squirt out (an activation per call would fire every time).
  for (int i = 0; i < 10; i++)
  {
    EXPECT_TRUE(pMilk->FireAtTarget(pTarget, 1.5f));
    pMilk->Update(0.1f);
  }
  // One shot takes 1 from the 10 and the second of updates gives 0.5 back, so 9.5 remains. A
  // second shot would leave 8.5.
  EXPECT_NEAR(pLauncher->GetAmmo()->GetAmount(), 10.0f - 1.0f + 0.5f, 1e-4f);
  AProjectile* pShot = oProjectiles.GetProjectile(0, 0);
  ASSERT_TRUE(pShot && pShot->IsLive());
  // Counts the live shots as well, since the ammunition alone would not show a shot that left two
  // projectiles.
  EXPECT_EQ(oProjectiles.CountLive(0), 1);
  // It flies from the cow toward the target, along +x.
  EXPECT_GT(pShot->GetVelocity().x, 10.0f);
  EXPECT_NEAR(pShot->GetVelocity().z, 0.0f, 1e-3f);

  // Exactly 2.0 s after the last call it still fires; past that it stops.
  pMilk->FireAtTarget(pTarget, 1.5f);
  // The steps 0.5 and 1.5 add up to exactly 2.0 in floating point, so the limit itself is tested
  // without a rounding error. The call just before them started the two seconds anew.
  pMilk->Update(0.5f);
  pMilk->Update(1.5f);
  EXPECT_TRUE(pMilk->IsFiring());
  pMilk->Update(0.01f);
  EXPECT_FALSE(pMilk->IsFiring());
}

}  // namespace
