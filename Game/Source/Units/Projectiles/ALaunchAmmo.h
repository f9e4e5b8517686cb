// A launcher's ammunition: a capacity, an amount and a recharge rate.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class ALaunchAmmo : public Vorlen::TObject
{
  TDECLARE_CLASS(ALaunchAmmo, Vorlen::TObject)

public:
  ALaunchAmmo() = default;
  ~ALaunchAmmo() override = default;

  Vorlen::TINT32 GetMaxAmount() const { return m_iMaxAmount; }
  void SetMaxAmount(Vorlen::TINT32 a_iAmount) { m_iMaxAmount = a_iAmount; }
  // The amount stays within [0, capacity].
  void SetAmount(Vorlen::TINT32 a_iAmount)
  {
    m_fAmount = Vorlen::TFLOAT(a_iAmount < 0 ? 0 : a_iAmount > m_iMaxAmount ? m_iMaxAmount : a_iAmount);
  }
  Vorlen::TFLOAT GetAmount() const { return m_fAmount; }
  void SetRechargeRate(Vorlen::TFLOAT a_fRate) { m_fRechargeRate = a_fRate; }
  Vorlen::TFLOAT GetRechargeRate() const { return m_fRechargeRate; }

private:
  Vorlen::TINT32 m_iProjectileType = 0;
  Vorlen::TINT32 m_iMaxAmount = 5;
  Vorlen::TFLOAT m_fRechargeRate = 0.5f;
  Vorlen::TFLOAT m_fAmount = 0.0f;
};
