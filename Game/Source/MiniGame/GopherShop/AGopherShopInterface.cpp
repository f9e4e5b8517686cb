/*
 * Gives scripts and the shop's own code one entry to the purchase record and the offer table.
 * Nearly all calls pass straight to AGopherShopPurchases, so limits and checks live there and no
 * state is kept here except the function table. InitialiseClass fills that table with two script
 * functions, and DeinitialiseClass takes it down again.
 */
#include "MiniGame/GopherShop/AGopherShopInterface.h"

#include <cmath>

#include "FSM/AFunctionPointer.h"
#include "FSM/AFunctionTable.h"
#include "Vorlen/TUtil.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AGopherShopInterface::ms_oFunctionTable(&TGetClass(AGopherShopInterface), TNULL);
// About 2 - 0.866 = 1.134. ShopPopScale multiplies a sine by it, so a popping panel swells to
// 1.134 times its size at a quarter turn.
const TFLOAT AGopherShopInterface::ms_fPopScale = 2.0f - std::sin(2.0943952f);

TDEFINE_CLASS_CREATE(AGopherShopInterface)
TDEFINE_CLASS_RECORD(AGopherShopInterface, TObject, 0, 1)

void AGopherShopInterface::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(new AFunctionPointer1ArgsRT<int, int>("AGopherShopInterface::GetNumBought", &AGopherShopInterface::GetNumBought));
  ms_oFunctionTable.AddFunction(new AFunctionPointer0ArgsRT<bool>("RemoveAllBoughtItems", &AGopherShopInterface::RemoveAllBoughtItems));
}

void AGopherShopInterface::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AFunctionTable* AGopherShopInterface::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

AHackedQuickSave::Buffer* AGopherShopInterface::GetSaveBuffer()
{
  return AGopherShopPurchases::GetSaveBuffer();
}

TUINT32 AGopherShopInterface::ClampPairCount(TUINT32 a_uiCount, TUINT32 a_uiBufferSize)
{
  return AGopherShopPurchases::ClampPairCount(a_uiCount, a_uiBufferSize);
}

TINT32 AGopherShopInterface::GetNumBought(TINT32 a_iKey)
{
  return AGopherShopPurchases::GetNumBought(a_iKey);
}

TINT32 AGopherShopInterface::GetPairs(TINT32* a_piKeys, TINT32* a_piNumbers, TINT32 a_iMax)
{
  return AGopherShopPurchases::GetPairs(a_piKeys, a_piNumbers, a_iMax);
}

TINT32 AGopherShopInterface::GetCompletionPercent()
{
  return AGopherShopPurchases::GetCompletionPercent();
}

TBOOL AGopherShopInterface::RemoveAllBoughtItems()
{
  // Without a buffer nothing is cleared and the result is still TTRUE, so callers cannot tell the
  // two cases apart.
  if (AHackedQuickSave::Buffer* pBuffer = GetSaveBuffer())
  {
    pBuffer->Clear();
    TUtil::MemClear(pBuffer->GetData(), pBuffer->GetSize());
  }
  return TTRUE;
}

AGopherShopInterface::Offer AGopherShopInterface::GetOffer(TUINT8 a_uiIndex)
{
  return AGopherShopPurchases::GetOffer(a_uiIndex);
}
