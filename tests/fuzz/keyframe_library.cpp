// Loads keyframe libraries (".kfb" files, symbol "keylib") through the
// library manager and reads every key of the pools it accepted.
#include "fuzz/FuzzSupport.h"
#include "Render/TKeyframeLibraryManager.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("anims.kfb", a_pData, a_uiSize);
    TKeyframeLibraryManager oManager;
    TKeyframeLibrary* pLibrary = oManager.LoadLibrary("anims.kfb");
    if (!pLibrary) return;
    TFLOAT fSum = 0.0f;
    for (TINT32 i = 0; i < pLibrary->GetTKeyCount(); i++) fSum += pLibrary->GetTKeys()[i].x;
    for (TINT32 i = 0; i < pLibrary->GetQKeyCount(); i++) fSum += pLibrary->GetQKeys()[i].w;
    for (TINT32 i = 0; i < pLibrary->GetSKeyCount(); i++) fSum += pLibrary->GetSKeys()[i];
    fSum += TFLOAT(pLibrary->GetName()[pLibrary->GetNameLength()]);
    fuzz::Keep(fSum);
    fuzz::Keep(oManager.GetLibrary(pLibrary->GetName()) == pLibrary);
    oManager.UnloadLibrary(pLibrary);
  });
}
