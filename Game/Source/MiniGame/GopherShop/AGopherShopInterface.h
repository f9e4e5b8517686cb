// The gopher shop's script class: readers of the shop's record in quick-save
// buffer 3 (what was bought, by key) and the table of the daily offers, both
// the world's AGopherShopPurchases, and two script functions.
#pragma once

#include "World/AGopherShopPurchases.h"
#include "Vorlen/TObject.h"

class AFunctionTable;

class AGopherShopInterface : public Vorlen::TObject
{
  TDECLARE_CLASS(AGopherShopInterface, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 SAVE_BUFFER = AGopherShopPurchases::SAVE_BUFFER;
  static constexpr Vorlen::TINT32 NUM_OFFERS = AGopherShopPurchases::NUM_OFFERS;
  static constexpr Vorlen::TUINT8 NO_OFFER = AGopherShopPurchases::NO_OFFER;
  // The most pairs a record holds: one per purchase record of the shop.
  static constexpr Vorlen::TUINT32 MAX_PAIRS = AGopherShopPurchases::MAX_PAIRS;
  // Bytes before the pairs, and of one pair.
  static constexpr Vorlen::TUINT32 HEADER_SIZE = AGopherShopPurchases::HEADER_SIZE;
  static constexpr Vorlen::TUINT32 PAIR_SIZE = AGopherShopPurchases::PAIR_SIZE;

  using Offer = AGopherShopPurchases::Offer;

  // 2 - sin(2 pi / 3): the peak of the shop's panels as they pop open.
  static const Vorlen::TFLOAT ms_fPopScale;

  AGopherShopInterface() = default;
  ~AGopherShopInterface() override = default;

  virtual AFunctionTable* GetFunctionTable();

  // Buffer 3 of the quick save; null before the quick save exists.
  static AHackedQuickSave::Buffer* GetSaveBuffer();
  // The number of the first pair with the key; 0 without a record or for a
  // number refused by CheckNumberBought.
  static Vorlen::TINT32 GetNumBought(Vorlen::TINT32 a_iKey);
  static Vorlen::TBOOL HasBought(Vorlen::TINT32 a_iKey) { return GetNumBought(a_iKey) > 0; }
  // The record's pairs in order, at most a_iMax of them (keys and numbers);
  // how many were written.
  static Vorlen::TINT32 GetPairs(Vorlen::TINT32* a_piKeys, Vorlen::TINT32* a_piNumbers, Vorlen::TINT32 a_iMax);
  // The pairs whose key is an item (not 310-313 or 896), times 100 over 47.
  static Vorlen::TINT32 GetCompletionPercent();
  // Empties the record (not valid, every byte 0); true.
  static Vorlen::TBOOL RemoveAllBoughtItems();
  // The offer table's row; an index outside it reads as no offer (0, -1).
  static Offer GetOffer(Vorlen::TUINT8 a_uiIndex);
  static Vorlen::TBOOL IsOfferIndex(Vorlen::TUINT32 a_uiIndex) { return AGopherShopPurchases::IsOfferIndex(a_uiIndex); }

  // The pair count a record may hold in a buffer of that size: bounded by
  // the buffer and by MAX_PAIRS.
  static Vorlen::TUINT32 ClampPairCount(Vorlen::TUINT32 a_uiCount, Vorlen::TUINT32 a_uiBufferSize);
  // A pair's number within 0 to the most a record holds, else 0 (warned).
  static Vorlen::TINT32 CheckNumberBought(Vorlen::TUINT32 a_uiKey, Vorlen::TINT32 a_iNumber)
  {
    return AGopherShopPurchases::CheckNumberBought(a_uiKey, a_iNumber);
  }

  static AFunctionTable ms_oFunctionTable;
};
