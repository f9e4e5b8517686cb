// The control component that lets a player walk a unit: the movement
// commands of one frame gather into a stick vector, which each update turns
// into a desired velocity of the unit's player steer (walk, run, sprint,
// turn on the spot, lean). It also handles sprint, jump, the launcher's
// commands and launcher switching.
#pragma once

#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Units/Player/AControlComponent.h"

class ASimplePlayerControlComponent : public AControlComponent
{
  TDECLARE_CLASS(ASimplePlayerControlComponent, AControlComponent)

public:
  ASimplePlayerControlComponent();
  ~ASimplePlayerControlComponent() override = default;

  // Makes the unit's steer a player steer, then applies the stick while
  // movement is enabled.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  // The launcher, then the camera helper, then the component's own
  // commands; true when handled.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  void OnDisabled() override;
  void OnEnabled() override { m_fIdleTime = 0.0f; }
  // What forward on the stick means: the current camera's flat direction.
  virtual void GetForwardDirection(Vorlen::TVector4& a_rOut);

  // Driven by code: the stored world direction becomes this frame's stick.
  void TakeCodeMoveInput();
  // The stick as a desired velocity; a_fStopSpeed is the desired speed left
  // when the stick is released.
  void ApplyStickInput(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TFLOAT a_fStopSpeed);
  // True where the ground under the unit is too steep to jump from.
  Vorlen::TBOOL IsOnSteepSlope();

  Vorlen::TFLOAT GetIdleTime() const { return m_fIdleTime; }
  // Clearing it also ends a sprint.
  void SetInputEnabled(Vorlen::TBOOL a_bOn)
  {
    m_bSprintEnabled = a_bOn;
    m_bSprinting = m_bSprinting && a_bOn;
  }
  // Clearing it also stops the steer (zero desired velocity).
  void SetMovementEnabled(Vorlen::TBOOL a_bOn);
  void SetJumpEnabled(Vorlen::TBOOL a_bOn) { m_bJumpEnabled = a_bOn; }
  void SetCameraInputEnabled(Vorlen::TBOOL a_bOn) { m_bCameraInput = a_bOn; }
  void SetSwitchEnabled(Vorlen::TBOOL a_bOn) { m_bSwitchEnabled = a_bOn; }
  void SetLauncherInput(Vorlen::TBOOL a_bOn) { m_bLauncherInput = a_bOn; }
  // A further input-enable flag, kept for the game that reads it.
  void SetActionInput(Vorlen::TBOOL a_bOn) { m_bActionInput = a_bOn; }
  Vorlen::TBOOL IsActionInputEnabled() const { return m_bActionInput; }
  // Whether the player may squirt; true after construction.
  void SetSquirtInput(Vorlen::TBOOL a_bOn) { m_bSquirtInput = a_bOn; }
  Vorlen::TBOOL IsSquirtInputEnabled() const { return m_bSquirtInput; }
  void SetRestoredLauncherInput(Vorlen::TBOOL a_bOn) { m_bRestoredLauncherInput = a_bOn; }
  Vorlen::TBOOL IsSwitchEnabled() const { return m_bSwitchEnabled; }
  Vorlen::TBOOL IsLauncherInputEnabled() const { return m_bLauncherInput; }
  Vorlen::TBOOL GetRestoredLauncherInput() const { return m_bRestoredLauncherInput; }
  Vorlen::TBOOL IsMovementEnabled() const { return m_bMovementEnabled; }
  // The sprint-allowed and jump flags.
  Vorlen::TBOOL IsInputEnabled() const { return m_bSprintEnabled; }
  Vorlen::TBOOL IsJumpEnabled() const { return m_bJumpEnabled; }
  Vorlen::TBOOL IsCameraInputEnabled() const { return m_bCameraInput; }
  Vorlen::TBOOL IsSprinting() const { return m_bSprinting; }
  Vorlen::TBOOL IsMoving() const { return m_bMoving; }
  const Vorlen::TVector2& GetStick() const { return m_vStick; }

protected:
  // A quarter turn of the forward direction about Y: where the stick's x points.
  static Vorlen::TVector4 GetRightDirection(const Vorlen::TVector4& a_rForward);

  Vorlen::TVector2 m_vStick;
  Vorlen::TFLOAT m_fIdleTime;
  Vorlen::TBOOL m_bSprinting;
  Vorlen::TBOOL m_bLauncherInput;
  Vorlen::TBOOL m_bRestoredLauncherInput;
  Vorlen::TBOOL m_bSwitchEnabled;
  Vorlen::TBOOL m_bSprintEnabled;
  Vorlen::TBOOL m_bJumpEnabled;
  Vorlen::TBOOL m_bMovementEnabled;
  Vorlen::TBOOL m_bCameraInput;
  Vorlen::TBOOL m_bMoving;
  Vorlen::TBOOL m_bSquirtInput = TTRUE;
  Vorlen::TBOOL m_bActionInput = TTRUE;
};
