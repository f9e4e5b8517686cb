// Unit state machines at run time. BM_FSMUpdate: 200 units each run a
// three-state machine loaded from a token file, with a native call in every
// pass and a timed transition; one iteration updates every unit once, and
// the counter "us_per_unit_update" is one unit's update in microseconds.
// BM_FunctionRefInvoke: one resolved native ("amiscfunctions::add", two
// arguments) called through AFunctionRef::Invoke; "ns_per_invoke" is one
// call in nanoseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FSM/AFSMInstance.h"
#include "FSM/AFSMManager.h"
#include "FSM/AFunctionRef.h"
#include "Fixtures/ScriptWriter.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr int kUnits = 200;

// Each state adds a different amount to x and leaves after 0.05 s, about three steps of 1/60 s. A
// state thus lasts only a few updates, and transitions are a regular part of the measured load.
const char* const kScript = R"(bench
{
  machine bench
  {
    static float x
    initial state a { x = amiscfunctions::add(x, 1.0) transition t_state > 0.05 { goto b } }
    state b { x = amiscfunctions::add(x, 2.0) transition t_state > 0.05 { goto c } }
    state c { x = amiscfunctions::add(x, 3.0) transition t_state > 0.05 { goto a } }
  }
}
)";

// The engine, the script file, the natives and the manager, once.
AFSMManager* Setup()
{
  // Both benchmarks call this, and the library may run each of them several times; later calls
  // return the same manager, which is kept until the process ends.
  static AFSMManager* s_pManager = nullptr;
  if (s_pManager) return s_pManager;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/fsmbench.XXXXXX";
  // mkdtemp writes the real name over the X's in place, so oTemplate then holds the folder's path.
  // The relative paths below depend on the chdir.
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  // atexit takes a plain function, which cannot capture, so the path has to be static. Registering
  // the handler after the string is constructed makes it run before the string is destroyed.
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  fixtures::WriteScriptFiles(".", AFSMManager::LIST_NAME, fixtures::TokeniseScript(kScript));
  // The script calls amiscfunctions::add, so the natives are set up before the manager loads it.
  TGetClass(AMiscFunctions).Initialize();
  s_pManager = new AFSMManager;
  s_pManager->LoadFSMs(0, AFSMManager::LIST_NAME);
  return s_pManager;
}

void BM_FSMUpdate(benchmark::State& a_rState)
{
  AFSMManager* pManager = Setup();
  AFSM* pFSM = pManager->FindFSM(0, TPString8("bench"));
  if (!pFSM) a_rState.SkipWithError("the machine did not load");
  std::vector<std::unique_ptr<AUnit>> aUnits;
  std::vector<std::unique_ptr<AFSMInstance>> aInstances;
  std::vector<ATaggedObjectRef> aRefs;
  for (int i = 0; i < kUnits; i++)
  {
    // The references below keep the units' addresses. Holding each unit through its own pointer
    // keeps those addresses valid while the vector grows.
    aUnits.emplace_back(new AUnit);
    aInstances.emplace_back(new AFSMInstance);
    aInstances.back()->Start(pFSM, TNULL);
    aRefs.emplace_back(ATaggedObjectRef::Tag_Unit, aUnits.back().get());
  }
  const TFLOAT fStep = 1.0f / 60.0f;
  const auto oStart = std::chrono::steady_clock::now();
  for (auto _ : a_rState)
    for (int i = 0; i < kUnits; i++) aInstances[size_t(i)]->Update(aRefs[size_t(i)], fStep);
  const double dMicroseconds = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - oStart).count();
  // The clock covers the whole loop, so the total is divided by iterations times units: 50 ms over
  // 1,000 iterations is 50,000 / 200,000 = 0.25 microseconds.
  a_rState.counters["us_per_unit_update"] = dMicroseconds / (double(a_rState.iterations()) * kUnits);
  // Shows that the machines really ran: x grows with the updates, and a missing value is reported
  // as 0.
  const PPropertyValue* pX = aInstances[0]->GetGlobal(0);
  a_rState.counters["x_of_unit_0"] = pX ? double(pX->GetFloat()) : 0.0;
}
BENCHMARK(BM_FSMUpdate)->Unit(benchmark::kMicrosecond);

void BM_FunctionRefInvoke(benchmark::State& a_rState)
{
  Setup();
  AFunctionRef oRef;
  if (!oRef.Find(TPString8("amiscfunctions"), TPString8("add"))) a_rState.SkipWithError("no native");
  // Arguments, context and result are made once and reused, so the loop times the call and not
  // their construction.
  PProperties::PPropertyValueArray oArgs(2);
  oArgs.PushBack(PPropertyValue(1.0f));
  oArgs.PushBack(PPropertyValue(2.0f));
  ATaggedObjectRef oContext;
  PPropertyValue oResult;
  const auto oStart = std::chrono::steady_clock::now();
  for (auto _ : a_rState)
  {
    oRef.Invoke(&oContext, &oResult, oArgs);
    benchmark::DoNotOptimize(oResult);
  }
  const double dNanoseconds = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - oStart).count();
  a_rState.counters["ns_per_invoke"] = dNanoseconds / double(a_rState.iterations());
}
BENCHMARK(BM_FunctionRefInvoke)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
