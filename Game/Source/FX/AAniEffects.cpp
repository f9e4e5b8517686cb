// The run-time classes of the animated effects, and the kinds that wait,
// fade, remove, spin and hand over their units.
#include "FX/AAniEffect.h"
#include "FX/AAniEffectUnit.h"
#include "FX/ADieAniEffect.h"
#include "FX/AFadeAniEffect.h"
#include "FX/AHudTrackBoneAniEffect.h"
#include "FX/AInventoryAniEffect.h"
#include "FX/ARotateAniEffect.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "FX/ATrackBoneAniEffect.h"
#include "FX/AWaitAniEffect.h"
#include "Animation/AAnimatableObject.h"
#include "Math/TQuaternion.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/ACameraService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Player/AControlComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AAniEffect, TObject, 0, 1)
TDEFINE_CLASS(AInventoryAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(AWaitAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(ASwirlTrackHudAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(AHudTrackBoneAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(AFadeAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(ADieAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(ARotateAniEffect, AAniEffect, 0, 1)
TDEFINE_CLASS(ATrackBoneAniEffect, AAniEffect, 0, 1)

void AAniEffect::SetNext(AAniEffect* a_pNext)
{
  m_pNext = a_pNext;
  // The follower is switched off while it waits behind this effect. Null only ends the chain, and
  // a follower set earlier is not switched on again when it is replaced.
  if (a_pNext) a_pNext->SetActive(TFALSE);
}

TBOOL AWaitAniEffect::Update(TFLOAT a_fDeltaTime)
{
  m_fTime += a_fDeltaTime;
  // True tells that the effect is finished. With a duration of 0.5 and frames of 0.2 the third
  // call, at 0.6, is the last.
  return m_fTime >= m_fDuration;
}

TBOOL AFadeAniEffect::Update(TFLOAT a_fDeltaTime)
{
  m_fTime += a_fDeltaTime;
  // Tested before the division: a duration of 0 is done at once without dividing, and a frame that
  // overshoots gives 0 rather than a negative opacity. With a duration of 2, the opacity is 0.75
  // after 0.5 seconds.
  const TBOOL bDone = m_fTime >= m_fDuration;
  anieffects::SetOpacity(*this, bDone ? 0.0f : 1.0f - m_fTime / m_fDuration);
  return bDone;
}

TBOOL ADieAniEffect::Update(TFLOAT)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // The unit's effects go with it, this one among them.
  if (pUnits && GetUnit()) pUnits->DestroyUnit(GetUnit());
  // No member is read after the unit is destroyed, since this effect may be gone by then.
  return TTRUE;
}

// Returns false on both paths, so the turning does not end by itself. The effect keeps no angle:
// each frame's small turn is applied to the facing read from the steer, which carries the sum from
// frame to frame.
TBOOL ARotateAniEffect::Update(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetUnit() ? GetUnit()->GetSteer() : TNULL;
  if (!pSteer) return TFALSE;
  TQuaternion oTurn;
  oTurn.RotateAroundAxis(TVector3(1.0f, 0.0f, 0.0f), m_vAngularVelocity.x * a_fDeltaTime);
  oTurn.RotateAroundAxis(TVector3(0.0f, 1.0f, 0.0f), m_vAngularVelocity.y * a_fDeltaTime);
  oTurn.RotateAroundAxis(TVector3(0.0f, 0.0f, 1.0f), m_vAngularVelocity.z * a_fDeltaTime);
  TVector4 vFacing;
  pSteer->GetFacing(vFacing);
  TVector3 vTurned(vFacing.x, vFacing.y, vFacing.z);
  TQuaternion::RotateVector(vTurned, oTurn, vTurned);
  pSteer->SetDirection(TVector4(vTurned.x, vTurned.y, vTurned.z, 0.0f));
  return TFALSE;
}

// Handing over

void AInventoryAniEffect::SetCollect(AAnimatableObject* a_pObject, TINT32 a_iAmount, CallBackInterface* a_pCallBack)
{
  m_iMode = MODE_COLLECT;
  SetObject(a_pObject);
  m_iAmount = a_iAmount;
  // Only kept here; Update calls it when collecting, so the object behind it has to live until
  // then.
  m_pCallBack = a_pCallBack;
}

TBOOL AInventoryAniEffect::Update(TFLOAT)
{
  if (m_iMode == MODE_COLLECT)
    Collect();
  else if (m_iMode == MODE_HAND)
    IntoHand();
  else
    IntoInventory();
  return TTRUE;
}

void AInventoryAniEffect::IntoInventory()
{
  AUnit* pUnit = GetUnit();
  AInventoryGroupComponent* pInventory = m_pReceiver ? m_pReceiver->GetComponent<AInventoryGroupComponent>() : TNULL;
  if (!pUnit) return;
  if (AInventoryGroupComponent::IsMoney(pUnit))
  {
    // Money is paid into the main profile's pickups, counted up from what
    // is already owed so that coins landing together all count; the unit
    // goes, this effect with it.
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    APlayerSimProfile* pProfile = pProfiles ? pProfiles->GetMainProfile() : TNULL;
    if (pProfile) pProfile->AddPickupsToTarget(AInventoryGroupComponent::GetMoneyValue(pUnit));
    if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->DestroyUnit(pUnit);
    return;
  }
  // A unit already in the inventory counts as placed and is not added twice, because that test
  // comes before AddUnit. A missing inventory and a refused unit both go on to the line that shows
  // the item.
  if (pInventory && (pInventory->ContainsUnit(pUnit) || pInventory->AddUnit(pUnit, 1))) return;
  // Nowhere to go: the item stays where the flight ended, shown again.
  pUnit->SetStateBit5(TFALSE);
}

void AInventoryAniEffect::IntoHand()
{
  AUnit* pUnit = GetUnit();
  if (ACarryableUnitHelper* pHelper = pUnit ? pUnit->GetCarryableHelper() : TNULL)
  {
    pHelper->SetCarrier(m_pReceiver);
    pHelper->PickUp(TTRUE, 0);
  }
  if (pUnit) pUnit->SetStateBit5(TFALSE);
  // Control and the cameras are switched on even when there was no unit or no carryable helper, so
  // a hand-over that picks nothing up does not leave them off.
  if (APlayerControlComponent* pControl = m_pReceiver ? m_pReceiver->GetComponent<APlayerControlComponent>() : TNULL) pControl->SetEnabled(TTRUE);
  ACameraService::Get().SetCamerasActive(TTRUE);
}

void AInventoryAniEffect::Collect()
{
  AAnimatableObject* pObject = GetObject();
  if (pObject && pObject->GetModelInstance().Get()) pObject->SetVisible(TFALSE, TTRUE);
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  if (pProfiles && m_iAmount > 0) pProfiles->GetMainProfile()->AddMiniGamePickups(m_iAmount);
  // The callback is told even when the object is null. Without a callback m_iResult keeps its
  // earlier value.
  if (m_pCallBack) m_iResult = m_pCallBack->OnObjectCollected(pObject);
}
