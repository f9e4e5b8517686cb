// One scheduler frame over a tree of 10,000 tasks in three levels: 16
// top-level tasks, 16 children each, 38 grandchildren under each child.
// Every task's update adds the delta to a counter. A second case makes every
// child refuse its update, so the walk skips the grandchildren.
#include <benchmark/benchmark.h>

#include "Vorlen/TScheduler.h"

using namespace Vorlen;

namespace {

class TBenchTask : public TTask
{
  TDECLARE_CLASS(TBenchTask, TTask)

public:
  TBOOL OnUpdate(TFLOAT a_fDeltaTime) override
  {
    m_fTime += a_fDeltaTime;
    return m_bGoOn;
  }

  TFLOAT m_fTime = 0.0f;
  TBOOL m_bGoOn = TTRUE;
};

TDEFINE_CLASS(TBenchTask, TTask, 0, 1)

constexpr int kTop = 16;
constexpr int kChildren = 16;
constexpr int kGrandchildren = 38;
static_assert(kTop + kTop * kChildren + kTop * kChildren * kGrandchildren == 10000);

TBenchTask* Make(TScheduler& a_rScheduler, TTask* a_pParent)
{
  TTask* pTask = a_rScheduler.CreateTask(&TGetClass(TBenchTask), a_pParent);
  pTask->Create();
  return static_cast<TBenchTask*>(pTask);
}

void BuildTree(TScheduler& a_rScheduler, TBOOL a_bChildrenGoOn)
{
  for (int t = 0; t < kTop; t++)
  {
    TBenchTask* pTop = Make(a_rScheduler, TNULL);
    for (int c = 0; c < kChildren; c++)
    {
      TBenchTask* pChild = Make(a_rScheduler, pTop);
      pChild->m_bGoOn = a_bChildrenGoOn;
      for (int g = 0; g < kGrandchildren; g++) Make(a_rScheduler, pChild);
    }
  }
}

void BM_SchedulerUpdate(benchmark::State& a_rState)
{
  TScheduler oScheduler;
  BuildTree(oScheduler, a_rState.range(0) != 0);
  for (auto _ : a_rState) oScheduler.Update(1.0f / 60.0f);
  a_rState.counters["tasks"] = oScheduler.GetTree().Count();
  a_rState.counters["frames/s"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SchedulerUpdate)->ArgName("all")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
