/*
 * Wraps an aimed squirt launcher so that a script can fire it with repeated calls. FireAtTarget
 * activates the launcher when needed, aims it and restarts the countdown in m_fFireTimeLeft.
 * Update runs the launcher and deactivates it when the countdown drops below zero.
 */
#include "Units/Components/ANPCMilkLauncherComponent.h"

#include "FSM/AMethodPointerNArgsRT.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

// Statics of one source file are destroyed in reverse order, so the table outlives the class
// record defined after it.
AFunctionTable ANPCMilkLauncherComponent::ms_oFunctionTable(&TGetClass(ANPCMilkLauncherComponent), &AUnitComponent::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(ANPCMilkLauncherComponent)
TDEFINE_CLASS_RECORD(ANPCMilkLauncherComponent, AUnitComponent, 0, 1)

void ANPCMilkLauncherComponent::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("FireAtTarget", &ANPCMilkLauncherComponent::FireAtTarget));
}

void ANPCMilkLauncherComponent::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

ANPCMilkLauncherComponent::~ANPCMilkLauncherComponent()
{
  if (m_pLauncher) m_pLauncher->Delete();
  m_pLauncher = TNULL;
}

AUnitComponentManager* ANPCMilkLauncherComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

TBOOL ANPCMilkLauncherComponent::Initialise(AUnit* a_pUnit, ANPCMilkLauncherComponentData*)
{
  m_pLauncher = new AAimedSquirtProjectileLauncher;
  m_pLauncher->SetTargetingSuspended(TTRUE);
  m_pLauncher->SetControlsInteraction(TFALSE);
  m_pLauncher->SetOwner(a_pUnit);
  return TTRUE;
}

TBOOL ANPCMilkLauncherComponent::FireAtTarget(AUnit* a_pTarget, TFLOAT a_fHeight)
{
  // A target without a steer has no position to aim at and is refused like a null one.
  ASteer* pTargetSteer = a_pTarget ? a_pTarget->GetSteer() : TNULL;
  if (!pTargetSteer || !m_pLauncher) return TFALSE;
  // OnActivate runs once per burst; further calls only renew the window. Calls at 0 and 1.5
  // seconds keep it firing until about 3.5.
  if (!m_bFiring)
  {
    m_pLauncher->OnActivate();
    m_bFiring = TTRUE;
  }
  m_fFireTimeLeft = FIRE_WINDOW;
  // A copy, so adding the height does not move the target.
  TVector4 vPoint = pTargetSteer->GetPositionRef();
  vPoint.y += a_fHeight;
  m_pLauncher->FireAt(vPoint, TFALSE);
  return TTRUE;
}

void ANPCMilkLauncherComponent::Update(TFLOAT a_fDeltaTime)
{
  if (m_pLauncher) m_pLauncher->Update(a_fDeltaTime);
  if (!m_bFiring) return;
  m_fFireTimeLeft -= a_fDeltaTime;
  // Strictly below zero: with steps of 0.5 the fourth leaves exactly 0 and the fifth deactivates.
  if (m_fFireTimeLeft < 0.0f)
  {
    m_bFiring = TFALSE;
    if (m_pLauncher) m_pLauncher->OnDeactivate();
  }
}
