// 100 characters living their schedules on a generated interior network (a
// 20 x 15 grid of 3-unit rooms with 12 named spots) for 1,000 frames at 30
// frames a second: every 100 frames the phase of the day changes, the
// behaviour manager picks each character's next activity, each character's
// behaviour component starts it, and the character walks to the activity's
// spot with its interior steer (standing in for the activity's state
// machine, which would send the same command). The counter "per_npc_frame"
// is the time of one character's frame: the run's time over 100 x 1,000.
//
// The steer pool keeps only 40 steers of the interior steer's size, so the
// benchmark makes its 100 interior steers in storage of its own; the units
// keep their still steers from the pool.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ARandom.h"
#include "Assets/AAssetLoader.h"
#include "FSM/AFSM.h"
#include "FSM/AFSMManager.h"
#include "Fixtures/NetworkWriter.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Fixtures/ScheduleWriter.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Quests/AQuestManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Drives/AUnitBehaviourData.h"
#include "Units/Population/ANPCBehaviourComponent.h"
#include "Units/Population/ANPCBehaviourComponentData.h"
#include "Units/Population/ANPCBehaviourManager.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// A character that stays where its interior steer puts it.
class ABenchNPC : public AUnit
{
  TDECLARE_CLASS(ABenchNPC, AUnit)
};

TDEFINE_CLASS(ABenchNPC, AUnit, 0, 1)

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr float kCell = 3.0f;
constexpr int kSpots = 12;
constexpr int kNPCs = 100;
constexpr int kFrames = 1000;
constexpr int kFramesPerPhase = 100;
constexpr const char* kLibrary = "Data/assets/lib_startup.kvz";

std::string SpotName(int a_iSpot)
{
  return "spot" + std::to_string(a_iSpot);
}

// The engine, the files, once.
void Setup()
{
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/npcbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  for (const char* szFolder : {"Logs", "Data/Networks", "Data/Units", "Data/assets"}) std::filesystem::create_directories(szFolder);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));

  // The network with its spots, spread over the grid.
  fixtures::Network oNetwork = fixtures::GridNetwork(kColumns, kRows, kCell, 1.0f);
  for (int i = 0; i < kSpots; i++)
  {
    const int iColumn = (i * 7) % kColumns, iRow = (i * 5) % kRows;
    oNetwork.oGoals.push_back(fixtures::NetworkGoal::At((float(iColumn) + 0.5f) * kCell, (float(iRow) + 0.5f) * kCell, iRow * kColumns + iColumn,
                                                        SpotName(i)));
  }
  fixtures::WriteNetworkFile("Data/Networks/farm.kvz", oNetwork);

  // One schedule a character: in each of the five phases two activities
  // at spots of its own.
  fixtures::ScheduleData oData;
  oData.oFSMNames = {"graze", "wander"};
  for (int i = 0; i < kSpots; i++) oData.oLocationNames.push_back(SpotName(i));
  for (int iPhase = 0; iPhase < AGameTimeManager::NUM_DAY_PHASES; iPhase++)
    for (int iSpot = 0; iSpot < kSpots; iSpot++) oData.oActivities.push_back({iSpot, iSpot % 2, uint8_t(iPhase), 7, 0x1, 0});
  for (int i = 0; i < kNPCs; i++)
  {
    oData.oUnitNames.push_back("npc" + std::to_string(i));
    fixtures::ScheduleRecord oSchedule;
    oSchedule.iUnitName = i;
    for (int iPhase = 0; iPhase < AGameTimeManager::NUM_DAY_PHASES; iPhase++)
      for (int k = 0; k < 2; k++) oSchedule.oActivities.push_back(iPhase * kSpots + (i + k * 5 + iPhase) % kSpots);
    oData.oSchedules.push_back(oSchedule);
  }
  fixtures::WriteScheduleFile(kLibrary, oData);

  using fixtures::PropertyNode;
  fixtures::PropertyTreeWriter::WriteFile(
      AUnitManager::UNIT_TYPES_FILE,
      PropertyNode::Block({{"npc", PropertyNode::Block({{"Unit", PropertyNode::Block({{"Name", PropertyNode::String("npc")},
                                                                                        {"TClass", PropertyNode::String("ABenchNPC")}})},
                                                          {TGetClass(AUnitBehaviourData).GetName(), PropertyNode::Block({})},
                                                          {TGetClass(ANPCBehaviourComponentData).GetName(), PropertyNode::Block({})}})}}));
}

struct Character
{
  AUnit* pUnit = nullptr;
  ANPCBehaviourComponent* pComponent = nullptr;
  AInteriorSteer* pSteer = nullptr;
  TINT32 iLocation = -1;
};

void BM_NPCSchedules(benchmark::State& a_rState)
{
  Setup();
  ARandom oRandom;
  oRandom.m_oRandom.SetSeed(3);
  ASteerPool* pSteers = new ASteerPool;
  AKinematicsPool* pKinematics = new AKinematicsPool;
  AUnitManager* pUnits = new AUnitManager;
  pUnits->Create();
  AUnitNameManager* pOwnNames = AUnitNameManager::GetSingleton() ? TNULL : new AUnitNameManager;
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  AInteriorNetworkManager* pNetworks = new AInteriorNetworkManager;
  AInteriorNetwork* pNetwork = pNetworks->LoadNetwork(TPString8("farm"));
  pNetworks->SetCurrentNetwork(TPString8("farm"));
  AFSMManager* pFSMs = new AFSMManager;
  // Machines of one state without instructions: they run until asked to exit.
  for (const char* szName : {"graze", "wander"})
  {
    AFSMState* pState = new AFSMState;
    pState->SetName(TPString8("idle"));
    pFSMs->GetFSM(0, TPString8(szName))->AddState(pState, TTRUE, TFALSE, TFALSE);
  }
  AGameTimeManager* pTime = new AGameTimeManager;
  AQuestManager* pQuests = new AQuestManager;
  pQuests->SetQuestTier(1, 0);
  AGameLoader::SetMainGameLoaded(TTRUE);
  AAssetLoader::Load(kLibrary, AAssetType_Startup, TFALSE);
  ANPCBehaviourManager* pManager = new ANPCBehaviourManager;
  pManager->Create();
  pManager->Reset();

  // The interior steers, in storage of the benchmark's own.
  std::vector<Character> aCharacters(kNPCs);
  std::unique_ptr<unsigned char[]> pStorage(new unsigned char[sizeof(AInteriorSteer) * kNPCs + alignof(AInteriorSteer)]);
  unsigned char* pSlot = pStorage.get();
  pSlot += (alignof(AInteriorSteer) - reinterpret_cast<uintptr_t>(pSlot) % alignof(AInteriorSteer)) % alignof(AInteriorSteer);
  for (int i = 0; i < kNPCs && pNetwork && pNetwork->HasData(); i++)
  {
    Character& rCharacter = aCharacters[size_t(i)];
    const TVector4 vAt((float(i % kColumns) + 0.5f) * kCell, 0.0f, (float(i / kColumns) + 0.5f) * kCell, 1.0f);
    rCharacter.pUnit = pUnits->SpawnUnitByNameAt("npc", vAt, TVector4(0, 0, 1, 1));
    if (!rCharacter.pUnit) break;
    pNames->SetUnitName(TPString8(("npc" + std::to_string(i)).c_str()), rCharacter.pUnit->GetId());
    rCharacter.pComponent = rCharacter.pUnit->GetComponent<ANPCBehaviourComponent>();
    rCharacter.pSteer = new (pSlot + sizeof(AInteriorSteer) * size_t(i)) AInteriorSteer;
    rCharacter.pSteer->Initialise(rCharacter.pUnit, vAt, TVector4(0, 0, 1, 1), 0);
    rCharacter.pSteer->SetNetwork(pNetwork);
  }
  if (!aCharacters.back().pSteer || !aCharacters.back().pComponent) a_rState.SkipWithError("the characters could not be made");

  const TFLOAT fStep = 1.0f / 30.0f;
  int64_t iStarted = 0, iArrived = 0;
  for (auto _ : a_rState)
  {
    if (!aCharacters.back().pSteer) break;
    for (int iFrame = 0; iFrame < kFrames; iFrame++)
    {
      if (iFrame % kFramesPerPhase == 0) pTime->ChangePhaseOfDay((pTime->GetCurrentDayPhase() + 1) % AGameTimeManager::NUM_DAY_PHASES, TFALSE, TTRUE);
      pManager->OnUpdate(fStep);
      for (Character& rCharacter : aCharacters)
      {
        rCharacter.pComponent->Update(fStep);
        // The activity's state machine sends the character to its spot.
        const TINT32 iLocation = rCharacter.pComponent->GetCurrentLocation();
        if (iLocation != rCharacter.iLocation)
        {
          rCharacter.iLocation = iLocation;
          const char* szSpot = pManager->GetLocationName(iLocation);
          if (szSpot && rCharacter.pSteer->Command_SeekGoal(TPString8(szSpot))) iStarted++;
        }
        const TBOOL bWalking = rCharacter.pSteer->IsPathActive();
        rCharacter.pSteer->OnUpdate(fStep);
        iArrived += bWalking && rCharacter.pSteer->HasArrived();
      }
    }
  }
  a_rState.counters["walks_started"] = double(iStarted);
  a_rState.counters["walks_ended"] = double(iArrived);
  a_rState.counters["per_npc_frame"] =
      benchmark::Counter(double(kNPCs) * double(kFrames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

  for (Character& rCharacter : aCharacters)
    if (rCharacter.pSteer) rCharacter.pSteer->~AInteriorSteer();
  delete pManager;
  AAssetLoader::Close(AAssetType_Startup);
  AGameLoader::SetMainGameLoaded(TFALSE);
  delete pQuests;
  delete pTime;
  delete pFSMs;
  delete pNetworks;
  delete pUnits;
  delete pOwnNames;
  delete pKinematics;
  delete pSteers;
}
BENCHMARK(BM_NPCSchedules)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
