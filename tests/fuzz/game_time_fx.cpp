// Reads the time-of-day file ("gametimefx.kvz") into the time-of-day
// effects, then blends to every period, overrides with named looks and
// runs frames of the blend.
#include "FX/AGameTimeFXManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "gametimefx.kvz"));
    double dSum = 0.0;
    {
      AGameTimeFXManager oEffects;
      // The result is only summed, not tested, so the blends and overrides below also run after a
      // failed load.
      dSum += oEffects.Load("gametimefx.kvz");
      for (TINT32 iPeriod = 0; iPeriod < AGameTimeFXManager::NUM_COLUMNS; iPeriod++)
      {
        // Even periods pass true and odd ones false, while the last argument grows by a half each
        // time: period 0 gets 0.0, period 3 gets false and 1.5.
        oEffects.BlendToPeriod(iPeriod, iPeriod % 2 == 0, 0.5f * TFLOAT(iPeriod));
        oEffects.OnUpdate(0.25f);
        dSum += oEffects.GetCurrentFX().vFogColour.x + oEffects.GetCurrentFX().fFogEnd;
      }
      for (const char* szName : {"Pool", "DARTS", "Nightmare", "CARLIGHT"})
      {
        // What the lookup returns is handed on unchecked, also for a name the file doesn't hold.
        oEffects.SetOverrideFX(oEffects.FindFX(szName));
        oEffects.OnUpdate(0.1f);
      }
      oEffects.ClearOverrideFX();
      const AGameTimeFX* pFirst = oEffects.GetSettings(0, 0);
      const AGameTimeFX* pLast = oEffects.GetSettings(0, 4);
      // Blend takes references, so both pointers must be set; one record found for both would only
      // mix with itself.
      if (pFirst && pLast && pFirst != pLast)
      {
        AGameTimeFX oMixed;
        AGameTimeFX::Blend(*pFirst, *pLast, 0.3f, oMixed);
        dSum += oMixed.oSkyGradient.m_f11;
      }
    }
    fuzz::Keep(dSum);
    // The effects are destroyed at the end of the block above, before the served files are
    // replaced by an empty list.
    fuzz::Serve({});
  });
}
