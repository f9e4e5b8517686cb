// The particle effects' frame.
//
// BM_ParticleFrame: 50 effects of one continuous emitter each (40 particles
// a second living 1 s), warmed up for 2 s so that about 2,000 particles are
// alive; each iteration is one frame of the effects manager at 60 frames a
// second: every particle ages and moves, the dead go back to the particle
// system's blocks and new ones start. The time is that of one frame, in
// microseconds; "particles" the count alive at the end.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "FX/AParticleEffectManager.h"
#include "FX/AParticleEmitter.h"
#include "FX/AParticleInstance.h"
#include "FX/AParticleLibrary.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr int kEffects = 50;
constexpr float kFrame = 1.0f / 60.0f;

AParticleEffectManager* CreateEffects()
{
  std::string oTemplate = "/tmp/particlebench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) return nullptr;
  mkdir("Logs", 0700);
  TUtil::VORLENParams oParams;
  oParams.szName = "particlebench";
  TUtil::VorlenCreate(oParams);

  AParticleEffectManager* pEffects = new AParticleEffectManager;
  pEffects->LoadParticleLibrary("");
  AParticleLibrary::EmitterRecord oEmitter = {};
  oEmitter.iKind = AParticleLibrary::EMITTER_CONTINUOUS;
  oEmitter.iMotion = AParticleEmitter::MOTION_RISE;
  oEmitter.fRate = 40.0f;
  oEmitter.fLife = 1.0f;
  oEmitter.fSpeed = 1.5f;
  oEmitter.fSpread = 0.6f;
  oEmitter.fGravity = -0.5f;
  oEmitter.fSizeStart = 0.3f;
  oEmitter.fSizeEnd = 1.0f;
  oEmitter.uiColour = 0xFFFFFFFFu;
  oEmitter.fJitter = 0.2f;
  AParticleLibrary::EffectType oType;
  oType.oName = "smoke";
  oType.iKind = AParticleLibrary::TYPE_EMITTERS;
  oType.iNumEmitters = 1;
  oType.aEmitters[0] = oEmitter;
  const TINT32 iType = g_pParticleLibrary->AddEffectType(oType, AParticleLibrary::Material());
  for (int i = 0; i < kEffects; i++)
  {
    const TVector4 oPosition(float(i % 10) * 3.0f, 0.0f, float(i / 10) * 3.0f, 1.0f);
    if (!pEffects->CreateEffect(iType, oPosition, TVector4(0.0f, -1.0f, 0.0f, 0.0f))) return nullptr;
  }
  for (float t = 0.0f; t < 2.0f; t += kFrame) pEffects->UpdateEffects(kFrame);
  return pEffects;
}

int CountParticles(AParticleEffectManager* a_pEffects)
{
  int iCount = 0;
  for (auto it = a_pEffects->GetEffects().Begin(); it != a_pEffects->GetEffects().End(); ++it) iCount += it->GetParticleInstance()->GetNumParticles();
  return iCount;
}

void BM_ParticleFrame(benchmark::State& a_rState)
{
  static AParticleEffectManager* s_pEffects = CreateEffects();
  if (!s_pEffects)
  {
    a_rState.SkipWithError("no effects");
    return;
  }
  for (auto _ : a_rState) s_pEffects->UpdateEffects(kFrame);
  a_rState.counters["particles"] = double(CountParticles(s_pEffects));
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
