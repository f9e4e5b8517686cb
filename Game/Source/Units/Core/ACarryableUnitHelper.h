// The carry state of a unit the player can pick up: who carries it, whether
// it was thrown or broke, when it may be picked up again, and the small
// pile of decoration copies a light object shows in the hand. What a use,
// throw, equip or break does is left to the triggers of the type's object
// traits; the helper decides when they fire and moves the models.
#pragma once

#include "Core/Types.h"
#include "Vorlen/T2Vector.h"

class AAnimatableObject;
class AObjectTraits;
class AUnit;

class ACarryableUnitHelper
{
public:
  enum Flag : Vorlen::TUINT32
  {
    FLAG_THROWN = 0x1,
    FLAG_BROKEN = 0x2,
  };

  static constexpr Vorlen::TINT32 MAX_COPIES = 10;
  typedef Vorlen::T2Vector<AAnimatableObject*, MAX_COPIES> t_Copies;

  explicit ACarryableUnitHelper(AUnit* a_pCarried);
  // Ownerless decoration copies go.
  virtual ~ACarryableUnitHelper();

  ACarryableUnitHelper(const ACarryableUnitHelper&) = delete;
  ACarryableUnitHelper& operator=(const ACarryableUnitHelper&) = delete;

  // The use trigger's result; false without one.
  virtual Vorlen::TBOOL Use();
  // Only for a carrier steered by an alien steer standing in "idle_lp":
  // the steer's throw state, then Throw.
  virtual Vorlen::TBOOL StartThrow();
  // Marks the object thrown and fires the throw trigger.
  virtual void Throw();
  // Caught again: the thrown mark goes; the equip trigger's result.
  virtual Vorlen::TBOOL Equip();
  // Into the carrier's hand (a heavy object only with the flag), with up to
  // ten decoration copies for a light one; then the equip trigger. True.
  virtual Vorlen::TBOOL PickUp(Vorlen::TBOOL a_bFlag, Vorlen::TINT32 a_iIgnored);
  // The un-equip event when the type has an equip trigger; else false.
  virtual Vorlen::TBOOL UnEquip();
  // Released at once unless the carrier plays "putaway"; then the
  // un-equip event. True.
  virtual Vorlen::TBOOL PutAway();
  // A thrown, visible object that reaches the ground breaks, once.
  virtual Vorlen::TBOOL UpdateThrown(Vorlen::TFLOAT a_fDeltaTime);
  // The type's traits, or one shared default record.
  virtual AObjectTraits* GetObjectTraits();

  Vorlen::TINT32 GetMaxCarry();
  // The unit the carrier holds at "cb_rlocator": another unit is returned
  // and nothing changes; the carried unit is detached and its copies go.
  AUnit* Release();
  // The copies that belong to the carried unit, then the ownerless ones.
  void RemoveCopies();
  void PruneCopies();
  void SetPickupDelay(Vorlen::TFLOAT a_fSeconds);
  Vorlen::TBOOL IsPickupDelayOver() const;
  void SetCarrier(AUnit* a_pCarrier) { m_pCarrier = a_pCarrier; }

  AUnit* GetCarrier() const { return m_pCarrier; }
  AUnit* GetCarriedUnit() const { return m_pCarried; }
  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  Vorlen::TBOOL IsThrown() const { return (m_uiFlags & FLAG_THROWN) != 0; }
  Vorlen::TBOOL IsBroken() const { return (m_uiFlags & FLAG_BROKEN) != 0; }
  Vorlen::TFLOAT GetPickupDeadline() const { return m_fPickupDeadline; }
  const t_Copies& GetCopies() const { return m_aCopies; }

protected:
  Vorlen::TUINT32 m_uiFlags;
  AUnit* m_pCarrier;
  AUnit* m_pCarried;
  Vorlen::TFLOAT m_fPickupDeadline;
  t_Copies m_aCopies;
};
