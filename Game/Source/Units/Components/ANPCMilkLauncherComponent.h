// Lets a character squirt milk at a target from its script: "FireAtTarget"
// keeps an aimed milk launcher firing until two seconds after its last call.
#pragma once

#include "Units/Components/AUnitComponent.h"

class AAimedSquirtProjectileLauncher;
class ANPCMilkLauncherComponentData;

class ANPCMilkLauncherComponent : public AUnitComponent
{
  TDECLARE_CLASS(ANPCMilkLauncherComponent, AUnitComponent)

public:
  static constexpr Vorlen::TFLOAT FIRE_WINDOW = 2.0f;

  ANPCMilkLauncherComponent() : m_pLauncher(TNULL), m_bFiring(TFALSE), m_fFireTimeLeft(0.0f) {}
  // The launcher goes with it.
  ~ANPCMilkLauncherComponent() override;

  AFunctionTable* GetFunctionTable() override { return &ms_oFunctionTable; }
  // The general component manager.
  AUnitComponentManager* GetManager() override;
  // Updates the launcher; deactivates it once the window has run out.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // A launcher that shows no target and leaves the character available for
  // interactions, owned by the unit. True.
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, ANPCMilkLauncherComponentData* a_pData);
  // Fires at the target's position raised by the height; false for null.
  Vorlen::TBOOL FireAtTarget(AUnit* a_pTarget, Vorlen::TFLOAT a_fHeight);

  AAimedSquirtProjectileLauncher* GetLauncher() const { return m_pLauncher; }
  Vorlen::TBOOL IsFiring() const { return m_bFiring; }
  Vorlen::TFLOAT GetFireTimeLeft() const { return m_fFireTimeLeft; }

  static AFunctionTable ms_oFunctionTable;

private:
  AAimedSquirtProjectileLauncher* m_pLauncher;
  Vorlen::TBOOL m_bFiring;
  Vorlen::TFLOAT m_fFireTimeLeft;
};
