// The base of the launchers that fire projectiles for a unit: it is active
// or not, belongs to an owner unit and runs once per frame.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitProxy.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AUnit;

class AProjectileLauncher : public Vorlen::TObject
{
  TDECLARE_CLASS(AProjectileLauncher, Vorlen::TObject)

public:
  AProjectileLauncher() : m_bActive(TFALSE), m_iNumActivations(0), m_fUpdateTime(0.0f) {}
  ~AProjectileLauncher() override = default;

  virtual void Activate()
  {
    m_bActive = TTRUE;
    m_iNumActivations++;
  }
  virtual void Deactivate() { m_bActive = TFALSE; }
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime) { m_fUpdateTime += a_fDeltaTime; }

  void SetOwner(AUnit* a_pOwner);
  AUnit* GetOwner() const;
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  Vorlen::TINT32 GetNumActivations() const { return m_iNumActivations; }
  // The frame time the launcher has been updated with in all.
  Vorlen::TFLOAT GetUpdateTime() const { return m_fUpdateTime; }

private:
  Vorlen::TRef<AUnitProxy> m_oOwner;
  Vorlen::TBOOL m_bActive;
  Vorlen::TINT32 m_iNumActivations;
  Vorlen::TFLOAT m_fUpdateTime;
};
