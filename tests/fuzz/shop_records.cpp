// Reads the gopher shop's record (quick-save buffer 3) and the cookbook
// (buffer 4) from the input: the first byte chooses which, the rest is the
// buffer's content; both are read as the shop and the kitchen read them. A
// number bought lies within what the barn and the inventory add to.
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "MiniGame/Cooking/ACookingMiniGame.h"
#include "MiniGame/GopherShop/AGopherShopGame.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "Vorlen/TUtil.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    if (a_uiSize < 1) return;
    const TBOOL bCookbook = (a_pData[0] & 1) != 0;
    AHackedQuickSave* pSave = new AHackedQuickSave();
    AHackedQuickSave::Buffer* pBuffer = pSave->GetBuffer(bCookbook ? AHackedQuickSave::BUFFER_MINIGAME : AHackedQuickSave::BUFFER_GOPHERSHOP);
    const size_t uiCopy = a_uiSize - 1 < pBuffer->GetSize() ? a_uiSize - 1 : pBuffer->GetSize();
    TUtil::MemCopy(pBuffer->GetData(), a_pData + 1, uiCopy);
    pBuffer->SetFull(TTRUE);
    double dSum = 0.0;
    if (bCookbook)
    {
      ACookingMiniGame* pScene = new ACookingMiniGame;
      pScene->LoadCookbook(*pBuffer);
      dSum += pScene->GetCookbookSize() + pScene->IsQuestPending();
      delete pScene;
    }
    else
    {
      const TINT32 iBought = AGopherShopInterface::GetNumBought(a_pData[0]);
      fuzz::Require(iBought >= 0 && iBought <= AGopherShopPurchases::MAX_NUMBER_BOUGHT, "a number bought beyond what the barn adds to");
      dSum += AGopherShopInterface::GetCompletionPercent() + iBought;
      AGopherShopGame* pShop = new AGopherShopGame;
      pBuffer->SetCursor(0);
      pShop->LoadState(*pBuffer);
      for (TINT32 i = 0; i < pShop->GetNumPurchases(); i++)
      {
        dSum += double(pShop->GetPurchase(i).m_iKey) + double(pShop->GetPurchase(i).m_iNumBought);
        fuzz::Require(pShop->GetPurchase(i).m_iNumBought >= 0 && pShop->GetPurchase(i).m_iNumBought <= AGopherShopPurchases::MAX_NUMBER_BOUGHT,
                      "a purchase's number beyond what the shop counts");
      }
      dSum += pShop->GetOfferIndex();
      delete pShop;
    }
    fuzz::Keep(dSum);
    delete pSave;
  });
}
