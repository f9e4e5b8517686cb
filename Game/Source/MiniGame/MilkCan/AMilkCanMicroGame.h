// The milk can: at a milk can of the farm the player fills an urn, lifts
// it and may shake it by repeated "Interact" into cream and then butter,
// or put it away with "Jump" and keep what it holds. The product is handed
// over as a picked-up item; the can is taken when the urn is lifted and
// grows again when it is put down. Made by a script by class name, above
// the free-roaming play.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GameInterface/Stack/AGameState.h"
#include "HUD/AButtonSlamHudElement.h"
#include "HUD/ATimeLeftHudElement.h"
#include "Helpers/ARegrowthManager.h"
#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"

class AInteractionHudElement;
class APlayerSteer;
class AUnit;

namespace AMilkCanRules {

constexpr Vorlen::TFLOAT SUCCESS_LEVEL = 0.95f;
// One press at product level 1 (cream) or 2 (butter).
Vorlen::TFLOAT AddPress(Vorlen::TFLOAT a_fFill, Vorlen::TINT32 a_iLevel);
// No press this frame: the level falls 0.5 per second, never below 0.
Vorlen::TFLOAT Decay(Vorlen::TFLOAT a_fFill, Vorlen::TFLOAT a_fDeltaTime);

}  // namespace AMilkCanRules

class AMilkCanMicroGame : public AGameState
{
  TDECLARE_CLASS(AMilkCanMicroGame, AGameState)

public:
  static constexpr Vorlen::TINT32 NUM_NAMES = 14;
  enum Name : Vorlen::TINT32
  {
    NAME_PUTAWAY,
    NAME_INPUTMAP,
    NAME_MILKCARTON,
    NAME_MILKCAN,
    NAME_BUTTER,
    NAME_CREAM,
    NAME_HAND,
    NAME_URN_FILL,
    NAME_URN_PICKUP,
    NAME_URN_SHAKESTART,
    NAME_URN_SHAKELOOP,
    NAME_URN_SHAKEEND,
    NAME_URN_PUTDOWN,
    NAME_URN_HOLDIDLE,
  };
  enum Phase : Vorlen::TINT32
  {
    PHASE_FILL = 0,
    PHASE_FILLED = 1,
    PHASE_FINISHED = 4,
    PHASE_PUT_DOWN = 5,
    PHASE_LIFTING = 6,
    PHASE_HOLDING = 7,
    PHASE_PUTTING_DOWN = 9,
    PHASE_PUT_DOWN_DONE = 10,
    PHASE_CHOICE = 11,
    PHASE_WAIT = 12,
    PHASE_READY = 15,
    PHASE_SHAKE_START = 16,
    PHASE_SHAKING = 17,
    PHASE_SHAKE_END = 18,
  };

  AMilkCanMicroGame();
  ~AMilkCanMicroGame() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  void ShowMessage(Vorlen::TINT32 a_iString);
  void UpdatePhase(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TINT32 GetPhase() const { return m_ePhase; }
  Vorlen::TINT32 GetProductLevel() const { return m_iProductLevel; }
  const Vorlen::TPString8& GetProduct() const { return m_oProduct; }
  Vorlen::TBOOL GivesProduct() const { return m_bGiveProduct; }
  Vorlen::TFLOAT GetFillLevel() const { return m_fFillLevel; }
  Vorlen::TFLOAT GetCountdown() const { return m_fCountdown; }
  Vorlen::TBOOL HasCan() const { return m_pCan != TNULL; }
  AButtonSlamHudElement& GetShakeBar() { return m_oShakeBar; }

protected:
  // The can in front of the player unit; false when none is within reach.
  virtual Vorlen::TBOOL FindCan();
  // The product handed over at the position.
  virtual void GiveProduct(const Vorlen::TPString8& a_rProduct, const Vorlen::TVector4& a_rPosition);
  // The player unit faces the can (true without a player steer).
  virtual Vorlen::TBOOL IsFacingCan();

  ARegrowthManager::GrowthObject* m_pCan;
  Vorlen::TINT32 m_iCanIndex;

private:
  void SetUpHud();
  void TurnCamera(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateMessageFade(Vorlen::TFLOAT a_fDeltaTime);
  // The choice, the shake and its end.
  void UpdateShakePhase();
  void UpdateShaking(Vorlen::TFLOAT a_fDeltaTime);
  void StartShake();
  void EndShake();
  void PutDownDone();
  void ShowOfferPrompt();
  void SetPromptLine(Vorlen::TINT32 a_iLine, Vorlen::TINT32 a_iString);
  void Queue(Vorlen::TINT32 a_iName);
  void Stop(Vorlen::TINT32 a_iName);
  Vorlen::TBOOL HasEnded(Vorlen::TINT32 a_iName);
  Vorlen::TBOOL IsPlaying(Vorlen::TINT32 a_iName);
  Vorlen::TFLOAT TimeOf(Vorlen::TINT32 a_iName);

  Vorlen::TBOOL m_bGiveProduct;
  Vorlen::TVector4 m_vCanDirection;
  APlayerSteer* m_pSteer;
  AUnit* m_pPlayer;
  Vorlen::TINT32 m_iProductLevel;
  Vorlen::TINT32 m_ePhase;
  AButtonSlamHudElement m_oShakeBar;
  Vorlen::TFLOAT m_fCountdown;
  Vorlen::TFLOAT m_fShakeHoldTime;
  Vorlen::TFLOAT m_fFillLevel;
  Vorlen::TBOOL m_bInteractPressed;
  Vorlen::TBOOL m_bJumpPressed;
  AGUI2TextBox m_oMessageBox;
  Vorlen::T2GUIFont* m_pMessageFont;
  Vorlen::TPString8 m_oProduct;
  Vorlen::TBOOL m_bMessageFading;
  ATimeLeftHudElement m_oTimeBar;
  AInteractionHudElement* m_pPrompt;
  Vorlen::TPString8 m_aNames[NUM_NAMES];
  Vorlen::TFLOAT m_fCameraTurnAngle;
  Vorlen::TFLOAT m_fCameraTurnSign;
  Vorlen::TFLOAT m_fCameraTurnProgress;
  Vorlen::TBOOL m_bCameraTurning;
  Vorlen::TBOOL m_bMessageWasVisible;
  Vorlen::TFLOAT m_fPromptWidth;
};
