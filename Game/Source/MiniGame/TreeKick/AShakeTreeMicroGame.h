// The tree kick: the player kicks a fruit tree, a bush-like growth object
// or the scripted egg spot in front of him; when the kick lands the target
// shakes out its fruit one piece at a time, the pad rumbles and a sound
// plays. A child state of the current state, so the world keeps running;
// it ends when the kick animation has stopped.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "HUD/AButtonSlamHudElement.h"
#include "MiniGame/TreeKick/AShakeTreeMicroGameRules.h"
#include "Vorlen/TPString8.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TRefCounted.h"

class AFunctionTable;
class AUnit;
class AUnitProxy;

class AShakeTreeMicroGame : public AGameState
{
  TDECLARE_CLASS(AShakeTreeMicroGame, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_TREE_SHAKE; }
  enum State : Vorlen::TINT32
  {
    STATE_PUTAWAY = 0,
    STATE_KICKING = 3,
    STATE_FINISHING = 4,
  };
  enum Kind : Vorlen::TINT32
  {
    KIND_TREE = 0,
    KIND_GROWTH = 1,
    KIND_EGG = 2,
  };

  AShakeTreeMicroGame();
  ~AShakeTreeMicroGame() override;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }
  // -1: kick what is in front of the player; 1: the scripted egg drop;
  // any other value: nothing.
  static void PushState(Vorlen::TINT32 a_iWhat);

  // The tree (an ATreeManager::TreeInstance) or growth object kicked.
  void Setup(void* a_pTarget, const Vorlen::TPString8& a_rFruitType, Vorlen::TINT32 a_iNumRegrow, Vorlen::TINT32 a_iNumFruits,
             Vorlen::TFLOAT a_fStrengthTarget, Vorlen::TINT32 a_eKind, Vorlen::TINT32 a_iObjectIndex);

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnDeactivate() override;

  AUnit* GetKicker() const;
  Vorlen::TINT32 GetState() const { return m_eState; }
  Vorlen::TBOOL IsFinished() const { return m_bFinished; }
  const AShakeTreeMicroGameRules::Drops& GetDrops() const { return m_oDrops; }
  // The kicker holds a usable hand item; a kicker without an inventory or
  // a "Hand" group holds nothing.
  static Vorlen::TBOOL HoldsHandItem(AUnit* a_pKicker);

protected:
  // One piece falls (its unit spawned and pushed); the pieces still to come
  // after it decide how long it stays.
  virtual void DropFruit(Vorlen::TINT32 a_iPendingAfter);
  void Kick();
  void RequestKick();

private:
  static AShakeTreeMicroGame* Create();
  Vorlen::TBOOL GetTargetPosition(Vorlen::TVector4& a_rOut) const;
  void StartDrops(Vorlen::TINT32 a_iSpread, Vorlen::TFLOAT a_fSpacing);
  void DropDue(Vorlen::TINT32 a_iDue);
  void EnableControl();

  Vorlen::TPString8 m_oFruitType;
  Vorlen::TRef<AUnitProxy> m_rKicker;
  Vorlen::TINT32 m_eState;
  Vorlen::TINT32 m_eKind;
  Vorlen::TFLOAT m_fKickStrengthStart;
  Vorlen::TFLOAT m_fKickStrength;
  Vorlen::TFLOAT m_fKickStrengthTarget;
  AShakeTreeMicroGameRules::Drops m_oDrops;
  Vorlen::TINT32 m_iNumRegrow;
  Vorlen::TINT32 m_iNumFruits;
  void* m_pTarget;
  Vorlen::TBOOL m_bDropped;
  Vorlen::TBOOL m_bFinished;
  Vorlen::TINT32 m_iObjectIndex;
  AButtonSlamHudElement m_oSlamHud;
  Vorlen::TINT32 m_iLeavesEffect;

  static AFunctionTable ms_oFunctionTable;
};
