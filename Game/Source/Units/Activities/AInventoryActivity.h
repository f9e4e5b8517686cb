// Moves things between the world and the participants' inventories
// ("action"): picking units up (at once, into the hand), putting them
// away, adding, removing or deleting items, and spilling the player's
// money as coins. The acting unit is the participant of its category.
#pragma once

#include "Math/TVector4.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AInventoryComponentInterface;
class AInventoryItem;
class AUnitType;

class AInventoryActivity : public AInteractionActivity
{
  TDECLARE_CLASS(AInventoryActivity, AInteractionActivity)

public:
  enum Action : Vorlen::TUINT32
  {
    ACTION_ADD = 0x1,
    ACTION_REMOVE = 0x2,
    ACTION_DELETE = 0x4,
    ACTION_PICKUP = 0x8,
    ACTION_PICKUPDIRECT = 0x10,
    ACTION_PICKUPFOLLOW = 0x20,
    ACTION_PUTAWAYCARRY = 0x40,
    ACTION_SPILLMONEY = 0x80,
    ACTION_SPILLMONEYRAND = 0x100,
    ACTION_DELETEALL = 0x200,
  };

  // The coins of an amount of money: ones, fives and twenties.
  struct MoneySplit
  {
    Vorlen::TINT32 iOnes;
    Vorlen::TINT32 iFives;
    Vorlen::TINT32 iTwenties;
  };

  AInventoryActivity() : m_pItemUnitType(TNULL), m_iCount(1), m_uiAction(0), m_eItemCategory(0), m_fMaxRadius(0.0f) {}
  ~AInventoryActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  // The nearest unit of exactly the type within the radius (a visible unit
  // only while shown); null when none.
  static AUnit* FindNearestUnitOfType(const Vorlen::TVector4& a_rPosition, const AUnitType* a_pType, Vorlen::TFLOAT a_fRadius);
  static MoneySplit SplitMoney(Vorlen::TINT32 a_iAmount);
  // The amount "spillmoneyrand" spills of the pickups held.
  static Vorlen::TINT32 GetRandomSpill(Vorlen::TINT32 a_iPickups);
  // The display-name string of the key that opens any padlock.
  static constexpr Vorlen::TINT32 GATE_KEY_ANY_NAME = 3307;
  // The first held gate key, in the order of the key types, whose type
  // shows the name of the padlock kind's key (or, with a_bAnyKey, the name
  // of the key for any padlock); null.
  static AInventoryItem* FindGateKey(AInventoryComponentInterface* a_pInventory, Vorlen::TINT32 a_iPadlockKind, Vorlen::TBOOL a_bAnyKey);
  // The held gate key of the padlock at hand: the gate manager's nearby
  // padlock, else, with a_bSearch, the first padlock within reach of the
  // player; null without a padlock or its key.
  static AInventoryItem* FindPadlockKey(AInventoryComponentInterface* a_pInventory, Vorlen::TBOOL a_bSearch, Vorlen::TBOOL a_bAnyKey);
  // One money pickup of the type next to the place.
  static AUnit* SpawnMoneyPickup(const char* a_szType, const Vorlen::TVector4& a_rPosition);

private:
  void SpillMoney();
  Vorlen::TINT32 PutAwayCarry(AUnit* a_pUnit, AUnit* a_pOther);
  void RemoveItems(AInteractionSequence* a_pSequence, Vorlen::TBOOL a_bDestroy);
  // The key of the padlock at hand (else within reach) goes first.
  void RemoveGateKey(AInventoryComponentInterface* a_pInventory, Vorlen::TBOOL a_bDestroy);
  // The nearest item of the item type, else the other participant for
  // "other"; null.
  AUnit* FindTarget(AUnit* a_pUnit, AUnit* a_pOther) const;
  // The target flies along to the acting unit's bone, then into its inventory.
  void PickUpFollow(AUnit* a_pUnit, AUnit* a_pOther);
  Vorlen::TINT32 PickUp(AUnit* a_pUnit, AUnit* a_pOther, AInventoryComponentInterface* a_pInventory);

  AUnitType* m_pItemUnitType;
  Vorlen::TPString8 m_ItemType;
  Vorlen::TPString8 m_Bone;
  Vorlen::TINT32 m_iCount;
  Vorlen::TUINT32 m_uiAction;
  Vorlen::TINT32 m_eItemCategory;
  Vorlen::TFLOAT m_fMaxRadius;
};
