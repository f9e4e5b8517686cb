// The unit manager's frame: every unit moves (and is entered in the unit
// hash again), then every unit asks the hash for the units within 10 world
// units of it. The counter "per_unit" is the frame's time divided by the
// number of units. The population is the largest the pools allow: every unit
// needs a steer (the steer pool holds 320 small and 40 large ones), a proxy
// (340) and a hash entry (420), so a world cannot hold 2,000 units; the
// benchmark runs 100 and 360 units.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// A unit that walks a small circle around its home each frame.
class ABenchUnit : public AUnit
{
  TDECLARE_CLASS(ABenchUnit, AUnit)

public:
  TBOOL UpdateMovement(TFLOAT a_fElapsed) override
  {
    m_fAngle += a_fElapsed;
    SetPosition(TVector4(m_vHome.x + std::cos(m_fAngle), 0.0f, m_vHome.z + std::sin(m_fAngle), 1.0f));
    return TTRUE;
  }

  TVector4 m_vHome = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  TFLOAT m_fAngle = 0.0f;
};

TDEFINE_CLASS(ABenchUnit, AUnit, 0, 1)

// A still steer with a small hash radius, in a small and a large size.
class ABenchSteer : public AStationarySteer
{
  TDECLARE_CLASS(ABenchSteer, AStationarySteer)

public:
  TFLOAT GetHashRadius() override { return 0.25f; }
};

TDEFINE_CLASS(ABenchSteer, AStationarySteer, 0, 1)

class ABenchBigSteer : public ABenchSteer
{
  TDECLARE_CLASS(ABenchBigSteer, ABenchSteer)

public:
  TUINT8 m_aPadding[ASteerPool::LARGE_STEER_SIZE] = {};
};

TDEFINE_CLASS(ABenchBigSteer, ABenchSteer, 0, 1)

namespace {

void Setup()
{
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/unitbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  std::filesystem::create_directories("Data/Units");
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));

  using fixtures::PropertyNode;
  auto fnType = [](const char* a_szName, const char* a_szSteer) {
    return PropertyNode::Block({{"Unit", PropertyNode::Block({{"Name", PropertyNode::String(a_szName)},
                                                              {"TClass", PropertyNode::String("ABenchUnit")},
                                                              {"Steer", PropertyNode::String(a_szSteer)}})}});
  };
  fixtures::PropertyTreeWriter::WriteFile(AUnitManager::UNIT_TYPES_FILE,
                                          PropertyNode::Block({{"walker", fnType("walker", "ABenchSteer")},
                                                               {"bigwalker", fnType("bigwalker", "ABenchBigSteer")}}));
}

void BM_UnitFrame(benchmark::State& a_rState)
{
  Setup();
  const int iUnits = int(a_rState.range(0));
  ASteerPool* pSteers = new ASteerPool;
  AKinematicsPool* pKinematics = new AKinematicsPool;
  AUnitManager* pUnits = new AUnitManager;
  pUnits->Create();

  // One unit per cell of 8 x 8, near its middle, 24 to a row.
  std::vector<AUnit*> aUnits;
  for (int i = 0; i < iUnits; i++)
  {
    const TVector4 vHome(-380.0f + 8.0f * float(i % 24), 0.0f, -180.0f + 8.0f * float(i / 24), 1.0f);
    AUnit* pUnit = pUnits->SpawnUnitByNameAt(i < ASteerPool::MAX_NUM_SMALL_STEERS ? "walker" : "bigwalker", vHome, TVector4(0, 0, 1, 1));
    if (!pUnit)
    {
      a_rState.SkipWithError("a unit could not be made");
      break;
    }
    static_cast<ABenchUnit*>(pUnit)->m_vHome = vHome;
    pUnit->SetMovement(TTRUE);
    aUnits.push_back(pUnit);
  }

  TUINT32 uiFound = 0;
  for (auto _ : a_rState)
  {
    pUnits->OnUpdate(1.0f / 30.0f);
    for (AUnit* pUnit : aUnits)
    {
      TUINT32 uiCount = 0;
      pUnits->FindUnitsInRange(pUnit->GetSteer()->GetPositionRef(), 10.0f, uiCount, TFALSE, 20, TFALSE, TNULL);
      uiFound += uiCount;
    }
  }
  // (The count is used below, so it is not given to DoNotOptimize, whose
  // two-alternative constraint GCC 12 can compile wrongly for a local.)
  a_rState.counters["units"] = double(aUnits.size());
  a_rState.counters["found_per_query"] = double(uiFound) / double(a_rState.iterations() * (aUnits.empty() ? 1 : aUnits.size()));
  a_rState.counters["per_unit"] =
      benchmark::Counter(double(aUnits.empty() ? 1 : aUnits.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

  delete pUnits;
  delete pKinematics;
  delete pSteers;
}
BENCHMARK(BM_UnitFrame)->Arg(100)->Arg(360)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
