// The interaction manager's two hot paths, in microseconds: the candidate
// search of one assignment (300 interactions with their requirements
// evaluated over 17 units, the highest priority kept, one per interaction
// set), and one frame of 32 running sequences (each calls a native every
// frame and waits on its result).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ARandom.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;
using fixtures::PropertyNode;

namespace {

// The search runs over kInteractions definitions written by Setup and kUnits units spawned by
// BM_CandidateSearch.
constexpr int kInteractions = 300;
constexpr int kUnits = 17;
// Setup and BM_CandidateSearch both index this with a remainder of 3, so 17 units come out as 6
// cows, 6 chickens and 5 farmers. The names must match the unit types Setup writes.
const char* const kTypes[] = {"cow", "chicken", "farmer"};

// A list of pairs rather than a map: it keeps the order of the entries and allows a repeated key,
// which the ten "unittype" requirements need.
typedef std::vector<std::pair<std::string, PropertyNode>> Entries;

PropertyNode Type(const char* a_szName)
{
  return PropertyNode::Block({{"Unit", PropertyNode::Block({{"Name", PropertyNode::String(a_szName)},
                                                            {"TClass", PropertyNode::String("AUnit")},
                                                            {"Steer", PropertyNode::String("AStationarySteer")}})},
                              {"AInteractionComponentData", PropertyNode::Block({})}});
}

// A temporary folder with the unit types and the interaction files: the
// 300 interactions of the search (untriggered; two or three of the three
// types, four priorities, sets of four) and "loop" for the frame, which
// waits on amiscfunctions.not (true) returning true, so never ends.
void Setup()
{
  // Both benchmarks build a World, and the library may call a benchmark function several times to
  // settle its iteration count, so the files and the process-wide setup are made on the first call
  // only.
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/interactionbench.XXXXXX";
  // mkdtemp fills in the six X in place, hence the writable data(). The chdir makes the relative
  // paths below land in the new folder; on failure the process stops before it writes anything
  // elsewhere.
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  // Static because the exit handler captures nothing. It is constructed before the handler is
  // registered, so it is destroyed after the handler has run and the path is still valid there.
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  std::filesystem::create_directories("Data/Units");
  std::filesystem::create_directories("Data/Interactions");
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  TGetClass(AMiscFunctions).Initialize();

  // These are the four names that Spawn is later asked for. "looper" stays out of kTypes, so no
  // interaction of the search requires it.
  fixtures::PropertyTreeWriter::WriteFile(AUnitManager::UNIT_TYPES_FILE, PropertyNode::Block({{"cow", Type("cow")},
                                                                                              {"chicken", Type("chicken")},
                                                                                              {"farmer", Type("farmer")},
                                                                                              {"looper", Type("looper")}}));
  fixtures::PropertyTreeWriter::WriteFile("Data/Interactions/prioritytypes.kvz",
                                          PropertyNode::Block({{"priorityrange", PropertyNode::Block({{"minpriority", PropertyNode::Int(0)},
                                                                                                      {"maxpriority", PropertyNode::Int(100)}})},
                                                               {"prioritytypes", PropertyNode::Strings({"urgent", "high", "normal", "low"})}}));
  fixtures::PropertyTreeWriter::WriteFile(
      "Data/Interactions/ActivitySets1.kvc",
      PropertyNode::Block({{"activityset", PropertyNode::Block({{"functioncall", PropertyNode::Block({{"table", PropertyNode::String("amiscfunctions")},
                                                                                                      {"function", PropertyNode::String("not")},
                                                                                                      {"arguments", PropertyNode::Bool(true)},
                                                                                                      {"blockuntilmet", PropertyNode::Bool(true)},
                                                                                                      {"result", PropertyNode::Bool(true)}})}})}}),
      true);

  Entries aRequirements;
  const char* const aszCategories[] = {"primary", "secondary", "auxiliary"};
  // Gives nine requirements, one for each pair of type and category, such as "cow_primary"
  // matching "cow". The interactions below refer to them by these names, so both places must build
  // the same text.
  for (const char* szType : kTypes)
    for (const char* szCategory : aszCategories)
      aRequirements.emplace_back("unittype", PropertyNode::Block({{"name", PropertyNode::String(std::string(szType) + "_" + szCategory)},
                                                                  {"match", PropertyNode::String(szType)},
                                                                  {"category", PropertyNode::String(szCategory)}}));
  aRequirements.emplace_back("unittype", PropertyNode::Block({{"name", PropertyNode::String("looper")}, {"match", PropertyNode::String("looper")}}));
  // The requirements share one file with the interactions and are its first entry, ahead of the
  // 300 of the search and "iloop".
  Entries aInteractions = {{"r", PropertyNode::Block(aRequirements)}};
  const char* const aszPriorities[] = {"urgent", "high", "normal", "low"};
  for (int i = 0; i < kInteractions; i++)
  {
    // Even numbers need two units, odd ones three. The list of requirement names below has the
    // same length as this count.
    const int iUnits = 2 + i % 2;
    // The base-3 digits of i choose the types. For i = 23: 23 % 3 = 2 gives "farmer_primary", 7 %
    // 3 = 1 gives "chicken_secondary" and, as 23 is odd, 2 % 3 = 2 adds "farmer_auxiliary".
    std::vector<std::string> aNames = {std::string(kTypes[i % 3]) + "_primary", std::string(kTypes[(i / 3) % 3]) + "_secondary"};
    if (iUnits == 3) aNames.push_back(std::string(kTypes[(i / 9) % 3]) + "_auxiliary");
    // (Appended, not "i" + text: GCC 12 warns wrongly on that form.)
    std::string oName = "i", oSet = "set";
    oName += std::to_string(i);
    // Numbers 75 apart share a set: 0, 75, 150 and 225 are all in "set0". Their priorities come
    // from (i / 7) % 4 and are urgent, normal, high and urgent, so a set mixes priorities.
    oSet += std::to_string(i % 75);
    aInteractions.emplace_back(oName,
                               PropertyNode::Block({{"preconditions", PropertyNode::Strings({"start"})},
                                                    {"numunits", PropertyNode::Int(iUnits)},
                                                    {"priority", PropertyNode::String(aszPriorities[(i / 7) % 4])},
                                                    {"chance", PropertyNode::Float(0.25f + 0.05f * float(i % 10))},
                                                    {"interactionset", PropertyNode::String(oSet)},
                                                    {"requirements", PropertyNode::Strings(aNames)},
                                                    {"activities", PropertyNode::Block({{"a", PropertyNode::Array({PropertyNode::Int(0)})}})}}));
  }
  // One unit is enough, so each "looper" spawned by BM_FrameOf32Sequences can carry a sequence of
  // its own. The trigger is the name passed to AssignInteraction there.
  aInteractions.emplace_back("iloop", PropertyNode::Block({{"trigger", PropertyNode::String("loop")},
                                                           {"numunits", PropertyNode::Int(1)},
                                                           {"requirements", PropertyNode::Strings({"looper"})},
                                                           {"activities", PropertyNode::Block({{"a", PropertyNode::Array({PropertyNode::Int(0)})}})}}));
  fixtures::PropertyTreeWriter::WriteFile("Data/Interactions/AllInteractions.kvc", PropertyNode::Block(aInteractions), true);
}

// The pools, the unit manager and the interaction manager of one run.
struct World
{
  // The members are already constructed, in the order they are declared, when this body runs.
  // Setup comes before the two Create calls so that the data files exist by then.
  World()
  {
    Setup();
    pUnits->Create();
    if (!pInteractions->Create()) pInteractions = nullptr;
  }
  // Deletes in the reverse order of construction: the managers go before the pools. pInteractions
  // may be null here, which delete accepts.
  ~World()
  {
    delete pInteractions;
    delete pUnits;
    delete pKinematics;
    delete pSteers;
  }
  // Places units on a grid of six columns, one unit of distance apart: index 16 stands at x = 4, z
  // = 2. Callers check the result for null before they use it.
  AUnit* Spawn(const char* a_szType, int a_iIndex)
  {
    return pUnits->SpawnUnitByNameAt(a_szType, TVector4(float(a_iIndex % 6), 0.0f, float(a_iIndex / 6), 1.0f), TVector4(0, 0, 1, 1));
  }

  ARandom oRandom;
  // The instance of the natives' table.
  AMiscFunctions oMisc;
  ASteerPool* pSteers = new ASteerPool;
  AKinematicsPool* pKinematics = new AKinematicsPool;
  AUnitManager* pUnits = new AUnitManager;
  AInteractionManager* pInteractions = new AInteractionManager;
};

// The world, the units and the sequence are prepared once, outside the timed loop, so an iteration
// is a single BuildCandidates call on unchanged input.
void BM_CandidateSearch(benchmark::State& a_rState)
{
  World oWorld;
  // World sets the pointer to null when Create fails, so this test has to come before any use of
  // it.
  if (!oWorld.pInteractions)
  {
    a_rState.SkipWithError("the interaction manager was not created");
    return;
  }
  AInteractionUnitList oList;
  for (int i = 0; i < kUnits; i++)
  {
    AUnit* pUnit = oWorld.Spawn(kTypes[i % 3], i);
    if (!pUnit)
    {
      a_rState.SkipWithError("a unit could not be made");
      return;
    }
    oList.Add(pUnit);
  }
  oList.m_bSkipChance = TTRUE;
  AInteractionSequence& rSequence = oWorld.pInteractions->GetSequencePool().GetSequence(0);
  // The interactions of the search list "start" as their precondition, so the sequence is given
  // the manager's start latch before the first search.
  rSequence.SetLatch(oWorld.pInteractions->GetStartLatch(), TTRUE, TFALSE);
  TINT32 iFound = 0;
  for (auto _ : a_rState)
  {
    AInteractionManager::Candidates* pCandidates = oWorld.pInteractions->BuildCandidates(&rSequence, TTRUE, &oList, TPString8());
    iFound += pCandidates->GetNumCandidates();
  }
  // iFound sums over all iterations; the division gives the mean number of candidates per search.
  a_rState.counters["candidates"] = double(iFound) / double(a_rState.iterations());
}
BENCHMARK(BM_CandidateSearch)->Unit(benchmark::kMicrosecond);

// Fills the sequence pool before timing starts, one unit to a sequence, and then times OnUpdate
// alone.
void BM_FrameOf32Sequences(benchmark::State& a_rState)
{
  World oWorld;
  if (!oWorld.pInteractions)
  {
    a_rState.SkipWithError("the interaction manager was not created");
    return;
  }
  for (int i = 0; i < AInteractionSequencePool::NUM_SEQUENCES; i++)
  {
    AUnit* pUnit = oWorld.Spawn("looper", i);
    // The null test comes first, so a unit that failed to spawn is not passed on. A single failed
    // start ends the run, since the time is meant for a full pool.
    if (!pUnit || !oWorld.pInteractions->AssignInteraction(pUnit, TPString8("loop"),
                                                           AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_NO_NEIGHBOURS))
    {
      a_rState.SkipWithError("a sequence could not be started");
      return;
    }
  }
  // Each iteration advances by a fixed thirtieth of a second, however long the call really takes.
  for (auto _ : a_rState) oWorld.pInteractions->OnUpdate(1.0f / 30.0f);
  // Every sequence still waits on its call: a frame of fewer timed less.
  const TINT32 iRunning = oWorld.pInteractions->GetSequencePool().GetNumUsed();
  a_rState.counters["sequences"] = double(iRunning);
  // Checked once after the loop, outside the timing; nothing in the loop assigns new sequences to
  // replace one that ended.
  if (iRunning != AInteractionSequencePool::NUM_SEQUENCES) a_rState.SkipWithError("the sequences did not keep running");
}
BENCHMARK(BM_FrameOf32Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
