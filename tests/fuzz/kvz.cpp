// Loads resource files (plain and compressed sections, relocations,
// symbols) and looks at every symbol and section the loader kept.
#include "File/TKVZ.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("fuzz.kvz", a_pData, a_uiSize);
    TKVZ oFile;
    if (oFile.Load("fuzz.kvz", 0) == TKVZ::LOAD_OK)
    {
      TUINT32 uiSum = 0;
      for (TUINT32 i = 0; i < oFile.GetNumSymbols(); i++)
      {
        const TKVZ::TKVZSymbol* pSymbol = oFile.GetSymbol(TINT32(i));
        const char* szName = oFile.GetSymbolName(TINT32(i));
        if (pSymbol && szName)
        {
          // Looks the symbol up again by its own name. Only finding it counts; the index is not
          // compared with i, so two symbols may share a name.
          uiSum += oFile.GetSymbolIndex(szName) >= 0;
          uiSum += oFile.GetSymbolAddress(*pSymbol) != TNULL;
        }
      }
      for (TINT32 i = 0; i < oFile.GetNumSections(); i++)
      {
        const TKVZ::SecInfo* pInfo = oFile.GetSectionInfo(i);
        const TUINT8* pSection = static_cast<const TUINT8*>(oFile.GetSection(i));
        // Touching the first and last byte checks both ends of the section: with a size of 16,
        // bytes 0 and 15. Empty sections are left out, as size minus one would wrap around.
        if (pInfo && pSection && pInfo->m_uiSize) uiSum += pSection[0] + pSection[pInfo->m_uiSize - 1];
      }
      uiSum += oFile.GetSymbolAddress("Main") != TNULL;
      fuzz::Keep(uiSum);
    }
    // Called after a failed load as well as after a good one.
    oFile.Close();
  });
}
