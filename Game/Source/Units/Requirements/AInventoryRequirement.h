// The player's money, the shop's purchases or the items in inventories
// ("itemtype", "count", "compare", "search": each unit's inventory or one
// of its groups, the player's, or the shop).
#pragma once

#include "Units/Requirements/AInteractionRequirement.h"

class AInventoryComponentInterface;

class AInventoryRequirement : public AInteractionRequirement
{
  TDECLARE_CLASS(AInventoryRequirement, AInteractionRequirement)

public:
  enum Search : Vorlen::TUINT16
  {
    SEARCH_SHOP = 0x1,
    SEARCH_UNITS = 0x4,
    SEARCH_HAND = 0x8,
    SEARCH_BACKPACK = 0x10,
    SEARCH_EQUIP = 0x20,
    SEARCH_PLAYER = 0x40,
    SEARCH_PLAYER_HAND = 0x80,
    SEARCH_PLAYER_BACKPACK = 0x100,
    SEARCH_PLAYER_EQUIP = 0x200,
    SEARCH_ALL_ITEMS = 0x400,
  };

  AInventoryRequirement() : m_iItemId(-1), m_iCount(-1), m_uiCompare(COMPARE_ALL), m_uiSearch(SEARCH_UNITS) {}
  ~AInventoryRequirement() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  void Evaluate(const AInteractionUnitList& a_rUnits) override;

  // The group of a grouped inventory the first bit set asks for ("Hand",
  // "BackPack", "Equip"), else the inventory itself.
  AInventoryComponentInterface* SelectGroup(AInventoryComponentInterface* a_pInventory, Vorlen::TUINT16 a_uiHand, Vorlen::TUINT16 a_uiBackPack,
                                            Vorlen::TUINT16 a_uiEquip) const;

private:
  Vorlen::TINT32 CountIn(AInventoryComponentInterface* a_pInventory) const;

  Vorlen::TINT32 m_iItemId;
  Vorlen::TPString8 m_ItemType;
  Vorlen::TINT32 m_iCount;
  Vorlen::TUINT8 m_uiCompare;
  Vorlen::TUINT16 m_uiSearch;
};
