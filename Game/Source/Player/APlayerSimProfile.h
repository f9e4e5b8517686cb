// The main player's profile in the story: the money ("pickups"), the
// costume and the stamina limit that each game day lowers.
// Least version: only what its callers need so far.
#pragma once

#include "Helpers/AGameTimeManager.h"
#include "Player/APlayerProfile.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"

class APlayerSimProfile : public APlayerProfile
{
  TDECLARE_CLASS(APlayerSimProfile, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_PICKUPS = 9999;
  static constexpr Vorlen::TINT32 PICKUP_SOUND_CUE = 165;
  static constexpr Vorlen::TFLOAT MIN_MAX_STAMINA = 1.0f;
  static constexpr Vorlen::TFLOAT MAX_MAX_STAMINA = 5.0f;

  static constexpr Vorlen::TINT32 NUM_ITEMS = 16;

  // A phone message: its text (not owned), locale id (-1 unset) and sender.
  struct Item
  {
    const Vorlen::TWCHAR* m_wszText = TNULL;
    Vorlen::TINT32 m_iTextId = -1;
    Vorlen::TPString8 m_strCharacter;
    Vorlen::TBOOL m_bNotify = TFALSE;
  };

  APlayerSimProfile() : m_iPickups(0), m_iDisplayedPickups(0), m_iCostume(0), m_fMaxStamina(MAX_MAX_STAMINA) {}
  ~APlayerSimProfile() override = default;

  // Clamped to 0 .. MAX_PICKUPS, shown and heard.
  void SetPickups(Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bFlag1, Vorlen::TBOOL a_bFlag2);
  Vorlen::TINT32 GetPickups() const { return m_iPickups; }
  Vorlen::TINT32 GetDisplayedPickups() const { return m_iDisplayedPickups; }
  // 0 to 6.
  Vorlen::TINT32 GetCostume() const { return m_iCostume; }
  void SetCostume(Vorlen::TINT32 a_iCostume) { m_iCostume = a_iCostume; }
  Vorlen::TFLOAT GetMaxStamina() const { return m_fMaxStamina; }
  // Kept within [1, 5].
  void SetMaxStamina(Vorlen::TFLOAT a_fMaxStamina);
  // A new day costs one point of max stamina. True.
  Vorlen::TBOOL OnDateChanged(const AGameTimeManager::DateChangeEvent* a_pEvent);

  // Phone messages: used ones are on the phone, pending ones wait to be
  // delivered. A full list takes no more.
  void AddUsedItem(const Vorlen::TWCHAR* a_wszText, Vorlen::TPString8 a_strCharacter, Vorlen::TINT32 a_iTextId, Vorlen::TBOOL a_bNotify);
  void AddPendingItem(const Vorlen::TWCHAR* a_wszText, Vorlen::TPString8 a_strCharacter, Vorlen::TINT32 a_iTextId);
  // Every message of the sender goes.
  void ReleaseItem(Vorlen::TPString8 a_strCharacter);
  void ReleaseAllItems();
  Vorlen::TINT32 GetNumUsedItems() const { return m_aUsedItems.Size(); }
  Vorlen::TINT32 GetNumPendingItems() const { return m_aPendingItems.Size(); }
  // From 1; null outside.
  const Item* GetUsedItem(Vorlen::TINT32 a_iN) const { return a_iN >= 1 && a_iN <= m_aUsedItems.Size() ? &m_aUsedItems[a_iN - 1] : TNULL; }
  const Item* GetPendingItem(Vorlen::TINT32 a_iN) const { return a_iN >= 1 && a_iN <= m_aPendingItems.Size() ? &m_aPendingItems[a_iN - 1] : TNULL; }

private:
  Vorlen::T2Vector<Item, NUM_ITEMS> m_aUsedItems;
  Vorlen::T2Vector<Item, NUM_ITEMS> m_aPendingItems;
  Vorlen::TINT32 m_iPickups;
  Vorlen::TINT32 m_iDisplayedPickups;
  Vorlen::TINT32 m_iCostume;
  Vorlen::TFLOAT m_fMaxStamina;
};
