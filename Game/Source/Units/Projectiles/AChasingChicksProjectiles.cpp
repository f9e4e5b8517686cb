/*
 * Carries out the launch, flight and hits of the thrown chick and the milk squirt in the
 * chasing-chicks game. At launch a throw finds its thrower's slot, marks the chick as thrown and
 * takes it from that slot; from then on the chick's state tells the throw whether to go on. The
 * milk accepts players as hits and knocks out the one it struck and those near it. Both work with
 * the game through one global pointer and leave out the game's steps while it is null.
 */
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnitType.h"
#include "Units/MiniGameUnits/AChasingChicksAI.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"
#include "Units/MiniGameUnits/AChasingChicksGame.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Projectiles/AChasingChicksMilkProjectile.h"
#include "Units/Projectiles/AChasingChicksThrowProjectile.h"
#include "Math/TMath.h"

using namespace Vorlen;

// Its pool types in the projectile manager.
const ASimpleProjectileManager::TypeRegistration s_oChicksThrowType(4, &ASimpleProjectileManager::Make<AChasingChicksThrowProjectile>);
// Constructing these constants at program start is what registers the types. Each number must
// match the one the class returns from GetProjectileType.
const ASimpleProjectileManager::TypeRegistration s_oChicksMilkType(9, &ASimpleProjectileManager::Make<AChasingChicksMilkProjectile>);

// The chick throw

AChasingChicksChick* AChasingChicksThrowProjectile::GetChick() const
{
  AUnit* pUnit = GetUnitPointer();
  return pUnit && pUnit->IsA(&TGetClass(AChasingChicksChick)) ? static_cast<AChasingChicksChick*>(pUnit) : TNULL;
}

void AChasingChicksThrowProjectile::OnLaunched()
{
  AChasingChicksGame* pGame = g_pChasingChicksGameData;
  // A slot of -1 means no game or no known thrower, and the slot steps below are then left out.
  m_iThrowerSlot = pGame ? pGame->FindSlotOfUnit(GetLauncherOwner()) : -1;
  AChasingChicksChick* pChick = GetChick();
  if (pChick)
  {
    // The flight's terrain rays pass through see-through faces.
    ASteer* pSteer = pChick->GetSteer();
    if (pSteer && pSteer->IsA(&TGetClass(AThrowItemSteer))) static_cast<AThrowItemSteer*>(pSteer)->AddCollisionLayer(THROUGH_LAYER);
    if (pGame && m_iThrowerSlot >= 0) pChick->SetPlayerSlot(m_iThrowerSlot);
    // Update releases the projectile as soon as the chick is in another state, so this must be set
    // at launch.
    pChick->SetState(AChasingChicksChick::STATE_THROWN);
    TakeFromThrower(pChick);
    // If the type or its collision data is missing, the radius keeps the value it had.
    if (const AUnitType* pType = pChick->GetUnitType())
      if (const AUnitStaticData* pData = pType->GetStaticData(&TGetClass(AUnitCollisionComponentData)))
        m_fChickRadius = static_cast<const AUnitCollisionComponentData*>(pData)->GetCollisionRadius();
  }
  AProjectileWithUnit::OnLaunched();
}

void AChasingChicksThrowProjectile::TakeFromThrower(AChasingChicksChick* a_pChick)
{
  AChasingChicksGame* pGame = g_pChasingChicksGameData;
  if (!pGame || m_iThrowerSlot < 0) return;
  AChasingChicksPlayerRecord& rSlot = pGame->aPlayers[m_iThrowerSlot];
  const AHotSpotMarker* pSpot = rSlot.pHotSpot;
  // Slot 0 alone moves the camera, and just for angles strictly between 0 and a quarter turn
  // (about 1.57): 0.8 follows the chick, 0 and 1.6 do not. Modes 2 and 3 are kept; any other
  // becomes 1.
  if (m_iThrowerSlot == 0 && pSpot && pSpot->GetLaunchAngle() > 0.0f && pSpot->GetLaunchAngle() < TMath::PI * 0.5f)
  {
    pGame->FollowThrow(a_pChick);
    if (pGame->iMode != 2 && pGame->iMode != 3) pGame->iMode = 1;
  }
  rSlot.pChick = TNULL;
  if (pSpot) a_pChick->SetValue(pSpot->GetValue());
}

TBOOL AChasingChicksThrowProjectile::Update(TFLOAT a_fDeltaTime)
{
  AChasingChicksChick* pChick = GetChick();
  if (pChick && pChick->GetState() == AChasingChicksChick::STATE_THROWN && GetAge() < MAX_FLIGHT) return AProjectileWithUnit::Update(a_fDeltaTime);
  Release();
  return TFALSE;
}

void AChasingChicksThrowProjectile::Release()
{
  // Fetched before the references are cleared, since the chick could not be found through them
  // afterwards. Calling AProjectile::Release directly bypasses the release of AProjectileWithUnit.
  AChasingChicksChick* pChick = GetChick();
  m_oUnit = TNULL;
  m_pSavedSteerType = TNULL;
  AProjectile::Release();
  if (!pChick) return;
  const TINT32 iState = pChick->GetState();
  // A chick that has scored, is respawning or already wanders keeps its state. One still marked as
  // thrown, as after the time limit, becomes landed.
  if (iState != AChasingChicksChick::STATE_SCORED && iState != AChasingChicksChick::STATE_RESPAWN && iState != AChasingChicksChick::STATE_WANDER)
    pChick->SetState(AChasingChicksChick::STATE_LANDED);
}

// The milk

TBOOL AChasingChicksMilkProjectile::CheckUnitHit(TRef<AUnitProxy>& a_rHitUnit)
{
  if (!AProjectile::CheckUnitHit(a_rHitUnit)) return TFALSE;
  AUnit* pUnit = a_rHitUnit.Get() ? a_rHitUnit.Get()->GetUnit() : TNULL;
  if (pUnit && pUnit->IsA(&TGetClass(AUnitPlayer))) return TTRUE;
  // The base test may have stored a unit that is no player, so the reference is emptied to agree
  // with the false result.
  a_rHitUnit = TNULL;
  return TFALSE;
}

void AChasingChicksMilkProjectile::OnHit()
{
  AChasingChicksGame* pGame = g_pChasingChicksGameData;
  AUnit* pOwner = GetLauncherOwner();
  AUnit* pHit = m_oHitUnit.Get() ? m_oHitUnit.Get()->GetUnit() : TNULL;
  // Comes before the check for the game, so a computer shooter is told even without one; the unit
  // passed may be null.
  if (pOwner && pOwner->IsA(&TGetClass(AChasingChicksAI))) static_cast<AChasingChicksAI*>(pOwner)->OnSquirtHit(pHit);
  if (!pGame) return;
  TVector4 vSplash;
  GetDirection(vSplash);
  // Turns the splash back from the surface by flipping its vertical part: a flight direction of
  // (0.6, 0.8, 0) gives (0.6, -0.8, 0).
  vSplash.y = -vSplash.y;
  vSplash.Normalise();
  AEffectService::Get().CreateEffect(m_iSplashEffect, GetPosition(), vSplash);
  if (pHit) pGame->KnockOutUnit(pHit);
  // The callback captures nothing, so the game and the struck unit reach it through this struct.
  // It lives on the stack and is valid during the call below.
  struct Splash
  {
    AChasingChicksGame* pGame;
    AUnit* pHit;
  } oSplash = {pGame, pHit};
  AYardUnitSteps::ForEachUnitNear(GetPosition(), SPLASH_RADIUS, pOwner,
                                  [](AUnit* a_pUnit, void* a_pData) {
                                    Splash* pSplash = static_cast<Splash*>(a_pData);
                                    // The player struck directly was knocked out above and is
                                    // skipped here, so that one squirt does not do it twice.
                                    if (a_pUnit != pSplash->pHit && a_pUnit->IsA(&TGetClass(AUnitPlayer))) pSplash->pGame->KnockOutUnit(a_pUnit);
                                  },
                                  &oSplash);
  AMilkProjectile::OnHit();
}
