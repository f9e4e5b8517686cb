// The gopher shop: a scene of its own in which the gopher sells barn
// decorations, inventory items and bike upgrades for pickups and buys back
// what the player carries. A main page (buy, sell, leave), a shelf page and
// an item page on which a shelf's items turn on a carousel; purchases go
// into the shop's record of the quick save and, on leaving, to the
// inventory and the bikes.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "MiniGame/GopherShop/AGopherShopItem.h"
#include "MiniGame/GopherShop/AGopherShopPurchase.h"
#include "MiniGame/GopherShop/AShopItemCarousel.h"

class AAnimatableObject;
class AGUI2FadeRectangle;
class AGUI2MenuItem;
class AGopherShopScreen;
class AInventoryComponentInterface;
class AMessagePopupState;
class AStartMenuState;

class AGopherShopGame : public AGameState
{
  TDECLARE_CLASS(AGopherShopGame, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_SCENE; }
  static constexpr Vorlen::TINT32 MAX_PURCHASES = 100;
  static constexpr Vorlen::TINT32 MAX_HELD_ITEMS = 100;
  static constexpr Vorlen::TINT32 NUM_SHELVES = 7;
  static constexpr Vorlen::TINT32 SELL_SHELF = 6;
  static constexpr Vorlen::TINT32 MAX_PER_ITEM = 20;
  static constexpr Vorlen::TINT32 TERRAIN = 27;
  static constexpr Vorlen::TINT32 DISCOUNT_KEY = 896;
  static constexpr const char* PRICE_LIST = "Data/MinigameData/GopherShop/GopherPriceList.kvz";

  enum Mode : Vorlen::TINT32
  {
    MODE_MAIN = 0,
    MODE_SHELVES = 1,
    MODE_ITEM = 2,
  };
  // The status the item page shows.
  enum Status : Vorlen::TINT32
  {
    STATUS_SOLD_OUT = 0,
    STATUS_AVAILABLE = 1,
    STATUS_NOT_AVAILABLE = 2,
    STATUS_NONE_HELD = 3,
    STATUS_NOT_AFFORDABLE = 4,
  };

  AGopherShopGame();
  ~AGopherShopGame() override;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnLoaded() override;
  Vorlen::TBOOL ShouldPlacePlayerAtStartGoal() override { return TFALSE; }
  Vorlen::TINT32 GetSound() override { return 28; }
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // Price list and stock.
  Vorlen::TBOOL LoadPriceList(const char* a_szFileName = PRICE_LIST);
  // One record of the price list: skipped, held or put on its shelf.
  void AddPriceListRecord(AGopherCostRecord& a_rRecord, AInventoryComponentInterface* a_pInventory);
  Vorlen::TINT32 CountAvailable() const;
  Vorlen::TBOOL AreRequirementsMet(const AGopherShopItem* a_pItem) const;
  Vorlen::TBOOL IsAtMaximum(const AGopherShopItem* a_pItem) const;
  static Vorlen::TBOOL IsDiscountExempt(const AGopherShopItem* a_pItem, Vorlen::TINT32 a_iPrice);
  Vorlen::TBOOL FindPurchase(Vorlen::TINT32 a_iKey, AGopherShopPurchase* a_pOut) const;
  Vorlen::TINT32 FindPurchaseIndex(const AGopherShopPurchase& a_rRecord) const;
  void RemovePurchase(Vorlen::TINT32 a_iIndex);
  // Appends a record; false when all 100 are in use.
  Vorlen::TBOOL AddPurchase(const AGopherShopPurchase& a_rRecord);

  // Trading.
  void Buy(AGopherShopItem* a_pItem);
  void Sell(AGopherShopItem* a_pItem, Vorlen::TINT32 a_iNumber);
  void Leave();
  // The price asked for an item now: its cost, 0.9 of it (truncated) with
  // the discount unless exempt.
  Vorlen::TINT32 GetPrice(const AGopherShopItem* a_pItem) const;
  // 2 when the item is today's offer, else 1.
  Vorlen::TINT32 GetOfferMultiplier(const AGopherShopItem* a_pItem) const;
  // Purchases handed to the inventory (kind 1) and the bikes (kind 4), and
  // the held items' counts written back.
  void HandOverPurchases(AInventoryComponentInterface* a_pInventory);
  static const char* GetInventoryName(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iKey);

  // The shop's record in its quick-save buffer.
  void SaveState(AHackedQuickSave::Buffer& a_rBuffer) const;
  void LoadState(AHackedQuickSave::Buffer& a_rBuffer);

  static Vorlen::TINT32 GetShelfTitle(Vorlen::TINT32 a_iShelf);

  Vorlen::TINT32 GetMode() const { return m_iMode; }
  Vorlen::TINT32 GetNumPurchases() const { return m_iNumPurchases; }
  const AGopherShopPurchase& GetPurchase(Vorlen::TINT32 a_iIndex) const { return m_aPurchases[a_iIndex]; }
  Vorlen::TINT32 GetNumHeldItems() const { return m_iNumHeldItems; }
  AGopherShopItem* GetHeldItem(Vorlen::TINT32 a_iIndex) const { return m_apHeldItems[a_iIndex]; }
  AShopItemCarousel& GetShelf(Vorlen::TINT32 a_iShelf) { return m_aoShelves[a_iShelf]; }
  Vorlen::TINT32 GetCurrentShelf() const { return m_iCurrentShelf; }
  AGopherShopItem* GetCurrentItem() const { return m_pCurrentItem; }
  AGopherShopScreen* GetScreen() const { return m_pScreen; }
  Vorlen::TBOOL IsFirstVisit() const { return m_bFirstVisit; }
  Vorlen::TBOOL HasDiscount() const { return m_bDiscount; }
  Vorlen::TBOOL IsLeaving() const { return m_bLeaving; }
  Vorlen::TBOOL HasLeft() const { return m_bHasLeft; }
  Vorlen::TBOOL HasBoughtSomething() const { return m_bBoughtSomething; }
  Vorlen::TUINT8 GetOfferIndex() const { return m_uiOfferIndex; }
  void SetOfferIndex(Vorlen::TUINT8 a_uiIndex) { m_uiOfferIndex = a_uiIndex; }
  Vorlen::TINT32 GetAvailableCount() const { return m_iAvailableCount; }
  Vorlen::TFLOAT GetTimeInShop() const { return m_fTimeInShop; }

  // The menus' one callback.
  static void OnMenuItem(void* a_pShop, AGUI2MenuItem* a_pItem);
  void OnMainMenuItem(Vorlen::TINT32 a_iButton);
  void OnShelfMenuItem(Vorlen::TINT32 a_iShelf);
  void OnConfirmMenuItem(Vorlen::TBOOL a_bYes);
  void SetPage(Vorlen::TINT32 a_iPage);
  void SelectShelf(Vorlen::TINT32 a_iShelf);
  void RefreshArrows();
  void RefreshItem(Vorlen::TBOOL a_bWithStatus);
  // The start menu's quit answer: Yes leaves at once, No keeps the menu.
  static Vorlen::TBOOL OnStartMenuClosed(AStartMenuState* a_pMenu, void* a_pShop, AMessagePopupState* a_pPopup, AInputCommand* a_pCommand);

private:
  void ClearRequests() { m_bLeft = m_bRight = m_bSelect = m_bBack = TFALSE; }
  void CreateShopkeeper();
  void CreateScreen();
  void SetShelfTitles();
  void SetUpCameraAndSky();
  void RestoreCameraAndSky();
  void UpdateShopkeeper(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateHover();
  void HandleItemRequests();
  void HandleAmountRequests();
  // "Shoot" on the item page: the confirmation or the amount to sell.
  void TryItem();
  Vorlen::TBOOL ProcessItemCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);
  void Talk(Vorlen::TINT32 a_iCue);
  Vorlen::TBOOL IsTalking() const;
  Vorlen::TINT32 GetMoney() const;
  void SetMoney(Vorlen::TINT32 a_iMoney, Vorlen::TBOOL a_bAnimate);
  Vorlen::TINT32 CountHeld() const;
  void SwapBikeUpgrade();
  // The screen's side of a purchase and of one item sold.
  void OnBought(AGopherShopItem* a_pItem);
  void OnSold(AGopherShopItem* a_pItem);
  AGopherShopItem* FindAnywhere(const Vorlen::TPString8& a_rName) const;

  Vorlen::TFLOAT m_fTimeInShop = 0.0f;
  Vorlen::TINT32 m_iMode = MODE_MAIN;
  Vorlen::TINT32 m_iSelling = 0;
  Vorlen::TBOOL m_bLeft = TFALSE;
  Vorlen::TBOOL m_bRight = TFALSE;
  Vorlen::TBOOL m_bSelect = TFALSE;
  Vorlen::TBOOL m_bBack = TFALSE;
  Vorlen::TINT32 m_iNumPurchases = 0;
  AGopherShopPurchase m_aPurchases[MAX_PURCHASES];
  Vorlen::TINT32 m_iNumHeldItems = 0;
  AGopherShopItem* m_apHeldItems[MAX_HELD_ITEMS] = {};
  AGopherShopItem* m_pCurrentItem = TNULL;
  Vorlen::TINT32 m_iCurrentShelf = 0;
  AShopItemCarousel m_aoShelves[NUM_SHELVES];
  AGopherShopScreen* m_pScreen = TNULL;
  AAnimatableObject* m_pShopkeeper = TNULL;
  Vorlen::TBOOL m_bFirstVisit = TTRUE;
  Vorlen::TINT32 m_iAvailableCount = 0;
  Vorlen::TBOOL m_bBoughtSomething = TFALSE;
  Vorlen::TINT32 m_iSpeechCue = -1;
  Vorlen::TINT32 m_iChatterCue = -1;
  Vorlen::TVector4 m_vShopkeeperPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TFLOAT m_fChatterTimer = 0.0f;
  Vorlen::TFLOAT m_fTotalTime = 0.0f;
  Vorlen::TBOOL m_bLeaving = TFALSE;
  AGUI2FadeRectangle* m_pFade = TNULL;
  Vorlen::TBOOL m_bHoverLeft = TFALSE;
  Vorlen::TBOOL m_bHoverRight = TFALSE;
  Vorlen::TBOOL m_bHoverItem = TFALSE;
  Vorlen::TUINT8 m_uiOfferIndex = 255;
  Vorlen::TBOOL m_bDiscount = TFALSE;
  Vorlen::TBOOL m_bLookLock = TFALSE;
  Vorlen::TBOOL m_bHasLeft = TFALSE;
  Vorlen::TFLOAT m_fSavedFOV = 0.0f;
};
