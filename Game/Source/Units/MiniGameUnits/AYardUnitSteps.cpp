/*
 * Static helpers without state of their own, which work on the unit, network or effect pointer
 * handed in and fetch the game's singletons on each call. Some are made to be used together:
 * LandingArea picks an area and corrects the point that RejoinNetwork then takes, FlatDirection
 * gives the unit-length direction TurnToward expects, and HasLineOfSight starts with IsLineClear.
 * HoldEffect and LetEffectGo share the address of the caller's effect pointer, so that pointer
 * must stay in place between the two calls.
 */
#include "Units/MiniGameUnits/AYardUnitSteps.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Physics/AHitResult.h"
#include "Physics/AObjectHash.h"
#include "Physics/APhysics.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

void AYardUnitSteps::QueueLoop(AUnit* a_pUnit, const char* a_szName)
{
  // The type check must come before the cast, which is static and checks nothing itself.
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject();
  if (!pObject) return;
  const TPString8 strName(a_szName);
  // Makes the call repeatable every frame: the loop is queued again only once it no longer plays.
  if (!pObject->IsAnimationPlaying(strName, 0.0f)) pObject->QueueAnimation(strName);
}

TBOOL AYardUnitSteps::IsPlaying(const AUnit* a_pUnit, const char* a_szName)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return TFALSE;
  AAnimatableObject* pObject = static_cast<const AAnimatedUnit*>(a_pUnit)->GetAnimatableObject();
  return pObject && pObject->IsAnimationPlaying(TPString8(a_szName), 0.0f);
}

TBOOL AYardUnitSteps::Queue(AUnit* a_pUnit, const char* a_szName)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return TFALSE;
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject();
  return pObject && pObject->QueueAnimation(TPString8(a_szName));
}

void AYardUnitSteps::KillAnimations(AUnit* a_pUnit)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  if (AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject()) pObject->KillAllAnimations();
}

TBOOL AYardUnitSteps::TurnToward(AUnit* a_pUnit, const TVector4& a_rDirection, TFLOAT a_fDot)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  // Without a steer nothing could ever turn, so a caller waiting for the turn is told it is done.
  if (!pSteer) return TTRUE;
  const TVector4& rFacing = pSteer->GetFacingRef();
  // For unit-length vectors the dot product is the cosine of the angle between them: an a_fDot of
  // 0.5 accepts facings within 60 degrees. The comparison is strict, so a limit of 1 would keep
  // the unit turning.
  if (rFacing.x * a_rDirection.x + rFacing.z * a_rDirection.z > a_fDot) return TTRUE;
  pSteer->FaceDirection(a_rDirection);
  return TFALSE;
}

TVector4 AYardUnitSteps::FlatDirection(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  // Height is ignored: from (1, 5, 1) to (4, 9, 5) the differences are 3 and 4, the length 5 and
  // the result (0.6, 0, 0.8).
  const TFLOAT fX = a_rTo.x - a_rFrom.x, fZ = a_rTo.z - a_rFrom.z;
  const TFLOAT fLength = TMath::Sqrt(fX * fX + fZ * fZ);
  // The length test also keeps coinciding points from dividing by zero.
  return fLength > 0.0f ? TVector4(fX / fLength, 0.0f, fZ / fLength, 0.0f) : TVector4(0.0f, 0.0f, 1.0f, 0.0f);
}

TBOOL AYardUnitSteps::IsLineClear(const TVector4& a_rFrom, const TVector4& a_rTo)
{
  ACollisionManager* pCollisions = ACollisionManager::GetSingleton();
  const APhysics::ARay oRay(a_rFrom, a_rTo);
  // A ray without length has nothing to cross and counts as clear.
  if (!pCollisions || oRay.m_fLength <= 0.0f) return TTRUE;
  TFLOAT fHit = oRay.m_fLength;
  return !pCollisions->CollideRayWithTerrain(oRay, fHit, SEE_THROUGH_TERRAIN);
}

TBOOL AYardUnitSteps::HasLineOfSight(const TVector4& a_rFrom, const TVector4& a_rTo, const AUnit* a_pFromUnit, const AUnit* a_pToUnit)
{
  if (!IsLineClear(a_rFrom, a_rTo)) return TFALSE;
  AObjectHashMain* pHash = AObjectHashMain::GetSingleton();
  const APhysics::ARay oRay(a_rFrom, a_rTo);
  if (!pHash || oRay.m_fLength <= 0.0f) return TTRUE;
  // A range around the midpoint with half the ray's length just covers the line: for points 10
  // apart, radius 5 reaches both ends.
  const TVector4 vMiddle((a_rFrom.x + a_rTo.x) * 0.5f, (a_rFrom.y + a_rTo.y) * 0.5f, (a_rFrom.z + a_rTo.z) * 0.5f, 1.0f);
  TINT32 iCount = 0;
  AHashedObject** ppObjects = pHash->ForEachObjectInRange(vMiddle, oRay.m_fLength * 0.5f, iCount, TFALSE, MAX_SIGHT_OBJECTS);
  for (TINT32 i = 0; i < iCount; i++)
  {
    // Every object of the world's hash is a collision object.
    ACollisionObject* pObject = static_cast<ACollisionObject*>(ppObjects[i]);
    if (!pObject) continue;
    const AUnit* pOwner = pObject->GetUnit();
    // The line runs between the two units, so their own bodies would otherwise block it. Objects
    // without an owning unit still count as obstacles.
    if (pOwner && (pOwner == a_pFromUnit || pOwner == a_pToUnit)) continue;
    AHitResult oHit;
    if (pObject->CollideRay(oRay, oHit)) return TFALSE;
  }
  return TTRUE;
}

TINT32 AYardUnitSteps::LandingArea(AInteriorNetwork* a_pNetwork, TVector4& a_rPoint, TBOOL a_bAlwaysCentre)
{
  if (!a_pNetwork) return -1;
  TINT32 iArea = a_pNetwork->FindNearestFloorArea(a_rPoint);
  // Remembered before iArea is overwritten, because the centring below depends on the first search
  // having failed.
  const TBOOL bOutside = iArea < 0;
  if (bOutside) iArea = a_pNetwork->GetNearestAreaByCentre(a_rPoint);
  // A point over floor area 3 returns 3 and stays where it is, unless a_bAlwaysCentre moves it to
  // the centre of area 3.
  if (bOutside || a_bAlwaysCentre)
    if (AInteriorArea* pArea = a_pNetwork->GetNode(iArea)) pArea->GetCentre(a_rPoint);
  return iArea;
}

void AYardUnitSteps::RejoinNetwork(AUnit* a_pUnit, AInteriorNetwork* a_pNetwork, TINT32 a_iArea, const TVector4& a_rPoint)
{
  if (!a_pUnit) return;
  if (!a_pUnit->GetSteer() || !a_pUnit->GetSteer()->IsA(&TGetClass(AInteriorSteer))) a_pUnit->SetSteerType(&TGetClass(AInteriorSteer));
  // Checked again after the change of steer, since the cast below needs an interior steer to be
  // really there.
  if (!a_pUnit->GetSteer() || !a_pUnit->GetSteer()->IsA(&TGetClass(AInteriorSteer))) return;
  AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(a_pUnit->GetSteer());
  if (a_pNetwork)
  {
    pSteer->SetNetwork(a_pNetwork);
    // LandingArea's -1 means no area, so there is nothing to warp to.
    if (a_iArea >= 0) pSteer->WarpToArea(a_iArea);
  }
  // Set after the warp, so the exact point decides where the unit stands; the wander command comes
  // last for the same reason, after Stop.
  pSteer->SetPosition(a_rPoint);
  pSteer->Stop();
  pSteer->Command_WanderPathfindingSpecific();
}

namespace {

// The holder is the address of the owner's effect pointer, as registered by HoldEffect.
void ForgetEndedEffect(AParticleEffect*, void* a_pHolder)
{
  *static_cast<AParticleEffect**>(a_pHolder) = TNULL;
}

}  // namespace

void AYardUnitSteps::HoldEffect(AParticleEffect*& a_rpEffect)
{
  // The service keeps the address of the caller's pointer, not its value. Pass a variable that
  // outlives the effect or the matching LetEffectGo, such as a member; a local would be written to
  // after its end.
  if (a_rpEffect) AEffectService::Get().SetEffectEndCallback(a_rpEffect, &ForgetEndedEffect, &a_rpEffect);
}

void AYardUnitSteps::LetEffectGo(AParticleEffect*& a_rpEffect, TBOOL a_bAtOnce)
{
  if (!a_rpEffect) return;
  AEffectService& rEffects = AEffectService::Get();
  // The callback goes first, so the end of this effect cannot later clear a pointer that may
  // already hold a new one.
  rEffects.SetEffectEndCallback(a_rpEffect, TNULL, TNULL);
  if (a_bAtOnce)
    rEffects.DestroyEffect(a_rpEffect);
  else
    rEffects.StopEffect(a_rpEffect);
  a_rpEffect = TNULL;
}

void AYardUnitSteps::PlayCue(AUnit* a_pUnit, TINT32 a_iCue)
{
  ASoundService::Get().PlayCueAtUnit(a_iCue, a_pUnit);
}

TVector4 AYardUnitSteps::PositionOf(const AUnit* a_pUnit)
{
  // Without a unit or steer the result is the origin, which a caller cannot tell from a unit
  // standing there.
  TVector4 v(0.0f, 0.0f, 0.0f, 1.0f);
  if (a_pUnit && a_pUnit->GetSteer()) a_pUnit->GetSteer()->GetPosition(v);
  return v;
}

TFLOAT AYardUnitSteps::Random()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f;
}

void AYardUnitSteps::ForEachUnitNear(const TVector4& a_rPoint, TFLOAT a_fRadius, const AUnit* a_pLeftOut, t_UnitVisitor a_fnVisit, void* a_pUserData)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits || !a_fnVisit) return;
  TUINT32 uiCount = 0;
  AUnitHashResult* pResults = pUnits->FindUnitsInRange(a_rPoint, a_fRadius, uiCount, TFALSE, AUnitHash::MAX_NUM_RESULTS, TTRUE, TNULL);
  // Entries without a unit are skipped, and the user data reaches the visitor unchanged.
  for (TUINT32 i = 0; pResults && i < uiCount; i++)
    if (pResults[i].m_pUnit && pResults[i].m_pUnit != a_pLeftOut) a_fnVisit(pResults[i].m_pUnit, a_pUserData);
}

void AYardUnitSteps::SetSearchable(AUnit* a_pUnit, TBOOL a_bOn)
{
  if (!a_pUnit) return;
  // The two bits are kept opposite: switching on sets bit 6 and clears bit 5, switching off does
  // the reverse.
  a_pUnit->SetStateBit6(a_bOn);
  a_pUnit->SetStateBit5(!a_bOn);
}
