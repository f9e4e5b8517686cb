// A collectable coin (unit type "precisioncoin"). While it lies in the
// world it spins about the vertical axis and may pulse its opacity; once
// its owner marks it collected it flies to its collector and fades out, by
// its own thrown flight or carried to the collector's spine by a
// bone-tracking effect. An uncollected coin goes back to its home position.
#pragma once

#include "Math/TVector4.h"
#include "Services/AEffectService.h"
#include "Units/Core/AAnimatedUnit.h"

class ACoinPickupCoinItem : public AAnimatedUnit
{
  TDECLARE_CLASS(ACoinPickupCoinItem, AAnimatedUnit)

public:
  static constexpr Vorlen::TFLOAT SPIN_SPEED = 3.0f;
  static constexpr Vorlen::TFLOAT FADE_SPEED = 0.2f;
  // Pulses a second.
  static constexpr Vorlen::TFLOAT PULSE_RATE = 2.0f;
  static constexpr Vorlen::TFLOAT THROW_SPEED = 4.0f;
  static constexpr Vorlen::TFLOAT THROW_HEIGHT = -0.2f;
  // Spawn parameters whose model index is above this ask for the
  // bone-tracking effect.
  static constexpr Vorlen::TINT32 TRACK_EFFECT_PARAM = 2;

  ACoinPickupCoinItem();
  ~ACoinPickupCoinItem() override = default;

  // The animated unit's spawn, update flag 0x04, a blob shadow and, when
  // the spawn parameters ask, the bone-tracking effect (the coin's
  // collision then ignored by ray probes). False when the spawn fails.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  // The effect, while the coin still holds it, is released.
  void OnDespawn() override;
  // Spin, flight, fade and pulse, then the components.
  void UpdateComponents(Vorlen::TFLOAT a_fDeltaTime) override;

  // Collected: it flies (or is carried) to the collector, fading from
  // opacity 1. Not collected: back home, shown and opaque.
  void Collect(Vorlen::TBOOL a_bCollected);
  void SetCollector(AUnit* a_pCollector);
  AUnit* GetCollector() const { return m_pCollector; }
  // The coin leaves the world (through the unit manager).
  void Destroy();

  Vorlen::TINT32 GetValue() const { return m_iValue; }
  void SetValue(Vorlen::TINT32 a_iValue) { m_iValue = a_iValue; }
  Vorlen::TBOOL IsCollected() const { return m_bCollected; }
  Vorlen::TBOOL IsArrived() const { return m_bArrived; }
  Vorlen::TBOOL IsUnclaimed() const { return m_bUnclaimed; }
  void SetUnclaimed(Vorlen::TBOOL a_bUnclaimed) { m_bUnclaimed = a_bUnclaimed; }
  void SetPulse(Vorlen::TBOOL a_bPulse) { m_bPulse = a_bPulse; }
  void SetTrackToCollector(Vorlen::TBOOL a_bTrack) { m_bTrackToCollector = a_bTrack; }
  void SetHomePosition(const Vorlen::TVector4& a_rPosition) { m_vHomePosition = a_rPosition; }
  const Vorlen::TVector4& GetHomePosition() const { return m_vHomePosition; }
  Vorlen::TFLOAT GetOpacity() const { return m_fOpacity; }
  Vorlen::TFLOAT GetTime() const { return m_fTime; }
  // The bone-tracking effect it holds (0 for none).
  AEffectService::AniEffectHandle GetTrackEffect() const { return m_uiTrackEffect; }

private:
  // Toward the collector (level -0.2), else straight down; speed 4.
  Vorlen::TVector4 GetThrowVelocity() const;
  void CreateTrackEffect();
  // The visible coin's frame: spin, flight and fade, pulse, model.
  void UpdateShown(Vorlen::TFLOAT a_fDeltaTime);

  AUnit* m_pCollector;
  Vorlen::TBOOL m_bCollected;
  Vorlen::TBOOL m_bArrived;
  Vorlen::TBOOL m_bUnclaimed;
  Vorlen::TFLOAT m_fOpacity;
  Vorlen::TINT32 m_iValue;
  Vorlen::TBOOL m_bPulse;
  Vorlen::TBOOL m_bTrackToCollector;
  Vorlen::TFLOAT m_fTime;
  AEffectService::AniEffectHandle m_uiTrackEffect;
  Vorlen::TVector4 m_vHomePosition;
};
