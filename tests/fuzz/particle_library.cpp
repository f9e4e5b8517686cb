// Reads a particle library ("fx.kvz": "Header", "MaterialManager",
// "ModelManager") through the particle-effect manager, then makes an effect
// of every type it kept and runs them for some frames.
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "fx.kvz"));
    double dSum = 0.0;
    {
      AParticleEffectManager oEffects;
      oEffects.LoadParticleLibrary("fx");
      for (TINT32 i = 0; g_pParticleLibrary && i < g_pParticleLibrary->GetNumEffectTypes(); i++)
        oEffects.CreateEffect(i, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.3f, -1.0f, 0.2f, 0.0f));
      for (TINT32 iFrame = 0; iFrame < 8; iFrame++) oEffects.OnUpdate(0.1f);
      for (auto it = oEffects.GetEffects().Begin(); it != oEffects.GetEffects().End(); ++it)
        dSum += it->GetParticleInstance()->GetNumParticles() + it->GetWorldMatrix().m_f41;
      dSum += oEffects.GetNumEffects() + oEffects.FindEffectType("dustpuff");
    }
    fuzz::Keep(dSum);
    fuzz::Serve({});
  });
}
