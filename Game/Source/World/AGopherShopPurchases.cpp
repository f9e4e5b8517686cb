/*
 * Answers questions about the shop's saved record and holds the offer table. Each query fetches
 * the quick-save buffer, lets ReadHeader rewind it and return a bounded pair count, then reads the
 * pairs in sequence. The buffer's cursor is shared state, so each query starts again from the
 * header and must read both halves of a pair to stay aligned.
 */
#include "World/AGopherShopPurchases.h"

#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// The row number is the offer index, which the record stores, so moving rows would change what an
// existing save offers.
const AGopherShopPurchases::Offer s_aGopherShopOffers[AGopherShopPurchases::NUM_OFFERS] = {
    {1742, 383}, {1743, 369}, {1744, 374}, {1745, 397}, {1746, 408}, {1747, 396}, {1748, 395}, {1749, 407},
    {1750, 409}, {1751, 381}, {1752, 377}, {1753, 406}, {1754, 404}, {1755, 403}, {1756, 400}};

// The keys that count towards the collection: all but 310-313 and 896.
TBOOL GopherShopPurchasesCounts(TUINT32 a_uiKey)
{
  return !(a_uiKey >= 310 && a_uiKey <= 313) && a_uiKey != 896;
}

}  // namespace

AHackedQuickSave::Buffer* AGopherShopPurchases::GetSaveBuffer()
{
  AHackedQuickSave* pSave = AHackedQuickSave::GetSingleton();
  return pSave ? pSave->GetBuffer(SAVE_BUFFER) : TNULL;
}

TUINT32 AGopherShopPurchases::ClampPairCount(TUINT32 a_uiCount, TUINT32 a_uiBufferSize)
{
  // A 26-byte buffer has room for (26 - 10) / 8 = 2 pairs, so a count of 5 becomes 2. The size
  // test keeps the unsigned subtraction from wrapping on a buffer shorter than the header.
  const TUINT32 uiRoom = a_uiBufferSize > HEADER_SIZE ? (a_uiBufferSize - HEADER_SIZE) / PAIR_SIZE : 0;
  TUINT32 uiCount = a_uiCount < uiRoom ? a_uiCount : uiRoom;
  if (uiCount > MAX_PAIRS) uiCount = MAX_PAIRS;
  if (uiCount != a_uiCount)
    TUtil::Log(TUtil::LogType_Warning, "AGopherShopInterface: the shop's record holds %u pairs, only %u are read\n", a_uiCount, uiCount);
  return uiCount;
}

TINT32 AGopherShopPurchases::ReadHeader(AHackedQuickSave::Buffer* a_pBuffer)
{
  // The -1 makes the callers' loops run zero times, which is why they use the buffer without a
  // null test of their own.
  if (!a_pBuffer || !a_pBuffer->IsFull()) return -1;
  a_pBuffer->SetCursor(0);
  // The values not needed are read to move the cursor on; after the fourth read it stands at the
  // first pair.
  a_pBuffer->ReadUInt8();
  const TUINT32 uiCount = a_pBuffer->ReadUInt32();
  a_pBuffer->ReadBool();
  a_pBuffer->ReadUInt32();
  return TINT32(ClampPairCount(uiCount, a_pBuffer->GetSize()));
}

TINT32 AGopherShopPurchases::GetNumBought(TINT32 a_iKey)
{
  AHackedQuickSave::Buffer* pBuffer = GetSaveBuffer();
  const TINT32 iCount = ReadHeader(pBuffer);
  for (TINT32 i = 0; i < iCount; i++)
  {
    const TUINT32 uiKey = pBuffer->ReadUInt32();
    // Read before the key is compared, so that a pair that does not match is skipped whole.
    const TINT32 iNumber = pBuffer->ReadInt32();
    if (uiKey == TUINT32(a_iKey)) return CheckNumberBought(uiKey, iNumber);
  }
  return 0;
}

TINT32 AGopherShopPurchases::GetPairs(TINT32* a_piKeys, TINT32* a_piNumbers, TINT32 a_iMax)
{
  AHackedQuickSave::Buffer* pBuffer = GetSaveBuffer();
  const TINT32 iCount = ReadHeader(pBuffer);
  TINT32 iWritten = 0;
  // A full output array ends the copy early without a warning.
  for (TINT32 i = 0; i < iCount && iWritten < a_iMax; i++)
  {
    const TUINT32 uiKey = pBuffer->ReadUInt32();
    a_piKeys[iWritten] = TINT32(uiKey);
    a_piNumbers[iWritten++] = CheckNumberBought(uiKey, pBuffer->ReadInt32());
  }
  return iWritten;
}

TINT32 AGopherShopPurchases::GetCompletionPercent()
{
  AHackedQuickSave::Buffer* pBuffer = GetSaveBuffer();
  const TINT32 iCount = ReadHeader(pBuffer);
  TINT32 iCounted = 0;
  for (TINT32 i = 0; i < iCount; i++)
  {
    const TUINT32 uiKey = pBuffer->ReadUInt32();
    pBuffer->ReadInt32();
    if (GopherShopPurchasesCounts(uiKey)) iCounted++;
  }
  // Multiplied before the integer division, which rounds down: 24 counted pairs give 2400 / 47 =
  // 51.
  return iCounted * 100 / 47;
}

TINT32 AGopherShopPurchases::CheckNumberBought(TUINT32 a_uiKey, TINT32 a_iNumber)
{
  // A number outside the range is dropped, not clamped: 1000 gives 0, not 999.
  if (a_iNumber >= 0 && a_iNumber <= MAX_NUMBER_BOUGHT) return a_iNumber;
  TUtil::Log(TUtil::LogType_Warning, "AGopherShopInterface: the shop's record holds %d of key %u, not 0 to %d: refused\n", int(a_iNumber), a_uiKey,
             int(MAX_NUMBER_BOUGHT));
  return 0;
}

AGopherShopPurchases::Offer AGopherShopPurchases::GetOffer(TUINT8 a_uiIndex)
{
  // NO_OFFER (255) lies outside the table and so takes the second branch.
  return IsOfferIndex(a_uiIndex) ? s_aGopherShopOffers[a_uiIndex] : Offer{0, -1};
}
