// Reads the skin-lighting file ("Data\MiscTextures\SkinLighting.kvz") with
// its texture library ("Data\MiscTextures\SkinLighttex.mlq", when the input
// holds one) through ASkinLightingManager, then looks lights up by name and
// reads the textures made for each.
#include "Assets/AMaterialLibraryManager.h"
#include "Render/ASkinLightingManager.h"
#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::GameRenderer();
    static AMaterialLibraryManager* s_pLibraries = [] {
      fuzz::KeptForProcess oKept;
      return new AMaterialLibraryManager;
    }();
    (void)s_pLibraries;
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "Data/MiscTextures/SkinLighting.kvz"));
    ASkinLightingManager* pManager = new ASkinLightingManager;
    double dSum = pManager->GetNumLights();
    for (const char* szName : {"skin", "hide", "coat", ""})
    {
      const ASkinLightingManager::Light* pLight = pManager->FindLight(szName);
      for (TINT32 s = 0; s < 4; s++) dSum += pManager->GetLightTexture(pLight, s) != TNULL;
    }
    fuzz::Keep(dSum);
    delete pManager;
    // The textures it made go at the renderer's next flush.
    fuzz::GameRenderer()->FlushDyingResources();
  });
}
