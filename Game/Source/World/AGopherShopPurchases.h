// What the player bought at the gopher shop, read from the shop's record in
// quick-save buffer 3: the number bought of a key, and how complete the
// collection is; and the table of the daily offers. The world reads these
// (speech and inventory checks); the shop writes the record, the day's
// change its offer index.
//
// The record, from the buffer's start: offer index (8 bits, 255 none), pair
// count n (32 bits), first visit (bool), available count (32 bits), then n
// pairs of key (32 bits) and number bought (32 bits).
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"

class AGopherShopPurchases
{
public:
  static constexpr Vorlen::TINT32 SAVE_BUFFER = AHackedQuickSave::BUFFER_GOPHERSHOP;
  // The most pairs a record holds: one per purchase record of the shop.
  static constexpr Vorlen::TUINT32 MAX_PAIRS = 100;
  // Bytes before the pairs, and of one pair.
  static constexpr Vorlen::TUINT32 HEADER_SIZE = 10;
  static constexpr Vorlen::TUINT32 PAIR_SIZE = 8;
  static constexpr Vorlen::TINT32 NUM_OFFERS = 15;
  static constexpr Vorlen::TUINT8 NO_OFFER = 255;
  // The most of one key a record may hold: the barn and the inventory add
  // it to their own counts.
  static constexpr Vorlen::TINT32 MAX_NUMBER_BOUGHT = 999;

  struct Offer
  {
    Vorlen::TINT32 m_iTextId;
    Vorlen::TINT32 m_iKey;
  };

  // Buffer 3 of the quick save; null before the quick save exists.
  static AHackedQuickSave::Buffer* GetSaveBuffer();
  // The number of the first pair with the key; 0 without a record, and for
  // a number outside 0 to MAX_NUMBER_BOUGHT (refused with a warning).
  static Vorlen::TINT32 GetNumBought(Vorlen::TINT32 a_iKey);
  static Vorlen::TBOOL HasBought(Vorlen::TINT32 a_iKey) { return GetNumBought(a_iKey) > 0; }
  // The pairs whose key is an item (not 310-313 or 896), times 100 over 47.
  static Vorlen::TINT32 GetCompletionPercent();
  // Copies up to a_iMax pairs of the record (keys and numbers; a number
  // refused as above reads 0); the count copied, 0 without a record.
  static Vorlen::TINT32 GetPairs(Vorlen::TINT32* a_piKeys, Vorlen::TINT32* a_piNumbers, Vorlen::TINT32 a_iMax);
  // The pair count a record may hold in a buffer of that size: bounded by
  // the buffer and by MAX_PAIRS.
  static Vorlen::TUINT32 ClampPairCount(Vorlen::TUINT32 a_uiCount, Vorlen::TUINT32 a_uiBufferSize);
  // The number of a pair read from a record: itself when within 0 to
  // MAX_NUMBER_BOUGHT, else 0 with a warning naming the key.
  static Vorlen::TINT32 CheckNumberBought(Vorlen::TUINT32 a_uiKey, Vorlen::TINT32 a_iNumber);
  // The offer table's row; an index outside it reads as no offer (0, -1).
  static Offer GetOffer(Vorlen::TUINT8 a_uiIndex);
  static Vorlen::TBOOL IsOfferIndex(Vorlen::TUINT32 a_uiIndex) { return a_uiIndex < Vorlen::TUINT32(NUM_OFFERS); }

private:
  // Reads the header of a valid record; the pair count it may hold, or -1.
  static Vorlen::TINT32 ReadHeader(AHackedQuickSave::Buffer* a_pBuffer);
};
