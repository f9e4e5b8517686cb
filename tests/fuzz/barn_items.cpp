// Builds the night barn's item table over a price list: "Data/fuzz_barnitems.kvz"
// read as the shop's price list, each key owned (key mod 4) times, then every
// item's model names walked.
#include <cstring>

#include "MiniGame/BarnExplore/ABarnItems.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kBarnItemsPath = "Data/fuzz_barnitems.kvz";

TINT32 BarnItemsBought(TINT32 a_iKey)
{
  return a_iKey < 0 ? 0 : a_iKey % 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kBarnItemsPath, a_pData, a_uiSize);
    ABarnItemTable* pTable = new ABarnItemTable;
    pTable->SetNumBought(&BarnItemsBought);
    double dSum = pTable->BuildFromPriceList(kBarnItemsPath) ? 1.0 : 0.0;
    dSum += pTable->HasDanceFloor() + pTable->IsVaseOwned() + pTable->IsBandNight(4);
    for (TINT32 i = 0; i < pTable->GetNumItems(); i++)
    {
      const BarnItem& rItem = pTable->GetItem(i);
      TPString8 aNames[BarnItem::MAX_MODELS];
      const TINT32 iCount = rItem.GetModelNames(aNames, BarnItem::MAX_MODELS);
      for (TINT32 j = 0; j < iCount; j++) dSum += std::strlen(aNames[j].GetCString() ? aNames[j].GetCString() : "");
      dSum += rItem.m_bShown + rItem.m_iOwned + (pTable->FindItemByArea(rItem.m_strArea) != nullptr);
    }
    fuzz::Keep(dSum);
    delete pTable;
  });
}
