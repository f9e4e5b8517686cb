/*
 * Keeps the carry state of one unit: who carries it, whether it was thrown or broken, and the
 * copies that make a held stack look like several objects. Behaviour comes from the traits of the
 * unit's type, whose use, throw, equip and break triggers are fired with the carrier and the
 * carried unit. PickUp attaches the unit to the carrier's bone and adds copies, while Release
 * detaches it and removes them. Equip clears the thrown flag that Throw sets and UpdateThrown
 * tests.
 */
#include "Units/Core/ACarryableUnitHelper.h"

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AModelInstance.h"
#include "Helpers/AGameTimeManager.h"
#include "Math/TQuaternion.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

namespace {

AAnimatedUnit* CarryableUnitHelperAsAnimated(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit) : TNULL;
}

AAnimatableObject* CarryableUnitHelperObjectOf(AUnit* a_pUnit)
{
  AAnimatedUnit* pUnit = CarryableUnitHelperAsAnimated(a_pUnit);
  return pUnit ? pUnit->GetAnimatableObject() : TNULL;
}

// The traits of a type without its own: built on first use, gone at exit.
AObjectTraits& DefaultTraits()
{
  static AObjectTraits s_oTraits;
  return s_oTraits;
}

TFLOAT CurrentGameTime()
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  return pTime ? pTime->GetTotalTime() : 0.0f;
}

TFLOAT RandomAngle(TFLOAT a_fLimit)
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloatMinMax(-a_fLimit, a_fLimit) : 0.0f;
}

}  // namespace

ACarryableUnitHelper::ACarryableUnitHelper(AUnit* a_pCarried) : m_uiFlags(0), m_pCarrier(TNULL), m_pCarried(a_pCarried), m_fPickupDeadline(0.0f)
{
}

ACarryableUnitHelper::~ACarryableUnitHelper()
{
  // Only copies without a unit go here. Those still tied to the carried unit need RemoveCopies,
  // which ACarryableUnit calls at despawn.
  PruneCopies();
}

AObjectTraits* ACarryableUnitHelper::GetObjectTraits()
{
  AUnitType* pType = m_pCarried ? m_pCarried->GetUnitType() : TNULL;
  AUnitStaticData* pData = pType ? pType->GetStaticData(&TGetClass(AObjectTraits)) : TNULL;
  // Never null, so callers use the result unchecked. The default instance is shared by the types
  // without traits of their own, so a change made through it reaches all of them.
  return pData ? static_cast<AObjectTraits*>(pData) : &DefaultTraits();
}

TINT32 ACarryableUnitHelper::GetMaxCarry()
{
  return GetObjectTraits()->GetMaxCarry();
}

TBOOL ACarryableUnitHelper::Use()
{
  AObjectTraits::UseTrigger* pTrigger = GetObjectTraits()->GetUseTrigger();
  return pTrigger ? pTrigger->Fire(m_pCarrier, m_pCarried) : TFALSE;
}

TBOOL ACarryableUnitHelper::StartThrow()
{
  if (!GetObjectTraits()->GetThrowTrigger()) return TFALSE;
  ASteer* pSteer = m_pCarrier ? m_pCarrier->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(AAlienSteer))) return TFALSE;
  AAnimatableObject* pObject = CarryableUnitHelperObjectOf(m_pCarrier);
  // A throw can start only from the carrier's idle loop, not in the middle of another animation.
  if (!pObject || !pObject->IsAnimationPlaying(TPString8("idle_lp"), 0.0f)) return TFALSE;
  const TBOOL bResult = pSteer->SetThrowState(6);
  Throw();
  return bResult;
}

void ACarryableUnitHelper::Throw()
{
  // Set before the trigger fires, so that a handler already finds the unit thrown; it stays set
  // until Equip clears it.
  m_uiFlags |= FLAG_THROWN;
  if (AObjectTraits::ThrowTrigger* pTrigger = GetObjectTraits()->GetThrowTrigger()) pTrigger->Fire(m_pCarrier, m_pCarried);
}

TBOOL ACarryableUnitHelper::Equip()
{
  m_uiFlags &= ~FLAG_THROWN;
  AObjectTraits::EquipTrigger* pTrigger = GetObjectTraits()->GetEquipTrigger();
  return pTrigger ? pTrigger->Fire(m_pCarrier, m_pCarried) : TFALSE;
}

TBOOL ACarryableUnitHelper::PickUp(TBOOL a_bFlag, TINT32)
{
  AObjectTraits* pTraits = GetObjectTraits();
  AAnimatedUnit* pCarrier = CarryableUnitHelperAsAnimated(m_pCarrier);
  const TPString8 oLocator("cb_rlocator");
  const TPString8 oHandle("handle");

  // The carried model is held by its "handle" bone when it has one.
  TPString8 oChildBone;
  AAnimatedUnit* pCarried = CarryableUnitHelperAsAnimated(m_pCarried);
  AModelInstance* pCarriedModel = pCarried ? pCarried->GetModelInstance() : TNULL;
  if (pCarriedModel && pCarriedModel->GetBoneID(oHandle) >= 0) oChildBone = oHandle;

  if (pTraits->IsHeavy())
  {
    // Heavy objects never get copies, and without a_bFlag they are not attached here either; only
    // the equip trigger below fires.
    if (a_bFlag && pCarrier)
    {
      ASteer* pSteer = m_pCarried ? m_pCarried->GetSteer() : TNULL;
      const TFLOAT fRadius = pSteer ? pSteer->GetCollisionRadius() : 0.0f;
      const TVector4& rHold = pTraits->GetHoldOffset();
      // Adding the collision radius moves larger objects further along z: an offset of 0.5 and a
      // radius of 0.4 give 0.9.
      const TVector4 vOffset(rHold.x, rHold.y, rHold.z + fRadius, 0.0f);
      pCarrier->AttachUnit(m_pCarried, oLocator, oChildBone, vOffset, pTraits->GetHoldScale());
    }
  }
  else
  {
    AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
    AAnimatableObject* pCarrierObject = CarryableUnitHelperObjectOf(m_pCarrier);
    // Counted before pruning and attaching, as both can change the number; the recursive count
    // also takes in objects hanging from the held one.
    const TINT32 iHeld = pObjects ? pObjects->CountAttachedObjectsAtBoneRecursive(pCarrierObject, oLocator) : 0;
    PruneCopies();
    if (pCarrier) pCarrier->AttachUnit(m_pCarried, oLocator, oChildBone, TVector4(0.0f, 0.0f, 0.0f, 0.0f), pTraits->GetHoldScale());

    // With three held and a_bFlag set, iExtra is 2 and the spread 0.05 * 5 = 0.25, so copies tilt
    // by up to 0.35 radians. With none held it is -1 and the loop does not run.
    TINT32 iExtra = a_bFlag ? iHeld - 1 : iHeld;
    const TFLOAT fSpread = 0.05f * TFLOAT(iHeld + iExtra);
    AAnimatableObject* pCarriedObject = CarryableUnitHelperObjectOf(m_pCarried);
    AAnimatableObjectType* pType = pObjects && m_pCarried && m_pCarried->GetUnitType()
                                       ? pObjects->FindAnimatableObjectType(m_pCarried->GetUnitType()->GetName())
                                       : TNULL;
    while (iExtra > 0 && !m_aCopies.IsFull() && pObjects && pType)
    {
      if (pObjects->CountAttachedObjectsAtBone(pCarrierObject, oLocator) >= pTraits->GetMaxCarry()) break;
      iExtra--;
      AAnimatableObject* pCopy = pObjects->CreateAnimatableObject(pType, TNULL, 0);
      m_aCopies.PushBack(pCopy);

      TQuaternion oRotation = TQuaternion::IDENTITY;
      // The tilts about x and y widen with the size of the stack, while the turn about z may be
      // anything from -PI to PI.
      oRotation.RotateAroundAxis(TVector3(-1.0f, 0.0f, 0.0f), RandomAngle(0.1f + fSpread));
      oRotation.RotateAroundAxis(TVector3(0.0f, -1.0f, 0.0f), RandomAngle(0.1f + fSpread));
      oRotation.RotateAroundAxis(TVector3(0.0f, 0.0f, -1.0f), RandomAngle(TMath::PI));
      // Copies hang from the carried object rather than the carrier, so they follow it when it is
      // detached.
      if (pCarriedObject) pObjects->AttachObject(pCopy, pCarriedObject, -1, 0, TVector4(0.0f, 0.0f, 0.0f, 0.0f), oRotation, 1.0f);
      pCopy->SetOpacity(1.0f, TTRUE);
      pCopy->SetVisible(TTRUE, TTRUE);
      pCopy->SetAnimControllersDisabled(TFALSE);
    }
  }

  if (AObjectTraits::EquipTrigger* pTrigger = pTraits->GetEquipTrigger()) pTrigger->Fire(m_pCarrier, m_pCarried);
  return TTRUE;
}

TBOOL ACarryableUnitHelper::UnEquip()
{
  AObjectTraits::EquipTrigger* pTrigger = GetObjectTraits()->GetEquipTrigger();
  return pTrigger ? pTrigger->FireUnEquip(m_pCarrier, m_pCarried) : TFALSE;
}

TBOOL ACarryableUnitHelper::PutAway()
{
  AAnimatableObject* pObject = CarryableUnitHelperObjectOf(m_pCarrier);
  const TPString8 oPutAway("putaway");
  // While the put-away animation is queued or playing the object stays in the hand and the release
  // is left for later. The unequip trigger fires in both cases.
  if (!pObject || (!pObject->IsAnimationQueued(oPutAway) && !pObject->IsAnimationPlaying(oPutAway, 0.0f))) Release();
  if (AObjectTraits::EquipTrigger* pTrigger = GetObjectTraits()->GetEquipTrigger()) pTrigger->FireUnEquip(m_pCarrier, m_pCarried);
  return TTRUE;
}

TBOOL ACarryableUnitHelper::UpdateThrown(TFLOAT)
{
  AObjectTraits* pTraits = GetObjectTraits();
  AObjectTraits::BreakTrigger* pTrigger = pTraits->GetBreakTrigger();
  // The broken flag makes the break trigger fire once at most, though this runs with each movement
  // update.
  if (!pTrigger || !IsThrown() || !pTrigger->BreakWhenThrown() || IsBroken()) return TFALSE;
  AAnimatedUnit* pCarried = CarryableUnitHelperAsAnimated(m_pCarried);
  if (!pCarried || !pCarried->IsVisible()) return TFALSE;
  ASteer* pSteer = pCarried->GetSteer();
  if (!pSteer) return TFALSE;

  TVector4 vPosition;
  pSteer->GetPosition(vPosition);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const TFLOAT fGround = pTerrain ? pTerrain->GetGroundHeight(vPosition.x, vPosition.y, vPosition.z, 0) : 0.0f;
  const TFLOAT fRadius = pSteer->GetCollisionRadius();
  if (fGround >= fRadius + 0.02f + vPosition.y) return TFALSE;
  // Set before firing, so that a handler already sees the unit as broken.
  m_uiFlags |= FLAG_BROKEN;
  return pTrigger->Fire(m_pCarrier, m_pCarried);
}

AUnit* ACarryableUnitHelper::Release()
{
  AAnimatedUnit* pCarrier = CarryableUnitHelperAsAnimated(m_pCarrier);
  if (!pCarrier) return TNULL;
  // The index -1 asks for the first attached object that belongs to a unit.
  AUnit* pHeld = pCarrier->GetAttachedUnit(TPString8("cb_rlocator"), -1);
  // An empty hand gives null, and another unit in the hand is returned but left attached, so the
  // caller must compare the result to know whether this unit was released.
  if (pHeld != m_pCarried) return pHeld;
  pCarrier->DetachUnit(m_pCarried, TTRUE, TFALSE);
  RemoveCopies();
  return pHeld;
}

void ACarryableUnitHelper::RemoveCopies()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // Runs backwards because erasing shifts the later entries down; the indexes still to visit stay
  // valid.
  for (TINT32 i = m_aCopies.Size() - 1; i >= 0; i--)
  {
    AAnimatableObject* pCopy = m_aCopies[i];
    // A copy that belongs to another unit is left in the list.
    if (pCopy->GetUnit() != m_pCarried) continue;
    if (pObjects) pObjects->DestroyAnimatableObject(pCopy);
    m_aCopies.Erase(m_aCopies.Begin() + i);
  }
  PruneCopies();
}

void ACarryableUnitHelper::PruneCopies()
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  for (TINT32 i = m_aCopies.Size() - 1; i >= 0; i--)
  {
    AAnimatableObject* pCopy = m_aCopies[i];
    if (pCopy->GetUnit()) continue;
    // Without the manager the entry is still dropped from the list, but nothing is destroyed.
    if (pObjects) pObjects->DestroyAnimatableObject(pCopy);
    m_aCopies.Erase(m_aCopies.Begin() + i);
  }
}

void ACarryableUnitHelper::SetPickupDelay(TFLOAT a_fSeconds)
{
  // Stored as a point in game time, not as a countdown: a delay of 2 set at time 100 gives 102.
  m_fPickupDeadline = CurrentGameTime() + a_fSeconds;
}

TBOOL ACarryableUnitHelper::IsPickupDelayOver() const
{
  // Strictly later, so at exactly 102 the delay still holds. The initial deadline of 0 counts as
  // over once game time is above 0.
  return m_fPickupDeadline < CurrentGameTime();
}
