// Skinning matrices per frame.
//
// BM_SkeletonFrame: 100 instances of a 40-bone skeleton, each blending two
// looping base animations (31 keys per bone, rotations and translations),
// advanced by 1/60 s and posed every frame (UpdateTime, then UpdateState).
// "time_per_instance" is the time of one instance's frame; the argument is
// the interpolation mode (0 normalised lerp, 1 spherical).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/AnimationWriter.h"
#include "Fixtures/KVZWriter.h"
#include "File/TFileManager.h"
#include "File/TKVZ.h"
#include "Render/TKeyframeLibraryManager.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace {

constexpr int kBones = 40;
constexpr int kKeys = 31;
constexpr int kInstances = 100;
// A relative name, so both writing and loading depend on the scene having changed into its
// temporary folder first.
const char* const kFileName = "skeleton.kvz";

TQuaternion RandomRotation(std::mt19937& a_rRandom)
{
  std::uniform_real_distribution<float> oAngle(-3.0f, 3.0f);
  TVector3 vAxis(oAngle(a_rRandom), oAngle(a_rRandom), oAngle(a_rRandom) + 0.1f);
  vAxis.Normalize();
  TQuaternion oRotation;
  oRotation.SetRotation(vAxis, oAngle(a_rRandom));
  return oRotation;
}

// A library of kBones * kKeys rotation and translation keys per sequence and
// a skeleton of kBones bones (each the child of one of the bones before it)
// with two sequences keyed on every bone.
void WriteFile()
{
  // The fixed seed repeats the same sequence of random numbers on each run, so timings can be
  // compared between runs.
  std::mt19937 oRandom(7);
  std::uniform_real_distribution<float> oCoord(-1.0f, 1.0f);
  fixtures::KeyLibrary oLibrary{"bench", {}, {}, {}};
  fixtures::Skeleton oSkeleton;
  oSkeleton.iAnimationSlots = 4;
  for (int i = 0; i < kBones; i++)
  {
    // The root is handled apart, which also avoids a modulus by zero. Bone 1 can only get parent
    // 0, and bone 5 gets one of 0 to 4, so parents come before their children.
    const int16_t iParent = i == 0 ? -1 : int16_t(oRandom() % unsigned(i));
    oSkeleton.oBones.push_back({"bone" + std::to_string(i), iParent, RandomRotation(oRandom), {oCoord(oRandom), oCoord(oRandom), 1.0f}});
  }
  for (int s = 0; s < 2; s++)
  {
    fixtures::Sequence oSequence{s == 0 ? "walk" : "run", 0, 0, s == 0 ? 1.0f : 0.7f, {}};
    for (int i = 0; i < kBones; i++)
    {
      fixtures::Track oTrack{fixtures::Track::kTranslate, 0, {}};
      for (int k = 0; k < kKeys; k++)
      {
        // Key times spread over the whole 16-bit range: k = 0 gives 0, k = 15 gives 32767 and k =
        // 30 gives 65535. The library sizes are read before the pushes below, so they are the
        // indices of the keys about to be added. The last index is 2 * 40 * 31 - 1 = 2479, well
        // within 16 bits.
        oTrack.oKeys.push_back({uint16_t(k * 65535 / (kKeys - 1)), uint16_t(oLibrary.oQKeys.size()), uint16_t(oLibrary.oTKeys.size())});
        oLibrary.oQKeys.push_back(RandomRotation(oRandom));
        oLibrary.oTKeys.push_back({oCoord(oRandom), oCoord(oRandom), oCoord(oRandom)});
      }
      oSequence.oTracks.push_back(oTrack);
    }
    oSkeleton.oSequences.push_back(oSequence);
  }

  fixtures::KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  oWriter.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, oLibrary).uiHeader);
  oWriter.AddSymbol("Skeleton", rSection, fixtures::AddSkeleton(rSection, oSkeleton).uiRecord);
  oWriter.WriteFile(kFileName);
}

// Owns everything the benchmark loads, from the temporary folder to the timer. The constructor
// aborts on a failed step it checks, so a finished scene has a skeleton and a library.
class TBenchScene
{
public:
  TBenchScene()
  {
    std::string oTemplate = (std::filesystem::temp_directory_path() / "vorlen-bench-XXXXXX").string();
    if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
    m_oPath = oTemplate;
    WriteFile();
    TFileManager::Create();
    if (m_oKVZ.Load(kFileName, 0) != TKVZ::LOAD_OK) abort();
    m_pSkeleton = TSkeleton::FromKVZ(m_oKVZ, "Skeleton");
    m_pLibrary = m_oManager.LoadLibraryFromKVZ(&m_oKVZ, "keylib");
    if (!m_pSkeleton || !m_pLibrary) abort();
    // The skeleton's sequences refer to keys by index, so its library instance has to be tied to
    // the loaded library before an animation can be posed.
    m_pSkeleton->GetKeyLibraryInstance().Create(m_pLibrary);
    g_oSystemManager.m_pSystemTimer = &m_oTimer;
  }

  ~TBenchScene()
  {
    // The global pointer is cleared first because the timer it points to is a member of this
    // object. Then the library instance goes before the library, and the folder is removed only
    // once the file is closed.
    g_oSystemManager.m_pSystemTimer = TNULL;
    m_pSkeleton->GetKeyLibraryInstance().Destroy();
    m_oManager.UnloadLibrary(m_pLibrary);
    m_oKVZ.Close();
    TFileManager::Destroy();
    std::filesystem::remove_all(m_oPath);
  }

  TSkeleton* Skeleton() const { return m_pSkeleton; }
  // No engine loop runs here, so the frame count of the global timer is stepped by hand.
  void NextFrame() { m_oTimer.m_uiFrameCount++; }

private:
  std::string m_oPath;
  TKVZ m_oKVZ;
  TKeyframeLibraryManager m_oManager;
  TSkeleton* m_pSkeleton = TNULL;
  TKeyframeLibrary* m_pLibrary = TNULL;
  TSystemTimer m_oTimer;
};

TBenchScene& Scene()
{
  // Built on the first call and shared by both interpolation runs; destroyed at program exit.
  static TBenchScene s_oScene;
  return s_oScene;
}

void BM_SkeletonFrame(benchmark::State& a_rState)
{
  TBenchScene& rScene = Scene();
  // The mode is set on the shared skeleton, so each run has to set its own or it would inherit the
  // previous one.
  rScene.Skeleton()->SetQInterpFn(TUINT32(a_rState.range(0)));

  std::vector<TSkeletonInstance*> oInstances;
  for (int i = 0; i < kInstances; i++)
  {
    TSkeletonInstance* pInstance = rScene.Skeleton()->CreateInstance(TTRUE);
    pInstance->AddAnimation(0, 1.0f, 0.0f);
    // The offset staggers the second animation so that the instances do not all sample the same
    // keys: instance 10 starts at 0.13 and instance 99 at 1.287.
    pInstance->AddAnimation(1, 0.5f, 0.0f)->SetTime(0.013f * float(i));
    oInstances.push_back(pInstance);
  }

  for (auto _ : a_rState)
  {
    // Stepped once per iteration, before the instances, so all 100 are posed within the same frame
    // number.
    rScene.NextFrame();
    for (TSkeletonInstance* pInstance : oInstances)
    {
      pInstance->UpdateTime(1.0f / 60.0f);
      pInstance->UpdateState(TFALSE);
    }
    benchmark::DoNotOptimize(oInstances.back()->GetBone(kBones - 1).m_Transform);
  }
  // The flags turn the count into time / (iterations * 100): a frame of 2 ms shows as 20
  // microseconds per instance.
  a_rState.counters["time_per_instance"] =
      benchmark::Counter(double(kInstances), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * kInstances);

  // The skeleton outlives this call, so without this each further run would leave another 100
  // instances behind.
  for (TSkeletonInstance* pInstance : oInstances) pInstance->Delete();
}

}  // namespace

BENCHMARK(BM_SkeletonFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
