// Reads compressed streams ("RNKZ"): the header in both byte orders, then
// the commands into a buffer of exactly the unpacked size.
#include <cstdlib>
#include <vector>

#include "File/TCompress.h"
#include "Fixtures/MemoryFile.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fixtures::MemoryFile oFile(std::vector<uint8_t>(a_pData, a_pData + a_uiSize));
    for (TBOOL bBigEndian : {TFALSE, TTRUE})
    {
      TCompress::ms_bIsBigEndian = bBigEndian;
      oFile.Seek(0);
      TCompress::Header oHeader;
      if (TCompress::GetHeader(&oFile, oHeader) != 0) continue;
      // Larger promises are refused by the capacity.
      const TUINT32 uiCapacity = oHeader.Size < (1u << 20) ? oHeader.Size : (1u << 20);
      void* pOut = malloc(uiCapacity ? uiCapacity : 1);
      TCompress::Decompress(&oFile, &oHeader, pOut, uiCapacity);
      free(pOut);
    }
    TCompress::ms_bIsBigEndian = TFALSE;
  });
}
