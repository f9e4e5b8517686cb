/*
 * Carries out the launch, flight and hits of the thrown hen and the milk squirt in the coop
 * defender game. The hen's state links it to its throw: the launch sets it to thrown, and the
 * first update that finds another state releases the projectile. The milk checks the stretch of
 * its last move for a thief and on a hit passes the effect to the thieves around it. The game's
 * data is reached through the hen, so a hen without it still flies, but with no new value and no
 * camera following.
 */
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APhysics.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AUnitType.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Projectiles/AChickenCoopDefenderMilkProjectile.h"
#include "Units/Projectiles/AChickenCoopDefenderThrowProjectile.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"

using namespace Vorlen;

// Its pool types in the projectile manager.
const ASimpleProjectileManager::TypeRegistration s_oCoopThrowType(5, &ASimpleProjectileManager::Make<AChickenCoopDefenderThrowProjectile>);
// As static constants these register the types at program start, under the numbers the classes
// return from GetProjectileType.
const ASimpleProjectileManager::TypeRegistration s_oCoopMilkType(8, &ASimpleProjectileManager::Make<AChickenCoopDefenderMilkProjectile>);

AChickenCoopDefenderHen* AChickenCoopDefenderThrowProjectile::GetHen() const
{
  AUnit* pUnit = GetUnitPointer();
  // Null stands for both no unit and a unit that is no hen; the callers test for it.
  return pUnit && pUnit->IsA(&TGetClass(AChickenCoopDefenderHen)) ? static_cast<AChickenCoopDefenderHen*>(pUnit) : TNULL;
}

void AChickenCoopDefenderThrowProjectile::OnLaunched()
{
  AChickenCoopDefenderHen* pHen = GetHen();
  AChickenCoopDefenderGameBlock* pGame = pHen ? pHen->GetGameData() : TNULL;
  if (pHen)
  {
    const AHotSpotMarker* pSpot = pGame ? pGame->pHotSpot : TNULL;
    if (pSpot) pHen->SetValue(pSpot->GetValue());
    // A spot can come only from a game, so testing the spot also covers pGame. The angle must lie
    // strictly between 0 and a quarter turn: 0.8 makes the camera follow, 0 or 1.6 does not.
    if (pSpot && pSpot->GetLaunchAngle() > 0.0f && pSpot->GetLaunchAngle() < TMath::HALF_PI)
    {
      pGame->FollowThrow(pHen);
      pGame->iPhase = 1;
    }
    // Needed before the first update, which would otherwise release the projectile at once.
    pHen->SetState(AChickenCoopDefenderHen::STATE_THROWN);
    if (const AUnitType* pType = pHen->GetUnitType())
      if (const AUnitStaticData* pData = pType->GetStaticData(&TGetClass(AUnitCollisionComponentData)))
        m_fHenRadius = static_cast<const AUnitCollisionComponentData*>(pData)->GetCollisionRadius();
  }
  AProjectileWithUnit::OnLaunched();
}

TBOOL AChickenCoopDefenderThrowProjectile::Update(TFLOAT a_fDeltaTime)
{
  AChickenCoopDefenderHen* pHen = GetHen();
  // There is no time limit here: the throw lasts until the hen leaves the thrown state or is gone.
  if (pHen && pHen->GetState() == AChickenCoopDefenderHen::STATE_THROWN) return AProjectileWithUnit::Update(a_fDeltaTime);
  Release();
  return TFALSE;
}

void AChickenCoopDefenderThrowProjectile::Release()
{
  // Taken first, because the reference it is found through is cleared below.
  AChickenCoopDefenderHen* pHen = GetHen();
  // The hen's own state decides where it goes: no steer given back, no
  // disposal.
  m_oUnit = TNULL;
  m_pSavedSteerType = TNULL;
  AProjectile::Release();
  if (!pHen) return;
  const TINT32 iState = pHen->GetState();
  // A hen in the coop or delivered has reached its goal and keeps its state; any other, also one
  // still marked as thrown, becomes landed.
  if (iState != AChickenCoopDefenderHen::STATE_IN_COOP && iState != AChickenCoopDefenderHen::STATE_DELIVERED) pHen->SetState(AChickenCoopDefenderHen::STATE_LANDED);
}

// The milk

TBOOL AChickenCoopDefenderMilkProjectile::CheckUnitHit(TRef<AUnitProxy>& a_rHitUnit)
{
  // Without a move the previous and current positions give a ray of no length, so nothing is
  // tested and an old hit is cleared.
  if (!HasMoved())
  {
    a_rHitUnit = TNULL;
    return TFALSE;
  }
  AUnit* pOwner = GetLauncherOwner();
  // The ray covers the whole last move, so a fast squirt cannot jump over a thief between two
  // frames: a step from 0 to 3 also finds one at 1.5.
  const APhysics::ARay oRay(GetPrevPosition(), GetPosition());
  AHitResult oResult;
  if (ACollisionManager::FindUnitHitByRay(oRay, UNIT_SEARCH_RADIUS, a_rHitUnit, oResult, 1, &pOwner))
  {
    AUnit* pUnit = a_rHitUnit.Get() ? a_rHitUnit.Get()->GetUnit() : TNULL;
    // A thief already in the hit state does not stop the milk, which flies on as if nothing had
    // been found.
    if (pUnit && pUnit->IsA(&TGetClass(AChickenCoopDefenderThief)) &&
        static_cast<AChickenCoopDefenderThief*>(pUnit)->GetState() != AChickenCoopDefenderThief::STATE_HIT)
      return TTRUE;
  }
  // Reached after a miss and after a unit that does not count; the search may have filled the
  // reference, so it is emptied to match the false result.
  a_rHitUnit = TNULL;
  return TFALSE;
}

void AChickenCoopDefenderMilkProjectile::OnHit()
{
  AUnit* pHit = m_oHitUnit.Get() ? m_oHitUnit.Get()->GetUnit() : TNULL;
  // The struck unit may have gone since the hit was found, so the proxy and the unit are both
  // tested before the cast.
  if (pHit && pHit->IsA(&TGetClass(AChickenCoopDefenderThief))) static_cast<AChickenCoopDefenderThief*>(pHit)->OnMilkHit();
  AYardUnitSteps::ForEachUnitNear(GetPosition(), SPLASH_RADIUS, GetLauncherOwner(),
                                  [](AUnit* a_pUnit, void*) {
                                    // The search reports units of any kind, so the type is tested
                                    // before the cast and hens or others nearby are left alone.
                                    // The callback needs no data, hence the null pointer.
                                    if (a_pUnit->IsA(&TGetClass(AChickenCoopDefenderThief))) static_cast<AChickenCoopDefenderThief*>(a_pUnit)->OnMilkHit();
                                  },
                                  TNULL);
  AMilkProjectile::OnHit();
}
