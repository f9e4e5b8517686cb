// Animation interfaces per frame.
//
// BM_CrossfadeFrame: interfaces playing "walk" and "run" (1 s loops with 20
// breakpoints each), each asking for the other animation every 30 frames,
// so that crossfades through the default transition run all the time;
// every frame the skeleton instance's clocks advance by 1/60 s and the
// interface updates (entries, successors, breakpoint scans, events).
// Entries come from one pool of 100 shared by every interface, so 50
// interfaces live at once (each needs a spare entry while its successor
// starts): one iteration is 10 frames of 50 interfaces, 500 interface
// frames. "time_per_interface" is the time of one interface's frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Animation/AVorlenAnimationInterface.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/KVZWriter.h"
#include "File/TKVZ.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr int kInterfaces = 50;
constexpr int kFramesPerIteration = 10;
constexpr int kBreakpoints = 20;
// Longer than one iteration's 10 frames, so a given interface switches once in every three
// iterations; its frame count therefore has to carry over from one iteration to the next.
constexpr int kSwitchFrames = 30;
constexpr TFLOAT kFrameTime = 1.0f / 60.0f;

// Builds the properties of one looping animation. The exported name must match a sequence of the
// skeleton in WriteFiles, while the plain name is the one PlayAnimation is given.
fixtures::PropertyBlock Animation(const char* a_szName, const char* a_szExported)
{
  fixtures::PropertyBlock oBlock;
  oBlock.Add("Name", fixtures::PropertyValue::String(a_szName));
  oBlock.Add("ExportedName", fixtures::PropertyValue::String(a_szExported));
  oBlock.Add("Loop", fixtures::PropertyValue::Bool(true));
  for (int i = 0; i < kBreakpoints; i++)
  {
    fixtures::PropertyBlock oBreakpoint;
    oBreakpoint.Add("Type", fixtures::PropertyValue::String("Debug"));
    // The half step centres each breakpoint in its slot: 0.025, 0.075 and so on up to 0.975. None
    // falls on the loop point, and at 60 frames per second they lie midway between frames (1.5,
    // 4.5, ...), so rounding cannot push one into a neighbouring frame.
    oBreakpoint.Add("Time", fixtures::PropertyValue::Float((float(i) + 0.5f) / float(kBreakpoints)));
    oBlock.Add("Breakpoint", fixtures::PropertyValue::Block(oBreakpoint));
  }
  return oBlock;
}

// A skeleton of two 1 s sequences and a set of "walk" and "run" on them.
void WriteFiles()
{
  fixtures::Skeleton oSkeleton;
  oSkeleton.oBones = {{"Root", -1, TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}}, {"Spine", 0, TQuaternion::IDENTITY, {0.0f, 1.0f, 0.0f}}};
  oSkeleton.oSequences = {{"Walk", 0, 0, 1.0f, {}}, {"Run", 0, 0, 1.0f, {}}};
  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  oWriter.AddSymbol("Skeleton", rSection, fixtures::AddSkeleton(rSection, oSkeleton).uiRecord);
  fixtures::PropertyBlock oSet;
  oSet.Add("Name", fixtures::PropertyValue::String("bench"));
  oSet.Add("NamedAnimation", fixtures::PropertyValue::Block(Animation("walk", "Walk")));
  oSet.Add("NamedAnimation", fixtures::PropertyValue::Block(Animation("run", "Run")));
  fixtures::PropertyBlock oMain;
  oMain.Add("NamedAnimationSet", fixtures::PropertyValue::Block(oSet));
  // The tree goes in under "Main" beside "Skeleton"; TBenchScene looks both up after loading the
  // file.
  oWriter.AddSymbol("Main", rSection, fixtures::AddPropertyTree(rSection, oMain));
  oWriter.WriteFile("anims.kvz");
}

// Owns what all interfaces share: the loaded file, the skeleton in it and the animation set. Any
// failed step of the setup aborts the process, because timings from a half-built scene would mean
// nothing.
class TBenchScene
{
public:
  TBenchScene()
  {
    std::string oTemplate = (std::filesystem::temp_directory_path() / "vorlen-animbench-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so oTemplate holds the real folder
    // name afterwards. Changing into it makes the relative paths "Logs" and "anims.kvz" land
    // there.
    if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
    m_oPath = oTemplate;
    std::filesystem::create_directories("Logs");
    TUtil::VorlenCreate(TUtil::VORLENParams());
    // The pool has to be in place before the first TPString8 is made, which happens in the check
    // at the end of this constructor.
    TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
    WriteFiles();
    if (m_oKVZ.Load("anims.kvz", 0) != TKVZ::LOAD_OK) abort();
    m_pSkeleton = TSkeleton::FromKVZ(m_oKVZ, "Skeleton");
    const PBProperties* pMain = PBProperties::GetMainFromKVZ(m_oKVZ);
    if (!m_pSkeleton || !pMain) abort();
    m_pSet = new ANamedAnimationSet;
    m_pSet->Create(pMain->GetProperty("NamedAnimationSet")->GetProperties(), m_pSkeleton);
    // Without this check, a set that lost its breakpoints would still run and merely look faster.
    if (!m_pSet->GetNamedAnimation(TPString8("run")) || m_pSet->GetNamedAnimation(TPString8("run"))->GetBreakpoints().Size() != kBreakpoints)
      abort();
  }

  ~TBenchScene()
  {
    // The set was created from properties and a skeleton of the loaded file, so its reference is
    // dropped before the file is closed, and the folder goes last.
    m_pSet = TNULL;
    m_oKVZ.Close();
    std::filesystem::remove_all(m_oPath);
  }

  TSkeleton* Skeleton() const { return m_pSkeleton; }
  ANamedAnimationSet* Set() const { return m_pSet; }
  // The benchmark does not run the system manager's own update, so the frame counter is moved on
  // by hand, once per simulated frame and not once per interface.
  void NextFrame() { g_oSystemManager.m_pSystemTimer->m_uiFrameCount++; }

private:
  std::string m_oPath;
  TKVZ m_oKVZ;
  TSkeleton* m_pSkeleton = TNULL;
  TObjectRef<ANamedAnimationSet> m_pSet;
};

TBenchScene& Scene()
{
  // Built on the first call and kept until exit: the library may call the benchmark function
  // several times while it settles on an iteration count, and the files should be written only
  // once.
  static TBenchScene s_oScene;
  return s_oScene;
}

struct TAnimated
{
  TSkeletonInstance* pSkeletonInstance = TNULL;
  AVorlenAnimationInterface oInterface;
  int iFrame = 0;
  bool bRunning = false;
};

void BM_CrossfadeFrame(benchmark::State& a_rState)
{
  TBenchScene& rScene = Scene();
  const TPString8 strWalk("walk");
  const TPString8 strRun("run");
  // Held by pointer so that growth of the vector never moves an interface.
  std::vector<std::unique_ptr<TAnimated>> oAnimated;
  for (int i = 0; i < kInterfaces; i++)
  {
    auto pAnimated = std::make_unique<TAnimated>();
    pAnimated->pSkeletonInstance = rScene.Skeleton()->CreateInstance(TTRUE);
    pAnimated->oInterface.SetSkeletonInstance(pAnimated->pSkeletonInstance);
    pAnimated->oInterface.SetAnimationSet(rScene.Set());
    pAnimated->oInterface.PlayAnimation(strWalk, -1.0f, TFALSE);
    // Spreads the switches over the frames. Interface 29 switches on the first frame and interface
    // 0 on the thirtieth; with 50 interfaces over 30 starting values, one or two switch in each
    // frame.
    pAnimated->iFrame = i % kSwitchFrames;
    oAnimated.push_back(std::move(pAnimated));
  }

  TINT32 iEvents = 0;
  for (auto _ : a_rState)
  {
    for (int f = 0; f < kFramesPerIteration; f++)
    {
      rScene.NextFrame();
      for (auto& rpAnimated : oAnimated)
      {
        TAnimated& rAnimated = *rpAnimated;
        if (++rAnimated.iFrame == kSwitchFrames)
        {
          rAnimated.iFrame = 0;
          // Every interface starts on "walk" with bRunning false, so the first switch asks for
          // "run" and each request differs from the one before.
          rAnimated.bRunning = !rAnimated.bRunning;
          rAnimated.oInterface.PlayAnimation(rAnimated.bRunning ? strRun : strWalk, -1.0f, TFALSE);
        }
        // The clocks advance before the interface updates, so that Update works with this frame's
        // time.
        rAnimated.pSkeletonInstance->UpdateTime(kFrameTime);
        // A new list for each update, so the count added below covers this frame alone.
        AVorlenAnimationInterface::AnimEventList oEvents;
        rAnimated.oInterface.Update(kFrameTime, oEvents);
        iEvents += oEvents.GetNumEvents();
      }
    }
    benchmark::DoNotOptimize(iEvents);
  }
  // The rate flag gives interface frames per second and kInvert turns that into seconds per
  // interface frame: an iteration of 1 ms over 500 interface frames reports 2 microseconds.
  a_rState.counters["time_per_interface"] =
      benchmark::Counter(double(kInterfaces * kFramesPerIteration), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  a_rState.counters["events_per_interface_frame"] =
      double(iEvents) / double(a_rState.iterations() * kInterfaces * kFramesPerIteration);
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kInterfaces * kFramesPerIteration);

  for (auto& rpAnimated : oAnimated)
  {
    // The interfaces live until oAnimated goes out of scope, which is after their skeleton
    // instances are deleted, so their lists are emptied first.
    rpAnimated->oInterface.ClearLists();
    rpAnimated->pSkeletonInstance->Delete();
  }
}

}  // namespace

BENCHMARK(BM_CrossfadeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
