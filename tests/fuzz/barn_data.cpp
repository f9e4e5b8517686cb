// Reads the barn's locator maps: "Data/fuzz_barndata.kvz" opened as a
// resource file, its "barndata_" symbols read, every entry walked and looked
// up again by its model and locator.
#include <cstring>

#include "File/TKVZ.h"
#include "MiniGame/BarnExplore/ABarnData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kBarnDataPath = "Data/fuzz_barndata.kvz";

double BarnDataText(const char* a_szText)
{
  return a_szText ? double(std::strlen(a_szText)) : 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kBarnDataPath, a_pData, a_uiSize);
    TKVZ oFile;
    if (oFile.Load(TString8(kBarnDataPath), 0) != TKVZ::LOAD_OK) return;
    ABarnData* pData = new ABarnData;
    double dSum = pData->Read(oFile, "barndata") ? 1.0 : 0.0;
    for (TINT32 i = 0; i < pData->GetNumFsmEntries(); i++)
    {
      const ABarnData::FsmEntry& rEntry = pData->GetFsmEntry(i);
      dSum += BarnDataText(rEntry.m_szModel) + BarnDataText(rEntry.m_szGroup) + rEntry.m_uiFlags + rEntry.m_iFirstTier;
      dSum += pData->FindFsmMapEntry(rEntry.m_szModel ? rEntry.m_szModel : "any", rEntry.m_szLocator) != nullptr;
    }
    for (TINT32 i = 0; i < pData->GetNumAreaEntries(); i++)
    {
      const ABarnData::AreaEntry& rEntry = pData->GetAreaEntry(i);
      dSum += BarnDataText(pData->FindAreaMapEntry(rEntry.m_szModel, rEntry.m_szLocator));
    }
    fuzz::Keep(dSum);
    delete pData;
  });
}
