// The characters' schedules: the schedule data read in place from the
// start-up library, choosing activities, handing them to the behaviour
// component, which resolves and starts their state machines, and the
// visibility requests that wait until a character is out of view.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "Assets/AAssetLoader.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FSM/AFSM.h"
#include "File/TKVZ.h"
#include "FSM/AFSMManager.h"
#include "Fixtures/ScheduleWriter.h"
#include "Game/UnitMovement/NavTestSupport.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASSeqState.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Quests/AQuestManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Units/Population/ANPCBehaviourComponent.h"
#include "Units/Population/ANPCBehaviourComponentData.h"
#include "Units/Drives/AUnitBehaviourData.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Population/ANPCBehaviourManager.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Core/AUnitNameManager.h"
#include "Win32/Win32File.h"
#include "support/TGameClock.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using fixtures::ScheduleActivity;
using fixtures::ScheduleData;

namespace {

// A scripted-sequence state on the stack while it lives.
class SequenceScope
{
public:
  // Calls OnInsertion and OnRemoval itself instead of going through a state controller, so a test
  // can begin and end a sequence at an exact point. OnRemoval must come before the delete. The
  // object owns its state and is meant to be built in place, as emplace does.
  SequenceScope() : m_pState(new ASSeqState("lib", "seq", "cam", TVector4::VEC_ZERO, 0, 0, 0, 0, 0, TFALSE, 0, 0, 0)) { m_pState->OnInsertion(); }
  ~SequenceScope()
  {
    m_pState->OnRemoval();
    delete m_pState;
  }

private:
  ASSeqState* m_pState;
};


// Every test writes its data to this one path, so a library has to be closed before the next one
// is written and loaded.
constexpr const char* kLibrary = "Data/assets/lib_startup.kvz";

// Stands up the clock, quests, state machines and names that schedules depend on, and then the
// manager itself. A typical test binds written schedule data, spawns characters and requests a
// pass. The manager's OnUpdate then leaves a pending activity in each character's component, and
// the component's own Update turns that into a running state machine. Showing and hiding takes a
// separate path, through the manager's visibility requests, which need a loaded network to be
// carried out.
class ANPCBehaviourTest : public navtest::NavTest
{
protected:
  // Set in the constructor so that it is in place before the base class's SetUp runs.
  ANPCBehaviourTest() { m_bWithUnits = true; }

  void SetClock(int a_iPhase, int a_iWeekDay)
  {
    testsupport::TGameClock oAt;
    oAt.AtPhase(a_iPhase).m_iWeekDay = a_iWeekDay;
    oAt.Apply(*m_pTime);
  }

  void SetUp() override
  {
    navtest::NavTest::SetUp();
    std::filesystem::create_directories("Data/assets");
    m_pTime = std::make_unique<AGameTimeManager>();
    // Phase 1, day 3 and, below, act 1 are the starting point that the schedule entries in the
    // tests are written against.
    SetClock(1, 3);
    m_pQuests = std::make_unique<AQuestManager>();
    m_pQuests->SetQuestTier(1, 0);
    m_pFSMs = std::make_unique<AFSMManager>();
    // An existing name manager is used as it is, and m_pNames then stays empty. Code in this
    // fixture therefore reaches the names through the singleton and not through the member.
    if (!AUnitNameManager::GetSingleton()) m_pNames = std::make_unique<AUnitNameManager>();
    m_pManager = std::make_unique<ANPCBehaviourManager>();
    // This flag is static and outlives the fixture, so TearDown has to set it back for the tests
    // that follow.
    AGameLoader::SetMainGameLoaded(TTRUE);
    testsupport::TGameServices::Set();
  }

  std::optional<SequenceScope> m_oSequence;

  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // The manager goes before the library is closed, because it reads the schedules in place from
    // the library's memory.
    m_pManager.reset();
    AAssetLoader::Close(AAssetType_Startup);
    m_pNetworks.reset();
    m_pCameras.reset();
    m_pNames.reset();
    m_pFSMs.reset();
    m_pQuests.reset();
    m_pTime.reset();
    AGameLoader::SetMainGameLoaded(TFALSE);
    // Removes a sequence that a test left in place, for instance after a failed ASSERT; on an
    // empty optional this does nothing.
    m_oSequence.reset();
    navtest::NavTest::TearDown();
  }

  // The data written as the start-up library and bound by the manager.
  void Bind(const ScheduleData& a_rData)
  {
    fixtures::WriteScheduleFile(kLibrary, a_rData);
    // The file has just been written or replaced, so cached path lookups are dropped before it is
    // opened.
    Win32Layer::FlushPathCache();
    // A failed ASSERT in this helper leaves only the helper, and the test goes on. Bind does not
    // close an earlier library; a test that binds twice closes the first one itself.
    ASSERT_TRUE(AAssetLoader::Load(kLibrary, AAssetType_Startup, TFALSE));
    // The first call creates the manager, which takes up the loaded library; later calls only
    // point the existing manager at the new data.
    if (!m_pManager->IsCreated())
      ASSERT_TRUE(m_pManager->Create());
    else
      m_pManager->BindData(AAssetLoader::GetAssetKVZ(AAssetType_Startup));
    // Reset copies each activity's default flags into the flags of the schedule entries, which is
    // where the disabled, show and hide bits are read from.
    m_pManager->Reset();
  }

  void AddFSM(const char* a_szName) { unittest::AddIdleFSM(*m_pFSMs, a_szName); }

  // A character of the type with a behaviour and a schedule component,
  // named when a name is given.
  AUnit* SpawnCharacter(const char* a_szType, const char* a_szName, const TVector4& a_rAt = TVector4(2, 0, 2, 1))
  {
    // The type is built once per name, so several cows share one type. It needs both data blocks,
    // since each one brings the component of the same kind.
    AUnitType* pType = m_pUnits->Units().GetUnitFactory()->FindUnitType(a_szType);
    if (!pType)
      pType = m_pUnits->MakeType(unittest::TypeBlock(a_szType, "AInteriorSteer", "TTestVisibleUnit")
                                     .Block("AUnitBehaviourData", unittest::BlockBuilder())
                                     .Block("ANPCBehaviourComponentData", unittest::BlockBuilder()));
    AUnit* pUnit = m_pUnits->Spawn(pType, a_rAt);
    // EXPECT is used throughout because ASSERT can only stand in functions that return nothing. A
    // failed spawn is reported here and comes back as null.
    EXPECT_TRUE(pUnit != nullptr);
    EXPECT_TRUE(pType->GetStaticData(&TGetClass(ANPCBehaviourComponentData))) << "npc data";
    EXPECT_TRUE(pType->GetStaticData(&TGetClass(AUnitBehaviourData))) << "behaviour data";
    if (pUnit)
    {
      EXPECT_TRUE(pUnit->GetComponent<ANPCBehaviourComponent>()) << "npc";
      EXPECT_TRUE(pUnit->GetComponent<AUnitBehaviour>()) << "behaviour";
    }
    EXPECT_TRUE(pUnit && pUnit->GetComponent<ANPCBehaviourComponent>() && pUnit->GetComponent<AUnitBehaviour>());
    if (pUnit && a_szName) AUnitNameManager::GetSingleton()->SetUnitName(TPString8(a_szName), pUnit->GetId());
    return pUnit;
  }

  static ANPCBehaviourComponent* Component(AUnit* a_pUnit) { return a_pUnit->GetComponent<ANPCBehaviourComponent>(); }

  static const char* RunningFSM(AUnit* a_pUnit)
  {
    const AFSM* pFSM = a_pUnit->GetComponent<AUnitBehaviour>()->GetFSMInstance().GetCurrentFSM();
    // Gives an empty string when nothing is running, so the result can go straight into a string
    // comparison.
    return pFSM ? pFSM->GetName().GetString() : "";
  }

  // A loaded current network, so that requests can be carried out.
  void LoadCurrentNetwork()
  {
    // Without a current network the manager keeps its visibility requests waiting, so tests that
    // want them carried out call this first.
    Write("farm", navtest::Row(2));
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    ASSERT_TRUE(m_pNetworks->LoadNetwork(TPString8("farm")));
    ASSERT_TRUE(m_pNetworks->SetCurrentNetwork(TPString8("farm")));
  }

  // A camera at the point looking along +Z.
  void PlaceCamera(const TVector4& a_rAt)
  {
    if (!m_pCameras)
    {
      // The camera manager is made only for tests that place a camera. The services are set again
      // afterwards, since they were first set in SetUp when no camera manager existed.
      m_pCameras = std::make_unique<ACameraManager>();
      testsupport::TGameServices::Set();
    }
    // The identity matrix supplies the view along +Z, and only the position is replaced.
    TMatrix44 oMatrix = TMatrix44::IDENTITY;
    oMatrix.GetTranslation() = a_rAt;
    m_pCameras->GetCurrentCamera()->SetMatrix(oMatrix);
  }

  std::unique_ptr<AGameTimeManager> m_pTime;
  std::unique_ptr<AQuestManager> m_pQuests;
  std::unique_ptr<AFSMManager> m_pFSMs;
  std::unique_ptr<AUnitNameManager> m_pNames;
  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
  std::unique_ptr<ACameraManager> m_pCameras;
  std::unique_ptr<ANPCBehaviourManager> m_pManager;
};

// One schedule for "bessie" over the activities given, FSM names f0, f1...
ScheduleData OneSchedule(const std::vector<ScheduleActivity>& a_rActivities, const char* a_szUnit = "bessie")
{
  // An activity's fields are location, state machine, phase, day, act mask and default flags.
  // Location -1 is none, 0 "meadow" and 1 "barn"; day 7 fits every day. In the act mask 0x1 is act
  // 1, 0x2 act 2 and 0x4 the finished game. In the flags 0x1 disables the entry, 0x2 shows the
  // unit and 0x4 hides it.
  ScheduleData oData;
  oData.oUnitNames = {a_szUnit};
  oData.oLocationNames = {"meadow", "barn"};
  fixtures::ScheduleRecord oSchedule;
  for (size_t i = 0; i < a_rActivities.size(); i++)
  {
    oData.oFSMNames.push_back("f" + std::to_string(i));
    ScheduleActivity oActivity = a_rActivities[i];
    // Overrides whatever state machine the caller wrote: activity i always gets "f" followed by i.
    // Indices here start at 0, and entry i of the schedule is also activity i.
    oActivity.iFSM = int32_t(i);
    oData.oActivities.push_back(oActivity);
    oSchedule.oActivities.push_back(int32_t(i));
  }
  oData.oSchedules.push_back(oSchedule);
  return oData;
}

TEST_F(ANPCBehaviourTest, PickActivityChoosesAmongTheFirstFourFittingEntries)
{
  // Phase 1, day 3, act 1. Entries 0, 2, 3, 5, 6 fit; 6 comes after four others.
  Bind(OneSchedule({{-1, 0, 1, 7, 0x1, 0},
                    {-1, 0, 2, 7, 0x1, 0},
                    {-1, 0, 1, 3, 0x1, 0},
                    {-1, 0, 1, 7, 0x7, 0},
                    {-1, 0, 1, 4, 0x1, 0},
                    {-1, 0, 1, 7, 0x1, 0},
                    {-1, 0, 1, 7, 0x1, 0},
                    {-1, 0, 1, 7, 0x1, 0x1}}));
  // Entry 1 fails on its phase, 4 on its day and 7 on its disabled flag. The choice among the rest
  // is random, so it is drawn 200 times: each of the four should turn up, and entry 6 must not.
  std::set<int> oSeen;
  for (int i = 0; i < 200; i++) oSeen.insert(m_pManager->PickActivity(0));
  EXPECT_EQ(oSeen, (std::set<int>{0, 2, 3, 5}));

  // A specific day only on that day.
  SetClock(1, 4);
  oSeen.clear();
  for (int i = 0; i < 200; i++) oSeen.insert(m_pManager->PickActivity(0));
  // On day 4 entry 2 drops out and entry 4 comes in. The fitting ones are now 0, 3, 4, 5 and 6,
  // and the fifth is again left out.
  EXPECT_EQ(oSeen, (std::set<int>{0, 3, 4, 5}));

  // Act 2 only matches entry 3; a finished game only act bit 2.
  m_pQuests->SetQuestTier(2, 0);
  // One call is enough here, because a single candidate leaves nothing to chance.
  EXPECT_EQ(m_pManager->PickActivity(0), 3);
  m_pQuests->SetQuestTier(1, 0);
  m_pQuests->SetGameComplete(TTRUE);
  EXPECT_EQ(m_pManager->PickActivity(0), 3);
  m_pQuests->SetGameComplete(TFALSE);
  // No entry is written for phase 3, so nothing fits and the answer is -1, the same as for a
  // schedule number that does not exist.
  m_pTime->ChangePhaseOfDay(3, TTRUE, TFALSE);
  m_pQuests->SetQuestTier(1, 0);
  EXPECT_EQ(m_pManager->PickActivity(0), -1);
  EXPECT_EQ(m_pManager->PickActivity(5), -1);
}

TEST_F(ANPCBehaviourTest, VisibilityFlagsComeFromTheFirstShowingOrHidingEntry)
{
  // Entry 0 neither shows nor hides, entry 1 hides but is disabled, and entry 2 gives the answer
  // 0x4 before the show flag of entry 3 is reached. Days 2 and 5 both differ from the current day
  // 3.
  Bind(OneSchedule({{-1, 0, 1, 2, 0x1, 0x0}, {-1, 0, 1, 5, 0x1, 0x5}, {-1, 0, 1, 5, 0x1, 0x4}, {-1, 0, 1, 5, 0x1, 0x2}}));
  // The day does not count; a disabled entry does not either.
  EXPECT_EQ(m_pManager->GetVisibilityFlags(0), 0x4);
  // The entries' act mask 0x1 lacks the bit for a finished game, and the answer still does not
  // change, unlike with PickActivity.
  m_pQuests->SetGameComplete(TTRUE);
  EXPECT_EQ(m_pManager->GetVisibilityFlags(0), 0x4);
}

TEST_F(ANPCBehaviourTest, APhaseChangeWithTheSimStateOnTheStackRunsThePassAtOnce)
{
  AddFSM("f0");
  Bind(OneSchedule({{0, 0, 2, 7, 0x1, 0}}));
  AUnit* pBessie = SpawnCharacter("cow", "bessie");

  // Without the sim state the pass only becomes due.
  m_pTime->ChangePhaseOfDay(2, TFALSE, TTRUE);
  EXPECT_TRUE(m_pManager->GetFlags() & ANPCBehaviourManager::FLAG_PROCESS_SCHEDULES);
  EXPECT_EQ(Component(pBessie)->GetPendingActivity(), -1);
  // Not during a scripted sequence; then in the next update.
  m_oSequence.emplace();
  m_pManager->OnUpdate(0.1f);
  EXPECT_EQ(Component(pBessie)->GetPendingActivity(), -1);
  m_oSequence.reset();
  m_pManager->OnUpdate(0.1f);
  EXPECT_EQ(Component(pBessie)->GetPendingActivity(), 0);
  EXPECT_FALSE(m_pManager->GetFlags() & ANPCBehaviourManager::FLAG_PROCESS_SCHEDULES);

  // Other kinds of date change are ignored.
  Component(pBessie)->SetPendingActivity(-1);
  AGameTimeManager::DateChangeEvent oDay(2, 2, 2, 3, 1, 1);
  m_pTime->GetDateChangeEmitter().Throw(&oDay);
  EXPECT_FALSE(m_pManager->GetFlags() & ANPCBehaviourManager::FLAG_PROCESS_SCHEDULES);

  {
    AGameStateController oController;
    testsupport::TGameServices oServices;
    // The sim state lies on top of a plain state. No OnUpdate follows in this block: the phase
    // change alone has to fill the pending activity and leave no pass due.
    oController.PushState(new AGameState);
    oController.PushState(new ASimState);
    // The phase is already 2, and the change is still announced and runs the pass.
    m_pTime->ChangePhaseOfDay(2, TFALSE, TTRUE);
    EXPECT_EQ(Component(pBessie)->GetPendingActivity(), 0);
    EXPECT_FALSE(m_pManager->GetFlags() & ANPCBehaviourManager::FLAG_PROCESS_SCHEDULES);
  }
  // A controller that never ran keeps its states to the end.
  ExpectAssert("m_oStates.Size() == 0");

  // The component starts the state machine under the schedule drive.
  Component(pBessie)->Update(0.1f);
  EXPECT_EQ(Component(pBessie)->GetPendingActivity(), -1);
  EXPECT_EQ(Component(pBessie)->GetCurrentLocation(), 0);
  EXPECT_STREQ(RunningFSM(pBessie), "f0");
  EXPECT_STREQ(Component(pBessie)->GetActivityLocationName().GetString(), "meadow");
}

TEST_F(ANPCBehaviourTest, GenericSchedulesReachEveryLiveUnitOfTheType)
{
  // The schedule's unit name is here the name of a type. The hens have no names of their own and
  // are reached through that type.
  ScheduleData oData = OneSchedule({{-1, 0, 1, 7, 0x1, 0x2}}, "generic_hen");
  oData.oFSMNames[0] = "none";
  LoadCurrentNetwork();
  Bind(oData);
  AUnit* pHen1 = SpawnCharacter("generic_hen", nullptr);
  AUnit* pHen2 = SpawnCharacter("generic_hen", nullptr);
  AUnit* pCow = SpawnCharacter("cow", nullptr);
  AUnit* pGone = SpawnCharacter("generic_hen", nullptr);
  // Destroyed before the pass, so it must get neither an activity nor a request; the single
  // request left after the pass belongs to the second hen.
  m_pUnits->Destroy(pGone);

  // This only marks the pass as due; the update below carries it out and then works on the
  // requests it made.
  m_pManager->RequestReschedule();
  m_pManager->OnUpdate(0.1f);
  // Also with the state machine "none", and with their visibility requests:
  // the second moved into the first one's place and waits for the next pass.
  EXPECT_EQ(Component(pHen1)->GetPendingActivity(), 0);
  EXPECT_EQ(Component(pHen2)->GetPendingActivity(), 0);
  EXPECT_EQ(Component(pCow)->GetPendingActivity(), -1);
  ASSERT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 1);
  EXPECT_EQ(m_pManager->GetVisibilityRequests().aRequests[0].GetUnit(), pHen2);
  m_pManager->OnUpdate(0.1f);
  EXPECT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 0);
  EXPECT_TRUE(static_cast<AVisibleUnit*>(pHen1)->IsVisible());
}

TEST_F(ANPCBehaviourTest, ANamedUnitWithTheStateMachineNoneKeepsItsActivityButIsShownOrHidden)
{
  ScheduleData oData = OneSchedule({{-1, 0, 1, 7, 0x1, 0x4}});
  // Written in capitals here and in small letters in the test above: the name is matched without
  // regard to case.
  oData.oFSMNames[0] = "NONE";
  Bind(oData);
  AUnit* pBessie = SpawnCharacter("cow", "bessie");
  Component(pBessie)->SetPendingActivity(-1);
  m_pManager->RequestReschedule();
  m_pManager->OnUpdate(0.1f);
  // This is where named units differ from generic ones, which do receive the activity even when
  // its state machine is "none".
  EXPECT_EQ(Component(pBessie)->GetPendingActivity(), -1);
  // No network yet: the request waits.
  ASSERT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 1);
  EXPECT_EQ(m_pManager->GetVisibilityRequests().aRequests[0].GetUnit(), pBessie);
  // The request carries the entry's own flags, here 0x4 for hiding.
  EXPECT_EQ(m_pManager->GetVisibilityRequests().aRequests[0].m_uiFlags, 0x4);
}

TEST_F(ANPCBehaviourTest, TheStateMachineResolvesSpecialisedThenPlainThenLoiter)
{
  // Each case removes the best match of the one before, which gives the order: type and name, name
  // alone, the type's loiter, the common loiter. With nothing loaded the last name is still
  // returned, so getting a name does not prove that such a state machine exists.
  const struct
  {
    std::vector<const char*> aLoaded;
    const char* szExpected;
  } aCases[] = {
      {{"cow_graze", "graze", "cow_loiter_around", "loiter_around"}, "cow_graze"},
      {{"graze", "cow_loiter_around", "loiter_around"}, "graze"},
      {{"cow_loiter_around", "loiter_around"}, "cow_loiter_around"},
      {{"loiter_around"}, "loiter_around"},
      {{}, "loiter_around"},
  };
  for (const auto& rCase : aCases)
  {
    // The old manager is destroyed first. Assigning directly would build the new one while the old
    // one still lived, and the static ResolveFSMName is not told which of the two to use.
    m_pFSMs.reset();
    m_pFSMs = std::make_unique<AFSMManager>();
    for (const char* szName : rCase.aLoaded) AddFSM(szName);
    EXPECT_STREQ(ANPCBehaviourComponent::ResolveFSMName("cow", "graze").GetString(), rCase.szExpected);
  }
}

TEST_F(ANPCBehaviourTest, TheComponentWaitsForAFreeUnitAndSkipsAnActivityUnderWay)
{
  AddFSM("f0");
  AddFSM("cow_f0");
  Bind(OneSchedule({{1, 0, 1, 7, 0x1, 0}}));
  AUnit* pBessie = SpawnCharacter("cow", "bessie");
  ANPCBehaviourComponent* pComponent = Component(pBessie);
  EXPECT_STREQ(pComponent->GetActivityNextLocationName().GetString(), "");

  pComponent->SetPendingActivity(0);
  // While an activity is pending, the next location comes from it. Once it has been taken up, the
  // same call falls back on the current location, so "barn" is also the answer after the update.
  EXPECT_STREQ(pComponent->GetActivityNextLocationName().GetString(), "barn");
  pComponent->Update(0.1f);
  EXPECT_STREQ(RunningFSM(pBessie), "cow_f0");
  EXPECT_EQ(pComponent->GetCurrentLocation(), 1);
  EXPECT_STREQ(pComponent->GetActivityNextLocationName().GetString(), "barn");
  EXPECT_STREQ(pComponent->GetActivityLocationName().GetString(), "barn");

  // Save and load keep the pair.
  pComponent->SetPendingActivity(7);
  TUINT8 aBytes[64] = {};
  AHackedQuickSave::Buffer oOut(aBytes, sizeof(aBytes));
  pComponent->SaveState(&oOut);
  // Four bytes are compared, so the saved block has to begin with the three letters and their
  // terminating zero.
  EXPECT_EQ(std::memcmp(aBytes, "NPC", 4), 0);
  // Changed before the load, so that the 7 has to come from the saved bytes.
  pComponent->SetPendingActivity(-1);
  AHackedQuickSave::Buffer oIn(aBytes, sizeof(aBytes));
  pComponent->LoadState(&oIn);
  EXPECT_EQ(pComponent->GetPendingActivity(), 7);
  EXPECT_EQ(pComponent->GetCurrentLocation(), 1);

  // The sleep goal needs a goal of that name on the unit's network.
  EXPECT_STREQ(pComponent->GetSleepGoal().GetString(), "");
  EXPECT_STREQ(pComponent->GetQuestLocationName().GetString(), "");
  m_pAsserts->Clear();
}

TEST_F(ANPCBehaviourTest, DamagedScheduleDataIsSkipped)
{
  AddFSM("f0");
  ScheduleData oData = OneSchedule({{0, 0, 1, 7, 0x1, 0}, {0, 0, 1, 7, 0x1, 0}});
  // Bad indices: an activity, a name and a location far outside the file.
  oData.oSchedules[0].oActivities = {1000000, 1};
  oData.oActivities[1].iFSM = 5000;
  // The added schedules are numbers 1 to 5: three damaged in their own fields, one whose activity
  // has a bad location, and last a sound one using activity 0. The sound one comes last to show
  // that the damaged ones do not end the pass early.
  oData.oSchedules.push_back({7000000, {0}});
  oData.oSchedules.push_back({0, {0}, 100000000});
  oData.oSchedules.push_back({-4, {0}});
  ScheduleActivity oBadLocation{900000, 0, 1, 7, 0x1, 0};
  oData.oActivities.push_back(oBadLocation);
  oData.oSchedules.push_back({0, {2}});
  oData.oSchedules.push_back({0, {0}});
  Bind(oData);
  AUnit* pBessie = SpawnCharacter("cow", "bessie");
  for (int i = 0; i < 20; i++) EXPECT_EQ(m_pManager->PickActivity(0), -1);
  EXPECT_EQ(m_pManager->GetSchedule(2), nullptr);
  m_pManager->RequestReschedule();
  m_pManager->OnUpdate(0.1f);
  // Only the last schedule, whose records are sound, reaches bessie.
  EXPECT_EQ(Component(pBessie)->GetPendingActivity(), 0);

  // A schedule count far beyond the file leaves the manager without schedules.
  oData.oDeclaredCount = 1 << 28;
  // The manager still refers to the closed library until Bind gives it the new one, so nothing may
  // be asked of it in between.
  AAssetLoader::Close(AAssetType_Startup);
  Bind(oData);
  EXPECT_EQ(m_pManager->GetNumSchedules(), 0);
  m_pManager->RequestReschedule();
  m_pManager->OnUpdate(0.1f);

  // Missing records: the manager still creates, and a pass does nothing.
  AAssetLoader::Close(AAssetType_Startup);
  oData.bNoActivities = true;
  Bind(oData);
  m_pManager->RequestReschedule();
  m_pManager->OnUpdate(0.1f);
  // With nothing to do the pass still counts as done; its flag does not stay set and bring it back
  // at every update.
  EXPECT_FALSE(m_pManager->GetFlags() & ANPCBehaviourManager::FLAG_PROCESS_SCHEDULES);
}

TEST_F(ANPCBehaviourTest, ASchedulesFlagsThatOverlapARecordOrLeaveTheirSectionAreRefused)
{
  using fixtures::ScheduleSection;
  // Schedule 0 is sound; schedule 1's four flags are aimed elsewhere. The
  // defaults 0x7E would wreck whatever they were written over.
  const struct
  {
    const char* szWhat;
    ScheduleSection eSection;
    // Counted in bytes from the start of the section. A schedule record has 16 bytes, so 16 + 12
    // is the entry count of schedule 1. Four flags from byte 30 would cover 30 to 33, though the
    // two records end at 32. In the entries, bytes 0 to 7 are schedule 0's two indices, and its
    // flags follow at 8 and 9.
    uint32_t uiOffset;
  } aCases[] = {
      {"its own entry count", ScheduleSection::Schedules, 16 + 12},
      {"the end of its section", ScheduleSection::Schedules, 30},
      {"another schedule's activity indices", ScheduleSection::Entries, 0},
      {"another schedule's flags", ScheduleSection::Entries, 8},
      {"an activity", ScheduleSection::Activities, 12},
      {"the unit-name table", ScheduleSection::Tables, 0},
      {"a unit name", ScheduleSection::Texts, 0},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    ScheduleData oData = OneSchedule({{-1, 0, 1, 7, 0x1, 0x7E}, {-1, 0, 1, 7, 0x1, 0x7E}});
    // Four entries mean four flag bytes, which are placed at the case's target instead of in a
    // place of their own.
    oData.oSchedules.push_back({0, {0, 1, 0, 1}, std::nullopt, std::make_pair(rCase.eSection, rCase.uiOffset)});
    fixtures::WriteScheduleFile(kLibrary, oData);
    Win32Layer::FlushPathCache();
    ASSERT_TRUE(AAssetLoader::Load(kLibrary, AAssetType_Startup, TFALSE));
    TKVZ* pFile = AAssetLoader::GetAssetKVZ(AAssetType_Startup);
    // These steps stand in for Bind, which would call Reset at once; the bytes have to be copied
    // before Reset writes any flags.
    m_pManager->BindData(pFile);
    EXPECT_TRUE(m_pManager->IsScheduleRefused(1));
    EXPECT_FALSE(m_pManager->IsScheduleRefused(0));
    EXPECT_EQ(m_pManager->GetSchedule(1), nullptr);

    // Reset writes schedule 0's two flags (section 2, bytes 8 and 9) and nothing else.
    std::vector<std::vector<uint8_t>> aBefore;
    // Every section is copied, not just the targeted one, so a stray write anywhere in the file
    // would be noticed.
    for (TINT32 i = 0; i < pFile->GetNumSections(); i++)
    {
      const TKVZ::SecInfo* pInfo = pFile->GetSectionInfo(i);
      const uint8_t* pBytes = static_cast<const uint8_t*>(pInfo->m_pData.Get());
      aBefore.emplace_back(pBytes, pBytes + pInfo->m_uiSize);
    }
    m_pManager->Reset();
    for (TINT32 i = 0; i < pFile->GetNumSections(); i++)
    {
      const TKVZ::SecInfo* pInfo = pFile->GetSectionInfo(i);
      const uint8_t* pBytes = static_cast<const uint8_t*>(pInfo->m_pData.Get());
      for (uint32_t b = 0; b < pInfo->m_uiSize; b++)
        if (i != 2 || (b != 8 && b != 9))
        {
          EXPECT_EQ(pBytes[b], aBefore[size_t(i)][b]) << "section " << i << " byte " << b;
        }
    }
    // 0x7E leaves bit 0x1 clear, so schedule 0's entries are enabled and can be picked, while the
    // refused schedule yields -1.
    EXPECT_EQ(m_pManager->GetSchedule(0)->m_puiEntryFlags.Get()[0], 0x7E);
    EXPECT_GE(m_pManager->PickActivity(0), 0);
    EXPECT_EQ(m_pManager->PickActivity(1), -1);
    // Closed at the end of each round, because the next one writes and loads the same file.
    AAssetLoader::Close(AAssetType_Startup);
  }
}

TEST_F(ANPCBehaviourTest, ResetRestoresTheEntryFlagsAndEmptiesTheRequests)
{
  Bind(OneSchedule({{-1, 0, 1, 7, 0x1, 0x3}, {-1, 0, 1, 7, 0x1, 0x0}}));
  // Entry 0 has 0x3, which includes the disabled bit, so entry 1 is the only choice and one call
  // settles it.
  EXPECT_EQ(m_pManager->PickActivity(0), 1);
  AUnit* pBessie = SpawnCharacter("cow", "bessie");
  // A waiting request and a due pass give Reset something to clear. Afterwards there are no
  // requests, no flags and no schedule in progress.
  m_pManager->AddVisibilityRequest(pBessie, 2);
  m_pManager->RequestReschedule();
  EXPECT_TRUE(m_pManager->Reset());
  EXPECT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 0);
  EXPECT_EQ(m_pManager->GetFlags(), 0u);
  EXPECT_EQ(m_pManager->GetNextSchedule(), -1);
}

TEST_F(ANPCBehaviourTest, VisibilityRequestsWaitUntilTheUnitIsOutOfView)
{
  LoadCurrentNetwork();
  AUnit* pBessie = SpawnCharacter("cow", "bessie", TVector4(2, 0, 2, 1));
  AUnit* pDaisy = SpawnCharacter("cow", "daisy", TVector4(6, 0, 2, 1));
  auto* pBessieModel = static_cast<AVisibleUnit*>(pBessie)->GetModelInstance();
  auto* pDaisyModel = static_cast<AVisibleUnit*>(pDaisy)->GetModelInstance();
  // Twelve units from bessie, well within the limit of 25. Whether a model is in view is set by
  // hand below and does not follow from the camera.
  PlaceCamera(TVector4(2, 0, -10, 1));
  pBessieModel->SetInView(TTRUE);
  pDaisyModel->SetInView(TTRUE);

  // Unforced: waits while in view and near; flags 6 make the unit absent.
  m_pManager->AddVisibilityRequest(pBessie, 6);
  m_pManager->AddVisibilityRequest(pDaisy, 4);
  // Forcing applies to daisy's request alone; bessie's goes on waiting.
  m_pManager->ForceVisibility(pDaisy);
  m_pManager->ProcessVisibilityRequests();
  ASSERT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 1);
  EXPECT_TRUE(static_cast<AVisibleUnit*>(pBessie)->IsVisible());
  // The forced one was carried out in view.
  EXPECT_FALSE(static_cast<AVisibleUnit*>(pDaisy)->IsVisible());

  // 25 or more away in the ground plane: carried out.
  PlaceCamera(TVector4(2, 0, -22.5f, 1));
  m_pManager->ProcessVisibilityRequests();
  EXPECT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 1);
  PlaceCamera(TVector4(2, 0, -23.5f, 1));
  m_pManager->ProcessVisibilityRequests();
  EXPECT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 0);
  EXPECT_FALSE(static_cast<AVisibleUnit*>(pBessie)->IsVisible());

  // Out of view: a request to appear is carried out, and registers the
  // unit in the current network.
  pBessieModel->SetInView(TFALSE);
  // Only 7 units away, so it is being out of view, and not distance, that lets this request
  // through.
  PlaceCamera(TVector4(2, 0, -5, 1));
  m_pManager->AddVisibilityRequest(pBessie, 2);
  m_pManager->ProcessVisibilityRequests();
  EXPECT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 0);
  EXPECT_TRUE(static_cast<AVisibleUnit*>(pBessie)->IsVisible());
  EXPECT_TRUE(m_pNetworks->GetNetwork()->HasUnit(pBessie));
  // Called directly, this takes effect at once without a request, and it also takes the unit out
  // of the network.
  ANPCBehaviourManager::SetNPCPresence(pBessie, TFALSE);
  EXPECT_FALSE(m_pNetworks->GetNetwork()->HasUnit(pBessie));
}

TEST_F(ANPCBehaviourTest, RequestsReplaceEachOtherAndDropWithTheirUnits)
{
  AUnit* pBessie = SpawnCharacter("cow", "bessie");
  AUnit* pDaisy = SpawnCharacter("cow", "daisy");
  m_pManager->AddVisibilityRequest(pBessie, 2);
  m_pManager->AddVisibilityRequest(pDaisy, 2);
  // Bessie's second request replaces the first and goes to the end, so daisy moves up to slot 0.
  // The null unit after it adds nothing.
  m_pManager->AddVisibilityRequest(pBessie, 4);
  m_pManager->AddVisibilityRequest(nullptr, 4);
  // A reference into the manager, so the checks below see each later change.
  const auto& rRequests = m_pManager->GetVisibilityRequests();
  ASSERT_EQ(rRequests.iNumRequests, 2);
  EXPECT_EQ(rRequests.aRequests[0].GetUnit(), pDaisy);
  EXPECT_EQ(rRequests.aRequests[1].GetUnit(), pBessie);
  EXPECT_EQ(rRequests.aRequests[1].m_uiFlags, 4);
  EXPECT_TRUE(rRequests.aRequests[2].IsEmpty());

  // Without a network the requests stay; a unit destroyed meanwhile takes
  // its request with it once the manager runs again.
  m_pManager->ProcessVisibilityRequests();
  EXPECT_EQ(rRequests.iNumRequests, 2);
  m_pUnits->Destroy(pDaisy);
  m_pManager->ProcessVisibilityRequests();
  ASSERT_EQ(rRequests.iNumRequests, 1);
  EXPECT_EQ(rRequests.aRequests[0].GetUnit(), pBessie);

  // A full table refuses a new request after its assertion.
  std::vector<AUnit*> aUnits;
  // Bessie already holds slot 0, so of these MAX units all but the last find room. The last slot
  // therefore holds aUnits[MAX - 2], and the final request is the one refused.
  for (int i = 0; i < ANPCBehaviourManager::MAX_NUM_VISIBILITY_REQUESTS; i++) aUnits.push_back(SpawnUnit(TVector4(float(i), 0, 0, 1)));
  for (AUnit* pUnit : aUnits) m_pManager->AddVisibilityRequest(pUnit, 2);
  EXPECT_EQ(rRequests.iNumRequests, ANPCBehaviourManager::MAX_NUM_VISIBILITY_REQUESTS);
  ExpectAssert("m_oVisibilityRequests.iNumRequests < MAX_NUM_VISIBILITY_REQUESTS");
  EXPECT_EQ(rRequests.aRequests[0].GetUnit(), pBessie);
  EXPECT_EQ(rRequests.aRequests[ANPCBehaviourManager::MAX_NUM_VISIBILITY_REQUESTS - 1].GetUnit(),
            aUnits[ANPCBehaviourManager::MAX_NUM_VISIBILITY_REQUESTS - 2]);
  // The requests behind the removed one move down, which empties the last slot.
  m_pManager->RemoveVisibilityRequest(0);
  EXPECT_EQ(rRequests.iNumRequests, ANPCBehaviourManager::MAX_NUM_VISIBILITY_REQUESTS - 1);
  EXPECT_TRUE(rRequests.aRequests[ANPCBehaviourManager::MAX_NUM_VISIBILITY_REQUESTS - 1].IsEmpty());
}

TEST_F(ANPCBehaviourTest, AUnitDestroyedWhileTheManagerIsPausedCausesNoCrash)
{
  LoadCurrentNetwork();
  AUnit* pBessie = SpawnCharacter("cow", "bessie");
  m_pManager->AddVisibilityRequest(pBessie, 4);
  // Paused by a scripted sequence: the unit goes meanwhile.
  m_oSequence.emplace();
  // The network is loaded, so it is the sequence alone that keeps the request waiting through this
  // update.
  m_pManager->OnUpdate(0.1f);
  EXPECT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 1);
  m_pUnits->Destroy(pBessie);
  m_oSequence.reset();
  // The request has outlived its unit; the first update after the pause has to drop it instead of
  // trying to hide a unit that is gone.
  m_pManager->OnUpdate(0.1f);
  EXPECT_EQ(m_pManager->GetVisibilityRequests().iNumRequests, 0);
}

}  // namespace
