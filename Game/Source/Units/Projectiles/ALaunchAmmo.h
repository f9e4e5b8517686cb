// A launcher's ammunition: a capacity, a current amount (a float, so that
// it can recharge by the second) and a recharge rate, and the projectile
// type it launches. Whoever makes the record owns it; launchers only point
// at it. Callers take the nearest whole number of the amount (halves away
// from zero) when they test for a shot.
#pragma once

#include "Math/TMath.h"
#include "Vorlen/TObject.h"

class AProjectile;

class ALaunchAmmo : public Vorlen::TObject
{
  TDECLARE_CLASS(ALaunchAmmo, Vorlen::TObject)

public:
  ALaunchAmmo() = default;
  ~ALaunchAmmo() override = default;

  virtual void OnLaunch(AProjectile*) {}
  virtual Vorlen::TINT32 GetProjectileType() const { return m_iProjectileType; }

  void SetProjectileType(Vorlen::TINT32 a_iType) { m_iProjectileType = a_iType; }
  Vorlen::TFLOAT GetAmount() const { return m_fAmount; }
  // The amount rounded to a whole number of shots.
  Vorlen::TINT32 GetShots() const { return Vorlen::TINT32(Vorlen::TMath::Round(m_fAmount)); }
  // Within [0, capacity].
  void SetAmount(Vorlen::TINT32 a_iAmount)
  {
    m_fAmount = a_iAmount > m_iMaxAmount ? Vorlen::TFLOAT(m_iMaxAmount) : a_iAmount < 0 ? 0.0f : Vorlen::TFLOAT(a_iAmount);
  }
  Vorlen::TINT32 GetMaxAmount() const { return m_iMaxAmount; }
  void SetMaxAmount(Vorlen::TINT32 a_iAmount) { m_iMaxAmount = a_iAmount; }
  Vorlen::TFLOAT GetRechargeRate() const { return m_fRechargeRate; }
  void SetRechargeRate(Vorlen::TFLOAT a_fRate) { m_fRechargeRate = a_fRate; }
  // The rate's share of the time added, up to the capacity.
  void Recharge(Vorlen::TFLOAT a_fDeltaTime)
  {
    const Vorlen::TFLOAT fAmount = m_fAmount + a_fDeltaTime * m_fRechargeRate;
    m_fAmount = fAmount > Vorlen::TFLOAT(m_iMaxAmount) ? Vorlen::TFLOAT(m_iMaxAmount) : fAmount;
  }
  // One more, up to the capacity; one less, down to 0.
  void Increment() { m_fAmount = m_fAmount + 1.0f > Vorlen::TFLOAT(m_iMaxAmount) ? Vorlen::TFLOAT(m_iMaxAmount) : m_fAmount + 1.0f; }
  void Decrement() { m_fAmount = m_fAmount - 1.0f < 0.0f ? 0.0f : m_fAmount - 1.0f; }

protected:
  Vorlen::TINT32 m_iProjectileType = 0;
  Vorlen::TINT32 m_iMaxAmount = 5;
  Vorlen::TFLOAT m_fRechargeRate = 0.5f;
  Vorlen::TFLOAT m_fAmount = 0.0f;
};
