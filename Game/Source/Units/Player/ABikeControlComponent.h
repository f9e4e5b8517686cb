// The control component of a ridden bike: the frame's commands build one
// input vector for the bike's steer; it rings the bell, starts tricks, lets
// the rider get off, and picks up the auto-pickup objects the rider passes.
#pragma once

#include "Math/TVector4.h"
#include "Units/Player/AControlComponent.h"

class ABikeSteer;

class ABikeControlComponent : public AControlComponent
{
  TDECLARE_CLASS(ABikeControlComponent, AControlComponent)

public:
  // Seconds of enabled time before the first pickup scan.
  static constexpr Vorlen::TFLOAT FIRST_SCAN_DELAY = 5.0f;
  // Seconds between later scans.
  static constexpr Vorlen::TFLOAT SCAN_INTERVAL = 0.1f;
  // The scan reaches this far (horizontally) plus each unit's own radius.
  static constexpr Vorlen::TFLOAT PICKUP_RANGE = 1.7f;
  static constexpr Vorlen::TINT32 MAX_PICKUP_RESULTS = 420;

  ABikeControlComponent();
  ~ABikeControlComponent() override = default;

  // The input to the bike steer, the bell, the tricks, then the pickups.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  // The boost ends with the component.
  void OnDisabled() override;

  // Every auto-pickup unit near the rider (not flying, not interacting, its
  // pick-up delay over) is presented as a pickup; every 0.1 s.
  void CollectPickups(Vorlen::TFLOAT a_fDeltaTime);

  const Vorlen::TVector4& GetInput() const { return m_vInput; }
  Vorlen::TBOOL IsBoostHeld() const { return m_bBoostHeld != 0; }
  Vorlen::TFLOAT GetPickupTimer() const { return m_fPickupTimer; }

private:
  ABikeSteer* GetBikeSteer() const;

  Vorlen::TVector4 m_vInput;
  Vorlen::TUINT8 m_bBellRequested;
  Vorlen::TUINT8 m_bTrick3Held;
  Vorlen::TUINT8 m_bTrick4Held;
  Vorlen::TUINT8 m_bTrickRequested;
  Vorlen::TUINT8 m_bBoostHeld;
  Vorlen::TFLOAT m_fPickupTimer;
};
