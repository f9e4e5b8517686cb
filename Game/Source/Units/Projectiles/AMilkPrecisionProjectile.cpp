/*
 * Passes a precision squirt's hit on to the unit it struck, then lets the plain milk hit run.
 * OnHit reads the hit unit, position and direction while the flight's state is still there, since
 * AMilkProjectile::OnHit ends by releasing the projectile. TellTarget first looks at who fired,
 * because a cow's milk is handled apart from all other milk.
 */
#include "Units/Projectiles/AMilkPrecisionProjectile.h"

#include "Services/AEffectService.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/APrecisionCoyote.h"
#include "Units/MiniGameUnits/APrecisionDunmorCow.h"
#include "Units/MiniGameUnits/APrecisionRacoon.h"
#include "Units/MiniGameUnits/APrecisionScarecrow.h"
#include "Units/MiniGameUnits/APrecisionTargetItem.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"

using namespace Vorlen;

// Its pool type in the projectile manager.
const ASimpleProjectileManager::TypeRegistration s_oPrecisionMilkType(7, &ASimpleProjectileManager::Make<AMilkPrecisionProjectile>);

AMilkPrecisionProjectile::AMilkPrecisionProjectile()
{
  m_oHitUnit = TNULL;
}

void AMilkPrecisionProjectile::OnHit()
{
  if (AUnit* pHit = GetHitUnit()) TellTarget(pHit);
  TVector4 vDirection;
  GetDirection(vDirection);
  vDirection.y = -vDirection.y;
  vDirection.Normalise();
  AEffectService::Get().CreateEffect(m_iSplashEffect, m_vPosition, vDirection);
  AMilkProjectile::OnHit();
}

void AMilkPrecisionProjectile::TellTarget(AUnit* a_pUnit)
{
  // A cow's milk squirts no target; hitting a player only marks the cow.
  AUnit* pShooter = GetLauncherOwner();
  if (pShooter && pShooter->IsA(&TGetClass(APrecisionDunmorCow)))
  {
    // A cow struck by another cow's milk sets no mark, whatever else its class derives from.
    if (!a_pUnit->IsA(&TGetClass(APrecisionDunmorCow)) && a_pUnit->IsA(&TGetClass(AUnitPlayer)))
      static_cast<APrecisionDunmorCow*>(pShooter)->SetHitPlayer(TTRUE);
    return;
  }
  // The first matching class wins, and a unit of no listed class is told nothing. Only items
  // receive m_iStreamId, with which they can tell one squirt from another.
  if (a_pUnit->IsA(&TGetClass(APrecisionTargetItem)))
    static_cast<APrecisionTargetItem*>(a_pUnit)->SetHit(TTRUE, m_iStreamId);
  else if (a_pUnit->IsA(&TGetClass(APrecisionScarecrow)))
    static_cast<APrecisionScarecrow*>(a_pUnit)->OnSquirted(TTRUE);
  else if (a_pUnit->IsA(&TGetClass(APrecisionCoyote)))
    static_cast<APrecisionCoyote*>(a_pUnit)->OnSquirted(TTRUE);
  else if (a_pUnit->IsA(&TGetClass(APrecisionRacoon)))
    static_cast<APrecisionRacoon*>(a_pUnit)->OnSquirted(TTRUE);
  else if (a_pUnit->IsA(&TGetClass(APrecisionDunmorCow)))
    static_cast<APrecisionDunmorCow*>(a_pUnit)->OnSquirted(TTRUE);
}
