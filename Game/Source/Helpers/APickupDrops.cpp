/*
 * Throws pick-ups from a point into the world, including the contents of smashed crates.
 * SpawnCrateContents turns a crate's item into calls of SpawnCoins or SpawnPickup; SpawnPickup
 * creates the unit, gives it a random launch, sets up its ball steering, frees it from the ground
 * and schedules its removal. The random values come from one shared generator, so adding, dropping
 * or reordering a draw changes the later results.
 */
#include "Helpers/APickupDrops.h"

#include <strings.h>

#include "ARandom.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Player/APlayerManager.h"
#include "Render/AShadowManager.h"
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/ABallSteer2.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

namespace {

constexpr TINT32 kPickupEffects = 4;
constexpr TUINT32 kPickupCollisionMask = 0x884;
constexpr TUINT32 kPickupTerrainFlags = 0x70000;
constexpr TINT32 kPickupRipeStage = 10000;
constexpr TINT32 kPickupRipeBonus = 5;

// Without a generator this gives 0, so the random parts fall to their lowest value and a spawn
// offset in X becomes -0.1.
TUINT32 PickupRandomRaw()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.RandRaw() : 0u;
}

// Drops the lowest bit and scales the other 31 to the range: raw 0x80000000 with range 2 gives 1.
// Rounding to float lets the largest raw values reach the range itself.
TFLOAT PickupRandomFrom(TUINT32 a_uiRaw, TFLOAT a_fRange)
{
  return TFLOAT(double(a_uiRaw >> 1)) * (a_fRange / 2147483648.0f);
}

ABallSteer2* PickupBallSteer(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(ABallSteer2)) ? static_cast<ABallSteer2*>(pSteer) : TNULL;
}

// The wait, fade and die chain, and the spin.
void PickupStartEffects(AEffectService& a_rEffects, AUnit* a_pUnit)
{
  a_rEffects.ScheduleUnitRemoval(a_pUnit, 30.0f + RandomFloat(15.0f), 0.5f);
  a_rEffects.SpinUnit(a_pUnit, TVector4(0.0f, 2.0f + RandomFloat(0.5f), 0.0f, 0.0f));
}

}  // namespace

TFLOAT RandomFloat(TFLOAT a_fRange)
{
  return PickupRandomFrom(PickupRandomRaw(), a_fRange);
}

void GetPickupThrowDirection(TVector4& a_rOut)
{
  TVector4 vForward(0.0f, 0.0f, 1.0f, 0.0f);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  if (pPlayer && pPlayer->GetSteer()) pPlayer->GetSteer()->GetFacing(vForward);
  const TFLOAT fX = vForward.x + RandomFloat(2.0f) - 1.0f;
  // Up is -Y, and at -1.9 to -2.1 this part keeps the vector from having zero length before
  // Normalise. Facing +Z with middle draws gives (0, -2, 1), a steep throw.
  const TFLOAT fY = -1.9f - RandomFloat(0.2f);
  const TFLOAT fZ = vForward.z + RandomFloat(2.0f) - 1.0f;
  a_rOut = TVector4(fX, fY, fZ, 0.0f);
  a_rOut.Normalise();
}

void LiftPickupOutOfGround(AUnit* a_pPickup)
{
  ACollisionObject* pBody = a_pPickup ? a_pPickup->GetCollisionObject() : TNULL;
  ABallSteer2* pSteer = PickupBallSteer(a_pPickup);
  if (!pBody || !pSteer) return;
  const TVector4 vOffset = pSteer->GetCentreShift();
  TVector4 vCentre;
  pSteer->GetPosition(vCentre);
  // The steering position includes the centre shift, while the collision test wants the sphere
  // without it; the shift is added back below.
  vCentre -= vOffset;
  const TFLOAT fRadius = pBody->GetRadius();
  TFLOAT fDistance = fRadius;
  TVector4 vNormal(0.0f, -1.0f, 0.0f, 0.0f);
  if (!ACollisionManager::CollideSphereWithWorld(vCentre, pBody, fDistance, vNormal, pSteer->GetCollisionMask(), kPickupTerrainFlags)) return;
  // The distance starts as the radius and is read here as the contact distance: radius 0.5 and
  // distance 0.3 move the pick-up 0.2 along the normal.
  TFLOAT fPush = fRadius - fDistance;
  if (fPush < 0.0f) fPush = 0.0f;
  TVector4 vPosition = vCentre;
  vPosition.x += vNormal.x * fPush + vOffset.x;
  vPosition.y += vNormal.y * fPush + vOffset.y;
  vPosition.z += vNormal.z * fPush + vOffset.z;
  vPosition.w = 1.0f;
  pSteer->SetPosition(vPosition);
}

AUnit* SpawnPickup(const TPString8& a_rType, const TVector4& a_rPoint)
{
  AEffectService& rEffects = AEffectService::Get();
  // Asked first, so that no unit is created when there is no room for its effects.
  if (!rEffects.CanCreateAniEffects(kPickupEffects)) return TNULL;
  TVector4 vDirection;
  GetPickupThrowDirection(vDirection);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitFactory* pFactory = pUnits ? pUnits->GetUnitFactory() : TNULL;
  AUnitType* pType = pFactory ? pFactory->FindUnitType(a_rType) : TNULL;
  if (!pType) return TNULL;
  // Z takes the first of the two draws, X the second.
  const TUINT32 uiFirst = PickupRandomRaw();
  const TUINT32 uiSecond = PickupRandomRaw();
  const TVector4 vPosition(a_rPoint.x + PickupRandomFrom(uiSecond, 0.2f) - 0.1f, a_rPoint.y - 0.35f, a_rPoint.z + PickupRandomFrom(uiFirst, 0.2f) - 0.1f,
                           a_rPoint.w);
  AUnit* pUnit = pUnits->SpawnUnitAt(pType, vPosition, TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  if (!pUnit) return TNULL;
  AShadowManager* pShadows = AShadowManager::GetSingleton();
  if (pShadows && pUnit->IsA(&TGetClass(AAnimatedUnit))) pShadows->AddShadow(static_cast<AAnimatedUnit*>(pUnit), 0.5f, -1, -0.1f, 32, 0);
  const TFLOAT fSpeed = 10.0f + RandomFloat(1.0f);
  if (ASteer* pSteer = pUnit->GetSteer()) pSteer->SetVelocity(TVector4(vDirection.x * fSpeed, vDirection.y * fSpeed, vDirection.z * fSpeed, 0.0f));
  if (ABallSteer2* pBall = PickupBallSteer(pUnit))
  {
    pBall->SetCentreShift(TVector4(0.0f, -(0.15f + RandomFloat(0.05f)), 0.0f, 0.0f));
    pBall->SetGravity(19.6f);
    pBall->SetCollisionMask(kPickupCollisionMask);
    pBall->SetAlignToGround(TTRUE);
  }
  // Must follow the centre shift and collision mask set above, as it reads both.
  LiftPickupOutOfGround(pUnit);
  PickupStartEffects(rEffects, pUnit);
  return pUnit;
}

void SpawnCoins(TINT32 a_iCount, const TVector4& a_rPoint)
{
  struct CoinKind
  {
    const TPString8* pType;
    TINT32 iCount;
  };
  const TPString8 strCoin("buck_1");
  const CoinKind aKinds[3] = {{&strCoin, a_iCount}, {TNULL, 0}, {TNULL, 0}};
  for (const CoinKind& rKind : aKinds)
    for (TINT32 i = 0; rKind.pType && i < rKind.iCount; i++) SpawnPickup(*rKind.pType, a_rPoint);
}

void SpawnCrateContents(ARegrowthManager::GrowthObject* a_pCrate, TINT32 a_iType)
{
  if (!a_pCrate) return;
  TVector4 vPoint = a_pCrate->m_oPosition;
  // With the 0.35 that SpawnPickup adds, items start about 0.65 above the crate's position.
  vPoint.y -= 0.3f;
  SmashCrate(a_pCrate, a_iType);
  if (const ARegrowthManager::CrateItem* pItem = a_pCrate->GetCrateContents())
  {
    const char* szName = pItem->m_pszName.Get();
    if (szName && strcasecmp(szName, "coin") == 0)
      SpawnCoins(pItem->m_iCount, vPoint);
    else if (szName)
      for (TINT32 i = 0; i < pItem->m_iCount; i++) SpawnPickup(TPString8(szName), vPoint);
  }
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  // Counted after the smash and even if the crate held nothing: exactly one object of this type at
  // the stage gives five extra coins.
  if (pRegrowth && pRegrowth->CountTypeObjectsAtStage(kPickupRipeStage, a_iType) == 1) SpawnCoins(kPickupRipeBonus, vPoint);
}
