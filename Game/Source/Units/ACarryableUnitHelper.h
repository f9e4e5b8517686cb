// The carry state of a unit the player can pick up: which unit it is and
// who carries it.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AObjectTraits;

class AUnit;

class ACarryableUnitHelper
{
public:
  explicit ACarryableUnitHelper(AUnit* a_pCarried) : m_pCarried(a_pCarried), m_pCarrier(TNULL) {}
  virtual ~ACarryableUnitHelper() = default;

  AUnit* GetCarriedUnit() const { return m_pCarried; }
  AUnit* GetCarrier() const { return m_pCarrier; }
  void SetCarrier(AUnit* a_pCarrier) { m_pCarrier = a_pCarrier; }

  // The object traits of the carried unit's type, or null.
  AObjectTraits* GetObjectTraits() const;
  // Whether its pickup time stamp lies before the game's total time (an
  // object just dropped is not picked up again at once).
  Vorlen::TBOOL CanAutoPickup() const;
  // No automatic pickup before the game's total time reaches it.
  void SetPickupTime(Vorlen::TFLOAT a_fTime) { m_fPickupTime = a_fTime; }
  // The use trigger's "ObjectUse" for the handler; false without one.
  Vorlen::TBOOL OnUse(AUnit* a_pHandler);

  // Attaches the carried unit at the carrier's hand locator ("cb_rlocator")
  // and shows a_iExtraModels more models of the bunch (afresh: the old
  // extra models go first). A carrier without the locator gets nothing
  // attached. True.
  Vorlen::TBOOL AttachToHand(Vorlen::TBOOL a_bFresh, Vorlen::TINT32 a_iExtraModels);
  // When the carrier holds the carried unit at its hand locator, it is let
  // go and the extra bunch models are removed.
  void DetachFromHand();
  // The equip trigger's "ObjectEquip" ("ObjectUnEquip"); false without one.
  Vorlen::TBOOL OnEquip();
  Vorlen::TBOOL OnUnEquip();
  // A full bunch leaves the hand: detached unless the carrier puts it away,
  // and unequipped when it has an equip trigger.
  void ReleaseBunch();
  Vorlen::TINT32 GetNumBunchModels() const { return m_iBunchModels; }

private:
  AUnit* m_pCarried;
  AUnit* m_pCarrier;
  Vorlen::TFLOAT m_fPickupTime = -1.0f;
  Vorlen::TINT32 m_iBunchModels = 0;
};
