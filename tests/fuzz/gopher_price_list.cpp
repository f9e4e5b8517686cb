// Reads the gopher shop's price list: "Data/fuzz_pricelist.kvz" loaded into
// a shop, every shelf's and held item's names and requirements walked.
#include <cstring>

#include "MiniGame/GopherShop/AGopherShopGame.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kPriceListPath = "Data/fuzz_pricelist.kvz";

// Folds one item into a number for the caller's total. strlen walks the name and each requirement
// string to its terminator, so their bytes are really read: a name of 4 bytes with requirements of
// 3 and 5 adds 12 to the key, cost and kind.
double PriceListItemSum(const AGopherShopItem* a_pItem)
{
  double dSum = double(a_pItem->GetKey()) + double(a_pItem->GetCost()) + double(a_pItem->GetKind()) + std::strlen(a_pItem->GetName().GetCString());
  for (TINT32 i = 0; i < a_pItem->GetNumRequirements(); i++) dSum += std::strlen(a_pItem->GetRequirement(i).GetCString());
  return dSum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kPriceListPath, a_pData, a_uiSize);
    AGopherShopGame* pShop = new AGopherShopGame;
    // A failed load adds 0 instead of ending the run, so the shelves and held items below are
    // walked in whatever state it left.
    double dSum = pShop->LoadPriceList(kPriceListPath) ? 1.0 : 0.0;
    for (TINT32 iShelf = 0; iShelf < AGopherShopGame::NUM_SHELVES; iShelf++)
      for (TINT32 i = 0; i < pShop->GetShelf(iShelf).GetCount(); i++)
      {
        const AGopherShopItem* pItem = pShop->GetShelf(iShelf).GetItem(i);
        dSum += PriceListItemSum(pItem) + pShop->AreRequirementsMet(pItem);
      }
    for (TINT32 i = 0; i < pShop->GetNumHeldItems(); i++) dSum += PriceListItemSum(pShop->GetHeldItem(i));
    dSum += pShop->CountAvailable();
    fuzz::Keep(dSum);
    delete pShop;
  });
}
