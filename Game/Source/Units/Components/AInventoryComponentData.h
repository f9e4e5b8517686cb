// The data of one inventory category: its stack slots, its name, the name
// shown for it and the stacks it starts with. A unit type's block
// "AInventoryComponentData" gives its units an inventory component; a
// grouped inventory holds one per category.
#pragma once

#include "Units/Core/AUnitStaticData.h"
#include "Vorlen/TPString8.h"

class AInventoryItem;

// One initial stack: "Name" (the unit type) and "Count".
class AInventoryItemData
{
public:
  AInventoryItemData() : m_iCount(0), m_pNext(TNULL) {}
  virtual ~AInventoryItemData() = default;
  AInventoryItemData(const AInventoryItemData&) = delete;
  AInventoryItemData& operator=(const AInventoryItemData&) = delete;

  // Reads the two keys; true.
  virtual Vorlen::TBOOL Parse(const PBProperties* a_pProperties);
  // A unit of the type into the item, stowed by the carrier.
  virtual void CreateItem(AInventoryItem* a_pItem, AUnit* a_pCarrier);

  Vorlen::TPString8 m_strName;
  Vorlen::TINT32 m_iCount;
  AInventoryItemData* m_pNext;
};

class AInventoryComponentData : public AUnitStaticData
{
  TDECLARE_CLASS(AInventoryComponentData, AUnitStaticData)

public:
  // "MaxItems" is kept within [-1, this].
  static constexpr Vorlen::TINT32 MAX_MAX_ITEMS = 255;

  AInventoryComponentData();
  // Deletes the item data.
  ~AInventoryComponentData() override;

  // "MaxItems", "CategoryName", "ScreenName" and every "Item" block; true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;
  // An inventory component of this data, added to the unit.
  void CreateComponent(AUnit* a_pUnit) override;

  Vorlen::TINT32 GetMaxItems() const { return m_iMaxItems; }
  const Vorlen::TPString8& GetCategoryName() const { return m_strCategoryName; }
  Vorlen::TINT32 GetScreenName() const { return m_iScreenName; }
  AInventoryItemData* GetItems() const { return m_pItems; }
  Vorlen::TINT32 GetNumItems() const;

private:
  Vorlen::TINT32 m_iMaxItems;
  Vorlen::TPString8 m_strCategoryName;
  Vorlen::TINT32 m_iScreenName;
  AInventoryItemData* m_pItems;
};
