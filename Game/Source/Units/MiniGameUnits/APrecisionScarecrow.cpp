/*
 * Keeps a unit turned toward its target and swaps it for a second unit when it is hit. SetHat and
 * SetBrokenUnit put their units away through Stow, which needs the scarecrow's steer to place
 * them, so they belong after the spawn. OnSquirted then shows one body or the other, and a hit
 * also releases the hat through ThrowHat.
 */
#include "Units/MiniGameUnits/APrecisionScarecrow.h"

#include "Assets/AModelInstance.h"
#include "Physics/ACollisionObject.h"
#include "UnitMovement/Steering/ASteer.h"

using namespace Vorlen;

TDEFINE_CLASS(APrecisionScarecrow, AAnimatedUnit, 0, 1)

namespace {

// Visibility belongs to AVisibleUnit, so a unit of another class is left as it is.
void ScarecrowShowUnit(AUnit* a_pUnit, TBOOL a_bShown)
{
  if (a_pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(a_pUnit)->SetVisible(a_bShown);
}

void ScarecrowEnableBody(AUnit* a_pUnit)
{
  ACollisionObject* pBody = a_pUnit->GetCollisionObject();
  if (pBody && !pBody->IsEnabled()) pBody->Enable();
}

}  // namespace

APrecisionScarecrow::APrecisionScarecrow() : m_bSquirted(TFALSE), m_pBrokenUnit(TNULL), m_pTarget(TNULL), m_pHat(TNULL) {}

TBOOL APrecisionScarecrow::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  AddFlags(STATE_UPDATE_COMPONENTS);
  SetStateBit6(TTRUE);
  ScarecrowEnableBody(this);
  if (ACollisionObject* pBody = GetCollisionObject()) pBody->SetFlags(COLLISION_FLAGS);
  return TTRUE;
}

void APrecisionScarecrow::OnDespawn()
{
  // With this pointer null, OnSquirted does nothing until SetBrokenUnit is called again.
  m_pBrokenUnit = TNULL;
  AAnimatedUnit::OnDespawn();
}

void APrecisionScarecrow::UpdateComponents(TFLOAT a_fDeltaTime)
{
  ASteer* pSteer = GetSteer();
  ASteer* pTarget = m_pTarget ? m_pTarget->GetSteer() : TNULL;
  if (pSteer && pTarget)
  {
    TVector4 vDirection = pTarget->GetPositionRef() - pSteer->GetPositionRef();
    // Only x, y and z may count toward the length. A target 3 away in x and 4 in z gives the
    // direction (0.6, 0, 0.8).
    vDirection.w = 0.0f;
    // At the very same position there is no direction to normalise, so the old facing stays.
    if (vDirection.MagnitudeSq() > 0.0f)
    {
      vDirection.Normalise();
      pSteer->SetDirection(vDirection);
      if (AModelInstance* pModel = GetModelInstance()) pModel->SetPositionAndDirection(pSteer->GetPositionRef(), vDirection);
    }
  }
  AAnimatedUnit::UpdateComponents(a_fDeltaTime);
}

void APrecisionScarecrow::Stow(AUnit* a_pUnit)
{
  ScarecrowShowUnit(a_pUnit, TFALSE);
  ACollisionObject* pBody = a_pUnit->GetCollisionObject();
  if (pBody && pBody->IsEnabled()) pBody->Disable();
  if (ASteer* pSteer = GetSteer()) a_pUnit->SetPosition(pSteer->GetPositionRef());
}

void APrecisionScarecrow::SetHat(AUnit* a_pHat)
{
  m_pHat = a_pHat;
  if (m_pHat) Stow(m_pHat);
}

void APrecisionScarecrow::SetBrokenUnit(AUnit* a_pBroken)
{
  m_pBrokenUnit = a_pBroken;
  if (m_pBrokenUnit) Stow(m_pBrokenUnit);
}

void APrecisionScarecrow::OnSquirted(TBOOL a_bHit)
{
  // This returns before m_bSquirted changes, so IsSquirted keeps its old answer.
  if (!m_pBrokenUnit) return;
  m_bSquirted = a_bHit;
  if (!a_bHit)
  {
    SetVisible(TTRUE);
    AddFlags(STATE_MINIGAME_MARK);
    ScarecrowShowUnit(m_pBrokenUnit, TFALSE);
    return;
  }
  SetVisible(TFALSE);
  ScarecrowShowUnit(m_pBrokenUnit, TTRUE);
  ScarecrowEnableBody(m_pBrokenUnit);
  if (m_pHat) ThrowHat();
}

void APrecisionScarecrow::ThrowHat()
{
  if (ASteer* pSteer = GetSteer())
  {
    TVector4 vAt = pSteer->GetPositionRef();
    // Since y points down, subtracting lifts the hat: from y 10 it starts at 8.
    vAt.y -= HAT_RISE;
    m_pHat->SetPosition(vAt);
  }
  ScarecrowShowUnit(m_pHat, TTRUE);
  ScarecrowEnableBody(m_pHat);
  if (ACollisionObject* pBody = m_pHat->GetCollisionObject()) pBody->SetFlags(COLLISION_FLAGS);
  if (ASteer* pHatSteer = m_pHat->GetSteer()) pHatSteer->SetVelocity(TVector4(0.0f, 0.0f, HAT_THROW_SPEED, 0.0f));
  // The hat is let go but not destroyed. A later hit throws nothing until SetHat supplies one
  // again.
  m_pHat = TNULL;
}
