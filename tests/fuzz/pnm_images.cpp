// Reads the widget plug-in's Netpbm images (P5 grey, P6 RGB and P7 with
// alpha) into 16- or 32-bit pixels; nothing may be read outside the input.
#include <cstdlib>

#include "Plugins/PGUI/PGUITRTextureFactory.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    PGUITRTextureFactory::Image oImage;
    if (!PGUITRTextureFactory::DecodeImage(a_pData, TUINT32(a_uiSize), oImage)) return;
    const TUINT32 uiBytes = oImage.eFormat == TTEXTURERESOURCEFORMAT_R8G8B8A8 ? 4u : 2u;
    if (oImage.uiSize != TUINT32(oImage.iWidth) * TUINT32(oImage.iHeight) * uiBytes) abort();
  });
}
