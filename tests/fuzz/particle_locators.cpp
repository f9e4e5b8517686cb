// Reads a particle-effect locator list ("data\Particles\LocatorLists\list")
// over a small library made in code, then shows the enabled locators'
// effects, switches every flag and clears them.
#include "FX/AParticleEffectLocatorManager.h"
#include "FX/AParticleEffectManager.h"
#include "FX/AParticleLibrary.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

// Fills the particle library by hand with an emitter type, "smoke", and a second type, "shadow",
// then loads the locators from the input. In each of four frames the locators are updated before
// the effects, and the enabled flags are flipped afterwards for the next frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "data/Particles/LocatorLists/list"));
    double dSum = 0.0;
    {
      AParticleEffectManager oEffects;
      AParticleEffectLocatorManager oLocators;
      oEffects.LoadParticleLibrary("");
      AParticleLibrary::EffectType oSmoke;
      oSmoke.oName = "smoke";
      oSmoke.iKind = AParticleLibrary::TYPE_EMITTERS;
      oSmoke.iNumEmitters = 1;
      oSmoke.aEmitters[0] = AParticleLibrary::EmitterRecord{0, 2, 10.0f, 1.0f, 1.0f, 0.2f, -1.0f, 0.5f, 1.0f, 0xFFFFFFFFu, 0.0f, {0, 0, 0}, 0.1f, 0};
      // The types are added before LoadLocators, and g_pParticleLibrary must be set by now, as it
      // is used without a null test.
      g_pParticleLibrary->AddEffectType(oSmoke, AParticleLibrary::Material());
      g_pParticleLibrary->AddEffectType("shadow", TNULL);
      dSum += oLocators.LoadLocators("list");
      for (TINT32 iFrame = 0; iFrame < 4; iFrame++)
      {
        oLocators.OnUpdate(0.1f);
        oEffects.OnUpdate(0.1f);
        // A locator loaded as enabled is on in frames 0 and 2 and off in 1 and 3, unless an update
        // changes the flag itself.
        for (TINT32 i = 0; i < oLocators.GetNumLocators(); i++) oLocators.GetLocator(i).m_uiFlags ^= AParticleEffectLocatorManager::LOCATOR_FLAG_ENABLED;
      }
      for (TINT32 i = 0; i < oLocators.GetNumLocators(); i++) dSum += oLocators.GetLocator(i).m_iEffectType + oLocators.GetLocator(i).m_vPosition.x;
      dSum += oEffects.GetNumEffects();
      // The locators are cleared while the effect manager still exists.
      oLocators.ClearLocators();
    }
    fuzz::Keep(dSum);
    fuzz::Serve({});
  });
}
