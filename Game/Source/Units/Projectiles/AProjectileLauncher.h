// The thing a unit shoots with: it belongs to one owner unit, limits the
// rate of fire and draws on ammunition records it does not own.
// Least version: only what its callers need so far.
#pragma once

#include "Input/TInputInterface.h"
#include "Units/AUnitProxy.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class ALaunchAmmo;
class AUnit;

class AProjectileLauncher : public Vorlen::TObject
{
  TDECLARE_CLASS(AProjectileLauncher, Vorlen::TObject)

public:
  AProjectileLauncher() = default;
  // The owner reference goes.
  ~AProjectileLauncher() override;

  // Becoming or ceasing to be the active launcher: ready to fire at once.
  virtual void OnActivate();
  virtual void OnDeactivate();
  // The launcher handles none of the commands yet.
  virtual Vorlen::TBOOL ProcessCommand(Vorlen::TINT32, const Vorlen::TInputInterface::InputEvent*, Vorlen::TBOOL, Vorlen::TBOOL) { return TFALSE; }
  virtual Vorlen::TFLOAT GetFireDelay() { return m_fFireDelay; }
  virtual void SetFireDelay(Vorlen::TFLOAT a_fDelay) { m_fFireDelay = a_fDelay; }

  void SetOwner(AUnit* a_pUnit);
  AUnit* GetOwnerUnit() const;
  void SetAmmo(ALaunchAmmo* a_pAmmo) { m_pAmmo = a_pAmmo; }
  ALaunchAmmo* GetAmmo() const { return m_pAmmo; }
  void SetUnitAmmo(ALaunchAmmo* a_pAmmo) { m_pUnitAmmo = a_pAmmo; }
  ALaunchAmmo* GetUnitAmmo() const { return m_pUnitAmmo; }
  Vorlen::TINT32 GetGender() const { return m_eGender; }
  // The main player profile's gender.
  void UpdateGender();
  void SetVerticalAngle(Vorlen::TFLOAT a_fAngle) { m_fVerticalAngle = a_fAngle; }
  Vorlen::TFLOAT GetVerticalAngle() const { return m_fVerticalAngle; }
  Vorlen::TFLOAT GetFireTimer() const { return m_fFireTimer; }
  void SetFireTimer(Vorlen::TFLOAT a_fTimer) { m_fFireTimer = a_fTimer; }
  Vorlen::TINT32 GetNumActivations() const { return m_iNumActivations; }
  Vorlen::TINT32 GetNumDeactivations() const { return m_iNumDeactivations; }
  // Between OnActivate and OnDeactivate.
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  // The frame's time; only added up yet.
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime) { m_fUpdateTime += a_fDeltaTime; }
  Vorlen::TFLOAT GetUpdateTime() const { return m_fUpdateTime; }

protected:
  Vorlen::TRef<AUnitProxy> m_oOwner;
  Vorlen::TFLOAT m_fLaunchSpeed = 0.0f;
  Vorlen::TFLOAT m_fFireDelay = 1.0f;
  Vorlen::TFLOAT m_fFireTimer = 0.0f;
  Vorlen::TINT32 m_eGender = 2;
  ALaunchAmmo* m_pAmmo = TNULL;
  ALaunchAmmo* m_pUnitAmmo = TNULL;
  Vorlen::TFLOAT m_fVerticalAngle = 0.3490658f;
  Vorlen::TINT32 m_iNumActivations = 0;
  Vorlen::TINT32 m_iNumDeactivations = 0;
  Vorlen::TBOOL m_bActive = TFALSE;
  Vorlen::TFLOAT m_fUpdateTime = 0.0f;
};
