/*
 * Ties a unit to the collision world. Create copies the shape from the static data of the unit's
 * type; from then on Update pulls the position from the steering or from a bone, while Move and
 * SetVelocity push motion the other way, into the steering. The sweep and sphere overrides act as
 * filters: they drop inert movers and ignored pairs, then leave the geometry to the base class or
 * to the target. Until Create has succeeded there is no unit, so Update does nothing and
 * GetVelocity gives zero.
 */
#include "Physics/ACollisionObjectUnit.h"

#include "Assets/AModelInstance.h"
#include "Math/TMatrix44.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Physics/ACollisionObjectModel.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AUnitCollisionComponentData.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ACollisionObjectUnit, ACollisionObjectSimple, 0, 1)

ACollisionObjectUnit::ACollisionObjectUnit() : m_pUnit(TNULL), m_uiUnitFlags(0), m_iBone(-1)
{
  // Stands as the flag word unless Create finds collide flags other than -1 in the type's data.
  m_uiFlags = Flags_Unit;
}

TBOOL ACollisionObjectUnit::Create(AUnit* a_pUnit, AModelInstance*, TBOOL a_bInert)
{
  // A null unit, a missing type and a type without the component all end as a null pData, so the
  // one check below covers the three before any member is written.
  AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  const AUnitCollisionComponentData* pData =
      pType ? static_cast<const AUnitCollisionComponentData*>(pType->GetStaticData(&AUnitCollisionComponentData::ms_oClass)) : TNULL;
  if (!TVERIFY_MSG(pData != TNULL, "ACollisionObjectUnit: the unit's type has no collision data")) return TFALSE;

  m_pUnit = a_pUnit;
  m_pCollisionData = TNULL;
  m_fRadius = pData->GetCollisionRadius();
  m_fHeight = pData->GetHeight();
  m_fHeightOffset = pData->GetSphereRaise();
  // A unit without steering is still created; m_vPosition then keeps the value it had.
  if (ASteer* pSteer = a_pUnit->GetSteer())
  {
    TVector4 vPosition;
    pSteer->GetPosition(vPosition);
    m_vPosition = vPosition.AsVector3();
  }
  m_uiUnitFlags |= UnitFlags_Created;
  // The replacement is of the whole word, so data that gives its own flags must include every bit
  // it wants, Flags_Unit too.
  if (pData->GetCollideFlags() != -1) m_uiFlags = TUINT32(pData->GetCollideFlags());
  if (a_bInert) m_uiUnitFlags |= UnitFlags_Inert;
  Enable();
  return TTRUE;
}

void ACollisionObjectUnit::AddIgnoredUnit(AUnit* a_pUnit)
{
  // Looking first keeps the list free of duplicates, so a unit added twice takes one of the few
  // places, not two.
  if (m_oIgnoredUnits.Find(a_pUnit) == m_oIgnoredUnits.End()) m_oIgnoredUnits.PushBack(a_pUnit);
}

TBOOL ACollisionObjectUnit::IsIgnoring(ACollisionObject* a_pOther)
{
  // This half works for a target of any class, since it needs only GetUnit. The reverse half reads
  // the other's list and so needs the cast. Together they make ignoring mutual between unit
  // objects: if A lists B, then A against B and B against A both answer true.
  if (!m_oIgnoredUnits.IsEmpty() && m_oIgnoredUnits.Find(a_pOther->GetUnit()) != m_oIgnoredUnits.End()) return TTRUE;
  if (!a_pOther->IsA(&ACollisionObjectUnit::ms_oClass)) return TFALSE;
  ACollisionObjectUnit* pOther = static_cast<ACollisionObjectUnit*>(a_pOther);
  return !pOther->m_oIgnoredUnits.IsEmpty() && pOther->m_oIgnoredUnits.Find(m_pUnit) != pOther->m_oIgnoredUnits.End();
}

void ACollisionObjectUnit::Update(TFLOAT)
{
  // A unit on its way out is no longer followed; the shape stays at its last position.
  if (!m_pUnit || m_pUnit->IsMarkedForDeletion()) return;
  TVector4 vPosition;
  if (m_iBone == -1)
  {
    ASteer* pSteer = m_pUnit->GetSteer();
    if (!pSteer) return;
    pSteer->GetPosition(vPosition);
  }
  else
  {
    // The bone matrix comes from the model instance, which is reached only through a visible unit.
    // Without one the shape stays where it was and does not fall back to the steering's position.
    AModelInstance* pInstance = m_pUnit->IsA(&AVisibleUnit::ms_oClass) ? static_cast<AVisibleUnit*>(m_pUnit)->GetModelInstance() : TNULL;
    if (!pInstance) return;
    TMatrix44 oBone;
    pInstance->GetBoneWorldMatrix(m_iBone, oBone);
    vPosition = oBone.GetTranslation();
  }
  SetPosition(vPosition);
}

TBOOL ACollisionObjectUnit::SweepAgainst(ACollisionObject* a_pTarget, TFLOAT& a_rfT, const TVector4& a_rDirection, const TVector4& a_rStart,
                                         TVector4& a_rNormal, TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap)
{
  if (IsInert()) return TFALSE;
  // The class test limits the ignore lists to unit against unit: a target of another class is
  // still swept, even when its GetUnit is in the list.
  if (a_pTarget->IsA(&ACollisionObjectUnit::ms_oClass) && IsIgnoring(a_pTarget)) return TFALSE;
  // A model target answers for itself; meshes and the rest as for any mover.
  if (a_pTarget->IsA(&ACollisionObjectModel::ms_oClass))
    return a_pTarget->CollideSweptSphere(this, a_rfT, a_rDirection, a_rStart, a_rNormal, a_fStepLimit, a_rfStepGap);
  return SweepSphereAgainst(a_pTarget, GetRadius(), a_rfT, a_rDirection, a_rStart, a_rNormal, a_fStepLimit, a_rfStepGap);
}

TBOOL ACollisionObjectUnit::SweepAgainstNoNormal(ACollisionObject* a_pTarget, TFLOAT& a_rfT, const TVector4& a_rDirection, const TVector4& a_rStart,
                                                 TFLOAT a_fStepLimit, TFLOAT& a_rfStepGap)
{
  if (IsInert()) return TFALSE;
  // The same two filters as in SweepAgainst, so both forms drop the same pairs.
  if (a_pTarget->IsA(&ACollisionObjectUnit::ms_oClass) && IsIgnoring(a_pTarget)) return TFALSE;
  return ACollisionObjectSimple::SweepAgainstNoNormal(a_pTarget, a_rfT, a_rDirection, a_rStart, a_fStepLimit, a_rfStepGap);
}

TBOOL ACollisionObjectUnit::CollideSphere(ACollisionObject* a_pTarget, const TVector4& a_rCentre, TFLOAT& a_rfDistance, TVector4& a_rNormal)
{
  if (IsInert()) return TFALSE;
  // Only the asking unit's list counts here.
  if (!m_oIgnoredUnits.IsEmpty() && a_pTarget->IsA(&ACollisionObjectUnit::ms_oClass) &&
      m_oIgnoredUnits.Find(a_pTarget->GetUnit()) != m_oIgnoredUnits.End())
    return TFALSE;
  return ACollisionObjectSimple::CollideSphere(a_pTarget, a_rCentre, a_rfDistance, a_rNormal);
}

void ACollisionObjectUnit::GetVelocity(TVector4& a_rOut)
{
  ASteer* pSteer = m_pUnit ? m_pUnit->GetSteer() : TNULL;
  if (!pSteer)
  {
    a_rOut.Set(0.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  pSteer->GetVelocity(a_rOut);
}

void ACollisionObjectUnit::Move(const TVector4& a_rDirection, TFLOAT a_fScale)
{
  // The offset is added to the steering's position and to m_vPosition separately, so a difference
  // between the two, as when the shape follows a bone, survives the move. Without steering only
  // the shape moves.
  const TVector4 vOffset = a_rDirection * a_fScale;
  if (ASteer* pSteer = m_pUnit ? m_pUnit->GetSteer() : TNULL)
  {
    TVector4 vPosition;
    pSteer->GetPosition(vPosition);
    vPosition.Add(vOffset);
    pSteer->SetPosition(vPosition);
  }
  m_vPosition.Add(vOffset.AsVector3());
}

void ACollisionObjectUnit::SetVelocity(const TVector4& a_rVelocity)
{
  ASteer* pSteer = m_pUnit ? m_pUnit->GetSteer() : TNULL;
  if (!pSteer) return;
  // Splits the velocity into a direction and a speed: (3, 0, 4) with w 0 gives speed 5 and
  // direction (0.6, 0, 0.8). At zero speed the division is skipped, and the steering keeps its
  // earlier direction while its speed becomes 0.
  const TFLOAT fSpeed = a_rVelocity.Magnitude();
  if (fSpeed > 0.0f)
  {
    TVector4 vDirection = a_rVelocity / fSpeed;
    // w is no part of the direction, so it is carried over as the caller gave it.
    vDirection.w = a_rVelocity.w;
    pSteer->SetDirection(vDirection);
  }
  pSteer->SetSpeed(fSpeed);
}
