// The sleep: the screen fades to black over a fixed bedroom camera, the
// player is refilled, and the game clock runs phase by phase (24 s each, the
// scheduler eight times faster, the sky following the interpolated time)
// until night or the next dawn; then the player wakes with a yawn.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Math/TVector4.h"

class ASleepCycleState : public AGameState
{
  TDECLARE_CLASS(ASleepCycleState, AGameState)

public:
  AGameMode::Mode GetGameMode() const override { return AGameMode::MODE_SLEEP_CYCLE; }
  static constexpr Vorlen::TUINT32 HUD_MASK = 2;
  static constexpr Vorlen::TFLOAT STEP_LENGTH = 24.0f;
  static constexpr Vorlen::TFLOAT TIME_MULTIPLIER = 8.0f;
  static constexpr Vorlen::TFLOAT LEAST_MAX_STAMINA = 5.0f;
  static const Vorlen::TVector4 CAMERA_POSITION;
  static const Vorlen::TVector4 CAMERA_TARGET;

  // Phase 1.
  ASleepCycleState();
  ~ASleepCycleState() override = default;

  // "Quit" opens the start menu.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // HUD mask 2, the clock on the HUD, the player's control off, and the
  // sky's span from now to night (or, at night, to dawn).
  void OnInsertion() override;
  // The camera back, the player's control on, the sky's own time; a sleep
  // left during the fast forward also gives time its own speed back.
  void OnRemoval() override;

  Vorlen::TINT32 GetPhase() const { return m_iPhase; }
  Vorlen::TFLOAT GetFade() const { return m_fFade; }
  Vorlen::TFLOAT GetStepLength() const { return m_fStepLength; }
  Vorlen::TFLOAT GetSkyStartTime() const { return m_fSkyStartTime; }
  Vorlen::TFLOAT GetSkyEndTime() const { return m_fSkyEndTime; }
  Vorlen::TFLOAT GetSkyTimeSpan() const { return m_fSkyTimeSpan; }
  Vorlen::TBOOL IsCameraMoved() const { return m_bCameraMoved; }

private:
  void StartSleepCamera();
  void RefillPlayer();
  void UndoSleepCamera();
  void FastForward(Vorlen::TFLOAT a_fDeltaTime);
  void StopFastForward();
  void WakeUp();
  static void SetOverlayAlpha(Vorlen::TFLOAT a_fFade);

  Vorlen::TINT32 m_iPhase;
  Vorlen::TFLOAT m_fFade;
  Vorlen::TFLOAT m_fStepElapsed;
  Vorlen::TFLOAT m_fStepLength;
  Vorlen::TBOOL m_bCameraMoved;
  Vorlen::TVector4 m_vSavedCameraPosition;
  Vorlen::TVector4 m_vSavedCameraTarget;
  Vorlen::TFLOAT m_fSkyTimeElapsed;
  Vorlen::TFLOAT m_fSkyTimeSpan;
  Vorlen::TFLOAT m_fSkyStartTime;
  Vorlen::TFLOAT m_fSkyEndTime;
};
