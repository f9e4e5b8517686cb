// The effect that ends a flight: it hands its unit to the receiver and
// finishes at once. Mode 0 puts the unit into the receiver's inventory (money
// is paid into the main profile's pickups instead and the unit goes), mode
// 1 into the receiver's hand (the receiver's control and the cameras, held
// while the item flew, come back). The collect form carries an animatable
// object instead: it hides it, adds the amount to the main profile's
// mini-game pickups and tells the callback.
#pragma once

#include "FX/AAniEffect.h"

class AAnimatableObject;

class AInventoryAniEffect : public AAniEffect
{
  TDECLARE_CLASS(AInventoryAniEffect, AAniEffect)

public:
  enum Mode : Vorlen::TINT32
  {
    MODE_INVENTORY = 0,
    MODE_HAND = 1,
    MODE_COLLECT = 2,
  };

  // Told when an object of the collect form arrives; its answer is the
  // receiver's own (a slot, an index).
  class CallBackInterface
  {
  public:
    virtual ~CallBackInterface() = default;
    virtual Vorlen::TINT32 OnObjectCollected(AAnimatableObject* a_pObject) = 0;
  };

  AInventoryAniEffect() = default;
  ~AInventoryAniEffect() override = default;

  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ActsOn(const AUnit* a_pUnit) const override { return AAniEffect::ActsOn(a_pUnit) || (a_pUnit && a_pUnit == m_pReceiver); }

  void SetMode(Vorlen::TINT32 a_iMode) { m_iMode = a_iMode; }
  Vorlen::TINT32 GetMode() const { return m_iMode; }
  void SetItemUnit(AUnit* a_pUnit) { SetUnit(a_pUnit); }
  void SetReceiver(AUnit* a_pReceiver) { m_pReceiver = a_pReceiver; }
  AUnit* GetReceiver() const { return m_pReceiver; }
  // The collect form.
  void SetCollect(AAnimatableObject* a_pObject, Vorlen::TINT32 a_iAmount, CallBackInterface* a_pCallBack);
  Vorlen::TINT32 GetAmount() const { return m_iAmount; }
  // The last answer of the callback (-1 before one).
  Vorlen::TINT32 GetCallBackResult() const { return m_iResult; }

private:
  void IntoInventory();
  void IntoHand();
  void Collect();

  Vorlen::TINT32 m_iMode = MODE_INVENTORY;
  AUnit* m_pReceiver = TNULL;
  Vorlen::TINT32 m_iAmount = 0;
  CallBackInterface* m_pCallBack = TNULL;
  Vorlen::TINT32 m_iResult = -1;
};
