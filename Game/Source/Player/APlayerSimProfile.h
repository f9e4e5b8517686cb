// The player's profile in the free-roaming farm game: name, gender and
// costume, the pickups with their counting display, stamina, the messages
// characters send to the phone, the units the player has squirted, the honey
// game's results, and the act and tier kept at the last level change. The
// profile manager holds the main one, updates it, saves and loads it in the
// quick save and tells it of new days.
#pragma once

#include "Helpers/AGameTimeManager.h"
#include "Player/APlayerProfile.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TString16.h"

class APlayerSimProfile : public APlayerProfile
{
  TDECLARE_CLASS(APlayerSimProfile, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_PICKUPS = 9999;
  static constexpr Vorlen::TINT32 NUM_ITEMS = 12;
  static constexpr Vorlen::TINT32 NUM_SQUIRTED_UNITS = 20;
  static constexpr Vorlen::TINT32 NUM_COSTUMES = 7;
  static constexpr Vorlen::TINT32 NUM_HONEY_REPLAYS = 3;
  // Used messages a save keeps.
  static constexpr Vorlen::TINT32 MAX_SAVED_USED_ITEMS = 10;
  // Added to the used-message count when a pending block follows.
  static constexpr Vorlen::TINT32 PENDING_BLOCK_MARK = 200;
  static constexpr Vorlen::TFLOAT PENDING_DELAY = 10.0f;
  static constexpr Vorlen::TFLOAT COUNT_UP_TIME = 1.0f;
  // The message whose text carries the player's name.
  static constexpr Vorlen::TINT32 NAME_MESSAGE_STRING = 1748;
  static constexpr Vorlen::TINT32 NAME_MESSAGE_SIZE = 128;
  static constexpr Vorlen::TINT32 PICKUP_SOUND_CUE = 165;
  static constexpr Vorlen::TINT32 COUNTING_SOUND_CUE = 170;
  static constexpr Vorlen::TFLOAT MIN_MAX_STAMINA = 1.0f;
  static constexpr Vorlen::TFLOAT MAX_MAX_STAMINA = 5.0f;

  // A phone message: its text (not owned), locale id (-1 unset) and sender.
  struct Item : public Vorlen::T2GenericDList::Node
  {
    const Vorlen::TWCHAR* m_wszText = TNULL;
    Vorlen::TINT32 m_iTextId = -1;
    Vorlen::TPString8 m_strCharacter;
  };

  static const char* const ms_apHideTextureNames[2][NUM_COSTUMES];

  APlayerSimProfile();
  ~APlayerSimProfile() override;

  void Reset() override;
  // False at once while updates are off.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The record at the buffer's cursor; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer* a_pBuffer) override;
  // A record whose counts or indices its lists cannot hold is read no
  // further (logged); true.
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer) override;
  // Reads a record through and checks it; the problem, or null.
  static const char* CheckRecord(AHackedQuickSave::Buffer* a_pBuffer);

  // Stamina.
  Vorlen::TFLOAT GetStamina() const { return m_fStamina; }
  Vorlen::TFLOAT GetMaxStamina() const { return m_fMaxStamina; }
  Vorlen::TFLOAT GetStaminaRaiseSpeed() const { return m_fStaminaRaiseSpeed; }
  Vorlen::TFLOAT GetStaminaWasteSpeed() const { return m_fStaminaWasteSpeed; }
  void SetStaminaWasteSpeed(Vorlen::TFLOAT a_fSpeed) { m_fStaminaWasteSpeed = a_fSpeed; }
  void SetUpdateStamina(Vorlen::TBOOL a_bUpdate) { m_bUpdateStamina = a_bUpdate; }
  Vorlen::TBOOL IsUpdatingStamina() const { return m_bUpdateStamina; }
  void AddStamina(Vorlen::TFLOAT a_fAmount);
  void SetStamina(Vorlen::TFLOAT a_fStamina);
  // Kept within [1, 5]; the stamina is lowered to it.
  void SetMaxStamina(Vorlen::TFLOAT a_fMaxStamina);
  void AddMaxStamina(Vorlen::TFLOAT a_fAmount) { SetMaxStamina(m_fMaxStamina + a_fAmount); }
  // A new day costs one point of max stamina. True.
  Vorlen::TBOOL OnDateChanged(const AGameTimeManager::DateChangeEvent* a_pEvent);

  // Pickups, clamped to [0, MAX_PICKUPS]; with the HUD's pickup counter
  // they count to their new value over a second.
  void SetPickups(Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bAnimate, Vorlen::TBOOL a_bUseHud);
  void AddPickups(Vorlen::TINT32 a_iCount);
  void AddPickupsToTarget(Vorlen::TINT32 a_iCount);
  Vorlen::TINT32 GetPickups() const { return m_iPickups; }
  Vorlen::TINT32 GetDisplayedPickups() const { return m_iDisplayedPickups; }
  Vorlen::TINT32 GetMiniGamePickups() const { return m_iMiniGamePickups; }
  void SetMiniGamePickups(Vorlen::TINT32 a_iCount) { m_iMiniGamePickups = a_iCount; }
  void AddMiniGamePickups(Vorlen::TINT32 a_iCount);

  // Messages.
  void AddUsedItem(const Vorlen::TWCHAR* a_wszText, Vorlen::TPString8 a_strCharacter, Vorlen::TINT32 a_iTextId, Vorlen::TBOOL a_bNotify);
  void AddPendingItem(const Vorlen::TWCHAR* a_wszText, Vorlen::TPString8 a_strCharacter, Vorlen::TINT32 a_iTextId);
  void ReleaseItem(Vorlen::TPString8 a_strCharacter);
  void ReleaseAllItems();
  Vorlen::TINT32 GetNumUsedItems() const { return m_oUsedItems.Size(); }
  Vorlen::TINT32 GetNumPendingItems() const { return m_oPendingItems.Size(); }
  Vorlen::TINT32 GetNumFreeItems() const { return m_oFreeItems.Size(); }
  // Counting from 1; null past the end.
  Item* GetUsedItem(Vorlen::TINT32 a_iN) const;
  Item* GetPendingItem(Vorlen::TINT32 a_iN) const;
  // The text pointer and sender of the n-th used message; both unchanged
  // when there is none.
  void GetUsedItemInfo(Vorlen::TINT32 a_iN, const Vorlen::TWCHAR*& a_rwszText, Vorlen::TPString8& a_rCharacter) const;
  Vorlen::TFLOAT GetPendingItemDelay() const { return m_fPendingItemDelay; }

  // Squirted units: at most 19 names are kept; the chicks are never kept.
  void AddSquirtedUnit(Vorlen::TPString8 a_strName);
  Vorlen::TBOOL HasSquirtedUnit(Vorlen::TPString8 a_strName) const;
  Vorlen::TINT32 GetNumSquirtedUnits() const;
  void ClearSquirtedUnits();

  // The hide texture: costume -1 and gender 2 mean the profile's own; null
  // for a costume outside 0 to 6.
  const char* GetHideTextureName(Vorlen::TINT32 a_iCostume, Vorlen::TINT32 a_iGender) const;
  // The quest manager's act and tier, kept.
  void StoreQuestTier();

  const Vorlen::TString16& GetName() const { return m_oName; }
  void SetName(const Vorlen::TString16& a_rName);
  void SetName(const Vorlen::TWCHAR* a_wszName);
  Vorlen::TINT32 GetCostume() const { return m_iCostume; }
  void SetCostume(Vorlen::TINT32 a_iCostume) { m_iCostume = a_iCostume; }
  void SetEnableUpdates(Vorlen::TBOOL a_bEnable) { m_bEnableUpdates = a_bEnable; }
  Vorlen::TBOOL AreUpdatesEnabled() const { return m_bEnableUpdates; }
  Vorlen::TINT32 GetNumHoneycombs() const { return m_iNumHoneycombs; }
  void SetNumHoneycombs(Vorlen::TINT32 a_iCount) { m_iNumHoneycombs = a_iCount; }
  Vorlen::TBOOL HasRoyalJelly() const { return m_bRoyalJelly; }
  void SetRoyalJelly(Vorlen::TBOOL a_bRoyalJelly) { m_bRoyalJelly = a_bRoyalJelly; }
  // Replays 0 to 2; 0 for another.
  Vorlen::TINT32 GetHoneyReplay(Vorlen::TINT32 a_iIndex) const;
  void SetHoneyReplay(Vorlen::TINT32 a_iIndex, Vorlen::TINT32 a_iValue);
  Vorlen::TINT32 GetSavedAct() const { return m_iSavedAct; }
  Vorlen::TINT32 GetSavedTier() const { return m_iSavedTier; }
  const Vorlen::TPString8& GetInventoryItem() const { return m_strInventoryItem; }
  void SetInventoryItem(const Vorlen::TPString8& a_rItem) { m_strInventoryItem = a_rItem; }
  Vorlen::TINT32 GetCountingCue() const { return m_iCountingCue; }
  // The text of a saved message (id NAME_MESSAGE_STRING filled with the
  // name), or null.
  const Vorlen::TWCHAR* GetItemText(Vorlen::TINT32 a_iTextId);

private:
  static Item* NthItem(const Vorlen::T2DList<Item>& a_rList, Vorlen::TINT32 a_iN);
  void ReleaseItemFromList(Vorlen::T2DList<Item>& a_rList, Vorlen::TPString8 a_strCharacter);
  // A free item filled and appended to the list; false (logged) with none.
  Vorlen::TBOOL FillFreeItem(Vorlen::T2DList<Item>& a_rList, const Vorlen::TWCHAR* a_wszText, const Vorlen::TPString8& a_rCharacter,
                             Vorlen::TINT32 a_iTextId);
  // The new amount after a change of the pickups.
  void ApplyPickupChange(Vorlen::TINT32 a_iValue);
  Vorlen::TBOOL CanDeliverPendingItems();

  Vorlen::TINT32 m_iMiniGamePickups;
  Vorlen::TINT32 m_iDisplayedPickups;
  Vorlen::TINT32 m_iPickups;
  Vorlen::TFLOAT m_fCountUpTime;
  Vorlen::TFLOAT m_fStamina;
  Vorlen::TFLOAT m_fMaxStamina;
  Vorlen::TFLOAT m_fStaminaRaiseSpeed;
  Vorlen::TFLOAT m_fStaminaWasteSpeed;
  Vorlen::TBOOL m_bUpdateStamina;
  Vorlen::TString16 m_oName;
  Vorlen::TINT32 m_iCostume;
  Item m_aItems[NUM_ITEMS];
  Vorlen::T2DList<Item> m_oFreeItems;
  Vorlen::T2DList<Item> m_oUsedItems;
  Vorlen::T2DList<Item> m_oPendingItems;
  Vorlen::TPString8 m_astrSquirtedUnits[NUM_SQUIRTED_UNITS];
  Vorlen::TFLOAT m_fPendingItemDelay;
  Vorlen::TINT32 m_iCountingCue;
  Vorlen::TBOOL m_bEnableUpdates;
  Vorlen::TINT32 m_iNumHoneycombs;
  Vorlen::TBOOL m_bRoyalJelly;
  Vorlen::TINT32 m_aiHoneyReplays[NUM_HONEY_REPLAYS];
  Vorlen::TINT32 m_iSavedAct;
  Vorlen::TINT32 m_iSavedTier;
  Vorlen::TPString8 m_strInventoryItem;

  // The name message filled in; the phone shows it from here.
  static Vorlen::TWCHAR ms_awcNameMessage[NAME_MESSAGE_SIZE];
};
