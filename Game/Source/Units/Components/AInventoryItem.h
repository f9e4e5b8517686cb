// One stack of an inventory: a count (at most 20) of one unit type and a
// reference to one real unit of the type, kept out of play while stowed.
// An item with no unit is a spare; an item is in exactly one list of one
// inventory at a time.
#pragma once

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TQList.h"
#include "Vorlen/TRefCounted.h"

class AUnit;
class AUnitType;

class AInventoryItem : public Vorlen::TObject, public Vorlen::TQList<AInventoryItem>::TNode
{
  TDECLARE_CLASS(AInventoryItem, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_COUNT = 20;
  static constexpr Vorlen::TINT32 DISPLAY_NAME_SIZE = 32;

  AInventoryItem();
  // The unit reference goes (the unit stays).
  ~AInventoryItem() override;

  // Count, the carrier's type name, the unit's type name.
  virtual void SaveState(AHackedQuickSave::Buffer* a_pBuffer);
  // Reads what SaveState wrote and spawns a unit of the type, stowed; false
  // when no unit of the type could be made.
  virtual Vorlen::TBOOL LoadState(AHackedQuickSave::Buffer* a_pBuffer);

  // Stows the unit into the item with the count (clipped to 20).
  void InitFromUnit(AUnit* a_pUnit, AUnit* a_pCarrier, Vorlen::TINT32 a_iCount);
  // A new unit of the type ("apple" when the type cannot be made), stowed.
  void InitByTypeName(const Vorlen::TPString8& a_rTypeName, AUnit* a_pCarrier, Vorlen::TINT32 a_iCount);
  // The item refers to another unit, stowed without hiding it.
  void Rebind(AUnit* a_pUnit, AUnit* a_pCarrier);
  // Out of updates, movement, the hash and queries; with a_bFull also
  // hidden, its controllers running.
  void Stow(Vorlen::TBOOL a_bFull);

  // Null when the reference is empty or the unit is gone.
  AUnit* GetUnit() const;
  AUnitType* GetUnitType() const;
  // Empty without a unit.
  const Vorlen::TPString8& GetTypeName() const;
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  // Each clips the count to at most 20 (not below).
  void AddCount(Vorlen::TINT32 a_iCount) { SetCount(m_iCount + a_iCount); }
  void SubtractCount(Vorlen::TINT32 a_iCount) { SetCount(m_iCount - a_iCount); }
  void SetCount(Vorlen::TINT32 a_iCount) { m_iCount = a_iCount > MAX_COUNT ? MAX_COUNT : a_iCount; }
  // No unit, count 0.
  void Clear();
  // The unit's display name, else the type name.
  const Vorlen::TWCHAR* GetDisplayName();

private:
  void SetUnitRef(AUnit* a_pUnit);
  static void SetCarrierOf(AUnit* a_pUnit, AUnit* a_pCarrier);
  static void PrepareModel(AUnit* a_pUnit);

  Vorlen::TRef<AUnitProxy> m_oUnit;
  Vorlen::TINT32 m_iCount;
  Vorlen::TWCHAR m_awcDisplayName[DISPLAY_NAME_SIZE];
};
