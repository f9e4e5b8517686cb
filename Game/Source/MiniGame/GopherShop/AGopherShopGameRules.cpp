// The gopher shop's rules: the price list, requirements, stock and the
// 20-per-item maximum, the discount and the offer, buying, selling, the
// hand-over on leaving and the shop's record in the quick save.
#include "MiniGame/GopherShop/AGopherShopGame.h"

#include <cstring>

#include "Helpers/ABikeManager.h"
#include "MiniGame/AMiniGameDataFile.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Player/APlayerSimProfile.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Finds the inventory of the human player in slot 0 of player set 0. Each link may be null
// (manager, set, unit) and the result is then null, which LoadPriceList passes on: held items
// count as not carried.
AInventoryGroupComponent* GopherShopInventory()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetPlayerSet(0) : TNULL;
  AUnit* pUnit = pSet ? pSet->GetHumanPlayerUnit(0) : TNULL;
  return pUnit ? pUnit->GetComponent<AInventoryGroupComponent>() : TNULL;
}

APlayerSimProfile* GopherShopProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

// Picks the records that SaveState writes. Inventory and held kinds are left out because
// HandOverPurchases moves those counts into the inventory, where AddPriceListRecord reads the held
// ones again. Both passes of SaveState must use this same test, or the count written would not
// match the pairs.
TBOOL IsSavedKind(TINT32 a_iKind)
{
  return a_iKind == AGopherCostRecord::KIND_DECORATION || a_iKind == AGopherCostRecord::KIND_BIKE_UPGRADE ||
         a_iKind == AGopherCostRecord::KIND_NEVER;
}

}  // namespace

// Price list

TBOOL AGopherShopGame::LoadPriceList(const char* a_szFileName)
{
  // Restored purchases reach the items only if their records are already in m_aPurchases when this
  // runs, because both the loop over the records and the one after it look there.
  AMiniGameDataFile oFile("AGopherShopGame");
  if (!oFile.Load(a_szFileName)) return TFALSE;
  TINT32 iCount = 0;
  if (!oFile.GetInt("NumberOfCostItems", iCount)) return TFALSE;
  // The limit is what the shop can hold: six buying shelves of MAX_ITEMS each plus 100 held items.
  // The selling shelf is not counted, as it only shows held items.
  iCount = oFile.ClampCount(iCount, AShopItemCarousel::MAX_ITEMS * (NUM_SHELVES - 1) + MAX_HELD_ITEMS, "price list records");
  const AGopherCostRecord* pRecords = iCount > 0 ? oFile.GetRecords<AGopherCostRecord>("CostMapping", TUINT64(iCount)) : TNULL;
  if (iCount > 0 && !pRecords) return TFALSE;
  AInventoryComponentInterface* pInventory = GopherShopInventory();
  for (TINT32 i = 0; i < iCount; i++)
  {
    // The image is the loaded file's own, writable: key -1 is written back.
    AGopherCostRecord& rRecord = const_cast<AGopherCostRecord&>(pRecords[i]);
    // The record's strings are pointers into the loaded image, so each is checked before an item
    // is made from it. One bad pointer drops that record alone and the loop goes on.
    const TBOOL bNamesInFile = oFile.HoldsString(rRecord.m_pszName.Get(), TFALSE) && oFile.HoldsString(rRecord.m_pszAddModel.Get(), TTRUE) &&
                               oFile.HoldsString(rRecord.m_pszSubModel.Get(), TTRUE) && oFile.HoldsString(rRecord.m_pszUnlockQuest.Get(), TTRUE) &&
                               oFile.HoldsString(rRecord.m_pszReplacedArea.Get(), TTRUE) && oFile.HoldsString(rRecord.m_pszRequirements.Get(), TTRUE);
    if (!bNamesInFile)
    {
      TUtil::Log(TUtil::LogType_Warning, "AGopherShopGame: price list record %d names text outside the file; skipped\n", i);
      continue;
    }
    AddPriceListRecord(rRecord, pInventory);
  }
  // A record read by LoadState has only its key and number set. The matching item fills in the
  // rest, such as the kind and name that HandOverPurchases and SaveState go by. The number is put
  // aside first and written back, so the saved count stands whatever MakePurchase stores.
  for (TINT32 i = 0; i < m_iNumPurchases; i++)
    for (TINT32 iShelf = 0; iShelf < SELL_SHELF; iShelf++)
      if (AGopherShopItem* pItem = m_aoShelves[iShelf].FindByRecord(m_aPurchases[i]))
      {
        const TINT32 iNumber = m_aPurchases[i].m_iNumBought;
        pItem->MakePurchase(m_aPurchases[i]);
        m_aPurchases[i].m_iNumBought = iNumber;
        break;
      }
  return TTRUE;
}

void AGopherShopGame::AddPriceListRecord(AGopherCostRecord& a_rRecord, AInventoryComponentInterface* a_pInventory)
{
  if (!a_rRecord.IsOffered()) return;
  const TBOOL bHeld = a_rRecord.m_iKind == AGopherCostRecord::KIND_HELD;
  const TBOOL bShelf = a_rRecord.m_iShelf >= 0 && a_rRecord.m_iShelf < SELL_SHELF;
  // A held item needs one of the 100 held slots and its shelf number does not matter. Any other
  // kind needs a shelf from 0 to 5 with room left. The test comes before CreateFromRecord, so a
  // refused record leaves no item behind.
  if ((bHeld && m_iNumHeldItems >= MAX_HELD_ITEMS) || (!bHeld && (!bShelf || m_aoShelves[a_rRecord.m_iShelf].GetCount() >= AShopItemCarousel::MAX_ITEMS)))
  {
    TUtil::Log(TUtil::LogType_Warning, "AGopherShopGame: no room for price list item %d (shelf %d)\n", a_rRecord.m_iKey, a_rRecord.m_iShelf);
    return;
  }
  AGopherShopItem* pItem = AGopherShopItem::CreateFromRecord(a_rRecord);
  if (bHeld)
  {
    m_apHeldItems[m_iNumHeldItems++] = pItem;
    AInventoryItem* pCarried = a_pInventory ? a_pInventory->FindItemByTypeName(TPString8(GetInventoryName(pItem->GetName(), pItem->GetKey()))) : TNULL;
    // -1 means the player does not carry the item, as opposed to 0, which means all of it was
    // sold. HandOverPurchases leaves the inventory alone for -1 but removes the item for 0.
    pItem->SetBought(pCarried ? pCarried->GetCount() : -1);
    // An item not carried gets no purchase record, yet stays in m_apHeldItems so that Buy can
    // raise its count later.
    if (!pCarried) return;
    AGopherShopPurchase oRecord;
    pItem->MakePurchase(oRecord);
    AddPurchase(oRecord);
    return;
  }
  // Repeats AddBought once for each piece in the saved record, so the new item starts with its
  // stock already reduced: a saved number of 3 gives three calls.
  AGopherShopPurchase oSaved;
  if (FindPurchase(pItem->GetKey(), &oSaved))
    for (TINT32 i = 0; i < oSaved.m_iNumBought; i++) pItem->AddBought();
  m_aoShelves[a_rRecord.m_iShelf].Add(pItem);
}

TINT32 AGopherShopGame::CountAvailable() const
{
  TINT32 iCount = 0;
  for (TINT32 iShelf = 0; iShelf < SELL_SHELF; iShelf++)
    for (TINT32 i = 0; i < m_aoShelves[iShelf].GetCount(); i++)
    {
      const AGopherShopItem* pItem = m_aoShelves[iShelf].GetItem(i);
      if (pItem->IsUnlocked() && !pItem->IsSoldOut() && AreRequirementsMet(pItem)) iCount++;
    }
  return iCount;
}

AGopherShopItem* AGopherShopGame::FindAnywhere(const TPString8& a_rName) const
{
  for (TINT32 iShelf = 0; iShelf < SELL_SHELF; iShelf++)
    if (AGopherShopItem* pItem = m_aoShelves[iShelf].FindByModelName(a_rName)) return pItem;
  return TNULL;
}

// The requirements are alternatives: one bought item is enough, and an item without requirements
// passes. The names are tried in order, and one found on none of the six buying shelves ends the
// search with false.
TBOOL AGopherShopGame::AreRequirementsMet(const AGopherShopItem* a_pItem) const
{
  if (a_pItem->GetNumRequirements() == 0) return TTRUE;
  for (TINT32 i = 0; i < a_pItem->GetNumRequirements(); i++)
  {
    const AGopherShopItem* pRequired = FindAnywhere(a_pItem->GetRequirement(i));
    if (!pRequired) return TFALSE;
    if (pRequired->HasBought()) return TTRUE;
  }
  return TFALSE;
}

// Goes by the purchase record, not the item's stock: at 19 another piece may be bought, at 20 no
// more. An item without a record is below the maximum.
TBOOL AGopherShopGame::IsAtMaximum(const AGopherShopItem* a_pItem) const
{
  AGopherShopPurchase oRecord;
  return FindPurchase(a_pItem->GetKey(), &oRecord) && oRecord.m_iNumBought != 0 && oRecord.m_iNumBought >= MAX_PER_ITEM;
}

// A price of 1 has to be exempt because 0.9 of it truncates to 0 and the item would be free.
TBOOL AGopherShopGame::IsDiscountExempt(const AGopherShopItem* a_pItem, TINT32 a_iPrice)
{
  return a_pItem->GetKey() == DISCOUNT_KEY || a_pItem->GetKey() == 313 || a_iPrice == 1;
}

// Selling ignores the discount. When buying with it, a cost of 15 gives 13.5, truncated to 13.
TINT32 AGopherShopGame::GetPrice(const AGopherShopItem* a_pItem) const
{
  const TINT32 iCost = a_pItem->GetCost();
  if (m_iSelling || !m_bDiscount || IsDiscountExempt(a_pItem, iCost)) return iCost;
  return TINT32(0.9f * TFLOAT(iCost));
}

// NO_OFFER is tested first so that it is not used as an index for GetOffer. Sell multiplies the
// cost by the result, so an offered item costing 40 brings 80 a piece.
TINT32 AGopherShopGame::GetOfferMultiplier(const AGopherShopItem* a_pItem) const
{
  return m_uiOfferIndex != AGopherShopInterface::NO_OFFER && AGopherShopInterface::GetOffer(m_uiOfferIndex).m_iKey == a_pItem->GetKey() ? 2 : 1;
}

// Purchase records

TBOOL AGopherShopGame::FindPurchase(TINT32 a_iKey, AGopherShopPurchase* a_pOut) const
{
  for (TINT32 i = 0; i < m_iNumPurchases; i++)
    if (m_aPurchases[i].m_iKey == a_iKey)
    {
      if (a_pOut) *a_pOut = m_aPurchases[i];
      return TTRUE;
    }
  return TFALSE;
}

// Returns m_iNumPurchases when no record has the key. RemovePurchase rejects that index, so the
// two can be chained without a check in between.
TINT32 AGopherShopGame::FindPurchaseIndex(const AGopherShopPurchase& a_rRecord) const
{
  for (TINT32 i = 0; i < m_iNumPurchases; i++)
    if (m_aPurchases[i].m_iKey == a_rRecord.m_iKey) return i;
  return m_iNumPurchases;
}

// Closes the gap by moving later records down, which keeps their order. With four records,
// removing index 1 moves 2 to 1 and 3 to 2, then slot 3 is reset and the count becomes 3.
void AGopherShopGame::RemovePurchase(TINT32 a_iIndex)
{
  if (a_iIndex < 0 || a_iIndex >= m_iNumPurchases) return;
  for (TINT32 i = a_iIndex + 1; i < m_iNumPurchases; i++) m_aPurchases[i - 1] = m_aPurchases[i];
  m_aPurchases[--m_iNumPurchases] = AGopherShopPurchase();
}

TBOOL AGopherShopGame::AddPurchase(const AGopherShopPurchase& a_rRecord)
{
  if (m_iNumPurchases >= MAX_PURCHASES)
  {
    TUtil::Log(TUtil::LogType_Warning, "AGopherShopGame: at most %d purchase records; key %d not kept\n", MAX_PURCHASES, a_rRecord.m_iKey);
    return TFALSE;
  }
  m_aPurchases[m_iNumPurchases++] = a_rRecord;
  // The discount starts with the record itself, so it also comes back when LoadState adds a saved
  // one.
  if (a_rRecord.m_iKey == DISCOUNT_KEY) m_bDiscount = TTRUE;
  return TTRUE;
}

// Trading

TINT32 AGopherShopGame::GetMoney() const
{
  const APlayerSimProfile* pProfile = GopherShopProfile();
  return pProfile ? pProfile->GetDisplayedPickups() : 0;
}

void AGopherShopGame::SetMoney(TINT32 a_iMoney, TBOOL a_bAnimate)
{
  if (APlayerSimProfile* pProfile = GopherShopProfile()) pProfile->SetPickups(a_iMoney, a_bAnimate, TTRUE);
}

// Takes back the first sold-out bike upgrade on shelf 0 and drops its purchase record, so that
// HandOverPurchases does not unlock it along with the new one. No money is returned.
void AGopherShopGame::SwapBikeUpgrade()
{
  AShopItemCarousel& rBikes = m_aoShelves[0];
  for (TINT32 i = 0; i < rBikes.GetCount(); i++)
  {
    AGopherShopItem* pOld = rBikes.GetItem(i);
    if (pOld->GetKind() != AGopherCostRecord::KIND_BIKE_UPGRADE || !pOld->IsSoldOut()) continue;
    pOld->RemoveBought();
    AGopherShopPurchase oRecord;
    pOld->MakePurchase(oRecord);
    RemovePurchase(FindPurchaseIndex(oRecord));
    return;
  }
}

void AGopherShopGame::Buy(AGopherShopItem* a_pItem)
{
  // All refusals come before the first change, so a refused purchase leaves stock, records and
  // money as they were. Callers may pass null.
  if (!a_pItem || a_pItem->GetRemaining() == 0 || !a_pItem->IsUnlocked() || !AreRequirementsMet(a_pItem)) return;
  if (IsAtMaximum(a_pItem)) return;
  const TINT32 iMoney = GetMoney();
  if (iMoney < a_pItem->GetCost()) return;
  // Must come before AddBought: once the new upgrade is sold out itself, the swap could pick it
  // and take back what was just bought.
  if (a_pItem->GetKind() == AGopherCostRecord::KIND_BIKE_UPGRADE && m_aoShelves[0].GetCount() > 0) SwapBikeUpgrade();
  a_pItem->AddBought();
  TBOOL bRecorded = TFALSE;
  // Raises an existing record instead of adding a second one, since FindPurchase and IsAtMaximum
  // read only the first record with a key.
  for (TINT32 i = 0; i < m_iNumPurchases && !bRecorded; i++)
    if (m_aPurchases[i].m_iKey == a_pItem->GetKey())
    {
      m_aPurchases[i].m_iNumBought++;
      bRecorded = TTRUE;
    }
  if (!bRecorded)
  {
    AGopherShopPurchase oRecord;
    a_pItem->MakePurchase(oRecord);
    AddPurchase(oRecord);
  }
  // The same key may also be a held item, whose count must follow so that it can be sold and
  // handed over. -1 counts as 0 here, so the first piece of an item not carried gives 1, not 0.
  for (TINT32 i = 0; i < m_iNumHeldItems; i++)
    if (m_apHeldItems[i]->GetKey() == a_pItem->GetKey()) m_apHeldItems[i]->SetBought((m_apHeldItems[i]->GetBought() == -1 ? 0 : m_apHeldItems[i]->GetBought()) + 1);
  // AddPurchase may just have switched the discount on. The discount item still costs its full
  // price, because GetPrice exempts its key.
  SetMoney(iMoney - GetPrice(a_pItem), TTRUE);
  m_bBoughtSomething = TTRUE;
  OnBought(a_pItem);
}

// Sells piece by piece and stops when none is left: asked for 5 with 3 held, it sells 3. Stock,
// record, money and screen are brought up to date for each piece.
void AGopherShopGame::Sell(AGopherShopItem* a_pItem, TINT32 a_iNumber)
{
  if (!a_pItem) return;
  const TINT32 iMultiplier = GetOfferMultiplier(a_pItem);
  for (TINT32 n = 0; n < a_iNumber && a_pItem->GetBought() > 0; n++)
  {
    a_pItem->RemoveBought();
    for (TINT32 i = 0; i < m_iNumPurchases; i++)
      if (m_aPurchases[i].m_iKey == a_pItem->GetKey()) m_aPurchases[i].m_iNumBought--;
    SetMoney(GetMoney() + iMultiplier * a_pItem->GetCost(), TFALSE);
    OnSold(a_pItem);
  }
}

// Leaving

const char* AGopherShopGame::GetInventoryName(const TPString8& a_rName, TINT32 a_iKey)
{
  // AddPriceListRecord and HandOverPurchases both look items up through this name. If only one of
  // them did, key 381 would be read under one name and written back under another.
  return a_iKey == 381 ? "honeycomb" : a_rName.GetCString();
}

void AGopherShopGame::HandOverPurchases(AInventoryComponentInterface* a_pInventory)
{
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  for (TINT32 i = 0; i < m_iNumPurchases; i++)
  {
    const AGopherShopPurchase& rRecord = m_aPurchases[i];
    // Records sold down to zero stay in the list and are passed over here.
    if (rRecord.m_iNumBought == 0) continue;
    if (rRecord.m_iKind == AGopherCostRecord::KIND_INVENTORY && a_pInventory)
    {
      const TPString8 oName(GetInventoryName(rRecord.m_strName, rRecord.m_iKey));
      if (AInventoryItem* pItem = a_pInventory->FindItemByTypeName(oName))
        pItem->AddCount(rRecord.m_iNumBought);
      else
        a_pInventory->AddItemByName(oName, rRecord.m_iNumBought);
    }
    else if (rRecord.m_iKind == AGopherCostRecord::KIND_BIKE_UPGRADE && pBikes)
    {
      // The variant is the last character of the name counted from '1': a name ending in 3 gives
      // index 2. An empty name gives -1 instead of reading before the string.
      const TINT32 iLength = TINT32(std::strlen(rRecord.m_strName.GetCString()));
      const TINT32 iVariant = iLength > 0 ? rRecord.m_strName.GetCString()[iLength - 1] - '1' : -1;
      pBikes->SetVariantUnlocked(ABikeManager::GetVariantFlag(iVariant), TTRUE);
    }
  }
  // Runs after the purchases because it sets totals. A held count already includes what was
  // carried and what was bought or sold here: 3 carried and 2 bought make 5, and SetCount writes 5
  // over whatever the loop above added.
  for (TINT32 i = 0; i < m_iNumHeldItems && a_pInventory; i++)
  {
    const AGopherShopItem* pHeld = m_apHeldItems[i];
    if (pHeld->GetBought() == -1) continue;
    const TPString8 oName(GetInventoryName(pHeld->GetName(), pHeld->GetKey()));
    AInventoryItem* pItem = a_pInventory->FindItemByTypeName(oName);
    if (pHeld->GetBought() > 0 && pItem)
      pItem->SetCount(pHeld->GetBought());
    else if (pHeld->GetBought() > 0)
      a_pInventory->AddItemByName(oName, pHeld->GetBought());
    else if (pItem)
      a_pInventory->RemoveItems(oName, pItem->GetCount(), TTRUE);
  }
}

// The quick save's record

void AGopherShopGame::SaveState(AHackedQuickSave::Buffer& a_rBuffer) const
{
  // The count stands before the pairs in the buffer, so it is worked out in a pass of its own. The
  // fields must keep the order in which LoadState reads them: offer, count, first visit, available
  // count, then key and number pairs.
  TUINT32 uiCount = 0;
  for (TINT32 i = 0; i < m_iNumPurchases; i++)
    if (IsSavedKind(m_aPurchases[i].m_iKind)) uiCount++;
  uiCount = AGopherShopInterface::ClampPairCount(uiCount, a_rBuffer.GetSize());
  a_rBuffer.WriteUInt8(m_uiOfferIndex);
  a_rBuffer.WriteUInt32(uiCount);
  a_rBuffer.WriteBool(m_bFirstVisit);
  a_rBuffer.WriteUInt32(TUINT32(m_iAvailableCount));
  TUINT32 uiWritten = 0;
  // Stops at the clamped count, so the buffer holds as many pairs as it announces even when some
  // did not fit.
  for (TINT32 i = 0; i < m_iNumPurchases && uiWritten < uiCount; i++)
  {
    if (!IsSavedKind(m_aPurchases[i].m_iKind)) continue;
    a_rBuffer.WriteUInt32(TUINT32(m_aPurchases[i].m_iKey)).WriteInt32(m_aPurchases[i].m_iNumBought);
    uiWritten++;
  }
}

void AGopherShopGame::LoadState(AHackedQuickSave::Buffer& a_rBuffer)
{
  const TUINT8 uiOffer = a_rBuffer.ReadUInt8();
  m_uiOfferIndex = AGopherShopInterface::IsOfferIndex(uiOffer) ? uiOffer : AGopherShopInterface::NO_OFFER;
  const TUINT32 uiCount = AGopherShopInterface::ClampPairCount(a_rBuffer.ReadUInt32(), a_rBuffer.GetSize());
  m_bFirstVisit = a_rBuffer.ReadBool();
  m_iAvailableCount = TINT32(a_rBuffer.ReadUInt32());
  // Old records and the discount are cleared first, as AddPurchase appends and only ever switches
  // the discount on.
  m_iNumPurchases = 0;
  m_bDiscount = TFALSE;
  for (TUINT32 i = 0; i < uiCount; i++)
  {
    AGopherShopPurchase oRecord;
    oRecord.m_iKey = TINT32(a_rBuffer.ReadUInt32());
    oRecord.m_iNumBought = a_rBuffer.ReadInt32();
    // A pair that ran past the end of the buffer is dropped, while the complete pairs before it
    // are kept.
    if (a_rBuffer.HasOverrun()) break;
    oRecord.m_iNumBought = AGopherShopInterface::CheckNumberBought(TUINT32(oRecord.m_iKey), oRecord.m_iNumBought);
    AddPurchase(oRecord);
  }
  if (a_rBuffer.HasOverrun()) TUtil::Log(TUtil::LogType_Warning, "AGopherShopGame: the shop's record is cut short\n");
}
